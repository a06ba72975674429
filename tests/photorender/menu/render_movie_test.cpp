// The camera-path movies: the arc-length sampling of the four path kinds,
// and movies rendered by the kit into a fake movie writer: one frame a
// camera, the sun moving only with its time line on and put back after, Esc
// ending the movie with the frames so far, a frame failing part way that
// discards the movie, and the bad inputs that make no movie.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/moviecapture/movie_writer.h"
#include "modeling/photorender/menu/render_movie.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/render_system.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/ports/render_dialog_port.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

// ---- sampling ----

struct Curves {
    // owned keeps the curves alive, and list holds bare pointers to them in the same order, the
    // form the path functions take. The pointers stay good as owned grows, since only the
    // unique_ptrs move and not the curves.
    std::vector<std::unique_ptr<CurveClass>> owned;
    std::vector<CurveClass*> list;
    void Line(const Pt3D& a, const Pt3D& b) {
        owned.push_back(std::make_unique<LineClass>(&a, &b));
        list.push_back(owned.back().get());
    }
    void Circle(double circumference) {
        // The circle is given by its length, to make the steps easy to follow: 10 gives a radius
        // of about 1.592, and 4 frames are then 2.5 apart along it.
        owned.push_back(std::make_unique<CircleClass>(Pt3D(0, 0, 0), circumference / (2 * std::numbers::pi)));
        list.push_back(owned.back().get());
    }
};

// Rounds to three decimals, so that sampled positions can be compared with whole lists of plain
// numbers.
std::vector<double> Xs(const std::vector<Pt3D>& points) {
    std::vector<double> xs;
    for (const Pt3D& p : points)
        xs.push_back(std::round(p.x * 1000) / 1000);
    return xs;
}

TEST(MovieSampling, FrameCountsOfTheFourPathKinds) {
    Curves open;
    open.Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    Curves closed;
    closed.Circle(10.0);
    struct Row {
        const char* what;
        size_t frames;
    };
    const Pt3D point(0, 0, 5);
    for (const Row& r : {Row{"item 1 open", ren_PathAlongCurves(open.list, 4).eyes.size()},
                         Row{"item 2 open", ren_PathAlongCurvesToPoint(open.list, point, 4).eyes.size()},
                         Row{"item 3 open", ren_PathEyeAndTarget(open.list, open.list, 4).eyes.size()},
                         Row{"item 1 closed", ren_PathAlongCurves(closed.list, 4).eyes.size()},
                         Row{"item 2 closed", ren_PathAlongCurvesToPoint(closed.list, point, 4).eyes.size()},
                         Row{"item 14", ren_PathSunStudy(point, Pt3D(), 10).eyes.size()}}) {
        // A length of 10 in 4 steps of 2.5 has points at 0, 2.5, 5, 7.5 and 10, which makes 5.
        // Item 2 on a closed path leaves out the end, which is the start again, and item 3 gives
        // exactly the frame count. The sun study has 10 steps and so 11 frames.
        const size_t expected = std::string(r.what) == "item 3 open"     ? 4
                                : std::string(r.what) == "item 2 closed" ? 4
                                : std::string(r.what) == "item 14"       ? 11
                                                                         : 5;
        EXPECT_EQ(r.frames, expected) << r.what;
    }
    EXPECT_EQ(Xs(ren_PathAlongCurves(open.list, 4).eyes), (std::vector<double>{0, 2.5, 5, 7.5, 10}));
    // Item 1 looks along the tangent; item 2 at its point.
    const CameraPath along = ren_PathAlongCurves(open.list, 4);
    // The target lies one unit ahead of the eye along the tangent: the second eye is at 2.5, so
    // its target is at 3.5.
    EXPECT_NEAR(along.targets[1].x, 3.5, 1e-9);
    EXPECT_EQ(ren_PathAlongCurvesToPoint(open.list, point, 4).targets[2], point);
    for (const Pt3D& up : along.ups)
        EXPECT_EQ(up, Pt3D(0, 0, 1));

    // Two curves of 3 and 1 with 2 frames: at 0 and 2 on the first, 1 (the end) on the second.
    Curves two;
    two.Line(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
    two.Line(Pt3D(100, 0, 0), Pt3D(101, 0, 0));
    // The gap between the lines adds no length. The path is 3 + 1 = 4 long, in 2 steps of 2, so
    // the samples lie at 0, 2 and 4. The last is 4 - 3 = 1 into the second line, at x = 101.
    EXPECT_EQ(Xs(ren_PathAlongCurves(two.list, 2).eyes), (std::vector<double>{0, 2, 101}));
}

TEST(MovieSampling, AShortTargetPathRepeatsItsLastPointAndBadInputsGiveNoPath) {
    // The eye path keeps the end within its tolerance; the target path's
    // condition s <= length loses its end to rounding at this step.
    Curves eyes;
    eyes.Line(Pt3D(0, 0, 0), Pt3D(0.3, 0, 0));
    Curves targets;
    targets.Line(Pt3D(0, 5, 0), Pt3D(0.3, 5, 0));
    const std::vector<PathSample> eyeSamples = ren_SampleCurves(eyes.list, 7, SampleEnd::tolerance, 8);
    const std::vector<PathSample> targetSamples = ren_SampleCurves(targets.list, 7, SampleEnd::inclusive, 8);
    ASSERT_EQ(eyeSamples.size(), 8u);
    // Guards the premise: if rounding ever kept the last target sample, the test would pass
    // without trying the short path.
    ASSERT_EQ(targetSamples.size(), 7u) << "the case needs a target path one point short";
    const CameraPath path = ren_PathEyeAndTarget(eyes.list, targets.list, 7);
    // Both lists come out at the frame count of 7, as item 3 gave 4 for 4 frames, although the eye
    // curve alone has 8 samples.
    EXPECT_EQ(path.eyes.size(), 7u);
    EXPECT_EQ(path.targets.size(), 7u);

    Curves point;
    point.Line(Pt3D(1, 1, 1), Pt3D(1, 1, 1));
    // A path without length offers no step to walk by, so the answer is an empty path and not a
    // pile of equal points. No frames and no curves are refused in the same way.
    EXPECT_TRUE(ren_PathAlongCurves(point.list, 4).eyes.empty());
    EXPECT_TRUE(ren_PathAlongCurves(eyes.list, 0).eyes.empty());
    EXPECT_TRUE(ren_PathAlongCurves({}, 4).eyes.empty());
    EXPECT_TRUE(ren_PathSunStudy(Pt3D(), Pt3D(1, 0, 0), 0).eyes.empty());
}

// ---- movies ----

class FakeWriter : public MovieWriter {
  public:
    bool Start(int32_t width, int32_t height) override {
        // Attempts are counted even when the fake refuses them, so starts tells whether the movie
        // got as far as the writer.
        ++starts;
        size = {width, height};
        return accept;
    }
    int32_t FrameRate() const override { return 10; }
    void AddFrame(const QImage& frame, int32_t number) override {
        // QImage's comparison also looks at the pixel format, so all frames are brought to one
        // format and differ only by their picture.
        frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
        numbers.push_back(number);
    }
    void Finish() override { ++finished; }
    // The failure shows once more than failAfter frames are in: with 2, the third AddFrame turns
    // it true. The failing frame is still in the list.
    bool Failed() const override { return failAfter >= 0 && static_cast<int>(frames.size()) > failAfter; }
    void Discard() override { ++discarded; }

    bool accept = true;
    int failAfter = -1;  // frames written before a write fails (-1: none fails)
    int starts = 0, finished = 0, discarded = 0;
    std::pair<int32_t, int32_t> size;
    std::vector<QImage> frames;
    std::vector<int32_t> numbers;
};

class FakeMovieHost : public MovieHost {
  public:
    bool PickCurves(const std::string&, std::vector<EntData*>* picked) override {
        *picked = picks;
        // An empty list of picks plays a user who picked nothing.
        return !picks.empty();
    }
    bool PickPoint(const std::string&, Pt3D* point) override {
        if (points.empty())
            return false;
        *point = points.front();
        // Each point is used up when it is handed out, so a test must list the points in the order
        // of asking and fill the list again for each movie.
        points.erase(points.begin());
        return true;
    }
    double WindowAspect() override { return 4.0 / 3.0; }
    bool FrameCancelled() override {
        ++asked;
        // The hook runs before the answer is given, so a test can change the world at a chosen
        // frame.
        if (beforeFrame)
            beforeFrame(asked);
        // With escapeAfter at 3, the first three questions are answered no and the fourth yes. The
        // default of 1000 is far beyond the frames of these movies.
        return asked > escapeAfter;
    }
    void Tell(const std::string& text) override { told.push_back(text); }

    std::vector<EntData*> picks;
    std::vector<Pt3D> points;
    int asked = 0;
    int escapeAfter = 1000;
    std::function<void(int)> beforeFrame;  // called with the frame's number from 1
    std::vector<std::string> told;
};

class MovieDialog : public RenderDialogPort {
  public:
    bool RunRenderToFile(RenderToFileChoice* choice) override {
        kinds.push_back(choice->kind);
        choice->frames = frames;
        // Small frames keep the renders quick, and 32 by 24 has the same 4:3 shape as the fake
        // window.
        choice->width = 32;
        choice->height = 24;
        choice->renderMode = 1;
        // A frame count of -99 stands for a cancelled dialog. Zero is passed on as a real choice,
        // so the movie code has to refuse it itself.
        return frames != -99;
    }
    int32_t frames = 10;
    std::vector<int32_t> kinds;
};

class RenderMovieTest : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        world_ = std::make_unique<RenderWorld>();
        // The tests render real frames, so the fixture stops here if the render system is not
        // running.
        ASSERT_TRUE(ren_SystemRunning());
        previousWorld_ = std::exchange(REN2_pRenderWorld, world_.get());
        // The program may already have a movie writer, so it is kept and put back in TearDown,
        // while the host and the dialog go back to null.
        previousWriter_ = movie_Writer();
        movie_SetWriter(&writer);
        movie_SetHost(&host);
        renderdialog_SetPort(&dialog);
        // The block gives the sun something to light.
        auto* block = new BlockClass(Pt3D(0, 0, 0), 4, 4, 4);
        block->Flags().layer = document->layers->GetCurrentIndex();
        block->Flags().shown = 1;
        ASSERT_TRUE(document->model->Append(block));
        SunSkyRecord* sun = rend_GetModelSunSky(true);
        ASSERT_NE(sun, nullptr);
        sun->isOn = 1;
        sun->latitude = 45;
        // The start and end lie twelve hours apart on one day, which leaves the time line room to
        // move the sun.
        sun->SetStart(SunDateTime{2024, 6, 21, 7, 0, 0});
        sun->end = SunDateTime{2024, 6, 21, 19, 0, 0};
        // The fields above are changed directly in the record, so the model's sun light has to be
        // brought up to date with them.
        rend_UpdateModelSunLight();
    }
    void TearDown() override {
        renderdialog_SetPort(nullptr);
        movie_SetHost(nullptr);
        movie_SetWriter(previousWriter_);
        // The global pointer goes back before the world is destroyed, so it never points to a dead
        // one.
        REN2_pRenderWorld = previousWorld_;
        world_.reset();
        ProgramDocFixture::TearDown();
    }
    // The sun study of 10 frames from above the block's corner.
    void SunStudy() {
        // The eye comes first and the target second, in the order the command asks. The list is
        // set anew on each call because picking empties it.
        host.points = {Pt3D(30, -30, 30), Pt3D(0, 0, 2)};
        ren2_MenuMovie(14);
    }
    // This is also true when there are no frames, so the tests check the number of frames before
    // they call it.
    bool AllFramesAlike() const {
        for (const QImage& frame : writer.frames)
            if (frame != writer.frames.front())
                return false;
        return true;
    }

    FakeWriter writer;
    FakeMovieHost host;
    MovieDialog dialog;
    std::unique_ptr<RenderWorld> world_;
    RenderWorld* previousWorld_ = nullptr;
    MovieWriter* previousWriter_ = nullptr;
};

TEST_F(RenderMovieTest, TheSunStudyRendersElevenFramesFromOneCameraThatDifferOnlyWithTheTimeLine) {
    SunStudy();
    // Movie command 14 opens the dialog once, with kind 65.
    EXPECT_EQ(dialog.kinds, (std::vector<int32_t>{65}));
    ASSERT_EQ(writer.frames.size(), 11u);
    EXPECT_EQ(writer.size, std::make_pair(32, 24));
    EXPECT_EQ(writer.numbers.front(), 0);
    EXPECT_EQ(writer.numbers.back(), 10);
    EXPECT_EQ(writer.finished, 1);
    EXPECT_TRUE(AllFramesAlike()) << "without the time line the frames are one picture";

    SunSkyRecord* sun = rend_GetModelSunSky(true);
    // A copy of the start time, taken before the movie moves it.
    const SunDateTime start = sun->Start();
    sun->useTimeLine = 1;
    // Only the frames are cleared. The counters and frame numbers of the first movie stay and are
    // not checked again.
    writer.frames.clear();
    SunStudy();
    ASSERT_EQ(writer.frames.size(), 11u);
    EXPECT_FALSE(AllFramesAlike()) << "the moving sun should change the picture";
    EXPECT_EQ(rend_GetModelSunSky(false)->Start(), start) << "the sun's start is back after the movie";
}

TEST_F(RenderMovieTest, APathWithATargetPointShortRendersEveryFrameAtTheLastTarget) {
    // This test calls the renderer directly, so no dialog sets the picture size.
    world_->SetImageSize(32, 24);
    CameraPath path;
    // The three eyes are equal, so the last two frames can differ only through their targets, and
    // the third frame has none of its own.
    path.eyes = {Pt3D(30, -30, 30), Pt3D(30, -30, 30), Pt3D(30, -30, 30)};
    path.targets = {Pt3D(0, 0, 2), Pt3D(0, 0, 2)};
    EXPECT_EQ(ren_RenderMovie(path), 3);
    ASSERT_EQ(writer.frames.size(), 3u);
    EXPECT_EQ(writer.frames[2], writer.frames[1]);
    // No targets at all: no movie.
    path.targets.clear();
    EXPECT_EQ(ren_RenderMovie(path), 0);
    // Still 1 from the first movie: the path without targets is turned down before the writer is
    // started.
    EXPECT_EQ(writer.starts, 1);
}

TEST_F(RenderMovieTest, EscAfterTheThirdFrameFinishesAThreeFrameMovie) {
    host.escapeAfter = 3;
    SunStudy();
    EXPECT_EQ(writer.frames.size(), 3u);
    // Esc counts as a normal end, so the writer finishes the movie and the three frames are kept.
    EXPECT_EQ(writer.finished, 1);
}

// A frame the writer cannot write, or one that does not render, gives up the
// movie: the writer discards its file instead of finishing it, the user is
// told, and the sun's start is back.
TEST_F(RenderMovieTest, AFrameThatFailsPartWayDiscardsThePartlyWrittenMovie) {
    SunSkyRecord* sun = rend_GetModelSunSky(true);
    sun->useTimeLine = 1;
    const SunDateTime start = sun->Start();
    struct Case {
        const char* what;
        int failAfter;
        int breakRenderAt;
    };
    // Frame numbers in the hook start at 1, so a breakRenderAt of 0 never matches and the first
    // case fails in the writer alone. The second turns the writer's failure off with -1.
    for (const Case& c : {Case{"a write that fails at the third frame", 2, 0},
                          Case{"a render that fails at the fourth frame", -1, 4}}) {
        SCOPED_TRACE(c.what);
        // The fresh state is assigned into the same object, so the pointer given to the movie code
        // in SetUp stays good.
        writer = FakeWriter();
        writer.failAfter = c.failAfter;
        host.told.clear();
        // The hook gets its frame number from this count, so it has to start again for each case.
        host.asked = 0;
        const int32_t mode = world_->RenderMode();
        host.beforeFrame = [&](int frame) {
            if (frame == c.breakRenderAt)
                world_->SetRenderMode(9999);
        };
        SunStudy();
        // The lambda refers to the loop's own case, so it is taken out before the next round. The
        // render mode it may have spoiled is put back as well.
        host.beforeFrame = nullptr;
        world_->SetRenderMode(mode);
        EXPECT_EQ(writer.starts, 1);
        EXPECT_EQ(writer.discarded, 1);
        EXPECT_EQ(writer.finished, 0);
        EXPECT_LT(writer.frames.size(), 11u);
        // The user gets a single message for the failure, not one for each frame that is left.
        EXPECT_EQ(host.told.size(), 1u);
        EXPECT_EQ(rend_GetModelSunSky(false)->Start(), start);
    }
}

TEST_F(RenderMovieTest, BadInputsEndWithAMessageAndNoMovie) {
    // A pick that is not a curve.
    Curves none;
    host.picks = {document->model->GetHead()->GetEntity()};
    ren2_MenuMovie(1);
    // The messages add up over the whole test, so each refused movie raises the expected count by
    // one.
    EXPECT_EQ(host.told.size(), 1u);
    // A path of no length.
    const Pt3D a(1, 1, 1);
    auto* dot = new LineClass(&a, &a);
    dot->Flags().layer = document->layers->GetCurrentIndex();
    ASSERT_TRUE(document->model->Append(dot));
    host.picks = {dot};
    ren2_MenuMovie(1);
    EXPECT_EQ(host.told.size(), 2u);
    // A frame count below 1.
    const Pt3D b(10, 1, 1);
    auto* line = new LineClass(&a, &b);
    line->Flags().layer = document->layers->GetCurrentIndex();
    ASSERT_TRUE(document->model->Append(line));
    host.picks = {line};
    dialog.frames = 0;
    ren2_MenuMovie(1);
    EXPECT_EQ(host.told.size(), 3u);
    // A movie the writer cannot begin, and a cancelled dialog.
    dialog.frames = 2;
    writer.accept = false;
    ren2_MenuMovie(1);
    dialog.frames = -99;
    ren2_MenuMovie(1);
    // Only the refused movie reached the writer. The cancelled dialog after it, and the bad inputs
    // before it, ended earlier.
    EXPECT_EQ(writer.starts, 1);
    EXPECT_TRUE(writer.frames.empty());
    EXPECT_EQ(writer.finished, 0);

    // Along the line with 2 frames: 3 frames written.
    writer.accept = true;
    dialog.frames = 2;
    ren2_MenuMovie(1);
    // No frame had been written up to here, so all three belong to this movie: 2 steps along the
    // line, both ends included.
    EXPECT_EQ(writer.frames.size(), 3u);

    // Without a movie writer the movies say so and do nothing.
    movie_SetWriter(nullptr);
    // Counted from here, because the total at this point depends on what the calls above had to
    // say.
    const size_t told = host.told.size();
    ren2_MenuMovie(1);
    EXPECT_EQ(host.told.size(), told + 1);
}

}  // namespace
}  // namespace torvex::test

// The drawing view: its record in every encoding and the versions older generations get,
// records it refuses, copies with their own camera, the regeneration hold, and the
// regeneration of a model-to-sheet view on a real solid: curves on the model's edges,
// a dependant of an unchanged curve kept across a rebuild, a failed pass keeping the
// last curves and saying so once.
#include "modeling/cad_entities/views/auxview.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/fio.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/lasterror.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/secdim.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/views/auxview_display.h"
#include "modeling/display/view/view.h"
#include "modeling/drafting/penstyles/penstyle_list.h"
#include "modeling/ports/status_port.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"
#include "tests/acis/curve_kinds.h"
#include "tests/base/language_file.h"
#include "tests/cad_entities/curves/record_round_trip.h"
#include "tests/support/folder_roots.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The loops over this array run one case in four encodings, text and binary, each with and without
// the document form. The tests that use it expect the same result in all four, so a rule that
// holds in one encoding alone fails here.
constexpr signed char kModes[] = {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC, FIO_MODE_TEXT, FIO_MODE_BINARY};

// The up vector must not run along the viewing direction, or the screen's axes are undefined. When
// z makes up more than 99 percent of the distance, y is up instead of z. For the eye (0, 0, 10)
// the test is 10 > 9.9, so y is up; for (30, -30, 30) the length is about 52 and 30 < 51.4, so z
// is. The name is the same for any direction and lets tests recognise a camera that was copied or
// read back. The caller gets ownership.
std::unique_ptr<ViewClass> CameraFrom(const Pt3D& eye, const Pt3D& target) {
    auto camera = std::make_unique<ViewClass>();
    const Pt3D d = eye - target;
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const Pt3D up = std::abs(d.z) > 0.99 * length ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1);
    camera->SetEyeAndTarget(eye, target, up);
    camera->SetViewName("Front");
    return camera;
}

// Gives a view uneven values, so that a field lost or swapped on the way through a record or a
// copy shows up: four different frame limits, a scale that is not 1 and pens that mix 0, 255 and
// small numbers. The camera is new at each call, so no two filled views share one.
void Fill(AuxViewClass& v) {
    AuxViewSettings& s = v.Settings();
    s.frameMinX = -10;
    s.frameMaxX = 12;
    s.frameMinY = -5;
    s.frameMaxY = 7;
    s.scale = 2.5;
    s.autoFrame = 1;
    s.showLabel = 1;
    s.showScale = 1;
    s.drawMode = 7;
    s.hiddenLineMode = 10;
    s.shadeMode = 7;
    s.sectionStyle = 2;
    s.hiddenPatternScale = 0.75;
    s.regenHold = 0.5;
    s.sheetNormal = Pt3D(0, 0, -1);
    s.edgePens = {255, 3, 0, 255, 4};
    v.SetSubType(AUXVIEW_MODEL);
    v.SetPtsArray({Pt3D(0, 10, 0), Pt3D(20, 0, 0)});
    v.SetCamera(CameraFrom(Pt3D(10, -10, 10), Pt3D(0, 0, 0)));
}

// Base of the fixtures below. The last error is global state, and a kernel stop left in it makes a
// later edge computation fail, so it is cleared on both sides of each test. Derived fixtures have
// to call both methods of this class for that to hold.
class DrawingView : public ::testing::Test {
  protected:
    void SetUp() override { SYS_SetLastError(0); }
    void TearDown() override {
        GEI_InstallInterrupt(nullptr);
        SYS_SetLastError(0);
    }
    TempDir dir_;
    AppSettingsScope app_;
};

TEST_F(DrawingView, RecordKeepsSettingsCameraAndPensInEveryEncoding) {
    for (signed char mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        AuxViewClass written;
        Fill(written);
        AuxViewClass read;
        // The same mode goes to the helper, the writer and the reader, since a record can only be
        // read in the encoding it was written in. Both calls answer 101 when the record went
        // through, and the 10 is the generation the record is written for.
        RecordRoundTrip(
            dir_.file("view"), mode, [&](FILE* f) { EXPECT_EQ(written.WriteData(f, mode, 10), 101); },
            [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), 101); });
        const AuxViewSettings& s = read.Settings();
        EXPECT_EQ(s.frameMinX, -10);
        EXPECT_EQ(s.frameMaxY, 7);
        EXPECT_EQ(s.scale, 2.5);
        EXPECT_EQ(s.autoFrame, 1);
        EXPECT_EQ(s.showScale, 1);
        EXPECT_EQ(s.hiddenLineMode, 10);
        EXPECT_EQ(s.sectionStyle, 2);
        EXPECT_EQ(s.hiddenPatternScale, 0.75);
        EXPECT_EQ(s.regenHold, 0.5);
        EXPECT_EQ(s.sheetNormal, Pt3D(0, 0, -1));
        EXPECT_EQ(s.edgePens, (std::array<uint8_t, 5>{255, 3, 0, 255, 4}));
        // Fill does not touch this flag, so the 1 is not a value this test put into the record.
        EXPECT_EQ(s.updateFlag, 1);
        ASSERT_NE(read.Camera(), nullptr);
        // The reader has to build a camera of its own. If both views held the same pointer, each
        // would own it, and destroying the first would leave the other with a dead camera.
        EXPECT_NE(read.Camera(), written.Camera());
        EXPECT_STREQ(read.Camera()->GetViewName(), "Front");
        EXPECT_EQ(read.Camera()->Data().eye, written.Camera()->Data().eye);
        // CameraFrom does not set this flag, so the mark comes from the camera belonging to a
        // drawing view and not from the way the test made it.
        EXPECT_EQ(read.Camera()->Data().drawingViewFlag, 1);
    }
}

// A view checks its camera, frame and scale like its points: any of them beyond
// the model's range (or a scale of 0) is found, so the reader refuses the
// record, and the writer writes nothing of it.
TEST_F(DrawingView, ACameraFrameOrScaleBeyondTheModelRangeIsFoundAndNotWritten) {
    // Each entry spoils one field of a freshly filled view, so a missed check names its field.
    // Finite numbers count as well as infinities and NaN: a point at 1e16 and a camera scale of
    // -1e20 are already out of range. The lambdas that use the NaN hold it by reference, which
    // works because it is declared before the table and lives as long.
    const double nan = std::nan("");
    const struct {
        const char* what;
        std::function<void(AuxViewClass&)> spoil;
    } cases[] = {
        {"frame corner", [](AuxViewClass& v) { v.Settings().frameMinX = 1e199; }},
        {"frame top", [&](AuxViewClass& v) { v.Settings().frameMaxY = nan; }},
        {"scale not a number", [&](AuxViewClass& v) { v.Settings().scale = nan; }},
        {"scale huge", [](AuxViewClass& v) { v.Settings().scale = 1e300; }},
        {"scale 0", [](AuxViewClass& v) { v.Settings().scale = 0; }},
        {"sheet normal", [](AuxViewClass& v) { v.Settings().sheetNormal.z = HUGE_VAL; }},
        {"point", [](AuxViewClass& v) { v.SetPts(1, 1e16, 0, 0); }},
        {"camera eye", [](AuxViewClass& v) { v.Camera()->Data().eye.x = 1e300; }},
        {"camera window", [&](AuxViewClass& v) { v.Camera()->Data().viewMax.y = nan; }},
        {"camera scale", [](AuxViewClass& v) { v.Camera()->Data().xScale = -1e20; }},
        {"camera matrix", [](AuxViewClass& v) { v.Camera()->Data().matrix.m[0][3] = HUGE_VAL; }},
        {"camera's older window", [&](AuxViewClass& v) { v.Camera()->Data().ring[2][5] = nan; }},
    };
    // The unspoilt view must pass first. Otherwise a value in Fill that is itself out of range
    // would make every refusal in the loop succeed for the wrong reason.
    AuxViewClass good;
    Fill(good);
    EXPECT_TRUE(good.ModelValuesInRange());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AuxViewClass view;
        Fill(view);
        c.spoil(view);
        EXPECT_FALSE(view.ModelValuesInRange());
        for (signed char mode : kModes) {
            const std::string path = dir_.file("refused");
            FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
            ASSERT_NE(out, nullptr);
            // The position is taken after the file is opened, so whatever opening it may have put
            // there does not count. The refused write has to answer 0 and leave the position here,
            // which means that not even the start of a record was written before the check.
            const long start = std::ftell(out);
            EXPECT_EQ(view.Write(out, mode, 10), 0);
            EXPECT_EQ(std::ftell(out), start);
            FIO_Close(out, mode);
        }
    }
}

// Writing a view with a camera makes no entity: the next entity id after the
// save is the one before it, so that what is made after a save gets the id it
// would have had.
TEST_F(DrawingView, WritingTheRecordTakesNoEntityId) {
    for (signed char mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        AuxViewClass written;
        Fill(written);
        AuxViewClass read;
        // Read after both views and the camera from Fill exist, so the ids they took are already
        // spent and the difference measures the round trip alone.
        const int32_t next = ent_GetNextEntityId();
        RecordRoundTrip(
            dir_.file("view"), mode, [&](FILE* f) { EXPECT_EQ(written.WriteData(f, mode, 10), 101); },
            [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), 101); });
        // The read makes the camera afresh, which takes one id; the write none.
        EXPECT_EQ(ent_GetNextEntityId(), next + 1);
    }
}

// An older record keeps one draw mode: the one that stands for the view's two modes,
// whatever pass ran last (a regeneration leaves the hidden-line pass's mode, here 0).
TEST_F(DrawingView, OlderGenerationsGetOlderVersionsAndReadersDeriveWhatTheyLack) {
    // Each row gives the generation written for, the two modes the view had, then the draw mode,
    // both modes and the pens expected after reading. In the row 7, 0, 6 the hidden-line mode is
    // 0, so the shade mode 6 stands for the view and comes back as draw mode 6, hidden-line mode 0
    // and shade mode 6. In the row 7, 18, 20 the single stored 18 is enough for the reader to
    // arrive at shade mode 20.
    struct Case {
        int generation;
        int16_t writtenHidden, writtenShade;
        int16_t readDrawMode;
        int16_t hiddenLineMode;
        int16_t shadeMode;
        std::array<uint8_t, 5> pens;
    };
    const std::array<uint8_t, 5> stored{255, 3, 0, 255, 4};
    const Case cases[] = {
        // Version 3: the modes and the scale flag come from the draw mode; pens are stored.
        {7, 18, 20, 18, 18, 20, stored},
        {7, 3, 0, 3, 3, 0, stored},
        {7, 0, 6, 6, 0, 6, stored},
        {7, 0, 7, 7, 0, 7, stored},
        // Version 2: hidden-line modes 2 to 6 are written as 20, the pens derived.
        {5, 3, 0, 20, 0, 20, {255, 0, 0, 255, 0}},
        {5, 0, 10, 10, 0, 10, {255, 255, 0, 255, 0}},
        {5, 0, 11, 11, 0, 11, {255, 0, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.generation) + " modes " + std::to_string(c.writtenHidden) + " " +
                     std::to_string(c.writtenShade));
        AuxViewClass written;
        Fill(written);
        written.Settings().hiddenLineMode = c.writtenHidden;
        written.Settings().shadeMode = c.writtenShade;
        // This is the state a regeneration leaves, with the hidden-line mode as the current draw
        // mode. For the row 7, 0, 6 it is 0 although 6 must be read back, so a writer that simply
        // stored the draw mode would fail here.
        written.Settings().drawMode = c.writtenHidden;
        AuxViewClass read;
        RecordRoundTrip(
            dir_.file("old"), FIO_MODE_BINARY_DOC,
            [&](FILE* f) { EXPECT_EQ(written.WriteData(f, FIO_MODE_BINARY_DOC, c.generation), 101); },
            [&](FILE* f) { EXPECT_EQ(read.ReadData(f, FIO_MODE_BINARY_DOC), 101); });
        EXPECT_EQ(read.Settings().drawMode, c.readDrawMode);
        EXPECT_EQ(read.Settings().hiddenLineMode, c.hiddenLineMode);
        EXPECT_EQ(read.Settings().shadeMode, c.shadeMode);
        // Fill set this flag to 1. The 0 shows that these older records do not carry it and that
        // the reader works it out by itself.
        EXPECT_EQ(read.Settings().showScale, 0);
        EXPECT_EQ(read.Settings().edgePens, c.pens);
    }
}

// The record is laid down field by field, because the writer would never produce either of these.
// Version 8 is one above the newest the reader takes, and the other case uses the accepted version
// 7 so that the reader gets as far as the camera. The order and number of the fields must match
// what the reader expects, or the damaged length would not be met where the camera begins.
TEST_F(DrawingView, RefusedRecordsLeaveTheViewAsItWasAndTheStreamAfterTheBlock) {
    const std::string path = dir_.file("bad");
    struct Case {
        std::string name;
        int16_t version;
        bool damagedCamera;
    };
    for (const Case& c : {Case{"newer", 8, false}, Case{"unreadable camera", 7, true}}) {
        SCOPED_TRACE(c.name);
        FILE* out = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_WRITE, path.c_str());
        ASSERT_NE(out, nullptr);
        const long start = FIO_BeginBlock(out, FIO_MODE_BINARY_DOC);
        FIO_WriteShort(out, FIO_MODE_BINARY_DOC, c.version);
        for (int i = 0; i < 5; ++i)
            FIO_WriteDouble(out, FIO_MODE_BINARY_DOC, 1.0);
        for (int i = 0; i < 12; ++i)
            FIO_WriteShort(out, FIO_MODE_BINARY_DOC, 1);
        for (int i = 0; i < 4; ++i)
            FIO_WriteDouble(out, FIO_MODE_BINARY_DOC, 0.0);
        for (int i = 0; i < 3; ++i)
            FIO_WriteShort(out, FIO_MODE_BINARY_DOC, 0);
        // A camera whose entity header claims far more than the block holds.
        FIO_WriteLong(out, FIO_MODE_BINARY_DOC, c.damagedCamera ? 0x7FFFFFF0 : 0);
        FIO_EndBlock(out, FIO_MODE_BINARY_DOC, start);
        // A known number straight after the block. It can only be read back if the reader leaves
        // the stream at the block's end, however early it gave up, and that is what lets the rest
        // of a document be read after a refused view.
        FIO_WriteLong(out, FIO_MODE_BINARY_DOC, kRecordSentinel);
        ASSERT_TRUE(FIO_Close(out, FIO_MODE_BINARY_DOC));

        FILE* in = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_READ, path.c_str());
        ASSERT_NE(in, nullptr);
        AuxViewClass view;
        EXPECT_EQ(view.ReadData(in, FIO_MODE_BINARY_DOC), ENT_READ_DECLINED);
        EXPECT_EQ(view.Settings().scale, 1.0);
        // No half-read camera may stay behind. The view had none before the call and must have
        // none after it.
        EXPECT_EQ(view.Camera(), nullptr);
        EXPECT_EQ(FIO_ReadLong(in, FIO_MODE_BINARY_DOC), kRecordSentinel);
        FIO_Close(in, FIO_MODE_BINARY_DOC);
    }
}

TEST_F(DrawingView, FlatteningCarriesTheContentsOntoTheFrameAndScalesPens) {
    struct Case {
        double scale;
        Pt3D start;
        Pt3D end;
    };
    // A frame 20 x 10 on the sheet from (100, 50) to (120, 40) over the view window
    // -10..10 x -5..5 of a camera looking down; the window's centre shows at the
    // frame's centre and a model length shows `scale` times as long.
    for (const Case& c :
         {Case{1.0, Pt3D(111, 45, 0), Pt3D(112, 45, 0)}, Case{2.0, Pt3D(112, 45, 0), Pt3D(114, 45, 0)}}) {
        SCOPED_TRACE(c.scale);
        AuxViewClass view;
        view.SetSubType(AUXVIEW_MODEL);
        view.SetCamera(CameraFrom(Pt3D(0, 0, 10), Pt3D(0, 0, 0)));
        view.SetPtsArray({Pt3D(100, 50, 0), Pt3D(120, 40, 0)});
        AuxViewSettings& s = view.Settings();
        s.frameMinX = -10;
        s.frameMaxX = 10;
        s.frameMinY = -5;
        s.frameMaxY = 5;
        s.scale = c.scale;
        const Pt3D a(1, 0, 0), b(2, 0, 0);
        LineClass generated(&a, &b);
        // Any owner other than 0 will do. The flattened copy must come back with 0, as it is a
        // plain sheet entity that belongs to no view.
        generated.Flags().ownerViewId = 77;
        generated.Pen().SetArrowLength(3.0f);
        generated.Pen().SetPatScale(0.5f);
        link_Add(&view, &generated, LINK_AUXVIEW_CHILD, 0, LINK_STATE_NORMAL);
        kelList flat;
        view.FlattenToList(&flat, true);
        ASSERT_EQ(flat.GetCount(), 1);
        // The flattened entities are new objects that the list only points at, so the caller has
        // to delete them. The wrapper does that even when an expectation fails.
        std::unique_ptr<EntData> line(static_cast<EntData*>(flat.GetAt(0)));
        EXPECT_EQ(line->Flags().ownerViewId, 0);
        // The window and the frame are both 20 x 10, so at scale 1 the window's centre lands on
        // (110, 45) and the model's x = 1 on 111. At scale 2 distances from the centre double: x =
        // 1 goes to 112 and x = 2 to 114.
        EXPECT_NEAR(line->AccessPts(0)->x, c.start.x, 1e-9);
        EXPECT_NEAR(line->AccessPts(0)->y, c.start.y, 1e-9);
        EXPECT_NEAR(line->AccessPts(1)->x, c.end.x, 1e-9);
        EXPECT_NEAR(line->AccessPts(1)->y, c.end.y, 1e-9);
        // Lengths that belong to the pen grow with the drawing. At scale 2 the arrow goes from 3
        // to 6 and the pattern scale from 0.5 to 1, so a dashed line looks the same against its
        // geometry.
        EXPECT_FLOAT_EQ(line->Pen().GetArrowLength(), 3.0f * static_cast<float>(c.scale));
        EXPECT_FLOAT_EQ(line->Pen().GetPatScale(), 0.5f * static_cast<float>(c.scale));
        // The view's own curve is left as it was.
        EXPECT_EQ(*generated.AccessPts(0), a);
        // The link is taken away while the view and the line are both alive, as both are locals of
        // this loop.
        link_RemoveAll(&generated, 0, 0);
    }
}

// A sheet window 200 pixels across showing 100 model units: half a unit a pixel.
class SheetWindowServices : public EntServices {
  public:
    double ViewWidth() const override { return 100; }
    EntRect ViewScreenRect() const override {
        EntRect r;
        r.right = 200;
        r.bottom = 100;
        return r;
    }
};

class LabelWidthPort : public AuxViewDrawPort {
  public:
    // A fixed 6 pixels a letter makes the label's place computable without a font: the 8
    // characters of "Detail A" are 48 pixels, or 24 sheet units at half a unit a pixel.
    int16_t TextWidth(const std::string& text) const override {
        return static_cast<int16_t>(6 * text.size());
    }
};

TEST_F(DrawingView, FlatteningGivesTheLabelTheDetailCircleAndTheDimensionsOfAPhotoView) {
    SheetWindowServices services;
    ent_SetServices(&services);
    LabelWidthPort port;
    AuxViewDrawPort* previousPort = auxview_SetDrawPort(&port);
    AuxViewClass view;
    view.SetSubType(AUXVIEW_DETAIL);
    view.SetCamera(CameraFrom(Pt3D(0, 0, 10), Pt3D(0, 0, 0)));
    // The frame of the other case, drawn at scale 2, with the detail circle round (1, 0)
    // through (2, 0).
    view.SetPtsArray({Pt3D(100, 50, 0), Pt3D(120, 40, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)});
    AuxViewSettings& s = view.Settings();
    s.frameMinX = -10, s.frameMaxX = 10, s.frameMinY = -5, s.frameMaxY = 5;
    s.scale = 2.0;
    s.showLabel = 1;
    view.SetName("Detail A");
    const Pt3D a(1, 0, 0), b(2, 0, 0);
    LineClass generated(&a, &b);
    DimenClass dimension;
    dimension.SetFontHeight(3.0);
    link_Add(&view, &generated, LINK_AUXVIEW_CHILD, 0, LINK_STATE_NORMAL);
    link_Add(&view, &dimension, LINK_AUXVIEW_VIEWDEPEND, 0, LINK_STATE_NORMAL);

    // Flattens afresh at each call and moves the new entities into owning pointers, so the results
    // of one setting are freed at the end of their block before the next setting is tried.
    auto flatten = [&] {
        kelList flat;
        view.FlattenToList(&flat, true);
        std::vector<std::unique_ptr<EntData>> out;
        for (int32_t i = 0; i < flat.GetCount(); ++i)
            out.emplace_back(static_cast<EntData*>(flat.GetAt(i)));
        return out;
    };
    // The pointers found still belong to the list passed in, so they may be used only while that
    // list lives.
    auto ofType = [](const std::vector<std::unique_ptr<EntData>>& list, int type) {
        std::vector<EntData*> found;
        for (const auto& e : list)
            if (e->Type() == type)
                found.push_back(e.get());
        return found;
    };
    {
        const auto out = flatten();
        const std::vector<EntData*> labels = ofType(out, ENT_TEXT);
        ASSERT_EQ(labels.size(), 1u);
        // Centred under the frame's middle (x 110): 8 letters 6 pixels wide, half a unit each.
        EXPECT_NEAR(labels[0]->AccessPts(0)->x, 110 - 8 * 6 * 0.5 / 2, 1e-9);
        // The text sits inside the frame, 4 pixels above its lower edge at y = 40, which is y = 42
        // at half a unit a pixel.
        EXPECT_NEAR(labels[0]->AccessPts(0)->y, 40 + 4 * 0.5, 1e-9);
        const std::vector<EntData*> circles = ofType(out, ENT_CIRCLE);
        ASSERT_EQ(circles.size(), 1u);
        auto* circle = dynamic_cast<CircleClass*>(circles[0]);
        ASSERT_NE(circle, nullptr);
        // The circle is not a child of the view but is made from its third and fourth points. The
        // centre (1, 0) lies one unit from the window's middle and so 2 units from 110 at scale 2;
        // the distance of 1 between the two points becomes the radius 2.
        EXPECT_NEAR(circle->GetCenter().x, 112, 1e-9);
        EXPECT_NEAR(circle->GetCenter().y, 45, 1e-9);
        EXPECT_NEAR(circle->GetRadius(), 2, 1e-9);
        EXPECT_EQ(ofType(out, ENT_LINE).size(), 1u);
        const std::vector<EntData*> dimensions = ofType(out, ENT_DIMENSION);
        ASSERT_EQ(dimensions.size(), 1u);
        EXPECT_EQ(dimensions[0]->Flags().ownerViewId, 0);
    }
    // Photo-rendered and not shaded: no curves, the dimensions still.
    s.hiddenLineMode = 17;
    s.shadeMode = 0;
    {
        const auto out = flatten();
        EXPECT_TRUE(ofType(out, ENT_LINE).empty());
        EXPECT_EQ(ofType(out, ENT_DIMENSION).size(), 1u);
    }
    // The two children are locals that were linked to the view, so their links go first. Then the
    // draw port and the services are put back, because both are globals that still point at
    // objects of this test.
    link_RemoveAll(&generated, 0, 0);
    link_RemoveAll(&dimension, 0, 0);
    auxview_SetDrawPort(previousPort);
    ent_SetServices(nullptr);
}

TEST_F(DrawingView, CopiesOwnTheirCameraAndDropTheHold) {
    AuxViewClass view;
    Fill(view);
    view.SetSubType(AUXVIEW_DETAIL);
    view.SetName("Detail A");
    Matrix3D move;
    // Makes the matrix a shift by 5 along x. The copy's first point goes from (0, 10, 0) to (5,
    // 10, 0), while the source keeps its own.
    move.m[3][0] = 5;
    std::unique_ptr<AuxViewClass> copy(view.CloneAs(move, AUXVIEW_AUXILIARY));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->IsSubType(), AUXVIEW_AUXILIARY);
    ASSERT_NE(copy->Camera(), nullptr);
    EXPECT_NE(copy->Camera(), view.Camera());
    EXPECT_EQ(copy->Camera()->Data().drawingViewFlag, 1);
    // The source is held at 0.5. A copy starts with no hold, or it would refuse to build its
    // contents on its first regeneration.
    EXPECT_EQ(copy->Settings().regenHold, 0);
    EXPECT_EQ(copy->Settings().edgePens, view.Settings().edgePens);
    EXPECT_EQ(*copy->AccessPts(0), Pt3D(5, 10, 0));
    char name[64] = {};
    EXPECT_STREQ(copy->GetName(name, sizeof name), "Detail A");
    // The source's camera lives on when the copy goes.
    copy.reset();
    EXPECT_STREQ(view.Camera()->GetViewName(), "Front");
}

// A status port that counts the messages the status line is given (without a language
// table their texts are empty).
class CountingStatus : public StatusPort {
  public:
    // Only messages of kind 0 are counted. The others are dropped, so that the count stands for
    // what the user was told and not for other traffic on the port.
    void ui_ShowStatus(int16_t kind, int16_t, const char*) override {
        if (kind == 0)
            ++shown;
    }
    int shown = 0;
};

// The link services the program gives drawing views: new curves take over the links of
// the old curves they match, and the hidden-line pass keeps the shading pass's curves.
class ViewLinkServices : public LinkServices {
  public:
    EntData* curve_FindCounterpart(EntData& old, kelList& fresh) override {
        return auxview_FindCounterpart(old, fresh);
    }
    // The answer is read while links are being passed on. In the hidden-line pass the curves of
    // the shading pass find no match among the new ones, and without this answer they would be
    // dropped as outdated. An entity that is no drawing view gets false, as the null test comes
    // before the settings are read.
    bool AuxViewKeepsUnmatched(const EntData& view) override {
        return auxview_Of(&view) != nullptr && auxview_Of(&view)->Settings().hiddenLinePass != 0;
    }
};

// One view that looks along a diagonal at a block of 2 x 3 x 4 centred on the origin, with the
// block linked as the view's parent. The link is how a view finds what to show: without it a
// regeneration has no source. The shade mode is set and the hidden-line mode is 0, so a plain
// regeneration gives the shading pass's curves.
class ModelToSheet : public DrawingView {
  protected:
    void SetUp() override {
        DrawingView::SetUp();
        ModelList = &model_;
        status_SetPort(&status_);
        view_.SetSubType(AUXVIEW_MODEL);
        view_.SetCamera(CameraFrom(Pt3D(30, -30, 30), Pt3D(0, 0, 0)));
        view_.Settings().shadeMode = 7;
        view_.Settings().hiddenLineMode = 0;
        view_.Settings().edgePens = {255, 255, 0, 0, 0};
        model_.Append(&view_);
        GEI_ReplaceBody(&block_, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 2, 3, 4).body), true);
        model_.Append(&block_);
        link_Add(&block_, &view_, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
    }
    void TearDown() override {
        // The port and the model list are globals that point at members of this fixture, so both
        // are put back before those members are destroyed. The base class then clears the error
        // state that a test may have left.
        status_SetPort(nullptr);
        model_.Reset();
        ModelList = previous_;
        DrawingView::TearDown();
    }
    // Returns the curves the view generated, in link order. A child that is no curve appears as a
    // null pointer instead of being skipped, so the size counts all generated children, and a test
    // that follows the pointers should check them first. The pointers may be stale after the next
    // regeneration.
    std::vector<CurveClass*> Curves() {
        kelList children;
        view_.CollectChildren(LINK_AUXVIEW_CHILD, &children);
        std::vector<CurveClass*> out;
        for (int32_t i = 0; i < children.GetCount(); ++i)
            out.push_back(dynamic_cast<CurveClass*>(static_cast<EntData*>(children.GetAt(i))));
        return out;
    }

    CurveKindsScope kinds_;
    RecordingAcisServices acis_;
    // The order of these members matters. Each scope is declared after the service it installs, so
    // it is built later and destroyed earlier, and the installed pointer does not outlive its
    // object.
    AcisServicesScope acisScope_{&acis_};
    ViewLinkServices links_;
    LinkServicesScope linkScope_{&links_};
    CountingStatus status_;
    EntListClass model_;
    // Initialised while the fixture is being built, before SetUp points the global at model_, so
    // it holds the list to give back.
    EntListClass* previous_ = ModelList;
    AuxViewClass view_;
    FakeBodyEntity block_{ENT_SOLID};
};

TEST_F(ModelToSheet, RegenerationMakesCurvesOnTheModelsEdgesOwnedByTheView) {
    ASSERT_TRUE(view_.Regenerate(true));
    const std::vector<CurveClass*> curves = Curves();
    ASSERT_EQ(curves.size(), 12u);
    std::set<int32_t> ids;
    for (CurveClass* c : curves) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Flags().ownerViewId, view_.GetId());
        ids.insert(c->EdgeId());
    }
    std::set<int32_t> edges;
    for (int e = 0; e < block_.object.body->edgeCount(); ++e)
        edges.insert(static_cast<int32_t>(block_.object.body->edgeId(e)));
    // Twelve curves were counted above and the sets of ids are equal, so each edge of the block
    // has exactly one curve: none is missing and none is drawn twice.
    EXPECT_EQ(ids, edges);
}

// What a projection makes is range-checked before it becomes the view's: a curve
// beyond the model's range (a camera far out, a scale near 0) is left out and
// deleted, the others become the view's children.
TEST_F(ModelToSheet, CurvesAProjectionMakesBeyondTheModelRangeAreLeftOut) {
    // One sound line, one with an end too far out and one with a start that is not a number. The
    // call takes over the entities: the sound one becomes a child of the view and the other two
    // are freed.
    kelList made;
    const Pt3D a(0, 0, 0), b(1, 2, 0), far(1e300, 0, 0), nan(std::nan(""), 0, 0);
    made.Add(new LineClass(&a, &b));
    made.Add(new LineClass(&a, &far));
    made.Add(new LineClass(&nan, &b));
    auxview_ReplaceGeneratedByMatch(view_, made);
    const std::vector<CurveClass*> curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0]->RefPts(1), b);
    // The rejected lines are also taken out of the caller's list, so it holds no pointer to a
    // freed entity.
    EXPECT_EQ(made.GetCount(), 1);
}

// The model-to-sheet builder on its own: in a line mode it hands the view a curve per
// edge of its model and answers 1; a stopped edge computation answers 0 and leaves the
// curves it had.
TEST_F(ModelToSheet, TheBuilderMakesTheEdgeCurvesAndAnswersForTheEdgeComputation) {
    // Regenerate would choose the draw mode for each pass. As the builder is called directly here,
    // the mode has to be set by hand.
    view_.Settings().drawMode = 7;
    EXPECT_EQ(auxview_BuildModelView(view_), 1);
    const std::vector<CurveClass*> built = Curves();
    EXPECT_EQ(built.size(), 12u);
    SYS_SetLastError(GEI_KERNEL_STOPPED);
    EXPECT_EQ(auxview_BuildModelView(view_), 0);
    // Compares pointers, so the old curves must be the same objects and not equal ones built
    // again.
    EXPECT_EQ(Curves(), built);
    // Ends the simulated stop. It stands until a new kernel operation begins, and would fail the
    // next computation too.
    GEI_BeginKernelOperation();
}

// While a hold is set, regenerating is put off and still answers true, since nothing went wrong.
// The request is remembered in the hold itself, which goes from 1.5 to 2, and no curve is made.
TEST_F(ModelToSheet, HeldViewOnlyRaisesTheHold) {
    view_.Settings().regenHold = 1.5;
    ASSERT_TRUE(view_.Regenerate(true));
    EXPECT_EQ(view_.Settings().regenHold, 2.0);
    EXPECT_TRUE(Curves().empty());
}

TEST_F(ModelToSheet, DependantOfAnUnchangedCurveStaysLinkedAcrossARebuild) {
    ASSERT_TRUE(view_.Regenerate(true));
    std::vector<CurveClass*> before = Curves();
    ASSERT_FALSE(before.empty());
    CurveClass* dimensioned = before.front();
    // Kept by value because the rebuild may replace this curve. The edge id is what ties the old
    // curve to its successor.
    const int32_t edgeId = dimensioned->EdgeId();
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    LineClass dimension(&a, &b);
    model_.Append(&dimension);
    link_Add(dimensioned, &dimension, LINK_AUXVIEW_DIMENSION, 0, LINK_STATE_NORMAL);

    // The rebuild makes new curves and pairs them with the old ones through the link services, and
    // the new curve then takes over the links of the old one. The dimension's parent may therefore
    // be a different object afterwards, so the checks ask for the same edge and a live state and
    // not for the same pointer.
    ASSERT_TRUE(view_.Regenerate(true));
    EntData* parent = nullptr;
    ASSERT_TRUE(link_FindParent(dimension.LinkHead(), LINK_AUXVIEW_DIMENSION, 1, &parent));
    auto* now = dynamic_cast<CurveClass*>(parent);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->EdgeId(), edgeId);
    EXPECT_EQ(now->Flags().deleteState, 0);
    EXPECT_EQ(Curves().size(), 12u);
    model_.RemoveEntity(&dimension);
    link_RemoveAll(&dimension, 0, 0);
}

TEST_F(ModelToSheet, FailedPassKeepsTheLastCurvesAndSaysSoOnce) {
    ASSERT_TRUE(view_.Regenerate(true));
    const std::vector<CurveClass*> before = Curves();
    // Set only after the first, successful regeneration, so that there are curves worth keeping
    // when the next one fails.
    view_.Settings().hiddenLineMode = 7;  // both passes compute
    // The user pressed Escape: the kernel's stop stands until the next operation begins.
    SYS_SetLastError(GEI_KERNEL_STOPPED);
    EXPECT_FALSE(view_.Regenerate(true));
    EXPECT_TRUE(view_.KeptLastCurves());
    EXPECT_EQ(Curves(), before);
    // Both passes are switched on, yet the user is told once for the whole regeneration and not
    // once per pass.
    EXPECT_EQ(status_.shown, 1);

    // Once the user lets go, the next regeneration completes.
    GEI_BeginKernelOperation();
    EXPECT_TRUE(view_.Regenerate(true));
    EXPECT_FALSE(view_.KeptLastCurves());
}

// An entity without an owner belongs to the model and is in when no view is active. An entity
// owned by the view is in only while that view is active. When the active view is deleted neither
// is in, because the view still counts as active but can take nothing.
TEST_F(ModelToSheet, MembershipFollowsTheActiveView) {
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    LineClass model(&a, &b), owned(&a, &b);
    owned.Flags().ownerViewId = view_.GetId();
    struct Case {
        std::string name;
        bool active;
        bool deleted;
        bool modelIn;
        bool ownedIn;
    };
    const Case cases[] = {
        {"no active view", false, false, true, false},
        {"active view", true, false, false, true},
        {"deleted active view", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auxview_SetActive(view_, c.active);
        view_.Flags().SetDeleteState(c.deleted ? ENT_DELETED : 0);
        EXPECT_EQ(auxview_IsInActiveSheetView(model), c.modelIn);
        EXPECT_EQ(auxview_IsInActiveSheetView(owned), c.ownedIn);
        EXPECT_EQ(view_.Settings().active, c.active ? 1 : 0);
    }
    view_.Flags().SetDeleteState(0);
    // Deactivating has to clear two things that must agree: the global pointer to the active view
    // and the flag in the view's own settings.
    auxview_DeactivateAll();
    EXPECT_EQ(globals->ActiveDrawingView, nullptr);
    EXPECT_EQ(view_.Settings().active, 0);
}

TEST_F(ModelToSheet, EntitiesMadeWhileActiveJoinTheViewGroupsWithTheirMembers) {
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    LineClass note(&a, &b), member(&a, &b);
    FakeBodyEntity group(ENT_GROUP);
    // The link runs from the member to the group, so the group is the child. Adding the group to a
    // view has to walk these links back to reach its members.
    link_Add(&member, &group, LINK_GROUP, 0, LINK_STATE_NORMAL);
    EXPECT_EQ(auxview_AddToActiveView(&note), 0);  // no active view
    auxview_SetActive(view_, true);
    EXPECT_EQ(auxview_AddToActiveView(&view_), 0);  // a view joins no view
    EXPECT_EQ(auxview_AddToActiveView(&note), 1);
    EXPECT_EQ(auxview_AddToActiveView(&group), 1);
    EXPECT_EQ(note.Flags().ownerViewId, view_.GetId());
    EXPECT_EQ(member.Flags().ownerViewId, view_.GetId());
    // Joining a view by hand makes an entity depend on it, which is not the same as being
    // generated by it. Generated curves are replaced by a regeneration, and a user's note must not
    // be.
    EXPECT_TRUE(auxview_IsViewDependent(note));
    EXPECT_FALSE(auxview_IsGenerated(note));
    auxview_DeactivateAll();
    for (EntData* e : std::initializer_list<EntData*>{&note, &group, &member})
        link_RemoveAll(e, 0, 0);
}

TEST_F(ModelToSheet, ViewCurvesLeadBackToTheirSolidAndItsCircles) {
    // The cylinder stands apart from the block, from z = 0 to z = 2 with its axis at x = 10, y =
    // 0. Both of its circles share that x and y, so these two coordinates can be checked without
    // knowing which circle a curve belongs to.
    FakeBodyEntity cylinder(ENT_SOLID);
    GEI_ReplaceBody(
        &cylinder,
        KernelObject::OfBody(tvk::makeCylinderCone({10, 0, 0}, {10, 0, 2}, 1, 1, 1, {1, 0, 0}).body), true);
    model_.Append(&cylinder);
    link_Add(&cylinder, &view_, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
    ASSERT_TRUE(view_.Regenerate(true));
    int circles = 0, fromBlock = 0, fromCylinder = 0;
    for (CurveClass* c : Curves()) {
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(auxview_IsGenerated(*c));
        EntData* source = auxview_FindSourceEntity(c);
        fromBlock += source == &block_ ? 1 : 0;
        fromCylinder += source == &cylinder ? 1 : 0;
        Pt3D centre;
        if (auxview_GetEdgeCircle(*c, &centre)) {
            ++circles;
            EXPECT_NEAR(centre.x, 10, 1e-9);
            EXPECT_NEAR(centre.y, 0, 1e-9);
        }
    }
    // One curve for each of the block's edges leads back to the block, even with a second solid in
    // the view. An edge counted for the wrong solid would change this number.
    EXPECT_EQ(fromBlock, 12);
    EXPECT_GT(fromCylinder, 0);
    EXPECT_GE(circles, 2);  // the two circles, or their visible and hidden pieces
    // A curve of no view is its own source and has no view circle.
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    LineClass loose(&a, &b);
    Pt3D centre;
    EXPECT_EQ(auxview_FindSourceEntity(&loose), &loose);
    EXPECT_FALSE(auxview_GetEdgeCircle(loose, &centre));
    model_.RemoveEntity(&cylinder);
    link_RemoveAll(&cylinder, 0, 0);
}

// A cylinder standing on end, seen from the front, the right and the isometric
// direction with the sheet's default pens (no pen of their own for outlines): each view
// holds the cylinder's two side silhouettes, lines as long as the cylinder along its axis.
TEST_F(ModelToSheet, ViewsOfACylinderShowItsTwoSideSilhouettes) {
    FakeBodyEntity cylinder(ENT_SOLID);
    GEI_ReplaceBody(
        &cylinder,
        KernelObject::OfBody(tvk::makeCylinderCone({10, 0, 0}, {10, 0, 2}, 1, 1, 1, {1, 0, 0}).body), true);
    model_.Append(&cylinder);
    link_Add(&cylinder, &view_, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
    const Pt3D axis(10, 0, 1);
    const struct {
        const char* name;
        Pt3D toEye;
    } directions[] = {
        {"front", Pt3D(0, -30, 0)}, {"right", Pt3D(30, 0, 0)}, {"isometric", Pt3D(30, -30, 30)}};
    for (const auto& d : directions) {
        // The camera aims at the middle of the axis and is replaced for each direction, while the
        // view stays the same. Curves left over from the direction before would raise the count
        // above 2.
        view_.SetCamera(CameraFrom(axis + d.toEye, axis));
        ASSERT_TRUE(view_.Regenerate(true)) << d.name;
        int silhouettes = 0;
        for (CurveClass* c : Curves()) {
            auto* line = dynamic_cast<LineClass*>(c);
            if (line == nullptr || auxview_FindSourceEntity(c) != &cylinder)
                continue;
            // The extents widen the box they are given.
            Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
            line->GetExtents(0, &lo, &hi);
            // A silhouette has no spread in x or y and is 2 long in z. Seen from the front the two
            // lie at x = 9 and x = 11, from the right at y = -1 and y = 1, each at distance 1 from
            // the axis. That distance is the same for any direction, so one test serves all three.
            const bool alongAxis =
                hi.x - lo.x < 1e-6 && hi.y - lo.y < 1e-6 && std::abs(hi.z - lo.z - 2) < 1e-6;
            const double fromAxis = std::hypot(lo.x - 10, lo.y);
            silhouettes += alongAxis && std::abs(fromAxis - 1) < 1e-6 ? 1 : 0;
        }
        EXPECT_EQ(silhouettes, 2) << d.name;
    }
    model_.RemoveEntity(&cylinder);
    link_RemoveAll(&cylinder, 0, 0);
}

TEST_F(ModelToSheet, CopiesFollowTheirSources) {
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    LineClass lineSource(&a, &b);
    LineClass* lineCopy = new LineClass(&a, &b);
    CircleClass circleSource(Pt3D(0, 0, 0), 1.0);
    CircleClass* circleCopy = new CircleClass(Pt3D(0, 0, 0), 1.0);
    LineClass dependant(&a, &b);
    for (EntData* e :
         std::initializer_list<EntData*>{&lineSource, lineCopy, &circleSource, circleCopy, &dependant})
        model_.Append(e);
    // A copy hangs on two links of the same type, one from the view that shows it and one from the
    // entity it follows. The regeneration needs both, to find the copies of the view and then the
    // source of each.
    link_Add(&view_, lineCopy, LINK_AUXVIEW_COPY, 0, LINK_STATE_NORMAL);
    link_Add(&lineSource, lineCopy, LINK_AUXVIEW_COPY, 0, LINK_STATE_NORMAL);
    link_Add(&view_, circleCopy, LINK_AUXVIEW_COPY, 0, LINK_STATE_NORMAL);
    link_Add(&circleSource, circleCopy, LINK_AUXVIEW_COPY, 0, LINK_STATE_NORMAL);
    link_Add(circleCopy, &dependant, LINK_AUXVIEW_DIMENSION, 0, LINK_STATE_NORMAL);

    lineSource.SetPts(1, 5, 0, 0);
    circleSource.SetPts(0, 3, 4, 0);
    // The new centre is set as a point, and the circle is then brought up to date before the view
    // copies it.
    circleSource.Update();
    ASSERT_TRUE(view_.Regenerate(true));
    // The line copy keeps its identity and takes the new points.
    EXPECT_EQ(*lineCopy->AccessPts(1), Pt3D(5, 0, 0));
    EntData* copy = nullptr;
    // The index counts from 1 in link order, so 1 is the line's copy and 2 the circle's.
    ASSERT_TRUE(link_FindChild(view_.LinkHead(), LINK_AUXVIEW_COPY, 1, &copy));
    EXPECT_EQ(copy, lineCopy);
    // The circle copy is made again and the new one inherits the old one's links.
    ASSERT_TRUE(link_FindChild(view_.LinkHead(), LINK_AUXVIEW_COPY, 2, &copy));
    ASSERT_NE(copy, circleCopy);
    EXPECT_EQ(copy->Type(), ENT_CIRCLE);
    EXPECT_EQ(*copy->AccessPts(0), Pt3D(3, 4, 0));
    EXPECT_EQ(copy->Flags().ownerViewId, view_.GetId());
    // The replaced circle is only marked here and not yet freed, which is why its flags can still
    // be read through the old pointer.
    EXPECT_EQ(circleCopy->Flags().deleteState, ENT_TEMPORARY);
    EntData* parent = nullptr;
    ASSERT_TRUE(link_FindParent(dependant.LinkHead(), LINK_AUXVIEW_DIMENSION, 1, &parent));
    EXPECT_EQ(parent, copy);
}

TEST_F(ModelToSheet, PhotoModesRenderThroughTheHookAfterTheirRegeneration) {
    int renders = 0;
    bool windowSynced = false;
    // The hook stands in for a renderer and looks at the camera at the moment it is called. The
    // camera's window must already match the view's scaled window by then, or the picture would
    // show the wrong part of the model. It refers to locals of this test, so it must not stay
    // installed after the end.
    AuxViewPhotoRenderer previous = auxview_SetPhotoRenderer([&](AuxViewClass& v) {
        ++renders;
        Pt3D w0, w1;
        v.ScaledWindow(&w0, &w1);
        windowSynced = v.Camera()->Data().viewMin.x == std::min(w0.x, w1.x);
        return true;
    });
    view_.SetPtsArray({Pt3D(0, 10, 0), Pt3D(20, 0, 0)});
    view_.Settings().frameMinX = -10, view_.Settings().frameMaxX = 10;
    view_.Settings().frameMinY = -5, view_.Settings().frameMaxY = 5;
    view_.Settings().hiddenLineMode = 17;
    ASSERT_TRUE(view_.Regenerate(true));
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(windowSynced);
    EXPECT_EQ(view_.Settings().photoValid, 1);
    // Without the photo render allowed (a copy's regeneration), nothing is rendered and
    // the old picture no longer counts.
    ASSERT_TRUE(view_.Regenerate(false));
    // The count stays at 1, so the picture is not made again, and its flag is cleared because the
    // contents it showed have been rebuilt since.
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(view_.Settings().photoValid, 0);
    // Without a photorender kit no picture is made.
    auxview_SetPhotoRenderer({});
    ASSERT_TRUE(view_.Regenerate(true));
    EXPECT_EQ(view_.Settings().photoValid, 0);
    // The renderer is global, so the one found at the start is put back.
    auxview_SetPhotoRenderer(std::move(previous));
}

TEST_F(ModelToSheet, ModelCurvesInTheModelsPenTakeTheThinStylesWeight) {
    FolderRoots roots(dir_.path().string());
    // Texts are numbered from 1, so number 4782 sits at index 4781 and the table has to be at
    // least that long. The style list takes its names from these texts, so they must be written
    // and loaded before the list is set up; otherwise the search by name finds nothing and answers
    // 0.
    std::vector<std::string> texts(4782);
    texts[4782 - 1] = "Thin";
    WriteEnglishTexts((dir_.path() / "share").string(), NumberedLanguageFile(texts));
    ASSERT_NE(IString_Init(), 0);
    penstyle_InitFrom("");
    const uint8_t thin = penstyle_List()->FindByName("Thin");
    ASSERT_NE(thin, 0);
    const float weight = penstyle_List()->Get(thin)->weight;

    const Pt3D a(5, 0, 0), b(6, 0, 0);
    LineClass modelCurve(&a, &b);
    // One more than the thin weight, so the two outcomes of the loop cannot be mistaken for each
    // other.
    modelCurve.Pen().SetWeight(weight + 1.0f);
    model_.Append(&modelCurve);
    link_Add(&modelCurve, &view_, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
    // With 255 the first pen byte gives the copied curve the thin style's weight, and with 0 the
    // curve keeps the weight of its source.
    for (uint8_t penByte : {uint8_t{255}, uint8_t{0}}) {
        SCOPED_TRACE(static_cast<int>(penByte));
        view_.Settings().edgePens[0] = penByte;
        ASSERT_TRUE(view_.Regenerate(true));
        const CurveClass* copy = nullptr;
        // The copy is a line with no edge id that starts at x = 5. The block reaches only to x =
        // 1, so none of its edges can be taken for it.
        for (CurveClass* c : Curves())
            if (c->Type() == ENT_LINE && c->EdgeId() == 0 && *c->AccessPts(0) == a)
                copy = c;
        ASSERT_NE(copy, nullptr);
        EXPECT_FLOAT_EQ(copy->Pen().GetWeight(), penByte == 255 ? weight : weight + 1.0f);
        // Detached so that the search in the next round finds only the copy made in that round.
        link_Unlink(&view_, const_cast<CurveClass*>(copy));
    }
    model_.RemoveEntity(&modelCurve);
    link_RemoveAll(&modelCurve, 0, 0);
    penstyle_ExitTo("");
    IString_Term();
}

// A solid whose copies say which solid they copy.
class CopyableSolid : public FakeBodyEntity {
  public:
    explicit CopyableSolid(int tag) : FakeBodyEntity(ENT_SOLID), tag(tag) {}
    // The tag goes into the copy and the matrix is ignored, as the test asks which solid was
    // copied and not where it went. The caller owns the new object.
    EntData* Clone(const Matrix3D&) const override { return new CopyableSolid(tag); }
    int tag;
};

class HistoryLinkServices : public ViewLinkServices {
  public:
    // Gives the same answer for any solid, so the test decides where a history ends by setting one
    // pointer.
    EntData* Solid_FindFeatureOwner(EntData*, bool, bool) override { return owner; }
    EntData* owner = nullptr;
};

TEST_F(ModelToSheet, ShadedViewsCopyTheSolidAFeatureHistoryEndsIn) {
    HistoryLinkServices links;
    LinkServicesScope scope(&links);
    // Leaves the holder as the only source, so that the tags found come from it or from its
    // history.
    link_Unlink(&block_, &view_);
    CopyableSolid holder(1), history(2), owner(3);
    holder.SetSubType(53);
    // Set from the start, yet the first regeneration below still copies the holder. It is the
    // history link that makes the view ask for the owner, not the fact that one could be named.
    links.owner = &owner;
    for (EntData* e : std::initializer_list<EntData*>{&holder, &history, &owner})
        model_.Append(e);
    link_Add(&holder, &view_, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
    view_.Settings().shadeMode = 4;
    auto shownTag = [&] {
        kelList children;
        view_.CollectChildren(LINK_AUXVIEW_CHILD, &children);
        std::vector<int> tags;
        for (int32_t i = 0; i < children.GetCount(); ++i)
            if (auto* c = dynamic_cast<CopyableSolid*>(static_cast<EntData*>(children.GetAt(i))))
                tags.push_back(c->tag);
        return tags;
    };
    // Without a history the holder itself is copied.
    ASSERT_TRUE(view_.Regenerate(true));
    EXPECT_EQ(shownTag(), std::vector<int>{1});
    link_Add(&history, &holder, LINK_SOLID_HISTORY, 0, LINK_STATE_NORMAL);
    ASSERT_TRUE(view_.Regenerate(true));
    // The copy comes from the solid the history ends in, tag 3, and neither from the holder nor
    // from the history entity linked to it, tag 2.
    EXPECT_EQ(shownTag(), std::vector<int>{3});
    for (EntData* e : std::initializer_list<EntData*>{&holder, &history, &owner}) {
        model_.RemoveEntity(e);
        link_RemoveAll(e, 0, 0);
    }
}

// A view looking down over the frame (0, 10)-(20, 0) with the window -10..10 x -5..5,
// showing lines made for the case.
class Framing : public DrawingView {
  protected:
    void SetUp() override {
        DrawingView::SetUp();
        Frame(view_, Pt3D(0, 10, 0), Pt3D(20, 0, 0));
    }
    void TearDown() override {
        for (auto& line : lines_)
            link_RemoveAll(line.get(), 0, 0);
        DrawingView::TearDown();
    }
    // The window and the frame are both 20 x 10, so at scale 1 a window point lands on the sheet
    // by a plain shift. For the frame (0, 10)-(20, 0) the shift is (10, 5), so the window's origin
    // shows at (10, 5). The expected numbers in the tests below rest on this.
    static void Frame(AuxViewClass& view, const Pt3D& p0, const Pt3D& p1) {
        view.SetSubType(AUXVIEW_MODEL);
        view.SetCamera(CameraFrom(Pt3D(0, 0, 10), Pt3D(0, 0, 0)));
        view.SetPtsArray({p0, p1});
        AuxViewSettings& s = view.Settings();
        s.frameMinX = -10;
        s.frameMaxX = 10;
        s.frameMinY = -5;
        s.frameMaxY = 5;
    }
    void Show(const Pt3D& a, const Pt3D& b) {
        lines_.push_back(std::make_unique<LineClass>(&a, &b));
        link_Add(&view_, lines_.back().get(), LINK_AUXVIEW_CHILD, 0, LINK_STATE_NORMAL);
    }
    // The order is least x, least y, greatest x, greatest y, which differs from the order in which
    // the fields are set above.
    std::array<double, 4> Window() const {
        const AuxViewSettings& s = view_.Settings();
        return {s.frameMinX, s.frameMinY, s.frameMaxX, s.frameMaxY};
    }
    AuxViewClass view_;
    std::vector<std::unique_ptr<LineClass>> lines_;
};

TEST_F(Framing, FitFrameCentresTheWindowOnTheContents) {
    Show(Pt3D(20, 0, 0), Pt3D(24, 0, 0));
    view_.FitFrame(false);
    // The contents run from x = 20 to 24 at y = 0, so their middle is (22, 0). The window keeps
    // its size of 20 x 10 and moves to 12..32 and -5..5. The camera's window has to follow, or the
    // view would draw the old part of the model.
    EXPECT_EQ(Window(), (std::array<double, 4>{12, -5, 32, 5}));
    EXPECT_EQ(view_.Camera()->Data().viewMin.x, 12);
}

TEST_F(Framing, ScaleToFitTakesTheSmallerRatio) {
    struct Case {
        std::string name;
        std::vector<std::pair<Pt3D, Pt3D>> lines;
        double scale;
    };
    // Contents of 10 x 2 in a frame of 20 x 10 give the ratios 2 and 5, and contents of 1 x 5 give
    // 20 and 2. The smaller one is taken in both cases, as the larger would push the contents over
    // the frame. Contents without a width give no ratio in x, and the scale stays as it was.
    const Case cases[] = {
        {"wider than tall", {{Pt3D(0, 0, 0), Pt3D(10, 0, 0)}, {Pt3D(0, 0, 0), Pt3D(0, 2, 0)}}, 2.0},
        {"taller than wide", {{Pt3D(0, 0, 0), Pt3D(1, 0, 0)}, {Pt3D(0, 0, 0), Pt3D(0, 5, 0)}}, 2.0},
        {"no width", {{Pt3D(0, 0, 0), Pt3D(0, 5, 0)}}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& line : lines_)
            link_RemoveAll(line.get(), 0, 0);
        lines_.clear();
        // The case before leaves its scale in the view, so each one starts from 1 again. This is
        // what gives the 1 expected for the last case its meaning.
        view_.Settings().scale = 1.0;
        for (const auto& [a, b] : c.lines)
            Show(a, b);
        view_.ScaleToFit(1.0);
        EXPECT_DOUBLE_EQ(view_.GetScale(), c.scale);
    }
}

TEST_F(Framing, AutoFrameGrowsTheFrameAroundTheContents) {
    Show(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    Show(Pt3D(0, 0, 0), Pt3D(0, 4, 0));
    view_.AutoFrame();
    const std::array<double, 4> w = Window();
    // The contents are 10 x 4 and the box grows by 15 percent of each size on each side, 1.5 in x
    // and 0.6 in y. That turns 0..10 into -1.5..11.5 and 0..4 into -0.6..4.6.
    EXPECT_NEAR(w[0], -1.5, 1e-12);
    EXPECT_NEAR(w[1], -0.6, 1e-12);
    EXPECT_NEAR(w[2], 11.5, 1e-12);
    EXPECT_NEAR(w[3], 4.6, 1e-12);
    // The corners are where the old window showed the grown box.
    EXPECT_NEAR(view_.AccessPts(0)->x, 8.5, 1e-12);
    EXPECT_NEAR(view_.AccessPts(0)->y, 9.6, 1e-12);
    EXPECT_NEAR(view_.AccessPts(1)->x, 21.5, 1e-12);
    EXPECT_NEAR(view_.AccessPts(1)->y, 4.4, 1e-12);
}

TEST_F(Framing, AlignedViewsMoveAcrossTheLineToTheirParentOnly) {
    struct Case {
        std::string name;
        Pt3D p0, p1;
        std::array<double, 4> window;
    };
    // The frame below has its middle at x = 12 and the parent at x = 10, so the window moves by 2
    // in x and the two origins share a column. The frame beside has its middle at y = 6 against 5,
    // so the window moves by 1 in y. The other direction is left alone, and the frames themselves
    // stay where they are.
    const Case cases[] = {
        {"below", Pt3D(2, -20, 0), Pt3D(22, -30, 0), {-8, -5, 12, 5}},
        {"beside", Pt3D(30, 11, 0), Pt3D(50, 1, 0), {-10, -4, 10, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AuxViewClass child;
        Frame(child, c.p0, c.p1);
        child.AlignWithParent(view_);
        const AuxViewSettings& s = child.Settings();
        EXPECT_EQ((std::array<double, 4>{s.frameMinX, s.frameMinY, s.frameMaxX, s.frameMaxY}), c.window);
        const Pt3D mine = child.WindowToSheet(Pt3D(0, 0, 0));
        const Pt3D parents = view_.WindowToSheet(Pt3D(0, 0, 0));
        EXPECT_TRUE(std::abs(mine.x - parents.x) < 1e-12 || std::abs(mine.y - parents.y) < 1e-12);
    }
}

TEST_F(Framing, AuxiliaryViewSlidesItsOriginOntoTheLineAcrossTheFoldLine) {
    // The parent fills pixels (0, 0)-(200, 100): its origin at (100, 50). The fold line
    // runs along x, so the line across it through that origin is the column x = 100.
    view_.Camera()->SetScreenExtents(0, 0, 200, 100);
    // The alignment compares positions in pixels, which come from the camera. Each change to the
    // window or the screen extents has to be carried over by this call first, here for the parent
    // and below for the child.
    view_.SyncCamera();
    AuxViewClass child;
    Frame(child, Pt3D(0, -20, 0), Pt3D(20, -30, 0));
    child.SetSubType(AUXVIEW_AUXILIARY);
    child.SetPtsArray({Pt3D(0, -20, 0), Pt3D(20, -30, 0), Pt3D(0, 0, 0), Pt3D(10, 0, 0)});
    AuxViewSettings& s = child.Settings();
    // The window -13..7 spans 200 pixels, 10 pixels a unit, which puts the origin at pixel 130. It
    // has to come to column 100, so it moves 30 pixels or 3 units to the left and the window
    // becomes -10..10. The line across the fold is vertical here, so y does not change.
    s.frameMinX = -13;
    s.frameMaxX = 7;
    // Below the parent, its origin at pixel x 130.
    child.Camera()->SetScreenExtents(0, 150, 200, 250);
    child.SyncCamera();
    child.AlignWithParent(view_);
    EXPECT_NEAR(s.frameMinX, -10, 1e-9);
    EXPECT_NEAR(s.frameMaxX, 10, 1e-9);
    EXPECT_NEAR(s.frameMinY, -5, 1e-9);
    EXPECT_NEAR(s.frameMaxY, 5, 1e-9);
    // Its own parent: nothing moves.
    child.AlignWithParent(child);
    EXPECT_NEAR(s.frameMinX, -10, 1e-9);
}

TEST_F(Framing, PanMovesTheWindow) {
    view_.Pan(2, -1);
    // The shift is added to both limits of each axis, so -10..10 becomes -8..12 and -5..5 becomes
    // -6..4. The size stays the same, and the camera's window moves along.
    EXPECT_EQ(Window(), (std::array<double, 4>{-8, -6, 12, 4}));
    EXPECT_EQ(view_.Camera()->Data().viewMax.y, 4);
}

TEST(DerivedViews, DetailSolidIsTheUnionCutByTheCircleAndReachesThroughADeepModel) {
    const double r = 1.5;
    // The area of the circle of radius r between y = -1 and y = 1.
    const double band = 2 * (std::sqrt(r * r - 1) + r * r * std::asin(1 / r));
    struct Case {
        std::string name;
        std::vector<tvk::BodyPtr> solids;
        double volume;
    };
    // The circle round x = 1 spans x = -0.5..2.5 and so crosses the face where two of the blocks
    // touch. The pieces must be joined for the result to be one sound solid. The deep block runs
    // from z = -1 to 500 while the circle lies at z = 0, so a cutter of some fixed modest length
    // would stop short inside it.
    const Case cases[] = {
        {"three blocks",
         {tvk::makeBlock(tvk::Frame{{-2, 0, 0}}, 2, 2, 2).body,
          tvk::makeBlock(tvk::Frame{{0, 0, 0}}, 2, 2, 2).body,
          tvk::makeBlock(tvk::Frame{{2, 0, 0}}, 2, 2, 2).body},
         band * 2},
        {"a deep block", {tvk::makeBlock(tvk::Frame{{0, 0, 249.5}}, 6, 2, 501).body}, band * 501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tvk::OpResult detail = auxview_DetailSolidBody(c.solids, Pt3D(1, 0, 0), Pt3D(0, 0, 1), r);
        ASSERT_TRUE(detail.ok()) << detail.outcome.message;
        double volume = 0;
        ASSERT_TRUE(tvk::preciseVolume(*detail.body, volume).ok());
        // The tolerance is relative, because the two expected volumes differ by a factor of about
        // 250.
        EXPECT_NEAR(volume, c.volume, 1e-6 * c.volume);
        EXPECT_TRUE(tvk::isValid(*detail.body));  // the kernel's shape check
    }
    // Without any solid there is nothing to cut, and the call reports a failure instead of handing
    // back an empty body.
    EXPECT_FALSE(auxview_DetailSolidBody({}, Pt3D(0, 0, 0), Pt3D(0, 0, 1), r).ok());
}

TEST(DerivedViews, AuxiliaryCameraLooksAcrossTheFoldLine) {
    AuxViewCamera camera;
    // Folded out of a view looking down, along a fold line on the x axis.
    ASSERT_TRUE(auxview_AuxiliaryCamera(Pt3D(0, 0, -1), Pt3D(0, 0, 0), Pt3D(10, 0, 0), false, &camera));
    EXPECT_EQ(camera.target, Pt3D(0, 0, 0));
    // The eye stands 300 away from the fold line's first point, in the direction square to both
    // the fold line and the parent's viewing direction. With the line along x and the view along
    // -z only the y axis is left, and the reverse flag picks its other side. Up runs along the
    // fold line.
    EXPECT_EQ(camera.eye, Pt3D(0, -300, 0));
    EXPECT_EQ(camera.up, Pt3D(1, 0, 0));
    ASSERT_TRUE(auxview_AuxiliaryCamera(Pt3D(0, 0, -1), Pt3D(0, 0, 0), Pt3D(10, 0, 0), true, &camera));
    EXPECT_EQ(camera.eye, Pt3D(0, 300, 0));
    // A fold line along the viewing direction folds nothing out.
    EXPECT_FALSE(auxview_AuxiliaryCamera(Pt3D(0, 0, -1), Pt3D(0, 0, 0), Pt3D(0, 0, 5), false, &camera));
}

// A front view of the block (x -1..1, y -1.5..1.5, z -2..2, seen from -y) and a view
// derived from it, with the foreground colour of the preferences a colour of its own.
class DerivedFromFront : public ModelToSheet {
  protected:
    class ForegroundPort : public AuxViewDrawPort {
      public:
        // An unusual colour, so that a curve drawn in it must have asked the port and cannot have
        // it by default.
        Color8 ForegroundColor() const override { return Color8(10, 20, 30); }
    };
    void SetUp() override {
        ModelToSheet::SetUp();
        previousPort_ = auxview_SetDrawPort(&port_);
        view_.SetCamera(CameraFrom(Pt3D(0, -100, 0), Pt3D(0, 0, 0)));
        // The parent view has to be built before anything is derived from it. If this fails in
        // SetUp, the test body is not run.
        ASSERT_TRUE(view_.Regenerate(true));
        derived_.SetCamera(CameraFrom(Pt3D(0, -100, 0), Pt3D(0, 0, 0)));
        derived_.Settings().shadeMode = 7;
        derived_.Settings().hiddenLineMode = 0;
        derived_.Settings().edgePens = {255, 255, 0, 0, 0};
        derived_.SetPtsArray({Pt3D(50, 10, 0), Pt3D(60, 0, 0)});
        model_.Append(&derived_);
        link_Add(&view_, &derived_, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
    }
    void TearDown() override {
        auxview_SetDrawPort(previousPort_);
        ModelToSheet::TearDown();
    }
    std::vector<EntData*> Generated() {
        kelList children;
        derived_.CollectChildren(LINK_AUXVIEW_CHILD, &children);
        std::vector<EntData*> out;
        for (int32_t i = 0; i < children.GetCount(); ++i)
            out.push_back(static_cast<EntData*>(children.GetAt(i)));
        return out;
    }
    // The ids of the block's own edges. A derived view may split or leave out edges, so tests use
    // this set to check where a curve comes from and not how many there are.
    std::set<int32_t> BlockEdges() const {
        std::set<int32_t> edges;
        for (int e = 0; e < block_.object.body->edgeCount(); ++e)
            edges.insert(static_cast<int32_t>(block_.object.body->edgeId(e)));
        return edges;
    }

    ForegroundPort port_;
    AuxViewDrawPort* previousPort_ = nullptr;
    AuxViewClass derived_;
};

TEST_F(DerivedFromFront, AuxiliaryViewLooksAcrossItsFoldLineAtTheParentsModel) {
    derived_.SetSubType(AUXVIEW_AUXILIARY);
    // Folded out along the block's top front edge: the view looks along z.
    const Pt3D a(-1, -1.5, 2), b(1, -1.5, 2);
    derived_.SetPtsArray({Pt3D(50, 10, 0), Pt3D(60, 0, 0), a, b});
    ASSERT_TRUE(derived_.Regenerate(true));
    const Pt3D direction = derived_.Camera()->ViewDirection();
    // Only the axis is fixed at this point. The sign is kept in the variable and used below, where
    // turning the view round must flip it.
    EXPECT_NEAR(std::abs(direction.z), 1.0, 1e-9);
    Pt3D eye, target;
    double nearDistance = 0, farDistance = 0;
    derived_.Camera()->GetEyeAndTarget(&eye, &target, &nearDistance, &farDistance, 0);
    EXPECT_EQ(target, a);
    const std::set<int32_t> edges = BlockEdges();
    const std::vector<EntData*> curves = Generated();
    ASSERT_GE(curves.size(), 4u);
    for (EntData* e : curves) {
        auto* c = dynamic_cast<CurveClass*>(e);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(edges.count(c->EdgeId()), 1u);
        EXPECT_EQ(e->Flags().ownerViewId, derived_.GetId());
        EXPECT_EQ(e->Pen().GetColor(), Color8(10, 20, 30));
    }

    // Reversed, it looks from the other side of the fold line.
    derived_.Settings().reverseDirection = 1;
    ASSERT_TRUE(derived_.Regenerate(true));
    EXPECT_NEAR(derived_.Camera()->ViewDirection().z, -direction.z, 1e-9);
    // So does a view whose mark on the parent is drawn reversed; the mark gives the fold line.
    derived_.Settings().reverseDirection = 0;
    DimenClass mark;
    mark.SetPtsArray({a, b});
    secdim_SetReversed(mark, 1);
    model_.Append(&mark);
    link_Add(&mark, &derived_, LINK_AUXVIEW_DIMENSION, 0, LINK_STATE_NORMAL);
    // The view's own fold line is deliberately far off. The target found afterwards is still the
    // mark's first point, so the mark overrides the stored points whenever there is one.
    derived_.SetPtsArray({Pt3D(50, 10, 0), Pt3D(60, 0, 0), Pt3D(5, 5, 5), Pt3D(6, 6, 6)});
    ASSERT_TRUE(derived_.Regenerate(true));
    EXPECT_NEAR(derived_.Camera()->ViewDirection().z, -direction.z, 1e-9);
    derived_.Camera()->GetEyeAndTarget(&eye, &target, &nearDistance, &farDistance, 0);
    EXPECT_EQ(target, a);
    model_.RemoveEntity(&mark);
    link_RemoveAll(&mark, 0, 0);

    // A parent that shows nothing leaves the curves as they are.
    link_Unlink(&block_, &view_);
    const std::vector<EntData*> before = Generated();
    ASSERT_TRUE(derived_.Regenerate(true));
    EXPECT_EQ(Generated(), before);
}

TEST_F(DerivedFromFront, DetailViewShowsTheParentsCurvesInsideTheCircleInItsPlane) {
    derived_.SetSubType(AUXVIEW_DETAIL);
    // Without its mark the detail view makes nothing.
    ASSERT_TRUE(derived_.Regenerate(true));
    EXPECT_TRUE(Generated().empty());

    // The circle round the front face's top right corner.
    const Pt3D centre(1, -1.5, 2);
    const double r = 0.5;
    DimenClass mark;
    // The mark holds the circle as its centre and one point on it, and the view takes both from
    // there. That the centre turns up as the view's third point after the regeneration shows that
    // it was copied over.
    mark.SetPtsArray({centre, centre + Pt3D(r, 0, 0)});
    model_.Append(&mark);
    link_Add(&mark, &derived_, LINK_AUXVIEW_DIMENSION, 0, LINK_STATE_NORMAL);
    ASSERT_TRUE(derived_.Regenerate(true));
    EXPECT_EQ(*derived_.AccessPts(2), centre);
    const std::vector<EntData*> curves = Generated();
    ASSERT_GE(curves.size(), 2u) << "pieces of the top and the right edge";
    double length = 0;
    for (EntData* e : curves) {
        auto* c = dynamic_cast<CurveClass*>(e);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(e->Flags().ownerViewId, derived_.GetId());
        for (int32_t k = 0; k < e->NumDefPts(); ++k) {
            const Pt3D p = *e->AccessPts(k);
            EXPECT_NEAR(p.y, centre.y, 1e-9) << "in the circle's plane";
            const Pt3D d = p - centre;
            EXPECT_LE(std::sqrt(d.x * d.x + d.z * d.z), r + 1e-9) << "inside the circle";
        }
        // Only plain lines count towards the length, as the sum of the distances between end
        // points is exact for them.
        if (e->Type() == ENT_LINE && e->NumDefPts() == 2) {
            const Pt3D d = *e->AccessPts(1) - *e->AccessPts(0);
            length += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        }
    }
    // The visible top and right edges and the hidden ones behind them, r long each.
    EXPECT_NEAR(length, 4 * r, 1e-6);

    // Shaded, it also shows the detail solid: the block cut by the cylinder through the
    // circle, a quarter of it here.
    derived_.Settings().shadeMode = 4;
    ASSERT_TRUE(derived_.Regenerate(true));
    std::vector<EntData*> solids;
    for (EntData* e : Generated())
        if (e->Type() == ENT_ASURF)
            solids.push_back(e);
    ASSERT_EQ(solids.size(), 1u);
    auto* solid = dynamic_cast<ASurfClass*>(solids.front());
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->IsSubType(), AUXVIEW_DETAIL_SOLID_KIND);
    EXPECT_EQ(solid->fields.ShortParam1, AUXVIEW_DETAIL_SOLID_MARKER);
    ASSERT_TRUE(solid->body.body);
    double volume = 0;
    ASSERT_TRUE(tvk::preciseVolume(*solid->body.body, volume).ok());
    // The circle sits on a corner, so a quarter of its area lies over the block: pi * 0.25 / 4,
    // about 0.196. The cut runs through the block's whole depth of 3 in y, which gives about
    // 0.589.
    EXPECT_NEAR(volume, M_PI * r * r / 4 * 3, 1e-6);
    // Made again, the old solid goes.
    ASSERT_TRUE(derived_.Regenerate(true));
    // The old solid is marked and not yet freed, so its state can still be read. Without this a
    // shaded view would gather one more solid with each regeneration.
    EXPECT_EQ(solid->Flags().deleteState, ENT_DELETED);
    model_.RemoveEntity(&mark);
    link_RemoveAll(&mark, 0, 0);
}

TEST_F(ModelToSheet, FlatteningOptionLaysTheCurvesInTheViewPlaneUnlessInPerspective) {
    view_.Settings().hiddenLineMode = 7;
    view_.Settings().hiddenLineOption = 1;
    ASSERT_TRUE(view_.Regenerate(true));
    const Pt3D direction = view_.Camera()->ViewDirection();
    // The greatest distance of a defining point from the plane through the origin, which is the
    // camera's target, square to the viewing direction. Flattened curves give 0. The block's
    // corner (1, -1.5, 2) lies about 2.6 off that plane, so curves left on the model are far above
    // the limit of 0.1 used below.
    auto offPlane = [&] {
        double most = 0;
        for (CurveClass* c : Curves())
            for (int32_t k = 0; k < c->NumDefPts(); ++k) {
                const Pt3D p = *c->AccessPts(k);
                most = std::max(most, std::abs(p.x * direction.x + p.y * direction.y + p.z * direction.z));
            }
        return most;
    };
    ASSERT_FALSE(Curves().empty());
    EXPECT_LT(offPlane(), 1e-9);
    for (CurveClass* c : Curves())
        EXPECT_NE(c->EdgeId(), 0) << "a flattened curve keeps its edge";

    view_.Camera()->SetPerspective(1);
    ASSERT_TRUE(view_.IsSubType() == AUXVIEW_MODEL);
    ASSERT_TRUE(view_.Regenerate(true));
    EXPECT_GT(offPlane(), 0.1) << "in perspective the curves stay on the model";
}

TEST_F(ModelToSheet, DimensionsTheViewOwnsAreLinkedToItAndTurnRed) {
    DimenClass owned, other;
    // Only the owner id is set and no link is made. The regeneration has to find the dimension in
    // the model list by that id and link it. The second dimension has no owner and must stay out,
    // which the count of 1 also checks.
    owned.Flags().ownerViewId = view_.GetId();
    model_.Append(&owned);
    model_.Append(&other);
    ASSERT_TRUE(view_.Regenerate(true));
    kelList dependants;
    view_.CollectChildren(LINK_AUXVIEW_VIEWDEPEND, &dependants);
    ASSERT_EQ(dependants.GetCount(), 1);
    EXPECT_EQ(dependants.GetAt(0), static_cast<EntData*>(&owned));
    EXPECT_EQ(owned.Pen().GetColor(), Color8(255, 0, 0));
    // Linked once, however often the view is rebuilt.
    ASSERT_TRUE(view_.Regenerate(true));
    kelList again;
    view_.CollectChildren(LINK_AUXVIEW_VIEWDEPEND, &again);
    EXPECT_EQ(again.GetCount(), 1);
    for (DimenClass* d : {&owned, &other}) {
        model_.RemoveEntity(d);
        link_RemoveAll(d, 0, 0);
    }
}

// Drawing views are found by id in the model list only: not in another list, not once
// destroyed, never for id 0.
TEST_F(DrawingView, ViewsAreFoundByIdInTheModelListOnly) {
    EntListClass model, other;
    EntListClass* previous = ModelList;
    ModelList = &model;
    auto* shown = new AuxViewClass();
    auto* elsewhere = new AuxViewClass();
    auto* gone = new AuxViewClass();
    // Ids given by hand, so the lookups below can name them and 44 is known to belong to none of
    // these views.
    shown->Flags().entityId = 41;
    elsewhere->Flags().entityId = 42;
    gone->Flags().entityId = 43;
    ASSERT_TRUE(model.Append(shown));
    ASSERT_TRUE(other.Append(elsewhere));
    ASSERT_TRUE(model.Append(gone));
    EXPECT_EQ(auxview_FindById(41), shown);
    EXPECT_EQ(auxview_FindById(42), nullptr);
    EXPECT_EQ(auxview_FindById(43), gone);
    // Taken out of the list before it is deleted, so the lookup that follows does not walk over a
    // freed entity.
    model.RemoveEntity(gone);
    delete gone;
    EXPECT_EQ(auxview_FindById(43), nullptr);
    EXPECT_EQ(auxview_FindById(0), nullptr);
    EXPECT_EQ(auxview_FindById(44), nullptr);
    // Both lists are emptied before the views they point at are deleted. The global goes back
    // last, as it would otherwise keep pointing at a list that ends with this test.
    other.Reset();
    model.Reset();
    delete shown;
    delete elsewhere;
    ModelList = previous;
}

}  // namespace
}  // namespace torvex::test

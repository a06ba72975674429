// The raster import in the running program (under xvfb-run), the screen
// pinned to 96 dots per inch:
//   - a 100 x 50 pixel picture measures 100/96 x 50/96 units at every zoom,
//     lies in the plane parallel to the work plane, and has its centre or
//     its lower-left corner on the work plane's origin or the world origin
//     as the two options say; the view then faces the work plane;
//   - a picture wider than 2048 pixels keeps 2048 of them and measures the
//     file's own pixels;
//   - into the current document the import is one undo step: Edit > Undo
//     and Edit > Redo played through the session's journal take it away and
//     bring it back, and File > Save As keeps its four corners;
//   - an unreadable, truncated, G3 or LWI file gives message 5555 and adds
//     nothing, opens no window and answers 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/filters/FFltrBMP.h"
#include "modeling/ports/message_port.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class MessageRecorder : public MessagePort {
  public:
    MessageRecorder() { message_SetPort(this); }
    ~MessageRecorder() override { message_SetPort(previous_); }
    int MessageBox(int, const std::string& text, const std::string& caption) override {
        shown.push_back(caption + ": " + text);
        return 1;
    }
    std::vector<std::string> shown;

  private:
    MessagePort* previous_ = &message_Port();
};

ImgPixels Plain(int width, int height) {
    ImgPixels p;
    p.width = width;
    p.height = height;
    p.rgba.assign(static_cast<std::size_t>(width) * height * 4, 200);
    return p;
}

std::vector<PictClass*> Pictures() {
    std::vector<PictClass*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (PictClass* p = pict_Of(e->GetEntity()); p != nullptr && p->Flags().DeleteState() == ENT_LIVE)
            out.push_back(p);
    return out;
}

double Dot(const Pt3D& a, const Pt3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(const Pt3D& a) {
    return std::sqrt(Dot(a, a));
}

int16_t DrawingWindows() {
    int16_t count = 0;
    for (int16_t i = 0; i < gWindows.count; ++i)
        count += gWindows.records[static_cast<std::size_t>(i)]->IsDrawingWindow() ? 1 : 0;
    return count;
}

class RasterImport : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        bmp_SetScreenDpi([] { return 96.0; });
    }
    void TearDown() override {
        bmp_SetScreenDpi({});
        DrawingSessionTest::TearDown();
    }
    FileSpec Picture(const std::string& name, int width, int height) {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(img_Write(path, pict_FormatFromName(path), Plain(width, height), nullptr));
        FileSpec spec;
        spec.SetPath(path);
        return spec;
    }
    int16_t Import(const FileSpec& spec, bool center, bool workPlane) {
        kelBMPFilterC filter(nullptr, nullptr);
        filter.scopeFlag = 1;
        filter.imageCenter = center ? 1 : 0;
        filter.workPlaneStartPoint = workPlane ? 1 : 0;
        return filter.Import(&spec);
    }
    int16_t UndoCount() const { return undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountUndo() : -1; }
};

TEST_F(RasterImport, PictureSizeFollowsTheDpiAtAnyZoomAndLandsWhereTheOptionsSay) {
    // A work plane turned about Z by 30 degrees and lifted off the origin.
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const Pt3D x(c, s, 0), y(-s, c, 0), n(0, 0, 1), origin(4, -2, 3);
    ActivePlane->SetAxes(x, y, n, origin);
    ActivePlane->UpdateDisplayAxes();
    const FileSpec spec = Picture("photo.png", 100, 50);
    gCurView->SetScale(1.0);
    const double unitZoom = gCurView->GetZoomPercent();
    ASSERT_GT(unitZoom, 0.0);

    struct Case {
        bool center, workPlane;
        Pt3D reference;  // where the centre (center) or the lower-left corner lands
    } cases[] = {
        {true, true, origin},
        {false, true, origin},
        {true, false, Pt3D(0, 0, 0)},
        {false, false, Pt3D(0, 0, 0)},
    };
    for (const double zoom : {25.0, 100.0, 4000.0}) {
        for (const Case& k : cases) {
            const std::string what = "zoom " + std::to_string(zoom) + (k.center ? " centre" : " corner") +
                                     (k.workPlane ? " on the work plane" : " at the world origin");
            gCurView->SetScale(zoom / unitZoom);
            ASSERT_EQ(Import(spec, k.center, k.workPlane), 1) << what;
            const std::vector<PictClass*> pictures = Pictures();
            ASSERT_FALSE(pictures.empty()) << what;
            PictClass* p = pictures.back();
            const Pt3D ul = p->RefPts(0), lr = p->RefPts(1), ll = p->RefPts(2), ur = p->RefPts(3);
            EXPECT_NEAR(Length(lr - ll), 100.0 / 96.0, 1e-3) << what;
            EXPECT_NEAR(Length(ul - ll), 50.0 / 96.0, 1e-3) << what;
            EXPECT_NEAR(Dot(lr - ll, x), 100.0 / 96.0, 1e-9) << what << ": along the plane's X";
            EXPECT_NEAR(Dot(ul - ll, y), 50.0 / 96.0, 1e-9) << what << ": along the plane's Y";
            EXPECT_NEAR(Length(ur - (ll + (lr - ll) + (ul - ll))), 0.0, 1e-9) << what;
            for (const Pt3D& corner : {ul, lr, ll, ur})
                EXPECT_NEAR(Dot(corner - k.reference, n), 0.0, 1e-9) << what << ": off the parallel plane";
            const Pt3D landed = k.center ? ll + (ur - ll) * 0.5 : ll;
            EXPECT_NEAR(Length(landed - k.reference), 0.0, 1e-9) << what;
            EXPECT_NEAR(Dot(gCurView->ViewNormal(), n) / Length(gCurView->ViewNormal()), -1.0, 1e-9)
                << what << ": the view faces the work plane";
        }
    }
}

TEST_F(RasterImport, ALargeImageKeepsItsPixelsAtTheLimitAndTheSizeOfTheFile) {
    // The picture holds at most 2048 pixels a side; its corners measure the
    // file's own pixels at the screen's resolution.
    struct Case {
        const char* name;
        int width, height;
        int keptWidth, keptHeight;
    } cases[] = {
        {"wide.png", 4096, 1024, 2048, 512},
        {"long.png", 4000, 300, 2048, 153},
        {"strip.png", 12000, 100, 2048, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Import(Picture(c.name, c.width, c.height), false, false), 1);
        PictClass* picture = Pictures().back();
        EXPECT_EQ(picture->Width(), c.keptWidth);
        EXPECT_EQ(picture->Height(), c.keptHeight);
        EXPECT_NEAR(Length(picture->RefPts(1) - picture->RefPts(2)), c.width / 96.0, 1e-9);
        EXPECT_NEAR(Length(picture->RefPts(0) - picture->RefPts(2)), c.height / 96.0, 1e-9);
    }
}

TEST_F(RasterImport, IntoTheDocumentItIsOneUndoStepAndSavedWithItsCorners) {
    const FileSpec spec = Picture("logo.png", 20, 10);
    const int16_t undoBefore = UndoCount();
    std::vector<Pt3D> corners;
    std::size_t undone = 99;
    DrawingSession s = Session();
    s.Do([&] {
         ASSERT_EQ(Import(spec, true, true), 1);
         ASSERT_EQ(Pictures().size(), 1u);
         for (int i = 0; i < 4; ++i)
             corners.push_back(Pictures()[0]->RefPts(i));
     })
        .Undo()
        .Do([&] { undone = Pictures().size(); })
        .Redo()
        .SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(undone, 0u) << "Edit > Undo left the picture";
    EXPECT_EQ(UndoCount(), undoBefore + 1) << "one step";
    EXPECT_EQ(Pictures().size(), 1u) << "Edit > Redo brought it back";
    std::vector<Pt3D> read;
    for (const EntityRow& row : Saved())
        if (row.type == ENT_PICT)
            read = row.points;
    ASSERT_EQ(read.size(), 4u);
    ASSERT_EQ(corners.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(Length(read[i] - corners[i]), 0.0, 1e-9) << "corner " << i;
}

TEST_F(RasterImport, AFileThatCannotBeReadIsRefusedAndChangesNothing) {
    MessageRecorder messages;
    const std::string png = dir_.file("good.png");
    ASSERT_TRUE(img_Write(png, IMG_PNG, Plain(64, 64), nullptr));
    const std::string bytes = ReadFileBytes(png);
    WriteFileBytes(dir_.file("truncated.png"), bytes.substr(0, bytes.size() / 2));
    WriteFileBytes(dir_.file("broken.png"), "this is no picture");
    WriteFileBytes(dir_.file("fax.g3"), std::string(64, '\x55'));
    WriteFileBytes(dir_.file("render.lwi"), "LWI image");
    const int16_t undoBefore = UndoCount();
    const int16_t windowsBefore = DrawingWindows();
    const int modelBefore = ModelList->Count();
    const char* names[] = {"truncated.png", "broken.png", "missing.png", "fax.g3", "render.lwi"};
    for (const char* name : names) {
        for (const int16_t scope : {int16_t{1}, int16_t{0}}) {
            FileSpec spec;
            spec.SetPath(dir_.file(name));
            kelBMPFilterC filter(nullptr, nullptr);
            filter.scopeFlag = scope;
            EXPECT_EQ(filter.Import(&spec), 0) << name;
            EXPECT_EQ(DrawingWindows(), windowsBefore) << name << ": a window was opened";
        }
    }
    EXPECT_EQ(ModelList->Count(), modelBefore);
    EXPECT_EQ(UndoCount(), undoBefore);
    ASSERT_EQ(messages.shown.size(), 2 * std::size(names));
    for (const std::string& shown : messages.shown)
        EXPECT_EQ(shown, "Error: " + IString_Text(5555));
}

}  // namespace
}  // namespace torvex::test

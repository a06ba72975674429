// A capping plane on the desktop, as a user meets it: a document holding a
// green block and a plane surface through it that clips the views and caps
// in red (made by the suite's own writer with the program's writer), opened
// by File > Open with clip planes on in the render settings, and shaded from
// the View Tools palette, shows the block's section in the cap colour. A click on
// the plane beside the block selects it, and a real drag of its corner handle
// pushes it up out of the block: the section goes, and the document saved
// holds the plane moved up its normal.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

// The plane is sized to the model: its corners lie half the model box's
// diagonal (the block's, 10 x 10 x 2) from its centre along each axis.
const double kCornerUnits = std::sqrt(10.0 * 10 + 10 * 10 + 2 * 2) / 2.0;
constexpr double kBlockUnits = 10.0;
constexpr int kSavedPlane = 2;

bool CapRed(QRgb p) {
    return qRed(p) > qGreen(p) + 80 && qRed(p) > qBlue(p) + 80;
}

class CappingPlane : public DesktopTest {
  protected:
    // The render settings of the user: clip planes on.
    void ClipPlanesOn() { UserRenderSettings({{"UseClipPlanes=FALSE", "UseClipPlanes=TRUE"}}); }
    // The box of the cap-red pixels of a picture; false when there are too few.
    static bool RedBox(const QImage& image, Rect* box, int* count) {
        int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
        *count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (CapRed(image.pixel(x, y))) {
                    ++*count;
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        *box = Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        return *count > 400;
    }
};

TEST_F(CappingPlane, TheSectionShowsInTheCapColourAndADragOfACornerMovesThePlane) {
    const std::string path = Scratch() + "/capped.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "capped", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(ClipPlanesOn());
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::set<xcb_window_t> ids = WindowIds();
    ASSERT_TRUE(OpenByCtrlO(path, ids)) << "Ctrl+O showed no box";
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    // View > Fit All (Control+F) brings the plane and the block into the window.
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);

    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    desktop_->Settle(1000);
    // The palettes' own icons (finding View Tools shows a few) are left out
    // of the pictures read: only the drawing counts.
    std::vector<Rect> palettes;
    for (const WindowInfo& w : desktop_->Windows())
        if (IsPalette(w))
            palettes.push_back(w.rect);
    auto drawing = [&](QImage shot) {
        for (const Rect& r : palettes)
            for (int y = std::max(0, r.y); y < r.y + r.h && y < shot.height(); ++y)
                for (int x = std::max(0, r.x); x < r.x + r.w && x < shot.width(); ++x)
                    shot.setPixel(x, y, qRgb(255, 255, 255));
        return shot;
    };
    const QImage capped = drawing(Still());
    KeepPicture(capped, "plane-capped.png");
    Rect section;
    int red = 0;
    ASSERT_TRUE(RedBox(capped, &section, &red)) << "no section in the cap colour: " << red << " red pixels";
    const int cx = section.x + section.w / 2, cy = section.y + section.h / 2;
    EXPECT_TRUE(CapRed(capped.pixel(cx + section.w / 4, cy + section.h / 4)));
    // The section is the block's footprint: it gives the picture's scale.
    const double perUnit = section.w / kBlockUnits;
    EXPECT_NEAR(section.h, section.w, 3);
    const int corner = static_cast<int>(std::lround(kCornerUnits * perUnit));

    // A click on the plane beside the block selects it; a drag of its corner
    // to the right pushes it up its normal, out of the block.
    const int beside = static_cast<int>(std::lround((kCornerUnits + kBlockUnits / 2) / 2 * perUnit));
    desktop_->Click(cx + beside, cy + beside);
    desktop_->Settle(1500);
    desktop_->HeldDrag(cx + corner, cy - corner, cx + corner + 240, cy - corner);
    desktop_->Settle(2000);
    const QImage moved = drawing(Still());
    KeepPicture(moved, "plane-pushed.png");
    Rect after;
    int left = 0;
    RedBox(moved, &after, &left);
    EXPECT_LT(left, red / 4) << "the section stayed: the plane did not move";

    const std::string saved = Scratch() + "/pushed.tx";
    ASSERT_TRUE(SaveAs(saved));
    std::vector<SavedEntity> entities;
    std::string why;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch(), &entities, &why)) << why;
    const auto plane = std::find_if(entities.begin(), entities.end(),
                                    [](const SavedEntity& e) { return e.type == kSavedPlane; });
    ASSERT_NE(plane, entities.end()) << Describe(entities);
    ASSERT_FALSE(plane->points.empty());
    EXPECT_GT(plane->points[0].z, 1.0) << "the plane's centre did not move up out of the block";
    EXPECT_NEAR(plane->points[0].x, 0.0, 1e-9);
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop

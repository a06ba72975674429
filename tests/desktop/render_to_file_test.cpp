// Render > Render to File and Render > Save Last Image on the desktop, as a
// user meets them: the Render to File row clicked opens the dialog; the
// panorama format chosen in its list lets the eye point be picked, and a
// click in the drawing window while the dialog is up writes the point into
// the eye fields (their pixels change, the z field's do not). Cancel closes
// it. Then a photorealistic window render, Render > Save Last Image, TIF
// chosen in its list, OK, and the file typed into the save box: the file is
// a TIFF the picture library reads at the size the render painted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/render/image_files.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/screen_reading.h"

namespace torvex::desktop {
namespace {

// The menu bar's Render menu and its rows, separators left out.
constexpr size_t kRenderMenu = 10;
constexpr size_t kPhotorealisticRow = 5;
constexpr size_t kRenderToFileRow = 7;
constexpr size_t kSaveLastImageRow = 9;
// The Render to File dialog as built: 428 x 132 dialog units; its format
// list, the eye fields and Cancel in those units.
constexpr double kUnitsWide = 428.0, kUnitsHigh = 132.0;
struct Units {
    int x, y;
};
constexpr Units kFormatList{200, 47};
constexpr Units kEyeFields[3] = {{131, 229}, {231, 229}, {331, 229}};
constexpr Units kCancel{380, 63};
// The Save Last Image dialog: 200 x 80 units, its list and OK.
constexpr double kSaveUnitsWide = 200.0, kSaveUnitsHigh = 80.0;
constexpr Units kSaveList{100, 15};
constexpr Units kSaveOk{62, 63};

class RenderToFile : public DesktopTest {
  protected:
    // A dialog's point of dialog units, by the scale its built size shows.
    static int X(const WindowInfo& d, double scale, Units u) {
        return d.rect.x + static_cast<int>(u.x * scale);
    }
    static int Y(const WindowInfo& d, double scale, Units u) {
        return d.rect.y + static_cast<int>(u.y * scale);
    }
    bool Opens(size_t row, WindowInfo* dialog) {
        const std::set<xcb_window_t> before = WindowIds();
        if (!ChooseMenuRow(kRenderMenu, row))
            return false;
        if (!WaitForDialog(before, dialog))
            return false;
        desktop_->Settle(1000);
        return true;
    }
    // Where the picture (rows from the bottom) shows on the screen within
    // the area: all but a few of 24 x 24 samples within a few levels of it.
    static constexpr int kMostMisses = 24;
    static bool FindOnScreen(const QImage& screen, const ImgPixels& p, const Rect& area, Rect* at) {
        const auto near = [](QRgb s, const uint8_t* q) {
            return std::abs(qRed(s) - q[0]) <= 6 && std::abs(qGreen(s) - q[1]) <= 6 &&
                   std::abs(qBlue(s) - q[2]) <= 6;
        };
        const auto pixel = [&](int x, int y) {
            return &p.rgba[(static_cast<std::size_t>(p.height - 1 - y) * p.width + x) * 4];
        };
        for (int oy = area.y; oy + p.height <= area.y + area.h && oy + p.height <= screen.height(); ++oy)
            for (int ox = area.x; ox + p.width <= area.x + area.w && ox + p.width <= screen.width(); ++ox) {
                // A palette floating over the drawing hides a few samples.
                int misses = 0;
                for (int gy = 0; misses <= kMostMisses && gy < 24; ++gy)
                    for (int gx = 0; misses <= kMostMisses && gx < 24; ++gx) {
                        const int x = gx * (p.width - 1) / 23, y = gy * (p.height - 1) / 23;
                        misses += near(screen.pixel(ox + x, oy + y), pixel(x, y)) ? 0 : 1;
                    }
                if (misses <= kMostMisses) {
                    *at = Rect{ox, oy, p.width, p.height};
                    return true;
                }
            }
        return false;
    }
    bool Closes(const WindowInfo& dialog) {
        return WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, 8000);
    }
};

TEST_F(RenderToFile, TheEyeIsPickedInTheDrawingAndTheLastRenderIsSavedAsTiff) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    ASSERT_NO_FATAL_FAILURE(DrawBlock(cx, cy));

    WindowInfo dialog;
    ASSERT_TRUE(Opens(kRenderToFileRow, &dialog)) << "Render > Render to File opened no dialog";
    KeepPicture(desktop_->Capture(dialog.rect), "render-to-file.png");
    const double sx = dialog.rect.w / kUnitsWide, sy = dialog.rect.h / kUnitsHigh;
    // The seventh format, the panorama, whose camera takes picked points.
    desktop_->Click(X(dialog, sx, kFormatList), Y(dialog, sy, kFormatList));
    desktop_->Settle(800);
    for (int i = 0; i < 6; ++i)
        desktop_->Key("Down");
    desktop_->Key("Return");
    desktop_->Settle(1500);
    WindowInfo grown;
    ASSERT_TRUE(desktop_->FindWindow(dialog.name, false, &grown));
    EXPECT_GT(grown.rect.h, dialog.rect.h + 100) << "the movie panel did not open";
    const auto fieldRect = [&](int i) {
        const Units u = kEyeFields[i];
        return Rect{X(grown, sx, u) - static_cast<int>(30 * sx), Y(grown, sy, u) - static_cast<int>(5 * sy),
                    static_cast<int>(60 * sx), static_cast<int>(10 * sy)};
    };
    const QImage before = desktop_->Capture();
    KeepPicture(desktop_->Capture(grown.rect), "render-to-file-panorama.png");

    // A real click in the drawing window, clear of the dialog.
    const int px = frame.rect.x + 120, py = frame.rect.y + frame.rect.h - 120;
    ASSERT_FALSE(grown.rect.Contains(px, py)) << "the dialog covers the drawing's corner";
    desktop_->Click(px, py);
    desktop_->Settle(1500);
    const QImage after = desktop_->Capture();
    KeepPicture(desktop_->Capture(grown.rect), "render-to-file-eye-picked.png");
    EXPECT_GT(DifferingPixels(before, after, fieldRect(0)), 0) << "the eye x field did not change";
    EXPECT_GT(DifferingPixels(before, after, fieldRect(1)), 0) << "the eye y field did not change";
    EXPECT_EQ(DifferingPixels(before, after, fieldRect(2)), 0) << "a point on the plane changed the eye z";

    desktop_->Click(X(grown, sx, kCancel), Y(grown, sy, kCancel));
    EXPECT_TRUE(Closes(grown)) << "Cancel did not close Render to File";
    desktop_->Settle(1000);

    // A photorealistic render of the window, then its picture saved as TIF.
    const QImage unrendered = Still();
    ASSERT_TRUE(ChooseMenuRow(kRenderMenu, kPhotorealisticRow));
    desktop_->Settle(6000);
    const QImage rendered = Still();
    const Rect painted = ChangedBox(unrendered, rendered, frame.rect);
    ASSERT_FALSE(painted.Empty()) << "the render painted nothing";

    WindowInfo save;
    ASSERT_TRUE(Opens(kSaveLastImageRow, &save)) << "Render > Save Last Image opened no dialog";
    KeepPicture(desktop_->Capture(save.rect), "save-last-image.png");
    const double tx = save.rect.w / kSaveUnitsWide, ty = save.rect.h / kSaveUnitsHigh;
    desktop_->Click(X(save, tx, kSaveList), Y(save, ty, kSaveList));
    desktop_->Settle(800);
    // TIF is the twenty-third format, two below TGA's first letters.
    for (int i = 0; i < 22; ++i)
        desktop_->Key("Down");
    desktop_->Key("Return");
    desktop_->Settle(800);
    KeepPicture(desktop_->Capture(save.rect), "save-last-image-tif.png");
    const std::set<xcb_window_t> beforeBox = WindowIds();
    desktop_->Click(X(save, tx, kSaveOk), Y(save, ty, kSaveOk));
    WindowInfo box;
    ASSERT_TRUE(WaitForDialog(beforeBox, &box)) << "OK brought no save box";
    desktop_->Settle(2000);
    const std::string path = Scratch() + "/last.tif";
    desktop_->Type(path);
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(path); }, 15000)) << "no file " << path;
    desktop_->Settle(1500);
    ImgPixels image;
    std::string message;
    EXPECT_EQ(img_FileFormat(path), IMG_TIFF);
    ASSERT_TRUE(img_Read(path, IMG_TIFF, &image, &message)) << message;
    // The file is the picture the window shows: found whole on the screen
    // after the render, inside the part of the frame the render changed.
    KeepPicture(rendered, "render-to-file-window-render.png");
    {
        QImage saved(image.width, image.height, QImage::Format_RGB32);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* q =
                    &image.rgba[(static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4];
                saved.setPixel(x, y, qRgb(q[0], q[1], q[2]));
            }
        KeepPicture(saved, "save-last-image-read-back.png");
    }
    Rect found;
    ASSERT_TRUE(FindOnScreen(rendered, image, frame.rect, &found))
        << "the saved " << image.width << " x " << image.height << " picture is not what the window shows";
    EXPECT_TRUE(painted.Intersected(found) == found || painted.Contains(found.CentreX(), found.CentreY()));
    EXPECT_GT(image.width, frame.rect.w / 2);
    EXPECT_GT(image.height, frame.rect.h / 2);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop

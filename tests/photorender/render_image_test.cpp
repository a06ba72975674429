// The render image record: sizes, pixels at each depth with bounds, copies
// that keep their pixels, the LightWorks file and the fitted drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/photorender/world/render_image.h"
#include "modeling/photorender/world/render_system.h"
#include "platform/render/ren_image.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

TEST(RenderImageTest, SizesFromRectanglesAndAllocations) {
    struct Case {
        const char* what;
        RenderImage image;
        int32_t width, height;
    };
    // A rectangle includes its right and bottom edges, so 0,0,99,49 makes 99 - 0 + 1 = 100 by 49 -
    // 0 + 1 = 50. A zero side empties both: RenderImage(0, 10) reports 0 x 0, not 0 x 10, and an
    // unreadable file gives the same.
    Case cases[] = {
        {"rect 0,0,99,49", RenderImage::RenderImageFromRect({0, 0, 99, 49}), 100, 50},
        {"rect right < left", RenderImage::RenderImageFromRect({10, 0, 9, 49}), 0, 0},
        {"width 0", RenderImage(0, 10), 0, 0},
        {"3 x 2", RenderImage(3, 2), 3, 2},
        {"missing file", RenderImage::RenderImageFromFile("/no/such/picture.bmp"), 0, 0},
        {"no file name", RenderImage::RenderImageFromFile(""), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.image.GetWidth(), c.width) << c.what;
        EXPECT_EQ(c.image.GetHeight(), c.height) << c.what;
        EXPECT_EQ(c.image.HasImage(), c.width > 0) << c.what;
    }
}

TEST(RenderImageTest, PixelsReadAndWriteAtTheRecordsDepthAndRefuseOutsideTheImage) {
    struct Case {
        int32_t bits;
        Color8 written;
        Color8 read;
        uint8_t fourth;
    };
    // At 8 bits red alone survives: 77, 5, 6 goes in and 77, 0, 0 comes back.
    const std::vector<Case> cases = {
        {24, {10, 20, 30}, {10, 20, 30}, 255},
        {8, {77, 5, 6}, {77, 0, 0}, 255},
        {32, {1, 2, 3}, {1, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        RenderImage image(4, 3);
        ASSERT_TRUE(image.SetBitsPerPixel(c.bits));
        // In a 4 x 3 image (3, 2) is the last column and row, so this write touches the highest
        // valid position.
        ASSERT_TRUE(image.SetPixel(3, 2, c.written)) << c.bits;
        // No channel can hold -1, so an output that GetPixelRGB left untouched fails the
        // comparison below.
        int16_t r = -1, g = -1, b = -1;
        ASSERT_TRUE(image.GetPixelRGB(3, 2, &r, &g, &b)) << c.bits;
        // Packs the channels into one number, 10, 20, 30 becoming 660510, so one check covers all
        // three.
        EXPECT_EQ(r * 65536 + g * 256 + b, c.read.red * 65536 + c.read.green * 256 + c.read.blue) << c.bits;
        // Filled with 9s so that the 0 expected in the fourth byte must have been written by the
        // read.
        uint8_t raw[4] = {9, 9, 9, 9};
        ASSERT_TRUE(LiImageGetPixel(image.GetDriverImage(), 32, 3, 2, raw));
        EXPECT_EQ(raw[3], 0) << "a 32-bit read gives 0 as the fourth byte";
        Color8 out;
        // Each point lies one step past one edge: x = 4 is the width, y = 3 the height, and -1
        // falls before the first column or row.
        for (auto [x, y] : {std::pair{4, 0}, std::pair{0, 3}, std::pair{-1, 0}, std::pair{0, -1}}) {
            EXPECT_FALSE(image.GetPixel(x, y, &out)) << c.bits << " " << x << "," << y;
            EXPECT_FALSE(image.SetPixel(x, y, c.written)) << c.bits << " " << x << "," << y;
        }
    }
    RenderImage empty;
    Color8 out;
    EXPECT_FALSE(empty.GetPixel(0, 0, &out));
    EXPECT_FALSE(empty.SetPixelRGB(0, 0, 1, 2, 3));
    EXPECT_FALSE(empty.SetBitsPerPixel(16));
}

TEST(RenderImageTest, ACopyOfAFileReadImageKeepsItsPixelsWhenTheOriginalChanges) {
    TempDir dir;
    const std::string path = dir.file("picture.lwi");
    {
        // The block ends this image's life before the file is read, so the pixels of the next
        // image can come from the file alone.
        RenderImage source(5, 4);
        source.SetPixelRGB(2, 1, 200, 100, 50);
        ASSERT_TRUE(source.WriteLWI(path.c_str()));
    }
    RenderImage original = RenderImage::RenderImageFromFile(path.c_str());
    ASSERT_TRUE(original.HasImage());
    EXPECT_EQ(original.FileName(), path);
    // The copy is taken before both changes below. One alters the original's pixel in memory, the
    // other the file on disk, so the copy passes neither by sharing a buffer nor by reading the
    // file again later.
    RenderImage copy(original);
    original.SetPixelRGB(2, 1, 1, 1, 1);
    WriteFileBytes(path, "no longer a picture");
    int16_t r, g, b;
    ASSERT_TRUE(copy.GetPixelRGB(2, 1, &r, &g, &b));
    EXPECT_EQ(r, 200);
    EXPECT_EQ(g, 100);
    EXPECT_EQ(b, 50);
    EXPECT_EQ(copy.GetWidth(), 5);
    RenderImage empty;
    EXPECT_FALSE(empty.WriteLWI(dir.file("empty.lwi").c_str()));
}

struct Presented {
    int32_t x = -1, y = -1, w = 0, h = 0;
};
// The recorder is a plain function without an object, so what it saw is kept here. Both drawing
// tests reset it before a draw; a width still 0 afterwards means that nothing was presented.
Presented g_presented;
bool RecordPresent(void*, const RenImage& pixels, int32_t x, int32_t y) {
    g_presented = {x, y, pixels.Width(), pixels.Height()};
    return true;
}

TEST(RenderImageTest, DrawingWithFitKeepsTheImagesProportionsAtTheTopLeft) {
    li_SetWindowPresent(RecordPresent);
    struct Case {
        int32_t width, height;
        bool fit;
        int32_t w, h;
    };
    // The target 10,20,109,119 is 100 x 100. Fitting 200 x 100 scales by the smaller ratio, 100 /
    // 200, and gives 100 x 50; without fitting the picture fills the square and loses its
    // proportions.
    const std::vector<Case> cases = {
        {200, 100, true, 100, 50},
        {100, 200, true, 50, 100},
        {200, 100, false, 100, 100},
    };
    // Just the address of this variable serves as the window; the recorder ignores it.
    int window = 0;
    for (const Case& c : cases) {
        RenderImage image(c.width, c.height);
        g_presented = {};
        image.Draw(&window, {10, 20, 109, 119}, c.fit);
        EXPECT_EQ(g_presented.x, 10);
        EXPECT_EQ(g_presented.y, 20);
        EXPECT_EQ(g_presented.w, c.w) << c.width << "x" << c.height;
        EXPECT_EQ(g_presented.h, c.h) << c.width << "x" << c.height;
    }
    g_presented = {};
    RenderImage(10, 10).Draw(nullptr, {0, 0, 9, 9}, true);
    EXPECT_EQ(g_presented.w, 0) << "no window: nothing drawn";
    // The present function is set for the whole process, so it is taken out again before other
    // tests run.
    li_SetWindowPresent(nullptr);
}

// A control's window as the program gives it.
class ControlWindows : public RenderSystemHooks {
  public:
    void* ControlWindow(kelUserObj* control) override { return control ? &window : nullptr; }
    int window = 0;
};

TEST(RenderImageTest, DrawingInAControlDrawsFittedIntoItsWindow) {
    li_SetWindowPresent(RecordPresent);
    ControlWindows windows;
    // The hooks are a local object, so they must be unset before this test returns and the pointer
    // dangles.
    ren_SetHooks(&windows);
    RenderImage image(200, 100);
    g_presented = {};
    // The hooks never look inside the control.
    image.DrawInControl(reinterpret_cast<kelUserObj*>(&windows), {0, 0, 99, 99}, true);
    EXPECT_EQ(g_presented.x, 0);
    EXPECT_EQ(g_presented.w, 100);
    EXPECT_EQ(g_presented.h, 50);
    g_presented = {};
    image.DrawInControl(nullptr, {0, 0, 99, 99}, true);
    EXPECT_EQ(g_presented.w, 0) << "no control: nothing drawn";
    ren_SetHooks(nullptr);
    li_SetWindowPresent(nullptr);
}

}  // namespace
}  // namespace torvex::test

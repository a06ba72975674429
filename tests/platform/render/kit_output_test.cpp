// The rendering kit's images and output drivers: the 8, 24 and 32-bit views
// of an image, every file driver written and read back, the credit kept as
// metadata, PostScript only through its writer, the window driver through
// the window layer's present, and damaged files refused.
#include <cstdio>
#include <filesystem>

#include "tests/platform/render/kit_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

using KitOutput = KitTest;

// A width x height image of (10, 20, 30) set through the 24-bit view.
LiHandle Filled(int width, int height) {
    // Creating an image only gives a handle. Its pixels exist once LiImageAllocateData has run, so
    // that call has to come before the loop that sets them.
    const LiHandle image = LiImageCreate(width, height);
    LiImageAllocateData(image);
    const uint8_t colour[4] = {10, 20, 30, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            LiImageSetPixel(image, 24, x, y, colour);
    return image;
}

// Writes the image through the named driver into path; the driver's status.
int32_t WriteThrough(const char* driverName, LiHandle image, const std::string& path) {
    // The order here matters: the driver gets its open file as a control, is then made current,
    // and only then copies, because LiDriverCopyImage takes no driver and works through the
    // current one.
    const LiHandle driver = LiDriverFindFromName(driverName);
    const LiHandle file = LiFileOpen(path.c_str(), LI_FILE_WRITE);
    KitArgValue v;
    v.Clear();
    // The file handle travels as a plain unsigned number, so the type tag and the union member
    // that is filled have to agree.
    v.type = KIT_UINT32;
    v.v.u32 = file;
    LiDriverSetControl(driver, LI_CONTROL_FILE, &v);
    LiDriverSet(driver);
    const int32_t status = LiDriverCopyImage(image);
    // Closing comes before the return so that a caller can read the finished file from its path
    // straight away. The status was taken earlier and is kept whatever the close does.
    LiFileClose(file);
    return status;
}

// Wraps a string as a control value. Only the pointer is stored, so the text must outlive the
// value; a caller with a built-up path list keeps it in a named string for that reason.
KitArgValue Text(const char* text) {
    KitArgValue v;
    v.Clear();
    v.type = KIT_STRING;
    v.v.str = text;
    return v;
}

TEST_F(KitOutput, ImageViewsOfEightTwentyFourAndThirtyTwoBits) {
    const LiHandle image = LiImageCreate(4, 3);
    uint8_t p[4] = {};
    // The buffer is valid and (0, 0) is inside the image, so the missing pixel data is the reason
    // for the refusal.
    EXPECT_FALSE(LiImageGetPixel(image, 24, 0, 0, p));  // no data yet
    ASSERT_EQ(LiImageAllocateData(image), LI_OK);
    // The spare bytes are bait: 99 must not come back as a fourth byte, and 1, 2, 3 after the 77
    // must be ignored by the 8-bit write, which takes the first byte alone.
    const uint8_t rgb[4] = {10, 20, 30, 99}, grey[4] = {77, 1, 2, 3};
    ASSERT_TRUE(LiImageSetPixel(image, 24, 1, 1, rgb));
    ASSERT_TRUE(LiImageSetPixel(image, 8, 2, 2, grey));
    struct Case {
        int bits, x, y;
        std::array<int, 4> expected;
    } cases[] = {
        {24, 1, 1, {10, 20, 30, 0}},
        {32, 1, 1, {10, 20, 30, 0}},  // the fourth byte of a 32-bit pixel is 0
        {8, 1, 1, {10, 0, 0, 0}},
        {24, 2, 2, {77, 0, 0, 0}},  // an 8-bit 77 is (77, 0, 0)
    };
    for (const Case& c : cases) {
        // p is not cleared between cases, so a read has to write all four bytes. The 8-bit read of
        // (1, 1) follows one that left 10, 20, 30 behind and must still give 10, 0, 0, 0.
        ASSERT_TRUE(LiImageGetPixel(image, c.bits, c.x, c.y, p));
        EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), c.expected) << c.bits;
    }
    // Two refusals: 16 bits is not one of the views, and x = 4 is one past the last column of an
    // image 4 wide.
    EXPECT_FALSE(LiImageGetPixel(image, 16, 0, 0, p));
    EXPECT_FALSE(LiImageGetPixel(image, 24, 4, 0, p));
    LiHandle copy = 0;
    // The copy must own its pixels. They start equal, and freeing the data of the first image
    // leaves the copy's in place; the first handle stays usable but has no pixels to return.
    ASSERT_EQ(LiImageDup(image, &copy), LI_OK);
    EXPECT_EQ(LiImagePixels(copy)->Pixels(), LiImagePixels(image)->Pixels());
    EXPECT_EQ(LiImageDeallocateData(image), LI_OK);
    EXPECT_EQ(LiImagePixels(image), nullptr);
    EXPECT_NE(LiImagePixels(copy), nullptr);
}

TEST_F(KitOutput, FileDriversWriteWhatReadsBack) {
    TempDir dir;
    const KitArgValue credit = Text("Rendered by Torvex credit line");
    // The credit is global state and has to be set before the loop, since the drivers that keep it
    // write it along with the image.
    LiControlSet(LI_CONTROL_CREDIT, &credit);
    KitArgValue quality;
    quality.Clear();
    quality.type = KIT_UINT32;
    quality.v.u32 = 95;
    // The JPEG quality is set on the driver itself ahead of the loop, and it stays in force when
    // WriteThrough later finds the same driver by name. JPEG is lossy, hence its tolerance of 2
    // where the others must match exactly.
    ASSERT_EQ(LiDriverSetControl(LiDriverFindFromName("lidrvjpg"), LI_CONTROL_JPEG_QUALITY, &quality), LI_OK);
    struct Case {
        const char* driver;
        const char* file;
        const char* signature;  // the file's first bytes
        int tolerance;
        bool credit;  // the credit text is in the file
    } cases[] = {
        {"lidrvbmp", "a.bmp", "BM", 0, false},      {"lidrvtga", "a.tga", "", 0, false},
        {"lidrvtif", "a.tif", "II", 0, true},       {"lidrvjpg", "a.jpg", "\xFF\xD8", 2, true},
        {"lidrvlwi", "a.lwi", "\x89PNG", 0, false},
    };
    const LiHandle image = Filled(24, 16);
    for (const Case& c : cases) {
        const std::string path = dir.file(c.file);
        ASSERT_EQ(WriteThrough(c.driver, image, path), LI_OK) << c.driver;
        const std::string bytes = ReadFileBytes(path);
        EXPECT_EQ(bytes.compare(0, std::strlen(c.signature), c.signature), 0) << c.driver;
        // The comparison works both ways: a driver marked true must store the credit as readable
        // text, and one marked false must not contain it.
        EXPECT_EQ(bytes.find("Rendered by Torvex credit line") != std::string::npos, c.credit) << c.driver;
        // No driver or format is named on reading.
        const LiHandle read = LiImageRead(path.c_str());
        ASSERT_NE(read, 0u) << c.driver;
        EXPECT_EQ(LiImagePixels(read)->Width(), 24) << c.driver;
        EXPECT_EQ(LiImagePixels(read)->Height(), 16) << c.driver;
        // The picture is one flat colour, so any pixel inside 24 x 16 would serve.
        const auto px = Pixel(read, 5, 3);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(px[k], (std::array<int, 3>{10, 20, 30})[k], c.tolerance) << c.driver;

        // The same file cut short or with its first bytes spoilt: an error
        // and no image.
        for (const std::string& damaged : {bytes.substr(0, 12), std::string(8, '\x5A') + bytes.substr(8),
                                           bytes.substr(0, bytes.size() / 3)}) {
            // Only the spoilt-header variant has the original length, as it swaps 8 bytes for 8
            // others, so equal sizes single it out. The two shortened TGA files are still expected
            // to fail.
            if (c.driver == std::string("lidrvtga") && damaged.size() == bytes.size())
                continue;  // TGA has no signature: spoilt header bytes still read as a picture
            // The diagnostics counter keeps growing through the test, so it is sampled afresh for
            // each damaged variant.
            const int before = diagnostics;
            const LiHandle none =
                LiImageReadBytes(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size());
            EXPECT_EQ(none, 0u) << c.driver << " " << damaged.size();
            EXPECT_GT(diagnostics, before) << c.driver;
        }
    }
    EXPECT_EQ(LiImageRead(dir.file("missing.bmp").c_str()), 0u);
}

bool WriteFakeEps(const std::string& path, const RenImage& pixels, std::string*) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    std::fprintf(f, "%%!PS-Adobe-3.0 EPSF-3.0 %dx%d\n", pixels.Width(), pixels.Height());
    // Output is buffered, so a failed write may only show when the file is closed; the result of
    // fclose therefore decides success.
    return std::fclose(f) == 0;
}

TEST_F(KitOutput, PostScriptNeedsItsWriterAndQuickTimeIsNotAvailable) {
    TempDir dir;
    const LiHandle image = Filled(4, 4);
    const int before = diagnostics;
    // No writer is installed at this point. WriteThrough has already opened the file, so the check
    // below is that nothing was written into it.
    const int32_t status = WriteThrough("lidrvps", image, dir.file("a.eps"));
    EXPECT_EQ(status, LI_SEVERITY_ERROR | LI_ERR_NOT_AVAILABLE);
    EXPECT_GT(diagnostics, before);
    EXPECT_TRUE(ReadFileBytes(dir.file("a.eps")).empty());
    EXPECT_EQ(WriteThrough("lidrvqtvr", image, dir.file("a.mov")), LI_SEVERITY_ERROR | LI_ERR_NOT_AVAILABLE);

    li_SetPostScriptWriter(WriteFakeEps);
    EXPECT_EQ(WriteThrough("lidrvps", image, dir.file("b.eps")), LI_OK);
    EXPECT_EQ(ReadFileBytes(dir.file("b.eps")), "%!PS-Adobe-3.0 EPSF-3.0 4x4\n");
    // The writer is a global hook and would otherwise carry over into later tests. The checks
    // since it was set are EXPECTs, which do not leave the test early, so this line is reached
    // even when one fails.
    li_SetPostScriptWriter(nullptr);
}

struct Shown {
    // Holds the arguments of the latest present, while times counts them all.
    void* window = nullptr;
    int times = 0, width = 0, x = 0;
};
// Global because the present function receives no user pointer through which a test could pass its
// own record.
Shown g_shown;

// Records the call and reports success. The window pointer is stored and never followed, which
// lets the test pass any address.
bool FakePresent(void* window, const RenImage& pixels, int32_t x, int32_t) {
    g_shown.window = window;
    ++g_shown.times;
    g_shown.width = pixels.Width();
    g_shown.x = x;
    return true;
}

TEST_F(KitOutput, WindowDriverPresentsThroughTheWindowLayerAndShowsItAgainOnRefresh) {
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 40, 30), LI_OK);
    const LiHandle driver = LiDriverFindFromName("lidrvwin");
    // Only the address of this int matters, as an identity to compare with what the present
    // function receives.
    int window = 0;
    KitArgValue v;
    v.Clear();
    v.type = KIT_POINTER;
    v.v.ptr = &window;
    LiDriverSetControl(driver, LI_CONTROL_WINDOW, &v);
    v.type = KIT_INT32;
    v.v.i32 = 7;
    LiDriverSetControl(driver, LI_CONTROL_ORIGIN_X, &v);
    ASSERT_EQ(LiDriverSet(driver), LI_OK);
    // The driver is current and has its window, yet the render must fail while no present function
    // is installed.
    EXPECT_NE(LiExecute(LI_EXECUTE_PREVIEW), LI_OK);  // no window layer yet
    li_SetWindowPresent(FakePresent);
    // The count has to start at 0: the preview adds one and the refresh another, giving the 2
    // checked below.
    g_shown = Shown();
    ASSERT_EQ(LiExecute(LI_EXECUTE_PREVIEW), LI_OK);
    EXPECT_EQ(g_shown.window, &window);
    EXPECT_EQ(g_shown.width, 40);
    EXPECT_EQ(g_shown.x, 7);
    // No LiExecute comes between, so the second present comes from the refresh alone.
    ASSERT_EQ(LiDriverRefresh(0), LI_OK);
    EXPECT_EQ(g_shown.times, 2);
    li_SetWindowPresent(nullptr);
}

TEST_F(KitOutput, BareImageNamesAreFoundInTheSearchPathsOnly) {
    TempDir dir;
    // Only b is created, and it must exist before the driver's file can be opened inside it. The
    // search list names a first, so the lookup has to go on past a directory without the image.
    std::filesystem::create_directories(dir.path() / "b");
    const LiHandle image = Filled(3, 2);
    ASSERT_EQ(WriteThrough("lidrvbmp", image, dir.file("b/wood.bmp")), LI_OK);
    const std::string paths = dir.file("a") + ";" + dir.file("b") + ";";
    const KitArgValue value = Text(paths.c_str());
    ASSERT_EQ(LiControlSet(LI_CONTROL_IMAGE_PATHS, &value), LI_OK);
    EXPECT_EQ(LiImageFind("wood.bmp"), dir.file("b") + "/wood.bmp");
    EXPECT_NE(LiImageRead("wood.bmp"), 0u);
    // A name with a directory part is refused even where it would lead to the file: from b,
    // "../b/wood.bmp" points straight at it. "oak.bmp" is simply not there.
    for (const char* name : {"b/wood.bmp", "../b/wood.bmp", "oak.bmp", ""})
        EXPECT_EQ(LiImageFind(name), "") << name;
}

TEST_F(KitOutput, TheJournalNamesEachRenderAndItsStatus) {
    TempDir dir;
    const LiHandle journal = LiFileOpen(dir.file("journal.txt").c_str(), LI_FILE_WRITE);
    KitArgValue v;
    v.Clear();
    v.type = KIT_POINTER;
    // The control takes a pointer, so the handle number is widened to pointer size and carried as
    // one. It is not an address.
    v.v.ptr = reinterpret_cast<void*>(static_cast<uintptr_t>(journal));
    LiControlSet(LI_CONTROL_JOURNAL_FILE, &v);
    v.Clear();
    v.type = KIT_BITFIELD;
    v.v.u32 = 1;
    LiControlSet(LI_CONTROL_JOURNAL_ON, &v);
    ASSERT_EQ(LookDownZ(LI_PROJECTION_ORTHOGRAPHIC, 2.0f, 8, 8), LI_OK);
    LiHandle image = 0;
    // This successful render gives the journal's first line, and the refused call with a null
    // style gives the second: failures are recorded too.
    ASSERT_EQ(RenderInto({}, &image), LI_OK);
    EXPECT_NE(LiRenderStyleExecute(nullptr), LI_OK);
    v.v.u32 = 0;
    LiControlSet(LI_CONTROL_JOURNAL_ON, &v);
    // With the journal switched off this render must add no line, although the file is still open
    // and set.
    ASSERT_EQ(RenderInto({}, &image), LI_OK);
    LiFileClose(journal);
    EXPECT_EQ(
        ReadFileBytes(dir.file("journal.txt")),
        "LiExecute = 0\nLiRenderStyleExecute = " + std::to_string(LI_SEVERITY_ERROR | LI_ERR_NULL) + "\n");
}

TEST_F(KitOutput, ControlsKeepWhatIsPassedOn) {
    const KitArgValue paths = Text("/a/images;/b/images;");
    ASSERT_EQ(LiControlSet(LI_CONTROL_IMAGE_PATHS, &paths), LI_OK);
    KitArgValue unknown;
    unknown.Clear();
    unknown.type = KIT_SFLOAT;
    unknown.v.f = 0.25f;
    // A control number the test has no name for is stored and given back with its value, while one
    // that was never set, 0x123456 below, is an error.
    ASSERT_EQ(LiControlSet(0x88000A, &unknown), LI_OK);
    KitArgValue got;
    got.Clear();
    ASSERT_EQ(LiControlGet(LI_CONTROL_IMAGE_PATHS, &got), LI_OK);
    EXPECT_STREQ(got.v.str, "/a/images;/b/images;");
    ASSERT_EQ(LiControlGet(0x88000A, &got), LI_OK);
    EXPECT_FLOAT_EQ(got.v.f, 0.25f);
    EXPECT_NE(LiControlGet(0x123456, &got), LI_OK);
    EXPECT_EQ(LiInstallModule(nullptr), LI_OK);
}

}  // namespace
}  // namespace torvex::test

// The picture filter: the format table, a captured view written in every
// listed format and read back, the white background put back afterwards,
// and the refusals that write nothing.
#include "modeling/files/filters/ffltrpicture.h"

#include <cstdlib>
#include <filesystem>

#include "modeling/appstate/pen.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

// Width and height differ, so a reader or writer that swapped them would fail the size checks.
constexpr int kWidth = 64;
constexpr int kHeight = 40;
constexpr int kLineRow = 20;  // counted from the top; the line is five rows thick for JPEG's sake

// A view of the window's size: the background colour with a red line across.
class FakeCapture : public PictureCapturePort {
  public:
    bool Capture(bool viewAreaOnly, ImgPixels* out, std::string* message) override {
        // Counted before the failure branch, so a capture that fails still counts as an attempt.
        ++captures;
        lastViewAreaOnly = viewAreaOnly;
        if (fail) {
            *message = "no view";
            return false;
        }
        // The colours and the switch are read through the port at the moment of capture, so they
        // show what the filter had set for the picture, not what it put back later.
        const Color8 background = prefs_Port().GetBackgroundColor();
        seenBackground = background;
        Color8 top;
        prefs_Port().GetBackgroundColors(&top, &seenBackground2);
        seenImageOn = prefs_Port().BackgroundImageEnabled();
        out->width = kWidth;
        out->height = kHeight;
        // Pixels are appended below, so old content has to go first; a full view is 64 * 40 * 4 =
        // 10240 bytes.
        out->rgba.clear();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Rows are stored from the bottom up, so y is turned into a row from the top
                // first. For y = 19 that is 40 - 1 - 19 = 20, the middle of the line; y from 17 to
                // 21 is red.
                const bool line = std::abs(kHeight - 1 - y - kLineRow) <= 2;
                out->rgba.insert(out->rgba.end(),
                                 {line ? uint8_t{255} : background.red, line ? uint8_t{0} : background.green,
                                  line ? uint8_t{0} : background.blue, 255});
            }
        return true;
    }
    int captures = 0;
    bool fail = false;
    bool lastViewAreaOnly = false;
    Color8 seenBackground;
    Color8 seenBackground2;
    bool seenImageOn = false;
};

// Both background colours and the picture switch, as the colour preferences
// keep them.
class BackgroundPrefs : public PrefsPort {
  public:
    // The single background colour and the top colour are one field, so SetBackgroundColors
    // changes what both getters return.
    Color8 GetBackgroundColor() const override { return colour; }
    void GetBackgroundColors(Color8* top, Color8* bottom) const override {
        *top = colour;
        *bottom = colour2;
    }
    void SetBackgroundColors(const Color8& top, const Color8& bottom) override {
        colour = top;
        colour2 = bottom;
    }
    bool BackgroundImageEnabled() const override { return imageOn; }
    void SetBackgroundImageEnabled(bool on) override { imageOn = on; }
    Color8 colour = Color8(10, 20, 30);
    // Differs from the first colour in all three channels, so restoring one colour into both
    // places would show.
    Color8 colour2 = Color8(0, 64, 128);
    bool imageOn = true;
};

class PictureFilterTest : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        // Both ports get addresses of fixture members, which is why TearDown clears them before
        // the fixture goes away.
        picture_SetCapturePort(&capture_);
        prefs_SetPort(&prefs_);
    }
    void TearDown() override {
        prefs_SetPort(nullptr);
        picture_SetCapturePort(nullptr);
        DocFixture::TearDown();
    }
    FakeCapture capture_;
    BackgroundPrefs prefs_;
};

TEST_F(PictureFilterTest, FormatNamesGiveTheirFileTypesInAnyCase) {
    const std::pair<const char*, int16_t> rows[] = {
        {"bmp", 19},  {"GIF", 81}, {"hdr", 82}, {"ico", 83}, {"JPG", 68},  {"jpeg", 22},
        {"PBM", 75},  {"pgm", 76}, {"Png", 69}, {"PPM", 70}, {"tga", 78},  {"TIFF", 21},
        {"wbmp", 84}, {"XBM", 71}, {"xpm", 72}, {"LWI", 77}, {"NONE", -1}, {"", -1}};
    // One filter serves all rows, so each name also has to replace the type left by the row
    // before: after LWI gives 77, NONE must give -1.
    kelPictureFilterC filter(nullptr, 0, nullptr);
    EXPECT_EQ(filter.GetType(), 62);
    EXPECT_EQ(filter.GetName(1), nullptr);
    for (const auto& [name, type] : rows) {
        filter.SetFormatName(name);
        EXPECT_EQ(filter.GetFileType(), type) << name;
    }
}

TEST_F(PictureFilterTest, EveryWrittenFormatReadsBackAtTheViewsSizeWithTheLineRed) {
    // No format name is set in this test; the passes differ only in the extension of the target.
    for (const char* extension : {"png", "bmp", "tiff", "jpg", "gif", "ppm", "tga", "xpm"}) {
        SCOPED_TRACE(extension);
        kelPictureFilterC filter(nullptr, 0, nullptr);
        const std::string path = dir.file(std::string("view.") + extension);
        ASSERT_EQ(filter.Export(Spec(std::string("view.") + extension)), 1);
        ImgPixels back;
        std::string message;
        ASSERT_TRUE(img_Read(path, img_FileFormat(path), &back, &message)) << message;
        ASSERT_EQ(back.width, kWidth);
        ASSERT_EQ(back.height, kHeight);
        const auto at = [&](int x, int rowFromTop) {
            // Turns a row counted from the top into an offset in the bottom-up buffer, four bytes
            // to a pixel. Row 20 at x = 32 is stored row 19, so the offset is (19 * 64 + 32) * 4 =
            // 4992.
            return &back.rgba[(static_cast<std::size_t>(kHeight - 1 - rowFromTop) * kWidth + x) * 4];
        };
        const uint8_t* line = at(kWidth / 2, kLineRow);
        // Limits instead of exact values, because JPEG is lossy and GIF holds a palette, so the
        // red may come back slightly changed.
        EXPECT_GT(line[0], 200);
        EXPECT_LT(line[1], 60);
        EXPECT_LT(line[2], 60);
        // Row 5 lies well above the line, which starts at row 18. The background's red is 10, so
        // the limit of 60 leaves room for JPEG.
        const uint8_t* clear = at(kWidth / 2, 5);
        EXPECT_LT(clear[0], 60) << "the background is not red";
    }
}

TEST_F(PictureFilterTest, IgnoreBackgroundGivesWhiteAndPutsTheColourBack) {
    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        kelPictureFilterC filter(nullptr, 0, nullptr);
        filter.SetIgnoreBackground(ignore);
        // Set opposite to the other option, so the flag is seen to reach the capture both as true
        // and as false.
        filter.SetViewAreaOnly(!ignore);
        ASSERT_EQ(filter.Export(Spec("bg.png")), 1);
        // White has a red of 255, while the preferences' own colour has 10; these checks look at
        // what the capture saw, the later ones at what is left after the export.
        const uint8_t expected = ignore ? 255 : 10;
        EXPECT_EQ(capture_.seenBackground.red, expected);
        EXPECT_EQ(capture_.seenImageOn, !ignore) << "the background picture is off for the picture";
        EXPECT_EQ(capture_.seenBackground2.blue, ignore ? 255 : 128);
        EXPECT_EQ(capture_.lastViewAreaOnly, !ignore);
        EXPECT_EQ(prefs_.colour.red, 10);
        EXPECT_EQ(prefs_.colour.green, 20);
        EXPECT_EQ(prefs_.colour.blue, 30);
        EXPECT_EQ(prefs_.colour2.green, 64) << "the second colour is kept apart";
        EXPECT_EQ(prefs_.colour2.blue, 128);
        EXPECT_TRUE(prefs_.imageOn);
    }
    // Put back also when the capture fails.
    capture_.fail = true;
    kelPictureFilterC filter(nullptr, 0, nullptr);
    filter.SetIgnoreBackground(true);
    EXPECT_EQ(filter.Export(Spec("failed.png")), 0);
    EXPECT_EQ(prefs_.colour.red, 10);
    EXPECT_EQ(prefs_.colour2.blue, 128);
    EXPECT_TRUE(prefs_.imageOn);
    EXPECT_FALSE(std::filesystem::exists(dir.file("failed.png")));
}

TEST_F(PictureFilterTest, RefusalsWriteNothingAndSaySo) {
    struct Case {
        // The captures field tells at what point a case is refused: false means before the view is
        // captured, true means only after it.
        const char* what;
        const char* format;
        std::string target;
        bool captures;
    };
    const Case cases[] = {
        {"unsupported format name", "NONE", dir.file("none.png"), false},
        {"the rendering kit's own format", "BMP", dir.file("view.lwi"), false},
        {"a folder that does not exist", "PNG", dir.file("missing/view.png"), true},
        {"an extension of no image format", "PNG", dir.file("view.xyz"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case so that the count of one below belongs to this refusal alone.
        messages.clear();
        // The capture counter runs on over all cases, so only the difference is compared.
        const int before = capture_.captures;
        kelPictureFilterC filter(nullptr, 0, nullptr);
        filter.SetFormatName(c.format);
        FileSpec target;
        target.SetPath(c.target);
        EXPECT_EQ(filter.Export(target), 0);
        EXPECT_FALSE(std::filesystem::exists(c.target));
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(capture_.captures - before, c.captures ? 1 : 0);
    }
}

}  // namespace
}  // namespace torvex::test

// Environment-map settings and the analysis display: the choice of the
// picture and its fallback over small pictures in a temporary texture folder,
// the dialog settings file, the document records in both encodings, and the
// environment-map command.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/fio.h"
#include "modeling/base/iniutils.h"
#include "modeling/display/render_modes/analysis_display.h"
#include "modeling/display/render_modes/render_options.h"
#include "tests/display/fio_roundtrip.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// A 2 x 2 picture of one colour, 24 bits a pixel.
std::string Bitmap(uint8_t red, uint8_t green, uint8_t blue) {
    // Puts the lowest byte first, as the bitmap header needs whatever the host's byte order; each
    // cast keeps only the low eight bits. The file size 70 becomes 46 00 00 00 in hex.
    auto le32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    auto le16 = [](uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    // Bitmap pixels are stored blue, green, red. Two of them take 6 bytes, and a row must fill a
    // multiple of 4, so two zero bytes bring it to 8.
    const std::string row =
        std::string{static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red),
                    static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red)} +
        std::string(2, '\0');
    const std::string pixels = row + row;
    // The pixels start after a 14-byte file header and a 40-byte info header, hence the 54; with
    // two rows of 8 bytes the file is 70 bytes long. Both rows are equal, so the bottom-up row
    // order of the format makes no difference.
    return "BM" + le32(54 + static_cast<uint32_t>(pixels.size())) + le32(0) + le32(54) + le32(40) + le32(2) +
           le32(2) + le16(1) + le16(24) + le32(0) + le32(static_cast<uint32_t>(pixels.size())) + le32(2835) +
           le32(2835) + le32(0) + le32(0) + pixels;
}

// Gives each test its own texture folder and application state, so a test may delete or rewrite
// pictures without touching the next one.
class EnvMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(state_.Ok());
        folder_ = dir_.file("share") + "/PhotoRender/Textures/EnvMap/";
        std::filesystem::create_directories(folder_);
        // The set is incomplete on purpose: level 4 has only its V picture and level 3 has none,
        // which lets a valid-looking choice miss its file. All are white, so a first byte of 255
        // later identifies the original content.
        for (const char* name : {"ZebraThinestV.bmp", "ZebraThinestH.bmp", "ZebraMediumV.bmp",
                                 "ZebraMediumH.bmp", "ZebraThickestV.bmp"})
            WriteFileBytes(folder_ + name, Bitmap(255, 255, 255));
        WriteFileBytes(folder_ + "Sky.bmp", Bitmap(0, 0, 200));
        // Starts with the bitmap signature but has no usable header, so the file is found and then
        // fails to decode, unlike a missing file.
        WriteFileBytes(folder_ + "Broken.bmp", "BM not a picture");
    }

    static std::string Source(const EnvMapSettings& s) { return s.picture ? s.picture->source : "<none>"; }

    // Must stay ahead of roots_, which is built from its path; members are destroyed in reverse,
    // so the roots go before the folder does.
    TempDir dir_;
    FolderRoots roots_{dir_.path().string()};
    AppSettingsScope state_;
    std::string folder_;
};

TEST_F(EnvMapTest, ThePictureFollowsTheChoiceAndFallsBackToMediumStripes) {
    struct Case {
        int32_t shader, orientation, thickness;
        const char* name;
        const char* expected;
        int32_t shaderAfter, orientationAfter, thicknessAfter;
        bool fallback;
    };
    // Orientation 0 picks the V pictures and 1 the H ones; levels 0, 2 and 4 are Thinest, Medium
    // and Thickest. Thus 2/0/4 gives ZebraThickestV.bmp, while every failed choice ends at 2/1/2
    // with ZebraMediumH.bmp, whether an index, a shader or a file was at fault.
    const Case cases[] = {
        {2, 0, 4, "", "ZebraThickestV.bmp", 2, 0, 4, false},
        {2, 1, 0, "", "ZebraThinestH.bmp", 2, 1, 0, false},
        {2, 1, 5, "", "ZebraMediumH.bmp", 2, 1, 2, true},   // no such thickness
        {2, -1, 2, "", "ZebraMediumH.bmp", 2, 1, 2, true},  // negative orientation
        {2, 1, 3, "", "ZebraMediumH.bmp", 2, 1, 2, true},   // a stripe picture the folder lacks
        {0, 0, 4, "Sky.bmp", "Sky.bmp", 0, 0, 4, false},
        {0, 0, 4, "Missing.bmp", "ZebraMediumH.bmp", 2, 1, 2, true},
        {0, 0, 4, "Broken.bmp", "ZebraMediumH.bmp", 2, 1, 2, true},
        {7, 0, 4, "", "ZebraMediumH.bmp", 2, 1, 2, true},  // no such shader
    };
    for (const Case& c : cases) {
        EnvMapSettings s;
        s.shaderType = c.shader;
        s.stripesOrientation = c.orientation;
        s.thicknessLevel = c.thickness;
        s.fileName = c.name;
        // Red 9 and a false object-colour flag act as markers: a normal load leaves them alone,
        // while the fallback resets them to 0 and true.
        s.red = 9;
        s.useObjectColor = false;
        envmap_LoadPicture(&s);
        const std::string label = std::to_string(c.shader) + "/" + std::to_string(c.orientation) + "/" +
                                  std::to_string(c.thickness) + " " + c.name;
        EXPECT_EQ(Source(s), c.expected) << label;
        EXPECT_EQ(s.shaderType, c.shaderAfter) << label;
        EXPECT_EQ(s.stripesOrientation, c.orientationAfter) << label;
        EXPECT_EQ(s.thicknessLevel, c.thicknessAfter) << label;
        EXPECT_EQ(s.fileName, c.name) << "the file name stays: " << label;
        EXPECT_EQ(s.red, c.fallback ? 0 : 9) << label;
        EXPECT_EQ(s.useObjectColor, c.fallback) << label;
    }
}

TEST_F(EnvMapTest, TheSolidColourPictureAndAFolderWithoutStripes) {
    EnvMapSettings s;
    // This shader needs no file: the picture is generated at 256 x 256 from the settings' colour.
    s.shaderType = ENVMAP_SHADER_COLOR;
    s.red = 255;
    envmap_LoadPicture(&s);
    ASSERT_NE(s.picture, nullptr);
    EXPECT_EQ(s.picture->width, 256);
    EXPECT_EQ(s.picture->height, 256);
    const auto& px = s.picture->rgba;
    EXPECT_EQ((std::vector<uint8_t>{px[0], px[1], px[2], px[3]}), (std::vector<uint8_t>{255, 0, 0, 255}));
    // The last pixel's red and alpha show that the fill reaches the end of the buffer.
    EXPECT_EQ((std::vector<uint8_t>{px[px.size() - 4], px[px.size() - 1]}), (std::vector<uint8_t>{255, 255}));

    std::filesystem::remove(folder_ + "ZebraMediumH.bmp");
    s.shaderType = ENVMAP_SHADER_STRIPES;
    // Level 9 does not exist, so the load turns to the fallback, whose file was just removed. The
    // settings still move to 2/1/2, and the solid picture from the first load is dropped rather
    // than left showing.
    s.thicknessLevel = 9;
    envmap_LoadPicture(&s);
    EXPECT_EQ(s.picture, nullptr) << "even the fallback picture is missing";
    EXPECT_EQ(s.shaderType, 2);
    EXPECT_EQ(s.stripesOrientation, 1);
    EXPECT_EQ(s.thicknessLevel, 2);
}

TEST_F(EnvMapTest, SettingsShowingTheSameFileShareOnePictureUntilTheFileChanges) {
    // Every drawing window starts with the same stripes: they are decoded once.
    EnvMapSettings first, second;
    envmap_Init(&first);
    envmap_Init(&second);
    ASSERT_NE(first.picture, nullptr);
    // Compares the pointers, not the pixels: two separate decodes of the same file would fail
    // here.
    EXPECT_EQ(first.picture, second.picture);
    const EnvMapSettings copy = first;
    EXPECT_EQ(copy.picture, first.picture) << "a copy shows the same picture";

    // A file that changed is read again; the settings that showed the old
    // picture keep it.
    const auto old = first.picture;
    // Four extra bytes make the file 74 bytes instead of 70, so it differs in size even if both
    // writes get the same time stamp.
    WriteFileBytes(folder_ + "ZebraMediumH.bmp", Bitmap(0, 0, 0) + std::string(4, '\0'));
    EnvMapSettings later;
    envmap_Init(&later);
    ASSERT_NE(later.picture, nullptr);
    EXPECT_NE(later.picture, old);
    EXPECT_EQ(later.picture->rgba[0], 0) << "the new file's black";
    EXPECT_EQ(old->rgba[0], 255) << "the earlier picture is unchanged";

    // A picture nobody shows any more is let go.
    std::weak_ptr<const EnvMapPicture> gone = later.picture;
    // The settings held the last owning reference, so the weak pointer expires only if the sharing
    // mechanism itself keeps no picture alive.
    later.picture.reset();
    EXPECT_TRUE(gone.expired());
}

TEST_F(EnvMapTest, InitialValuesAndTheDialogSettingsFile) {
    EnvMapSettings s;
    envmap_Init(&s);
    // The type is 0 although stripes are showing. A load that fell back would have left 2 here, so
    // the two need not agree right after initialisation.
    EXPECT_EQ(s.shaderType, 0);
    EXPECT_EQ(s.fileName.size(), 4u) << "the first four characters of the default name";
    EXPECT_EQ(Source(s), "ZebraMediumH.bmp") << "the picture matches orientation 1";
    const std::string defaultName = s.fileName;

    const std::string ini = FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS);
    std::filesystem::create_directories(std::filesystem::path(ini).parent_path());
    // Only two keys are written, so the checks below also cover what absent keys do.
    WriteFileBytes(ini, "[Environment Map Settings]\nthickness level=0\nred=300\n");
    envmap_LoadIni(&s);
    EXPECT_EQ(s.fileName, defaultName) << "no fileNameStr keeps the name";
    EXPECT_EQ(s.shaderType, 2) << "an absent Shader Type reads as 2";
    EXPECT_EQ(s.thicknessLevel, 0);
    // The value is cut to one byte, not clamped: 300 - 256 leaves 44.
    EXPECT_EQ(s.red, static_cast<uint8_t>(300 & 0xFF));
    EXPECT_EQ(Source(s), "ZebraThinestH.bmp");

    s.shaderType = 0;
    s.fileName = "Sky.bmp";
    s.stripesOrientation = 0;
    s.useObjectColor = false;
    s.attributeNumber = 3;
    envmap_SaveIni(s);
    // A fresh object, so the values checked below must have come through the file and not from the
    // settings that were saved.
    EnvMapSettings back;
    envmap_LoadIni(&back);
    EXPECT_EQ(back.shaderType, 0);
    EXPECT_EQ(back.fileName, "Sky.bmp");
    EXPECT_EQ(back.stripesOrientation, 0);
    EXPECT_FALSE(back.useObjectColor);
    EXPECT_EQ(back.attributeNumber, 3);
    EXPECT_EQ(Source(back), "Sky.bmp");
}

TEST_F(EnvMapTest, AnalysisDisplayRecordsRoundTripInBothEncodings) {
    for (signed char mode : {FIO_MODE_TEXT, FIO_MODE_BINARY}) {
        AnalysisDisplay written;
        // Gives each range its own pair, such as (-3, 5.5) for range 2. These values are exact in
        // binary, so the comparison after reading can be exact too.
        for (int i = 0; i < ANALYSIS_RANGES; ++i)
            analysis_SetRange(&written, i, -1.5 * i, 2.25 * i + 1);
        analysis_SetKind(&written, 3);
        written.checkFlag = false;
        written.envMap.shaderType = 0;
        written.envMap.fileName = "Sky.bmp";
        written.envMap.red = 7;
        written.envMap.green = 8;
        written.envMap.blue = 9;
        written.envMap.color = 4;
        written.envMap.fileChoice = 1;
        written.envMap.attributeNumber = 2;
        written.envMap.useObjectColor = false;

        AnalysisDisplay read;
        // Range 3 was written as (-4.5, 7.75); a different pair in the reader shows whether
        // reading touches it.
        analysis_SetRange(&read, 3, 11, 12);
        // A failed assertion inside the helper leaves only the helper, so the checks below still
        // run and fail on their own.
        FioRoundTrip(
            mode, [&](FILE* f) { analysis_Write(written, f, mode, true); },
            [&](FILE* f) { EXPECT_EQ(analysis_Read(&read, f, mode, true), 1); });
        for (int i : {0, 1, 2, 4})
            EXPECT_EQ(read.ranges[static_cast<std::size_t>(i)], written.ranges[static_cast<std::size_t>(i)])
                << i;
        EXPECT_EQ(read.ranges[3], (std::pair<double, double>{11, 12})) << "range 3 is not in the record";
        EXPECT_EQ(read.curvatureKind, 3);
        EXPECT_FALSE(read.checkFlag);
        const EnvMapSettings& e = read.envMap;
        EXPECT_EQ(e.fileName, "Sky.bmp");
        EXPECT_EQ(Source(e), "Sky.bmp");
        EXPECT_EQ((std::vector<int>{e.red, e.green, e.blue, e.color, e.fileChoice, e.attributeNumber}),
                  (std::vector<int>{7, 8, 9, 4, 1, 2}));
        EXPECT_FALSE(e.useObjectColor);
    }
    AnalysisDisplay d;
    analysis_SetKind(&d, 7);
    EXPECT_EQ(d.curvatureKind, 0);
    double low = 5, high = 6;
    // Index 5 lies past the last range, and both outputs must keep the values they came in with.
    analysis_GetRange(d, 5, &low, &high);
    EXPECT_EQ(low, 5);
    EXPECT_EQ(high, 6);
    // A null stream gives 0, where a successful read gives 1.
    EXPECT_EQ(analysis_Read(&d, nullptr, FIO_MODE_BINARY, true), 0);
}

TEST_F(EnvMapTest, ANameLongerThanTheRecordHoldsIsRefusedAndConsumed) {
    for (signed char mode : {FIO_MODE_TEXT, FIO_MODE_BINARY}) {
        EnvMapSettings s;
        s.fileName = "Keep.bmp";
        FioRoundTrip(
            mode,
            [&](FILE* f) {
                // The record is written field by field because the setter refuses a name this
                // long. Order and widths must match what envmap_Read consumes, or the marker after
                // the record is misread.
                FIO_WriteShort(f, mode, 1);
                for (int i = 0; i < 4; ++i)
                    FIO_WriteLong(f, mode, 1);
                for (int i = 0; i < 3; ++i)
                    FIO_WriteChar(f, mode, 1);
                FIO_WriteLong(f, mode, 1);
                FIO_WriteLong(f, mode, 1);
                FIO_WriteStdString(f, mode, std::string(1024, 'a'));
                FIO_WriteBool(f, mode, true);
                // A marker behind the record: reading it back intact proves that the refused name
                // and the flag after it were both consumed, so a following record would still line
                // up.
                FIO_WriteShort(f, mode, 4321);
            },
            [&](FILE* f) {
                ErrorCapture errors;
                EXPECT_EQ(envmap_Read(&s, f, mode, true), -1);
                EXPECT_EQ(errors.lines().size(), 1u);
                EXPECT_EQ(FIO_ReadShort(f, mode), 4321) << "the record was read to its end";
            });
        EXPECT_EQ(s.fileName, "Keep.bmp");
    }
    EnvMapSettings s;
    // The limit lies between these two lengths: 1023 characters fit, 1024 do not.
    EXPECT_FALSE(envmap_SetFileName(&s, std::string(1024, 'b')));
    EXPECT_TRUE(envmap_SetFileName(&s, std::string(1023, 'b')));
}

TEST_F(EnvMapTest, TheCommandChangesTheDocumentOnlyWhenConfirmed) {
    struct Services : RenderServices {
        EnvMapSettings* CurrentWindowEnvMap() override { return window; }
        // Edits the settings even when it reports a cancel, so the test can tell whether the
        // command lets an unconfirmed edit reach the window.
        bool RunEnvMapDialog(EnvMapSettings* settings) override {
            settings->thicknessLevel = 0;
            return confirm;
        }
        void MarkDocumentChanged() override { ++changed; }
        void RedrawCurrentView(uint8_t) override { ++redraws; }
        EnvMapSettings* window = nullptr;
        bool confirm = false;
        int changed = 0;
        int redraws = 0;
    } services;
    render_SetServices(&services);
    render_CreateOptions();
    {
        ErrorCapture errors;
        // No window is set yet, so the command must report one error and stop.
        render_EnvMapCommand();
        EXPECT_EQ(errors.lines().size(), 1u) << "no current window";
    }
    EnvMapSettings window;
    services.window = &window;
    render_EnvMapCommand();
    EXPECT_EQ(services.changed, 0) << "cancelled";
    // Still the default 2, although the dialog set 0 in the settings it was given.
    EXPECT_EQ(window.thicknessLevel, 2);
    services.confirm = true;
    render_EnvMapCommand();
    EXPECT_EQ(services.changed, 1);
    EXPECT_EQ(window.thicknessLevel, 0);
    EXPECT_EQ(gRenderOptions->envMap.thicknessLevel, 0) << "the render options take the same settings";
    render_DestroyOptions();
    // The services object is local to this test, so the global pointer must be cleared before it
    // goes out of scope. The checks above use EXPECT, which lets a failing run reach this cleanup
    // as well.
    render_SetServices(nullptr);
}

}  // namespace
}  // namespace torvex::test

// The render presets' one key table: a section that holds one key reads the
// defaults for the rest; the factory section's ray contribution is read
// under its kit name only; every key written reads back the same; the clip
// switch is written under both names and read from either; the section names
// come sorted; a damaged file reads the defaults and says so once; the
// program's record starts as the custom preset.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/photorender/settings/render_presets.h"
#include "modeling/photorender/settings/render_settings.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class RenderPresetsTest : public ::testing::Test {
  protected:
    void SetUp() override { FILE_ClearFolderListCache(); }
    // Runs before the members are destroyed, so pending ini writes go out while this test's
    // folders still exist and nothing is carried over to the next test.
    void TearDown() override {
        IniFile_FlushAll();
        FILE_ClearFolderListCache();
    }
    // Does not flush the ini files: a caller that rewrites a path already opened must call
    // IniFile_FlushAll before opening it again.
    std::string Put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
        return path;
    }
    TempDir dir;
    FolderRoots roots{dir.file("roots")};
};

TEST_F(RenderPresetsTest, ASectionWithOneKeyReadsTheDefaultsForTheRest) {
    Put(renderpreset_FilePath(), "[Half]\nsample_cutoff=0.5\n");
    IniFile ini(renderpreset_FilePath(), false);
    RenderPresetValues read;
    // Set to a value that is not the default, to show that ReadPreset overwrites fields whose key
    // is absent: 99 must become 6.
    read.max_ray_bounces = 99;
    ASSERT_TRUE(ReadPreset(ini, "Half", &read));
    // A new record holds the defaults, so equality ties the absent keys to them. The literal
    // values checked afterwards catch a change to the defaults themselves, which this comparison
    // alone would miss.
    RenderPresetValues expected;
    expected.sample_cutoff = 0.5;
    EXPECT_TRUE(read == expected);
    EXPECT_EQ(read.global_max_reflections, 16);
    EXPECT_TRUE(read.transparent_shadows);
    EXPECT_TRUE(read.transparency);
    EXPECT_TRUE(read.reflections);
    EXPECT_EQ(read.oversampling_level, 1u);
    EXPECT_EQ(read.max_ray_bounces, 6u);
    EXPECT_DOUBLE_EQ(read.max_ray_contribution, 5.0);
    EXPECT_FALSE(read.use_clip);
    // A section that does not exist is reported by false, unlike one that exists with few or no
    // keys.
    EXPECT_FALSE(ReadPreset(ini, "Missing", &read));
}

TEST_F(RenderPresetsTest, TheFactorySectionTakesTheContributionUnderItsKitNameOnly) {
    struct Case {
        const char* section;
        double contribution;
        uint32_t bounces;
    };
    // In the first row the 9 stands under max_ray_contribution and is passed over, leaving 5.0,
    // while the bounces beside it are read as 4. In the second row min_ray_contribution fills the
    // same field with 9.
    const Case cases[] = {
        {"[RENDER_DEFAULTS]\nmax_ray_contribution=9\nmax_ray_bounces=4\n", 5.0, 4},
        {"[RENDER_DEFAULTS]\nmin_ray_contribution=9\n", 9.0, 6},
        {"[RENDER_DEFAULTS]\nuse_ambient_light=TRUE\nambient_light_intensity=0.9\n", 5.0, 6},
    };
    for (const Case& c : cases) {
        Put(renderpreset_FactoryFilePath(), c.section);
        // Each row rewrites the same path, so what is held of the previous row must go before the
        // file is opened again.
        IniFile_FlushAll();
        IniFile ini(renderpreset_FactoryFilePath(), false);
        RenderPresetValues read;
        ReadFactoryPreset(ini, &read);
        EXPECT_DOUBLE_EQ(read.max_ray_contribution, c.contribution) << c.section;
        EXPECT_EQ(read.max_ray_bounces, c.bounces) << c.section;
        EXPECT_FALSE(read.use_ambient_light) << "the ambient light is not a factory key";
        EXPECT_DOUBLE_EQ(read.ambient_light_intensity, 0.2);
    }
}

TEST_F(RenderPresetsTest, EveryKeyWrittenReadsBackAndTheClipSwitchIsReadFromEitherName) {
    // The values differ from the known defaults, such as 11 bounces against 6 and a contribution
    // of 1.5 against 5.0; a key that was not written or not read would come back as its default
    // and break the equality.
    RenderPresetValues written;
    written.global_max_reflections = 7;
    written.feature_follow = true;
    written.sample_cutoff = 0.25;
    written.transparent_shadows = false;
    written.use_clip = true;
    written.clip_near = 2.5;
    written.clip_far = 40.0;
    written.use_materials_for_rendering = false;
    written.allow_shadows = true;
    written.anti_aliasing = true;
    written.anti_alias_edges = true;
    written.anti_alias_shadows = true;
    written.anti_alias_reflections = true;
    written.texture_quality = 1;
    written.oversampling_level = 16;
    written.transparency = false;
    written.reflections = false;
    written.max_ray_bounces = 11;
    written.max_ray_contribution = 1.5;
    written.override_global_bounces = true;
    written.max_reflections = 5;
    written.max_refractions = 8;
    written.use_ambient_light = true;
    written.ambient_light_intensity = 0.6;
    written.ambient_light_color[0] = 10;
    written.ambient_light_color[1] = 20;
    written.ambient_light_color[2] = 30;
    {
        // The block closes the writing object before the flush, and the raw text is searched after
        // that.
        IniFile ini(renderpreset_FilePath(), true);
        WritePreset(ini, "Studio", written);
    }
    IniFile_FlushAll();
    const std::string text = ReadFileBytes(renderpreset_FilePath());
    EXPECT_NE(text.find("use_clip=TRUE"), std::string::npos) << text;
    // The two names have opposite senses: use_clip=TRUE is stored together with AutoClip=FALSE.
    EXPECT_NE(text.find("AutoClip=FALSE"), std::string::npos) << "the render world's name of the switch";
    EXPECT_EQ(text.find("use_sunlight"), std::string::npos) << "the model switches are not a preset's";
    {
        IniFile ini(renderpreset_FilePath(), false);
        RenderPresetValues read;
        ASSERT_TRUE(ReadPreset(ini, "Studio", &read));
        EXPECT_TRUE(read == written);
    }

    struct Case {
        const char* section;
        bool clip;
    };
    // AutoClip is read inverted, so FALSE alone turns clipping on. When both keys are present and
    // disagree, as in the third row, use_clip wins; with neither, the default false stands.
    for (const Case& c : {Case{"[S]\nAutoClip=FALSE\n", true}, Case{"[S]\nAutoClip=TRUE\n", false},
                          Case{"[S]\nuse_clip=TRUE\nAutoClip=TRUE\n", true}, Case{"[S]\n", false}}) {
        Put(renderpreset_FilePath(), c.section);
        IniFile_FlushAll();
        IniFile again(renderpreset_FilePath(), false);
        RenderPresetValues v;
        ReadPreset(again, "S", &v);
        EXPECT_EQ(v.use_clip, c.clip) << c.section;
    }
}

TEST_F(RenderPresetsTest, SectionsComeSortedAndADamagedValueReadsItsDefaultWithOneWarning) {
    // The sections stand in the order b, a, c, so the sorted result cannot come from file order,
    // and the empty section c is still listed.
    Put(renderpreset_FilePath(), "[b]\nmax_ray_bounces=2\n[a]\nsample_cutoff=oops\n[c]\n");
    IniFile ini(renderpreset_FilePath(), false);
    EXPECT_EQ(renderpreset_SectionNames(ini), (std::vector<std::string>{"a", "b", "c"}));
    LogCapture log;
    RenderPresetValues v;
    // The text oops does not evaluate to a number, so the cutoff falls back to 0.1 and reading
    // goes on. The bounces are 6, the default, and not the 2 of section b.
    ReadPreset(ini, "a", &v);
    EXPECT_DOUBLE_EQ(v.sample_cutoff, 0.1);
    EXPECT_EQ(v.max_ray_bounces, 6u);
    std::size_t warnings = 0;
    // Each search starts one character past the last hit, so every message in the log is counted
    // once.
    for (std::size_t at = log.Text().find("Expression evaluation failed."); at != std::string::npos;
         at = log.Text().find("Expression evaluation failed.", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << log.Text();
}

TEST_F(RenderPresetsTest, TheProgramsRecordStartsAsTheCustomPreset) {
    // The custom preset's name comes from the program's texts, so these must be in place before
    // IString_Init. Texts loaded earlier are dropped first.
    WriteProgramTexts(dir.file("roots/share"), TORVEX_SOURCE_DATA_DIR);
    IString_Term();
    ASSERT_EQ(IString_Init(), 1);
    const std::string custom = rensettings_CustomPresetName();
    ASSERT_FALSE(custom.empty());
    // The section is named after the text just looked up, because rensettings_Load has to find it
    // under that name.
    Put(renderpreset_FilePath(), "[" + custom + "]\nmax_ray_bounces=9\n");
    // The record exists between rensettings_Load and rensettings_Free; outside that span the call
    // gives null, so callers must check for it.
    EXPECT_EQ(rensettings_Record(), nullptr);
    rensettings_Load();
    ASSERT_NE(rensettings_Record(), nullptr);
    EXPECT_EQ(rensettings_Record()->values.max_ray_bounces, 9u);
    rensettings_Free();
    EXPECT_EQ(rensettings_Record(), nullptr);
    // Unloads the texts so that later tests do not run with those of this test's folder.
    IString_Term();
}

}  // namespace
}  // namespace torvex::test

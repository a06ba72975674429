// The render world: kit start and stop with the world count, the settings of
// "Render.ini", the presets and the fixed modes, the validating setters and
// the timer, the primitive builders and the lights.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/photorender/default_material.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/settings/render_presets.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_system.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/ports/status_port.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_manager.h"
#include "platform/render/kit_state.h"
#include "tests/support/comma_locale.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The fake clock in ticks, 60 to the second. It is shared by the tests, so each one sets it before
// starting a timer.
int64_t g_now = 0;
// A plain function, because the tick source is set as a function pointer; the time therefore has
// to sit in a global.
int64_t FakeTicks() {
    return g_now;
}

// Gives each test empty program folders and checks that no render world is left over. Worlds are
// made by the tests themselves, since their start and end is much of what is tested.
class RenderWorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FILE_ClearFolderListCache();
        // A world surviving from another test would keep the kit running, and no later world would
        // be the one that starts it.
        ASSERT_EQ(RenderWorld::WorldCount(), 0);
    }
    void TearDown() override {
        // Settings are written late, so they are flushed while the temporary folder still exists;
        // otherwise they could land in the folders of the next test.
        IniFile_FlushAll();
        FILE_ClearFolderListCache();
        ren_SetTickSource(nullptr);
    }
    // Writes a settings file where the program looks for it (file id).
    std::string Put(short fileId, const std::string& text) {
        const std::string path = FILE_GetFilePath(FOLDERID_ENVIRON, fileId);
        // The temporary roots start out empty, so the folder of the file has to be made before
        // writing.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
        return path;
    }
    // Reads back a text setting of the kit. A failed call and a value that is not text both give
    // "(none)", the same marker the start test stores beforehand.
    static std::string Control(int32_t code) {
        KitArgValue value;
        value.Clear();
        if (LiControlGet(code, &value) != LI_OK || value.type != KIT_STRING)
            return "(none)";
        return value.v.str;
    }
    // Follows the pointer unchecked, so pass only handles taken from a world's current primitive
    // list.
    static const kit::Primitive& Prim(LiHandle handle) { return *kit::FindPrimitive(handle); }

    // Declared before roots, which is built from it and must be destroyed before it.
    TempDir dir;
    FolderRoots roots{dir.file("roots")};
};

// File ids for Put: the settings a world reads and the main world saves, the sections of the fixed
// modes, and the named presets.
constexpr short kRenderIni = 7, kRenderFix = 8, kPresets = 32;

// ---- Start and stop ----

TEST_F(RenderWorldTest, TheFirstWorldStartsTheKitAndTheLastStopsItOnlyTheMainWorldSaves) {
    const std::string renderIni = FILE_GetFilePath(FOLDERID_ENVIRON, kRenderIni);
    // The count runs for the whole process, so the test compares against its value at the start
    // and not against a fixed number.
    const int starts = ren_SystemStartCount();
    {
        RenderWorld preview;
        EXPECT_TRUE(ren_SystemRunning());
        EXPECT_EQ(RenderWorld::WorldCount(), 1);
    }
    EXPECT_FALSE(ren_SystemRunning());
    // Flushing first makes the absence of the file mean that nothing was saved, not that the write
    // was still waiting.
    IniFile_FlushAll();
    EXPECT_FALSE(std::filesystem::exists(renderIni)) << "a preview world saves nothing";
    {
        RenderWorld main(RenderWorld::Kind::main);
        {
            // Lives only inside the inner block and goes before the main world, so it is neither
            // the first to start nor the last to stop.
            RenderWorld second;
            EXPECT_EQ(RenderWorld::WorldCount(), 2);
        }
        EXPECT_TRUE(ren_SystemRunning()) << "a second world going leaves the kit running";
        // One start came from the preview world above and one from the main world; the second
        // world added none, hence plus 2.
        EXPECT_EQ(ren_SystemStartCount(), starts + 2) << "the second world did not start the kit again";
    }
    EXPECT_FALSE(ren_SystemRunning());
    IniFile_FlushAll();
    EXPECT_TRUE(std::filesystem::exists(renderIni)) << "the main world saves as the last world";
}

TEST_F(RenderWorldTest, ImagePathsAreJoinedBelow2048Characters) {
    struct Case {
        const char* what;
        std::vector<size_t> lengths;
        std::vector<bool> kept;
    };
    // Each folder costs its length plus one for the semicolon. 2046 gives 2047 and fits, 2047
    // gives 2048 and does not. In the second row 1501 + 601 = 2102 is too long, but 1501 + 41 =
    // 1542 still fits.
    const std::vector<Case> cases = {
        {"all fit", {10, 20}, {true, true}},
        {"an entry that reaches 2048 is left out, a later short one still fits",
         {1500, 600, 40},
         {true, false, true}},
        {"exactly 2047 fits", {2046}, {true}},
        {"2048 does not", {2047}, {false}},
        {"empty entries add nothing", {0, 5}, {false, true}},
    };
    for (const Case& c : cases) {
        std::list<std::string> folders;
        std::string expected;
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            // Every folder is made of its own letter, so a wrong entry in the joined text shows at
            // once.
            folders.push_back(std::string(c.lengths[i], static_cast<char>('a' + i)));
            if (c.kept[i])
                expected += folders.back() + ";";
        }
        EXPECT_EQ(ren_JoinImagePaths(folders), expected) << c.what;
    }
}

TEST_F(RenderWorldTest, TheStartPassesImagePathsAndOpensTheJournalOnlyWhenNamed) {
    const std::string journal = dir.file("journal.txt");
    struct Case {
        const char* what;
        std::string ini;
        bool journalOpen;
        std::string paths;
    };
    // The last row's folder has 301 characters with its slash. It is dropped whole, and the folder
    // after it is still passed on.
    const std::vector<Case> cases = {
        {"no section", "", false, "(none)"},
        {"journal on with an empty name", "[LightWorks]\nJournalFileIsOn=TRUE\nJournalFileName=\n", false,
         "(none)"},
        {"journal on and named, two folders",
         "[LightWorks]\nJournalFileIsOn=TRUE\nJournalFileName=" + journal + "\n[ImagePaths]\na=/t1\nb=/t2\n",
         true, "/t1;/t2;"},
        {"a folder past 255 characters is refused, never cut",
         "[ImagePaths]\na=/" + std::string(300, 'x') + "\nb=/ok\n", false, "/ok;"},
    };
    for (const Case& c : cases) {
        Put(kRenderIni, c.ini);
        // The kit keeps this setting from one world to the next. Writing the marker first means
        // that "(none)" afterwards proves the start passed nothing.
        KitArgValue none;
        none.Clear();
        none.type = KIT_STRING;
        none.v.str = "(none)";
        LiControlSet(LI_CONTROL_IMAGE_PATHS, &none);
        {
            RenderWorld world;
            EXPECT_EQ(ren_JournalFile() != 0, c.journalOpen) << c.what;
            EXPECT_EQ(Control(LI_CONTROL_IMAGE_PATHS), c.paths) << c.what;
        }
        // Checked after the block, so it shows that the end of the world closed the journal and
        // cleared its handle.
        EXPECT_EQ(ren_JournalFile(), 0u) << c.what;
        // Finishes any pending write of this row before the next row replaces the same file.
        IniFile_FlushAll();
    }
    EXPECT_TRUE(std::filesystem::exists(journal));
}

// The program's side of the kit as a test sees it: the status line, the busy
// cursor and Esc.
class RecordingHooks : public RenderSystemHooks, public StatusPort {
  public:
    // Installs itself as both the kit's hooks and the status port, so declaring one object is
    // enough and its end restores both to null.
    RecordingHooks() {
        ren_SetHooks(this);
        status_SetPort(this);
    }
    ~RecordingHooks() override {
        ren_SetHooks(nullptr);
        status_SetPort(nullptr);
    }
    bool EscapePressed() override { return escape; }
    void TurnBusyCursor() override { ++turns; }
    void ui_ShowStatus(int16_t kind, int16_t, const char* text) override {
        // The kind is put in front of the text, so one string comparison covers both; the 4 in the
        // expected lines is the status kind.
        status.push_back(std::to_string(kind) + " " + text);
    }

    bool escape = false;
    int turns = 0;
    std::vector<std::string> status;
};

TEST_F(RenderWorldTest, TheInterruptShowsThePassWhileOneRunsAndAnswers64ToEsc) {
    // The wording of the status line comes from the program's texts, which have to be in place
    // before IString_Init loads them.
    WriteProgramTexts(dir.file("roots/share"), TORVEX_SOURCE_DIR "/data");
    ASSERT_EQ(IString_Init(), 1);
    ren_SetTickSource(FakeTicks);
    g_now = 0;
    RenderWorld main(RenderWorld::Kind::main);
    // The callback gets no world as an argument and takes the elapsed time from this global one.
    // It is cleared again below, before the world is destroyed.
    REN2_pRenderWorld = &main;
    main.StartTimer();
    // 3725 seconds are 3600 + 120 + 5, so the line must read 01:02:05 with leading zeros.
    g_now = 60 * 3725;  // 1:02:05
    RecordingHooks hooks;
    struct Case {
        int32_t pass, total;
        bool escape;
        int32_t answer;
        std::vector<std::string> status;
    };
    // A line is shown only while the pass lies between 1 and the total, so 0 of 1 and 4 of 3 show
    // none. Esc is answered regardless, as the third row has it with no pass running.
    const std::vector<Case> cases = {
        {2, 3, false, 0, {"4 Pass: 2/3  Elapsed: 01:02:05"}},
        {1, 1, true, LI_INTERRUPTED, {"4 Pass: 1/1  Elapsed: 01:02:05"}},
        {0, 1, true, LI_INTERRUPTED, {}},
        {4, 3, false, 0, {}},
    };
    for (const Case& c : cases) {
        hooks.status.clear();
        hooks.turns = 0;
        hooks.escape = c.escape;
        // The total comes first here, the reverse of the order in Case.
        ren_Passes() = {c.total, c.pass};
        EXPECT_EQ(ren_InterruptCallback(0, nullptr), c.answer) << c.pass << "/" << c.total;
        EXPECT_EQ(hooks.status, c.status) << c.pass << "/" << c.total;
        // The busy cursor turns once with each status line and stays still when there is none.
        EXPECT_EQ(hooks.turns, c.status.empty() ? 0 : 1) << c.pass << "/" << c.total;
    }
    // The pass counts are shared state and would otherwise stay at 4 of 3 for the next test.
    ren_Passes() = {};
    REN2_pRenderWorld = nullptr;
    IString_Term();
}

TEST_F(RenderWorldTest, TheDefaultMaterialFileIsAPathOrABareNameOfTheMaterialsFolder) {
    const std::string materials = FILE_GetFolderPathEx(RENDMAT_FOLDER, "");
    std::filesystem::create_directories(materials);
    WriteFileBytes(materials + "Chrome.tsm", "[Material]\n");
    FILE_ClearFolderListCache();
    struct Case {
        const char* what;
        std::string ini;
        std::string full;
        bool logged;
    };
    // Only a bare name is looked up and can be missing; the Windows path comes back as written
    // although no such file exists here. The last row's name has 301 characters and is refused
    // whole with a logged error.
    const std::vector<Case> cases = {
        {"no key: None.tsm of the materials folder", "", FILE_GetFolderPathEx(RENDMAT_FOLDER, "None.tsm"),
         false},
        {"a path is taken as it is, found or not",
         "[PhotoRealRenderSettings]\nDefaultTSMFile=C:\\lib\\Gold.tsm\n", "C:\\lib\\Gold.tsm", false},
        {"a bare name found in the folder", "[PhotoRealRenderSettings]\nDefaultTSMFile=Chrome.tsm\n",
         materials + "Chrome.tsm", false},
        {"a bare name not there", "[PhotoRealRenderSettings]\nDefaultTSMFile=Gone.tsm\n", "", true},
        {"a name past 255 characters is refused",
         "[PhotoRealRenderSettings]\nDefaultTSMFile=/" + std::string(300, 'm') + "\n", "", true},
    };
    for (const Case& c : cases) {
        Put(kRenderIni, c.ini);
        LogCapture log;
        // Starts with a letter in it, so an empty result shows that the call cleared the buffer
        // and did not just leave it alone.
        char buffer[256] = "x";
        EXPECT_EQ(RENU_DefaultMaterialFile(buffer, sizeof buffer), c.full) << c.what;
        EXPECT_EQ(std::string(buffer), c.full) << c.what;
        EXPECT_EQ(!log.ErrorLines().empty(), c.logged) << c.what << log.Text();
        IniFile_FlushAll();
    }
    Put(kRenderIni, "[PhotoRealRenderSettings]\nDefaultTSMFile=Chrome.tsm\n");
    // Room for four characters and the terminator. The buffer gets a cut copy while the returned
    // string stays complete, so callers should prefer the return value.
    char small[5] = "";
    EXPECT_EQ(RENU_DefaultMaterialFile(small, sizeof small), materials + "Chrome.tsm");
    EXPECT_STREQ(small, materials.substr(0, 4).c_str()) << "cut to the buffer";
    LogCapture log;
    // Without a buffer the path is still returned, and the call leaves a line in the log.
    EXPECT_EQ(RENU_DefaultMaterialFile(nullptr, 10), materials + "Chrome.tsm");
    EXPECT_TRUE(log.Contains("TSMFile")) << log.Text();
}

TEST_F(RenderWorldTest, TheWorldThatStartsTheKitGetsTheDefaultMaterialAndTheBackgroundPicture) {
    const std::string picture = FILE_GetFolderPathEx(PREFS_PICTURE_FOLDER, "sky.png");
    std::filesystem::create_directories(std::filesystem::path(picture).parent_path());
    WriteFileBytes(picture, "PIC");
    FILE_ClearFolderListCache();
    int decodes = 0;
    // Draws nothing; the test needs only an object that shows a picture was decoded and stored.
    struct Picture : PrefsPicture {
        void DrawInRect(int16_t, int16_t, int16_t, int16_t) const override {}
    };
    ColorPrefsHooks colorHooks;
    // The hook counts through a reference to a local variable, so it must be replaced before the
    // test returns, which the last line does.
    colorHooks.decodePicture = [&](const std::string&) -> std::unique_ptr<PrefsPicture> {
        ++decodes;
        return std::make_unique<Picture>();
    };
    PREFS_SetColorHooks(colorHooks);
    struct Case {
        int16_t enabled;
        const char* name;
        int decodes;
    };
    // The picture is decoded only if it is enabled and has a name; each of the other two rows
    // takes away one of these conditions.
    for (const Case& c : std::vector<Case>{{1, "sky.png", 1}, {0, "sky.png", 0}, {1, "", 0}}) {
        kelPrefsMgr manager;
        auto group = std::make_unique<kelColorPrefsGroup>();
        group->SetBackgroundImageEnabled(c.enabled);
        group->SetBackgroundImage(c.name);
        // The raw pointer is taken before the group is moved into the manager. Moving the
        // unique_ptr hands over ownership but leaves the object where it is, so the pointer stays
        // good.
        manager.colors = group.get();
        ASSERT_TRUE(manager.AddGroup(std::move(group)));
        // Set before the worlds are built, because the start of the kit reads the picture settings
        // from it.
        gPrefsMgr = &manager;
        decodes = 0;
        {
            RenderWorld first;
            RenderWorld second;
            EXPECT_NE(first.DefaultMaterial(), nullptr) << "the world that started the kit";
            EXPECT_EQ(second.DefaultMaterial(), nullptr);
            // Two worlds exist, yet at most one decode is counted: the work goes with the start of
            // the kit, not with each world.
            EXPECT_EQ(decodes, c.decodes) << c.enabled << " " << c.name;
            EXPECT_EQ(manager.colors->GetBackgroundPicture() != nullptr, c.decodes == 1);
        }
        // The worlds have ended with their block, and the manager dies at the end of this round,
        // so the global must not keep its address.
        gPrefsMgr = nullptr;
    }
    PREFS_SetColorHooks(ColorPrefsHooks{});
}

TEST_F(RenderWorldTest, CopyrightTextJoinsHolderAndOrganisationCutAt64) {
    // With both parts present they are joined by a comma and a space; without an organisation the
    // separator is left out too.
    EXPECT_EQ(ren_CopyrightText("Ann Lee", "Acme"), "Ann Lee, Acme");
    EXPECT_EQ(ren_CopyrightText("Ann Lee", ""), "Ann Lee");
    // The joined text would have 70 + 2 + 4 = 76 characters. The cut at 64 falls inside the
    // holder's name, so nothing of the organisation remains.
    EXPECT_EQ(ren_CopyrightText(std::string(70, 'h'), "Acme"), std::string(64, 'h'));
}

// ---- Settings ----

// The defaults are the preset key table's, the ones the render settings
// window reads too: the ambient light off, transparent shadows on, clipping
// automatic; the world's materials stay on without a preset saying otherwise.
TEST_F(RenderWorldTest, NoPresetsFileGivesTheDefaultsAndAChosenPresetWithoutAmbientTurnsItOff) {
    RenderWorld world;
    const RenderWorld::RenderOptions& o = world.Options();
    EXPECT_EQ(o.useAmbientLight, 0);
    EXPECT_EQ(world.UseMaterials(), 1) << "without a preset the objects' materials render";
    EXPECT_EQ(o.globalMaxReflections, 16);
    EXPECT_DOUBLE_EQ(o.sampleCutoff, 0.1);
    EXPECT_EQ(o.autoClip, 1);
    EXPECT_EQ(o.transparentShadows, 1);
    EXPECT_EQ(o.maxRayBounces, 6u);
    EXPECT_EQ(world.GetProjection(), 2) << "\"UsePerspective\" missing reads false";
    EXPECT_EQ(world.GetImageType(), 19);

    // Written after the world was built, so the presets must be read when LoadPreset is called and
    // not once at the start.
    Put(kPresets,
        "[Bright]\nsample_cutoff=0.5\nuse_materials_for_rendering=TRUE\n[Damaged]\nsample_cutoff=abc\n");
    // Switched on by hand first. The preset does not name the ambient light, so the 0 below shows
    // that a missing key puts the default in and does not keep the old value.
    world.Options().useAmbientLight = 1;
    EXPECT_TRUE(world.LoadPreset("Bright"));
    EXPECT_EQ(world.Options().useAmbientLight, 0);
    EXPECT_DOUBLE_EQ(world.Options().sampleCutoff, 0.5);
    EXPECT_EQ(world.UseMaterials(), 1);
    EXPECT_EQ(world.PresetName(), "Bright");
    LogCapture log;
    // The answer is true although the number cannot be parsed: the section was found, and only
    // that value falls back.
    EXPECT_TRUE(world.LoadPreset("Damaged"));
    EXPECT_DOUBLE_EQ(world.Options().sampleCutoff, 0.1) << "a value that does not parse reads the default";
    EXPECT_EQ(world.UseMaterials(), 1) << "a section without the key keeps the materials on";
    // Replaces the whole file, so the earlier presets are gone and "Flat" is the only section
    // left.
    Put(kPresets, "[Flat]\nuse_materials_for_rendering=FALSE\n");
    EXPECT_TRUE(world.LoadPreset("Flat"));
    EXPECT_EQ(world.UseMaterials(), 0) << "a preset turns the materials off";
}

// A preset that names the switch sets it; one that does not leaves the model's as it was.
TEST_F(RenderWorldTest, AChosenPresetSwitchesTheModelsEnvironmentMap) {
    Put(kPresets, "[Mirror]\nuse_envmap=TRUE\n[Plain]\nuse_envmap=FALSE\n[Bare]\n");
    // Takes the place of the program's model for this test. The list owns its entities, so the
    // settings made below are freed along with it.
    EntListClass model(EntListOwnership::Owning);
    EntListClass* saved = ModelList;
    ModelList = &model;
    RenderWorld world;
    // Building a world loads its own options but must not create settings in the model; only a
    // chosen preset does.
    EXPECT_EQ(rend_GetModelRenderProps(false), nullptr) << "the world's own settings touch no model";
    struct Case {
        const char* preset;
        int16_t use;
    };
    // The rows build on each other. "Bare" does not name the switch, so it gives 0 after "Plain"
    // and 1 after "Mirror"; "Missing" has no section and leaves the 1 standing.
    for (const Case& c : std::vector<Case>{
             {"Mirror", 1}, {"Plain", 0}, {"Bare", 0}, {"Mirror", 1}, {"Bare", 1}, {"Missing", 1}}) {
        // The answer is ignored on purpose, as the list includes a preset that does not exist;
        // what counts is the state of the model.
        world.LoadPreset(c.preset);
        kelModelRenderProps* settings = rend_GetModelRenderProps(false);
        ASSERT_NE(settings, nullptr) << c.preset << ": the model's render settings are made when missing";
        EnvironmentMapRecord map;
        map.FromBlock(*settings->GetEnvironmentMap());
        EXPECT_EQ(map.use, c.use) << c.preset;
    }
    // Six loads have run by now, so a count of one shows that later loads reuse the entity made by
    // the first.
    int settings = 0;
    for (EntListElement* e = model.GetHead(); e; e = e->Next())
        settings += e->GetEntity()->Type() == ENT_MODEL_RENDER_PROPS ? 1 : 0;
    EXPECT_EQ(settings, 1) << "one render settings entity for the model";
    // The list is a local variable, so the global gets its former value back before the list is
    // destroyed.
    ModelList = saved;
}

TEST_F(RenderWorldTest, SettersRefuseInvalidValuesAndChangeNothing) {
    RenderWorld world;
    struct Case {
        const char* what;
        bool answer;
    };
    // All eight calls run while this list is built, one after the other, and only their answers
    // are kept. The checks below therefore see the world after every refusal.
    const std::vector<Case> cases = {
        {"clip 5, 5", world.SetClipDistances(5, 5)},
        {"clip 6, 5", world.SetClipDistances(6, 5)},
        {"image type 24", world.SetImageType(24)},
        {"projection 3", world.SetProjection(3)},
        {"perspective field 0", world.SetPerspFieldOfView(0)},
        {"ortho field -1", world.SetOrthoFieldOfView(-1)},
        {"null file name", world.SetImageFileName(nullptr)},
        {"file name of 256", world.SetImageFileName(std::string(256, 'n').c_str())},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.answer) << c.what;
    // These are the values of a fresh world: none of the refused calls may have stored even one of
    // its two distances.
    EXPECT_DOUBLE_EQ(world.Options().clipNear, 1.0);
    EXPECT_DOUBLE_EQ(world.Options().clipFar, 100.0);
    EXPECT_EQ(world.GetImageType(), 19);
    EXPECT_EQ(world.GetProjection(), 2);
    EXPECT_DOUBLE_EQ(world.GetPerspFieldOfView(), 65.0);
    EXPECT_DOUBLE_EQ(world.GetOrthoFieldOfView(), 12.0);
    EXPECT_EQ(world.GetImageFileName(), "");
    // Valid values pass through the same setters, so the refusals above come from the values. Near
    // 2 and far 3 are fine, while equal distances are not.
    EXPECT_TRUE(world.SetImageType(22));
    EXPECT_TRUE(world.SetClipDistances(2, 3));
}

TEST_F(RenderWorldTest, TimerSplitsElapsedAndRemainingTime) {
    ren_SetTickSource(FakeTicks);
    RenderWorld world;
    // The clock starts at 1000 and not at 0, so forgetting to subtract the start time would show.
    g_now = 1000;
    world.StartTimer();
    // 60 times 60 ticks are 60 seconds of elapsed time.
    g_now = 1000 + 60 * 60;
    struct Case {
        double percent;
        double remaining;
        int h, m, s;
    };
    // Remaining is elapsed times (100 - percent) / percent: at 25 it is 60 x 75 / 25 = 180
    // seconds, at 1 it is 60 x 99 = 5940, or 1:39:00. At 0 there is nothing to divide by, and from
    // 100 on nothing is left, so all of these give 0.
    for (const Case& c : {Case{25, 180, 0, 3, 0}, Case{0, 0, 0, 0, 0}, Case{100, 0, 0, 0, 0},
                          Case{150, 0, 0, 0, 0}, Case{1, 5940, 1, 39, 0}}) {
        // Set to -1 so that the zero rows prove the outputs are written and not just left
        // untouched.
        int h = -1, m = -1, s = -1;
        EXPECT_DOUBLE_EQ(world.GetRemainingTime(c.percent, &h, &m, &s), c.remaining) << c.percent;
        // Packs the three parts into one number, so 1:39:00 is compared as 13900 in a single
        // check.
        EXPECT_EQ(h * 10000 + m * 100 + s, c.h * 10000 + c.m * 100 + c.s) << c.percent;
    }
    int h, m, s;
    // Returns the time up to the restart, here 60 seconds, and then counts from the current tick;
    // that is why the next reading at the same tick is 0.
    EXPECT_DOUBLE_EQ(world.RestartTimer(&h, &m, &s), 60.0);
    EXPECT_EQ(m * 60 + s, 60);
    // All three outputs may be null when only the seconds are wanted.
    EXPECT_DOUBLE_EQ(world.GetElapsedTime(nullptr, nullptr, nullptr), 0.0);
}

TEST_F(RenderWorldTest, RenderIniRoundTripsUnderACommaLocaleAndKeepsTheDisplaySection) {
    CommaLocale comma;
    // Where the system has no such locale the numbers would be written with a point anyway and the
    // test would prove nothing, so it is skipped.
    if (!comma.Active())
        GTEST_SKIP() << "no comma-decimal locale";
    // A section the world does not write itself. Saving has to merge into the file, or these lines
    // would be lost.
    const std::string display = "[RenderOptions]\nStaticMode=Wireframe\nRenderPreset=\n";
    const std::string path = Put(kRenderIni, display);
    {
        // Only the main world saves, and it does so when this block ends, so the setters must run
        // inside it.
        RenderWorld main(RenderWorld::Kind::main);
        ASSERT_TRUE(main.SetOrthoFieldOfView(7.25));
        ASSERT_TRUE(main.SetProjection(1));
        ASSERT_TRUE(main.SetImageType(22));
        main.SetImageSize(640, 480);
    }
    IniFile_FlushAll();
    const std::string text = ReadFileBytes(path);
    EXPECT_NE(text.find("StaticMode=Wireframe"), std::string::npos) << text;
    // The decimal sign must be a point even here; "7,25" would not be readable on a machine with
    // another locale.
    EXPECT_NE(text.find("OrthoFieldOfView=7.25"), std::string::npos) << text;
    // A preview world reads the same file as the main one. The comma locale is still active, so
    // this covers the reading side too.
    RenderWorld again;
    EXPECT_DOUBLE_EQ(again.GetOrthoFieldOfView(), 7.25);
    EXPECT_EQ(again.GetProjection(), 1);
    EXPECT_EQ(again.GetImageType(), 22);
    EXPECT_EQ(again.GetImageWidth(), 640u);
}

TEST_F(RenderWorldTest, FixedModesReadTheirSectionAndKeepTheRest) {
    Put(kRenderFix, "[RENMODE_RAYTRACE_SH_AA]\nallow_shadows=TRUE\nanti_aliasing=TRUE\nmax_ray_bounces=9\n");
    // Starts with a cutoff of 0.7 and shadows off, so each check can tell a value read from the
    // file from one that was kept.
    RenderWorld::RenderOptions o;
    o.sampleCutoff = 0.7;
    o.allowShadows = 0;
    // Mode 6 reads the section written above.
    EXPECT_TRUE(ren_LoadRenderModeOptions(&o, 6));
    EXPECT_EQ(o.allowShadows, 1);
    EXPECT_EQ(o.antiAliasing, 1);
    EXPECT_EQ(o.maxRayBounces, 9u);
    EXPECT_DOUBLE_EQ(o.sampleCutoff, 0.7) << "a field the modes do not name keeps its value";
    // Mode 1 has no section in the file. The shadows go from 1 back to 0, so options from the
    // previous mode do not leak into the next.
    EXPECT_TRUE(ren_LoadRenderModeOptions(&o, 1));
    EXPECT_EQ(o.allowShadows, 0) << "a missing section gives the defaults";
    // Modes 0 and 11 fall outside the accepted numbers and are refused, while 1 and 6 were taken.
    EXPECT_FALSE(ren_LoadRenderModeOptions(&o, 11));
    EXPECT_FALSE(ren_LoadRenderModeOptions(&o, 0));
}

TEST_F(RenderWorldTest, APresetWrittenByTheKeyTableReadsTheSameThroughBothReaders) {
    // Many of these values differ from the defaults, such as 7 reflections against 16 and a cutoff
    // of 0.25 against 0.1, so a key that one reader misses does not pass by chance.
    RenderPresetValues written;
    written.global_max_reflections = 7;
    written.sample_cutoff = 0.25;
    written.transparent_shadows = true;
    written.clip_near = 2.5;
    written.clip_far = 40.0;
    written.allow_shadows = true;
    written.anti_aliasing = true;
    written.oversampling_level = 4;
    written.max_ray_bounces = 11;
    written.max_ray_contribution = 1.5;
    written.override_global_bounces = true;
    written.max_reflections = 5;
    written.use_ambient_light = true;
    written.ambient_light_intensity = 0.6;
    written.ambient_light_color[0] = 10;
    {
        // The file object is closed by its own block before the flush, and a new one is opened for
        // reading, so the values come back from what was written.
        IniFile ini(renderpreset_FilePath(), true);
        WritePreset(ini, "Studio", written);
    }
    IniFile_FlushAll();
    IniFile ini(renderpreset_FilePath(), false);
    RenderPresetValues read;
    ASSERT_TRUE(ReadPreset(ini, "Studio", &read));
    EXPECT_TRUE(read == written);

    RenderWorld world;
    // The second reader: the world fills its own options from the same section, and each is
    // compared with what the key table's reader gave.
    ASSERT_TRUE(world.LoadPreset("Studio"));
    const RenderWorld::RenderOptions& o = world.Options();
    EXPECT_EQ(o.globalMaxReflections, read.global_max_reflections);
    EXPECT_DOUBLE_EQ(o.sampleCutoff, read.sample_cutoff);
    EXPECT_EQ(o.transparentShadows != 0, read.transparent_shadows);
    EXPECT_DOUBLE_EQ(o.clipNear, read.clip_near);
    EXPECT_DOUBLE_EQ(o.clipFar, read.clip_far);
    EXPECT_EQ(o.allowShadows != 0, read.allow_shadows);
    EXPECT_EQ(o.antiAliasing != 0, read.anti_aliasing);
    EXPECT_EQ(o.oversamplingLevel, read.oversampling_level);
    EXPECT_EQ(o.maxRayBounces, read.max_ray_bounces);
    EXPECT_DOUBLE_EQ(o.rayContribution, read.max_ray_contribution);
    EXPECT_EQ(o.maxReflections, read.max_reflections);
    EXPECT_EQ(o.useAmbientLight != 0, read.use_ambient_light);
    // The ambient light is asked from the class and not from this world, because it is not one of
    // the options checked above.
    EXPECT_DOUBLE_EQ(RenderWorld::GetAmbientLightIntensity(), read.ambient_light_intensity);
    uint8_t rgb[3];
    RenderWorld::GetAmbientLightColour(rgb);
    EXPECT_EQ(rgb[0], 10);
}

// ---- Builders ----

std::vector<float> Grid(int count) {
    // Three floats per point, at (i, i % 2, 0). The x value equals the index, so a position alone
    // tells which point it came from, and the zigzag keeps neighbouring points off one line.
    std::vector<float> p;
    for (int i = 0; i < count; ++i)
        p.insert(p.end(), {static_cast<float>(i), static_cast<float>(i % 2), 0.0f});
    return p;
}

TEST_F(RenderWorldTest, MeshesGiveOneTriangleATriangleAndTwoAQuadThroughBothPaths) {
    RenderWorld world;
    const std::vector<float> positions = Grid(6);
    std::vector<RenderFacet> facets(5);  // 3 triangles and 2 quads
    // The fourth corner of the first three facets is left at its default, which makes them
    // triangles; the quads set all four.
    facets[0].corner[0] = 0, facets[0].corner[1] = 1, facets[0].corner[2] = 2;
    facets[1].corner[0] = 1, facets[1].corner[1] = 2, facets[1].corner[2] = 3;
    facets[2].corner[0] = 2, facets[2].corner[1] = 3, facets[2].corner[2] = 4;
    facets[3] = {{0, 1, 2, 3}, {0, 1, 2}, {}};
    facets[4] = {{2, 3, 4, 5}, {0, 1, 2}, {}};
    // Indexed alike: one mesh of 3 + 2 x 2 faces, a quad as 1-2-3 and 3-4-1.
    ASSERT_TRUE(
        world.AddTriFacetMesh(facets.data(), 5, positions.data(), 6, positions.data(), 6, nullptr, {}));
    ASSERT_EQ(world.Primitives().size(), 1u);
    const kit::Primitive& mesh = Prim(world.Primitives()[0]);
    EXPECT_EQ(mesh.faceSizes.size(), 7u);
    // The three triangles take indices 0 to 8, so the first quad's two triangles are the six from
    // 9 to 14.
    EXPECT_EQ(std::vector<int32_t>(mesh.indices.begin() + 9, mesh.indices.begin() + 15),
              (std::vector<int32_t>{0, 1, 2, 2, 3, 0}));
    // Normals apart: the same faces over the distinct pairs of position and
    // normal the corners use.
    const std::vector<float> normals = {0, 0, 1, 0, 1, 0, 1, 0, 0};
    // Three normals for six positions: corners can no longer share one index for both, so a mesh
    // vertex stands for a pair of position and normal.
    ASSERT_TRUE(world.AddTriFacetMesh(facets.data(), 5, positions.data(), 6, normals.data(), 3, nullptr, {}));
    ASSERT_EQ(world.Primitives().size(), 2u);
    EXPECT_EQ(world.Primitives3D().size(), 2u);
    const kit::Primitive& apart = Prim(world.Primitives()[1]);
    ASSERT_EQ(apart.faceSizes.size(), 7u);
    // The second half of the first quad (facet 3) is corners 3, 4, 1 with
    // normals 3, 1, 1.
    for (int k = 0; k < 3; ++k) {
        // Faces 0 to 2 are the triangles and face 3 is the quad's first half, so its second half
        // is face 4 and starts at index 12.
        const int32_t v = apart.indices[4 * 3 + k];
        const int32_t position[3] = {2, 3, 0}, normal[3] = {2, 0, 0};
        // Comparing x is enough, since no two grid points have the same x. For the normals the y
        // and z values together tell the three apart.
        EXPECT_EQ(apart.positions[3 * v], positions[3 * position[k]]) << k;
        EXPECT_EQ(apart.normals[3 * v + 2], normals[3 * normal[k] + 2]) << k;
        EXPECT_EQ(apart.normals[3 * v + 1], normals[3 * normal[k] + 1]) << k;
    }
    // Normals apart but one a position (a quad's fourth corner taking the
    // normal of its first): the positions are the mesh's vertices, each with
    // its normal, and the quads split as in the mesh indexed alike.
    const int32_t normalOf[6] = {6, 4, 3, 6, 1, 3};
    std::vector<RenderFacet> shared = facets;
    for (RenderFacet& f : shared)
        for (int k = 0; k < 3; ++k)
            f.normal[k] = normalOf[f.corner[k]];
    std::vector<float> seven;
    // Normal k has the value k as its y, so the last loop can read from the mesh which normal a
    // vertex received.
    for (int k = 0; k < 7; ++k)
        seven.insert(seven.end(), {0.0f, static_cast<float>(k), 1.0f});
    ASSERT_TRUE(world.AddTriFacetMesh(shared.data(), 5, positions.data(), 6, seven.data(), 7, nullptr, {}));
    const kit::Primitive& byPosition = Prim(world.Primitives()[2]);
    // Equal to the input array: no position was doubled, although positions and normals are
    // indexed apart.
    EXPECT_EQ(byPosition.positions, positions);
    EXPECT_EQ(byPosition.faceSizes.size(), 7u);
    EXPECT_EQ(std::vector<int32_t>(byPosition.indices.begin() + 9, byPosition.indices.begin() + 15),
              (std::vector<int32_t>{0, 1, 2, 2, 3, 0}));
    for (int v = 0; v < 6; ++v)
        EXPECT_EQ(byPosition.normals[3 * v + 1], static_cast<float>(normalOf[v])) << v;
}

TEST_F(RenderWorldTest, RefusedMeshesAndConesLeaveTheSceneAsItWasAndSayWhy) {
    RenderWorld world;
    const std::vector<float> positions = Grid(4);
    RenderFacet bad;
    // With four positions the valid indices are 0 to 3, so only the fourth corner is wrong; a
    // check of the first three would let it through.
    bad.corner[0] = 0, bad.corner[1] = 1, bad.corner[2] = 2, bad.corner[3] = 4;
    RenderFacet badNormal;
    badNormal.corner[0] = 0, badNormal.corner[1] = 1, badNormal.corner[2] = 2;
    // Valid against the four positions but not against the three normals passed for this facet.
    badNormal.normal[2] = 3;
    RenderFacet good;
    good.corner[0] = 0, good.corner[1] = 1, good.corner[2] = 2;
    const Pt3D origin(0, 0, 0);
    struct Case {
        const char* what;
        // The calls are wrapped so that each runs inside its own row, under its own log capture
        // and with the scene checked right after it.
        std::function<bool()> add;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"fourth corner past the positions",
         [&] {
             return world.AddTriFacetMesh(&bad, 1, positions.data(), 4, positions.data(), 4, nullptr, {});
         },
         "facet 0"},
        {"normal index past the normals",
         [&] {
             return world.AddTriFacetMesh(&badNormal, 1, positions.data(), 4, positions.data(), 3, nullptr,
                                          {});
         },
         "facet 0"},
        {"two positions",
         [&] {
             return world.AddTriFacetMesh(&good, 1, positions.data(), 2, positions.data(), 2, nullptr, {});
         },
         nullptr},
        {"no normals",
         [&] { return world.AddTriFacetMesh(&good, 1, positions.data(), 4, nullptr, 0, nullptr, {}); },
         nullptr},
        {"cone with equal centres", [&] { return world.AddCone(origin, 1, origin, 2, nullptr, {}); },
         "coincide"},
        {"cylinder with equal centres", [&] { return world.AddCylinder(origin, origin, 1, nullptr, {}); },
         "coincide"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(c.add()) << c.what;
        // A refusal must come before anything is handed to the kit; a half-built cone, for
        // instance, would leave a primitive here.
        EXPECT_TRUE(world.Primitives().empty()) << c.what;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.what << "\n" << log.Text();
        }
    }
}

TEST_F(RenderWorldTest, ConesCloseTheirEndsWithDisksAndBoxesSpanForwardFromTheirCorner) {
    RenderWorld world;
    const Pt3D a(0, 0, 0), b(0, 0, 2);
    struct Case {
        const char* what;
        std::function<bool()> add;
        size_t primitives;
    };
    // The side surface counts as one primitive and each end with a radius above 0 adds a disk: 1 +
    // 1 for the pointed cone, 1 + 2 for the blunt cone and the cylinder. The sphere has no ends.
    const std::vector<Case> cases = {
        {"cone of first radius 0", [&] { return world.AddCone(a, 0, b, 1, nullptr, {}); }, 2},
        {"cone of two radii", [&] { return world.AddCone(a, 1, b, 2, nullptr, {}); }, 3},
        {"cylinder", [&] { return world.AddCylinder(a, b, 1, nullptr, {}); }, 3},
        {"sphere", [&] { return world.AddSphere(a, 1, nullptr, {}); }, 1},
    };
    for (const Case& c : cases) {
        // Empties the scene before each row, so the count belongs to that row alone.
        ASSERT_TRUE(world.ResetWorldPrimitives());
        EXPECT_TRUE(c.add()) << c.what;
        EXPECT_EQ(world.Primitives().size(), c.primitives) << c.what;
    }
    ASSERT_TRUE(world.ResetWorldPrimitives());
    world.AddCone(a, 0, b, 1, nullptr, {});
    // The side surface is added first, so the disk is primitive 1. The first end is a point and
    // gets no disk.
    EXPECT_EQ(Prim(world.Primitives()[1]).a[2], 2.0f) << "the one disk sits at the second centre";
    EXPECT_EQ(Prim(world.Primitives()[1]).normal[2], 1.0f) << "facing away from the first centre";

    ASSERT_TRUE(world.ResetWorldPrimitives());
    RenderPrimitiveFlags flags;
    flags.castShadows = 0;
    // A negative size makes the box run backwards from its corner: x spans -2 to 0, as the
    // extremes below confirm.
    ASSERT_TRUE(world.AddBox(Pt3D(0, 0, 0), -2, 1, 1, nullptr, flags));
    const kit::Primitive& box = Prim(world.Primitives()[0]);
    float lo = 1e9f, hi = -1e9f;
    // Steps by three to look only at the x values.
    for (size_t i = 0; i < box.positions.size(); i += 3)
        lo = std::min(lo, box.positions[i]), hi = std::max(hi, box.positions[i]);
    EXPECT_EQ(lo, -2.0f);
    EXPECT_EQ(hi, 0.0f);
    EXPECT_EQ(box.faceSizes.size(), 6u);
    EXPECT_FALSE(box.castShadow);
}

// ---- Lights ----

TEST_F(RenderWorldTest, LoadLightsSkipsSectionsWithoutATypeAndCountsTheRest) {
    const std::string path = dir.file("lights.ini");
    // The keys of the first section name the sections to read. Of the four, "none" has no type and
    // is passed over, and "odd" has an unknown type and fails with a log line, which leaves "key"
    // and "fill".
    WriteFileBytes(path,
                   "[DefaultLights]\nkey=\nnone=\nfill=\nodd=\n[key]\nType=distant\nintensity=0.8\n"
                   "[none]\nintensity=1\n[fill]\nType=ambient\n[odd]\nType=no such light\n");
    RenderWorld world;
    world.AddAmbientLight(0.1, Pt3D(1, 1, 1));
    IniFile ini(path, false);
    LogCapture log;
    EXPECT_EQ(world.LoadLights(ini, "DefaultLights", true), 2);
    EXPECT_EQ(world.Lights().size(), 2u) << "reset first removed the earlier light";
    EXPECT_TRUE(log.Contains("no such light.LoadShaderArgsIni (odd) failed")) << log.Text();
    // Without the reset the same two lights are added again to the two already there, which makes
    // four.
    EXPECT_EQ(world.LoadLights(ini, "DefaultLights", false), 2);
    EXPECT_EQ(world.Lights().size(), 4u);
}

TEST_F(RenderWorldTest, LightBuildersAddWhatTheKitKnowsAndGiveNullOtherwise) {
    RenderWorld world;
    kelShaderLight* made = nullptr;
    EXPECT_TRUE(world.AddDistantLight(0.5, Pt3D(1, 0, 0), Pt3D(0, 0, 5), Pt3D(0, 0, 0), &made));
    ASSERT_NE(made, nullptr);
    // A distant light casts shadows unless told otherwise.
    EXPECT_EQ(made->Shadows(), 1);
    Pt3D location;
    EXPECT_TRUE(made->GetArgPoint("location", &location));
    EXPECT_EQ(location.z, 5.0);
    // A non-null dummy that is never followed. It shows that the call writes the output in both
    // outcomes: a light on success, null on failure.
    made = reinterpret_cast<kelShaderLight*>(1);
    const bool spot = world.AddSpotLight(1, Pt3D(1, 1, 1), Pt3D(0, 0, 1), Pt3D(0, 0, 0), 30, &made);
    EXPECT_EQ(made != nullptr, spot);
    // The test accepts either answer for the spot light, but the list must agree with it: one more
    // light on success, unchanged on failure.
    EXPECT_EQ(world.Lights().size(), spot ? 2u : 1u);
}

TEST_F(RenderWorldTest, AFailedPrimitiveResetStillResetsTheLights) {
    RenderWorld world;
    world.AddAmbientLight(0.2, Pt3D(1, 1, 1));
    world.AddSphere(Pt3D(0, 0, 0), 1, nullptr, {});
    // Makes the destruction inside the reset fail, which is the only way this test reaches the
    // error path.
    world.SetPrimitiveListReference(0x7FFFFFF0);  // a list the kit never made
    LogCapture log;
    // The answer reports the failure, but the work goes on: the lights and the world's own list of
    // primitives are emptied all the same.
    EXPECT_FALSE(world.Reset());
    EXPECT_TRUE(log.Contains("ResetWorldPrimitives.LiPrimitiveReferenceDestroy() failed")) << log.Text();
    EXPECT_TRUE(world.Lights().empty());
    EXPECT_TRUE(world.Primitives().empty());
}

TEST_F(RenderWorldTest, FixFileNameKeepsPathsAndFindsBareNamesInTheTextures) {
    const std::string textures = FILE_GetFolderPathEx(12, "");
    std::filesystem::create_directories(textures);
    WriteFileBytes(textures + "wood.bmp", "BM");
    FILE_ClearFolderListCache();
    struct Case {
        const char* name;
        std::string result;
        bool logged;
    };
    // Anything with a folder in it is returned as written, without a look at the disk. Only a bare
    // name is searched for, and only its absence is logged; empty and null names quietly give an
    // empty string.
    const std::vector<Case> cases = {
        {"C:\\textures\\wood.bmp", "C:\\textures\\wood.bmp", false},
        {"/srv/textures/wood.bmp", "/srv/textures/wood.bmp", false},
        {"wood.bmp", textures + "wood.bmp", false},
        {"missing.bmp", "", true},
        {"", "", false},
        {nullptr, "", false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The null row needs a substitute text, since a null char pointer must not be streamed.
        EXPECT_EQ(_FixFileName(c.name), c.result) << (c.name ? c.name : "(null)");
        EXPECT_EQ(log.Contains("_FixFileName"), c.logged) << (c.name ? c.name : "(null)");
    }
}

TEST_F(RenderWorldTest, RenderableEntitiesByClassVisibilityLayerAndDrawingView) {
    WriteProgramTexts(dir.file("roots/share"), TORVEX_SOURCE_DIR "/data");
    ASSERT_EQ(IString_Init(), 1);
    // A layer table of the test's own is put in place of the global one, because the layer filter
    // looks up the entity's layer there.
    LayerClass table(1, 0);
    LayerClass* saved = CurrentLayerTable;
    CurrentLayerTable = &table;
    const int16_t viewLayer = table.AddLayer("Render View 2", 0, 0);
    const int16_t otherLayer = table.AddLayer("Parts", 0, 0);
    // Both layers must really exist; otherwise the filter rows would be testing an entity without
    // a proper layer.
    ASSERT_GT(viewLayer, 0);
    ASSERT_GT(otherLayer, 0);
    struct Case {
        const char* what;
        int32_t type;
        int16_t layer;
        bool shown, inView, layerFilter, curves, surfaces, renderable;
    };
    // The flags stand in the order shown, in view, layer filter, curves, surfaces, result. Most
    // rows change one condition of the first. The two filter rows differ only in the layer, and
    // the last type is refused although curves and surfaces are both allowed.
    const std::vector<Case> cases = {
        {"a solid", 4, otherLayer, true, false, false, false, true, true},
        {"a solid, surfaces not allowed", 4, otherLayer, true, false, false, true, false, false},
        {"a line with curves allowed", 7, otherLayer, true, false, false, true, false, true},
        {"a hidden solid", 4, otherLayer, false, false, false, false, true, false},
        {"a drawing view's member", 4, otherLayer, true, true, false, false, true, false},
        {"filter: a layer without the mark", 4, otherLayer, true, false, true, false, true, false},
        {"filter: a layer with the mark", 4, viewLayer, true, false, true, false, true, true},
        {"a type never rendered", 34, otherLayer, true, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        EntData entity;
        entity.SetType(c.type);
        entity.Flags().layer = c.layer;
        entity.Flags().shown = c.shown ? 1 : 0;
        // Any id other than 0 marks the entity as belonging to a drawing view; the number itself
        // does not matter.
        entity.Flags().ownerViewId = c.inView ? 12 : 0;
        // The layer filter comes last in this call but before the other two flags in Case.
        EXPECT_EQ(ren_IsEntityRenderable(&entity, c.curves, c.surfaces, c.layerFilter), c.renderable)
            << c.what;
    }
    EXPECT_FALSE(ren_IsEntityRenderable(nullptr, true, true, false));
    // Restored before the function ends, as the table is a local object.
    CurrentLayerTable = saved;
    IString_Term();
}

}  // namespace
}  // namespace torvex::test

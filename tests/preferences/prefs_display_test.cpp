// The Display, Select and Grid groups over real settings files in a
// temporary folder: each group's defaults, the factory fallback under the
// user's values (colours taken whole from one file), a second save writing
// nothing and a forced save writing every key, the accessors by entity type
// and drawing mode, the selection transparency that keeps the drawing
// layer's level, the Grid group's unit-dependent defaults and fix-ups, its
// keys read by the factory restore, one grid-shown state with the driver,
// and unreadable values.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "modeling/appstate/appstate.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_display.h"
#include "modeling/preferences/prefs_grid.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/preferences/prefs_select.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Remembers the check marks the groups set.
class MenuChecks : public AppSettingsServices {
  public:
    // A later call for the same menu and item overwrites the earlier one, so the map holds the
    // present state of each mark and not a history.
    void CheckMenuItem(int16_t menu, int16_t item, bool checked) override { marks[{menu, item}] = checked; }
    std::map<std::pair<int16_t, int16_t>, bool> marks;
};

// The fixture plays the drawing layer, the work plane and the menus. The hooks read its members at
// the moment of the call, so a test changes mode or shown and the groups see it at once, without
// installing hooks again.
class ViewPrefs : public ::testing::Test {
  protected:
    void SetUp() override {
        roots.emplace(dir.path());
        kelPrefsGroup probe(1, 99, "probe", nullptr);
        userPath = probe.GetIniPath();
        probe.fileId = PREFS_FILE_FACTORY;
        factoryPath = probe.GetIniPath();
        // The built-in values, not the shipped factory file's.
        std::filesystem::remove(factoryPath);
        DisplayPrefsHooks display;
        // Percentages are appended in the order they arrive; tests look at the last one, which is
        // the value in force after a load.
        display.setTransparencyPercent = [this](double percent) { transparency.push_back(percent); };
        display.drawingMode = [this] { return mode; };
        PREFS_SetDisplayHooks(std::move(display));
        SelectPrefsHooks select;
        select.selectLevel = [this] { return level; };
        select.setSelectTransparencyPercent = [this](double percent) {
            selectTransparency.push_back(percent);
        };
        PREFS_SetSelectHooks(std::move(select));
        GridPrefsDriver grid;
        // The getter and the setter share one flag, so a group that kept its own copy of the grid
        // state would be found out when a test changes shown directly.
        grid.gridShown = [this] { return shown; };
        grid.setGridShown = [this](bool on) { shown = on; };
        grid.setSnapFilter = [this](int16_t filter, bool on) { filters[filter] = on; };
        grid.redrawView = [this] { ++redraws; };
        PREFS_SetGridDriver(std::move(grid));
        app_SetServices(&menus);
    }
    // The manager is shut down first, while the services, hooks and driver its groups may use are
    // still installed. This also runs after tests that never started a manager.
    void TearDown() override {
        PREFS_Shutdown();
        app_SetServices(nullptr);
        PREFS_SetGridDriver(GridPrefsDriver{});
        PREFS_SetSelectHooks(SelectPrefsHooks{});
        PREFS_SetDisplayHooks(DisplayPrefsHooks{});
        IniFile_FlushAll();
        roots.reset();
    }
    static void Put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
        IniFile_FlushAll();
    }
    static std::string Text(const std::string& path) {
        IniFile_FlushAll();
        return std::filesystem::exists(path) ? ReadFileBytes(path) : std::string();
    }
    // The keys of a section of the user's file, the version entry left out.
    std::vector<std::string> Keys(const char* section) const {
        // Flushing first brings the file and the ini layer into step, so the list shows what the
        // last Save produced.
        IniFile_FlushAll();
        IniFile ini(userPath, false);
        std::list<std::string> names;
        ini.GetEntryNames(section, names);
        std::vector<std::string> out;
        for (const std::string& name : names)
            if (name != PREFS_VERSION_ENTRY)
                out.push_back(name);
        return out;
    }

    TempDir dir;
    std::optional<FolderRoots> roots;
    std::string userPath, factoryPath;
    std::vector<double> transparency, selectTransparency;
    // In mode 3 the edge colour follows the kind's edge mode; the accessor test switches to other
    // modes to see the caller's colour win.
    int16_t mode = 3;
    // On the scale of 0 to 255 this level equals a transparency of (1 - 128/255) * 100, about 49.8
    // percent, which the Select defaults must reproduce.
    double level = 128.0;
    bool shown = false;
    std::map<int16_t, bool> filters;
    int redraws = 0;
    MenuChecks menus;
};

TEST_F(ViewPrefs, DisplayKeysComeFromTheUserOverTheFactoryAndColoursFromOneFileWhole) {
    {
        kelDisplayPrefsGroup none;
        // saved is indexed by kind: 0 holds the curves, 1 the surfaces and 2 the solids, matching
        // the key prefixes Curve_, Surface_ and Solid_.
        for (const DisplayKindSettings& k : none.saved) {
            EXPECT_EQ(k.Resolution, 2);
            EXPECT_EQ(k.IsoU, 0);
            EXPECT_EQ(k.IsoV, 0);
            EXPECT_EQ(k.Silhouette, 2);
            EXPECT_EQ(k.EdgeMode, 3);
            EXPECT_EQ(k.EdgeColor, (PrefsColor{255, 255, 255}));
            EXPECT_EQ(k.TransparentByDefault, 0);
        }
        // current is the copy that gets edited and saved the one last loaded or stored; Save finds
        // its work in their differences, so a load must leave them equal.
        EXPECT_EQ(none.current, none.saved);
        EXPECT_DOUBLE_EQ(none.SPTransparency, 75.0);
        ASSERT_FALSE(transparency.empty());
        EXPECT_DOUBLE_EQ(transparency.back(), 75.0) << "the drawing layer takes the loaded percentage";
    }
    Put(factoryPath,
        "[Display]\nSPTransparency=40\nSolid_Resolution=4\nSolid_IsoU=3\nSurface_EdgeColor=1,2,3\n"
        "Solid_EdgeColor=7,8,9\nCurve_Resolution=5\n");
    {
        // Without a user's file the factory's values apply, and keys missing there too keep the
        // built-in ones.
        kelDisplayPrefsGroup factory;
        EXPECT_DOUBLE_EQ(factory.SPTransparency, 40.0);
        EXPECT_EQ(factory.saved[2].Resolution, 4);
        EXPECT_EQ(factory.saved[2].IsoU, 3);
        EXPECT_EQ(factory.saved[1].EdgeColor, (PrefsColor{1, 2, 3}));
        EXPECT_EQ(factory.saved[0].Resolution, 5);
    }
    Put(userPath,
        "[Display]\nSolid_Resolution=1\nSolid_EdgeColor=40,50,60\nSurface_TransparentByDefault=TRUE\n");
    kelDisplayPrefsGroup both;
    EXPECT_EQ(both.saved[2].Resolution, 1) << "the user's value wins";
    EXPECT_EQ(both.saved[2].IsoU, 3) << "a key only the factory holds is used";
    // The factory file has 7,8,9 for the same key; the three components come from the user's entry
    // together and are not mixed between files.
    EXPECT_EQ(both.saved[2].EdgeColor, (PrefsColor{40, 50, 60}));
    EXPECT_EQ(both.saved[1].EdgeColor, (PrefsColor{1, 2, 3}));
    EXPECT_EQ(both.saved[1].TransparentByDefault, 1);
}

TEST_F(ViewPrefs, DisplaySavesOnlyWhatChangedAndAllTwentyTwoKeysWhenForced) {
    kelDisplayPrefsGroup group;
    group.Save();
    EXPECT_TRUE(Keys(PREFS_DISPLAY_SECTION).empty()) << "an unchanged save wrote settings";
    // Edits go into current. The solid is changed before the surface on purpose of the order check
    // below: keys are written by kind, so Surface_EdgeColor still comes first.
    group.current[2].Resolution = 5;
    group.current[1].EdgeColor = {9, 8, 7};
    group.Save();
    EXPECT_EQ(Keys(PREFS_DISPLAY_SECTION),
              (std::vector<std::string>{"Surface_EdgeColor", "Solid_Resolution"}));
    // Type 4 is a solid, so this reads the Resolution just edited and shows that Save copied
    // current into saved.
    EXPECT_EQ(group.GetTypeSetting(4), 5) << "the accessors answer the saved copy";
    const std::string once = Text(userPath);
    group.Save();
    EXPECT_EQ(Text(userPath), once) << "a second save wrote again";
    std::filesystem::remove(userPath);
    // The forced save must start without a file, since the text compared below is exact and keys
    // from the earlier save would stand in a different order.
    IniFile_FlushAll();
    group.forceSave = 1;
    group.Save();
    // One transparency percentage plus seven settings for each of three kinds: 1 + 3 * 7 = 22. The
    // version entry is not counted.
    EXPECT_EQ(Keys(PREFS_DISPLAY_SECTION).size(), 22u);
    // The exact bytes of the file: a blank line before the section, CRLF line ends, the version
    // entry first, sixteen decimals for the percentage and FALSE for flags. The edits made above,
    // 9,8,7 and 5, appear among the defaults.
    const std::string golden =
        "\r\n[Display]\r\nPrefsGroupVersion=1.0.0\r\nSPTransparency=75.0000000000000000\r\n"
        "Curve_Resolution=2\r\nCurve_IsoU=0\r\nCurve_IsoV=0\r\nCurve_Silhouette=2\r\nCurve_EdgeMode=3\r\n"
        "Curve_EdgeColor=255,255,255\r\nCurve_TransparentByDefault=FALSE\r\n"
        "Surface_Resolution=2\r\nSurface_IsoU=0\r\nSurface_IsoV=0\r\nSurface_Silhouette=2\r\nSurface_"
        "EdgeMode=3\r\n"
        "Surface_EdgeColor=9,8,7\r\nSurface_TransparentByDefault=FALSE\r\n"
        "Solid_Resolution=5\r\nSolid_IsoU=0\r\nSolid_IsoV=0\r\nSolid_Silhouette=2\r\nSolid_EdgeMode=3\r\n"
        "Solid_EdgeColor=255,255,255\r\nSolid_TransparentByDefault=FALSE\r\n";
    EXPECT_EQ(Text(userPath), golden);
}

TEST_F(ViewPrefs, DisplayAccessorsAnswerByTypeAndTheEdgeColourByDrawingAndEdgeMode) {
    // Curves get 5 and surfaces 4 while solids keep the default 2, so the number returned tells
    // which kind an entity type was matched to.
    Put(userPath,
        "[Display]\nCurve_Resolution=5\nSurface_Resolution=4\nSurface_TransparentByDefault=TRUE\n"
        "Surface_EdgeColor=1,2,3\nSolid_EdgeColor=4,5,6\n");
    kelDisplayPrefsGroup group;
    struct Setting {
        uint8_t type;
        uint8_t resolution;
    };
    // Types 1, 9 and 17 answer as curves and 15 as a surface. Type 3, the mesh, gives 2 and not
    // the surfaces' 4, although it follows the surfaces for transparency and edge colour below.
    for (const Setting& c : {Setting{1, 5}, Setting{9, 5}, Setting{17, 5}, Setting{15, 4}, Setting{4, 2},
                             Setting{13, 2}, Setting{3, 2}, Setting{2, 2}})
        EXPECT_EQ(group.GetTypeSetting(c.type), c.resolution) << "type " << int(c.type);
    EXPECT_TRUE(group.IsTransparentByDefault(3)) << "a mesh answers the surfaces' setting";
    EXPECT_FALSE(group.IsTransparentByDefault(4));
    EXPECT_EQ(group.GetSilhouette(13), 2);
    const PrefsColor own{100, 110, 120}, before{7, 7, 7};
    // In these four drawing modes the entity's own colour is returned whatever its kind, curves
    // included, and the edge mode plays no part.
    for (int16_t drawn : {1, 7, 8, 12}) {
        mode = drawn;
        for (uint8_t type : {1, 3, 4, 15}) {
            PrefsColor colour = before;
            EXPECT_EQ(group.GetEntityColor(type, own, &colour), 1);
            EXPECT_EQ(colour, own) << "mode " << drawn << " type " << int(type);
        }
    }
    mode = 3;
    PrefsColor curve = before;
    // A result of 0 means that the colour argument was left untouched, so a caller has to fill it
    // in beforehand.
    EXPECT_EQ(group.GetEntityColor(9, own, &curve), 0);
    EXPECT_EQ(curve, before) << "a curve keeps the caller's colour";
    struct Edge {
        uint8_t edgeMode;
        PrefsColor surface, solid;
    };
    // Without a manager the Colors group's built-in colours stand.
    for (const Edge& e : {Edge{0, {0, 0, 0}, {0, 0, 0}}, Edge{1, {255, 255, 255}, {255, 255, 255}},
                          Edge{2, own, own}, Edge{3, {1, 2, 3}, {4, 5, 6}}}) {
        // Set in saved directly because the accessors read that copy; a change to current would
        // have no effect before a Save. The rows expect black for edge mode 0, white for 1, the
        // entity's own colour for 2 and the kind's EdgeColor for 3.
        group.saved[1].EdgeMode = group.saved[2].EdgeMode = e.edgeMode;
        PrefsColor mesh = before, surface = before, solid = before;
        EXPECT_EQ(group.GetEntityColor(3, own, &mesh), 1);
        EXPECT_EQ(group.GetEntityColor(15, own, &surface), 1);
        EXPECT_EQ(group.GetEntityColor(4, own, &solid), 1);
        EXPECT_EQ(mesh, e.surface) << "edge mode " << int(e.edgeMode) << ": a mesh counts as a surface";
        EXPECT_EQ(surface, e.surface) << "edge mode " << int(e.edgeMode);
        EXPECT_EQ(solid, e.solid) << "edge mode " << int(e.edgeMode);
    }
    EXPECT_STREQ(kelDisplayPrefsGroup::KeyName(2, "EdgeColor"), "Solid_EdgeColor");
    // 3 lies past the last kind, so the name comes back without a prefix.
    EXPECT_STREQ(kelDisplayPrefsGroup::KeyName(3, "EdgeColor"), "EdgeColor");
}

TEST_F(ViewPrefs, SelectDefaultsKeepTheDrawingLayersLevelAndSaveOnlyWhatChanged) {
    {
        kelSelectPrefsGroup none;
        EXPECT_EQ(none.SelectColor, (PrefsColor{255, 0, 0}));
        EXPECT_EQ(none.NameTracking, 1);
        EXPECT_EQ(none.AmbPopup, 1);
        EXPECT_EQ(none.EntireExtents, 1);
        EXPECT_EQ(none.PickBoxSize, 8);
        EXPECT_EQ(none.SelectSize, 1);
        // With no key in a file the default is derived from the drawing layer's level: 128 gives
        // about 49.8 percent.
        EXPECT_NEAR(none.SelectTransparency, (1.0 - 128.0 / 255.0) * 100.0, 1e-9);
        ASSERT_FALSE(selectTransparency.empty());
        // The level rule gives back the level the drawing layer had.
        EXPECT_EQ(static_cast<int>((1.0 - selectTransparency.back() / 100.0) * 255.0 + 1e-9), 128);
    }
    Put(factoryPath, "[Select]\nSelectColor=0,0,255\nPickBoxSize=6\nSelectTransparency=30\n");
    Put(userPath, "[Select]\nSelectColor=0,255,0\nPickBoxSize=12\nAmbPopup=FALSE\n");
    kelSelectPrefsGroup group;
    EXPECT_EQ(group.SelectColor, (PrefsColor{0, 255, 0}));
    EXPECT_EQ(group.PickBoxSize, 12);
    EXPECT_EQ(group.AmbPopup, 0);
    // The user's file has no such key, so the factory's 30 is used and the drawing layer's level
    // does not matter.
    EXPECT_DOUBLE_EQ(group.SelectTransparency, 30.0);
    group.Save();
    group.Save();
    // The three keys are those Put wrote. The factory's SelectTransparency is in use but differs
    // from nothing loaded, so it is not copied into the user's file.
    EXPECT_EQ(Keys(PREFS_SELECT_SECTION),
              (std::vector<std::string>{"SelectColor", "PickBoxSize", "AmbPopup"}))
        << "an unchanged save wrote settings";
    group.forceSave = 1;
    group.Save();
    // Keys already present keep their places, and the four new ones are appended after them.
    EXPECT_EQ(Keys(PREFS_SELECT_SECTION),
              (std::vector<std::string>{"SelectColor", "PickBoxSize", "AmbPopup", "NameTracking",
                                        "EntireExtents", "SelectSize", "SelectTransparency"}));
}

TEST_F(ViewPrefs, TheListBoundsComeFromTheUsersFileOnlyAndAreHeld) {
    struct Case {
        const char* user;
        uint16_t pick, weight;
    };
    // The factory's 40 and 8 appear in no row. A pick bound of 1 is too small and gives the
    // default 16, 7 is taken as it is and 500 is held at 100. For the weight, 0 is accepted and 25
    // is held at 10.
    for (const Case& c :
         {Case{"", 16, 4}, Case{"MaxPickSize=1\nMaxSelectSize=0\n", 16, 0},
          Case{"MaxPickSize=7\nMaxSelectSize=25\n", 7, 10}, Case{"MaxPickSize=500\n", 100, 4}}) {
        Put(userPath, std::string("[Select]\n") + c.user);
        Put(factoryPath, "[Select]\nMaxPickSize=40\nMaxSelectSize=8\n");
        const kelSelectPrefsGroup group;
        EXPECT_EQ(group.MaxPickSize(), c.pick) << c.user;
        EXPECT_EQ(group.MaxSelectSize(), c.weight) << c.user;
    }
}

TEST_F(ViewPrefs, GridDefaultsFollowTheUnitAndSpacingsAreFixedUpAtLoadAndSave) {
    {
        kelGridPrefsGroup inches;
        // Built outside the manager, this group has to be told to load; below, PREFS_Init leaves
        // the manager's group loaded without such a call.
        inches.LoadDeferred();
        EXPECT_DOUBLE_EQ(inches.current.GridDX, 1.0);
        EXPECT_DOUBLE_EQ(inches.current.SnapDY, 0.25);
        EXPECT_EQ(inches.current.SizeX, 3);
        EXPECT_EQ(inches.current.GridCount, 40);
        EXPECT_EQ(inches.current.GridColor, (PrefsColor{0, 0, 0}));
    }
    // UnitType=4 selects the metric defaults, and it must be in the file before PREFS_Init because
    // the grid's defaults depend on it.
    Put(userPath, "[Units]\nUnitType=4\n[Grid]\nSnapDX=0\n");
    ASSERT_EQ(PREFS_Init(), 1);
    ASSERT_NE(gPrefsMgr->grid, nullptr);
    kelGridPrefsGroup& metric = *gPrefsMgr->grid;
    // Lengths are held in inches, so a grid of 10 mm is 10 / 25.4, about 0.394, and a tenth of it,
    // the snap, about 0.0394.
    EXPECT_DOUBLE_EQ(metric.current.GridDX, 10.0 / 25.4);
    EXPECT_DOUBLE_EQ(metric.current.SnapDX, 10.0 / 25.4 / 10.0) << "0 becomes a tenth of the grid";
    EXPECT_DOUBLE_EQ(metric.current.SnapDY, 10.0 / 25.4 / 10.0);
    EXPECT_EQ(metric.current.SizeY, 10);
    EXPECT_DOUBLE_EQ(metric.stored.SnapDX, metric.current.SnapDX)
        << "the stored copy holds the fixed-up value";
    // A snap typed away is fixed up with the load's divisor.
    metric.current.SnapDY = -1.0;
    metric.Save();
    EXPECT_DOUBLE_EQ(metric.current.SnapDY, 10.0 / 25.4 / 10.0);
    // The -1 typed into SnapDY was fixed up before the comparison and came out equal to the stored
    // value, so no key was added for it.
    EXPECT_EQ(Keys(PREFS_GRID_SECTION), (std::vector<std::string>{"SnapDX"}))
        << "only the key the file held as 0 differed";
    EXPECT_EQ(redraws, 0) << "a snap change needs no redraw";
    // The colour affects the drawn grid, unlike the snap spacing, so this save must ask the view
    // to redraw once.
    metric.current.GridColor = {10, 20, 30};
    metric.Save();
    EXPECT_EQ(redraws, 1) << "a colour change redraws";
    metric.forceSave = 1;
    metric.Save();
    metric.forceSave = 0;
    EXPECT_EQ(Keys(PREFS_GRID_SECTION).size(), 11u);
}

TEST_F(ViewPrefs, TheFactoryRestoreReadsTheGridKeysAndTheStartKeysSetOneGridState) {
    Put(factoryPath, "[Grid]\nGridDX=2.5\nSizeX=7\nGridOnAtStart=TRUE\nSnapOnAtStart=TRUE\n");
    Put(userPath, "[Grid]\nGridDX=0.5\n");
    ASSERT_EQ(PREFS_Init(), 1);
    // A reference to the manager's own group, so the restore further down changes the object
    // checked here.
    kelGridPrefsGroup& grid = *gPrefsMgr->grid;
    EXPECT_DOUBLE_EQ(grid.current.GridDX, 0.5);
    // The user's file has GridDX alone; the size and the two start keys fall back to the factory
    // file.
    EXPECT_EQ(grid.current.SizeX, 7);
    EXPECT_TRUE(shown) << "\"GridOnAtStart\" shows the grid";
    EXPECT_TRUE(grid.IsGridShown());
    // The second pair of parentheses keeps the comma inside the braces from splitting the macro's
    // argument.
    EXPECT_TRUE((menus.marks[{PREFS_GRID_MENU, PREFS_GRID_ITEM}]));
    EXPECT_TRUE(filters[PREFS_GRID_SNAP_FILTER]) << "\"SnapOnAtStart\" turns the grid snap on";
    // ToggleGridShown returns the state after the change: the grid was shown, so the answer is
    // false.
    EXPECT_FALSE(grid.ToggleGridShown());
    EXPECT_FALSE(shown) << "the group and the work-plane state are one";
    // Changes the driver's state without telling the group, which must then ask the driver instead
    // of remembering its own last toggle.
    shown = true;
    EXPECT_TRUE(grid.IsGridShown()) << "the menu's change is the group's";
    // Loading from the factory file replaces the user's 0.5 with 2.5 in the group the manager
    // already holds.
    EXPECT_EQ(gPrefsMgr->Load(2, PREFS_FILE_FACTORY), 1);
    EXPECT_DOUBLE_EQ(grid.current.GridDX, 2.5) << "the factory restore read no grid key";
    IniFile user(userPath, false);
    // Read from the user's file, with 0.0 as the answer if the key were missing: the restored
    // value was stored there and not just loaded into memory.
    EXPECT_DOUBLE_EQ(user.GetDFLOAT(PREFS_GRID_SECTION, "GridDX", 0.0), 2.5);
}

TEST_F(ViewPrefs, AnUnreadableValueKeepsItsDefaultAndIsLoggedOnce) {
    Put(userPath, "[Select]\nPickBoxSize=big\nSelectColor=red\n[Display]\nSolid_IsoU=many\n");
    // Started before PREFS_Init, which loads the groups and so produces the lines counted below.
    LogCapture log;
    ASSERT_EQ(PREFS_Init(), 1);
    EXPECT_EQ(gPrefsMgr->select->PickBoxSize, 8);
    EXPECT_EQ(gPrefsMgr->select->SelectColor, (PrefsColor{255, 0, 0}));
    EXPECT_EQ(gPrefsMgr->display->saved[2].IsoU, 0);
    // The three damaged keys belong to two groups and cover numbers and a colour. Counting each
    // name by itself shows that one bad entry neither hides another nor is reported twice.
    for (const char* value : {"PickBoxSize", "SelectColor", "Solid_IsoU"}) {
        std::size_t count = 0;
        for (std::size_t at = log.Text().find(value); at != std::string::npos;
             at = log.Text().find(value, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << value << " in\n" << log.Text();
    }
}

}  // namespace
}  // namespace torvex::test

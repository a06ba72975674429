// The Render Library window, the Add to Library prompts, the environment-map
// settings dialog and the ambient light dialog as a user works them (Qt
// offscreen), over render libraries and a textures folder made in a
// temporary folder; modal dialogs are driven a step a timer tick while their
// own loop runs, message boxes answered from a queue with their texts kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QtTest/QTest>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/dialogs/render/LightSourceProps.h"
#include "modeling/dialogs/render/envmap/EnvMapDlg.h"
#include "modeling/dialogs/render/envmap/LwEnvMapSettings.h"
#include "modeling/dialogs/render/library/AddToLibrary.h"
#include "modeling/dialogs/render/library/RenderLibraryDlg.h"
#include "modeling/dialogs/render/material/image_import.h"
#include "modeling/dialogs/render/material/material_texts.h"
#include "modeling/photorender/utils/render_preview_world.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_system.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/filesdropdown.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/undo/undolist.h"
#include "platform/render/image_files.h"
#include "platform/win/winapp.h"
#include "platform/win/winconst.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/dialog_events.h"
#include "tests/dialogs/general_windows_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The window's questions answered from the fixture's queue.
class AnsweringPort : public RenderLibraryPort {
  public:
    // Keeps the text before it answers, so a test can check both that a question came and what it
    // said. Each answer serves one question, and an empty queue means No: with answers = {true},
    // the first question gets Yes and a second one gets No.
    bool Ask(const std::string& text, const std::string&) override {
        asked.push_back(text);
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return yes;
    }
    // The drop targets asked for while a drag goes on: over no drawing window.
    bool DropTarget(int16_t, int16_t, bool, RenderLibDrop*) override {
        // Counts the requests and leaves the drop record as it was. Answering false stands for a
        // pointer over no drawing window, so a drag played through this port can end without a
        // target.
        ++dropTargets;
        return false;
    }
    // The questions, oldest first. Tests clear this list or check its size, so a question that
    // should not have come shows up as an extra entry.
    std::vector<std::string> asked;
    std::deque<bool> answers;
    int dropTargets = 0;
};

// Shared ground for the library, prompt and settings tests. SetUp catches message boxes and
// questions, makes the folders and puts four materials and one decal on disk before a window
// exists. Message boxes and the library window's own questions go to different queues: boxAnswers_
// with boxes_, and port_.answers with port_.asked. A test has to fill the one its code path uses.
class RenderLibraryDialogs : public GeneralWindowsTest {
  protected:
    void SetUp() override {
        GeneralWindowsTest::SetUp();
        said_ = &boxes_;
        answers_ = &boxAnswers_;
        // The lambda captures nothing, so it reaches the running fixture through the static
        // pointers set just above. Those must point at this test's members before the first
        // message box can come up.
        msgbox_SetAnswerHook([](const char* text, const char*, uint16_t code) -> int16_t {
            said_->push_back(text != nullptr ? text : "");
            // The low four bits of the code are compared with the yes/no kind. A box of another
            // kind is acknowledged with 1 and takes nothing from the queue, so plain messages do
            // not shift the answers meant for later questions.
            if ((code & 0xF) != MSGBOX_YES_NO)
                return 1;
            // As with the port, an empty queue answers No, so a test that expects a replacement to
            // go through must queue a true first.
            const bool yes = !answers_->empty() && answers_->front();
            if (!answers_->empty())
                answers_->pop_front();
            return yes ? 1 : 0;
        });
        renderlib_SetPort(&port_);
        // Two directories are made for every folder number: the one kelFolder resolves an entry
        // into and the one FILE_GetFolderPathEx returns. The entry name "x" never becomes a file;
        // it is there to get a path whose parent is the wanted directory.
        for (int16_t folder :
             {int16_t{11}, int16_t{12}, int16_t{13}, int16_t{14}, int16_t{15}, int16_t{16}, int16_t{30}}) {
            std::string user;
            kelFolder(folder, "", "", 1, 31).GetEntryPath("x", user);
            std::filesystem::create_directories(std::filesystem::path(user).parent_path());
            std::filesystem::create_directories(FILE_GetFolderPathEx(folder, ""));
        }
        materials_ = FILE_GetFolderPathEx(11, "");
        textures_ = FILE_GetFolderPathEx(12, "");
        std::string user;
        kelFolder(11, "", "", 1, 31).GetEntryPath("x", user);
        userMaterials_ = std::filesystem::path(user).parent_path().string() + "/";
        // All four materials go into the same directory, so what makes Oak the user's and the
        // others the system's is the SysDefined key and not the place of the file. Counts in the
        // tests build on this set: four materials and, from the line after Oak, one decal.
        WriteItem(materials_ + "None.tsm", "<None>", "<None>", true, "Material");
        WriteItem(materials_ + "MetalChrome.tsm", "Metal", "Chrome", true, "Material");
        WriteItem(materials_ + "MetalBrass.tsm", "Metal", "Brass", true, "Material");
        WriteItem(materials_ + "WoodOak.tsm", "Wood", "Oak", false, "Material");
        WriteItem(FILE_GetFolderPathEx(15, "") + "SignsStop.tsd", "Signs", "Stop", true);
        std::filesystem::create_directories(std::filesystem::path(Settings()).parent_path());
        // The files above were written straight to disk, past the file manager. The folder list
        // cache is cleared so that a listing kept from earlier cannot hide them; tests that add
        // files by hand do the same before they open a window or dialog.
        FILE_ClearFolderListCache();
    }
    // The window is closed while its port is still set, and the port and the message hook are
    // taken away before the fixture's members die, since both lead into them. Resetting the
    // display preferences undoes the millimetre provider that one of the tests installs.
    void TearDown() override {
        renderlib_CloseOnExit(0);
        renderlib_SetPort(nullptr);
        msgbox_SetAnswerHook(nullptr);
        TXT_SetDisplayPrefsProvider({});
        FILE_ClearFolderListCache();
        GeneralWindowsTest::TearDown();
    }
    // Materials keep these keys under [Material], other items under [Info], which is why callers
    // writing a .tsm pass the section. The stream is a temporary, closed at the end of the
    // statement, so the file is complete on disk when the helper returns.
    static void WriteItem(const std::string& path, const std::string& category, const std::string& name,
                          bool system, const char* section = "Info") {
        std::ofstream(path) << "[" << section << "]\nCategory=" << category << "\nName=" << name
                            << "\nSysDefined=" << (system ? "TRUE" : "FALSE") << "\n";
    }
    // Writes a bitmap with every byte 90. Tests use it for its name and its size, not for its
    // look. The cast makes the byte count a size_t product, so it is not computed in int. A failed
    // ASSERT here leaves the helper only; the calling test goes on with the failure recorded.
    static void Picture(const std::string& path, int width, int height) {
        ImgPixels picture;
        picture.width = width;
        picture.height = height;
        picture.rgba.assign(static_cast<std::size_t>(width) * height * 4, 90);
        std::string message;
        ASSERT_TRUE(img_Write(path, IMG_BMP, picture, &message)) << message;
    }
    static std::string Settings() { return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS); }
    // Shows the window and lets waiting input be handled before the test looks at it. The
    // reference is to the program's one library window, not to an object of the test, so it must
    // not be used after renderlib_CloseOnExit.
    kelRenderLibraryDlgC& OpenWindow() {
        EXPECT_EQ(renderlib_Show(0, false), 1);
        kelRenderLibraryDlgC* w = renderlib_Window();
        EXPECT_NE(w, nullptr);
        win_FlushInput();
        return *w;
    }
    static std::vector<std::string> VisibleNames(const kelRenderLibraryDlgC& w) {
        std::vector<std::string> names;
        for (const auto& item : w.VisibleItems())
            names.push_back(item.name);
        return names;
    }
    // Choosing takes two steps: the drop-down's selection is set, then the selection event is sent
    // to the window, which is how the window learns of the choice. Leaving out the event would
    // change the control and not the list of visible items.
    static void Filter(kelRenderLibraryDlgC& w, const char* text) {
        auto* list = dynamic_cast<kelDropDownControl*>(w.FindControl(RENDERLIB_CATEGORIES));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SelectString(text)) << text;
        kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(&w, RENDERLIB_CATEGORIES, &chosen);
    }
    static void ChooseLibrary(kelRenderLibraryDlgC& w, const char* name) {
        auto* list = dynamic_cast<kelDropDownControl*>(w.FindControl(RENDERLIB_LIBRARIES));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SelectString(name)) << name;
        kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(&w, RENDERLIB_LIBRARIES, &chosen);
    }
    // Asks the control's own window for its state, so the answer is what the user would meet and
    // not what the dialog believes.
    static bool Enabled(kelDialog& d, int32_t id) {
        return IsWindowEnabled(d.FindControl(id)->GetHwnd()) != 0;
    }
    static std::string FileText(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Static because the message hook cannot carry the fixture with it. They are set again in
    // every SetUp, so each test gets its own vectors behind them.
    static inline std::vector<std::string>* said_ = nullptr;
    static inline std::deque<bool>* answers_ = nullptr;
    std::vector<std::string> boxes_;
    std::deque<bool> boxAnswers_;
    AnsweringPort port_;
    std::string materials_, userMaterials_, textures_;
};

// ---- The library window ----

TEST_F(RenderLibraryDialogs, TheLayoutKeyChoosesTheLayoutAndAMissingOneIsHorizontal) {
    // A missing key and an unknown value are different cases: no key gives the horizontal layout,
    // while "x" gives the vertical one. Treating unknown text as missing would break the last row.
    const struct {
        const char* stored;  // null: no key
        int32_t layout;
    } cases[] = {{nullptr, RENDERLIB_HORIZONTAL},
                 {"Vertical", RENDERLIB_VERTICAL},
                 {"Horizontal", RENDERLIB_HORIZONTAL},
                 {"x", RENDERLIB_VERTICAL}};
    for (const auto& c : cases) {
        {
            // The inner block ends the IniFile before the window is shown, so the key is settled
            // on disk by the time the window reads its layout.
            IniFile ini(Settings(), true);
            if (c.stored != nullptr)
                ini.WriteString("Render Library", "Layout", c.stored);
            else
                ini.DeleteEntry("Render Library", "Layout");
        }
        ASSERT_EQ(renderlib_Show(0, true), 1);
        EXPECT_EQ(renderlib_Window()->Layout(), c.layout) << (c.stored ? c.stored : "(none)");
        // Each case needs a window that reads the key afresh. Closing destroys the current one,
        // checked by the null pointer on the next line, and the next renderlib_Show builds
        // another.
        renderlib_CloseOnExit(0);
        EXPECT_EQ(renderlib_Window(), nullptr);
    }
}

TEST_F(RenderLibraryDialogs, SizingSnapsToWholeCellsAndSwitchesLayoutsWithTheirLimits) {
    kelRenderLibraryDlgC& w = OpenWindow();
    ASSERT_EQ(w.Layout(), RENDERLIB_HORIZONTAL);
    // A horizontal window is columns * 70 + 20 by rows * 70 + 41, a vertical one columns * 70 + 41
    // by rows * 70 + 62. Sizes go to the nearest cell, not down: 600 high leaves 538 pixels, or
    // 7.7 cells, and gives eight rows, while 400 wide leaves 359, or 5.1 cells, and gives five
    // columns.
    const struct {
        int16_t width, height;
        int32_t layout;
        int16_t snappedWidth, snappedHeight;
    } steps[] = {
        // Too narrow: five columns at least.
        {200, 100, RENDERLIB_HORIZONTAL, 5 * 70 + 20, 1 * 70 + 41},
        // More rows than columns: vertical, eight rows of five.
        {400, 600, RENDERLIB_VERTICAL, 5 * 70 + 41, 8 * 70 + 62},
        // Too low for the vertical layout: three rows at least, and it stays.
        {250, 100, RENDERLIB_VERTICAL, 3 * 70 + 41, 3 * 70 + 62},
        // Fewer rows than columns: back to horizontal.
        {800, 100, RENDERLIB_HORIZONTAL, 11 * 70 + 20, 1 * 70 + 41},
    };
    // The steps share one window and their order matters, since each starts in the layout the one
    // before left. 250x100 stays vertical only because the second step had switched to it: its
    // three rows are not fewer than its three columns.
    for (const auto& s : steps) {
        int16_t width = s.width, height = s.height;
        // SnapSize changes both numbers in place and may switch the layout, but the grid follows
        // only with Relayout, so rows and columns are checked after that call.
        w.SnapSize(&width, &height);
        EXPECT_EQ(w.Layout(), s.layout) << s.width << "x" << s.height;
        EXPECT_EQ(width, s.snappedWidth) << s.width << "x" << s.height;
        EXPECT_EQ(height, s.snappedHeight) << s.width << "x" << s.height;
        w.Relayout(width, height);
        EXPECT_GE(w.Layout() == RENDERLIB_HORIZONTAL ? w.Columns() : w.Rows(),
                  w.Layout() == RENDERLIB_HORIZONTAL ? 5 : 3);
        // The layout constants are also the ids of the two scroll bars, so looking up the current
        // layout as a control finds the bar that belongs to it.
        EXPECT_TRUE(IsWindowVisible(w.FindControl(w.Layout())->GetHwnd()));
    }
}

TEST_F(RenderLibraryDialogs, ScrollBarsAreDisabledWhenEveryItemFitsAndTheEmptyChoiceShowsUnderEveryFilter) {
    kelRenderLibraryDlgC& w = OpenWindow();
    ChooseLibrary(w, "Materials");
    // 370 by 111 pixels is the smallest horizontal grid, one row of five. The fixture's four
    // materials leave one cell free, and the four added below bring the list to eight, three more
    // than fit.
    int16_t width = 5 * 70 + 20, height = 70 + 41;
    w.SnapSize(&width, &height);
    w.Relayout(width, height);
    ASSERT_EQ(w.Rows() * w.Columns(), 5);
    ASSERT_EQ(w.VisibleItems().size(), 4u);
    EXPECT_FALSE(Enabled(w, RENDERLIB_HORIZONTAL)) << "four items fit in five cells";
    EXPECT_FALSE(Enabled(w, RENDERLIB_VERTICAL));
    for (int i = 0; i < 4; ++i) {
        auto* item = new kelMaterialSpec(nullptr);
        const std::string path = userMaterials_ + "Glass" + std::to_string(i) + ".tsm";
        WriteItem(path, "Glass", "Pane" + std::to_string(i), false, "Material");
        delete item;
        ASSERT_TRUE(w.AddSpec(new kelMaterialSpec(path.c_str())));
    }
    // All is chosen again after the additions so that the count covers the whole library: the
    // fixture's four and the four panes.
    Filter(w, IString_Text(RENDERLIB_STR_ALL).c_str());
    EXPECT_EQ(w.VisibleItems().size(), 8u);
    EXPECT_TRUE(Enabled(w, RENDERLIB_HORIZONTAL)) << "eight items do not fit in five cells";

    // Items are listed by category first and then by name: under the user filter the Glass panes
    // come before Wood's Oak although O sorts before P. The empty choice leads every list, even
    // the user's and Wood's, where neither its SysDefined flag nor its category would put it.
    const struct {
        std::string filter;
        std::vector<std::string> names;
    } filters[] = {
        {IString_Text(RENDERLIB_STR_SYSTEM), {"<None>", "Brass", "Chrome"}},
        {IString_Text(RENDERLIB_STR_USER), {"<None>", "Pane0", "Pane1", "Pane2", "Pane3", "Oak"}},
        {"Metal", {"<None>", "Brass", "Chrome"}},
        {"Wood", {"<None>", "Oak"}},
    };
    for (const auto& f : filters) {
        Filter(w, f.filter.c_str());
        EXPECT_EQ(VisibleNames(w), f.names) << f.filter;
    }
}

TEST_F(RenderLibraryDialogs, DeleteIsRefusedForSystemItemsAndAskedForTheUsersBeforeTheFileGoes) {
    kelRenderLibraryDlgC& w = OpenWindow();
    ChooseLibrary(w, "Materials");
    kelRenderSpecDB& materials = w.Materials();
    kelRenderSpec* chrome = materials.FindSpec("Metal", "Chrome");
    kelRenderSpec* oak = materials.FindSpec("Wood", "Oak");
    ASSERT_NE(chrome, nullptr);
    ASSERT_NE(oak, nullptr);
    // The menu is built for the hovered item, so the item is hovered first. The optional keeps two
    // outcomes apart: an empty one means the menu has no Delete entry at all, false means the
    // entry is there but disabled.
    const auto deleteEntry = [&w](kelRenderSpec* item) {
        w.UpdateHover(item);
        for (const RenderLibMenuEntry& e : w.MenuEntries(false))
            if (e.command == RenderLibCommand::Delete)
                return std::optional<bool>(e.enabled);
        return std::optional<bool>();
    };
    EXPECT_EQ(deleteEntry(chrome), std::optional<bool>(false)) << "a system item cannot be deleted";
    EXPECT_EQ(deleteEntry(oak), std::optional<bool>(true));

    // Asked, and No keeps the item and its file.
    const std::string oakFile = oak->GetFilePath();
    // Delete asks through the window's port, so the answer goes into port_.answers; one put in
    // boxAnswers_ would not reach it. The file path was copied beforehand because the item itself
    // goes with a Yes.
    port_.answers = {false};
    w.UpdateHover(oak);
    w.RunCommand(RenderLibCommand::Delete);
    ASSERT_EQ(port_.asked.size(), 1u) << "Delete asked nothing";
    EXPECT_NE(port_.asked[0].find("Oak"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(oakFile));
    EXPECT_EQ(materials.FindSpec("Wood", "Oak"), oak);
    // Yes removes both.
    port_.answers = {true};
    // No second UpdateHover is needed: the refused deletion left Oak hovered. From here on the oak
    // pointer must not be followed, which is why the checks look the item up again by category and
    // name.
    w.RunCommand(RenderLibCommand::Delete);
    EXPECT_FALSE(std::filesystem::exists(oakFile));
    EXPECT_EQ(materials.FindSpec("Wood", "Oak"), nullptr);
    EXPECT_EQ(w.Hovered(), nullptr);
    // A system item is refused without a question, whatever is asked of it.
    port_.asked.clear();
    // Calls the removal directly, past the disabled menu entry, to show that the refusal lies in
    // RemoveSpec itself and does not depend on the menu.
    EXPECT_FALSE(w.RemoveSpec(chrome));
    EXPECT_TRUE(port_.asked.empty());
    EXPECT_NE(materials.FindSpec("Metal", "Chrome"), nullptr);
}

// The materials' item menu offers Import Picture with or without a hovered
// item; it copies the picture the user picks into the textures folder, and a
// cancelled request copies nothing.
TEST_F(RenderLibraryDialogs, ImportPictureCopiesThePickedPictureIntoTheTextures) {
    kelRenderLibraryDlgC& w = OpenWindow();
    ChooseLibrary(w, "Materials");
    for (kelRenderSpec* hovered :
         {static_cast<kelRenderSpec*>(nullptr), w.Materials().FindSpec("Wood", "Oak")}) {
        w.UpdateHover(hovered);
        // Counted instead of flagged, so an entry offered twice would fail as surely as one that
        // is missing or disabled.
        int offered = 0;
        for (const RenderLibMenuEntry& e : w.MenuEntries(false))
            offered += e.command == RenderLibCommand::ImportPicture && e.enabled ? 1 : 0;
        EXPECT_EQ(offered, 1) << (hovered ? "over an item" : "over no item");
    }
    TempDir elsewhere;
    const std::string source = elsewhere.file("Marble.bmp");
    Picture(source, 4, 4);
    std::vector<int16_t> asked;
    std::string picked;
    // Stands in for the file request. It reads picked by reference, so one hook plays both runs:
    // while picked is empty it reports a cancel, and once it holds the source path it reports a
    // choice.
    imageimport_SetAsk([&](int16_t fileType, std::string* path) {
        asked.push_back(fileType);
        *path = picked;
        return !picked.empty();
    });
    w.RunCommand(RenderLibCommand::ImportPicture);
    EXPECT_FALSE(std::filesystem::exists(textures_ + "Marble.bmp")) << "a cancelled request copied a picture";
    picked = source;
    w.RunCommand(RenderLibCommand::ImportPicture);
    EXPECT_TRUE(std::filesystem::exists(textures_ + "Marble.bmp")) << "the picture is not among the textures";
    // Both runs asked exactly once, with file type 0, so the cancelled run did reach the request
    // and did not stop earlier for another reason.
    EXPECT_EQ(asked, (std::vector<int16_t>{0, 0}));
    // The hook refers to this test's locals and has to be removed before they go out of scope.
    imageimport_SetAsk({});
}

TEST_F(RenderLibraryDialogs, TheLibrariesAnswerBeforeTheWindowWasEverShown) {
    // The fixture's SetUp opens no window, and this check makes sure of it; otherwise the test
    // would prove nothing about libraries asked for early.
    ASSERT_EQ(renderlib_Window(), nullptr);
    kelRenderSpecDB* decals = renderlib_DecalLibrary();
    ASSERT_NE(decals, nullptr);
    EXPECT_EQ(decals->GetCount(), 1);
    // The search ignores letter case: "signs" and "STOP" find the item stored as Signs and Stop.
    // The add prompts lean on the same rule when they detect that a name is taken.
    EXPECT_NE(decals->FindSpec("signs", "STOP"), nullptr);
    ASSERT_NE(renderlib_Window(), nullptr);
    EXPECT_FALSE(renderlib_Window()->IsOpen()) << "serving a library showed the window";
    EXPECT_EQ(renderlib_MaterialLibrary()->GetCount(), 4);
    EXPECT_NE(renderlib_EnvMapLibrary(), nullptr);
}

// A library file that cannot be read is listed all the same, marked, and
// dropped or applied it changes nothing and says which file is damaged.
TEST_F(RenderLibraryDialogs, ADamagedItemIsListedAndRefusedWithAMessage) {
    const std::string broken = FILE_GetFolderPathEx(11, "") + "Broken.tsm";
    // The section header lacks its closing bracket, which makes the file unreadable as a library
    // item. Its Category line is not relied on, and the name expected below comes from the file
    // name without its extension.
    std::ofstream(broken) << "[Material\nCategory=Metal\n";
    FILE_ClearFolderListCache();
    kelRenderLibraryDlgC& w = OpenWindow();
    kelRenderSpec* damaged = nullptr;
    for (int i = 0; i < w.Materials().GetCount(); ++i)
        if (w.Materials().GetAt(i)->IsDamaged())
            damaged = w.Materials().GetAt(i);
    ASSERT_NE(damaged, nullptr) << "the damaged file is not listed";
    EXPECT_STREQ(damaged->GetName(), "Broken");
    // Messages from loading are dropped first, so the single box counted afterwards must come from
    // the drop.
    boxes_.clear();
    RenderLibDrop nothing;
    EXPECT_EQ(w.DropSpec(*damaged, nothing), 0);
    ASSERT_EQ(boxes_.size(), 1u) << "no message on use";
    EXPECT_NE(boxes_[0].find("Broken.tsm"), std::string::npos) << boxes_[0];
}

// The damaged item's cell shows a red cross along both its diagonals; the
// cell of a readable item beside it shows none.
TEST_F(RenderLibraryDialogs, ADamagedItemsCellShowsARedCross) {
    std::ofstream(FILE_GetFolderPathEx(11, "") + "Broken.tsm") << "[Material\nCategory=Metal\n";
    FILE_ClearFolderListCache();
    kelRenderLibraryDlgC& w = OpenWindow();
    ChooseLibrary(w, "Materials");
    // Two rows of five cells hold all five materials, the fixture's four and the broken one, so
    // both cells that are compared are on screen without scrolling.
    int16_t width = 5 * 70 + 20, height = 2 * 70 + 41;
    w.SnapSize(&width, &height);
    w.Relayout(width, height);
    Filter(w, IString_Text(RENDERLIB_STR_ALL).c_str());
    // The cell of each listed item, as the grid lays them out.
    const auto cellOf = [&w](const char* name) {
        // The scroll position counts items, not pixels, so it is added to the index directly and n
        // stays the number of the cell within the shown grid.
        const int first = w.ScrollPosition();
        for (int n = 0; first + n < static_cast<int>(w.VisibleItems().size()); ++n) {
            if (w.VisibleItems()[static_cast<std::size_t>(first + n)].name != name)
                continue;
            const bool across = w.Layout() == RENDERLIB_HORIZONTAL;
            const int row = across ? n % w.Rows() : n / w.Columns();
            const int column = across ? n / w.Rows() : n % w.Columns();
            if (n >= w.Rows() * w.Columns())
                break;
            return std::make_pair(w.GridRect().left + column * RENDERLIB_CELL,
                                  w.GridRect().top + row * RENDERLIB_CELL);
        }
        ADD_FAILURE() << name << " is not in the grid";
        return std::make_pair(-1, -1);
    };
    const auto broken = cellOf("Broken");
    const auto brass = cellOf("Brass");
    ASSERT_GE(broken.first, 0);
    ASSERT_GE(brass.first, 0);
    win_FlushInput();
    // Input is flushed first so that the grab shows the filtered list. The picture is of the whole
    // window, which is why the cell positions include the grid's own offset.
    const QImage shown = qwin_Widget(w.GetHwnd())->grab().toImage();
    // Whether a red pixel lies within a pixel of (x, y).
    const auto redNear = [&shown](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c = shown.pixelColor(x + dx, y + dy);
                if (c.red() > 180 && c.green() < 60 && c.blue() < 60)
                    return true;
            }
        return false;
    };
    // Points a quarter, half and three quarters along each diagonal of the
    // 70-pixel cell, 7 pixels in from its corners.
    for (const double t : {0.25, 0.5, 0.75}) {
        // At t = 0.25 along is 20 and back is 48, giving (20, 20) on one diagonal and (48, 20) on
        // the other. The second falls one pixel short of the line x + y = 69 because both values
        // are rounded down, and redNear's margin absorbs that.
        const int along = static_cast<int>(7 + t * 55);
        const int back = static_cast<int>(62 - t * 55);
        for (const auto& [x, y] : {std::make_pair(along, along), std::make_pair(back, along)}) {
            EXPECT_TRUE(redNear(broken.first + x, broken.second + y))
                << "no red at (" << x << ", " << y << ") of the damaged item's cell";
            EXPECT_FALSE(redNear(brass.first + x, brass.second + y))
                << "red at (" << x << ", " << y << ") of a readable item's cell";
        }
    }
}

// Off every face a dragged decal's preview stands at the pointer on the work
// plane (face -1), its wrap centre the diagonal of its picture behind it (1.0
// for a decal without a picture); dropped there it goes and nothing is kept.
TEST_F(RenderLibraryDialogs, DropsOnNothingChangeNothing) {
    // The decal is 8 by 6, so its diagonal is the square root of 64 + 36, the 10.0 expected for
    // Logo below. Stop names no picture and falls back to 1.0.
    std::ofstream(FILE_GetFolderPathEx(15, "") + "SignsLogo.tsd")
        << "[Info]\nCategory=Signs\nName=Logo\n[Decal]\nWidth=8\nHeight=6\nLogoMode=Image\n"
           "[Logo]\nImage.FileName=logo.bmp\n";
    Picture(textures_ + "logo.bmp", 8, 6);
    FILE_ClearFolderListCache();
    kelRenderLibraryDlgC& w = OpenWindow();
    kelRenderSpec* chrome = w.Materials().FindSpec("Metal", "Chrome");
    ASSERT_NE(chrome, nullptr);
    const int before = ModelList != nullptr ? ModelList->Count() : 0;
    // Both the model list and the undo list may be absent in this fixture. Counting an absent one
    // as zero lets the before and after values be compared either way.
    const auto undoSteps = [] { return undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountUndo() : 0; };
    const int16_t steps = undoSteps();
    RenderLibDrop nothing;
    EXPECT_EQ(w.DropSpec(*chrome, nothing), 0) << "a material dropped on nothing";
    const struct {
        const char* name;
        double diagonal;
    } decals[] = {{"Stop", 1.0}, {"Logo", 10.0}};
    for (const auto& c : decals) {
        kelRenderSpec* decal = w.Decals().FindSpec("Signs", c.name);
        ASSERT_NE(decal, nullptr) << c.name;
        RenderLibDrop offFace;
        offFace.point = Pt3D(3, 4, 5);
        offFace.normal = Pt3D(0, 1, 0);
        // The same call serves the whole drag. With RENDERLIB_DRAG_MOVE it places or moves the
        // preview; without the third argument, as further down, it is the drop itself, which must
        // also take the preview away. Both answer 0 here because no face was hit.
        EXPECT_EQ(w.DropDecal(*decal, offFace, RENDERLIB_DRAG_MOVE), 0) << c.name;
        const kelRenderDecal* preview = w.PreviewDecal();
        ASSERT_NE(preview, nullptr) << c.name << ": no preview off every face";
        EXPECT_EQ(preview->FaceId(), -1) << c.name;
        EXPECT_LT(Pt3D_Distance(preview->RefPts(0), offFace.point), 1e-9) << c.name << ": not at the pointer";
        EXPECT_LT(Pt3D_Distance(preview->Normal(), offFace.normal), 1e-9) << c.name << ": not on the plane";
        EXPECT_NEAR(preview->WrapRadius(), c.diagonal, 1e-9) << c.name << ": the size is not the picture's";
        EXPECT_EQ(w.DropDecal(*decal, offFace), 0) << c.name << ": a decal dropped off every face";
        EXPECT_EQ(w.PreviewDecal(), nullptr) << c.name << ": the preview outlived the drop";
    }
    EXPECT_EQ(ModelList != nullptr ? ModelList->Count() : 0, before) << "a preview decal was left behind";
    EXPECT_EQ(undoSteps(), steps) << "a drop on nothing recorded an undo step";
}

// A busy program takes a press on a cell and the held moves after it at
// once, the pointer long gone: the press is still taken at the cell it was
// made on (not where the pointer is when it is handled), and the one held
// move, ending far off the window, starts the drag of that cell's item and
// asks what lies under it. The release over no drawing window ends the drag.
TEST_F(RenderLibraryDialogs, APressAndAHeldMoveTakenLateDragTheCellPressed) {
    kelRenderLibraryDlgC& w = OpenWindow();
    ChooseLibrary(w, "Materials");
    const kelRect& grid = w.GridRect();
    // Twenty pixels in from the grid's corner is well inside the first 70-pixel cell, so ItemAt
    // and the press message below mean the same item.
    const int16_t cellX = static_cast<int16_t>(grid.left + 20), cellY = static_cast<int16_t>(grid.top + 20);
    kelRenderSpec* pressed = w.ItemAt(cellX, cellY);
    ASSERT_NE(pressed, nullptr) << "no item in the first cell";
    HWND window = w.GetHwnd();
    POINT far{-300, 400};
    ClientToScreen(window, &far);
    SetCursorPos(far.x, far.y);
    // SendMessage returns after the window has handled the message, so the state can be checked on
    // the next line without a flush. The position in the message is the cell, while the real
    // cursor is already elsewhere.
    SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cellX, cellY));
    EXPECT_EQ(w.Hovered(), pressed) << "the press was not taken at its cell";
    // The coordinates travel as 16-bit halves: -300 is sent as 65236 and comes back as -300 only
    // when read as a signed value. Read unsigned, the pointer would seem far to the right instead
    // of left of the window.
    SendMessage(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-300, 400));
    EXPECT_TRUE(w.Dragging()) << "the held move off the cell started no drag";
    EXPECT_EQ(port_.dropTargets, 1) << "the move's drop target was not asked for";
    SendMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(-300, 400));
    EXPECT_FALSE(w.Dragging()) << "the release did not end the drag";
}

// Update All Previews, run on the materials with the program's preview
// renderer: one step of the progress dialog per item that allows a preview
// (the library's empty choice has none), in library order. An item whose file
// went is named in a message and the others still get theirs; Esc or the
// dialog's Cancel stops between items with a beep, the pictures made so far
// kept. A render that fails where an earlier picture lies is no success: the
// old picture stays and the item is named, by Update All Previews and by
// Update Preview alike.
class PreviewSteps : public RenderSystemHooks {
  public:
    // Called by the render system as a run goes on, this counts the progress steps and brings in
    // the user's stop at a chosen one. The count is raised before the comparison, so stopAfter = 0
    // matches no step and means no stop.
    void FlushEvents() override {
        ++steps;
        if (steps == stopAfter && stop)
            stop();
    }
    int steps = 0;
    int stopAfter = 0;
    std::function<void()> stop;
};

TEST_F(RenderLibraryDialogs, UpdateAllPreviewsStepsThroughTheItemsNamesAFailureAndStopsOnEscOrCancel) {
    RenderPreviewPort renderer;
    // The renderer is a local of this test, so the port is cleared again on the last line, before
    // the object goes.
    renderspec_SetPreviewPort(&renderer);
    {
        IniFile ini(Settings(), true);
        ini.WriteBool("Render Library", "AllowUpdateAllPreviewImages", true);
    }
    const std::string brass = materials_ + "tsi/MetalBrass.bmp", chrome = materials_ + "tsi/MetalChrome.bmp",
                      oak = materials_ + "tsi/WoodOak.bmp";
    // The Cancel of the progress dialog clicked as the user clicks it.
    const auto clickCancel = [] {
        // Finds the progress dialog by its title among the visible top-level widgets and its
        // button by its caption, then clicks with the mouse, so the Cancel takes the path a user's
        // click takes. The flush delivers what the click set off before the run moves on.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->windowTitle() != QString::fromStdString(IString_Text(4385)))
                continue;
            for (QPushButton* button : top->findChildren<QPushButton*>())
                if (button->text() == QString::fromStdString(IString_Text(129)))
                    QTest::mouseClick(button, Qt::LeftButton);
        }
        win_FlushInput();
    };
    using C = RenderLibCommand;
    // Steps count the items the run came to, not its successes: with Oak's file gone the first
    // case still has three. Update Preview works without the progress dialog and has none. Where
    // old pictures lie on disk, made is true for all three in any case, so it is the named list
    // that tells a failed render from a good one.
    const struct {
        const char* what;
        C command;         // Update All Previews, or Update Preview on Chrome
        bool renders;      // the preview renderer installed (without it no render succeeds)
        bool oldPictures;  // the pictures of an earlier run on disk
        bool removeOak;    // the item's file deleted before the run
        int stopAfter;     // the step after which Esc or Cancel comes (0: none)
        bool escape;
        int steps;
        std::vector<bool> made;          // Brass, Chrome, Oak
        std::vector<std::string> named;  // the items the messages name
    } cases[] = {
        {"every item",
         C::UpdateAllPreviews,
         true,
         false,
         true,
         0,
         false,
         3,
         {true, true, false},
         {"Wood.Oak"}},
        {"Esc after the first",
         C::UpdateAllPreviews,
         true,
         false,
         false,
         1,
         true,
         1,
         {true, false, false},
         {}},
        {"Cancel after the second",
         C::UpdateAllPreviews,
         true,
         false,
         false,
         2,
         false,
         2,
         {true, true, false},
         {}},
        {"every item, no render over the old pictures",
         C::UpdateAllPreviews,
         false,
         true,
         false,
         0,
         false,
         3,
         {true, true, true},
         {"Metal.Brass", "Metal.Chrome", "Wood.Oak"}},
        {"Update Preview", C::UpdatePreview, true, false, false, 0, false, 0, {false, true, false}, {}},
        {"Update Preview, no render over the old picture",
         C::UpdatePreview,
         false,
         true,
         false,
         0,
         false,
         0,
         {true, true, true},
         {"Metal.Chrome"}},
    };
    for (const auto& c : cases) {
        // The cases share one folder, so the pictures are removed each time and laid down again
        // only where the case wants old ones. Oak's file is rewritten below for the same reason:
        // the first case deletes it.
        for (const std::string& picture : {brass, chrome, oak}) {
            std::filesystem::remove(picture);
            if (c.oldPictures)
                Picture(picture, 64, 64);
        }
        WriteItem(materials_ + "WoodOak.tsm", "Wood", "Oak", false, "Material");
        FILE_ClearFolderListCache();
        renderspec_SetPreviewPort(c.renders ? &renderer : nullptr);
        kelRenderLibraryDlgC& w = OpenWindow();
        ChooseLibrary(w, "Materials");
        // Removed after the window has loaded its library. The item is therefore still listed and
        // tried, and fails for want of its file, instead of missing from the run.
        if (c.removeOak)
            std::filesystem::remove(materials_ + "WoodOak.tsm");
        PreviewSteps steps;
        steps.stopAfter = c.stopAfter;
        // Esc is posted, so it waits in the queue until the run next handles messages, while
        // Cancel is clicked there and then. Both come from inside a step, after that step's item
        // was begun, which is why its picture still counts as made.
        if (c.stopAfter > 0)
            steps.stop =
                c.escape ? std::function<void()>([&w] { PostMessage(w.GetHwnd(), WM_KEYDOWN, VK_ESCAPE, 0); })
                         : std::function<void()>(clickCancel);
        ren_SetHooks(&steps);
        // The beep counter runs on for the whole program, so the case is judged by the difference
        // from here.
        const unsigned long beeps = qwin_BeepCount();
        boxes_.clear();
        // Update Preview works on the hovered item, so Chrome is hovered for it; Update All
        // Previews must not depend on one and gets none.
        w.UpdateHover(c.command == C::UpdatePreview ? w.Materials().FindSpec("Metal", "Chrome") : nullptr);
        bool offered = false;
        // The extended menu (Control held) with the settings' permission.
        for (const RenderLibMenuEntry& e : w.MenuEntries(true))
            offered = offered || (e.command == c.command && e.enabled);
        EXPECT_TRUE(offered) << c.what << ": the menu does not offer the command";
        w.RunCommand(c.command);
        // The hooks object lives for one turn of this loop and is taken out as soon as the command
        // is done.
        ren_SetHooks(nullptr);
        EXPECT_EQ(steps.steps, c.steps) << c.what;
        EXPECT_EQ((std::vector<bool>{std::filesystem::exists(brass), std::filesystem::exists(chrome),
                                     std::filesystem::exists(oak)}),
                  c.made)
            << c.what;
        // Names are gathered in the order of the messages, so comparing the lists also checks that
        // failures are told in library order. The box count on top of it rules out a message that
        // names no item, or one message naming two.
        std::vector<std::string> named;
        for (const std::string& said : boxes_)
            for (const char* item : {"Metal.Brass", "Metal.Chrome", "Wood.Oak"})
                if (said.find(item) != std::string::npos)
                    named.push_back(item);
        EXPECT_EQ(named, c.named) << c.what;
        EXPECT_EQ(boxes_.size(), c.named.size()) << c.what;
        EXPECT_EQ(qwin_BeepCount() - beeps, c.stopAfter > 0 ? 1u : 0u) << c.what << ": the stop's beep";
        EXPECT_TRUE(IsWindowEnabled(w.GetHwnd())) << c.what << ": the window stays disabled";
        // Closing makes the next case open a new window that reads the library from disk, with Oak
        // restored and no item hovered.
        renderlib_CloseOnExit(0);
    }
    renderspec_SetPreviewPort(nullptr);
}

// ---- Add to library ----

TEST_F(RenderLibraryDialogs, AnEnvironmentMapIsWrittenSortedWithItsPreviewAndASecondAddAsksAndRewrites) {
    EnvironmentMapRecord record;
    record.mapType = 3;
    record.images[0] = "Sky.bmp";
    // The script is laid down before the call because the prompt is modal: envmap_AddToLibrary
    // does not return until the prompt is closed, and the steps run inside its loop.
    Script({Type(ADDMAP_NAME, "Sky"), Press(KEL_ID_OK)});
    ASSERT_TRUE(envmap_AddToLibrary(record));
    kelRenderSpecDB* library = renderlib_EnvMapLibrary();
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(library->GetCount(), 1);
    // Map type 3 is filed under the category Fixed Cross, and the file is named from category and
    // name together, as the check of "Fixed Cross - Sky.tse" shows.
    kelRenderSpec* sky = library->FindSpec("Fixed Cross", "Sky");
    ASSERT_NE(sky, nullptr);
    const std::string path = sky->GetFilePath();
    EXPECT_EQ(std::filesystem::path(path).filename().string(), "Fixed Cross - Sky.tse");
    {
        IniFile ini(path, false);
        std::list<std::string> sections;
        ini.GetSectionNames(sections);
        std::vector<std::string> names(sections.begin(), sections.end());
        std::vector<std::string> sorted = names;
        // The sections are compared with a copy sorted without regard to letter case, so a plain
        // byte order, which puts capitals before small letters, would not do.
        std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        });
        EXPECT_EQ(names, sorted);
        EXPECT_EQ(ini.GetText("Info", "Category"), "Fixed Cross");
        EXPECT_EQ(ini.GetText("Info", "Name"), "Sky");
        EXPECT_EQ(ini.GetText("Preview", "GeomTSMFile"), "Environment.tsm");
        EXPECT_EQ(ini.GetText("PreviewBackground", "Type"), "graduated");
        // The top colour is stored as the text of a division and not as its result: 128/1.5 is
        // about 85.3, a darker shade of the bottom colour. A writer that worked the value out
        // first would fail here.
        EXPECT_EQ(ini.GetText("PreviewBackground", "top colour"), "128/1.5,128/1.5,0/1.5");
        EXPECT_EQ(ini.GetText("PreviewBackground", "bottom colour"), "128,128,0");
        EXPECT_TRUE(ini.HasSection("EnvironmentMap"));
    }
    // "sky" finds "Sky": the question, and Yes rewrites the file.
    record.images[0] = "Dawn.bmp";
    // This question is a message box, not one of the library window's, so its Yes goes into the
    // fixture's box queue. Without it the default No would keep the old file.
    boxAnswers_ = {true};
    boxes_.clear();
    Script({Type(ADDMAP_NAME, "sky"), Press(KEL_ID_OK)});
    ASSERT_TRUE(envmap_AddToLibrary(record));
    EXPECT_EQ(boxes_.size(), 1u) << "replacing asked nothing";
    EXPECT_EQ(library->GetCount(), 1) << "the library holds the map twice";
    EXPECT_NE(FileText(path).find("Dawn.bmp"), std::string::npos) << "the file was not rewritten";
}

TEST_F(RenderLibraryDialogs, UnsafeNamesAreRefusedInThePromptWhichStaysOpenAndWritesNothing) {
    EnvironmentMapRecord record;
    record.mapType = 4;
    const std::string longName(70, 'n');
    for (const std::string& name :
         {std::string("../../x"), std::string("a/b"), std::string("a\\b"), std::string("..")}) {
        // stayedOpen starts false and turns true only if the step after OK finds the prompt itself
        // in front, so a prompt that closed cannot pass. Cancel then ends the loop, and the call
        // has to answer false.
        boxes_.clear();
        bool stayedOpen = false;
        Script({Type(ADDMAP_NAME, name), Press(KEL_ID_OK), Look([&stayedOpen](kelDialog* d) {
                    stayedOpen = dynamic_cast<kelAddEnvMapToLibDlgC*>(d) != nullptr;
                }),
                Press(KEL_ID_CANCEL)});
        EXPECT_FALSE(envmap_AddToLibrary(record)) << name;
        EXPECT_TRUE(stayedOpen) << name;
        EXPECT_EQ(boxes_.size(), 1u) << name << ": no message";
    }
    // The field stops at 63 characters.
    std::string kept;
    // Seventy characters are typed and 63 kept. The buffer read into is 128 long, so the cut is
    // the field's own and not made by reading it back.
    Script({Type(ADDMAP_NAME, longName), Look([&kept](kelDialog* d) {
                char text[128] = "";
                d->GetItemText(ADDMAP_NAME, text, sizeof text);
                kept = text;
            }),
            Press(KEL_ID_CANCEL)});
    EXPECT_FALSE(envmap_AddToLibrary(record));
    EXPECT_EQ(kept.size(), 63u);
    // One count after all the attempts, the cancelled long name included. The search goes down
    // into subfolders, because a name such as "a/b" taken as a path would land in one.
    std::size_t files = 0;
    for (const auto& root : {FILE_GetFolderPathEx(30, "")})
        for (const auto& e : std::filesystem::recursive_directory_iterator(root))
            files += e.path().extension() == ".tse";
    EXPECT_EQ(files, 0u) << "a refused name wrote a file";
}

TEST_F(RenderLibraryDialogs, TheMaterialPromptOffersTheCategoriesRefusesSystemItemsAndRemembersTheCategory) {
    std::string category, name;
    // Starts true so that the check fails if the first step never runs. That step comes before a
    // name is typed, when OK has to be disabled.
    bool okBefore = true;
    Script({Look([&okBefore](kelDialog* d) {
                okBefore = IsWindowEnabled(d->FindControl(KEL_ID_OK)->GetHwnd());
            }),
            Look([](kelDialog* d) {
                auto* list = dynamic_cast<kelDropDownControl*>(d->FindControl(ADDMAT_CATEGORIES));
                list->SelectString("Metal");
                kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
                kelDialog::SendEvent(d, ADDMAT_CATEGORIES, &chosen);
            }),
            Type(ADDMAT_NAME, "chrome"), Press(KEL_ID_OK),  // a system item: refused
            Type(ADDMAT_NAME, "Steel"), Press(KEL_ID_OK)});
    RenderLibAddMaterialPrompt prompt;
    ASSERT_TRUE(prompt.Ask(&category, &name));
    EXPECT_FALSE(okBefore) << "OK was enabled without a name";
    EXPECT_EQ(category, "Metal");
    EXPECT_EQ(name, "Steel");
    EXPECT_EQ(boxes_.size(), 1u) << "replacing a system material was not refused";
    // Read back from the settings file after the prompt has closed, since the category is meant
    // for the next time the prompt opens.
    IniFile ini(Settings(), false);
    EXPECT_EQ(ini.GetText("AddMatToLib", "Category"), "Metal");
}

// ---- Environment-map settings ----

class EnvMapSettingsDialog : public RenderLibraryDialogs {
  protected:
    // The dialog works on the caller's record through the pointer, so the record has to outlive
    // it. The tests declare the record first, which makes it the last to be destroyed.
    void Open(kelLwEnvMapSettingsDlgC& d, EnvironmentMapRecord& record) {
        d.SetRecord(&record);
        Start(d);
    }
};

TEST_F(EnvMapSettingsDialog, OkNeedsThePicturesOfTheTypeAndForFixedTypesASize) {
    Picture(textures_ + "Sky.bmp", 4, 4);
    FILE_ClearFolderListCache();
    // Types 0 and 1 need all six faces, the others one. Types 1 and 3 also need a size when
    // autoFit is 0. An unfinished sum such as "1+" is no size, while "1.5" is one.
    const struct {
        int16_t type;
        int pictures;  // faces chosen, from face 0
        const char* size;
        bool complete;
    } cases[] = {
        {0, 5, "", false}, {0, 6, "", true}, {1, 6, "", false},   {1, 6, "2", true},
        {2, 0, "", false}, {2, 1, "", true}, {3, 1, "1+", false}, {3, 1, "1.5", true},
        {4, 1, "", true},  {5, 1, "", true}, {6, 0, "", false},   {6, 1, "", true},
    };
    for (const auto& c : cases) {
        EnvironmentMapRecord record;
        record.mapType = c.type;
        record.autoFit = 0;
        for (int i = 0; i < c.pictures; ++i)
            record.images[i] = "sky.BMP";  // letter case does not matter
        kelLwEnvMapSettingsDlgC d(0, DLG_MODAL);
        Open(d, record);
        if (c.size[0] == '\0')
            Erase(d, LWENV_SIZE);
        else
            Key(d, LWENV_SIZE, c.size);
        EXPECT_EQ(Enabled(d, KEL_ID_OK), c.complete) << "type " << c.type << " pictures " << c.pictures;
        EXPECT_EQ(Enabled(d, LWENV_ADD), c.complete) << "type " << c.type;
        // The third face's picture field is open only for types 0 and 1, the two that use six
        // pictures.
        EXPECT_EQ(Enabled(d, LWENV_PICTURE + 2), c.type <= 1) << "type " << c.type;
    }
}

TEST_F(EnvMapSettingsDialog, AnOversizedPictureUsedTwiceIsNamedOnceAndLeavesBothFaces) {
    Picture(textures_ + "Small.bmp", 8, 8);
    // The picture is 4097 pixels wide but one pixel high, so it is refused for its width alone,
    // however few pixels it holds.
    Picture(textures_ + "Huge.bmp", 4097, 1);
    FILE_ClearFolderListCache();
    EnvironmentMapRecord record;
    record.mapType = 0;
    // Huge.bmp stands on faces 1 and 4, so one bad file has to empty two places and still be told
    // once. The faces are complete, so OK is enabled, and the size is found out only after it is
    // pressed.
    for (int i = 0; i < 6; ++i)
        record.images[i] = i == 1 || i == 4 ? "Huge.bmp" : "Small.bmp";
    kelLwEnvMapSettingsDlgC d(0, DLG_MODAL);
    Open(d, record);
    ASSERT_TRUE(Enabled(d, KEL_ID_OK));
    Push(d, KEL_ID_OK);
    EXPECT_EQ(d.GetResult(), 1);
    ASSERT_EQ(boxes_.size(), 1u);
    const std::string& text = boxes_[0];
    EXPECT_NE(text.find("Huge.bmp"), std::string::npos);
    // The first and the last place of the name in the text are the same exactly when it appears
    // once.
    EXPECT_EQ(text.find("Huge.bmp"), text.rfind("Huge.bmp")) << "named twice: " << text;
    EXPECT_EQ(record.images[1], "");
    EXPECT_EQ(record.images[4], "");
    EXPECT_EQ(record.images[0], "Small.bmp");
}

TEST_F(EnvMapSettingsDialog, TheCentreAndTheSizeAreShownInTheDocumentUnitAndKeptInInches) {
    // The dialog takes its unit from this provider: one inch shows as 25.4 mm. The record stays in
    // inches, so the typed 50.8 is stored as 2 and 76.2 as 3. The provider must be set before the
    // dialog opens, and TearDown removes it.
    TXT_SetDisplayPrefsProvider([] {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = UNIT_MM;
        return prefs;
    });
    const std::string longName = std::string(56, 'p') + ".bmp";
    Picture(textures_ + longName, 4, 4);
    FILE_ClearFolderListCache();
    EnvironmentMapRecord record;
    record.mapType = 3;
    record.autoFit = 0;
    record.centre = Pt3D(1, 0, 0);
    record.size = 1.0;
    kelLwEnvMapSettingsDlgC d(0, DLG_MODAL);
    Open(d, record);
    double shown = 0.0, size = 0.0;
    ASSERT_EQ(d.GetItemDouble(LWENV_X, &shown), 1);
    EXPECT_NEAR(shown, 25.4, 1e-9);
    ASSERT_EQ(d.GetItemDouble(LWENV_SIZE, &size), 1);
    EXPECT_NEAR(size, 25.4, 1e-9);
    Key(d, LWENV_X, "50.8");
    // The record follows the typing, before OK. The last check of the test repeats this one after
    // OK, since converting a second time there would turn 2 inches into about 0.08.
    EXPECT_NEAR(record.centre.x, 2.0, 1e-12);
    Key(d, LWENV_SIZE, "76.2");
    EXPECT_NEAR(record.size, 3.0, 1e-12);
    // A 60-character picture name is kept whole.
    auto* list = dynamic_cast<kelFilesDropDownControl*>(d.FindControl(LWENV_PICTURE));
    ASSERT_NE(list, nullptr);
    int32_t index = -1;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        char text[256] = "";
        if (list->GetItemText(i, text, sizeof text) && longName == text)
            index = i;
    }
    ASSERT_GE(index, 0);
    Choose(d, LWENV_PICTURE, index);
    EXPECT_EQ(record.images[0], longName);
    Push(d, KEL_ID_OK);
    EXPECT_NEAR(record.centre.x, 2.0, 1e-12);
}

// The model's environment opened, a library item added from it, then Cancel:
// the library holds the new item and the model is as it was, without the
// render settings the dialog read it from (it had none).
TEST_F(EnvMapSettingsDialog, CancelAfterAddToLibraryLeavesTheModelUntouched) {
    Picture(textures_ + "Sky.bmp", 4, 4);
    FILE_ClearFolderListCache();
    EntListClass model(EntListOwnership::Owning);
    EntListClass* saved = ModelList;
    // The program's model list is swapped for an empty local one, so anything the dialog leaves
    // behind is easy to count. It has to be put back before the local list is destroyed, which is
    // the last line of the test.
    ModelList = &model;
    ASSERT_EQ(rend_GetModelRenderProps(false), nullptr);
    int32_t typeIndex = -1, pictureIndex = -1;
    // Runs inside the dialog's loop. A failed ASSERT ends this step only, so pictureIndex starts
    // at -1 and is checked after the call to show that the picture was really found.
    Script({Look([&](kelDialog* d) {
                auto* types = dynamic_cast<kelDropDownControl*>(d->FindControl(LWENV_TYPE));
                auto* pictures = dynamic_cast<kelFilesDropDownControl*>(d->FindControl(LWENV_PICTURE));
                ASSERT_NE(types, nullptr);
                ASSERT_NE(pictures, nullptr);
                typeIndex = 2;  // one picture completes the map
                Choose(*d, LWENV_TYPE, typeIndex);
                for (int32_t i = 0; i < pictures->GetCount(); ++i) {
                    char text[256] = "";
                    if (pictures->GetItemText(i, text, sizeof text) && std::string(text) == "Sky.bmp")
                        pictureIndex = i;
                }
                Choose(*d, LWENV_PICTURE, pictureIndex);
            }),
            Press(LWENV_ADD), Type(ADDMAP_NAME, "Sky"), Press(KEL_ID_OK), Press(KEL_ID_CANCEL)});
    // Answers 1 although the script's last press is Cancel, so the result says nothing about
    // whether the edit was kept. That is judged from the model: no render settings and no
    // entities.
    EXPECT_EQ(envmap_EditModelEnvironment(), 1);
    ASSERT_GE(pictureIndex, 0) << "the textures list lacks the picture";
    kelRenderSpecDB* library = renderlib_EnvMapLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->GetCount(), 1) << "Add to Library wrote no item";
    EXPECT_EQ(rend_GetModelRenderProps(false), nullptr) << "Cancel left render settings in the model";
    EXPECT_EQ(model.Count(), 0);
    ModelList = saved;
}

// ---- The environment-map and zebra dialog ----

class EnvMapZebraDialog : public RenderLibraryDialogs {
  protected:
    // The base SetUp comes first, as it sets up the folders and hooks this one builds on. The
    // three stripe pictures must be in the environment-map folder before a dialog asks for them,
    // as the stripes page loads them by name.
    void SetUp() override {
        RenderLibraryDialogs::SetUp();
        folder_ = FILE_GetFolderPathEx(ENVMAP_FOLDER, "");
        std::filesystem::create_directories(folder_);
        for (const char* name : {"ZebraMediumH.bmp", "ZebraMediumV.bmp", "ZebraThinH.bmp"})
            Picture(folder_ + name, 4, 4);
        FILE_ClearFolderListCache();
    }
    static EnvMapSettings ColourRecord(uint8_t red, uint8_t green, uint8_t blue) {
        EnvMapSettings record;
        record.shaderType = ENVMAP_SHADER_COLOR;
        record.red = red;
        record.green = green;
        record.blue = blue;
        return record;
    }
    // A missing or different control counts as not ticked, so a wrong id fails an EXPECT_TRUE
    // instead of crashing the test.
    static bool Ticked(kelDialog& d, int32_t id) {
        auto* radio = dynamic_cast<kelRadioBtnControl*>(d.FindControl(id));
        return radio != nullptr && radio->IsChecked();
    }
    std::string folder_;
};

TEST_F(EnvMapZebraDialog, AnUnsetThicknessTicksTheMediumStripesAndIsStoredAsMedium) {
    EnvMapSettings record;
    record.shaderType = ENVMAP_SHADER_STRIPES;
    record.attributeNumber = 0;
    // The unset level -1 becomes 2, the medium stripes, in the working copy at once. The level is
    // also the offset of its radio button from ENVDLG_THICKNESS, and orientation 1 picks the
    // picture whose name ends in H.
    record.thicknessLevel = -1;
    record.stripesOrientation = 1;
    kelEnvMapDlg d(record, nullptr, 0, DLG_MODAL);
    Start(d);
    ASSERT_EQ(d.CurrentPage(), &d.ZebraPage());
    EXPECT_TRUE(Ticked(d, ENVDLG_THICKNESS + 2));
    EXPECT_EQ(d.Working().thicknessLevel, 2);
    ASSERT_TRUE(d.Working().picture != nullptr);
    EXPECT_EQ(d.Working().picture->source, "ZebraMediumH.bmp");
    // Choosing the thin stripes rebuilds the picture at once.
    auto* thin = dynamic_cast<kelRadioBtnControl*>(d.FindControl(ENVDLG_THICKNESS + 1));
    ASSERT_NE(thin, nullptr);
    // Setting the check alone does not tell the dialog; the click event sent after it does, and
    // the page then replaces both level and picture.
    thin->SetCheck(true);
    kelEventRadioBtn clicked(KEL_RADIO_CLICKED);
    kelDialog::SendEvent(&d, ENVDLG_THICKNESS + 1, &clicked);
    EXPECT_EQ(d.Working().thicknessLevel, 1);
    EXPECT_EQ(d.Working().picture->source, "ZebraThinH.bmp");
    // Cancel leaves the caller's record as it was.
    Push(d, KEL_ID_CANCEL);
    EXPECT_EQ(d.GetResult(), 0);
    // The dialog edits its own working copy, so after Cancel the caller still has -1 and not the 2
    // or the 1 that were set meanwhile.
    EXPECT_EQ(record.thicknessLevel, -1);
}

TEST_F(EnvMapZebraDialog, ATypedComponentAbove255Gives255) {
    const EnvMapSettings record = ColourRecord(10, 0, 0);
    kelEnvMapDlg d(record, nullptr, 0, DLG_MODAL);
    Start(d);
    ASSERT_NE(d.CurrentPage(), nullptr);
    EXPECT_EQ(d.CurrentPage()->PageId(), 3);
    ASSERT_TRUE(d.Working().picture != nullptr);
    EXPECT_EQ(d.Working().picture->width, 256);
    Key(d, ENVDLG_RED, "300");
    // 300 is held at the end of the range. Cut to eight bits it would be 44. The slider, one id
    // after its field, and the picture's first red byte must follow at once.
    EXPECT_EQ(d.Working().red, 255);
    auto* slider = dynamic_cast<kelSliderControl*>(d.FindControl(ENVDLG_RED + 1));
    uint16_t position = 0;
    ASSERT_TRUE(slider->GetPos(&position));
    EXPECT_EQ(position, 255);
    EXPECT_EQ(d.Working().picture->rgba[0], 255);
}

TEST_F(EnvMapZebraDialog, TheImagePageSelectsTheStoredNameOrNoImage) {
    Picture(folder_ + "Beach.bmp", 4, 4);
    Picture(folder_ + "Studio.bmp", 4, 4);
    FILE_ClearFolderListCache();
    // The name decides and not the stored place. The folder holds five pictures, so going by place
    // would give Gone.bmp, stored with 3, a picture nobody chose; instead the dialog shows no
    // image and sets the name to "None".
    const struct {
        const char* stored;
        int32_t storedIndex;  // the place the name had when it was chosen
        const char* shown;    // null: the no-image entry
    } cases[] = {{"Studio.bmp", 2, "Studio.bmp"}, {"Gone.bmp", 3, nullptr}};
    for (const auto& c : cases) {
        EnvMapSettings record;
        record.shaderType = ENVMAP_SHADER_FILE;
        record.fileName = c.stored;
        record.fileChoice = c.storedIndex;
        kelEnvMapDlg d(record, nullptr, 0, DLG_MODAL);
        Start(d);
        char text[256] = "";
        auto* files = dynamic_cast<kelFilesDropDownControl*>(d.FindControl(ENVDLG_FILES));
        ASSERT_NE(files, nullptr);
        const bool file = files->GetSelFileName(text, sizeof text);
        if (c.shown != nullptr) {
            EXPECT_TRUE(file) << c.stored;
            EXPECT_STREQ(text, c.shown);
            EXPECT_EQ(d.Working().fileName, c.shown);
            ASSERT_TRUE(d.Working().picture != nullptr);
        } else {
            EXPECT_FALSE(file) << c.stored << " selected " << text;
            EXPECT_EQ(d.Working().fileName, "None");
            EXPECT_EQ(d.Working().picture, nullptr);
        }
    }
}

TEST_F(EnvMapZebraDialog, TheTypeRowHoldsItsOneChoiceAndAPreviewShapeRestartsTheCountdown) {
    const EnvMapSettings record = ColourRecord(40, 0, 0);
    kelEnvMapDlg d(record, nullptr, 0, DLG_MODAL);
    Start(d);
    char text[128] = "";
    d.GetItemText(ENVDLG_TYPE_LABEL, text, sizeof text);
    EXPECT_EQ(std::string(text), IString_Text(mattext::kClassLabel));
    // Gives the selected place and text as a pair, or -1 and an empty text when nothing is
    // selected, so one comparison checks both.
    const auto selected = [&d](int32_t id) {
        auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id));
        int32_t index = -1;
        char item[64] = "";
        if (list == nullptr || !list->GetCurSel(&index, item, sizeof item))
            return std::make_pair(int32_t{-1}, std::string());
        return std::make_pair(index, std::string(item));
    };
    auto* type = dynamic_cast<kelDropDownControl*>(d.FindControl(ENVDLG_TYPE));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetCount(), 1);
    EXPECT_EQ(selected(ENVDLG_TYPE), std::make_pair(0, IString_Text(ENVDLG_STR_ENVIRONMENT_MAP)));
    auto* shapes = dynamic_cast<kelDropDownControl*>(d.FindControl(ENVDLG_PREVIEW_SHAPE));
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(shapes->GetCount(), 6);
    EXPECT_EQ(selected(ENVDLG_PREVIEW_SHAPE), std::make_pair(0, IString_Text(mattext::kCone)));
    const auto caption = [&d] {
        char t[80] = "";
        d.GetItemText(ENVDLG_UPDATE, t, sizeof t);
        return std::string(t);
    };
    const std::string update = caption();
    // The caption gets the remaining time in seconds added. Pressing Update, next, does the update
    // at once and takes the figure away again.
    ClickBox(d, ENVDLG_AUTO_UPDATE);
    EXPECT_EQ(caption(), update + " 1.0") << "ticking auto-update while changed starts the countdown";
    Push(d, ENVDLG_UPDATE);
    EXPECT_EQ(caption(), update);
    // Kept to compare by pointer: an equal pointer afterwards shows that the picture was not
    // rebuilt, and not only that it looks the same.
    const auto picture = d.Working().picture;
    // A preview shape counts as a change; the working record stays as it was.
    Choose(d, ENVDLG_PREVIEW_SHAPE, 4);
    EXPECT_EQ(selected(ENVDLG_PREVIEW_SHAPE), std::make_pair(4, IString_Text(mattext::kSphere)));
    EXPECT_EQ(caption(), update + " 1.0");
    // The timer counts tenths of a second, so 10 left is the 1.0 in the caption.
    EXPECT_EQ(d.Timer().Countdown(), 10);
    EXPECT_EQ(d.Working().picture, picture);
    // A choice of no item, in either drop-down, goes back to the first item
    // and changes nothing.
    for (const int32_t id : {ENVDLG_PREVIEW_SHAPE, ENVDLG_TYPE}) {
        // Update is pressed first to clear any running countdown. A figure in the caption after
        // the empty choice could then only come from that choice.
        Push(d, ENVDLG_UPDATE);
        Choose(d, id, -1);
        EXPECT_EQ(selected(id).first, 0) << id;
        EXPECT_EQ(caption(), update) << id << ": no countdown for no choice";
        EXPECT_EQ(d.Working().picture, picture) << id;
        EXPECT_EQ(d.Working().red, 40) << id;
    }
    Push(d, KEL_ID_OK);
    EXPECT_EQ(d.GetResult(), 1);
}

TEST_F(EnvMapZebraDialog, TheCountdownEndsWithTheWorkingPictureInThePreviewAndThePlainCaption) {
    const EnvMapSettings record = ColourRecord(200, 30, 10);
    kelEnvMapDlg d(record, nullptr, 0, DLG_MODAL);
    Start(d);
    char plain[80] = "";
    d.GetItemText(ENVDLG_UPDATE, plain, sizeof plain);
    // Reads the pixel in the middle of the preview from a grab of the window. Green and blue stay
    // 30 and 10 throughout the test, so checking them on every call shows that the picture is the
    // record's, and red alone tells which state is shown.
    const auto previewRed = [&d] {
        win_FlushInput();
        kelRect r;
        EXPECT_NE(d.GetItemRect(ENVDLG_PREVIEW, &r), 0);
        const QImage shown = qwin_Widget(d.GetHwnd())->grab().toImage();
        const QColor middle = shown.pixelColor(r.left + r.Width() / 2, r.top + r.Height() / 2);
        // The picture is scaled into the group: a component may move a little.
        EXPECT_NEAR(middle.green(), 30, 4);
        EXPECT_NEAR(middle.blue(), 10, 4);
        return middle.red();
    };
    EXPECT_NEAR(previewRed(), 200, 4) << "the opening shows the record's picture";
    ClickBox(d, ENVDLG_AUTO_UPDATE);
    // Another category and back restart the countdown.
    const auto category = [&d](int32_t index) {
        auto* list = dynamic_cast<kelBaseListControl*>(d.FindControl(ENVDLG_CATEGORIES));
        ASSERT_NE(list, nullptr);
        list->SetCurSel(index);
        kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(&d, ENVDLG_CATEGORIES, &chosen);
    };
    category(2);
    EXPECT_EQ(d.Working().shaderType, ENVMAP_SHADER_STRIPES);
    category(1);
    EXPECT_EQ(d.Working().shaderType, ENVMAP_SHADER_COLOR);
    Key(d, ENVDLG_RED, "60");
    EXPECT_EQ(d.Working().red, 60);
    EXPECT_NEAR(previewRed(), 200, 4) << "the preview waits for the countdown";
    char text[80] = "";
    // The timer's firings are sent by hand, so nothing waits on a clock. The loop checks 1.0 down
    // to 0.2 and fires nine times; the tenth firing, after it, ends the countdown, brings the
    // plain caption back and puts red 60 into the preview.
    for (int firing = 10; firing > 1; --firing) {
        d.GetItemText(ENVDLG_UPDATE, text, sizeof text);
        char expected[80];
        std::snprintf(expected, sizeof expected, "%s %2.1lf", plain, firing / 10.0);
        EXPECT_STREQ(text, expected);
        d.Timer().Notify(kelTimer::kFired);
    }
    d.Timer().Notify(kelTimer::kFired);
    d.GetItemText(ENVDLG_UPDATE, text, sizeof text);
    EXPECT_STREQ(text, plain);
    EXPECT_NEAR(previewRed(), 60, 4) << "the countdown's end shows the working picture";
    Push(d, KEL_ID_CANCEL);
    EXPECT_EQ(record.red, 200);
}

// ---- Ambient light ----

TEST_F(RenderLibraryDialogs, TheAmbientDialogOpensOnItsValuesStoresTypedOnesOnOkAndCancelKeepsThem) {
    Color8 colour(255, 255, 255);
    double intensity = 0.2;
    {
        kelLightSourcePropsDlgC d(&colour, &intensity, 0, DLG_MODAL);
        Start(d);
        auto* slider = dynamic_cast<kelSliderControl*>(d.FindControl(AMBIENT_INTENSITY_SLIDER));
        ASSERT_NE(slider, nullptr);
        uint16_t position = 0;
        ASSERT_TRUE(slider->GetPos(&position));
        // The slider runs in hundredths: 0.2 stands at 20. A typed 2.5 would be 250 and stops at
        // 100, while the intensity itself is kept as 2.5, as the check after OK shows.
        EXPECT_EQ(position, 20);
        Key(d, AMBIENT_INTENSITY, "2.5");
        ASSERT_TRUE(slider->GetPos(&position));
        EXPECT_EQ(position, 100) << "the slider stops at its end";
        // The fields of the three components lie three ids apart, each with its slider one id
        // further on: red + 3 is green, red + 6 blue and red + 7 blue's slider. 300 becomes 255,
        // where its low eight bits would give 44.
        Key(d, AMBIENT_RED + 3, "300");
        EXPECT_EQ(d.WorkingColour().green, 255) << "300 kept its low eight bits";
        Key(d, AMBIENT_RED + 6, "128");
        auto* blue = dynamic_cast<kelSliderControl*>(d.FindControl(AMBIENT_RED + 7));
        ASSERT_TRUE(blue->GetPos(&position));
        EXPECT_EQ(position, 128);
        Push(d, KEL_ID_OK);
        EXPECT_EQ(d.GetResult(), 1);
    }
    EXPECT_DOUBLE_EQ(intensity, 2.5);
    EXPECT_EQ(colour.blue, 128);
    EXPECT_EQ(colour.green, 255);
    // A copy of the colour as OK left it. The second dialog is typed into and cancelled, so red
    // must still be 255 and not 3, and the intensity 2.5 and not 0.7.
    const Color8 kept = colour;
    {
        kelLightSourcePropsDlgC d(&colour, &intensity, 0, DLG_MODAL);
        Start(d);
        Key(d, AMBIENT_INTENSITY, "0.7");
        Key(d, AMBIENT_RED, "3");
        Push(d, KEL_ID_CANCEL);
        EXPECT_EQ(d.GetResult(), 0);
    }
    EXPECT_DOUBLE_EQ(intensity, 2.5);
    EXPECT_EQ(colour.red, kept.red);
    // Without the values the dialog ends at once.
    kelLightSourcePropsDlgC none(nullptr, &intensity, 0, DLG_MODAL);
    Start(none);
    EXPECT_TRUE(none.IsFinished());
    EXPECT_EQ(none.GetResult(), 0);
}

}  // namespace
}  // namespace torvex::test

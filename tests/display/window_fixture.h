// The drawing-window table's test set-up: the application state, the render
// settings in a temporary folder, recording window services, and either the
// real frame with its MDI area (Qt offscreen) or a scripted window system that
// makes no windows at all.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_system.h"
#include "modeling/display/window/window_table.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_services.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/base/language_file.h"
#include "tests/support/folder_roots.h"
#include "tests/support/program_texts.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {

// Window services that record what the table asked, as readable lines, and
// answer the popup menus from a script.
class RecordingWindowServices : public WindowServices,
                                public MessagePort,
                                public StatusPort,
                                public SelectionPort,
                                public DesignExplorerPort {
  public:
    // The latest state is kept per menu and item and is not added to calls, so tests that look at
    // calls.back() are not disturbed by menu updates.
    void EnableMenuItem(int16_t menu, int16_t item, bool enabled) override {
        enabled_[{menu, item}] = enabled;
    }
    void CheckMenuItem(int16_t menu, int16_t item, bool checked) override {
        checked_[{menu, item}] = checked;
    }
    void SetMainMenuBarActive(bool main) override {
        mainBarActive = main;
        calls.push_back(main ? "main bar" : "second bar");
    }
    // The items are copied so that a test can look at them after the menu has closed. The answer
    // must be set in menuAnswer before the code that opens the menu runs; 0 stands for choosing
    // nothing.
    int16_t TrackMenu(const std::vector<WindowMenuItem>& items, int16_t windowId, int16_t, int16_t) override {
        lastMenu = items;
        lastMenuWindow = windowId;
        return menuAnswer;
    }
    int MessageBox(int kind, const std::string& text, const std::string& title) override {
        // Kind, text and title become one line, such as "message 1 gWindows[] Array FULL! /
        // Internal Error", which tests compare as a whole.
        calls.push_back("message " + std::to_string(kind) + " " + text + " / " + title);
        return 98;
    }
    void ui_ShowStatus(int16_t kind, int16_t, const char* text) override {
        // A null text is recorded as an empty one, because a std::string cannot be joined with a
        // null pointer.
        calls.push_back("status " + std::to_string(kind) + " " + (text != nullptr ? text : ""));
    }
    void LeaveCurrentTool() override { ++leaveTool; }
    void DeselectAll(bool) override { ++deselect; }
    bool EditBarExists() const override { return editBar; }
    int16_t EditBarClick(int16_t, int16_t x, int16_t y) override {
        calls.push_back("edit bar click " + std::to_string(x) + "," + std::to_string(y));
        // A fixed answer that differs from the 0 and 1 expected of the status area itself, so a
        // test can tell that a click was passed on to the edit bar.
        return 7;
    }
    // Without layerPage the answer is false and the outputs stay as they were. With it, each
    // output that is not null is filled from page, so callers may ask for just some of the values.
    bool LayerPage(int16_t* root, int* mask, int16_t* selected) override {
        if (!layerPage)
            return false;
        if (root != nullptr)
            *root = page.filter;
        if (mask != nullptr)
            *mask = page.mask;
        if (selected != nullptr)
            *selected = page.selectedItem;
        return true;
    }
    bool ShowLayerManager(bool) override {
        calls.push_back("layer manager");
        return true;
    }
    void ManagePopups(int operation) override { calls.push_back("popups " + std::to_string(operation)); }
    void ClearDocumentColors() override { calls.push_back("document colours cleared"); }
    void ResetKernelIds() override { calls.push_back("kernel ids reset"); }
    void CollapseAllDialogs() override { calls.push_back("dialogs rolled up"); }

    // An item that was not reported yet reads as disabled. EXPECT_FALSE(Enabled(...)) therefore
    // also holds for an untouched item; Known() tells the two apart.
    bool Enabled(int16_t menu, int16_t item) const {
        auto it = enabled_.find({menu, item});
        return it != enabled_.end() && it->second;
    }
    bool Known(int16_t menu, int16_t item) const { return enabled_.count({menu, item}) != 0; }

    // One list for the calls of all the ports this class implements, in the order they arrive, so
    // the order between different ports can be checked too.
    std::vector<std::string> calls;
    bool mainBarActive = true;
    int leaveTool = 0;
    int deselect = 0;
    bool editBar = false;
    bool layerPage = false;
    // The layer page's root, kind mask and selected layer.
    struct {
        int16_t filter = 0;
        int mask = 255;
        int16_t selectedItem = 0;
    } page;
    std::vector<WindowMenuItem> lastMenu;
    // The start value must differ from 0, since 0 is what a dialog's menu is expected to pass.
    int16_t lastMenuWindow = -99;
    int16_t menuAnswer = 0;

  private:
    std::map<std::pair<int16_t, int16_t>, bool> enabled_;
    std::map<std::pair<int16_t, int16_t>, bool> checked_;
};

// A window system without windows: ids from 1 up, client rectangles as
// stored, every move and size recorded.
class ScriptedWindowSystem : public WindowSystem {
  public:
    // A refusal comes before the record or nextId is touched, so the table sees a plain failure.
    // Otherwise the new id is written to record.index and the record's rectangle becomes the
    // client rectangle.
    bool CreateSystemWindow(TableWindowRecord& record) override {
        if (refuse)
            return false;
        // Ids count up and are not used again after a window is destroyed, so an id in destroyed
        // names exactly one window.
        record.index = nextId++;
        rects[record.index] = {record.left, record.top, record.right, record.bottom};
        return true;
    }
    void DestroySystemWindow(int16_t id) override {
        rects.erase(id);
        destroyed.push_back(id);
    }
    // An unknown id gives false and leaves *rect alone. find() is used because operator[] would
    // add an entry, which this const method cannot do.
    bool GetClientRect(int16_t id, WinScreenRect* rect) const override {
        auto it = rects.find(id);
        if (it == rects.end())
            return false;
        *rect = it->second;
        return true;
    }
    bool GetFrameRect(WinScreenRect* rect) const override {
        *rect = frame;
        return true;
    }
    void MoveClientTo(int16_t id, int16_t x, int16_t y) override {
        WinScreenRect& r = rects[id];
        // The new values are worked out from the old rectangle before it is overwritten, so width
        // and height are kept. A client at x 38..1021 moved to x = 60 ends at 60 + 983 = 1043.
        r = {x, y, static_cast<int16_t>(x + r.right - r.left), static_cast<int16_t>(y + r.bottom - r.top)};
        calls.push_back("move " + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void SizeClient(int16_t id, int16_t width, int16_t height) override {
        // The top left corner stays and right and bottom follow from it. A client at 200,100 sized
        // to 12x150 becomes 200..212 by 100..250; moving it to 288,100 afterwards gives 288..300.
        WinScreenRect& r = rects[id];
        r.right = static_cast<int16_t>(r.left + width);
        r.bottom = static_cast<int16_t>(r.top + height);
        calls.push_back("size " + std::to_string(id) + " " + std::to_string(width) + "x" +
                        std::to_string(height));
    }
    void SetPortWindow(int16_t id, int16_t mode) override {
        // Mode 0 is left out of the list, so that the entry a test looks for, such as "port 1 mode
        // 2", is not buried among others.
        if (mode != 0)
            calls.push_back("port " + std::to_string(id) + " mode " + std::to_string(mode));
    }
    void SetTitle(int16_t id, const std::string& title) override { titles[id] = title; }
    bool IsIconic(int16_t) const override { return false; }
    WinScreenRect DesktopRect(bool workArea) const override { return workArea ? work : mdiArea; }
    // Adds the client's top left corner to the point in place; for an id without a rectangle the
    // point is left unchanged.
    void ClientToScreen(int16_t id, int16_t* x, int16_t* y) const override {
        auto it = rects.find(id);
        if (it != rects.end()) {
            *x = static_cast<int16_t>(*x + it->second.left);
            *y = static_cast<int16_t>(*y + it->second.top);
        }
    }
    void SetBackground(int16_t, const Color8&) override {}

    int16_t nextId = 1;
    bool refuse = false;
    std::map<int16_t, WinScreenRect> rects;
    std::map<int16_t, std::string> titles;
    std::vector<int16_t> destroyed;
    std::vector<std::string> calls;
    // Right and bottom of the work area are its last column and row, so 0..1279 is 1280 wide. The
    // frame below is given by its size instead, with 1280 and 1024 one past the end.
    WinScreenRect work{0, 0, 1279, 1023};
    // Starts at 7 rather than 0, so a placement that forgets to add the area's left edge gives a
    // wrong number: the first drawing window must start at 7 + 31 = 38.
    WinScreenRect mdiArea{7, 0, 1021, 700};
    WinScreenRect frame{0, 0, 1280, 1024};
};

// The English texts the window table shows, and the standard views' names
// (every view needs its own name).
inline std::string WindowLanguageFile() {
    // Must have room for the highest id below, 4626, as the indexing is not checked. Texts without
    // a record stay empty.
    std::vector<std::string> texts(4700);
    const std::vector<LanguageRecord> records = {
        {563, "View"},       {565, "Top"},        {566, "Front"},        {567, "Isometric"},
        {568, "Trimetric"},  {598, "No window"},  {604, " [Read-Only]"}, {605, "Untitled"},
        {607, "Trackball"},  {1742, "Layers..."}, {2139, "Bottom"},      {3466, "New Layer"},
        {4012, "Left"},      {4013, "Right"},     {4014, "Back"},        {4621, "Flyout"},
        {4622, "Palette"},   {4623, "Top edge"},  {4624, "Right edge"},  {4625, "Bottom edge"},
        {4626, "Left edge"},
    };
    for (const LanguageRecord& r : records)
        texts[static_cast<std::size_t>(r.id - 1)] = r.text;
    return NumberedLanguageFile(texts);
}

// The state every window test needs; with a scripted system no Qt window is made.
class WindowTableTest : public ::testing::Test {
  protected:
    explicit WindowTableTest(bool realFrame = false) : realFrame_(realFrame) {}

    void SetUp() override {
        // The folders and the language file must be in place before IString_Init() reads the
        // texts. The services are set before the table is built, because creating windows calls
        // them.
        roots_ = std::make_unique<FolderRoots>(dir_.path().string());
        WriteEnglishTexts(dir_.file("share"), WindowLanguageFile());
        // A failed ASSERT here skips the test body, but TearDown still runs and must cope with a
        // half-finished set-up; that is why it checks frame_ for null.
        ASSERT_EQ(IString_Init(), 1);
        state_ = std::make_unique<AppSettingsScope>();
        win_SetWindowServices(&services_);
        selection_SetPort(&services_);
        status_SetPort(&services_);
        message_SetPort(&services_);
        designexplorer_SetPort(&services_);
        if (realFrame_) {
            // The application object must exist before a window is made, and the window classes
            // must be registered before the frame is created from them.
            QtApp();
            qwin_Init();
            ASSERT_TRUE(win_RegisterWindowClasses());
            frame_ = win_CreateFrame();
            ASSERT_TRUE(frame_ != nullptr);
        } else {
            // The scripted system has to be in place before a window is created, or there would be
            // nothing to hand out ids and rectangles.
            win_SetSystem(&system_);
        }
        win_InitWindowTable();
        render_CreateOptions();
    }

    void TearDown() override {
        // Comes first because a test's callbacks may hold references to its local variables, which
        // are gone by now. Closing changed windows below must not call them.
        DOC_SetServices(DocServices{});
        // Going down from the last entry means that taking one out does not shift those still to
        // be visited.
        for (int16_t i = gWindows.count - 1; i >= 0; --i) {
            TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(i)];
            if (record->IsDrawingWindow()) {
                win_CloseWindow(record);
                // Closing does not free the record here, so it is deleted by hand. The windows
                // that are not drawing windows are left to win_DeleteAllWindows().
                delete record;
            }
        }
        win_DeleteAllWindows();
        render_DestroyOptions();
        // The frame may be null after a failed set-up or already be destroyed by the test itself.
        if (frame_ != nullptr && IsWindow(frame_))
            DestroyWindow(frame_);
        if (realFrame_) {
            qwin_FlushDeletes();
            for (int16_t i = 0; i < WIN_TABLE_SIZE; ++i)
                win_SetTableWindow(i, nullptr);
        }
        // These are globals that outlive the test, so the next one would otherwise start with ids
        // from this one.
        gEditBarWindow = -1;
        gStatusWindow = -1;
        // The pointers to system_ and services_ are taken back before these members are destroyed
        // with the fixture.
        win_SetSystem(nullptr);
        win_SetWindowServices(nullptr);
        selection_SetPort(nullptr);
        status_SetPort(nullptr);
        message_SetPort(nullptr);
        designexplorer_SetPort(nullptr);
        // The settings go after the windows, whose closing still uses globals. The rest is undone
        // in the reverse order of SetUp.
        state_.reset();
        IString_Term();
        roots_.reset();
    }

    // A drawing window made as File > New makes it; its record.
    TableWindowRecord* NewWindow(int16_t atStartUp = 0) {
        const int16_t id = win_CreateDrawingWindow(atStartUp);
        TableWindowRecord* record = nullptr;
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. If
        // creation fails with -1, the caller gets null and has to check for it where it matters.
        EXPECT_TRUE(win_FindWindow(id, &record)) << "window " << id;
        return record;
    }

    TableWindowRecord* Current() {
        TableWindowRecord* record = nullptr;
        win_GetCurrentWindow(&record);
        return record;
    }

    // Declared first and so destroyed last: the folder still exists while roots_, which was made
    // from its path, is released.
    TempDir dir_;
    std::unique_ptr<FolderRoots> roots_;
    std::unique_ptr<AppSettingsScope> state_;
    RecordingWindowServices services_;
    ScriptedWindowSystem system_;
    HWND frame_ = nullptr;
    bool realFrame_;
};

}  // namespace torvex::test

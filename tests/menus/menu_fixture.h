// The menu tests' set-up: the frame of the window layer (menu bars are put on
// it), menu services whose texts are "S<id>" and which log what the rows ask,
// window services that run the active bar's commands and match the
// accelerator table, and a walk of a built menu as the user sees it: each
// row's position, command id, text with its key and its enabled and checked
// states, read back from the native menus.
#pragma once

#include <gtest/gtest.h>

#include <QMenuBar>
#include <set>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/menus/menu_services.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/native/nativemenu.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/support/folder_roots.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {

class FakeMenuServices : public MenuServices {
  public:
    std::string Text(uint32_t id) override {
        ids.insert(id);
        return "S" + std::to_string(id);
    }
    void DoMenuCommand(int16_t menu, int16_t item) override {
        calls.push_back("command " + std::to_string(menu) + " " + std::to_string(item));
    }
    bool CamInstalled() override { return cam; }
    bool PartsCatalogueFound() override { return catalogue; }
    int16_t Direct(MenuDirect function, int32_t value1, int32_t value2) override {
        calls.push_back("direct " + std::to_string(static_cast<int>(function)) + " " +
                        std::to_string(value1) + " " + std::to_string(value2));
        return 1;
    }
    bool RowAvailable(int16_t menu, int16_t item) override {
        return unavailable.count(kel_CommandId(menu, item)) == 0;
    }
    bool DirectAvailable(MenuDirect function, int32_t) override {
        return unavailableDirect.count(function) == 0;
    }
    std::set<uint32_t> ids;
    std::vector<std::string> calls;
    bool cam = false;
    bool catalogue = false;
    std::set<int32_t> unavailable;           // command ids of rows with nothing behind them
    std::set<MenuDirect> unavailableDirect;  // direct functions with nothing behind them
};

// The active bar runs the commands; the accelerator table is matched.
class BarServices : public WinServices {
  public:
    kelMenuBar* Active() {
        if (gMainMenuBar && gMainMenuBar->IsActive())
            return gMainMenuBar;
        if (gEmptyMenuBar && gEmptyMenuBar->IsActive())
            return gEmptyMenuBar;
        return nullptr;
    }
    MenuInvokeResult InvokeMenuCommand(uint16_t id) override {
        kelMenuBar* bar = Active();
        if (!bar)
            return MenuInvokeResult::NoActiveBar;
        if (!bar->GetMenu()->FindItem(id))
            return MenuInvokeResult::NotFound;
        bar->Invoke(id);
        return bar == gMainMenuBar ? MenuInvokeResult::InvokedMain : MenuInvokeResult::InvokedEmpty;
    }
    bool HasMenuCommand(uint16_t id) override { return Active() && Active()->GetMenu()->FindItem(id); }
    bool TranslateAccelerator(HWND frame, MSG* msg) override {
        return win_TranslateAccelerator(frame, msg) != 0;
    }
};

// One menu as its rows, depth first: "<menu>.<position> <what> <E|D><C|->",
// what being "-" for a separator, ">n title" for sub-menu n (its rows follow),
// "id text" for an item and "id bmp<picture>" for a picture row.
inline void WalkMenu(const kelMenu* menu, std::vector<std::string>* out) {
    HMENU h = menu->GetHandle();
    const std::string prefix = std::to_string(menu->GetId() >> 8 ? menu->GetId() >> 8 : menu->GetId()) + ".";
    for (int16_t p = 1; p <= win_GetMenuItemCount(h); ++p) {
        std::string line = prefix + std::to_string(p) + " ";
        char text[256];
        win_GetMenuItemText(h, p, text, sizeof text);
        const uint32_t state = win_GetMenuItemState(h, p);
        const std::string flags =
            std::string((state & MFS_GRAYED) ? "D" : "E") + ((state & MFS_CHECKED) ? "C" : "-");
        if (kelMenu* sub = menu->SubMenuAt(p)) {
            out->push_back(line + ">" + std::to_string(sub->GetId() >> 8) + " " + text + " " + flags);
            WalkMenu(sub, out);
            continue;
        }
        kelMenuItem* item = menu->ItemAt(p);
        if (dynamic_cast<kelSeparatorItem*>(item)) {
            out->push_back(line + "-");
        } else if (auto* picture = dynamic_cast<kelBitmapItem*>(item)) {
            out->push_back(line + std::to_string(win_GetMenuItemId(h, p)) + " bmp" +
                           std::to_string(picture->GetPictureId()) + " " + flags);
        } else {
            out->push_back(line + std::to_string(win_GetMenuItemId(h, p)) + " " + text + " " + flags);
        }
    }
}

inline std::vector<std::string> Walk(const kelMenuBar* bar) {
    std::vector<std::string> out;
    WalkMenu(bar->GetMenu(), &out);
    return out;
}

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QtApp();
        qwin_Init();
        ASSERT_TRUE(win_RegisterWindowClasses());
        state_ = std::make_unique<AppSettingsScope>();
        roots_ = std::make_unique<FolderRoots>(
            std::vector<FolderRoots::Setting>{{"TORVEX_DATA_DIR", TORVEX_SOURCE_DATA_DIR},
                                              {"XDG_CONFIG_HOME", dir_.file("config")},
                                              {"XDG_DATA_HOME", dir_.file("data")},
                                              {"XDG_STATE_HOME", dir_.file("state")},
                                              {"XDG_CACHE_HOME", dir_.file("cache")},
                                              {"TORVEX_ALLUSERS_DIR", dir_.file("all")}});
        menu_SetServices(&menus_);
        win_SetServices(&bars_);
        frame_ = win_CreateFrame();
        ASSERT_TRUE(frame_);
    }
    void TearDown() override {
        DeleteBars();
        if (IsWindow(frame_))
            DestroyWindow(frame_);
        qwin_FlushDeletes();
        win_SetTableWindow(WIN_FRAME_INDEX, nullptr);
        win_SetTableWindow(WIN_MDICLIENT_INDEX, nullptr);
        qwin_ClearQueue();
        win_SetServices(nullptr);
        menu_SetServices(nullptr);
        roots_.reset();
        state_.reset();
    }
    static void DeleteBars() {
        delete gMainMenuBar;
        delete gEmptyMenuBar;
        gMainMenuBar = nullptr;
        gEmptyMenuBar = nullptr;
    }
    // Runs the getter without waiting until nothing is pending.
    static void Drain() {
        for (int guard = 0; guard < 1000; ++guard) {
            globals->EventReady = 0;
            win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
            if (globals->EventReady && qwin_QueueLength() == 0)
                break;
        }
    }

    TempDir dir_;
    std::unique_ptr<AppSettingsScope> state_;
    std::unique_ptr<FolderRoots> roots_;
    FakeMenuServices menus_;
    BarServices bars_;
    HWND frame_ = nullptr;
};

}  // namespace torvex::test

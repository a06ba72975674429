// The set-up of the shortcut suites: known folders in a temporary folder, the
// program's English texts (the repository's master file compiled into a
// language file), fake shortcut services that log what the keys ask of the
// palettes and the cursor state, a spy on the shell's view commands, and the
// current set made by KEY_Init from whatever "Shortcuts.ini" the test wrote.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/keys/key_catalogue.h"
#include "modeling/keys/key_dispatch.h"
#include "modeling/keys/key_services.h"
#include "modeling/keys/keyset.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "tests/support/folder_roots.h"
#include "tests/support/program_texts.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {

class FakeKeyServices : public KeyServices {
  public:
    std::vector<KeyPalette> OpenPalettes() override { return palettes; }
    int16_t FindItemByFlyout(int16_t parentId, int16_t menuId) override {
        auto it = flyoutItems.find({parentId, menuId});
        return it == flyoutItems.end() ? -1 : it->second;
    }
    void SelectInFlyout(int16_t menu, int16_t item, int16_t option) override {
        Log("flyout " + std::to_string(menu) + " " + std::to_string(item) + " " + std::to_string(option));
    }
    void SelectById(int16_t menu, int16_t item) override {
        Log("select " + std::to_string(menu) + " " + std::to_string(item));
    }
    bool ShortcutKeysOn() override { return shortcutsOn; }
    bool RunShortcutManager() override {
        Log("manager");
        return managerOk;
    }
    void ToggleSnapFilter(int16_t filter) override { Log("snap " + std::to_string(filter)); }
    void ToggleCursorOption(int16_t option) override { Log("option " + std::to_string(option)); }
    int16_t WorkPlaneSnap() override { return planeSnap; }
    void SetWorkPlaneSnap(int16_t mode) override {
        planeSnap = mode;
        Log("plane snap " + std::to_string(mode));
    }
    int16_t AxisLineTool(int16_t command) override {
        Log("line tool " + std::to_string(command));
        return 7;
    }
    int16_t SetAreaShadows(int16_t mode, int16_t flag) override {
        Log("shadows " + std::to_string(mode) + " " + std::to_string(flag));
        return 8;
    }
    bool FitSingleSheet(double* width, double* height) override {
        if (!sheet)
            return false;
        *width = sheetWidth;
        *height = sheetHeight;
        return true;
    }
    bool FitScale(const PageSetup&, double* scale) override {
        if (fitScale <= 0)
            return false;
        *scale = fitScale;
        return true;
    }
    void RefreshViewTools() override { Log("view tools"); }

    void Log(const std::string& line) { calls.push_back(line); }

    std::vector<KeyPalette> palettes;
    std::map<std::pair<int16_t, int16_t>, int16_t> flyoutItems;
    bool shortcutsOn = true;
    bool managerOk = false;
    int16_t planeSnap = 0;
    bool sheet = false;
    double sheetWidth = 0;
    double sheetHeight = 0;
    double fitScale = 0;
    std::vector<std::string> calls;
};

// The shell's view commands (the dispatcher's menu 132), logged.
class ViewCommandSpy : public ShellServices {
  public:
    void ViewCommand(int16_t code) override { calls.push_back("view " + std::to_string(code)); }
    std::vector<std::string> calls;
};

class KeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The program's message box asks only in a widget application.
        QtApp();
        roots_ = std::make_unique<FolderRoots>(dir_.path().string());
        WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR);
        ASSERT_EQ(IString_Init(), 1);
        key_SetServices(&services_);
        shell_SetServices(&shell_);
        gLeaveTool = 0;
    }
    void TearDown() override {
        KEY_Exit();
        app_SetMessageBoxHandler(nullptr);
        shell_SetServices(nullptr);
        key_SetServices(nullptr);
        gLeaveTool = 0;
        IString_Term();
        roots_.reset();
    }

    // Writes "Shortcuts.ini" where the program reads it.
    void WriteShortcuts(const std::string& text) {
        const std::string path = KEY_SettingsPath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
    }
    std::string ReadShortcuts() { return ReadFileBytes(KEY_SettingsPath()); }

    // The row with the display name (null when none).
    static KeySetRow* Row(const std::string& displayName) {
        KeySet* set = KEY_CurrentSet();
        for (int16_t i = 0; set != nullptr && i < set->Count(); ++i)
            if (set->Row(i)->displayName == displayName)
                return set->Row(i);
        return nullptr;
    }
    static uint8_t KeyOf(const std::string& displayName) {
        const KeySetRow* row = Row(displayName);
        return row != nullptr ? row->key : 0;
    }
    // Display name and key of every row that has a key, in row order.
    static std::vector<std::pair<std::string, std::string>> KeyedRows() {
        std::vector<std::pair<std::string, std::string>> out;
        const KeySet* set = KEY_CurrentSet();
        for (int16_t i = 0; set != nullptr && i < set->Count(); ++i)
            if (set->Row(i)->key != 0)
                out.emplace_back(set->Row(i)->displayName, KEY_KeyText(set->Row(i)->key));
        return out;
    }

    TempDir dir_;
    std::unique_ptr<FolderRoots> roots_;
    FakeKeyServices services_;
    ViewCommandSpy shell_;
};

}  // namespace torvex::test

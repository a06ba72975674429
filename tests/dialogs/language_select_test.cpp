// The "Select language" dialog over a temporary "Strings.ini" and two
// installed language files, answered through the event getter: "Auto"
// preselected without a stored choice, the chosen row written on OK, a stored
// name no longer listed leaving no selection (OK then does nothing), and the
// close box writing nothing.
#include <QComboBox>
#include <filesystem>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring_files.h"
#include "modeling/dialogs/LanguageSelect.h"
#include "modeling/ui/controls/dropdown.h"
#include "tests/dialogs/general_windows_fixture.h"

namespace torvex::test {
namespace {

class LanguageChooser : public GeneralWindowsTest {
  protected:
    void SetUp() override {
        GeneralWindowsTest::SetUp();
        // A second language beside English.
        const std::string folder = dir_.file("share") + "/Strings/win/";
        std::filesystem::copy_file(folder + "Strings_English USA.lng", folder + "Strings_German.lng");
    }
    // The user's "Strings.ini"; the installation's copy, from which the user's is
    // topped up, holds no choice.
    void WriteStrings(const std::string& text) {
        WriteFileBytes(dir_.file("share") + "/Strings/Strings.ini", "[IString]\n");
        std::filesystem::create_directories(std::filesystem::path(istr_StringsIniPath()).parent_path());
        WriteFileBytes(istr_StringsIniPath(), text);
    }
    static std::string Chosen(kelDialog* d) {
        char text[64] = {};
        auto* list = dynamic_cast<kelDropDownControl*>(d->FindControl(LANGUAGE_LIST));
        return list != nullptr && list->GetSelText(text, sizeof text) ? text : "(none)";
    }
    static Step Choose(const char* language) {
        return [language](kelDialog* d) {
            auto* combo = qobject_cast<QComboBox*>(Widget(d, LANGUAGE_LIST));
            ASSERT_NE(combo, nullptr);
            ASSERT_GE(combo->findText(language), 0) << language;
            combo->setCurrentIndex(combo->findText(language));
        };
    }
};

TEST_F(LanguageChooser, WithoutAStoredChoiceAutoIsChosenAndOkWritesTheRow) {
    WriteStrings("[IString]\n");
    std::string first, title;
    Script({Look([&](kelDialog* d) {
                first = Chosen(d);
                char text[64] = {};
                GetWindowText(d->GetHwnd(), text, sizeof text);
                title = text;
            }),
            Choose("German"), Press(KEL_ID_OK)});
    EXPECT_TRUE(LanguageSelect_Run());
    IniFile_FlushAll();
    EXPECT_EQ(first, "Auto");
    EXPECT_EQ(title, "Select language");
    EXPECT_NE(ReadFileBytes(istr_StringsIniPath()).find("Language_new=German"), std::string::npos)
        << ReadFileBytes(istr_StringsIniPath());
}

TEST_F(LanguageChooser, AnUnlistedChoiceLeavesNoRowAndTheCloseBoxWritesNothing) {
    const std::string stored = "[IString]\nLanguage_new=Klingon\n";
    WriteStrings(stored);
    std::string first;
    bool stillOpen = false;
    Script({Look([&](kelDialog* d) { first = Chosen(d); }), Press(KEL_ID_OK),
            Look([&](kelDialog* d) { stillOpen = d->IsOpen() && !d->IsFinished(); }), CloseBox()});
    EXPECT_FALSE(LanguageSelect_Run());
    IniFile_FlushAll();
    EXPECT_EQ(first, "(none)");
    EXPECT_TRUE(stillOpen) << "OK without a row does nothing";
    EXPECT_EQ(ReadFileBytes(istr_StringsIniPath()), stored);
}

}  // namespace
}  // namespace torvex::test

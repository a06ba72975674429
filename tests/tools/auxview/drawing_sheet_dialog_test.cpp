// The Drawing Sheet dialog answered as a user would: it offers the layouts folder's
// documents by name with the settings' template chosen, all four views ticked and the
// views fitted to the sheet (the scale field greyed); unticking the fit and a view and
// typing a scale give back the chosen template, scale and views on OK. A scale that is
// no positive number, or no view at all, says so and keeps the dialog open with the
// settings untouched; Cancel leaves them as they were.
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modeling/ports/message_port.h"
#include "modeling/tools/auxview/drawing_sheet_dialog.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/winmsgrec.h"
#include "platform/win/winwindow.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

class CountingMessages : public MessagePort {
  public:
    int MessageBox(int, const std::string& text, const std::string&) override {
        shown.push_back(text);
        return 1;
    }
    std::vector<std::string> shown;
};

class DrawingSheetDialogTest : public DialogUserFixture {
  protected:
    void SetUp() override {
        DialogUserFixture::SetUp();
        for (const char* name : {"B Sheet.asc", "A Sheet.tx", "notes.txt"})
            std::ofstream(folder_.path() / name) << "x";
        settings_.templatePath = (folder_.path() / "B Sheet.asc").string();
        previous_ = &message_Port();
        message_SetPort(&messages_);
    }
    void TearDown() override {
        message_SetPort(nullptr);
        DialogUserFixture::TearDown();
    }

    TempDir folder_;
    DrawingSheetSettings settings_;
    CountingMessages messages_;
    MessagePort* previous_ = nullptr;
};

TEST_F(DrawingSheetDialogTest, TheLayoutsAreOfferedByNameAndTheChoicesComeBackOnOk) {
    const std::vector<std::string> listed = drawwiz_ListLayouts(folder_.path().string());
    ASSERT_EQ(listed.size(), 2u) << "only documents are offered";
    EXPECT_EQ(std::filesystem::path(listed[0]).filename(), "A Sheet.tx");
    EXPECT_EQ(std::filesystem::path(listed[1]).filename(), "B Sheet.asc");

    kelDrawWizDlgC dialog(&settings_, 0, DLG_MODAL);
    Start(dialog);
    auto* list = dynamic_cast<kelDropDownControl*>(dialog.FindControl(DRAWWIZ_LAYOUT));
    ASSERT_NE(list, nullptr);
    char chosen[64] = {};
    int32_t index = -1;
    ASSERT_TRUE(list->GetCurSel(&index, chosen, sizeof chosen));
    EXPECT_STREQ(chosen, "B Sheet") << "the settings' template is the one chosen";
    EXPECT_FALSE(Enabled(dialog, DRAWWIZ_SCALE)) << "a fitted sheet picks its own scale";

    Click(dialog, DRAWWIZ_FIT);
    EXPECT_TRUE(Enabled(dialog, DRAWWIZ_SCALE));
    Type(dialog, DRAWWIZ_SCALE, "2.5");
    Click(dialog, DRAWWIZ_VIEW_FIRST + DRAWINGSHEET_VIEW_ISO);
    list->SetCurSel(0);
    Push(dialog, KEL_ID_OK);
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(std::filesystem::path(settings_.templatePath).filename(), "A Sheet.tx");
    EXPECT_DOUBLE_EQ(settings_.viewScale, 2.5);
    EXPECT_EQ(settings_.fitSheet, 0);
    EXPECT_EQ(settings_.views, (std::array<int16_t, 4>{1, 1, 1, 0}));
}

TEST_F(DrawingSheetDialogTest, ABadScaleOrNoViewSaysSoAndCancelKeepsTheSettings) {
    const DrawingSheetSettings before = settings_;
    for (const char* scale : {"0", "-2", "big"}) {
        SCOPED_TRACE(scale);
        messages_.shown.clear();
        kelDrawWizDlgC dialog(&settings_, 0, DLG_MODAL);
        Start(dialog);
        Click(dialog, DRAWWIZ_FIT);
        Type(dialog, DRAWWIZ_SCALE, scale);
        Push(dialog, KEL_ID_OK);
        EXPECT_NE(dialog.GetResult(), 1) << "the dialog closed on a bad scale";
        EXPECT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(settings_.fitSheet, before.fitSheet);
    }
    {
        messages_.shown.clear();
        kelDrawWizDlgC dialog(&settings_, 0, DLG_MODAL);
        Start(dialog);
        for (int i = 0; i < 4; ++i)
            Click(dialog, DRAWWIZ_VIEW_FIRST + i);
        Push(dialog, KEL_ID_OK);
        EXPECT_NE(dialog.GetResult(), 1) << "a sheet of no view was accepted";
        EXPECT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(settings_.views, before.views);
    }
    {
        kelDrawWizDlgC dialog(&settings_, 0, DLG_MODAL);
        Start(dialog);
        Click(dialog, DRAWWIZ_FIT);
        Click(dialog, DRAWWIZ_VIEW_FIRST);
        Push(dialog, KEL_ID_CANCEL);
        EXPECT_EQ(dialog.GetResult(), 0);
        EXPECT_EQ(settings_.fitSheet, before.fitSheet);
        EXPECT_EQ(settings_.views, before.views);
        EXPECT_EQ(settings_.templatePath, before.templatePath);
    }
}

}  // namespace
}  // namespace torvex::test

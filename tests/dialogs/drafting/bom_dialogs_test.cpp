// The BOM Settings dialog and the bill-of-materials window's start, typed into
// and clicked as their user would (Qt offscreen): the text height typed is
// remembered for the next run and the window's showing resets it to 0.2;
// the corner buttons numbered across the rows give the corners round the
// table; Cancel changes nothing; the template chosen at the start; damaged
// templates listed as unusable with a message while the others load; rows made
// once however often the window is shown.
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/cad_entities/attributes/attribute.h"
#include "modeling/dialogs/drafting/attbom_dialog.h"
#include "modeling/dialogs/drafting/bomsettings_dialog.h"
#include "modeling/ports/message_port.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

class Messages : public MessagePort {
  public:
    int MessageBox(int, const std::string& text, const std::string&) override {
        shown.push_back(text);
        return 1;
    }
    std::vector<std::string> shown;
};

kelDialog* OpenDialog(const char* name) {
    for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i) {
        kelDialog* d = gDialogList.GetAt(i);
        char buffer[80] = {};
        if (d != nullptr && d->IsOpen() && std::string(d->GetName(buffer, sizeof buffer)) == name)
            return d;
    }
    return nullptr;
}

class BomDialogs : public DialogUserFixture {
  protected:
    void SetUp() override {
        DialogUserFixture::SetUp();
        message_SetPort(&messages_);
    }
    void TearDown() override {
        AttBom_Destroy();
        message_SetPort(nullptr);
        DialogUserFixture::TearDown();
    }
    // BomSettings_Run answered, once the dialog is open, by the user's steps.
    int16_t RunSettings(std::function<void(kelDialog&)> steps, double* height, int16_t* topDown,
                        int16_t* corner) {
        std::function<void()> poll;
        poll = [&] {
            QTimer::singleShot(5, [&] {
                if (kelDialog* d = OpenDialog("BOM Settings"))
                    steps(*d);
                else
                    poll();
            });
        };
        poll();
        return BomSettings_Run(height, topDown, corner);
    }
    void WriteTemplate(const std::string& file, const std::string& text) {
        const std::string folder = _QueryAppFolderPath(26);
        std::filesystem::create_directories(folder);
        WriteFileBytes(folder + file, text);
    }
    // A click on a box or round button, on its mark.
    static void Tick(kelDialog& d, int32_t id) {
        QWidget* button = qwin_Widget(d.FindControl(id)->GetHwnd());
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
        win_FlushInput();
    }
    static void WriteFileBytes(const std::string& path, const std::string& text) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    Messages messages_;
};

TEST_F(BomDialogs, TheTextHeightTypedIsRememberedUntilTheWindowShowsAgain) {
    AttBom_Show(-1);
    double height = 9.0;  // the caller's height is not read
    int16_t topDown = 1, corner = 1;
    ASSERT_EQ(RunSettings(
                  [](kelDialog& d) {
                      char shown[32] = {};
                      d.GetItemText(BOMOPTS_HEIGHT, shown, sizeof shown);
                      EXPECT_DOUBLE_EQ(std::stod(shown), 0.2) << "the first run starts from 0.2";
                      Type(d, BOMOPTS_HEIGHT, "0.35");
                      Push(d, KEL_ID_OK);
                  },
                  &height, &topDown, &corner),
              1);
    EXPECT_DOUBLE_EQ(height, 0.35);
    EXPECT_DOUBLE_EQ(BomSettings_Height(), 0.35);

    // The next run shows 0.35; Cancel after typing leaves every value.
    height = 0;
    EXPECT_EQ(RunSettings(
                  [](kelDialog& d) {
                      char shown[32] = {};
                      d.GetItemText(BOMOPTS_HEIGHT, shown, sizeof shown);
                      EXPECT_DOUBLE_EQ(std::stod(shown), 0.35);
                      Type(d, BOMOPTS_HEIGHT, "1.5");
                      Tick(d, BOMOPTS_LOWER_RIGHT);
                      Push(d, KEL_ID_CANCEL);
                  },
                  &height, &topDown, &corner),
              0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(corner, 1);
    EXPECT_DOUBLE_EQ(BomSettings_Height(), 0.35);

    // Words leave the height as it was.
    EXPECT_EQ(RunSettings(
                  [](kelDialog& d) {
                      Type(d, BOMOPTS_HEIGHT, "tall");
                      Push(d, KEL_ID_OK);
                  },
                  &height, &topDown, &corner),
              1);
    EXPECT_DOUBLE_EQ(height, 0.35);

    AttBom_Show(-2);
    EXPECT_DOUBLE_EQ(BomSettings_Height(), 0.2) << "showing the window resets the height";
    AttBom_Show(-2);
    EXPECT_DOUBLE_EQ(BomSettings_Height(), 0.2);
}

TEST_F(BomDialogs, CornerButtonsAcrossTheRowsGiveCornersRoundTheTable) {
    struct Case {
        int32_t button;
        int16_t corner;
        int16_t topDown;  // the box clicked once from checked
    };
    const Case cases[] = {
        {BOMOPTS_UPPER_LEFT, 1, 0},
        {BOMOPTS_UPPER_RIGHT, 2, 0},
        {BOMOPTS_LOWER_LEFT, 4, 0},
        {BOMOPTS_LOWER_RIGHT, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        double height = 0.2;
        int16_t topDown = 1, corner = c.corner == 1 ? 2 : 1;
        kelBOMOptsDlgC dialog(&height, &topDown, &corner, 0, DLG_MODAL);
        Start(dialog);
        Tick(dialog, c.button);
        Tick(dialog, BOMOPTS_TOP_DOWN);
        Push(dialog, KEL_ID_OK);
        EXPECT_EQ(dialog.GetResult(), 1);
        EXPECT_EQ(corner, c.corner);
        EXPECT_EQ(topDown, c.topDown);
    }
    // A corner outside 1..4 checks no button and OK keeps it.
    double height = 0.2;
    int16_t topDown = 1, corner = 7;
    kelBOMOptsDlgC dialog(&height, &topDown, &corner, 0, DLG_MODAL);
    Start(dialog);
    Push(dialog, KEL_ID_OK);
    EXPECT_EQ(corner, 7);
}

TEST_F(BomDialogs, TheTemplateChosenAtTheStart) {
    struct Case {
        std::vector<std::string> titles;
        int32_t chosen;
    };
    const Case cases[] = {
        {{"Metric", "Standard", "Standard 2"}, 2},
        {{"Alpha", "Beta"}, 1},
        {{"Alpha"}, 0},  // no second template: the first
        {{"Standard", "Beta", "Gamma"}, 0},
        {{"standard", "Beta"}, 1},  // the substring is matched with its case
        {{}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttBom_InitialTemplate(c.titles), c.chosen) << c.titles.size();
}

TEST_F(BomDialogs, DamagedTemplatesAreUnusableAndRowsAreMadeOnce) {
    WriteTemplate("a.bom", "Alpha\nPart,string\nQty,qty\n");
    WriteTemplate("b.bom", "Title only\n");
    WriteTemplate("c.bom", "Kinds\nPart,colour\n");
    WriteTemplate("d.bom", "Long\nPart,string\nNote," + std::string(300, 'x') + "\n");
    AttBom_Show(1);
    kelAttBomDlgC* window = AttBom_Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->TemplateCount(), 1);
    EXPECT_EQ(messages_.shown.size(), 3u) << "one message for each damaged template";
    ASSERT_NE(window->SelectedTemplate(), nullptr) << "a single template is chosen";
    EXPECT_EQ(window->SelectedTemplate()->Title(), "Alpha");
    EXPECT_TRUE(window->RowsMade());
    const int32_t controls = window->ControlCount();

    AttBom_Show(-2);
    EXPECT_FALSE(window->IsOpen());
    AttBom_Show(-2);
    AttBom_Show(-1);
    AttBom_Show(1);
    EXPECT_EQ(AttBom_Window(), window) << "one window";
    EXPECT_EQ(window->ControlCount(), controls) << "a showing made another set of rows";
    EXPECT_EQ(window->TemplateCount(), 1) << "the templates are read anew, not added";
    AttBom_Hide(false);
    EXPECT_FALSE(window->IsOpen());
}

}  // namespace
}  // namespace torvex::test

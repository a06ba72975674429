// The text prompt, the point-style chooser and the value-out-of-range alert,
// each run modally and answered as a user would: typing, clicks and keys go
// through the event getter while the dialog's own loop runs.
#include <QTimer>
#include <QtTest/QTest>
#include <cstring>
#include <functional>
#include <string>

#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/templates/templates.h"
#include "platform/win/wincontrols.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

class TemplateDialogs : public ControlsFixture {
  protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // The chooser's texts beside the controls' own.
        IString_Term();
        std::vector<std::string> numbered(6000);
        for (const LanguageRecord& r : ControlTexts())
            numbered[static_cast<std::size_t>(r.id - 1)] = r.text;
        numbered[4026 - 1] = "Point Style";
        numbered[4027 - 1] = "Marker";
        WriteFileBytes(dir_.file("share") + "/Strings/win/Strings_English USA.lng",
                       NumberedLanguageFile(numbered));
        ASSERT_EQ(IString_Init(), 1);
    }

    // The open dialog of the layout id.
    static kelDialog* Open(int32_t id) {
        for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i) {
            kelDialog* d = gDialogList.GetAt(i);
            if (d != nullptr && d->GetId() == id && d->IsOpen())
                return d;
        }
        return nullptr;
    }
    // Once the dialog is open, acts on it; every step waits for the previous one's events.
    void WhenOpen(int32_t id, std::vector<std::function<void(kelDialog*)>> steps) {
        steps_ = std::move(steps);
        step_ = 0;
        Next(id);
    }
    // The timer belongs to the fixture: a step still pending when a test ends
    // (the one that closed the last dialog re-arms once more) is dropped with it
    // instead of firing into the next test.
    void Next(int32_t id) {
        QTimer::singleShot(5, &timerOwner_, [this, id] {
            kelDialog* d = Open(id);
            if (d == nullptr || step_ >= steps_.size()) {
                if (step_ < steps_.size())
                    Next(id);
                return;
            }
            steps_[step_++](d);
            Next(id);
        });
    }
    static QWidget* Widget(kelDialog* d, int32_t id) { return qwin_Widget(d->FindControl(id)->GetHwnd()); }
    static void Click(kelDialog* d, int32_t id) {
        QTest::mouseClick(Widget(d, id), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    }

    std::vector<std::function<void(kelDialog*)>> steps_;
    std::size_t step_ = 0;
    QObject timerOwner_;
};

TEST_F(TemplateDialogs, TheTextPromptCutsToTheBufferAndKeepsItOnCancelOrSizeZero) {
    std::string seenTitle;
    std::string seenText;
    auto type = [&](const char* text) {
        return [&, text](kelDialog* d) {
            char buffer[128] = {};
            GetWindowText(d->GetHwnd(), buffer, sizeof buffer);
            seenTitle = buffer;
            d->GetItemText(TEMPLATE_ID_TEXT, buffer, sizeof buffer);
            seenText = buffer;
            QWidget* edit = Widget(d, TEMPLATE_ID_TEXT);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, text);
        };
    };
    char buffer[10] = "start";
    WhenOpen(43, {type("abcdefghijkl"), [](kelDialog* d) { Click(d, KEL_ID_OK); }});
    EXPECT_EQ(prompt_String("Rename", buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "abcdefghi");
    EXPECT_EQ(seenTitle, "Rename");
    EXPECT_EQ(seenText, "start");
    // Size 0: the buffer stays as it was even after OK.
    WhenOpen(43, {type("other"), [](kelDialog* d) { Click(d, KEL_ID_OK); }});
    EXPECT_EQ(prompt_String(nullptr, buffer, 0), 1);
    EXPECT_STREQ(buffer, "abcdefghi");
    EXPECT_EQ(seenTitle, "Enter Text String");
    // Cancel through Esc changes nothing; no buffer opens empty.
    WhenOpen(43, {type("gone"),
                  [](kelDialog* d) { QTest::keyClick(Widget(d, TEMPLATE_ID_TEXT), Qt::Key_Escape); }});
    EXPECT_EQ(prompt_String(nullptr, nullptr, 0), 0);
    EXPECT_EQ(seenText, "");
    // Enter confirms; a long text is cut to 63 characters.
    char big[100] = {};
    const std::string longText(80, 'x');
    WhenOpen(43, {type(longText.c_str()),
                  [](kelDialog* d) { QTest::keyClick(Widget(d, TEMPLATE_ID_TEXT), Qt::Key_Return); }});
    EXPECT_EQ(prompt_String(nullptr, big, sizeof big), 1);
    EXPECT_EQ(std::strlen(big), 63u);
}

TEST_F(TemplateDialogs, ThePointStyleChooser) {
    std::string title;
    bool crossChecked = false;
    auto look = [&](kelDialog* d) {
        char buffer[64] = {};
        GetWindowText(d->GetHwnd(), buffer, sizeof buffer);
        title = buffer;
        crossChecked =
            dynamic_cast<kelRadioBtnControl*>(d->FindControl(TEMPLATE_ID_STYLE_CROSS))->IsChecked();
    };
    int16_t style = POINT_STYLE_CROSS;
    WhenOpen(118, {look, [](kelDialog* d) { Click(d, TEMPLATE_ID_STYLE_SQUARE); },
                   [](kelDialog* d) { Click(d, KEL_ID_CANCEL); }});
    EXPECT_EQ(dlg_PointStyle(&style), 0);
    EXPECT_EQ(style, POINT_STYLE_CROSS) << "Cancel keeps the style";
    EXPECT_EQ(title, "Point Style");
    EXPECT_TRUE(crossChecked);
    WhenOpen(118, {[](kelDialog* d) { Click(d, TEMPLATE_ID_STYLE_RING); },
                   [](kelDialog* d) { Click(d, KEL_ID_OK); }});
    EXPECT_EQ(dlg_PointStyle(&style), 1);
    EXPECT_EQ(style, POINT_STYLE_RING);
    // A code outside 10..13 shows the plus and comes back unchanged.
    style = 42;
    bool plusChecked = false;
    WhenOpen(118,
             {[&](kelDialog* d) {
                  plusChecked =
                      dynamic_cast<kelRadioBtnControl*>(d->FindControl(TEMPLATE_ID_STYLE_PLUS))->IsChecked();
              },
              [](kelDialog* d) { Click(d, KEL_ID_OK); }});
    EXPECT_EQ(dlg_PointStyle(&style), 1);
    EXPECT_EQ(style, 42);
    EXPECT_TRUE(plusChecked);
}

TEST_F(TemplateDialogs, EscKeepsTheOutOfRangeAlertOpenAndEnterClosesIt) {
    std::string minimum;
    bool openAfterEsc = false;
    WhenOpen(37, {[&](kelDialog* d) {
                      char buffer[64] = {};
                      d->GetItemText(TEMPLATE_ID_MINIMUM, buffer, sizeof buffer);
                      minimum = buffer;
                      QTest::keyClick(Widget(d, KEL_ID_OK), Qt::Key_Escape);
                  },
                  [&](kelDialog* d) {
                      openAfterEsc = d->IsOpen();
                      QTest::keyClick(Widget(d, KEL_ID_OK), Qt::Key_Return);
                  }});
    EXPECT_TRUE(dlg_ValueOutOfRange(0.5, 12.25, 0, 0));
    EXPECT_TRUE(openAfterEsc);
    EXPECT_NE(minimum.find("0.5"), std::string::npos) << minimum;
    EXPECT_EQ(Open(37), nullptr);
}

}  // namespace
}  // namespace torvex::test

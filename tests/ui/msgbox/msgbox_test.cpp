// The message box: its layout from the text, the buttons of each kind and
// code, answers given by clicks and keys through the event getter, the
// title's fall-backs, the silence during drawing, and the answers remembered
// in "MessageBox.ini".
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <cstring>
#include <functional>
#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "platform/win/wincontrols.h"
#include "tests/support/log_capture.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

// What a box showed, read while it was open.
struct Seen {
    // Stays false when no box opened, which is how the tests check that a call was silent.
    bool shown = false;
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    int32_t defaultId = 0;
    RECT client{};
};

class MsgBoxTest : public ControlsFixture {
  protected:
    void TearDown() override {
        // The drawing test leaves the flag at 1, and msgbox_Show would then stay silent in every
        // later test. It is cleared before the base fixture takes its own things down, and skipped
        // when there are no globals.
        if (globals)
            globals->InGLFrame = 0;
        ControlsFixture::TearDown();
    }

    // Other dialogs in the list fail the cast, and a box that has ended but is still listed fails
    // IsOpen. The result is nullptr when no box is open, which the tests also use to check that a
    // box is gone.
    static kelMessageBoxDlgC* OpenBox() {
        for (int32_t i = 0; i < gDialogList.GetCount(); ++i)
            if (auto* box = dynamic_cast<kelMessageBoxDlgC*>(gDialogList.GetAt(i)); box && box->IsOpen())
                return box;
        return nullptr;
    }

    // Once the box is open: notes what it shows, then acts on it as the user.
    void WhenOpen(std::function<void(kelMessageBoxDlgC*)> act) {
        // Clears the notes of the box before, which could otherwise pass for those of a box that
        // never came.
        seen_ = Seen{};
        // Call this before msgbox_Run, which returns only when the box is answered: the timer
        // fires inside the box's own event loop. When no box is expected, the test drains the
        // events afterwards, so the shot is used up and cannot press a button in the next box. The
        // action is copied because it runs after this method has returned.
        QTimer::singleShot(0, [this, act] {
            kelMessageBoxDlgC* box = OpenBox();
            if (!box)
                return;
            seen_.shown = true;
            char text[512] = {};
            GetWindowText(box->GetHwnd(), text, sizeof text);
            seen_.title = text;
            box->GetItemText(MSGBOX_ID_TEXT, text, sizeof text);
            seen_.text = text;
            // The two ids stay the same for each kind of box and only the texts differ, so Yes and
            // No are noted under OK and Cancel, in that order.
            for (int32_t id : {KEL_ID_OK, KEL_ID_CANCEL})
                if (kelControl* b = box->FindControl(id)) {
                    b->GetText(text, sizeof text);
                    seen_.buttons.emplace_back(text);
                }
            // The reply carries the id in its low word and a flag in the high word, so it is cut
            // down before it is compared.
            LRESULT def = SendMessage(box->GetHwnd(), DM_GETDEFID, 0, 0);
            seen_.defaultId = LOWORD(static_cast<uintptr_t>(def));
            GetClientRect(box->GetHwnd(), &seen_.client);
            // Comes last, because the action usually ends the box and its controls could no longer
            // be read.
            act(box);
        });
    }
    // The id must belong to a button the box has; a box with one button has no Cancel to find.
    static void Click(kelMessageBoxDlgC* box, int32_t id) {
        QWidget* w = qwin_Widget(box->FindControl(id)->GetHwnd());
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    }
    static void Tick(kelMessageBoxDlgC* box) {
        QWidget* w = qwin_Widget(box->FindControl(MSGBOX_ID_CHECK)->GetHwnd());
        // Clicks near the left edge at half the height, where the mark is, however wide the text
        // makes the control.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2));
    }
    // The id is captured by value, since the action runs later from the timer.
    static std::function<void(kelMessageBoxDlgC*)> Press(int32_t id) {
        return [id](kelMessageBoxDlgC* box) { Click(box, id); };
    }

    Seen seen_;
};

TEST_F(MsgBoxTest, LayoutFollowsTheLengthOfTheText) {
    struct Case {
        std::string text;
        bool check;
        // The expected numbers follow from the text. The width is 5 * longest + 20, held between
        // 200 and 800: 37 characters give 205, 36 give 200, and 400 stop at 800. The height is
        // (lines + 3) * 12, at most 600: 2 lines give 60. The button starts 20 below that height,
        // or 50 with a check box, and the box adds 57 to the text's width and 28 to the button's
        // top.
        int16_t longest, lines, textWidth, textHeight, buttonTop, boxWidth, boxHeight;
    } cases[] = {
        {std::string(35, 'x'), false, 35, 1, 200, 48, 68, 257, 96},
        {std::string(36, 'x'), false, 36, 1, 200, 48, 68, 257, 96},
        {std::string(37, 'x'), false, 37, 1, 205, 48, 68, 262, 96},
        {"A\nBBBB", false, 5, 2, 200, 60, 80, 257, 108},
        {"A\nBBBB", true, 5, 2, 200, 60, 110, 257, 138},
        {std::string(400, 'x'), false, 400, 1, 800, 48, 68, 857, 96},
        {std::string(60, '\n'), false, 1, 61, 200, 600, 620, 257, 648},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 12));
        int16_t longest = 0, lines = 0;
        msgbox_MeasureText(c.text.c_str(), &longest, &lines);
        // A line break counts with the line it begins, so "A\nBBBB" has a longest line of 5, and
        // 60 breaks alone give 1.
        EXPECT_EQ(longest, c.longest);
        EXPECT_EQ(lines, c.lines);
        MsgBoxLayout l = msgbox_Layout(c.text.c_str(), c.check);
        EXPECT_EQ(l.textWidth, c.textWidth);
        EXPECT_EQ(l.textHeight, c.textHeight);
        EXPECT_EQ(l.buttonTop, c.buttonTop);
        EXPECT_EQ(l.boxWidth, c.boxWidth);
        EXPECT_EQ(l.boxHeight, c.boxHeight);
    }
    MsgBoxLayout l = msgbox_Layout("short", true);
    EXPECT_EQ(l.Message(), kelRect(10, 15, 247, 63));
    EXPECT_EQ(l.CheckBox(), kelRect(10, 68, 247, 93));
    // The first argument picks the first or second button, the second says whether there are two.
    // A button is 75 by 23; a pair leaves 9 pixels between them, and 49 to 208 has the same middle
    // as the single 91 to 166.
    EXPECT_EQ(l.Button(true, false), kelRect(91, 98, 166, 121));
    EXPECT_EQ(l.Button(true, true), kelRect(49, 98, 124, 121));
    EXPECT_EQ(l.Button(false, true), kelRect(133, 98, 208, 121));
}

// The box grows for a font wider and taller than the measures assume: every
// line shows whole, a line too long for the widest box is wrapped at its
// blanks, and a short text keeps the measures.
TEST_F(MsgBoxTest, TheBoxGrowsToShowTheWholeTextInItsFont) {
    // A fixed 7 pixels a character in place of a real font, so the results are the same on every
    // machine; the measures reckon with 5.
    const auto width = [](const std::string& line) { return 7 * static_cast<int>(line.size()); };
    const MsgBoxFit small = msgbox_Fit("short", false, width, 15);
    const MsgBoxLayout measures = msgbox_Layout("short", false);
    EXPECT_EQ(small.text, "short");
    EXPECT_EQ(small.layout.boxWidth, measures.boxWidth);
    EXPECT_EQ(small.layout.boxHeight, measures.boxHeight);

    // 80 characters: 420 pixels by the measures, 560 as drawn.
    const std::string line(80, 'x');
    const MsgBoxFit wide = msgbox_Fit(line.c_str(), false, width, 15);
    EXPECT_EQ(wide.text, line);
    EXPECT_GE(wide.layout.Message().right - wide.layout.Message().left, 560);

    // Five lines of 15 pixels do not fit in (5 + 3) * 12 less the slack.
    const MsgBoxFit tall = msgbox_Fit("a\nb\nc\nd\ne\nf\ng", false, width, 15);
    // Seven lines of 15 pixels need 105.
    EXPECT_GE(tall.layout.textHeight, 7 * 15);
    // The button moves down with the text: the distance of 20 pixels (68 - 48) stays as in the
    // plain measures.
    EXPECT_EQ(tall.layout.buttonTop - tall.layout.textHeight, measures.buttonTop - measures.textHeight);

    // A line of words wider than the widest box: wrapped at blanks, every
    // piece within the text control.
    std::string words;
    // Gives word0 to word39, 230 characters with 39 blanks between them: 269 * 7 = 1883 pixels,
    // far over the widest text of 800.
    for (int i = 0; i < 40; ++i)
        words += (i == 0 ? "" : " ") + std::string("word") + std::to_string(i);
    const MsgBoxFit wrapped = msgbox_Fit(words.c_str(), false, width, 15);
    int16_t longest = 0, lines = 0;
    msgbox_MeasureText(wrapped.text.c_str(), &longest, &lines);
    EXPECT_GT(lines, 1);
    // The message control is wider than textWidth, 237 against 200 in the smallest box, and its
    // width is what a piece has to fit.
    const int room = wrapped.layout.Message().right - wrapped.layout.Message().left;
    size_t start = 0;
    std::string joined;
    while (start <= wrapped.text.size()) {
        // The last piece has no break after it; the minimum turns npos into the text's end, and
        // start then passes the size and ends the loop.
        const size_t end = std::min(wrapped.text.find('\n', start), wrapped.text.size());
        const std::string piece = wrapped.text.substr(start, end - start);
        EXPECT_LE(width(piece), room) << piece;
        // Wrapping puts a break where a blank was, so joining the pieces with blanks must give the
        // first text again; a split or dropped word would show.
        joined += (joined.empty() ? "" : " ") + piece;
        start = end + 1;
    }
    EXPECT_EQ(joined, words) << "no word lost";
    EXPECT_GE(wrapped.layout.textHeight, lines * 15);
}

// The box of a failed regeneration that names many entities: its label, in
// the font it is drawn with, holds the whole text.
TEST_F(MsgBoxTest, ALongMessageShowsWholeInItsLabel) {
    std::string names;
    // Twelve names of 13 characters bring the whole message to 258 characters. By the measures
    // that is 5 * 258 + 20 = 1310 pixels, so it cannot stay on one line.
    for (int i = 1; i <= 12; ++i)
        names += (i == 1 ? "" : ", ") + std::string("Extrusion_") + std::to_string(100 + i);
    const std::string text =
        "These could not be rebuilt: " + names + ". They stay marked, and Regenerate tries them again.";
    // Both start as invalid sizes of -1 by -1; if the control is not a QLabel they stay so, and
    // the check on needed fails instead of passing unnoticed.
    QSize needed, shown;
    WhenOpen([&](kelMessageBoxDlgC* box) {
        auto* label = qobject_cast<QLabel*>(qwin_Widget(box->FindControl(MSGBOX_ID_TEXT)->GetHwnd()));
        if (label != nullptr) {
            const QFontMetrics metrics(label->font());
            // The rectangle is far larger than the text and no wrapping is asked for, so this is
            // the size the label's own lines take.
            needed = metrics.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft, label->text()).size();
            shown = label->size();
        }
        Click(box, KEL_ID_OK);
    });
    EXPECT_EQ(msgbox_Run(text.c_str(), "Regenerate", 0x301), 1);
    ASSERT_TRUE(seen_.shown);
    ASSERT_GT(needed.width(), 0) << "the box has no label";
    EXPECT_LE(needed.width(), shown.width()) << "a line is cut at the right";
    EXPECT_LE(needed.height(), shown.height()) << "a line is cut at the bottom";
}

// A title widens the box until the title bar has room for it whole (8 pixels
// a character and 110 for the bar's icon and buttons), up to the text's 800;
// a short title, or none, leaves the text's width.
TEST_F(MsgBoxTest, TheBoxWidensForItsWholeTitle) {
    // Has 54 characters: 54 * 8 + 110 = 542 pixels. The smallest box of 257 has room for 18
    // characters, so a title like "Torvex" (158) changes nothing.
    const std::string longTitle = "Regenerate failed - Mounting Bracket Assembly Rev C.tx";
    const std::string huge(300, 'x');
    struct Case {
        const char* title;
        int16_t boxWidth;
    } cases[] = {
        {nullptr, 257},      {"", 257},
        {"Torvex", 257},     {longTitle.c_str(), static_cast<int16_t>(longTitle.size() * 8 + 110)},
        {huge.c_str(), 857},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title != nullptr ? c.title : "(none)");
        const MsgBoxLayout l = msgbox_Layout("short", false, c.title);
        EXPECT_EQ(l.boxWidth, c.boxWidth);
        // The longest title let through, 89 characters, needs 822 pixels and is still below the
        // widest box of 857; the title of 300 needs 2510 and is cut off by that limit.
        if (c.title != nullptr && std::strlen(c.title) < 90)
            EXPECT_GE(l.boxWidth, msgbox_TitleRoom(c.title));
        // Half of the button's width of 75, rounded down, is 37.
        EXPECT_EQ(l.Button(true, false).left, l.centre - 37) << "the button stays in the middle";
    }
}

TEST_F(MsgBoxTest, ButtonsOfTheCodesAnsweredByClicks) {
    // The answer is 1 for the first button and 0 for the second, whatever their texts. 0x184 shows
    // the same buttons as 0x104 but makes the second the default; its row presses the first, so
    // the answer must come from the click and not from the default.
    struct Case {
        uint16_t code;
        int32_t press;
        std::vector<std::string> buttons;
        int32_t defaultId;
        int16_t answer;
    } cases[] = {
        {0x301, KEL_ID_OK, {"OK"}, KEL_ID_OK, 1},
        {0x102, KEL_ID_OK, {"OK", "Cancel"}, KEL_ID_OK, 1},
        {0x102, KEL_ID_CANCEL, {"OK", "Cancel"}, KEL_ID_OK, 0},
        {0x104, KEL_ID_CANCEL, {"Yes", "No"}, KEL_ID_OK, 0},
        {0x184, KEL_ID_OK, {"Yes", "No"}, KEL_ID_CANCEL, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        WhenOpen(Press(c.press));
        EXPECT_EQ(msgbox_Run("Line one\nline two", "Question", c.code), c.answer);
        ASSERT_TRUE(seen_.shown);
        EXPECT_EQ(seen_.buttons, c.buttons);
        EXPECT_EQ(seen_.defaultId, c.defaultId);
        EXPECT_EQ(seen_.title, "Question");
        EXPECT_EQ(seen_.text, "Line one\nline two");
        MsgBoxLayout l = msgbox_Layout("Line one\nline two", false);
        // The text is short enough for its font to leave the measures alone, so the window's
        // client area is the plain layout, 257 by 108.
        EXPECT_EQ(seen_.client.right, l.boxWidth);
        EXPECT_EQ(seen_.client.bottom, l.boxHeight);
        EXPECT_EQ(OpenBox(), nullptr) << "the box is gone";
    }
}

TEST_F(MsgBoxTest, KeysAnswerLikeTheirButtons) {
    WhenOpen([](kelMessageBoxDlgC* box) {
        QTest::keyClick(qwin_Widget(box->FindControl(KEL_ID_OK)->GetHwnd()), Qt::Key_Return);
    });
    EXPECT_EQ(msgbox_Run("Continue?", "Question", 0x104), 1) << "Return presses the default button";
    WhenOpen([](kelMessageBoxDlgC* box) {
        // The key goes to the first button's window, yet the answer is the second's: Escape counts
        // for the box and not for the control that receives it.
        QTest::keyClick(qwin_Widget(box->FindControl(KEL_ID_OK)->GetHwnd()), Qt::Key_Escape);
    });
    EXPECT_EQ(msgbox_Run("Continue?", "Question", 0x104), 0) << "Escape presses the second";
    // This box has only an OK button, so 0 here cannot come from a button and tells a closed box
    // from an acknowledged one.
    WhenOpen([](kelMessageBoxDlgC* box) { SendMessage(box->GetHwnd(), WM_CLOSE, 0, 0); });
    EXPECT_EQ(msgbox_Run("Noted.", "Notice", 1), 0) << "a closed box answers 0";
}

TEST_F(MsgBoxTest, KindsOfShowAndItsSilenceWhileDrawing) {
    struct Case {
        int16_t kind;
        // Kinds 2 and 4 ask a question; 9 gets the single OK, like 1 and 3.
        std::vector<std::string> buttons;
    } cases[] = {{1, {"OK"}}, {2, {"Yes", "No"}}, {3, {"OK"}}, {4, {"Yes", "No"}}, {9, {"OK"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        WhenOpen(Press(KEL_ID_OK));
        EXPECT_TRUE(msgbox_Show(c.kind, "Text", "Title"));
        EXPECT_EQ(seen_.buttons, c.buttons);
        // With one button there is no second to press, so the false answer is tried for the
        // questions alone.
        if (c.buttons.size() == 2) {
            WhenOpen(Press(KEL_ID_CANCEL));
            EXPECT_FALSE(msgbox_Show(c.kind, "Text", "Title"));
        }
    }

    ASSERT_TRUE(globals);
    globals->InGLFrame = 1;
    LogCapture log;
    // Set to press Yes: if a box did open, Show would answer true and the check below would fail.
    WhenOpen(Press(KEL_ID_OK));
    EXPECT_FALSE(msgbox_Show(2, "Delete the part?", "Question"));
    // Lets the waiting shot run while no box is open; left pending, it would meet the box of
    // msgbox_Run below.
    Drain();
    EXPECT_FALSE(seen_.shown);
    EXPECT_TRUE(log.Contains("Not shown while drawing: Question: Delete the part?"));
    // The drawing flag is still 1 here.
    WhenOpen(Press(KEL_ID_OK));
    EXPECT_EQ(msgbox_Run("Text", "Title", 1), 1) << "Run does not look at the drawing";
}

TEST_F(MsgBoxTest, TitlesFallBackAndATextIsNeeded) {
    WhenOpen(Press(KEL_ID_OK));
    EXPECT_EQ(msgbox_Run("Text", nullptr, 1), 1);
    EXPECT_EQ(seen_.title, "Message") << "string 752";
    WhenOpen(Press(KEL_ID_OK));
    // A null title and an empty one take different paths: null gives the general word, empty gives
    // the program's name.
    EXPECT_EQ(msgbox_Run("Text", "", 1), 1) << "an empty title does not end the box";
    EXPECT_EQ(seen_.title, "Torvex") << "the program's name";
    WhenOpen(Press(KEL_ID_OK));
    EXPECT_EQ(msgbox_Run(nullptr, "Title", 1), 0);
    Drain();
    EXPECT_FALSE(seen_.shown);
    // Nobody is set to press a button here, so the call returns only because the box ends itself.
    EXPECT_EQ(msgbox_Run("", "Title", 1), 0) << "an empty text ends the box at its start";
}

TEST_F(MsgBoxTest, SilencedMessagesAreAnsweredFromTheSettingsFile) {
    // Ticked and answered No: later calls answer No without a box.
    WhenOpen([](kelMessageBoxDlgC* box) {
        // The tick has to come first, since the click on a button ends the box.
        Tick(box);
        Click(box, KEL_ID_CANCEL);
    });
    EXPECT_EQ(msgbox_RunRemembered("Replace it?", "Question", 0x104, "Replace"), 0);
    ASSERT_TRUE(seen_.shown);
    {
        // The last argument of msgbox_RunRemembered names the section, which keeps the wish for
        // silence and the answer apart.
        IniFile ini(msgbox_SettingsFile(), false);
        EXPECT_TRUE(ini.GetBool("Replace", "DoNotShow", false));
        EXPECT_FALSE(ini.GetBool("Replace", "DefaultAnswer", true));
    }
    // Set to press Yes, so the 0 below can only be the stored No.
    WhenOpen(Press(KEL_ID_OK));
    EXPECT_EQ(msgbox_RunRemembered("Replace it?", "Question", 0x104, "Replace"), 0);
    Drain();
    EXPECT_FALSE(seen_.shown);

    // Answered Yes without ticking: nothing is kept, the box comes again.
    WhenOpen(Press(KEL_ID_OK));
    EXPECT_EQ(msgbox_RunRemembered("Keep it?", "Question", 0x104, "Keep"), 1);
    WhenOpen(Press(KEL_ID_OK));
    EXPECT_EQ(msgbox_RunRemembered("Keep it?", "Question", 0x104, "Keep"), 1);
    // WhenOpen cleared the notes before the second call, so this speaks of the second box alone.
    EXPECT_TRUE(seen_.shown);

    // A silenced notice is acknowledged whatever answer is stored.
    {
        // Writes the settings by hand, in a block that ends before the calls below read them.
        IniFile ini(msgbox_SettingsFile(), true);
        ini.WriteBool("Notice", "DoNotShow", true);
        ini.WriteBool("Notice", "DefaultAnswer", false);
        ini.WriteBool("Asked", "DoNotShow", true);
        ini.WriteBool("Asked", "DefaultAnswer", true);
    }
    // No press is set up for these calls, as no box may open. The stored answer is false, but a
    // box with only OK gives 1; the question after it returns its stored true.
    EXPECT_EQ(msgbox_RunRemembered("Saved.", "Notice", 1, "Notice"), 1);
    EXPECT_EQ(msgbox_RunRemembered("Go on?", "Question", 0x104, "Asked"), 1);
    // Nothing is stored under this name, so the 0 comes from the missing text.
    EXPECT_EQ(msgbox_RunRemembered(nullptr, "Question", 0x104, "Fresh"), 0);
}

}  // namespace
}  // namespace torvex::test

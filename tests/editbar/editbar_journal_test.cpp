// Typing into the tool edit bar's own boxes is journal input: real Qt clicks
// and keys on the boxes go through the getter while a journal records, the
// bar's callback hears the committed values, and the journal, written out as
// the lines of a journal file and read back, plays the same clicks (on the
// boxes and on their labels), typing, Tab and Shift+Tab between the boxes and
// Enter into the boxes again with no live input: the same commits, the same
// focus trail, the same texts.
#include <QLineEdit>
#include <QtTest/QTest>
#include <functional>

#include "modeling/journal/journal_lines.h"
#include "modeling/windows/winevents.h"
#include "tests/editbar/editbar_fixture.h"

namespace torvex::test {
namespace {

class EditBarJournal : public EditBarTest {
  protected:
    void SetUp() override {
        EditBarTest::SetUp();
        Journal::SetBackend(nullptr);  // the in-memory recorder
    }

    QLineEdit* Box(int index) { return qobject_cast<QLineEdit*>(qwin_Widget(bar_->EditWindow(index))); }
    // A click at the right end of a box: the typing cursor goes behind its text.
    void ClickEnd(int index) {
        QLineEdit* box = Box(index);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 3, box->height() / 2));
    }
    // The widget the keyboard types into: the one holding the focus.
    QWidget* Keyboard() { return qwin_Widget(GetFocus()); }

    // Notes the focus window when it changed.
    void NoteFocus() {
        HWND f = GetFocus();
        if (trail_.empty() || trail_.back() != f)
            trail_.push_back(f);
    }
    // The tool's loop until nothing is left queued.
    void Settle() {
        for (int guard = 0; guard < 10000; ++guard) {
            globals->EventReady = 0;
            Get(WIN_IDLE);
            NoteFocus();
            if (globals->EventReady && qwin_QueueLength() == 0 &&
                !GetQueueStatus(QS_PAINT | QS_TIMER | QS_POSTMESSAGE))
                break;
        }
    }

    // Records the live input, each action followed by the tool's loop.
    std::vector<JournalEvent> Record(const std::vector<std::function<void()>>& actions) {
        journal_MemoryRecorder().StartRecording();
        for (const auto& action : actions) {
            action();
            Settle();
        }
        journal_MemoryRecorder().Stop();
        return journal_MemoryRecorder().Events();
    }

    // Plays the journal through its file lines with no live input.
    void PlayLines(const std::vector<JournalEvent>& journal) {
        std::vector<JournalEvent> read;
        for (const JournalEvent& e : journal) {
            std::optional<JournalEvent> line = journal_ParseEvent(journal_FormatEvent(e));
            ASSERT_TRUE(line.has_value());
            read.push_back(*line);
        }
        journal_MemoryRecorder().StartPlayback(read);
        for (int guard = 0; Journal::IsPlaying() && guard < 100000; ++guard) {
            Get(WIN_IDLE);
            NoteFocus();
        }
        EXPECT_FALSE(Journal::IsPlaying());
    }

    // The bar as a tool sets it up, the drawing window holding the keyboard.
    void Start() {
        Fields({EDITBAR_WHOLE, EDITBAR_WHOLE, EDITBAR_WHOLE}, {1, 2, 3});
        SetFocus(drawing_);
        Drain();
        commits_.clear();
        trail_.clear();
    }

    static size_t Count(const std::vector<JournalEvent>& journal, int32_t window, int32_t message,
                        int32_t wParam) {
        size_t n = 0;
        for (const JournalEvent& e : journal)
            n += e.window == window && e.message == message && e.wParam == wParam ? 1 : 0;
        return n;
    }

    std::vector<HWND> trail_;
};

TEST_F(EditBarJournal, AClickTypingAndEnterInABoxAreRecordedAndPlayBackIntoTheBox) {
    Start();
    const std::vector<JournalEvent> journal = Record({
        [&] { ClickEnd(1); },
        [&] {
            ASSERT_EQ(GetFocus(), bar_->EditWindow(1)) << "the click gave the box the keyboard";
            QTest::keyClick(Keyboard(), Qt::Key_Backspace);
        },
        [&] { QTest::keyClicks(Keyboard(), "10"); },
        [&] { QTest::keyClick(Keyboard(), Qt::Key_Return); },
    });
    ASSERT_EQ(commits_.size(), 1u) << "Enter in the box commits";
    EXPECT_EQ(commits_[0].texts[1], "10");
    EXPECT_EQ(commits_[0].live, 0);
    const std::vector<HWND> liveTrail = trail_;

    // What the journal holds: the box's own click and keys, named by the strip
    // and the box's id.
    const int32_t box = journal_ControlWindow(kStrip, EDITBAR_EDIT_ID + 1);
    EXPECT_EQ(Count(journal, box, WM_LBUTTONDOWN, MK_LBUTTON), 1u);
    EXPECT_EQ(Count(journal, box, WM_CHAR, '1'), 1u);
    EXPECT_EQ(Count(journal, box, WM_CHAR, '0'), 1u);
    EXPECT_EQ(Count(journal, box, WM_KEYDOWN, VK_RETURN), 1u);
    EXPECT_EQ(Count(journal, box, WM_CHAR, '\r'), 0u);
    EXPECT_EQ(Count(journal, 0, WM_COMMAND, static_cast<int32_t>(WIN_CMD_FIELD_ACCEPT)), 1u)
        << "the box hands Enter to the drawing window as the bar's commit";
    for (const JournalEvent& e : journal)
        if (e.window == box && e.message == WM_LBUTTONDOWN) {
            RECT r;
            GetWindowRect(bar_->EditWindow(1), &r);
            RECT s;
            GetWindowRect(strip_, &s);
            EXPECT_EQ(e.x, r.left - s.left + Box(1)->width() - 3)
                << "the point lies in the strip's coordinates";
            EXPECT_EQ(e.y, r.top - s.top + Box(1)->height() / 2);
        }

    // Played: the box gets its text from the played keys, and the tool the value.
    Start();
    EXPECT_EQ(bar_->FieldText(1), "2");
    PlayLines(journal);
    ASSERT_EQ(commits_.size(), 1u);
    EXPECT_EQ(commits_[0].texts[1], "10");
    EXPECT_EQ(Number(commits_[0].texts[1]), 10);
    EXPECT_EQ(commits_[0].texts[0], "1");
    EXPECT_EQ(commits_[0].texts[2], "3");
    EXPECT_EQ(bar_->FieldText(1), "10");
    EXPECT_EQ(trail_, liveTrail) << "the box, then the drawing window after Enter";
}

TEST_F(EditBarJournal, TabAndShiftTabBetweenTheBoxesAndClicksOnTheLabelsReplay) {
    Start();
    const std::vector<JournalEvent> journal = Record({
        [&] { ClickEnd(0); },
        [&] { QTest::keyClick(Keyboard(), Qt::Key_Backspace); },
        [&] { QTest::keyClicks(Keyboard(), "10"); },
        [&] { QTest::keyClick(Keyboard(), Qt::Key_Tab); },
        [&] {
            ASSERT_EQ(GetFocus(), bar_->EditWindow(1)) << "Tab moved to the next box";
            QTest::keyClicks(Keyboard(), "20");
        },
        // Shift and Tab held while the program takes them, then let go.
        [&] { QTest::keyPress(Keyboard(), Qt::Key_Backtab, Qt::ShiftModifier); },
        [&] { QTest::keyRelease(Keyboard(), Qt::Key_Backtab, Qt::ShiftModifier); },
        [&] {
            ASSERT_EQ(GetFocus(), bar_->EditWindow(0)) << "Shift+Tab moved back";
            QTest::keyClicks(Keyboard(), "7");
        },
        // A click on a field's label gives its box the keyboard, the text selected.
        [&] { QTest::mouseClick(qwin_Widget(bar_->LabelWindow(2)), Qt::LeftButton); },
        [&] {
            ASSERT_EQ(GetFocus(), bar_->EditWindow(2)) << "the label's click";
            QTest::keyClicks(Keyboard(), "9");
        },
        [&] { QTest::keyClick(Keyboard(), Qt::Key_Return); },
    });
    ASSERT_EQ(commits_.size(), 1u);
    const EditBarTexts live = commits_[0].texts;
    EXPECT_EQ(live[0], "7") << "the box taken again by Shift+Tab had its text selected";
    EXPECT_EQ(live[1], "20");
    EXPECT_EQ(live[2], "9");
    const std::vector<HWND> liveTrail = trail_;

    Start();
    PlayLines(journal);
    ASSERT_EQ(commits_.size(), 1u);
    EXPECT_EQ(commits_[0].texts, live);
    EXPECT_EQ(trail_, liveTrail);
}

}  // namespace
}  // namespace torvex::test

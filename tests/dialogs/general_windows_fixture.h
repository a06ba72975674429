// The set-up of the shortcut manager, language chooser and about window
// suites: known folders in a temporary folder with the program's English
// texts, the dialogs' windows with the keyboard filter, the program's message
// box answered from a queue (its texts kept), and a script that acts on the
// topmost open dialog a step at a time while the dialog's own loop runs on
// the event getter.
#pragma once

#include <QListWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/shell/shell_prompts.h"
#include "platform/win/wincontrols.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/support/program_texts.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {

using Step = std::function<void(kelDialog*)>;

class GeneralWindowsTest : public DialogTest {
  protected:
    void SetUp() override {
        roots_ = std::make_unique<FolderRoots>(dir_.path().string());
        WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR);
        ASSERT_EQ(IString_Init(), 1);
        DialogTest::SetUp();
        win_SetServices(&keyServices_);
        Said().clear();
        Answers().clear();
        app_SetMessageBoxHandler(&Answer);
    }
    void TearDown() override {
        app_SetMessageBoxHandler(nullptr);
        DialogTest::TearDown();
        IString_Term();
        roots_.reset();
    }

    // The program's message boxes: each question takes the next answer (no
    // when none is left); every text shown is kept.
    static std::vector<std::string>& Said() {
        static std::vector<std::string> said;
        return said;
    }
    static std::deque<bool>& Answers() {
        static std::deque<bool> answers;
        return answers;
    }
    static bool Answer(int kind, const std::string& text, const std::string&) {
        Said().push_back(text);
        if (kind != 2)
            return true;
        const bool yes = !Answers().empty() && Answers().front();
        if (!Answers().empty())
            Answers().pop_front();
        return yes;
    }

    // The topmost open dialog (the last opened).
    static kelDialog* Topmost() {
        for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i) {
            kelDialog* d = gDialogList.GetAt(i);
            if (d != nullptr && d->IsOpen())
                return d;
        }
        return nullptr;
    }
    // Runs the steps on the topmost open dialog, one a timer tick, once one is open
    // and the queue is empty.
    void Script(std::vector<Step> steps) {
        steps_ = std::move(steps);
        step_ = 0;
        Next();
    }
    void Next() {
        QTimer::singleShot(5, &timerOwner_, [this] {
            kelDialog* d = Topmost();
            if (step_ >= steps_.size())
                return;
            // A step acts once the input of the one before has been handled.
            if (d != nullptr && qwin_QueueLength() == 0)
                steps_[step_++](d);
            Next();
        });
    }

    // ---- what a user does ----
    static QWidget* Widget(kelDialog* d, int32_t id) { return qwin_Widget(d->FindControl(id)->GetHwnd()); }
    // A click on the button; successive clicks alternate between two points
    // apart, so that two quick ones at one place never count as a double click.
    static Step Press(int32_t id) {
        return [id](kelDialog* d) {
            static int presses = 0;
            QTest::mouseClick(Widget(d, id), Qt::LeftButton, Qt::NoModifier,
                              QPoint(4 + 10 * (presses++ % 2), 4));
        };
    }
    static Step Type(int32_t id, std::string text) {
        return [id, text](kelDialog* d) {
            QWidget* field = Widget(d, id);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, QString::fromStdString(text));
        };
    }
    // Chooses the item whose text is the text, or begins with it and " -->",
    // as a click does: the list's selection changes and the dialog hears of it.
    // (Clicks would come too close together at one place and count as double clicks.)
    static Step Click(int32_t id, std::string text) {
        return [id, text](kelDialog* d) {
            auto* list = qobject_cast<QListWidget*>(Widget(d, id));
            ASSERT_NE(list, nullptr);
            std::string items;
            for (int i = 0; i < list->count(); ++i) {
                const std::string item = list->item(i)->text().toStdString();
                if (item == text || item.rfind(text + " -->", 0) == 0) {
                    list->scrollToItem(list->item(i));
                    list->setCurrentRow(i);
                    return;
                }
                items += item + "|";
            }
            ADD_FAILURE() << "no item " << text << " among " << items;
        };
    }
    static Step CloseBox() {
        return [](kelDialog* d) { qwin_OuterWidget(d->GetHwnd())->close(); };
    }
    static Step Look(std::function<void(kelDialog*)> look) { return look; }
    static bool Enabled(kelDialog* d, int32_t id) {
        return IsWindowEnabled(d->FindControl(id)->GetHwnd()) != 0;
    }
    static std::string Text(kelDialog* d, int32_t id) {
        char text[256] = {};
        d->GetItemText(id, text, sizeof text);
        return text;
    }

    KeyFilterServices keyServices_;
    TempDir dir_;
    std::unique_ptr<FolderRoots> roots_;
    std::vector<Step> steps_;
    std::size_t step_ = 0;
    QObject timerOwner_;
};

}  // namespace torvex::test

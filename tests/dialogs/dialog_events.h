// A dialog's own events sent as its window procedure sends them, for the
// dialog suites that drive a dialog without its modal loop: the start of the
// shown dialog, keys typed into a field, a check box or radio button clicked,
// a button pushed (the message boxes answered through SaidMessages).
// (Run modally, a dialog's active input set waits for points in a drawing
// window meanwhile; the program's journals drive that case.)
#pragma once

#include <QComboBox>
#include <QtTest/QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/winmsgrec.h"
#include "platform/win/wincontrols.h"
#include "platform/win/winwindow.h"
#include "tests/support/said_messages.h"

namespace torvex::test {

inline void Start(kelDialog& d) {
    ShowWindow(d.GetHwnd(), SW_SHOW);
    kelEventDlg start(KEL_DLG_INIT);
    kelDialog::SendEvent(&d, d.GetId(), &start);
}
// A field's text replaced by typing, the typing's events served.
inline void Key(kelDialog& d, int32_t id, const std::string& text) {
    QWidget* field = qwin_Widget(d.FindControl(id)->GetHwnd());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::fromStdString(text));
    win_FlushInput();
}
// A field's text deleted.
inline void Erase(kelDialog& d, int32_t id) {
    QWidget* field = qwin_Widget(d.FindControl(id)->GetHwnd());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    win_FlushInput();
}
// A check box clicked on its indicator (at its left, half-way down).
inline void ClickBox(kelDialog& d, int32_t id) {
    QWidget* box = qwin_Widget(d.FindControl(id)->GetHwnd());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    win_FlushInput();
}
// A drop-down's item chosen as the user chooses it.
inline void Choose(kelDialog& d, int32_t id, int index) {
    auto* combo = qobject_cast<QComboBox*>(qwin_Widget(d.FindControl(id)->GetHwnd()));
    if (combo != nullptr)
        combo->setCurrentIndex(index);
    win_FlushInput();
}
inline void Push(kelDialog& d, int32_t id) {
    kelEventPushBtn pushed(KEL_BTN_PRESSED);
    kelDialog::SendEvent(&d, id, &pushed);
}

}  // namespace torvex::test

// What the view dialogs' tests do to a dialog as its user would: open it,
// type into a field, click a box, push a button, and see whether a control
// is enabled.
#pragma once

#include <QtTest/QTest>
#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/winmsgrec.h"
#include "platform/win/winwindow.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {

class DialogUserFixture : public ControlsFixture {
  protected:
    // Shows the dialog and sends it the initialise event, as opening it does.
    static void Start(kelDialog& d) {
        ShowWindow(d.GetHwnd(), SW_SHOW);
        kelEventDlg start(KEL_DLG_INIT);
        kelDialog::SendEvent(&d, d.GetId(), &start);
    }
    // Replaces the field's text with the typed one.
    static void Type(kelDialog& d, int32_t id, const std::string& text) {
        QWidget* field = qwin_Widget(d.FindControl(id)->GetHwnd());
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromStdString(text));
        win_FlushInput();
    }
    static void Click(kelDialog& d, int32_t id) {
        QTest::mouseClick(qwin_Widget(d.FindControl(id)->GetHwnd()), Qt::LeftButton, Qt::NoModifier,
                          QPoint(4, 4));
        win_FlushInput();
    }
    static void Push(kelDialog& d, int32_t id) {
        kelEventPushBtn pushed(KEL_BTN_PRESSED);
        kelDialog::SendEvent(&d, id, &pushed);
    }
    static bool Enabled(kelDialog& d, int32_t id) { return IsWindowEnabled(d.FindControl(id)->GetHwnd()); }
};

}  // namespace torvex::test

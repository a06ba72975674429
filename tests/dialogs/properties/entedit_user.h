// What a user does on a page of the Edit Object window beyond the steps of
// entedit_steps.h: type into a numeric field, click a box, pick an entry,
// push a button; and what the user sees of a control.
#pragma once

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/properties/entedit_steps.h"

namespace torvex::test {

inline kelControl* WindowControl(int32_t id) {
    kelEntEditDlgC* window = EntEdit_Dialog();
    return window != nullptr ? window->FindControl(id) : nullptr;
}

// Lets the toolkit deliver what is queued.
inline void DrainEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
}

// Text typed into a field of the window as the user types it, over what it showed.
inline void TypeInto(int32_t id, const QString& text) {
    kelControl* control = WindowControl(id);
    auto* line = control != nullptr ? qobject_cast<QLineEdit*>(qwin_Widget(control->GetHwnd())) : nullptr;
    ASSERT_NE(line, nullptr) << id;
    SetFocus(control->GetHwnd());
    DrainEvents();
    line->selectAll();
    QTest::keyClicks(line, text);
    DrainEvents();
}

// A click on a box: the box turns to the state, then the page hears of it.
inline void ClickBox(kelEntEditCtlPage* page, int32_t id, int16_t to) {
    auto* box = dynamic_cast<kelCheckBtnControl*>(WindowControl(id));
    ASSERT_NE(box, nullptr) << id;
    box->SetCheck(to);
    kelEvent clicked(KEL_CHECK_CLICKED, KEL_GROUP_CHECKBTN);
    page->HandleEvent(id, &clicked);
}

// A click on a box as the user clicks it, on the native box itself.
inline void ClickNativeBox(int32_t id) {
    kelControl* control = WindowControl(id);
    auto* box = control != nullptr ? qobject_cast<QCheckBox*>(qwin_Widget(control->GetHwnd())) : nullptr;
    ASSERT_NE(box, nullptr) << id;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    DrainEvents();
}

// The entry of a drop-down picked: the list selects it, then the page hears.
inline void PickEntry(kelEntEditCtlPage* page, int32_t id, int32_t index) {
    auto* list = dynamic_cast<kelDropDownControl*>(WindowControl(id));
    ASSERT_NE(list, nullptr) << id;
    list->SetCurSel(index);
    kelEvent picked(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
    page->HandleEvent(id, &picked);
}

// A push button of the window pressed.
inline void PushButton(int32_t id) {
    kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    if (kelEntEditDlgC* window = EntEdit_Dialog())
        kelDialog::SendEvent(window, id, &pushed);
}

// Makes the entities the selection and shows the window's page of the id when
// it took them (activated, the toolkit's events delivered); the page, or null
// when the window has none of that id.
template <class Page>
Page* ShowPage(int32_t pageId, const std::vector<EntData*>& entities) {
    SelectOnly(entities);
    kelEntEditDlgC* window = EntEdit_Dialog();
    if (window == nullptr)
        return nullptr;
    for (kelEntEditCtlPage* page : window->Pages())
        if (page->GetPageId() == pageId) {
            auto* typed = dynamic_cast<Page*>(page);
            if (typed != nullptr && typed->HasObjects()) {
                typed->Activate(true, false);
                DrainEvents();
            }
            return typed;
        }
    return nullptr;
}

inline bool ControlShown(int32_t id) {
    kelControl* control = WindowControl(id);
    return control != nullptr && IsWindowVisible(control->GetHwnd());
}
inline bool ControlEnabled(int32_t id) {
    kelControl* control = WindowControl(id);
    return control != nullptr && IsWindowEnabled(control->GetHwnd()) != 0;
}
// The text a drop-down shows selected; empty when none.
inline std::string SelectedEntry(int32_t id) {
    auto* list = dynamic_cast<kelDropDownControl*>(WindowControl(id));
    char text[300] = {};
    if (list == nullptr || !list->GetSelText(text, sizeof text))
        return {};
    return text;
}

// The status-line texts shown, to count the refusals the user reads.
class StatusTexts : public StatusPort {
  public:
    void ui_ShowStatus(int16_t, int16_t, const char* text) override {
        if (text != nullptr && *text != '\0')
            texts.emplace_back(text);
    }
    int Said(uint32_t id) const {
        int n = 0;
        for (const std::string& t : texts)
            n += t == IString_Text(id) ? 1 : 0;
        return n;
    }
    std::vector<std::string> texts;
};

}  // namespace torvex::test

// Pages of the Edit Object window for its tests, registered in three rows
// of the page table: a kind page for lines with one field (the X of the
// start point, a length) and a button whose handler redistributes the
// selection, a kind page for circles, and a general page that takes
// everything, holds a line-pattern list and can mark an entity for
// regeneration in its Apply.
#pragma once

#include <string>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/tabs/tabs.h"
#include "modeling/undo/hook/undo.h"

namespace torvex::test {

constexpr int kLineRow = 2;
constexpr int kCircleRow = 3;
constexpr int32_t kLineField = 301;
constexpr int32_t kNotifyButton = 302;

// The last page of each test class the window built.
class LinePage;
class CirclePage;
class GeneralPage;
inline LinePage* g_line = nullptr;
inline GeneralPage* g_general = nullptr;

// Lines: the X of their start points in one field (a length).
class LinePage : public kelEntEditCtlPage {
  public:
    LinePage(kelEntEditDlgC* dialog, int16_t general)
        : kelEntEditCtlPage(dialog, 12, IString_Text(3989).c_str(), general != 0 ? ENTEDIT_GENERAL_PAGE : 0) {
        field = new kelEditControl(dialog, kLineField, 0, "", kelRect(10, 10, 120, 30));
        AddControl(field, false);
        button = new kelPushBtnControl(dialog, kNotifyButton, 0, "Again", kelRect(10, 40, 120, 60));
        AddControl(button, false);
        MixedValue_Init(&x, 0);
        x.xControl = field;
        g_line = this;
    }
    bool Accept(EntData* object) override {
        if (object == nullptr)
            return IsAccepting();
        if (IsAccepting() && object->Type() == ENT_LINE) {
            MixedValue_Add(&x, object->RefPts(0));
            Take(object);
            return true;
        }
        if (IsAccepting())
            Refuse();
        return IsAccepting();
    }
    void Reset() override {
        kelEntEditCtlPage::Reset();
        MixedValue_Clear(&x);
    }
    void Manage() override {
        kelEntEditCtlPage::Manage();
        MixedValue_Show(&x);
    }
    void Apply() override {
        Pt3D typed;
        int16_t same = 1;
        if (!MixedValue_Read(&x, &typed, &same, nullptr, nullptr) || same != 0)
            return;
        for (EntData* line : LiveObjects()) {
            line->Undo(UNDO_PTS, 0);
            const Pt3D start = line->RefPts(0);
            line->SetPts(0, typed.x, start.y, start.z);
            link_Propagate(1, line);
        }
    }
    // A click on the page's button redistributes the selection from inside the handler.
    void HandleEvent(int32_t controlId, kelEvent* event) override {
        if (controlId != kNotifyButton || event->code != KEL_BTN_PRESSED)
            return;
        EntEdit_Refresh(0);
        tabsDuringHandler = EntEdit_Dialog()->Tabs()->GetTabCount();
        event->result = 1;
    }

    kelEditControl* field;
    kelPushBtnControl* button;
    MixedValue x;
    int tabsDuringHandler = -1;
};

class CirclePage : public kelEntEditCtlPage {
  public:
    CirclePage(kelEntEditDlgC* dialog, int16_t general)
        : kelEntEditCtlPage(dialog, 13, IString_Text(3989).c_str(), general != 0 ? ENTEDIT_GENERAL_PAGE : 0) {
    }
    bool Accept(EntData* object) override {
        if (object == nullptr)
            return IsAccepting();
        if (IsAccepting() && object->Type() == ENT_CIRCLE) {
            Take(object);
            return true;
        }
        if (IsAccepting())
            Refuse();
        return IsAccepting();
    }
};

// Everything; its Apply can mark an entity for regeneration.
class GeneralPage : public kelEntEditCtlPage {
  public:
    GeneralPage(kelEntEditDlgC* dialog, int16_t general)
        : kelEntEditCtlPage(dialog, 10, IString_Text(3990).c_str(), general != 0 ? ENTEDIT_GENERAL_PAGE : 0) {
        patterns = new kelDropDownControl(dialog, ENTEDIT_LINE_PATTERNS, 0, kelRect(10, 10, 120, 30));
        AddControl(patterns, false);
        g_general = this;
    }
    bool Accept(EntData* object) override {
        if (object == nullptr)
            return IsAccepting();
        Take(object);
        return true;
    }
    void Reset() override {
        kelEntEditCtlPage::Reset();
        ++resets;
    }
    void Apply() override {
        ++applies;
        if (mark != nullptr)
            link_Propagate(1, mark);
    }

    kelDropDownControl* patterns;
    int resets = 0;
    int applies = 0;
    EntData* mark = nullptr;
};

inline kelEntEditCtlPage* MakeLinePage(kelEntEditDlgC* d, int16_t g) {
    return new LinePage(d, g);
}
inline kelEntEditCtlPage* MakeCirclePage(kelEntEditDlgC* d, int16_t g) {
    return new CirclePage(d, g);
}
inline kelEntEditCtlPage* MakeGeneralPage(kelEntEditDlgC* d, int16_t g) {
    return new GeneralPage(d, g);
}

// Registers the three pages; takes them back.
inline void RegisterTestPages(bool on) {
    entedit_RegisterPage(kLineRow, on ? MakeLinePage : nullptr);
    entedit_RegisterPage(kCircleRow, on ? MakeCirclePage : nullptr);
    entedit_RegisterPage(ENTEDIT_ENTDATA_ROW, on ? MakeGeneralPage : nullptr);
}

}  // namespace torvex::test

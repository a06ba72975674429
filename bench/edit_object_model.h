// The model an Edit Object benchmark works on: a list of the bench's own
// entities made the current model with an undo history of its own, every
// entity selected; the previous model comes back when it goes. And Apply
// pressed as the window's button does.
#pragma once

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/undolist.h"

namespace bench {

struct SelectedModel {
    SelectedModel() : saved(ModelList) {}
    SelectedModel(const SelectedModel&) = delete;
    SelectedModel& operator=(const SelectedModel&) = delete;
    ~SelectedModel() {
        gSelect->DeselectAll(false);
        undo_SetCurrent(nullptr);
        history.Clear();
        ModelList = saved;
        list.Clear(1);
    }
    // Called once the list is filled.
    void MakeCurrentAndSelectAll() {
        ModelList = &list;
        undo_SetCurrent(&history);
        for (EntListElement* e = EntListClass::GetHead(&list); e != nullptr; e = e->Next()) {
            PickResult record;
            record.entity = e->GetEntity();
            record.redraw = 0;
            gSelect->AddRecord(record, 1, true);
        }
    }

    EntListClass* saved;
    EntListClass list{EntListOwnership::Owning};
    UndoList history;
};

inline void PressApply() {
    kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    kelDialog::SendEvent(EntEdit_Dialog(), ENTEDIT_APPLY, &pushed);
}

}  // namespace bench

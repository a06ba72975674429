// What an Edit Object benchmark works in and on: the window over a drawing
// window and the selection set, with the benchmark's pages at their rows; a
// list of the bench's own entities made the current model with an undo
// history of its own, every entity selected, the previous model coming back
// when it goes; and Apply pressed as the window's button does.
#pragma once

#include <initializer_list>
#include <utility>

#include "bench/drawing_window.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/undolist.h"

namespace bench {

// The window with the given pages at their rows, its drawing window and the
// selection set, made once by a benchmark. The benchmark installs its own
// services (the kernel among them) and then calls Show.
struct EditObjectWindow {
    struct QuietHost : SelectionHost {
        void RedrawEntity(EntData&, int) override {}
    };

    explicit EditObjectWindow(std::initializer_list<std::pair<int, EntEditPageFactory>> pages) {
        win_RegisterDialogClasses();
        win_InstallDialogProcedures();
        selection_SetHost(&host);
        selection_Create();
        for (const auto& [row, make] : pages)
            entedit_RegisterPage(row, make);
    }
    EditObjectWindow(const EditObjectWindow&) = delete;
    EditObjectWindow& operator=(const EditObjectWindow&) = delete;

    static void Show() { EntEdit_Show(1); }

    DrawingWindow window{800, 600};
    QuietHost host;
};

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

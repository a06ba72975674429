// The shared model import: the undo command or the new window around a reader.
#include "modeling/files/filters/filter_merge.h"

#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_table.h"
#include "modeling/files/doc_services.h"
#include "modeling/undo/undolist.h"

namespace {

// The entities of the model list that follow `last` (all of them when null).
std::vector<EntData*> EntitiesAfter(EntData* last) {
    std::vector<EntData*> entities;
    if (ModelList == nullptr)
        return entities;
    EntListElement* e = last != nullptr ? ModelList->NextAfter(last) : ModelList->GetHead();
    for (; e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity())
            entities.push_back(entity);
    return entities;
}

// Takes the entities a failed read appended out of the model and frees them.
void RemoveAppended(EntData* last) {
    const std::vector<EntData*> appended = EntitiesAfter(last);
    for (EntData* entity : appended)
        entity->Flags().SetDeleteState(ENT_TEMPORARY);
    if (!appended.empty())
        entlist_PurgeTemporary(last);
}

int16_t CurrentWindowId() {
    return globals != nullptr ? globals->CurDrawWindow : -1;
}

}  // namespace

std::string filter_MergeLabel(const std::string& fileName) {
    std::string label =
        DOC_Text(FILTER_STR_MERGE, "Merge") + " " + fileName.substr(0, FILTER_MERGE_NAME_CHARS);
    if (label.size() > FILTER_MERGE_LABEL_CHARS)
        label.resize(FILTER_MERGE_LABEL_CHARS);
    return label;
}

int16_t filter_MergeImport(const FileSpec* spec, int16_t scopeFlag, const std::function<int16_t()>& reader) {
    if (spec == nullptr || !reader)
        return 0;
    const bool merge = scopeFlag != 0 && ModelList != nullptr;
    EntData* last = merge ? ModelList->TailEntity() : nullptr;
    UndoList* history = nullptr;
    int16_t previousWindow = -1;
    int16_t newWindow = -1;
    if (merge) {
        history = undo_GetCurrent();
        if (history != nullptr && history->InitList(filter_MergeLabel(spec->name).c_str(), 1) == 0)
            return 0;
    } else {
        previousWindow = CurrentWindowId();
        newWindow = win_CreateDrawingWindow(0);
        if (newWindow == -1)
            return 0;
    }

    const int16_t result = reader();

    if (result != 1) {
        // Whatever the reader recorded is played back and dropped before the
        // entities it appended are freed.
        if (history != nullptr)
            history->AbortOpen();
        RemoveAppended(last);
        if (newWindow != -1) {
            win_SetDocumentChanged(0);
            win_CloseDrawingWindow(newWindow);
            TableWindowRecord* previous = nullptr;
            if (previousWindow != -1 && win_FindWindow(previousWindow, &previous))
                win_SelectWindow(previous, 1);
        }
        return result;
    }

    if (gCurView != nullptr)
        gCurView->DoCommand(VIEW_CMD_FIT);
    if (history != nullptr) {
        // Walked in place: a read of many entities is recorded in one pass.
        EntListElement* e = last != nullptr ? ModelList->NextAfter(last) : ModelList->GetHead();
        for (; e != nullptr; e = e->Next())
            if (EntData* entity = e->GetEntity())
                entity->Undo(UNDO_REMOVE, 0);
        history->CloseList();
    }
    const int16_t window = CurrentWindowId();
    if (window != -1) {
        win_WindowCommand(window, 2);
        win_UpdateTitle(window);
    }
    return result;
}

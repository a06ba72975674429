// The views section handler and the entity kind of views.
#include "modeling/display/view/view_section.h"

#include <memory>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_layout.h"

namespace {

// Views that the entity loop read into the model list belong to ViewList,
// sized to the current window.
void MoveViewsToViewList() {
    if (ModelList == nullptr || ViewList == nullptr)
        return;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr;) {
        EntListElement* next = e->Next();
        if (auto* view = dynamic_cast<ViewClass*>(e->GetEntity()); view != nullptr) {
            ModelList->RemoveEntity(view);
            if (ViewList->Append(view))
                view->RefitToCurrentWindow();
            else
                delete view;
        }
        e = next;
    }
}

}  // namespace

DocSectionHandler view_SectionHandler() {
    // What the last read parsed, waiting for the apply step of a read that succeeded.
    auto pending = std::make_shared<ViewSectionRead>();
    DocSectionHandler h;
    h.write = [](DocWriteContext& ctx) { return view_WriteViews(ctx.stream, ctx.mode, ctx.generation); };
    h.read = [pending](DocReadContext& ctx) {
        *pending = ViewSectionRead();
        const int16_t result = view_ParseViews(ctx.stream, ctx.mode, pending.get());
        if (result == VIEW_READ_FAILED) {
            if (ctx.error.empty())
                ctx.error = pending->error;
            *pending = ViewSectionRead();
            return false;
        }
        return true;
    };
    h.apply = [pending](const DocReadContext& ctx) {
        MoveViewsToViewList();
        view_CommitViews(*pending, ctx.readKind == DOC_READ_MERGE ? 0 : 1);
        *pending = ViewSectionRead();
        view_BuildViewMenu();
    };
    return h;
}

void view_RegisterEntityKind() {
    DOC_RegisterEntityKind(ENT_VIEW, {[](int) { return std::make_unique<ViewClass>(); }, {}});
}

void view_UnregisterEntityKind() {
    DOC_RegisterEntityKind(ENT_VIEW, {});
}

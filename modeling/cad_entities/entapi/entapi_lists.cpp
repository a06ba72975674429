// The importers' lists, the hand-over into the document, the makers of later
// kinds and the functions of features that are not built (see entapi.h).
#include <algorithm>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entapi/entapi_internal.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_mapping.h"
#include "modeling/ports/status_port.h"

using namespace entapi_detail;

namespace {

EntApiMakers g_defaultMakers;
EntApiMakers* g_makers = nullptr;

// A list holding this many grows by its count from then on: an import of a
// million entities in steps of 25 would move its block 40,000 times.
constexpr int32_t kGrowByCountFrom = 1000;

// The hand-over touches every entity again after the importer made them all,
// long out of the caches by then; fetching a few ahead hides that latency.
constexpr int32_t kFetchAhead = 8;

void FetchAhead(const kelList& list, int32_t i) {
    if (i + kFetchAhead >= list.GetCount())
        return;
    const auto* e = static_cast<const EntData*>(list.GetAt(i + kFetchAhead));
    if (e == nullptr)
        return;
    __builtin_prefetch(&e->Flags(), 1);
    // The owning-list field closes the entity's base.
    __builtin_prefetch(reinterpret_cast<const char*>(e) + sizeof(EntData) - sizeof(void*), 1);
}

// Both 16-bit halves set and not 1: the importer marked the entity hidden.
bool MarkedHidden(uint32_t word) {
    return (word & 0xFFFFu) != 0 && (word >> 16) != 0 && word != 1;
}

// An entity that no list took is the import's to free: nothing else would.
void AppendOrFree(EntListClass* list, EntData* entity) {
    if (list != nullptr && list->Append(entity))
        return;
    if (entity->OwningList() == nullptr)
        delete entity;
}

// A view joins the view list, sized to the drawing window at the
// preferences' scale; without a view list it is deleted.
bool AddView(EntData* entity) {
    auto* view = dynamic_cast<ViewClass*>(entity);
    if (ViewList == nullptr || view == nullptr) {
        if (entity->OwningList() == nullptr)
            delete entity;
        return false;
    }
    if (globals != nullptr) {
        int16_t width = 0, height = 0;
        view_CurrentWindowSize(&width, &height);
        view->SetScreenExtents(0, 0, width, height);
        view->SetScale(view_Host().ModelStartScale());
    }
    AppendOrFree(ViewList, view);
    return true;
}

}  // namespace

EntApiMakers& entapi_Makers() {
    return g_makers != nullptr ? *g_makers : g_defaultMakers;
}

void entapi_SetMakers(EntApiMakers* makers) {
    g_makers = makers;
}

int32_t entapi_NewEntityList(int32_t* status, kelList** holder) {
    return Run(status, [&] {
        if (holder == nullptr)
            return kNothing;
        *holder = nullptr;
        auto list = std::make_unique<kelList>();
        if (!list->SetGrowStep(ENTAPI_LIST_GROW_STEP))
            return kFail;
        *holder = list.release();
        return kOk;
    });
}

int32_t entapi_DeleteEntityList(int32_t* status, kelList* list) {
    return Run(status, [&] {
        if (list == nullptr)
            return kNothing;
        // The list may name an entity twice: each is deleted once.
        std::vector<EntData*> entities;
        entities.reserve(static_cast<std::size_t>(list->GetCount()));
        for (int32_t i = 0; i < list->GetCount(); ++i)
            if (auto* entity = static_cast<EntData*>(list->GetAt(i)); entity != nullptr)
                entities.push_back(entity);
        std::sort(entities.begin(), entities.end());
        entities.erase(std::unique(entities.begin(), entities.end()), entities.end());
        delete list;
        for (EntData* entity : entities)
            // An entity a document list took already belongs to that list.
            if (entity->OwningList() == nullptr)
                delete entity;
        return kOk;
    });
}

int32_t entapi_AddToEntityList(int32_t* status, kelList* list, EntData* entity) {
    return Run(status, [&] {
        if (list == nullptr || entity == nullptr)
            return kNothing;
        if (entity->Type() == ENT_TYPE_NONE)
            return kOk;
        if (list->GetGrowStep() > 0 && list->GetCount() >= kGrowByCountFrom)
            list->SetGrowStep(-1);
        return list->Add(entity) ? kOk : kFail;
    });
}

int32_t entapi_AddEntitiesToModel(int32_t* status, kelList** holder, int16_t showProgress, int16_t hideFlag) {
    return Run(status, [&] {
        if (holder == nullptr || *holder == nullptr)
            return kNothing;
        if (ModelList == nullptr)
            return kFail;
        kelList& list = **holder;
        const int32_t count = list.GetCount();
        std::string progress;
        if (showProgress != 0)
            progress = IString_Text(ENTAPI_TEXT_PROGRESS);
        bool viewAdded = false;
        for (int32_t i = 0; i < count; ++i) {
            if (showProgress != 0)
                status_Port().ui_SpinBusy(progress, count, i);
            FetchAhead(list, i);
            auto* entity = static_cast<EntData*>(list.GetAt(i));
            if (entity == nullptr)
                continue;
            // The slot lets go first, so that a failure further on cannot
            // leave the list naming an entity a document list owns.
            list.SetAt(i, nullptr);
            if (entity->Type() == ENT_VIEW) {
                viewAdded = AddView(entity) || viewAdded;
                continue;
            }
            if (const uint32_t word = entity->ImportWord(); word != 0) {
                if (hideFlag != 0 && MarkedHidden(word))
                    entity->Flags().hiddenState = 1;
                entity->SetImportWord(0);
            }
            AppendOrFree(ModelList, entity);
        }
        list.RemoveAll();
        if (viewAdded)
            view_BuildViewMenu();
        if (showProgress != 0)
            status_Port().ui_EndProgress();
        return kOk;
    });
}

int32_t entapi_Unsupported(int32_t* status) {
    return Run(status, [] { return kFail; });
}

int32_t entapi_Unsupported2(int32_t* status) {
    return Run(status, [] { return kFail; });
}

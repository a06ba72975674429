// The analysis-colour model pass (see analysis_pass.h).
#include "modeling/display/redraw/analysis_pass.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/redraw/analysis_overlay.h"
#include "modeling/display/redraw/model_pass.h"

namespace {

// The last-error code of a kernel computation the user interrupted.
constexpr int16_t kInterrupted = 333;

// The cast can still give null after the type test passes, so both callers test the result before
// they use it.
KernelBodyHolder* FacetHolder(EntData* e) {
    if (e->Type() != ENT_SOLID && e->Type() != ENT_ASURF)
        return nullptr;
    return dynamic_cast<KernelBodyHolder*>(e);
}

// The merged facet mesh of an entity: its vertices and facet count.
int32_t FacetMesh(EntData* e, int32_t* pointCount, const DPt3D** points) {
    *pointCount = 0;
    *points = nullptr;
    // A kernel entity answers from its face list alone. Without a list it reports 0 facets and
    // null points, and the collector then passes over it.
    if (KernelBodyHolder* holder = FacetHolder(e)) {
        FaceListClass* list = holder->FacetList(false);
        if (list == nullptr)
            return 0;
        int32_t facets = 0, normals = 0;
        const DPt3D* n = nullptr;
        const FacetRec* f = nullptr;
        list->GetFacetMesh(pointCount, &facets, &normals, points, &n, &f);
        return facets;
    }
    if (auto* mesh = dynamic_cast<MeshClass*>(e)) {
        *pointCount = mesh->VertexCount();
        *points = mesh->Vertices().data();
        return mesh->FacetCount();
    }
    return 0;
}

int AppendLiveMember(EntData* member, void* argument) {
    if (member != nullptr && member->Flags().deleteState == 0)
        static_cast<std::vector<EntData*>*>(argument)->push_back(member);
    return 1;
}

// Raised for the life of a scope: commands that change the model are refused.
class ModelLock {
  public:
    // This is a count rather than a flag, so nested locks add up and the model is free again only
    // when the last scope ends.
    ModelLock() {
        if (globals != nullptr)
            ++globals->ModelLocked;
    }
    ~ModelLock() {
        if (globals != nullptr)
            --globals->ModelLocked;
    }
    ModelLock(const ModelLock&) = delete;
    ModelLock& operator=(const ModelLock&) = delete;
};

}  // namespace

bool render_FacetAllVisible() {
    ModelLock lock;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e != nullptr && view_EntityShown(*e)) {
            if (KernelBodyHolder* holder = FacetHolder(e)) {
                const FaceListClass* list = holder->FacetList(false);
                // Stale facets are remade, and so is a list that exists but is empty. An entity
                // with no list at all is remade only when it reports itself stale.
                if (holder->FacetsStale() || (list != nullptr && list->GetCount() == 0))
                    holder->RefreshFacets();
            }
        }
        // The code is looked at after each entity, so an interruption ends the walk at once. It is
        // cleared here because the next walk would otherwise stop at its first entity.
        if (globals != nullptr && globals->GetLastError() == kInterrupted) {
            globals->SetLastError(0);
            return false;
        }
    }
    return true;
}

void render_CollectGroupMembers(std::vector<EntData*>* list) {
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e != nullptr && e->Type() == ENT_GROUP && view_EntityShown(*e))
            link_ForEachParent(e, LINK_GROUP, AppendLiveMember, list);
    }
}

int32_t render_CollectAnalysisEntities(std::vector<EntData*>* list, int16_t mode) {
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e == nullptr || !view_EntityShown(*e))
            continue;
        int32_t pointCount = 0;
        const DPt3D* points = nullptr;
        if (FacetMesh(e, &pointCount, &points) <= 0)
            continue;
        // This must come before the drawing: the colours are held per vertex and have to match the
        // vertex count just read.
        if (mode == 9)
            render_PrepareAnalysisColors(pointCount, points, e);
        list->push_back(e);
    }
    // Members follow the visible entities and are added without a test for duplicates, so the
    // answer counts entries, not distinct entities.
    render_CollectGroupMembers(list);
    return static_cast<int32_t>(list->size());
}

void render_DrawListOverlays(const std::vector<EntData*>& list, int32_t* total, int16_t mode) {
    *total = 0;
    // This replaces the lighting that render_AnalysisColourPass set from its mode, so the layers
    // are drawn under setting 5 whatever the mode.
    gl_LightingByMode(5);
    for (EntData* e : list)
        *total += render_DrawAnalysisOverlays(e, mode);
}

void render_AnalysisColourPass(int16_t mode) {
    if (!render_FacetAllVisible())
        return;
    gl_LightingByMode(mode);
    // One list for every pass: it keeps its room, so a model of about the
    // same size is listed again without growing it.
    static std::vector<EntData*> list;
    // The static vector is emptied before and after use, so that no entity pointer is carried into
    // a later pass, when the entity may be gone.
    list.clear();
    render_CollectAnalysisEntities(&list, mode);
    int32_t total = 0;
    render_DrawListOverlays(list, &total, mode);
    list.clear();
}

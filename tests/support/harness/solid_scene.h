// The scene the solid-tool suites build before they drive a tool: entities
// added to the model as new entities of one undo command ("Test Scene"),
// drawn as the program draws them, the questions the suites ask of the
// model afterwards (live, shown, the live entities of a type and solids of a
// subtype, a volume, an entity's parents), and the walk over a saved document
// read back with its entities' links among them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/math/pt3d.h"
#include "modeling/undo/undolist.h"

namespace torvex::test {

inline constexpr const char* kSceneUndo = "Test Scene";

// Adds the entity to the model as a new entity of the open command, updated
// first unless told otherwise (a mesh carries its facets already). A refused
// entity fails the test and is freed: nullptr.
template <typename T>
T* Add(T* entity, bool update = true) {
    entity->Flags().shown = 1;
    if (update)
        entity->Update();
    if (!ModelList->Append(entity)) {
        ADD_FAILURE() << "the model refused an entity";
        delete entity;
        return nullptr;
    }
    link_RecordUndo(entity, UNDO_REMOVE, 0);
    entity->ComputeExtents(17);
    entity->DrawAs(1);
    return entity;
}

// Makes the scene in one undo command.
inline void InScene(const std::function<void()>& make) {
    UndoList* history = undo_GetCurrent();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->InitList(kSceneUndo, 1), 1);
    make();
    history->CloseList();
}

// A block by the centre of its bottom face: x, y about that point, z up from it.
inline SolidClass* Block(const Pt3D& bottomCentre, double x, double y, double z) {
    return Add(new BlockClass(bottomCentre, x, y, z));
}

inline bool Live(const EntData* e) {
    return e != nullptr && e->Flags().DeleteState() == ENT_LIVE;
}

inline bool Shown(const EntData* e) {
    return Live(e) && e->Flags().hiddenState == 0;
}

// The live entities of the type, in model order.
inline std::vector<EntData*> LiveOfType(int32_t type) {
    std::vector<EntData*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity(); Live(entity) && entity->Type() == type)
            out.push_back(entity);
    return out;
}

// The live solids of the subtype, in model order.
inline std::vector<SolidClass*> LiveSolids(uint8_t subType) {
    std::vector<SolidClass*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (SolidClass* solid = solid_Of(e->GetEntity()); Live(solid) && solid->IsSubType() == subType)
            out.push_back(solid);
    return out;
}

// The volume of the solid's own body; -1 for no solid or no volume.
inline double Volume(const SolidClass* solid) {
    double volume = -1;
    if (solid != nullptr)
        GEI_BodyVolume(solid->OwnBody(), &volume);
    return volume;
}

// The volume of the body the entity stands for (GEI_GetBody); -1 for none.
inline double BodyVolume(const EntData* solid) {
    double volume = -1;
    GEI_BodyVolume(GEI_GetBody(solid), &volume);
    return volume;
}

// The entity's parents by the link type, in link order; none for no entity.
inline std::vector<EntData*> Parents(EntData* e, uint8_t type) {
    std::vector<EntData*> out;
    EntData* p = nullptr;
    for (int n = 1; e != nullptr && link_FindParent(e->LinkHead(), type, n, &p); ++n)
        out.push_back(p);
    return out;
}

// Where each entity read back stands among them.
using SavedIndex = std::map<const EntData*, size_t>;

// Reads the native document at the path into a document of its own and
// hands each live entity, history holders left out, to visit in model order
// with the index of all of them; the document current before is bound again
// afterwards. With keep, only the entities it takes are handed over and
// indexed. False when the file could not be read.
inline bool ForEachSavedEntity(const std::string& path,
                               const std::function<void(EntData*, const SavedIndex&)>& visit,
                               const std::function<bool(const EntData*)>& keep = {}) {
    DocModel* previous = DOC_CurrentDocument();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    const bool read = DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1;
    if (read) {
        std::vector<EntData*> kept;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (EntData* entity = e->GetEntity();
                Live(entity) && entity->IsSubType() != solidsub::historyHolder && (!keep || keep(entity)))
                kept.push_back(entity);
        SavedIndex index;
        for (size_t i = 0; i < kept.size(); ++i)
            index[kept[i]] = i;
        for (EntData* entity : kept)
            visit(entity, index);
    }
    DOC_BindDocument(previous);
    return read;
}

// The row index of a parent among the entities read back; 999 for one that
// is not among them.
inline size_t SavedRowOf(const SavedIndex& index, const EntData* entity) {
    const auto found = index.find(entity);
    return found != index.end() ? found->second : 999;
}

// The rows of a suite's saved entities of the type and subtype, in order.
template <typename Row>
std::vector<const Row*> RowsOf(const std::vector<Row>& rows, int32_t type, int subType) {
    std::vector<const Row*> out;
    for (const Row& r : rows)
        if (r.type == type && r.subType == subType)
            out.push_back(&r);
    return out;
}

// A link as the suites list it: "type role state other", the other entity
// by its row.
inline std::string LinkText(uint8_t type, uint8_t role, uint8_t state, size_t other) {
    return std::to_string(type) + " " + std::to_string(role) + " " + std::to_string(state) + " " +
           std::to_string(other);
}

// The entity's links to the entities read back, in its own order, as LinkText
// gives them; links to any other entity left out.
inline std::vector<std::string> SavedLinks(const EntData& entity, const SavedIndex& index) {
    std::vector<std::string> links;
    for (const LinkRecord* r = entity.LinkHead(); r != nullptr; r = r->next)
        if (const auto other = index.find(r->other); other != index.end())
            links.push_back(LinkText(r->type, r->role, r->state, other->second));
    return links;
}

}  // namespace torvex::test

// The scene the solid-tool suites build before they drive a tool: entities
// added to the model as new entities of one undo command ("Test Scene"),
// drawn as the program draws them, and the questions the suites ask of the
// model afterwards (live, shown, the live solids of a subtype, a volume).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "modeling/acis/acisgei_measure.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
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

}  // namespace torvex::test

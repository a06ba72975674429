// What the work-plane commands ask of the selection and of the entity kinds
// that are not built yet: the pick loop with its selected items, the number
// of items selected, emptying the selection, and the normal a surface entity
// stores.
//
// The default answers are the program's own: the pick loop of the selection
// set (gSelect) with the selection mask as request, faces allowed. Surfaces of
// type 2 are not built yet, so the default knows no stored surface normal;
// their subsystem installs an answer when it lands. Tests install scripted
// picks (cp_SetPicker).
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;

// One item of the selection after a pick: the entity, the identifier of the
// picked face (-1 for none), the picked point and the surface parameters u, v
// at the pick.
struct CPPickItem {
    EntData* entity = nullptr;
    int32_t faceId = -1;
    Pt3D point;
    double u = 0.0;
    double v = 0.0;
};

class CPPicker {
  public:
    virtual ~CPPicker() = default;
    // Runs the interactive pick loop (the default request with faces allowed)
    // and fills items with the selection, in order. False when nothing was
    // picked or the tool was left.
    virtual bool PickEntities(std::vector<CPPickItem>* items);
    // The number of items the selection holds.
    virtual int32_t SelectedCount() const;
    // The selection emptied.
    virtual void ClearSelection();
    // A surface entity's stored normal (surfaces of subtype 10 keep the normal
    // of their plane as their first stored vector); false when it keeps none.
    virtual bool SurfaceStoredNormal(const EntData& /*surface*/, Pt3D* /*normal*/) const { return false; }
};

// The installed picker (the default one when none is installed). The caller
// keeps ownership; null restores the default.
CPPicker& cp_Picker();
void cp_SetPicker(CPPicker* picker);

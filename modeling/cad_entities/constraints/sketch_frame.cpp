// The frame and layers a sketch solid keeps (see sketch_frame.h).
#include "modeling/cad_entities/constraints/sketch_frame.h"

#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/solids/solid.h"

namespace {

// Null, another entity type or another solid subtype gives null, which the callers below turn into
// their "no sketch" result. The delete state is not tested here, unlike in sketch_IsSketchSolid,
// so a deleted sketch still answers for its frame and layers.
SolidClass* SketchSolid(EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_SOLID && entity->IsSubType() == solidsub::sketch
               ? static_cast<SolidClass*>(entity)
               : nullptr;
}

// Hands out the field's address so that the getter and the setter share one mapping. Both
// dereference it directly, so a role added to SketchLayer needs its own case here.
int16_t* LayerSlot(SolidClass* solid, SketchLayer role) {
    switch (role) {
        case SketchLayer::geometry:
            return &solid->data.S1;
        case SketchLayer::constraints:
            return &solid->data.S2;
        case SketchLayer::dimensions:
            return &solid->data.S3;
        case SketchLayer::construction:
            return &solid->data.S4;
    }
    return nullptr;
}

}  // namespace

bool sketch_GetFrame(const EntData* sketch, SketchFrame* frame) {
    SolidClass* solid = SketchSolid(const_cast<EntData*>(sketch));
    if (solid == nullptr || frame == nullptr)
        return false;
    frame->origin = solid->HasPoints() ? solid->RefPts(0) : Pt3D();
    frame->x = solid->data.XAxis;
    frame->normal = solid->data.YAxis;
    // The order of the factors sets the sign: normal (0,0,1) and x (1,0,0) give y (0,1,0), while
    // the reverse order would mirror the sketch.
    frame->y = frame->normal ^ frame->x;
    return true;
}

void sketch_SetFrame(EntData* sketch, const Pt3D& origin, const Pt3D& normal, const Pt3D& x) {
    SolidClass* solid = SketchSolid(sketch);
    if (solid == nullptr)
        return;
    // RefPts(0) exists only once a point has been assigned, so the first call creates it and later
    // ones move it.
    if (!solid->HasPoints())
        solid->AssignPts(&origin, 1);
    else
        solid->SetPts(0, origin.x, origin.y, origin.z);
    solid->data.XAxis = x;
    solid->data.YAxis = normal;
}

int16_t sketch_LayerId(const EntData* sketch, SketchLayer role) {
    SolidClass* solid = SketchSolid(const_cast<EntData*>(sketch));
    if (solid == nullptr)
        return -1;
    // A stored 0 reads as -1, no layer, and a stored 5 as layer 4. sketch_SetLayerId adds the one
    // back, so passing it -1 clears the role.
    return static_cast<int16_t>(*LayerSlot(solid, role) - 1);
}

void sketch_SetLayerId(EntData* sketch, SketchLayer role, int16_t id) {
    if (SolidClass* solid = SketchSolid(sketch))
        *LayerSlot(solid, role) = static_cast<int16_t>(id + 1);
}

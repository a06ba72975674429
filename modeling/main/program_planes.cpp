// Wires the plane surfaces (see program_planes.h).
#include "modeling/main/program_planes.h"

#include "modeling/cad_entities/planes/plane.h"
#include "modeling/input/input_services.h"
#include "modeling/main/program_sketch.h"
#include "modeling/selection/selection.h"
#include "modeling/workplanecmds/cp_pick.h"

namespace {

// The planes' questions of the input layer and the selection.
class ProgramPlaneServices : public PlaneServices {
  public:
    // The sketch a plane surface carries follows its translation.
    void sketch_FollowPlane(SurfClass& plane, const Matrix3D& matrix) override {
        program_sketch::FollowPlane(plane, matrix);
    }
    bool sketch_IsActive() const override { return program_sketch::IsActive(); }
    bool PointerPosition(Pt3D* out) const override {
        if (out == nullptr)
            return false;
        *out = input_Services().CursorPoint();
        return true;
    }
    int32_t SelectedCount() const override { return gSelect != nullptr ? gSelect->Count() : 0; }
};

// The work-plane commands' picker: its own pick loop, with the plane
// surfaces' normals.
class PlanePicker : public CPPicker {
  public:
    bool SurfaceStoredNormal(const EntData& surface, Pt3D* normal) const override {
        return plane_PointAndNormal(surface, nullptr, normal);
    }
};

ProgramPlaneServices g_services;
PlanePicker g_picker;

}  // namespace

void program_InstallPlanes() {
    plane_RegisterDocumentKind();
    plane_SetServices(&g_services);
    cp_SetPicker(&g_picker);
}

void program_RemovePlanes() {
    cp_SetPicker(nullptr);
    plane_SetServices(nullptr);
    plane_ResetDrag();
    plane_UnregisterDocumentKind();
}

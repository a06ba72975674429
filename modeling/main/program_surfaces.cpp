// Wires the kernel surface entities (see program_surfaces.h).
#include "modeling/main/program_surfaces.h"

#include "modeling/acis/acis_services.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/surfaces/asurf.h"

namespace {

// The curve utilities' services as installed before, with the surfaces' answers.
class SurfaceCurveUtilServices : public CurveUtilServices {
  public:
    CurveUtilServices* base = nullptr;

    bool group_CollectSortedMembers(EntData* group, kelList* out) override {
        return base->group_CollectSortedMembers(group, out);
    }
    bool poly_GetPoints(const EntData* polygon, std::vector<Pt3D>* out) override {
        return base->poly_GetPoints(polygon, out);
    }
    ProfileSurface* NewSurface() override { return asurf_NewProfileSurface(); }
    ProfileSurface* AsProfileSurface(EntData* entity) override { return asurf_AsProfileSurface(entity); }
    void SpinBusy() override { base->SpinBusy(); }
};

SurfaceCurveUtilServices g_services;
AcisEntityMaker g_makerBefore = nullptr;

}  // namespace

void program_InstallSurfaces() {
    asurf_RegisterDocumentKind();
    g_makerBefore = acis_SetEntityMaker(AcisEntityKind::surface, &asurf_NewEntity);
    g_services.base = &curveutil_Services();
    curveutil_SetServices(&g_services);
}

void program_SurfaceSetState(EntData* surface, int16_t state) {
    if (ASurfClass* s = asurf_Of(surface))
        s->SetState(state);
}

void program_RemoveSurfaces() {
    curveutil_SetServices(g_services.base);
    acis_SetEntityMaker(AcisEntityKind::surface, g_makerBefore);
    asurf_UnregisterDocumentKind();
}

// Thickened sheets (242), and text thickened glyph by glyph (see solid_builders.h).
//
// A text has no sheet of its own: each glyph's outline is covered by a temporary planar
// surface (subtype 36), each face of that surface is thickened into a temporary thicken solid, and
// the thickened faces are combined. The work is done on scratch holders and handed to
// the solid only when every glyph has been thickened, so a failing glyph leaves the
// solid with the body it had.
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_build_services.h"
#include "modeling/cad_entities/solids/solid_builders.h"
#include "modeling/cad_entities/solids/solid_inputs.h"

namespace {

constexpr uint8_t kThicken = 242;

// A temporary surface from the curve utilities, deleted with its holder.
struct ScratchSurface {
    ScratchSurface() : surface(curveutil_Services().NewSurface()) {}
    ~ScratchSurface() {
        if (surface != nullptr)
            delete &surface->Entity();
    }
    ScratchSurface(const ScratchSurface&) = delete;
    ScratchSurface& operator=(const ScratchSurface&) = delete;
    EntData* Entity() const { return surface != nullptr ? &surface->Entity() : nullptr; }
    ProfileSurface* surface;
};

// Thickens one sheet into a temporary thicken solid and adds it to the result: the first
// becomes the result, later ones are combined into it.
bool ThickenInto(EntData* sheet, SolidClass& solid, std::unique_ptr<SolidClass>* result) {
    std::unique_ptr<SolidClass> piece(Solid_NewThickenCopy(solid));
    if (SOLID_OP(ACIS_Thicken, &solid, sheet, piece.get()) == 0 || !piece->Body())
        return false;
    if (!*result) {
        *result = std::move(piece);
        return true;
    }
    return SOLID_OP(ACIS_CombineBody, &solid, piece.get(), result->get()) != 0;
}

// One glyph: its outline covered, then every face of the cover thickened.
bool ThickenGlyph(const std::vector<EntData*>& outline, SolidClass& solid,
                  std::unique_ptr<SolidClass>* result) {
    ScratchSurface cover;
    if (cover.surface == nullptr)
        return false;
    kelList curves;
    for (EntData* c : outline)
        curves.Add(c);
    // The outline is covered directly, as a region of construction kind 10 is, so that
    // no intermediate face reaches the model.
    if (SOLID_OP(ACIS_CoverCurves, &solid, &curves, cover.Entity()) == 0)
        return false;
    cover.Entity()->SetSubType(PROFILE_SURFACE_SUBTYPE);
    const KernelObject body = GEI_GetBody(cover.Entity());
    if (!body.IsBody() || body.body->faceCount() == 0)
        return false;
    if (body.body->faceCount() == 1)
        return ThickenInto(cover.Entity(), solid, result);
    for (tvk::Id faceId : body.body->faceIds()) {
        ScratchSurface face;
        if (face.surface == nullptr || GEI_SheetFromFace(cover.Entity(), faceId, face.Entity()) == 0)
            return false;
        if (!ThickenInto(face.Entity(), solid, result))
            return false;
    }
    return true;
}

}  // namespace

SolidClass* Solid_NewThickenCopy(const SolidClass& solid) {
    auto* copy = new SolidClass();
    copy->SetSubType(kThicken);
    copy->data.D1 = solid.data.D1;
    return copy;
}

int16_t Solid_ThickenText(EntData& text, SolidClass& solid) {
    kelList curves;
    std::vector<std::vector<EntData*>> glyphs;
    const bool found = solid_BuildServices().TextOutlineCurves(text, &curves, &glyphs);
    std::unique_ptr<SolidClass> result;
    bool ok = found && !glyphs.empty();
    for (size_t g = 0; ok && g < glyphs.size(); ++g)
        ok = ThickenGlyph(glyphs[g], solid, &result);
    Solid_DeleteListEntities(&curves);
    if (!ok || !result || !result->Body())
        return 0;
    GEI_CopyBodyTo(result.get(), &solid, false);
    return solid.Body() ? 1 : 0;
}

int16_t Solid_BuildThicken(SolidClass& solid) {
    EntData* sheet = Solid_Parent(&solid, LINK_SOLID_THICKEN, 1);
    if (sheet == nullptr) {
        LOGGER_Error("(!LINK_GetPLink (solid->Links, LINK_SOLID_THICKEN, 1, &pTemp))", __FILE__, __LINE__);
        return 0;
    }
    if (solid_IsText(sheet))
        return Solid_ThickenText(*sheet, solid);
    return SOLID_OP(ACIS_Thicken, &solid, sheet, &solid);
}

// PointClass: construction, undo, extents, clone and update (drawing is in
// point_draw.cpp).
#include "modeling/cad_entities/curves/point.h"

#include <array>
#include <new>

#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/math/bbox.h"
#include "modeling/math/matrix3d.h"
#include "modeling/undo/hook/undo.h"

// Read by the constructor, so a change affects only points made afterwards.
int16_t point_DefaultStyle = POINT_STYLE_PLUS;

namespace {

std::array<PointRegenerator, 256>& Regenerators() {
    // Built on first use, so a regenerator can be registered even during static initialization.
    // The 256 entries cover every uint8_t subtype, so lookups need no range check, and they start
    // out null.
    static std::array<PointRegenerator, 256> table{};
    return table;
}

}  // namespace

// Passing null removes the regenerator; the previous one is returned so that the caller can put it
// back.
PointRegenerator point_SetRegenerator(uint8_t subType, PointRegenerator regenerate) {
    const PointRegenerator previous = Regenerators()[subType];
    Regenerators()[subType] = regenerate;
    return previous;
}

PointClass::PointClass() {
    SetType(ENT_POINT);
    SetSubType(POINT_PLAIN);
    Pen().SetArrowStartStyle(point_DefaultStyle);
}

PointClass::PointClass(const Pt3D* point) : PointClass() {
    // A null leaves the entity without a point, which is why GetExtents and Clone ask HasPoints
    // first.
    if (point != nullptr)
        AssignPts(point, 1);
    Update();
}

PointClass::PointClass(const Pt3D& point) : PointClass(&point) {}

PointClass::~PointClass() = default;

int16_t PointClass::Undo(int action, int32_t value) {
    return undo_RecordPointsEntity(this, action, value, __FILE__, __LINE__);
}

void PointClass::GetExtents(int flags, Pt3D* min, Pt3D* max) {
    if (!HasPoints() || min == nullptr || max == nullptr)
        return;
    const EntServices& s = ent_Services();
    // The model size of three pixels at the current zoom.
    const double size = Pt3D_Distance(s.ScreenToWorld(0, 0), s.ScreenToWorld(3, 0));
    // The margin gives the point a box with some size. At 0.5 units a pixel it is 1.5 units to
    // each side along each axis.
    const Pt3D p = RefPts(0);
    const Pt3D corner(size, size, size);
    const Pt3D box[3] = {p, p - corner, p + corner};
    Pt3D_BoundingBox(box, 3, 0, static_cast<short>(flags & EXT_VIEW ? GEOM_BOX_VIEW : 0), min, max);
}

EntData* PointClass::Clone(const Matrix3D& matrix) const {
    Pt3D p = HasPoints() ? RefPts(0) : Pt3D();
    Pt3D_TransformArray(1, &p, matrix);
    auto* copy = new (std::nothrow) PointClass();
    if (copy == nullptr)
        return nullptr;
    copy->AssignPts(&p, 1);
    if (!copy->HasPoints()) {
        delete copy;
        return nullptr;
    }
    FlagData::Duplicate(&copy->Flags(), &Flags());
    copy->surfaceColumns_ = surfaceColumns_;
    // Has to follow the flag copy, which could otherwise leave the clone of a selected point
    // selected.
    copy->Flags().SetSelected(0);
    copy->Update();
    return copy;
}

int PointClass::Write(FILE* stream, signed char mode, int generation) {
    if (Flags().subType != POINT_ON_SURFACE_GENERATOR)
        return CurveClass::Write(stream, mode, generation);
    // A generator's column count travels in the record's layer field, so the real layer is set
    // aside for the write and put back afterwards.
    const int16_t layer = Flags().layer;
    Flags().layer = surfaceColumns_;
    const int result = CurveClass::Write(stream, mode, generation);
    Flags().layer = layer;
    return result;
}

int PointClass::Read(FILE* stream, signed char mode) {
    // The subtype is tested after the base read because the record may change it. A count of 12
    // written as the layer comes back here as 12.
    const int result = CurveClass::Read(stream, mode);
    if (Flags().subType == POINT_ON_SURFACE_GENERATOR) {
        // The generator is hidden: it needs no layer of its own.
        surfaceColumns_ = Flags().layer;
        Flags().layer = 0;
    }
    return result;
}

int PointClass::Update() {
    // When the parents cannot be regenerated, the phase is reset and neither the regenerator nor
    // the refresh runs.
    if (!link_RegenerateParents(this)) {
        link_SetRegenPhase(0);
        return 0;
    }
    int status = 1;
    if (const PointRegenerator regenerate = Regenerators()[Flags().subType])
        status = regenerate(this);
    // The refresh runs whatever status the regenerator gave; a subtype without one answers 1.
    RefreshAfterUpdate();
    return status;
}

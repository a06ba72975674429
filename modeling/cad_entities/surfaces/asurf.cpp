// The kernel surface entity (see asurf.h): construction, state, rebuild,
// copies and undo.
#include "modeling/cad_entities/surfaces/asurf.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "modeling/acis/curves/curves.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/body_xform.h"
#include "modeling/acis/session/fingerprints.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curveutils/chain_regions.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/surfaces/asurf_prefs.h"
#include "modeling/cad_entities/surfaces/asurf_regen.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "platform/kernel/bodies/query.h"

namespace {

ASurfDisplayPrefsSource g_displayPrefsSource = nullptr;

// The planar test's sample grid per direction.
constexpr int kPlanarSamples = 10;

static_assert(std::is_trivially_copyable_v<ASurfFields>, "snapshots are copied as bytes");

UndoMiscCallbacks SnapshotCallbacks() {
    UndoMiscCallbacks callbacks;
    callbacks.restore = [](EntData* entity, void* block, int32_t size) {
        ASurfClass* surface = asurf_Of(entity);
        if (surface == nullptr || block == nullptr || size != static_cast<int32_t>(sizeof(ASurfFields)))
            return;
        std::memcpy(&surface->fields, block, sizeof(ASurfFields));
        surface->ClearFacets();
        link_Propagate(1, surface);
    };
    callbacks.capture = [](EntData* entity, std::vector<unsigned char>* out) {
        const ASurfClass* surface = asurf_Of(entity);
        if (surface == nullptr || out == nullptr)
            return false;
        const auto* bytes = reinterpret_cast<const unsigned char*>(&surface->fields);
        out->assign(bytes, bytes + sizeof(ASurfFields));
        return true;
    };
    return callbacks;
}

}  // namespace

ASurfClass::ASurfClass() {
    SetType(ENT_ASURF);
    Flags().shown = 1;
    const ASurfDisplayPrefs prefs =
        g_displayPrefsSource != nullptr ? g_displayPrefsSource() : ASurfDisplayPrefs{};
    // The faceting resolution is kept in the display mode byte.
    Flags().displayMode = prefs.resolution;
    fields.IsoU = prefs.isoU;
    fields.IsoV = prefs.isoV;
    fields.Silhouette = prefs.silhouette;
    SetTransparent(prefs.transparent);
    Pen().SetArrowStartStyle(0);
    Pen().SetArrowEndStyle(0);
}

ASurfDisplayPrefsSource ASurf_SetDisplayPrefsSource(ASurfDisplayPrefsSource source) {
    const ASurfDisplayPrefsSource old = g_displayPrefsSource;
    g_displayPrefsSource = source;
    return old;
}

ASurfClass::~ASurfClass() {
    if (body)
        GEI_DropBody(this);
}

ASurfClass* asurf_Of(EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_ASURF ? dynamic_cast<ASurfClass*>(entity) : nullptr;
}

const ASurfClass* asurf_Of(const EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_ASURF ? dynamic_cast<const ASurfClass*>(entity)
                                                            : nullptr;
}

int16_t ASurfClass::GetState() const {
    return static_cast<int16_t>(fields.Silhouette >= 100 ? fields.Silhouette - 100 : fields.Silhouette);
}

void ASurfClass::SetState(int16_t code) {
    const int locked = IsLocked() ? 100 : 0;
    fields.Silhouette = static_cast<uint8_t>(code + locked);
}

void ASurfClass::SetLocked(bool on) {
    if (on && fields.Silhouette < 100)
        fields.Silhouette = static_cast<uint8_t>(fields.Silhouette + 100);
    else if (!on && fields.Silhouette >= 100)
        fields.Silhouette = static_cast<uint8_t>(fields.Silhouette - 100);
}

void ASurfClass::ReferenceFaceParams(double* u, double* v) const {
    if (u != nullptr)
        *u = fields.Param[1];
    if (v != nullptr)
        *v = fields.Param[2];
}

Pt3D ASurfClass::PlaneNormal() const {
    return {fields.Param[3], fields.Param[4], fields.Param[5]};
}

void ASurfClass::SetPlaneNormal(const Pt3D& normal) {
    fields.Param[3] = normal.x;
    fields.Param[4] = normal.y;
    fields.Param[5] = normal.z;
}

bool ASurfClass::IsPlanar() {
    if (!body.IsBody() || body.body->faceCount() < 1)
        return false;
    const tvk::Body& b = *body.body;
    Pt3D point, axis;
    double n1 = 0, n2 = 0;
    int32_t count = 0;
    const int16_t kind =
        GEI_GetFaceCenterAndAxis(this, static_cast<int32_t>(b.faceId(0)), &point, &axis, &n1, &n2, &count);
    if (kind == 1)
        return true;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    if (!tvk::faceParamRange(b, 0, u0, u1, v0, v1).ok())
        return false;
    tvk::Point3 p, centre;
    if (!tvk::evalFace(b, 0, (u0 + u1) / 2, (v0 + v1) / 2, p, centre).ok())
        return false;
    for (int i = 0; i < kPlanarSamples; ++i) {
        for (int j = 0; j < kPlanarSamples; ++j) {
            const double u = u0 + (u1 - u0) * i / (kPlanarSamples - 1);
            const double v = v0 + (v1 - v0) * j / (kPlanarSamples - 1);
            tvk::Point3 q, n;
            if (!tvk::evalFace(b, 0, u, v, q, n).ok())
                return false;
            if (n.x * centre.x + n.y * centre.y + n.z * centre.z < ASURF_PLANAR_COSINE)
                return false;
        }
    }
    return true;
}

int ASurfClass::RegenFaceCopy() {
    EntData* source = nullptr;
    if (!link_FindParent(LinkHead(), LINK_COPY, 1, &source) || source == nullptr)
        link_FindParent(LinkHead(), LINK_PROFILE, 1, &source);
    if (source == nullptr) {
        SetSubType(ASURF_FACE_COPY_ORPHAN);
        return 0;
    }
    const auto faceId = static_cast<tvk::Id>(std::llround(SourceFace()));
    if (faceId > 0 && GEI_SheetFromFace(source, faceId, this) != 0)
        return 1;
    // The face has gone: the first face stands in, and the copy says so. When
    // neither gives a sheet the copy has failed.
    if (GEI_SheetFromFace(source, -1, this) == 0)
        return 0;
    SetSourceFace(-1);
    return 1;
}

int ASurfClass::Update() {
    if (globals != nullptr && globals->KernelUpdateEnabled == 0)
        return 1;
    const uint8_t hidden = Flags().hiddenState;
    Flags().hiddenState = 1;
    const uint8_t wireState = wireState_;
    wireState_ = ASURF_WIRE_BUILDING;
    const uint8_t kind = static_cast<uint8_t>(IsSubType());
    const tvk::BodyPtr before = body.body;
    int result = 0;
    const char* why = nullptr;
    if (!link_RegenerateParents(this)) {
        why = "a parent could not be rebuilt";
    } else if (!asurf_HasRegenerationSlot(kind)) {
        result = 1;  // nothing to rebuild: the body stays
    } else if (ASurfRegenerator regenerate = asurf_Regenerator(kind)) {
        result = regenerate(*this) != 0 ? 1 : 0;
        if (result == 0)
            why = "its kind's regeneration failed";
    } else {
        why = "no regeneration is installed for its kind";
    }
    Flags().hiddenState = hidden;
    wireState_ = wireState;
    if (result != 0) {
        // Only a freshly built body comes without the surface's reversal; one that
        // was kept already has it, and turning it again would flip it every update.
        if (fields.Reversed != 0 && body.body && body.body != before)
            GEI_ReverseEntityBody(this);
        fields.FailureState = 0;
        ClearFacets();
        ClearWireframe();
        FreeExtents();
        // A free surface's control points follow the face it now has.
        if (kind == ASURF_FREE)
            RegenControlNet();
        Flags().SetNeedsRegen(0);
        if (LinkHead() != nullptr)
            link_Propagate(0, this);
    } else {
        fields.FailureState = ASURF_FAILED;
        Flags().SetNeedsRegen(0);
        const std::string line = "Surface " + std::to_string(GetId()) + " of kind " + std::to_string(kind) +
                                 " was not rebuilt: " + why + "; it keeps its body";
        LOGGER_Warning(line.c_str(), "asurf.cpp", __LINE__);
    }
    return result;
}

namespace {

// Whether the matrix keeps shapes (a rotation, a translation or a uniform
// scaling, without a reflection): then faceting the moved body again would give
// the moved facets, so they are kept.
bool KeepsShapes(const Matrix3D& m) {
    double dot[3][3];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            dot[a][b] = m.m[a][0] * m.m[b][0] + m.m[a][1] * m.m[b][1] + m.m[a][2] * m.m[b][2];
    const double scale = dot[0][0];
    if (scale < 1e-18)
        return false;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            if (std::fabs(dot[a][b] - (a == b ? scale : 0.0)) > 1e-9 * scale)
                return false;
    return m.Determinant() > 0.0;
}

}  // namespace

void ASurfClass::Transform(int kind, Matrix3D matrix) {
    if (kind == 1 && PointMarks().empty())
        kind = 2;
    if (kind == 1) {
        const Pt3D offset(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        for (const PointMark& mark : PointMarks()) {
            if (mark.index >= 0 && mark.index < NumDefPts()) {
                const Pt3D p = RefPts(mark.index);
                SetPts(mark.index, p.x + offset.x, p.y + offset.y, p.z + offset.z);
            }
        }
        // Moved control points make the face again.
        ApplyControlPoints();
        Update();
        link_Propagate(0, this);
        return;
    }
    Pt3D axes[2] = {fields.FirstAxis, fields.SecondAxis};
    Pt3D_TransformDirections(2, axes, matrix);
    fields.FirstAxis = axes[0];
    fields.SecondAxis = axes[1];
    for (int32_t i = 0; i < NumDefPts(); ++i) {
        Pt3D p;
        Matrix3D_TransformPoint(&p, RefPts(i), matrix);
        SetPts(i, p.x, p.y, p.z);
    }
    // The body's replacement drops the facets of the old body; they are held
    // aside so that a move that keeps shapes can move them instead.
    const uint8_t facetState = fields.FacetState;
    std::unique_ptr<FaceListClass> held = std::move(faces);
    const bool moved = body && GEI_TransformEntityBody(this, matrix) != 0;
    faces = std::move(held);
    if (moved && KeepsShapes(matrix)) {
        // The facets move with the body instead of being made again.
        if (faces) {
            for (int32_t f = 0; f < faces->GetCount(); ++f) {
                PerFaceInfo* face = faces->FaceAt(f);
                if (face == nullptr)
                    continue;
                if (face->points)
                    for (DPt3D& p : face->points->Items())
                        DPt3D_TransformPoint(&p, matrix, p);
                if (face->normals)
                    DPt3D_TransformDirections(face->normals->Count(), face->normals->Data(), matrix);
            }
        }
        fields.FacetState = facetState;
        // The control points moved with the def points, as the body's poles did.
        if (spline_ != nullptr && static_cast<size_t>(NumDefPts()) >= spline_->poles.size())
            for (size_t k = 0; k < spline_->poles.size(); ++k) {
                const Pt3D p = RefPts(static_cast<int32_t>(k));
                spline_->poles[k] = tvk::Point3{p.x, p.y, p.z};
            }
        // The wire curves are made again from the moved body when next drawn.
        ClearWireframe();
        FreeExtents();
        link_Propagate(0, this);
        return;
    }
    // A mirror turns the facets' winding and an uneven scaling bends their
    // normals: the surface is rebuilt and faceted again.
    Update();
    if (kind != 3)
        link_Propagate(0, this);
}

int16_t ASurfClass::ClosestPointAndNormal(const Pt3D& point, Pt3D* onSurface, Pt3D* normal) {
    Pt3D closest;
    double u = 0.0, v = 0.0;
    int32_t faceId = -1;
    if (GEI_ClosestPoint(this, point, &closest, &u, &v, &faceId) == 0)
        return 0;
    // The parameters belong to the face that was nearest, so it is evaluated by id.
    return GEI_EvalFaceByIdAt(this, faceId, u, v, onSurface, normal);
}

void ASurfClass::ClearFacets() {
    if (faces)
        faces->ClearFaces();
    fields.FacetState = 1;
    ren_DestroyPrimitive(*this);
}

FaceListClass* ASurfClass::FacetList(bool create) {
    if (!faces && create)
        faces.reset(new (std::nothrow) FaceListClass());
    return faces.get();
}

bool ASurfClass::UpdateFacets() {
    if (fields.FacetState == 0 && faces && faces->GetCount() > 0)
        return false;
    FacetParams params;
    int16_t fine = IsLocked() ? 1 : 0;
    if (fields.FacetState == 2) {
        params.surfaceTolerance = -1.0;
    } else if (fields.FacetState == 3) {
        params.maxEdgeLength = 1.0;
        fine = 1;
    }
    ++facetRuns_;
    const bool made = body && GEI_FacetEntity(this, params, 0, fine, nullptr) > 0;
    if (!made)
        ClearFacets();
    fields.FacetState = made ? 0 : 1;
    return made;
}

void ASurfClass::Reverse() {
    fields.Reversed = fields.Reversed != 0 ? 0 : 1;
    // The facets turn over with the body instead of being made again; the body's
    // replacement would drop them, so they are held aside meanwhile.
    const uint8_t facetState = fields.FacetState;
    std::unique_ptr<FaceListClass> held = std::move(faces);
    if (body)
        GEI_ReverseEntityBody(this);
    faces = std::move(held);
    if (faces && faces->GetCount() > 0) {
        fields.FacetState = facetState;
        Ent_ReverseFacets(this);
    } else {
        fields.FacetState = 1;
    }
    ren_DestroyPrimitive(*this);
}

int16_t ASurfClass::Undo(int action, int32_t value) {
    if (!undo_IsValidActionType(action)) {
        LOGGER_Error("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", "ssurf", __LINE__);
        return 0;
    }
    switch (action) {
        case UNDO_PTS:
        case UNDO_FLAGS:
        case UNDO_REMOVE:
        case UNDO_FLAG:
            return undo_RecordEntity(this, action, value);
        case UNDO_MISC_DATA: {
            // The snapshot keeps every own field, IntParam1 too, so that undoing a
            // change gives the surface back its construction numbers whole.
            const auto* bytes = reinterpret_cast<const unsigned char*>(&fields);
            int16_t saved = undo_SaveMiscData(this, bytes, static_cast<int32_t>(sizeof(ASurfFields)),
                                              SnapshotCallbacks());
            if (IsSubType() == ASURF_INSTANCE)
                saved = static_cast<int16_t>(saved | undo_SaveLinks(this));
            saved = static_cast<int16_t>(saved | undo_SavePoints(this));
            if (IsSubType() == ASURF_FREE)
                saved = static_cast<int16_t>(saved | undo_SaveXform(this));
            return saved;
        }
        default:
            return 0;  // the other actions keep nothing of a surface
    }
}

namespace {

// Whether every element is that of the identity, whatever kind the matrix says it is.
bool IsIdentity(const Matrix3D& matrix) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (matrix.m[r][c] != (r == c ? 1.0 : 0.0))
                return false;
    return true;
}

}  // namespace

EntData* ASurfClass::Clone(const Matrix3D& matrix) const {
    std::unique_ptr<ASurfClass> copy;
    try {
        copy = std::make_unique<ASurfClass>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    copy->fields = fields;
    copy->fields.FacetState = 1;
    copy->AssignPts(AccessPts(ENT_PTS_START), NumDefPts());
    FlagData::Duplicate(&copy->Flags(), &Flags());
    copy->SetTransparent(Transparent());
    // A copy is a free surface, whatever its source was made from.
    copy->SetSubType(ASURF_FREE);
    GEI_CopyBodyTo(this, copy.get(), false);
    // A copy in place (an instance that keeps its source's place) needs no transform.
    if (IsIdentity(matrix))
        return copy.release();
    GEI_TransformEntityBody(copy.get(), matrix);
    for (int32_t i = 0; i < copy->NumDefPts(); ++i) {
        Pt3D p;
        Matrix3D_TransformPoint(&p, copy->RefPts(i), matrix);
        copy->SetPts(i, p.x, p.y, p.z);
    }
    return copy.release();
}

int ASurfClass::Assign(const EntData* from) {
    GEI_CopyBodyTo(from, this, false);
    return 1;
}

EntData* asurf_NewEntity() {
    return new (std::nothrow) ASurfClass();
}

ProfileSurface* asurf_NewProfileSurface() {
    return new (std::nothrow) ASurfClass();
}

ProfileSurface* asurf_AsProfileSurface(EntData* entity) {
    return asurf_Of(entity);
}

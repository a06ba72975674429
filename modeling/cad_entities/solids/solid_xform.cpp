// Moving, turning, scaling, mirroring and stretching solids, and copies of them.
//
// The rule: when the kernel body can be transformed and the display data moved
// with it, the solid is not rebuilt (translations, rotations, uniform scalings
// and other maps that scale uniformly); mirrors, stretches and non-uniform
// scalings rebuild it from its transformed parameters. What a matrix does is
// read from its elements, not from its descriptive kind record, which callers
// do not always set.
//
// A primitive scaled unevenly keeps being a primitive only when its defining
// points express the result (a three-point primitive scaled along its own
// frame); any other becomes a solid without a history (16) that keeps the
// scaled body, the subtype change recorded for undo first.
#include <cmath>

#include "modeling/acis/session/body_xform.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#include "modeling/cad_entities/solids/solid_render.h"
#include "modeling/cad_entities/solids/solid_xform.h"
#include "modeling/math/lines.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/xform/instances/instances.h"

namespace {

constexpr double kRelative = 1e-9;

Pt3D Row(const Matrix3D& m, int r) {
    return Pt3D(m.m[r][0], m.m[r][1], m.m[r][2]);
}

bool Near(double a, double b, double scale) {
    return std::fabs(a - b) <= kRelative * std::max(1.0, scale);
}

// The three-point primitives: their sizes come from their defining points alone.
bool IsThreePoint(uint8_t s) {
    switch (s) {
        case solidsub::blockBox:
        case solidsub::pyramidBox:
        case solidsub::prismBox:
        case solidsub::cylinderBox:
        case solidsub::torusBox:
        case solidsub::coneBox:
        case solidsub::ellipsoidBox:
            return true;
        default:
            return false;
    }
}

// The primitives whose frame a mirror rebuilds from the mirrored normal.
bool MirrorsFrame(uint8_t s) {
    switch (s) {
        case 120:
        case 130:
        case 132:
        case 135:
        case 140:
        case 150:
        case 160:
        case 162:
            return true;
        default:
            return false;
    }
}

// Every size a primitive is rebuilt from, in each of its forms, is scaled with
// the body; ratios, draft angles and side counts are not sizes. A size left out
// would make the next rebuild (a compact reopen, a dependent's edit) undo part
// of the scaling. The derived sizes of the axis and box forms are scaled too, so
// that the parameters read before the next rebuild match the scaled body.
void ScaleParameters(SolidClass& solid, double s) {
    SolidData& d = solid.data;
    const uint8_t sub = solid.IsSubType();
    if (sub >= solidsub::sphere && sub <= solidsub::sphereBox) {
        d.D1 *= s;  // radius
    } else if (sub == solidsub::slab) {
        d.D1 *= s;  // thickness; D2 is the draft angle
    } else if ((sub >= solidsub::block && sub <= solidsub::blockBox) ||
               (sub >= solidsub::ellipsoid && sub <= solidsub::ellipsoidBox)) {
        d.D1 *= s;  // the three sizes or semi-axes
        d.D2 *= s;
        d.D3 *= s;
    } else if (sub >= solidsub::pyramid && sub <= solidsub::pyramidBox) {
        d.D1 *= s;  // height
        d.D2 *= s;  // radius; D3 is the ratio of Y to X
        d.D4 *= s;  // top radius
    } else if (sub >= solidsub::prism && sub <= solidsub::prismBox) {
        d.D1 *= s;  // height
        d.D2 *= s;  // radius; D3 is the ratio of Y to X
    } else if ((sub >= solidsub::cylinder && sub <= solidsub::cylinderBox) ||
               (sub >= solidsub::cone && sub <= solidsub::coneBox)) {
        d.D1 *= s;  // radius; D2 is the ratio of Y to X
        d.D3 *= s;  // top radius
        d.D4 *= s;  // height
    } else if (sub >= solidsub::torus && sub <= solidsub::torusBox) {
        d.D1 *= s;  // ring radius
        d.D2 *= s;  // tube radius
    }
}

// Whether the matrix maps each axis of the solid's frame onto its own line.
bool AlongFrame(const SolidClass& solid, const Matrix3D& m) {
    Pt3D n = solid.data.XAxis ^ solid.data.YAxis;
    n.Normalize();
    for (Pt3D axis : {solid.data.XAxis, solid.data.YAxis, n}) {
        axis.Normalize();
        Pt3D image = axis;
        Pt3D_TransformDirections(1, &image, m);
        if ((image ^ axis).Length() > 1e-9)
            return false;
    }
    return true;
}

}  // namespace

SolidMatrixKind solid_MatrixKind(const Matrix3D& m, double* scale) {
    const Pt3D a = Row(m, 0), b = Row(m, 1), c = Row(m, 2);
    const double la = a.Length(), lb = b.Length(), lc = c.Length();
    if (scale != nullptr)
        *scale = la;
    const double big = std::max({la, lb, lc});
    const bool orthogonal =
        Near(a * b, 0.0, big * big) && Near(a * c, 0.0, big * big) && Near(b * c, 0.0, big * big);
    const bool even = Near(la, lb, big) && Near(la, lc, big);
    if (!orthogonal || !even || la == 0.0)
        return SolidMatrixKind::general;
    const double det = m.Determinant();
    const bool diagonal = Near(m.m[0][1], 0, big) && Near(m.m[0][2], 0, big) && Near(m.m[1][0], 0, big) &&
                          Near(m.m[1][2], 0, big) && Near(m.m[2][0], 0, big) && Near(m.m[2][1], 0, big);
    if (det < 0.0)
        return SolidMatrixKind::mirror;
    if (diagonal && Near(la, 1.0, 1.0) && m.m[0][0] > 0 && m.m[1][1] > 0 && m.m[2][2] > 0)
        return SolidMatrixKind::translation;
    if (diagonal && m.m[0][0] > 0 && Near(m.m[0][0], m.m[1][1], big) && Near(m.m[0][0], m.m[2][2], big))
        return SolidMatrixKind::scaling;
    if (Near(la, 1.0, 1.0))
        return SolidMatrixKind::rotation;
    return SolidMatrixKind::similarity;
}

bool solid_ScalesUnevenly(const Matrix3D& m) {
    return solid_MatrixKind(m, nullptr) == SolidMatrixKind::general;
}

bool solid_MayMovePoint(const SolidClass& solid, int32_t index, const Pt3D& moved) {
    const uint8_t s = solid.IsSubType();
    if ((s != solidsub::blockBox && s != solidsub::ellipsoidBox) || index != 2 || solid.NumDefPts() < 3)
        return true;
    // The height point of a three-point block or ellipsoid stays on its line.
    const Pt3D p1 = solid.RefPts(1), p2 = solid.RefPts(2);
    Pt3D dir = p2 - p1;
    const double length = dir.Length();
    if (length == 0.0)
        return false;
    dir = dir * (1.0 / length);
    const double t = (moved - p1) * dir;
    const Pt3D foot = p1 + dir * t;
    if (Pt3D_Distance(moved, foot) > 0.0001)
        return false;
    return std::fabs(t) >= 0.00001;
}

// The frame and the defining points of a solid under a matrix (the mirror rule
// of the listed primitives, else the axes as directions).
void solid_TransformFrameAndPoints(SolidClass& solid, const Matrix3D& m) {
    const SolidMatrixKind kind = solid_MatrixKind(m, nullptr);
    if (kind == SolidMatrixKind::mirror && MirrorsFrame(solid.IsSubType()) && solid.NumDefPts() > 0) {
        // The primitive keeps building on the mirrored side of its base: the
        // normal is the mirror image of the old one. The X axis is mirrored as
        // a direction and Y made square to both, so that a turned primitive
        // keeps its turn (these primitives are symmetric about their X axis,
        // so the mirrored frame gives the mirror image of the solid).
        const Pt3D n = solid.data.XAxis ^ solid.data.YAxis;
        Pt3D p0 = solid.RefPts(0), p1 = p0 + n;
        Matrix3D_TransformPoint(&p0, p0, m);
        Matrix3D_TransformPoint(&p1, p1, m);
        Pt3D normal = p1 - p0;
        normal.Normalize();
        Pt3D x = solid.data.XAxis;
        Pt3D_TransformDirections(1, &x, m);
        Pt3D y = normal ^ x;
        if (y.Length() < 1e-9) {
            Pt3D_MakeFrameAxes(normal, &solid.data.XAxis, &solid.data.YAxis);
        } else {
            y.Normalize();
            solid.data.XAxis = x;
            solid.data.YAxis = y;
        }
    } else {
        Pt3D axes[2] = {solid.data.XAxis, solid.data.YAxis};
        Pt3D_TransformDirections(2, axes, m);
        solid.data.XAxis = axes[0];
        solid.data.YAxis = axes[1];
    }
    if (solid.NumDefPts() > 0)
        Pt3D_TransformArray(solid.NumDefPts(), solid.AccessPts(ENT_PTS_START), m);
}

// The body under a matrix: moved by the translation alone, else the whole matrix.
int16_t solid_TransformBody(SolidClass& solid, const Matrix3D& m) {
    if (solid_MatrixKind(m, nullptr) == SolidMatrixKind::translation)
        return GEI_TranslateBody(&solid, Row(m, 3));
    return GEI_TransformEntityBody(&solid, m);
}

// A primitive scaled unevenly whose parameters cannot say so becomes a solid
// without a history; the subtype change is recorded first. True when it did.
bool solid_FlattenForUnevenScale(SolidClass& solid, const Matrix3D& m) {
    if (!solid.IsPrimitive() || !solid_ScalesUnevenly(m))
        return false;
    if (IsThreePoint(solid.IsSubType()) && AlongFrame(solid, m))
        return false;
    link_RecordUndo(&solid, UNDO_FLAG, UNDO_FLAG_SUBTYPE);
    solid.SetSubType(solidsub::plain);
    return true;
}

void SolidClass::Transform(int kind, Matrix3D matrix) {
    if (kind == 1) {
        if (PointMarks().empty() || !HasPoints()) {
            kind = 2;
        } else {
            const Pt3D offset = Row(matrix, 3);
            for (const PointMark& mark : PointMarks()) {
                // A face or edge among the marks moves the whole solid.
                if (mark.kind != 1) {
                    kind = 2;
                    break;
                }
                if (mark.index < 0 || mark.index >= NumDefPts())
                    continue;
                const Pt3D moved = RefPts(mark.index) + offset;
                if (solid_MayMovePoint(*this, mark.index, moved))
                    SetPts(mark.index, moved.x, moved.y, moved.z);
            }
        }
        if (kind == 1) {
            Update();
            link_Propagate(0, this);
            return;
        }
    }
    // A linked instance composes the move into its transform and places its
    // source's body anew; one that lost its transform moves as any solid.
    if (inst_IsInstance(this) && Instance_ApplyTransform(this, matrix) != 0) {
        Update();
        if (kind != 3)
            link_Propagate(0, this);
        return;
    }
    double scale = 1.0;
    const SolidMatrixKind what = solid_MatrixKind(matrix, &scale);
    const bool uneven = what == SolidMatrixKind::general;
    // The body keeps being the one the flattening leaves when the primitive cannot express the scaling.
    const bool flattened = uneven && solid_FlattenForUnevenScale(*this, matrix);
    solid_TransformFrameAndPoints(*this, matrix);
    if (data.Body)
        solid_TransformBody(*this, matrix);
    if (!uneven && scale != 1.0)
        ScaleParameters(*this, scale);
    if (what != SolidMatrixKind::mirror && !flattened && TransformDisplayData(matrix, true))
        return;
    if (flattened)
        ClearDisplayData();
    Update();
    if (kind != 3)
        link_Propagate(0, this);
}

bool SolidClass::TransformDisplayData(const Matrix3D& matrix, bool withCurves) {
    const SolidMatrixKind what = solid_MatrixKind(matrix, nullptr);
    if (what == SolidMatrixKind::general || what == SolidMatrixKind::mirror)
        return false;
    if (faces_) {
        for (int32_t f = 0; f < faces_->GetCount(); ++f) {
            PerFaceInfo* face = faces_->FaceAt(f);
            if (face == nullptr)
                continue;
            if (face->points)
                DPt3D_TransformArray(face->points->Count(), face->points->Data(), matrix);
            if (face->normals)
                DPt3D_TransformDirections(face->normals->Count(), face->normals->Data(), matrix);
        }
    }
    facetDisplay.drawCache.reset();
    facetDisplay.analysis = FacetAnalysis{};
    solid_RenderServices().ren_DestroyPrimitive(*this);
    if (withCurves) {
        for (auto* list : {&edgeCurves_, &silhouetteCurves_, &isoCurves_})
            for (auto& c : *list)
                c->Transform(3, matrix);
    }
    if (data.Body)
        RefreshSubEntityIds(false);
    ComputeExtents(17);
    SetSnapCache(ent_Services().SCData_RebuildSnapCache(*this));
    link_Propagate(0, this);
    Solid_SyncHistoryHolder(*this);
    return true;
}

void SolidClass::CopyDisplayData(SolidClass* target, const Matrix3D& matrix) const {
    if (target == nullptr)
        return;
    target->data.FacetState = 0;
    if (faces_ && faces_->GetCount() > 0) {
        target->faces_ = std::make_unique<FaceListClass>(*faces_);
    } else if (IsSubType() == solidsub::historyHolder) {
        EntData* parent = nullptr;
        if (link_FindParent(const_cast<SolidClass*>(this)->LinkHead(), LINK_SOLID_HISTORY, 1, &parent)) {
            const SolidClass* end = solid_Of(Solid_FindFeatureOwner(parent, false, false));
            if (end != nullptr && end != this && end->faces_ && end->faces_->GetCount() > 0)
                target->faces_ = std::make_unique<FaceListClass>(*end->faces_);
        }
    }
    auto cloneInto = [&](const std::vector<std::unique_ptr<CurveClass>>& from,
                         std::vector<std::unique_ptr<CurveClass>>* to) {
        for (const auto& c : from) {
            EntData* copy = c->Clone(matrix);
            CurveClass* curve = curve_Cast(copy);
            if (curve == nullptr) {
                delete copy;
                continue;
            }
            curve->SetEdgeId(c->EdgeId());
            curve->SetFaceIds(c->FirstFaceId(), c->SecondFaceId());
            to->emplace_back(curve);
        }
    };
    cloneInto(edgeCurves_, &target->edgeCurves_);
    target->edgeHits_.assign(target->edgeCurves_.size(), 0);
    // The target's body numbers its edges in the same order: its ids go onto the curves.
    const KernelObject body = GEI_GetBody(target);
    if (body.IsBody() && body.body->edgeCount() == static_cast<int>(target->edgeCurves_.size())) {
        for (size_t i = 0; i < target->edgeCurves_.size(); ++i) {
            const std::vector<int> faces = body.body->edgeFaces(static_cast<int>(i));
            target->edgeCurves_[i]->SetEdgeId(body.body->edgeId(static_cast<int>(i)));
            target->edgeCurves_[i]->SetFaceIds(faces.size() > 0 ? body.body->faceId(faces[0]) : 0,
                                               faces.size() > 1 ? body.body->faceId(faces[1]) : 0);
        }
    }
    cloneInto(silhouetteCurves_, &target->silhouetteCurves_);
    cloneInto(isoCurves_, &target->isoCurves_);
}

int SolidClass::Assign(const EntData* from) {
    const SolidClass* source = solid_Of(from);
    if (source == nullptr || source == this)
        return 0;
    // The own lists stay; everything else of the state block is the source's.
    std::vector<int32_t> edgeIds = std::move(data.EdgeIds);
    std::vector<int32_t> faceIds = std::move(FaceIds());
    const uint8_t buildState = data.BuildState;
    data = source->data;
    data.EdgeIds = std::move(edgeIds);
    FaceIds() = std::move(faceIds);
    data.BuildState = buildState;
    data.BodySwapped = 0;
    data.Body = {};
    savedBody_ = {};
    GEI_CopyBodyTo(source, this, false);
    faces_.reset();
    if (source->faces_)
        faces_ = std::make_unique<FaceListClass>(*source->faces_);
    AssignPts(source->AccessPts(ENT_PTS_START), source->NumDefPts());
    const int32_t id = GetId();
    const uint8_t sub = IsSubType();
    FlagData::Duplicate(&Flags(), &source->Flags());
    Flags().entityId = id;
    SetSubType(sub);
    return Update();
}

EntData* SolidClass::Clone(const Matrix3D& matrix) const {
    std::unique_ptr<SolidClass> copy;
    try {
        copy = std::make_unique<SolidClass>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    SolidClass& c = *copy;
    c.data = data;
    c.data.Body = {};
    c.data.BodySwapped = 0;
    c.data.EdgeIds.clear();
    c.FaceIds().clear();
    c.data.BlendEdges.reset();
    c.FeatureRefs().reset();
    c.data.PartKey.reset();
    c.data.PartText.reset();
    c.data.FacetState = 1;
    c.data.BuildState = 0;
    if (faces_)
        c.faces_ = std::make_unique<FaceListClass>(*faces_);
    c.AssignPts(AccessPts(ENT_PTS_START), NumDefPts());
    FlagData::Duplicate(&c.Flags(), &Flags());
    c.SetTransparent(Transparent());
    c.SetFormatVersion(FormatVersion());
    double scale = 1.0;
    const SolidMatrixKind what = solid_MatrixKind(matrix, &scale);
    if (IsPrimitive()) {
        const bool flattened = what == SolidMatrixKind::general && solid_FlattenForUnevenScale(c, matrix);
        solid_TransformFrameAndPoints(c, matrix);
        GEI_CopyBodyTo(this, &c, false);
        if (flattened) {
            solid_TransformBody(c, matrix);
        } else if (what != SolidMatrixKind::general && scale != 1.0) {
            ScaleParameters(c, scale);
        }
        c.faces_.reset();
        c.Update();
        return copy.release();
    }
    solid_TransformFrameAndPoints(c, matrix);
    GEI_CopyBodyTo(this, &c, false);
    solid_TransformBody(c, matrix);
    c.SetSubType(solidsub::plain);
    c.faces_.reset();
    // The display data of a placed body are not the own body's: those are made anew.
    const bool ownDisplay = data.BodySwapped == 0;
    if (what != SolidMatrixKind::mirror && ownDisplay) {
        CopyDisplayData(&c, Matrix3D());
        if (c.TransformDisplayData(matrix, false)) {
            c.data.BuildState = 1;
            return copy.release();
        }
    }
    c.ClearDisplayData();
    c.Update();
    return copy.release();
}

bool Solid_Duplicate(const EntData* sourceEntity, EntData** out) {
    const SolidClass* source = solid_Of(sourceEntity);
    if (out != nullptr)
        *out = nullptr;
    auto made = std::make_unique<SolidClass>();
    if (source == nullptr || out == nullptr) {
        LOGGER_Error("fromSolid && toSolid", __FILE__, __LINE__);
        return false;
    }
    if (source->NumDefPts() > 0 && source->AccessPts(ENT_PTS_START) == nullptr)
        return false;
    SolidClass& to = *made;
    to.AssignPts(source->AccessPts(ENT_PTS_START), source->NumDefPts());
    FlagData::Duplicate(&to.Flags(), &source->Flags());
    to.SetTransparent(source->Transparent());
    to.SetFormatVersion(source->FormatVersion());
    const SolidData& s = source->data;
    SolidData& d = to.data;
    d.Feature = s.Feature;
    d.I1 = s.I1;
    d.I2 = s.I2;
    d.S1 = s.S1, d.S2 = s.S2, d.S3 = s.S3, d.S4 = s.S4, d.S5 = s.S5, d.S6 = s.S6;
    d.L1 = s.L1;
    d.L2 = s.L2;
    d.XAxis = s.XAxis;
    d.YAxis = s.YAxis;
    d.P1 = s.P1, d.P2 = s.P2, d.P3 = s.P3, d.P4 = s.P4;
    d.D1 = s.D1, d.D2 = s.D2, d.D3 = s.D3, d.D4 = s.D4, d.D5 = s.D5;
    d.D6 = s.D6, d.D7 = s.D7, d.D8 = s.D8, d.D9 = s.D9, d.D10 = s.D10;
    d.FlipNormals = s.FlipNormals;
    d.Silhouette = s.Silhouette;
    d.FacetState = s.FacetState;
    d.IsoU = s.IsoU;
    d.IsoV = s.IsoV;
    d.BlendEdges = s.BlendEdges;
    d.EdgeIds = s.EdgeIds;
    if (s.PartKey && !s.PartKey->empty())
        d.PartKey = s.PartKey;
    if (s.PartText && !s.PartText->empty())
        d.PartText = s.PartText;
    d.MaterialIndex = s.MaterialIndex;
    d.Density = s.Density;
    if (source->faces_)
        to.faces_ = std::make_unique<FaceListClass>(*source->faces_);
    GEI_CopyBodyTo(source, &to, false);
    *out = made.release();
    return true;
}

// What every dimension does alike when it is regenerated, drawn, picked,
// measured for its extents, transformed, copied, recorded for undo, rescaled
// and named; the kind-specific part of each comes from the kind's routines
// (dim_kind_table.h). Also the solid-edge references that let a dimension
// find its edges again after the body changed.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "modeling/acis/curves/kernel_curves.h"
#include "modeling/acis/session/fingerprints.h"
#include "modeling/base/txt.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/dimensions/dim_attach.h"
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dim_edgerefs.h"
#include "modeling/cad_entities/dimensions/dim_kind_table.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/draw_reveal.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Rescaling: factors and references at or below this are no scale at all,
// and a ratio this close to 1 changes nothing.
constexpr double kSmallFactor = 1e-6;
constexpr double kSameRatio = 1e-8;

bool Finite(const Matrix3D& m) {
    for (const auto& row : m.m)
        for (double v : row)
            if (!std::isfinite(v))
                return false;
    return !(m.GetType() == MATRIX3D_SCALE && !std::isfinite(m.GetScalar()));
}

void Widen(const Pt3D& p, Pt3D* min, Pt3D* max) {
    min->x = std::fmin(min->x, p.x);
    min->y = std::fmin(min->y, p.y);
    min->z = std::fmin(min->z, p.z);
    max->x = std::fmax(max->x, p.x);
    max->y = std::fmax(max->y, p.y);
    max->z = std::fmax(max->z, p.z);
}

// The entities of the two attachments: the first two live entities the
// dimension depends on by the kind's link type.
void FindParents(const DimenClass& d, EntData* parents[2]) {
    const uint8_t type =
        d.Kind() == DIM_KIND_ANGULAR || dim_IsRadialKind(d.Kind()) ? LINK_DIMENSION : LINK_DIM_TEXT;
    for (int n = 0; n < 2; ++n) {
        EntData* parent = nullptr;
        link_FindParent(d.LinkHead(), type, n + 1, &parent);
        parents[n] = parent != nullptr && parent->Flags().DeleteState() == 0 ? parent : nullptr;
    }
    // Both ends on one entity (an edge of one solid): the second attachment is
    // on the first parent, as the kinds follow it.
    if (parents[1] == nullptr)
        parents[1] = parents[0];
}

EdgeEnds EndsOf(const EdgeRef& r) {
    EdgeEnds e;
    e.start = r.StartPoint;
    e.end = r.EndPoint;
    e.startTangent = r.StartTangent;
    e.endTangent = r.EndTangent;
    e.kind = r.CurveType;
    e.length = r.Length;
    return e;
}

// ---- the undo snapshot ----

// What UNDO_MISC_DATA keeps of a dimension: the style, a copy of every piece
// and the lines as they were fitted around those pieces (a style or text
// change moves the line breaks, and the restore does not lay the dimension
// out again). The undo block holds a pointer to it; the block's release frees
// it, so a restore only ever copies from it.
struct DimSnapshot {
    DimStyleRecord style;
    std::array<std::unique_ptr<TextClass>, DIM_PIECE_COUNT> pieces;
    std::array<Pt3D, 10> layout{};
    std::unique_ptr<GdtFrameRecord> frame;
};

DimSnapshot* TakeSnapshot(const DimenClass& d) {
    auto* s = new (std::nothrow) DimSnapshot();
    if (s == nullptr)
        return nullptr;
    s->style = d.Style;
    s->layout = d.LayoutPts;
    if (d.GdtFrame)
        s->frame = std::make_unique<GdtFrameRecord>(*d.GdtFrame);
    Matrix3D identity;
    for (int i = 0; i < DIM_PIECE_COUNT; ++i)
        if (const TextClass* piece = d.GetPiece(i))
            s->pieces[static_cast<std::size_t>(i)].reset(static_cast<TextClass*>(piece->Clone(identity)));
    return s;
}

DimSnapshot* SnapshotIn(void* block, int32_t size) {
    if (block == nullptr || size != static_cast<int32_t>(sizeof(DimSnapshot*)))
        return nullptr;
    DimSnapshot* s = nullptr;
    std::memcpy(&s, block, sizeof s);
    return s;
}

void RestoreSnapshot(EntData* entity, void* block, int32_t size) {
    DimenClass* d = dim_Of(entity);
    const DimSnapshot* s = SnapshotIn(block, size);
    if (d == nullptr || s == nullptr)
        return;
    d->Style = s->style;
    d->GdtFrame = s->frame ? std::make_unique<GdtFrameRecord>(*s->frame) : nullptr;
    Matrix3D identity;
    for (int i = 0; i < DIM_PIECE_COUNT; ++i) {
        const TextClass* saved = s->pieces[static_cast<std::size_t>(i)].get();
        d->AdoptPiece(i, saved != nullptr ? static_cast<TextClass*>(saved->Clone(identity)) : nullptr);
    }
    // The lines as they stood around these pieces, drawn and picked from there.
    d->LayoutPts = s->layout;
    d->Tessellate(DIM_TESSELLATE_KEEP_LAYOUT, 0, 0);
    d->ComputeExtents(17);
    if ((d->Style.DimFlags & DIMFLAG_TYPED_VALUE) != 0) {
        equations_SetFromDimension(d);
        d->Flags().SetNeedsRegen(1);
    }
}

void ReleaseSnapshot(void* block) {
    delete SnapshotIn(block, static_cast<int32_t>(sizeof(DimSnapshot*)));
}

bool CaptureSnapshot(EntData* entity, std::vector<unsigned char>* out) {
    const DimenClass* d = dim_Of(entity);
    if (d == nullptr || out == nullptr)
        return false;
    DimSnapshot* s = TakeSnapshot(*d);
    if (s == nullptr)
        return false;
    out->resize(sizeof s);
    std::memcpy(out->data(), &s, sizeof s);
    return true;
}

UndoMiscCallbacks SnapshotCallbacks() {
    UndoMiscCallbacks c;
    c.restore = RestoreSnapshot;
    c.release = ReleaseSnapshot;
    c.capture = CaptureSnapshot;
    return c;
}

bool PointInPolygon(double x, double y, const double* px, const double* py, int n) {
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++)
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
            inside = !inside;
    return inside;
}

}  // namespace

// ---- edge references ----------------------------------------------------------------

int32_t dim_MatchEdge(EntData* body, const EdgeRef& ref, bool* reversed) {
    if (reversed != nullptr)
        *reversed = false;
    if (body == nullptr)
        return 0;
    const EdgeEnds ends = EndsOf(ref);
    if (const int32_t id = GEI_FindMatchingEdge(body, ends); id > 0)
        return id;
    // A rebuild may turn an edge round without moving it.
    EdgeEnds back = ends;
    back.start = ends.end;
    back.end = ends.start;
    back.startTangent = -ends.endTangent;
    back.endTangent = -ends.startTangent;
    const int32_t id = GEI_FindMatchingEdge(body, back);
    if (id > 0 && reversed != nullptr)
        *reversed = true;
    return id > 0 ? id : 0;
}

namespace {

// Whether the body's edge with the id still answers the description (the
// match of GEI_FindMatchingEdge, without searching the body's other edges).
bool StillMatches(EntData* body, int32_t id, const EdgeRef& ref) {
    EdgeEnds now;
    if (id <= 0 || GEI_GetEdgeEnds(body, id, &now) <= 0)
        return false;
    const EdgeEnds was = EndsOf(ref);
    const double tolerance = GEI_EDGE_MATCH_TOLERANCE;
    return now.kind == was.kind && std::fabs(now.length - was.length) < tolerance &&
           Pt3D_Distance(now.start, was.start) < tolerance && Pt3D_Distance(now.end, was.end) < tolerance &&
           Pt3D_Distance(now.startTangent, was.startTangent) < tolerance &&
           Pt3D_Distance(now.endTangent, was.endTangent) < tolerance;
}

bool SameDescription(const EdgeRef& a, const EdgeRef& b) {
    return a.StartPoint == b.StartPoint && a.EndPoint == b.EndPoint && a.StartTangent == b.StartTangent &&
           a.EndTangent == b.EndTangent && a.Length == b.Length && a.CurveType == b.CurveType;
}

}  // namespace

void dim_ResolveEdgeRefs(DimenClass& d) {
    EntData* parents[2];
    FindParents(d, parents);
    for (std::size_t i = 0; i < 2; ++i) {
        EntData* parent = parents[i];
        if (parent == nullptr || parent->Category() == 1 || d.EdgeIds[i] <= 0 || !d.EdgeRefs[i])
            continue;
        const EdgeRef& ref = *d.EdgeRefs[i];
        // The usual case, a document just opened or a change elsewhere on the
        // body: the edge the dimension names is still the one described (for
        // both ends of a dimension along one edge, asked once).
        if (i == 1 && parents[0] == parent && d.EdgeIds[0] == d.EdgeIds[1] && d.EdgeRefs[0] &&
            SameDescription(*d.EdgeRefs[0], ref))
            continue;
        if (StillMatches(parent, d.EdgeIds[i], ref))
            continue;
        bool reversed = false;
        if (const int32_t matched = dim_MatchEdge(parent, ref, &reversed); matched > 0) {
            d.EdgeIds[i] = matched;
            // The edge runs the other way now: its start is where its end was.
            if (reversed && d.CurveIndex[i] == DIM_ATTACH_START)
                d.CurveIndex[i] = DIM_ATTACH_END;
            else if (reversed && d.CurveIndex[i] == DIM_ATTACH_END)
                d.CurveIndex[i] = DIM_ATTACH_START;
            continue;
        }
        int32_t f1 = 0, f2 = 0;
        if (ref.EdgeId > 0 && GEI_GetEdgeFaceIds(parent, ref.EdgeId, &f1, &f2) == 1 &&
            ((f1 == ref.FaceId1 && f2 == ref.FaceId2) || (f1 == ref.FaceId2 && f2 == ref.FaceId1)))
            d.EdgeIds[i] = ref.EdgeId;
    }
}

void dim_CaptureEdgeRefs(DimenClass& d) {
    EntData* parents[2];
    FindParents(d, parents);
    for (std::size_t i = 0; i < 2; ++i) {
        EntData* parent = parents[i];
        if (parent == nullptr || parent->Category() == 1)
            continue;
        if (d.EdgeIds[i] <= 0) {
            d.EdgeIds[i] = 0;
            continue;
        }
        if (!d.EdgeRefs[i])
            d.EdgeRefs[i] = std::make_unique<EdgeRef>();
        // Both ends on one edge: one description.
        if (i == 1 && parents[0] == parent && d.EdgeIds[0] == d.EdgeIds[1] && d.EdgeRefs[0] &&
            d.EdgeRefs[0]->EdgeId == d.EdgeIds[1]) {
            *d.EdgeRefs[1] = *d.EdgeRefs[0];
            continue;
        }
        EdgeEnds ends;
        const int32_t count = GEI_GetEdgeEnds(parent, d.EdgeIds[i], &ends);
        int32_t f1 = 0, f2 = 0;
        if (count <= 0 || GEI_GetEdgeFaceIds(parent, d.EdgeIds[i], &f1, &f2) != 1)
            continue;
        EdgeRef& r = *d.EdgeRefs[i];
        r.StartPoint = ends.start;
        r.EndPoint = ends.end;
        r.StartTangent = ends.startTangent;
        r.EndTangent = ends.endTangent;
        r.CurveType = ends.kind;
        r.Length = ends.length;
        r.EdgeId = d.EdgeIds[i];
        r.FaceId1 = f1;
        r.FaceId2 = f2;
        r.EdgeCount = count;
    }
}

// ---- regeneration --------------------------------------------------------------------

int DimenClass::Update() {
    if (!link_RegenerateParents(this))
        return 0;
    dim_ResolveEdgeRefs(*this);
    const DimKindRoutines& kind = dim_KindRoutines(Kind());
    const int result = kind.regenerate != nullptr ? kind.regenerate(*this, true) : 1;
    // A dimension that lost an attachment is still drawn, at its last points.
    if (result == 0 && !dangling_)
        return 0;
    if (result != 0)
        dim_CaptureEdgeRefs(*this);
    // Every kind's stroke-font pieces read the right way through a drawing view.
    MirrorTextForView();
    Tessellate(DIM_TESSELLATE_KEEP_LAYOUT, 0, 0);
    ComputeExtents(17);
    SetSnapCache(ent_Services().SCData_RebuildSnapCache(*this));
    if (result != 0)
        Flags().SetNeedsRegen(0);
    return result;
}

void DimenClass::Tessellate(int kind, double, double) {
    for (TextClass* piece : pieces_)
        if (piece && piece->Flags().NeedsRegen() != 0)
            piece->Update();
    const DimKindRoutines& routines = dim_KindRoutines(Kind());
    if (kind != DIM_TESSELLATE_KEEP_LAYOUT && routines.regenerate != nullptr) {
        routines.regenerate(*this, false);
        MirrorTextForView();
    }
    if (routines.tessellate != nullptr)
        routines.tessellate(*this, 1);
}

namespace {

// The relative luminance of a screen colour (sRGB).
double Luminance(const Color8& c) {
    auto channel = [](uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
}

// How well two colours read against each other: 1 (the same) to 21.
double Contrast(const Color8& a, const Color8& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Below this a line or a text does not read against what lies behind it.
constexpr double kReadableContrast = 3.0;

// The solid a dimension measures: its first live parent that is a solid.
const EntData* MeasuredSolid(const DimenClass& d) {
    LinkRecord* links = const_cast<DimenClass&>(d).LinkHead();
    if (links == nullptr)
        return nullptr;
    for (uint8_t type : {LINK_DIM_TEXT, LINK_DIMENSION})
        for (int which = 1; which <= 2; ++which) {
            EntData* parent = nullptr;
            if (link_FindParent(links, type, which, &parent) && parent != nullptr &&
                parent->Type() == ENT_SOLID && parent->Flags().DeleteState() == ENT_LIVE)
                return parent;
        }
    return nullptr;
}

// While a dimension over a shaded solid is drawn, it and its texts take the
// readable colour instead of their own.
class ReadableOverFaces : public DrawReveal {
  public:
    ReadableOverFaces(const DimenClass& dimension, const Color8& colour)
        : dimension_(dimension), colour_(colour), outer_(entlist_Reveal()) {
        entlist_SetReveal(this);
    }
    ~ReadableOverFaces() override { entlist_SetReveal(outer_); }
    ReadableOverFaces(const ReadableOverFaces&) = delete;
    ReadableOverFaces& operator=(const ReadableOverFaces&) = delete;

    bool Reveals(const EntData& entity) const override {
        return Mine(entity) || (outer_ != nullptr && outer_->Reveals(entity));
    }
    Color8 RevealColor(const EntData& entity, const Color8& color) const override {
        if (Mine(entity))
            return colour_;
        return outer_ != nullptr ? outer_->RevealColor(entity, color) : color;
    }

  private:
    bool Mine(const EntData& entity) const {
        if (&entity == &dimension_)
            return true;
        for (int i = 0; i < DIM_PIECE_COUNT; ++i)
            if (dimension_.GetPiece(i) == &entity)
                return true;
        return false;
    }
    const DimenClass& dimension_;
    Color8 colour_;
    const DrawReveal* outer_;
};

// The colour a dimension is drawn in over the shaded faces of the solid it
// measures, when its own does not read against them: black or white,
// whichever reads better. False when its own colour reads.
bool ReadableColour(const DimenClass& d, Color8* out) {
    const EntData* solid = MeasuredSolid(d);
    Color8 face;
    if (solid == nullptr || !dim_DrawPort().ShadedFaceColour(*solid, &face))
        return false;
    const EntServices& s = ent_Services();
    const Color8 own =
        s.LayerHasColorOverride(d.GetLayer()) ? s.LayerColor(d.GetLayer()) : d.Pen().GetColor();
    if (Contrast(own, face) >= kReadableContrast)
        return false;
    const Color8 black(0, 0, 0), white(255, 255, 255);
    *out = Contrast(black, face) >= Contrast(white, face) ? black : white;
    return true;
}

}  // namespace

void DimenClass::Draw(int mode) {
    if (NumDPoints() == 0)
        Tessellate(DIM_TESSELLATE_KEEP_LAYOUT, 0, 0);
    if ((Flags().IsSelected() != 0 && mode == 1) || !PointMarks().empty())
        mode = 10;
    Color8 readable;
    std::optional<ReadableOverFaces> recoloured;
    if (mode == 1 && ReadableColour(*this, &readable))
        recoloured.emplace(*this, readable);
    EntServices& services = ent_Services();
    EntData::SetupPen(this, mode, nullptr);
    services.gl_SetLineWidth(1);
    if (NeedsLayout != 0) {
        Update();
        NeedsLayout = 0;
    }
    if (const DimKindRoutines& kind = dim_KindRoutines(Kind()); kind.draw != nullptr)
        kind.draw(*this, mode);
    if (mode == 2 || mode == -2) {
        Pt3D box[5];
        GetTextBox(0, box);
    } else {
        DrawPieces(mode);
    }
    if ((Flags().displayOptions & 0x01u) != 0)
        DrawDefPoints(mode, 2);
    if (!PointMarks().empty())
        EntData::DrawPointMarks(this, mode);
}

// ---- picking --------------------------------------------------------------------------

int DimenClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    HitTestPort& s = hittest_Port();
    if (s.Selection_HitTestEntity(*this, request, hit, hitData) != 0)
        return 1;
    const DimKindRoutines& kind = dim_KindRoutines(Kind());
    if (kind.pickSegments != nullptr) {
        Pt3D segments[16];
        int n = 0;
        for (const int* p = kind.pickSegments; *p >= 0 && p[1] >= 0 && n < 16; p += 2) {
            segments[n++] = LayoutPts[static_cast<std::size_t>(p[0])];
            segments[n++] = LayoutPts[static_cast<std::size_t>(p[1])];
        }
        if (s.Selection_HitTestCurve(*this, segments, n, 2, request, hit, hitData) != 0)
            return 1;
    }
    if (NumDPoints() > 0 && s.PickWantsDisplayPoints(request) &&
        s.Selection_HitTestPolyline(*this, request, hit, hitData) != 0)
        return 1;
    // The text box under the centre of the pick rectangle: the request's,
    // else the box the pick hands every hit test (left, bottom, right, top
    // in view coordinates). Without it the text could never be picked.
    double rect[4] = {0, 0, 0, 0};
    bool hasRect = s.PickRectangle(request, rect);
    if (!hasRect && hitData != nullptr) {
        const auto* given = static_cast<const double*>(hitData);
        rect[0] = std::min(given[0], given[2]);
        rect[1] = std::min(given[1], given[3]);
        rect[2] = std::max(given[0], given[2]);
        rect[3] = std::max(given[1], given[3]);
        hasRect = true;
    }
    Pt3D box[5];
    if (!hasRect || GetTextBox(0, box) == 0)
        return 0;
    const double cx = (rect[0] + rect[2]) / 2, cy = (rect[1] + rect[3]) / 2;
    double px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        const Pt3D v = ent_Services().WorldToView(box[i]);
        px[i] = v.x;
        py[i] = v.y;
    }
    if (!PointInPolygon(cx, cy, px, py, 4))
        return 0;
    const bool threePoints = NumDefPts() == 3;
    s.Selection_StoreEntityHit(hit, *this, 3, threePoints ? RefPts(2) : box[0]);
    s.PickResultSetLastIndex(hit, threePoints ? 2 : 0);
    return 1;
}

// ---- extents --------------------------------------------------------------------------

void DimenClass::GetExtents(int flags, Pt3D* min, Pt3D* max) {
    if (min == nullptr || max == nullptr)
        return;
    const bool screen = (flags & 0x04) != 0;
    EntServices& services = ent_Services();
    auto add = [&](const Pt3D& p) { Widen(screen ? services.WorldToView(p) : p, min, max); };
    for (int32_t i = 0; i < NumDPoints(); ++i) {
        const DPt3D& p = DPoints()[i];
        add(Pt3D(p.x, p.y, p.z));
    }
    if (HasPoints()) {
        if (dim_IsOrdinateKind(Kind())) {
            if (NumDefPts() > 1)
                add(RefPts(1));
        } else {
            for (int32_t i = 0; i < NumDefPts(); ++i)
                add(AccessPts(0)[i]);
        }
        Pt3D box[5];
        if (GetTextBox(0, box) != 0)
            for (int i = 0; i < 4; ++i)
                add(box[i]);
    }
    const DimKindRoutines& kind = dim_KindRoutines(Kind());
    if (kind.extents == nullptr)
        return;
    if (!screen) {
        kind.extents(*this, flags, min, max);
        return;
    }
    Pt3D kmin(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
        kmax(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    kind.extents(*this, flags, &kmin, &kmax);
    add(kmin);
    add(kmax);
}

// ---- transforms and copies --------------------------------------------------------------

void DimenClass::Transform(int kind, Matrix3D matrix) {
    // A matrix that is not a matrix of numbers would put the dimension nowhere.
    if (!Finite(matrix))
        return;
    if (matrix.GetType() == MATRIX3D_SCALE)
        ScaleLengths(std::fabs(matrix.GetScalar()), false, false);
    const DimKindRoutines& routines = dim_KindRoutines(Kind());
    if (routines.transform != nullptr) {
        routines.transform(*this, kind, matrix);
    } else {
        if (!HasPoints() || PointMarks().empty())
            kind = kind == 1 ? 2 : kind;
        if (kind == 1) {
            const Pt3D offset(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
            for (const PointMark& m : PointMarks())
                if (Pt3D* p = AccessPts(m.index); p != nullptr && CheckPtIndex(m.index))
                    *p += offset;
        } else if (kind == 2 || kind == 3) {
            if (HasPoints())
                Pt3D_TransformArray(NumDefPts(), AccessPts(ENT_PTS_START), matrix);
            Pt3D axes[3] = {Style.PlaneNormal, Style.PlaneX, Style.PlaneY};
            Pt3D_TransformDirections(3, axes, matrix);
            Style.PlaneNormal = axes[0];
            Style.PlaneX = axes[1];
            Style.PlaneY = axes[2];
            for (TextClass* piece : pieces_)
                if (piece)
                    piece->Transform(3, matrix);
        }
        Update();
    }
    if (kind != 3)
        link_Propagate(0, this);
}

EntData* DimenClass::Clone(const Matrix3D& matrix) const {
    auto* copy = new (std::nothrow) DimenClass(Style, Kind());
    if (copy == nullptr)
        return nullptr;
    if (HasPoints())
        copy->AssignPts(AccessPts(0), NumDefPts());
    // The copy's transform below moves its pieces; they start as plain copies.
    Matrix3D identity;
    for (const DimPieceStore::Entry& e : pieces_.Slots())
        copy->pieces_.Put(e.slot, static_cast<TextClass*>(e.piece->Clone(identity)));
    if (GdtFrame)
        copy->GdtFrame = std::make_unique<GdtFrameRecord>(*GdtFrame);
    FlagData::Duplicate(&copy->Flags(), &Flags());
    copy->SetKind(Kind());
    copy->Transform(2, matrix);
    return copy;
}

// ---- undo ------------------------------------------------------------------------------

int16_t DimenClass::Undo(int action, int32_t value) {
    return undo_SaveEntityAction(this, action, value, "ndim", [&]() -> int16_t {
        DimSnapshot* s = TakeSnapshot(*this);
        if (s == nullptr)
            return 0;
        const int16_t saved =
            undo_SaveMiscData(this, &s, static_cast<int32_t>(sizeof s), SnapshotCallbacks());
        // Nothing recorded: nobody will release it.
        if (saved == 0)
            delete s;
        return saved;
    });
}

void DimenClass::AdoptPiece(int i, TextClass* piece) {
    if (i < 0 || i >= DIM_PIECE_COUNT) {
        delete piece;
        return;
    }
    pieces_.Put(i, piece);
}

// ---- names and scaling ------------------------------------------------------------------

const char* DimenClass::DefaultName(char* buffer, int size, int withId) {
    static char shared[128];
    // The kind's name already says what it is ("Horizontal Dimension", "Balloon").
    const std::string name = dim_GetKindName(Kind());
    STR_CopyN(shared, name.c_str(), sizeof shared);
    TXT_ChangeCaseInPlace(shared, 1);
    if (withId != 0) {
        char withNumber[160];
        std::snprintf(withNumber, sizeof withNumber, "%s_%ld", shared, static_cast<long>(GetId()));
        STR_CopyN(shared, withNumber, sizeof shared);
    }
    if (buffer != nullptr && size > 0 && STR_CopyN(buffer, shared, static_cast<std::size_t>(size)))
        return buffer;
    return shared;
}

int DimenClass::ScaleLineWidth(double factor, double reference) {
    if (!std::isfinite(factor) || !std::isfinite(reference) || factor <= kSmallFactor)
        return 0;
    const double ratio = reference > kSmallFactor ? reference / factor : factor;
    if (std::fabs(1.0 - ratio) <= kSameRatio)
        return 0;
    Style.AppliedScale = factor;
    ScaleLengths(ratio, true, true);
    return 1;
}

void DimenClass::ScaleLengths(double factor, bool placeFirstOffset, bool scaleTexts) {
    if (!std::isfinite(factor))
        return;
    Style.ExtensionOver *= factor;
    Style.ExtensionGap *= factor;
    Style.TextOffset *= factor;
    Style.NextOffset *= factor;
    Style.ArrowLeader *= factor;
    Style.ArrowHeight *= factor;
    Style.ArrowLength *= factor;
    Style.FontHeight *= factor;
    if (placeFirstOffset)
        SetFirstOffset(factor * GetFirstOffset(1), 1);
    if (scaleTexts)
        for (TextClass* piece : pieces_)
            if (piece)
                piece->SetHeight(piece->Height() * factor);
}

void DimenClass::GetDisplayPieces(std::vector<std::unique_ptr<EntData>>* out) const {
    if (out == nullptr)
        return;
    Matrix3D identity;
    for (const TextClass* piece : pieces_)
        if (piece) {
            std::unique_ptr<EntData> copy(piece->Clone(identity));
            if (copy)
                out->push_back(std::move(copy));
        }
    if (const DimKindRoutines& kind = dim_KindRoutines(Kind()); kind.displayPieces != nullptr)
        kind.displayPieces(*this, out);
}

// The constraint entity: fields, kinds, undo, moving, copying, the anchor of
// its symbol and its solid edges (see dcm_class.h). Its record is in
// dcm_record.cpp.
#include "modeling/cad_entities/constraints/dcm_class.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "modeling/acis/session/fingerprints.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/enttypes.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// Category() codes. The curve category is what makes a static_cast to CurveClass valid in the code
// below, so it is tested before each such cast.
constexpr int32_t kCategoryCurve = 1;
constexpr int32_t kCategoryPoint = 8;
// The language-table id of the kind name of unknown kinds.
constexpr int32_t kUnknownKindText = 3609;

// One row per kind: the language-table id of its name and the English text handed to the lookup
// with it. A textId of 0 marks a kind without a name of its own (38 and 39), which DefaultName
// treats like a kind that has no row.
struct KindRow {
    int16_t kind;
    int32_t textId;
    const char* fallback;
};

constexpr KindRow kKindRows[] = {
    {11, 5118, "Midpoint"},
    {18, 5125, "Tangent"},
    {19, 5131, "Fixed"},
    {20, 5126, "Coincident"},
    {21, 5120, "Parallel"},
    {22, 5129, "Perpendicular"},
    {23, 5134, "Offset"},
    {24, 5127, "Driving Dimension"},
    {25, 5132, "Driving Angle"},
    {26, 5127, "Driving Dimension"},
    {27, 5128, "Concentric"},
    {28, 5122, "Horizontal"},
    {29, 5121, "Vertical"},
    {30, 5136, "Symmetric"},
    {31, 5135, "Equal Length"},
    {32, 5119, "Colinear"},
    {33, 5133, "Equal Radius"},
    {34, 5130, "Normal"},
    {38, 0, nullptr},
    {39, 0, nullptr},
    {42, 5123, "Horizontal Points"},
    {43, 5124, "Vertical Points"},
    {44, 5223, "Projected Edge"},
};

const KindRow* RowOf(int16_t kind) {
    for (const KindRow& row : kKindRows)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

// The kinds whose symbols share the length of geometry 1.
bool CountsForAnchor(int16_t kind) {
    switch (kind) {
        case 11:
        case 19:
        case 21:
        case 22:
        case 23:
        case 27:
        case 28:
        case 29:
        case 31:
        case 32:
        case 33:
        case 34:
        case 42:
        case 43:
            return true;
        default:
            return false;
    }
}

// The sweep is in degrees and may be negative, hence the absolute value; 359.9 leaves room for
// rounding in a closed circle.
bool IsFullCircle(const EntData* e) {
    return e != nullptr && e->Type() == ENT_CIRCLE &&
           std::fabs(static_cast<const CircleClass*>(e)->GetSweepAngle()) > 359.9;
}

bool IsCurveLike(const EntData* e) {
    return e != nullptr && (e->Category() == kCategoryCurve || e->Category() == kCategoryPoint);
}

// False, with no evaluation, for null or for anything but a curve; callers then keep the anchor
// they had.
bool PointOn(EntData* e, double t, Pt3D* out) {
    if (e == nullptr || e->Category() != kCategoryCurve)
        return false;
    return static_cast<CurveClass*>(e)->Evaluate(1, t, out, nullptr) != 0;
}

// Only circles and ellipses have a centre here. For any other type *out is left untouched, which
// lets callers use the result as both test and assignment.
bool CentreOf(EntData* e, Pt3D* out) {
    if (e == nullptr)
        return false;
    if (e->Type() == ENT_CIRCLE) {
        *out = static_cast<CircleClass*>(e)->GetCenter();
        return true;
    }
    if (e->Type() == ENT_ELLIPSE) {
        *out = static_cast<EllipseClass*>(e)->GetCenter();
        return true;
    }
    return false;
}

bool IsSolidGeometry(const EntData* e) {
    return e != nullptr && e->Category() != kCategoryCurve && e->Type() == ENT_SOLID;
}

}  // namespace

bool dcm_IsKnownKind(int16_t kind) {
    return std::find(DCM_KINDS.begin(), DCM_KINDS.end(), kind) != DCM_KINDS.end();
}

// The ellipse radius kinds 38 and 39 count as hidden along with the driving dimensions 24 to 26
// and the projected edge 44.
bool dcm_KindIsHidden(int16_t kind) {
    switch (kind) {
        case 24:
        case 25:
        case 26:
        case 38:
        case 39:
        case 44:
            return true;
        default:
            return false;
    }
}

int32_t dcm_KindNameTextId(int16_t kind) {
    const KindRow* row = RowOf(kind);
    return row != nullptr ? row->textId : 0;
}

DCMClass* dcm_Of(EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_DCM ? dynamic_cast<DCMClass*>(entity) : nullptr;
}

DCMClass::DCMClass() {
    SetType(ENT_DCM);
}

DCMClass::DCMClass(int16_t kind) : DCMClass() {
    kind_ = kind;
}

DCMClass::~DCMClass() = default;

// n counts from 1 in link order. With a solid this is the solid itself, not its edge;
// dcm_ResolveGeometry with the matching edge id gives the curve.
EntData* DCMClass::Geometry(int n) const {
    EntData* out = nullptr;
    return link_FindParent(LinkHead(), LINK_CONSTRAINTS, n, &out) ? out : nullptr;
}

namespace {

// The fields a command may change on a constraint kept in place: its value,
// its parameters on the geometry, its reference vector, its edges and point
// selectors. Saved as one block so that undo and redo exchange them whole.
struct DcmFieldBlock {
    double value;
    double helpParam1;
    double helpParam2;
    Pt3D refPoint;
    std::array<int32_t, 2> edgeIds;
    std::array<int32_t, 2> pointSelectors;
};

DcmFieldBlock FieldsOf(const DCMClass& c) {
    return DcmFieldBlock{c.Value, c.HelpParam1, c.HelpParam2, c.RefPoint, c.EdgeIds, c.PointSelectors};
}

int16_t SaveFields(DCMClass* c) {
    UndoMiscCallbacks callbacks;
    // Both callbacks receive the entity as an argument and hold no pointer to c. The size check
    // refuses a block that does not have exactly this layout before its bytes are copied out.
    callbacks.restore = [](EntData* entity, void* block, int32_t size) {
        auto* target = dynamic_cast<DCMClass*>(entity);
        if (target == nullptr || block == nullptr || size != static_cast<int32_t>(sizeof(DcmFieldBlock)))
            return;
        DcmFieldBlock fields;
        std::memcpy(&fields, block, sizeof fields);
        target->Value = fields.value;
        target->HelpParam1 = fields.helpParam1;
        target->HelpParam2 = fields.helpParam2;
        target->RefPoint = fields.refPoint;
        target->EdgeIds = fields.edgeIds;
        target->PointSelectors = fields.pointSelectors;
    };
    // Builds the same block as the save below, but from the fields the entity has at the time of
    // the call.
    callbacks.capture = [](EntData* entity, std::vector<unsigned char>* out) {
        const auto* source = dynamic_cast<const DCMClass*>(entity);
        if (source == nullptr || out == nullptr)
            return false;
        const DcmFieldBlock fields = FieldsOf(*source);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&fields);
        out->assign(bytes, bytes + sizeof fields);
        return true;
    };
    const DcmFieldBlock fields = FieldsOf(*c);
    return undo_SaveMiscData(c, &fields, static_cast<int32_t>(sizeof fields), callbacks);
}

}  // namespace

// Only UNDO_MISC_DATA is particular to this class; the other recorded actions go to the shared
// undo functions. The value matters just for removal and flag. A result of 0 covers both an
// invalid action and a valid one that records nothing.
int16_t DCMClass::Undo(int action, int32_t value) {
    if (!undo_IsValidActionType(action)) {
        LOGGER_Error("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", "dcmClass", 978);
        return 0;
    }
    switch (action) {
        case UNDO_PTS:
            return undo_SavePoints(this);
        case UNDO_FLAGS:
            return undo_SaveHeader(this);
        case UNDO_REMOVE:
            return undo_SaveRemove(this, value);
        case UNDO_FLAG:
            return undo_SaveFlag(this, value);
        case UNDO_MISC_DATA:
            return SaveFields(this);
        default:
            return 0;
    }
}

void DCMClass::Transform(int kind, Matrix3D matrix) {
    // Without marks there is nothing to move singly, so the whole entity is transformed. Without
    // points no coordinates change at all, yet Update still runs and may place a first anchor.
    if (PointMarks().empty() || !HasPoints())
        kind = 2;
    if (kind == 1) {
        // The translation sits in the fourth row of the matrix: a row of (10, 0, 0, 1) shifts each
        // marked point by 10 in x. Rotation and scale in the matrix are ignored in this mode. A
        // mark whose index no longer names a definition point is passed over.
        const Pt3D move(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        for (const PointMark& mark : PointMarks())
            if (CheckPtIndex(mark.index))
                if (Pt3D* p = AccessPts(mark.index))
                    *p += move;
    } else if ((kind == 2 || kind == 3) && HasPoints()) {
        Pt3D_TransformArray(NumDefPts(), AccessPts(ENT_PTS_START), matrix);
    }
    // Update places the anchor anew from the geometries, so where these resolve, the points moved
    // above are replaced by freshly placed ones.
    Update();
    if (kind != 3)
        link_Propagate(0, this);
}

// The links are not copied here. The reference vector and the curve parameters are taken over as
// they are; the matrix acts on the definition points alone, through Transform at the end, which is
// why the points have to be assigned before it.
EntData* DCMClass::Clone(const Matrix3D& matrix) const {
    auto* copy = new (std::nothrow) DCMClass(kind_);
    if (copy == nullptr)
        return nullptr;
    if (HasPoints())
        copy->AssignPts(AccessPts(ENT_PTS_START), NumDefPts());
    FlagData::Duplicate(&copy->Flags(), &Flags());
    copy->Flags().selected = 0;
    copy->Value = Value;
    copy->HelpParam1 = HelpParam1;
    copy->HelpParam2 = HelpParam2;
    copy->RefPoint = RefPoint;
    copy->Shown = Shown;
    copy->Reserved = Reserved;
    copy->EdgeIds = EdgeIds;
    copy->PointSelectors = PointSelectors;
    copy->SymbolSubType = SymbolSubType;
    for (size_t i = 0; i < EdgeRefs.size(); ++i)
        if (EdgeRefs[i]) {
            // Each constraint owns its edge references, so the copy gets new objects instead of
            // sharing pointers. When one cannot be made the half-built copy is deleted, and its
            // destructor frees those already made.
            copy->EdgeRefs[i].reset(new (std::nothrow) EdgeRef(*EdgeRefs[i]));
            if (!copy->EdgeRefs[i]) {
                delete copy;
                return nullptr;
            }
        }
    copy->Transform(2, matrix);
    return copy;
}

double DCMClass::AnchorParameter() const {
    return AnchorParameterOn(Geometry(1));
}

// Walks the constraints attached to the geometry and numbers those of the counted kinds in
// collection order; `mine` is the number reached at this one. With three counted constraints the
// anchors sit at 1/4, 2/4 and 3/4. Dividing by counted + 1 keeps the last one off the curve's end
// and the divisor above zero.
double DCMClass::AnchorParameterOn(EntData* geometry) const {
    if (geometry == nullptr)
        return 0.5;
    kelList attached;
    dcm_CollectConstraints(geometry, dcmkind::any, &attached, false, false);
    if (attached.GetCount() == 0)
        return 0.5;
    int counted = 0;
    int mine = 0;
    for (int32_t i = 0; i < attached.GetCount(); ++i) {
        auto* c = static_cast<DCMClass*>(attached.GetAt(i));
        if (CountsForAnchor(c->Kind()))
            ++counted;
        if (c == this)
            mine = counted;
    }
    return static_cast<double>(mine) / static_cast<double>(counted + 1);
}

// Has to run before the anchor is placed, because PlaceAnchor resolves a solid to a curve through
// these ids, and a rebuilt solid may have numbered its edges differently. Ids of 0 or less name no
// edge and are left alone.
void DCMClass::RefindEdges() {
    for (int side = 0; side < 2; ++side) {
        EntData* g = Geometry(side + 1);
        if (IsSolidGeometry(g) && EdgeIds[side] > 0)
            EdgeIds[side] = edgeref_Refind(EdgeIds[side], g, EdgeRefs[side].get());
    }
}

// Stores the present shape of each edge as the reference for the next RefindEdges. For a solid
// side whose id is below 1, edgeref_Capture answers 0, so the id becomes 0.
void DCMClass::RecaptureEdges() {
    for (int side = 0; side < 2; ++side) {
        EntData* g = Geometry(side + 1);
        if (IsSolidGeometry(g))
            EdgeIds[side] = edgeref_Capture(g, EdgeIds[side], &EdgeRefs[side]);
    }
}

// Works on the resolved curves g1 and g2; the raw parents are kept because constraints are
// attached to the solid, not to its edge curve. A case that returns true without AssignPts leaves
// the former anchor in place. Only a coincidence answers false.
bool DCMClass::PlaceAnchor() {
    const double t = AnchorParameter();
    EntData* g1raw = Geometry(1);
    EntData* g1 = dcm_ResolveGeometry(g1raw, EdgeIds[0]);
    EntData* g2raw = Geometry(2);
    EntData* g2 = dcm_ResolveGeometry(g2raw, EdgeIds[1]);
    Pt3D p;
    switch (kind_) {
        case dcmkind::tangent: {
            if (g1 == nullptr || g2 == nullptr)
                return true;
            Pt3D other;
            double distance = 0;
            curve_ClosestPoints(g1, g2, &p, &other, &distance);
            AssignPts(&p, 1);
            return true;
        }
        case dcmkind::fixed: {
            if (g1raw == nullptr)
                return true;
            // A full circle is anchored at its centre whatever Value says. Otherwise a Value of
            // 2.0 picks definition point 2 of the geometry, and a negative one, such as -1 for the
            // whole geometry, puts the anchor on the curve at t.
            if (IsFullCircle(g1raw)) {
                CentreOf(g1raw, &p);
            } else if (Value >= 0) {
                const auto index = static_cast<int32_t>(Value);
                if (!g1raw->CheckPtIndex(index))
                    return true;
                p = g1raw->RefPts(index);
            } else if (!PointOn(g1raw, t, &p)) {
                return true;
            }
            AssignPts(&p, 1);
            return true;
        }
        case dcmkind::coincident: {
            if (g1 == nullptr || g2 == nullptr)
                return false;
            p = Pt3D();
            // The empty branches are intended: CentreOf has already filled p when its condition
            // holds. The order is the precedence: the centre of geometry 1, the centre of geometry
            // 2, then the point itself or the curve at HelpParam1, and last the first point of a
            // surface as geometry 2.
            if (PointSelectors[0] == DCM_SEL_CENTRE && CentreOf(g1, &p)) {
            } else if (PointSelectors[1] == DCM_SEL_CENTRE && CentreOf(g2, &p)) {
            } else if (IsCurveLike(g1)) {
                if (g1->Type() == ENT_POINT)
                    p = g1->RefPts(0);
                else
                    PointOn(g1, HelpParam1, &p);
            } else if (g2->Type() == ENT_SURF && g2->HasPoints()) {
                p = g2->RefPts(0);
            }
            AssignPts(&p, 1);
            return true;
        }
        case dcmkind::offset: {
            if (g1 == nullptr || g2 == nullptr || g1->Category() != kCategoryCurve ||
                g2->Category() != kCategoryCurve)
                return true;
            Pt3D p1, p2;
            if (!PointOn(g1, t, &p1))
                return true;
            // The anchor on g2 is the point nearest to p1; p1 is then found again as the point of
            // g1 nearest to that, so the pair spans the gap between the curves instead of keeping
            // the spread position.
            static_cast<CurveClass*>(g2)->ClosestPoint(0, p1, &p2, nullptr, nullptr);
            static_cast<CurveClass*>(g1)->ClosestPoint(0, p2, &p1, nullptr, nullptr);
            const Pt3D both[2] = {p1, p2};
            AssignPts(both, 2);
            // For two circles RefPoint holds radii, not a vector: radii 5 and 8 give x = 5 and y =
            // 8. Readers of RefPoint must check both types before taking it as a direction.
            if (g1->Type() == ENT_CIRCLE && g2->Type() == ENT_CIRCLE) {
                RefPoint.x = static_cast<CircleClass*>(g1)->GetRadius();
                RefPoint.y = static_cast<CircleClass*>(g2)->GetRadius();
            } else {
                RefPoint = p2 - p1;
            }
            return true;
        }
        case dcmkind::concentric:
            if (g1 == nullptr)
                return true;
            // A full circle carries the sign at its centre, an arc or other curve on itself at t.
            if (IsFullCircle(g1))
                CentreOf(g1, &p);
            else if (!PointOn(g1, t, &p))
                return true;
            AssignPts(&p, 1);
            return true;
        case dcmkind::symmetric: {
            EntData* g3 = dcm_ResolveGeometry(Geometry(3), EdgeIds[1]);
            if (g3 != nullptr && PointOn(g3, t, &p))
                AssignPts(&p, 1);
            return true;
        }
        case dcmkind::equalLength:
        case dcmkind::equalRadius: {
            // The sign marks both geometries: an anchor on each.
            if (g1 == nullptr || !PointOn(g1, t, &p))
                return true;
            Pt3D q;
            // The spread is counted separately on geometry 2, which may carry a different number
            // of constraints. The raw parent is passed since that is where they are attached. If
            // the second curve gives no point, one anchor remains.
            if (g2 != nullptr && PointOn(g2, AnchorParameterOn(g2raw), &q)) {
                const Pt3D both[2] = {p, q};
                AssignPts(both, 2);
            } else {
                AssignPts(&p, 1);
            }
            return true;
        }
        case dcmkind::midpoint:
        case dcmkind::parallel:
        case dcmkind::perpendicular:
        case dcmkind::horizontal:
        case dcmkind::vertical:
        case dcmkind::colinear:
        case dcmkind::normal:
        case dcmkind::horizontalPoints:
        case dcmkind::verticalPoints:
            if (g1 != nullptr && PointOn(g1, t, &p))
                AssignPts(&p, 1);
            return true;
        default:
            // The driving dimensions have no symbol; projected edges place their own.
            return true;
    }
}

// Brings the constraint in line with its geometries: edges found again, anchor placed, edges
// captured, then the symbol and its extents rebuilt from the new anchor. A projected edge has no
// anchor and takes its own path, where only a result of 0 counts as failure; -1, the sketch still
// awaiting regeneration, is reported as 1.
int DCMClass::Update() {
    if (kind_ == dcmkind::projectedEdge) {
        const int projected = UpdateProjection();
        Flags().SetNeedsRegen(0);
        return projected == 0 ? 0 : 1;
    }
    RefindEdges();
    // Leaving here keeps the regeneration flag set and the captured edge references as they were,
    // and the dependents are not marked.
    if (!PlaceAnchor())
        return 0;
    RecaptureEdges();
    ent_Services().SCData_RebuildSnapCache(*this);
    Tessellate(0, 0, 0);
    ComputeExtents(17);
    Flags().SetNeedsRegen(0);
    link_Propagate(0, this);
    return 1;
}

// The result is built in full first and then cut to fit: a buffer of 5 receives "Fixe" for
// "Fixed". Without a usable buffer it goes into one static array, which the next such call
// overwrites, so the caller must copy it to keep it.
const char* DCMClass::DefaultName(char* buffer, int size, int withId) {
    static char shared[128];
    std::string name;
    const KindRow* row = RowOf(kind_);
    if (row != nullptr && row->textId != 0) {
        name = IString_Text(static_cast<uint32_t>(row->textId), row->fallback);
    } else {
        // With the fallback text, subtype 2 gives "Constraint 2", and entity id 7 then makes it
        // "Constraint 2_7".
        const std::string kindText = IString_Text(kUnknownKindText, "Constraint");
        char text[96];
        std::snprintf(text, sizeof text, "%s %hd", kindText.c_str(), static_cast<short>(IsSubType()));
        name = text;
    }
    if (withId != 0) {
        char text[128];
        std::snprintf(text, sizeof text, "%s_%ld", name.c_str(), static_cast<long>(GetId()));
        name = text;
    }
    char* out = buffer != nullptr && size > 0 ? buffer : shared;
    const size_t room = buffer != nullptr && size > 0 ? static_cast<size_t>(size) : sizeof shared;
    const size_t n = std::min(name.size(), room - 1);
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
    return out;
}

int32_t edgeref_Capture(EntData* solid, int32_t edgeId, std::unique_ptr<EdgeRef>* record) {
    if (edgeId < 1 || solid == nullptr || record == nullptr)
        return 0;
    if (!*record) {
        record->reset(new (std::nothrow) EdgeRef());
        if (!*record)
            return edgeId;
    }
    // Filled locally and copied over only after both kernel queries succeed, so a failed query
    // never leaves a record that mixes old and new values.
    EdgeRef found;
    if (GEI_GetEdgeEnds(solid, edgeId, &found.CurveType, &found.StartPoint, &found.EndPoint,
                        &found.StartTangent, &found.EndTangent, &found.Length, &found.EdgeCount) == 0)
        return edgeId;
    if (GEI_GetEdgeFaceIds(solid, edgeId, &found.FaceId1, &found.FaceId2) == 0)
        return edgeId;
    found.EdgeId = edgeId;
    **record = found;
    return edgeId;
}

int32_t edgeref_Refind(int32_t edgeId, EntData* solid, const EdgeRef* record) {
    if (solid == nullptr || record == nullptr)
        return edgeId;
    // Shape comes first, since an id alone may name another edge after a rebuild.
    const int32_t match = GEI_FindMatchingEdge(solid, record->CurveType, record->StartPoint, record->EndPoint,
                                               record->StartTangent, record->EndTangent, record->Length);
    if (match > 0)
        return match;
    int32_t f1 = 0, f2 = 0;
    // The recorded id is trusted only while its edge still lies between the same two faces, in
    // either order: a record of faces 7 and 9 also accepts 9 and 7.
    if (record->EdgeId > 0 && GEI_GetEdgeFaceIds(solid, record->EdgeId, &f1, &f2) != 0 &&
        ((f1 == record->FaceId1 && f2 == record->FaceId2) ||
         (f1 == record->FaceId2 && f2 == record->FaceId1)))
        return record->EdgeId;
    return edgeId;
}

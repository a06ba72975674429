// ACurveClass: construction, NURBS data, the update with its failure marking,
// display segments, names, relinking, and the edge copies of solids and surfaces.
#include "modeling/cad_entities/curves/acurve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/math/lines.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Text ids of the default names.
constexpr int kNameCurve = 2171;
constexpr int kNameEdgeCurve = 4477;
constexpr int kNameHelix = 3637;
constexpr int kNameOther = 3609;

}  // namespace

ACurveClass::ACurveClass() {
    SetType(ENT_ACURVE);
    SetSubType(ACURVE_KERNEL);
}

// The points go in and the subtype is set before Update, because Update picks the way to build the
// edge from the subtype and then reads the points. With no points given, Update still runs on an
// empty point array.
ACurveClass::ACurveClass(const Pt3D* points, int32_t count, uint8_t subType) : ACurveClass() {
    if (points != nullptr && count > 0)
        AssignPts(points, count);
    SetSubType(subType);
    Update();
}

ACurveClass::ACurveClass(const NurbDataClass& record) : ACurveClass() {
    SetSubType(ACURVE_NURBS);
    nurb_ = std::make_unique<NurbDataClass>(record);
}

ACurveClass::~ACurveClass() = default;

bool ACurveClass::RebuildsOwnBody() const {
    const uint8_t subType = Flags().subType;
    return subType == ACURVE_EDGE_COPY || subType == ACURVE_THROUGH_POINTS || subType == ACURVE_HELIX ||
           subType == ACURVE_NURBS;
}

// ---- NURBS data ---------------------------------------------------------------------------

int16_t ACurveClass::MakeNurbData() {
    if (IsSubType(ACURVE_NURBS) == 0)
        return 0;
    // The answer 0 covers both "nothing left to do" and a failed conversion below, so a caller
    // cannot tell them apart from the result alone.
    if (nurb_ && HasPoints())
        return 0;
    if (!nurb_) {
        auto record = std::make_unique<NurbDataClass>();
        // The spline goes into a local record first, so a failed conversion leaves the curve
        // without a record instead of with a half-filled one.
        if (curve_FreeformKernel().EdgeToSplineArray(*this, record.get(), true) == 0)
            return 0;
        nurb_ = std::move(record);
    }
    // SetPtsArray gets its own copy; the record keeps its control points, and later edits of the
    // def points reach it only through SyncNurbData or RebuildNurbData.
    SetPtsArray(std::vector<Pt3D>(nurb_->controlPoints));
    SetSnapCache(ent_Services().SCData_RebuildSnapCache(*this));
    ComputeExtents(17);
    return 1;
}

int16_t ACurveClass::SyncNurbData() {
    // The record and the def points describe the same control points; counts
    // that differ leave the record as it is.
    if (IsSubType(ACURVE_NURBS) == 0 || !nurb_ || nurb_->NumControlPoints() != AllocatedPts())
        return 0;
    // Only positions are copied. Weights and knots stay as they are, which is why a changed number
    // of points needs RebuildNurbData instead.
    std::copy(curve_ReadPts(*this), curve_ReadPts(*this) + AllocatedPts(), nurb_->controlPoints.begin());
    return 1;
}

void ACurveClass::RebuildNurbData(const Pt3D* points) {
    const int32_t n = AllocatedPts();
    if (points == nullptr || n < 1)
        return;
    // The count comes from the curve, not from the caller, so the new def points must be set
    // before this call, as AddPoint and RemovePoint do. A temporary spline is built and converted;
    // if either step fails, the previous record stays.
    BSplClass temporary(points, n, BSPL_CONTROL_POINTS);
    if (temporary.Update() == 0)
        return;
    auto record = std::make_unique<NurbDataClass>();
    if (curve_FreeformKernel().EdgeToSplineArray(temporary, record.get(), true) != 0)
        nurb_ = std::move(record);
}

// ---- update ----------------------------------------------------------------------------------

void ACurveClass::FixHelixPoints() {
    if (AllocatedPts() < 2)
        return;
    // The axis must have unit length, because the projection further down uses it in a dot
    // product.
    Pt3D axis = RefPts(1) - RefPts(0);
    axis.Normalize();
    // The array is zero-based: r[1] is R2, the diameter.
    const double radius = data_.r[1] / 2.0;
    // A helix given by its axis alone gets a start point here, at the radius along a direction
    // across the axis, so that index 2 exists below.
    if (AllocatedPts() == 2) {
        Pt3D u, v;
        Pt3D_MakeFrameAxes(axis, &u, &v);
        std::vector<Pt3D> pts = {RefPts(0), RefPts(1), RefPts(0) + u * radius};
        SetPtsArray(std::move(pts));
    }
    const Pt3D p0 = RefPts(0);
    Pt3D p2 = RefPts(2);
    // First the part along the axis is removed, then the rest is set to the radius. With P0 at the
    // origin, the axis along z, R2 = 10 and P2 = (6, 8, 7), this gives (6, 8, 0) and then (3, 4,
    // 0).
    p2 = p2 - axis * ((p2 - p0) * axis);
    p2 = p0 + spline_Unit(p2 - p0, radius);
    SetPts(2, p2.x, p2.y, p2.z);
}

void ACurveClass::RefreshHelixHeight() {
    // A flat spiral stays flat: only a curve with a height follows its axis.
    if (data_.r[3] != 0.0 && AllocatedPts() >= 2)
        data_.r[3] = Pt3D_Distance(RefPts(1), RefPts(0));
}

int ACurveClass::Update() {
    DestroyRenderPrimitive();
    // While a kernel error is on screen, updates wait.
    if (globals != nullptr && globals->KernelUpdateEnabled == 0)
        return 1;
    // Parents come first, since the rebuild reads their geometry. A failure here returns before
    // the marking at the end, so the failure bit keeps its earlier value.
    if (!link_RegenerateParents(this)) {
        link_SetRegenPhase(0);
        return 0;
    }
    if (IsSubType(ACURVE_HELIX) != 0)
        FixHelixPoints();
    int result = -1;  // not decided by the relinking below
    // An edge copy without links has nothing to follow. RelinkDrawingViews turns it into a NURBS
    // curve unless S4 is 1, so the inner test can only hold for a driver whose last update failed.
    if (IsSubType(ACURVE_EDGE_COPY) != 0 && link_Count(this) == 0) {
        RelinkDrawingViews(0, 1);
        if (IsSubType(ACURVE_EDGE_COPY) != 0 && (data_.displayMethod & ACURVE_UPDATE_FAILED) != 0) {
            SetSubType(ACURVE_NURBS);
            if (MakeNurbData() != 0) {
                data_.displayMethod &= static_cast<uint8_t>(~ACURVE_UPDATE_FAILED);
                result = 1;
            } else {
                // The curve is only marked, not freed, so the rest of this update can still use
                // it.
                Flags().SetDeleteState(ENT_DELETED);
            }
        }
    }
    // A failure that repeats is answered as a failure again; only its message is
    // not shown a second time.
    const bool failedBefore = (data_.displayMethod & ACURVE_UPDATE_FAILED) != 0;
    // The previous setting is kept and put back after the rebuild, so that other curves still
    // report their errors.
    const bool reporting = failedBefore ? curve_FreeformKernel().SetErrorReporting(false) : true;
    const int built = RebuildFromDefinition();
    if (failedBefore)
        curve_FreeformKernel().SetErrorReporting(reporting);
    // A failed rebuild outweighs a successful conversion above: 1 followed by 0 gives 0, while an
    // undecided -1 takes whatever the rebuild answered.
    if (result < 0 || built == 0)
        result = built;
    // The bit lives in displayMethod, which WriteData stores, so the mark is kept in a saved
    // document.
    if (result == 0)
        data_.displayMethod |= ACURVE_UPDATE_FAILED;
    else
        data_.displayMethod &= static_cast<uint8_t>(~ACURVE_UPDATE_FAILED);
    return result;
}

void ACurveClass::ReplaceChild(EntData* child, CurveClass* made, bool copyAttributes) {
    if (ModelList != nullptr)
        ModelList->Append(made);
    // The links move to the new curve before the old child is marked temporary. The old child is
    // not freed here.
    link_ReplaceEntity(child, made);
    if (copyAttributes)
        EntData::CopyAttributes(child, made);
    child->Flags().SetDeleteState(ENT_TEMPORARY);
    child->Flags().SetNeedsRegen(0);
    made->Flags().SetNeedsRegen(0);
    // Propagation starts from the new curve, which now holds the links, so its dependents follow
    // the new geometry.
    link_Propagate(0, made);
    Flags().SetNeedsRegen(0);
    if (made->IsVisible())
        made->DrawAs(5);
}

int ACurveClass::RebuildFromDefinition() {
    FreeformKernel& kernel = curve_FreeformKernel();
    // Curves with S4 = 1 of this subtype and of the edge copies below are drivers: they make a new
    // result curve, swap it in and return without building or tessellating an edge of their own.
    // If any link or the new geometry is missing, the old result stays in place.
    if (IsSubType(ACURVE_SPACE_CURVE) != 0 && data_.s4 == 1) {
        EntData *first = nullptr, *second = nullptr, *child = nullptr;
        if (!link_FindParent(LinkHead(), LINK_SPACE_SPLINE, 1, &first) ||
            !link_FindParent(LinkHead(), LINK_SPACE_SPLINE, 2, &second) ||
            !link_FindChild(LinkHead(), LINK_SPACE_SPLINE, 1, &child))
            return 0;
        CurveClass* a = curve_Cast(first);
        CurveClass* b = curve_Cast(second);
        if (a == nullptr || b == nullptr)
            return 0;
        CurveClass* made = kernel.MakeSpaceCurve(*a, *b, Pt3D(data_.r[0], data_.r[1], data_.r[2]),
                                                 Pt3D(data_.r[3], data_.r[4], data_.r[5]));
        if (made == nullptr)
            return 0;
        ReplaceChild(child, made, false);
        return 1;
    }
    if (IsSubType(ACURVE_EDGE_COPY) != 0 && data_.s4 == 1) {
        EntData *parent = nullptr, *child = nullptr;
        if (!link_FindParent(LinkHead(), LINK_EDGE_SURF, 1, &parent) ||
            !link_FindChild(LinkHead(), LINK_EDGE_SURF, 1, &child))
            return 0;
        CurveClass* made = kernel.CurveFromEdgeId(*parent, data_.pId);
        if (made == nullptr)
            return 0;
        ReplaceChild(child, made, true);
        return 1;
    }
    // This must precede the rebuild, because it may change pId, the id of the edge to copy.
    if (IsSubType(ACURVE_EDGE_COPY) != 0)
        MatchParentEdge();
    if (curve_Kernel().RebuildCurveBody(*this) == 0)
        return 0;
    // Four points are the least that make sense: two on the curve and two handles. With n = 6,
    // indices 0 to 3 lie on the curve, 4 is the start handle and 5 the end handle. The tangents
    // are read from the edge just rebuilt, so this cannot move above it.
    if (IsSubType(ACURVE_THROUGH_POINTS) != 0 && AllocatedPts() >= 4) {
        // Free end handles show the curve's own end tangents, R1 long.
        const int32_t n = AllocatedPts();
        Pt3D p, t;
        // S1 and S2 become 1 in Transform when the user moves the matching handle; from then on
        // that handle is left where it was put.
        if (data_.s1 == 0 && Evaluate(2, 0.0, &p, &t) != 0) {
            const Pt3D h = p + spline_Unit(t, data_.r[0]);
            SetPts(n - 2, h.x, h.y, h.z);
        }
        if (data_.s2 == 0 && Evaluate(2, 1.0, &p, &t) != 0) {
            const Pt3D h = p + spline_Unit(t, data_.r[0]);
            SetPts(n - 1, h.x, h.y, h.z);
        }
    }
    Tessellate(1, 0, 0);
    RefreshAfterUpdate();
    return 1;
}

int ACurveClass::RelinkDrawingViews(int recordUndo, int resetChildren) {
    EntData::RelinkDrawingViews(recordUndo, resetChildren);
    if (IsSubType(ACURVE_EDGE_COPY) != 0 && data_.s4 != 1) {
        // Undo is recorded before the subtype changes, so that it holds the state of the edge
        // copy.
        if (recordUndo != 0) {
            Undo(UNDO_FLAG, 10);
            Undo(UNDO_MISC_DATA, 0);
        }
        // The subtype has to change first, since MakeNurbData does nothing for other subtypes.
        SetSubType(ACURVE_NURBS);
        MakeNurbData();
    }
    return 1;
}

// ---- display segments and names --------------------------------------------------------------

int ACurveClass::DisplaySegments() const {
    // The base does not rise with the mode number: mode 4 gives 250, mode 5 only 125.
    int base = 10;
    switch (Flags().displayMode) {
        case 1:
            base = 25;
            break;
        case 2:
            base = 50;
            break;
        case 3:
            base = 85;
            break;
        case 4:
            base = 250;
            break;
        case 5:
            base = 125;
            break;
        default:
            break;
    }
    if (IsSubType(ACURVE_HELIX) != 0 && AllocatedPts() >= 2) {
        const double pitch = data_.r[0];
        // Part turns are dropped, and a pitch of zero counts as no turns. An axis of 60 with pitch
        // 10 makes 6 turns, so a base of 10 becomes 50, and three def points give 150 segments.
        const long turns = pitch > 0.0 ? static_cast<long>(Pt3D_Distance(RefPts(1), RefPts(0)) / pitch) : 0;
        base *= turns < 5 ? 2 : turns < 10 ? 5 : turns < 15 ? 6 : turns < 20 ? 7 : 8;
    }
    // The product is formed in 64 bits so that a large point count cannot overflow before the
    // limit. A base of 250 with 15 points stays at 3750; with 16 it reaches 4000 and becomes 3998.
    // A curve without def points gets 125.
    const long long segments = static_cast<long long>(base) * NumDefPts();
    if (segments >= 4000)
        return 3998;
    if (segments <= 0)
        return 125;
    return static_cast<int>(segments);
}

const char* ACurveClass::DefaultName(char* buffer, int size, int withId) {
    static std::string shared;
    std::string name;
    switch (Flags().subType) {
        case ACURVE_KERNEL:
        case ACURVE_THROUGH_POINTS:
        case ACURVE_NURBS:
            name = curve_Services().GetText(kNameCurve);
            break;
        case ACURVE_EDGE_COPY:
            name = curve_Services().GetText(kNameEdgeCurve);
            break;
        case ACURVE_HELIX:
            name = curve_Services().GetText(kNameHelix);
            break;
        default:
            name = curve_Services().GetText(kNameOther) + " " + std::to_string(Flags().subType);
            break;
    }
    if (withId != 0)
        name += "_" + std::to_string(GetId());
    if (buffer == nullptr || size <= 0) {
        // Without a usable buffer the text lives in a static string, valid only until the next
        // such call.
        shared = name;
        return shared.c_str();
    }
    // One byte is kept for the terminator, which copy does not write: a name of 8 characters in a
    // buffer of 8 is cut to 7.
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(size - 1));
    name.copy(buffer, n);
    buffer[n] = '\0';
    return buffer;
}

// ---- edge copies of solids and surfaces ----------------------------------------------------------

ACurveClass* curve_NewEdgeCurve(EntData* entity, int32_t edgeId) {
    if (entity == nullptr || (entity->Type() != ENT_SOLID && entity->Type() != ENT_ASURF))
        return nullptr;
    EntData* parent = entity;
    if (entity->Type() == ENT_SOLID) {
        if (EntData* root = link_Services().Solid_GetRootSolid(entity, true, nullptr))
            parent = root;
    }
    auto* curve = new (std::nothrow) ACurveClass();
    if (curve == nullptr)
        return nullptr;
    curve->SetSubType(ACURVE_EDGE_COPY);
    curve->Flags().hiddenState = 1;
    // The link must exist before Update: an edge copy without links would be turned into a NURBS
    // curve there.
    link_Add(parent, curve, LINK_EDGE_SURF, 0, 1);
    curve->Data().pId = edgeId;
    // The result is not checked; the curve is returned even when its update fails.
    curve->Update();
    return curve;
}

EntData* curve_ExtractEdge(EntData* entity, ACurveClass** copy, int32_t edgeId) {
    if (copy != nullptr)
        *copy = nullptr;
    if (entity == nullptr || (entity->Type() != ENT_SOLID && entity->Type() != ENT_ASURF))
        return nullptr;
    // The visible curve is made first, so an id that yields no curve ends the call before anything
    // enters the model list.
    CurveClass* made = curve_FreeformKernel().CurveFromEdgeId(*entity, edgeId);
    if (made == nullptr)
        return nullptr;
    auto* driver = new (std::nothrow) ACurveClass();
    if (driver == nullptr) {
        delete made;
        return nullptr;
    }
    driver->SetSubType(ACURVE_EDGE_COPY);
    driver->Flags().hiddenState = 1;
    driver->Data().pId = edgeId;
    driver->Data().s4 = 1;
    // Until Append succeeds both curves belong to this function, so both are freed on failure.
    if (ModelList == nullptr || !ModelList->Append(driver)) {
        delete driver;
        delete made;
        return nullptr;
    }
    if (!ModelList->Append(made)) {
        delete made;
        return nullptr;
    }
    // The chain runs from entity to driver to visible curve with one link type.
    // RebuildFromDefinition relies on it: it looks up the driver's first parent and first child of
    // that type.
    link_Add(entity, driver, LINK_EDGE_SURF, 0, 1);
    link_Add(driver, made, LINK_EDGE_SURF, 0, 1);
    if (copy != nullptr)
        *copy = driver;
    return made;
}

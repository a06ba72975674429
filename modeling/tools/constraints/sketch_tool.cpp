// The "Sketch Mode" item of the constraint palette (see sketch_tool.h).
#include "modeling/tools/constraints/sketch_tool.h"

#include <cmath>
#include <cstdio>

#include "modeling/acis/queries/body_query.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/editbar/editbar.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/sketch/sketch_create.h"
#include "modeling/sketch/sketch_layers.h"
#include "modeling/sketch/sketch_mode.h"
#include "modeling/sketch/sketch_mode_port.h"
#include "modeling/sketch/sketch_state.h"

namespace {

// Compared with EntData::Category(), not with Type(), so one test covers all entities that report
// the curve category.
constexpr int32_t kCategoryCurve = 1;
constexpr double kInchOffset = 0.25;
constexpr double kMetricOffsetMm = 10.0;
constexpr int16_t kUnitMillimetre = 4;
constexpr int16_t kUnitCentimetre = 5;
// The bar's "Distance:" label.
constexpr uint32_t kOffsetLabel = 222;

// Set by sketch_InitOffsetDefault, so that sketch_ToolStart works out the unit-dependent default
// once. Later starts keep whatever value is stored, even if the document unit has changed.
bool g_offsetInitialised = false;
double g_offsetDefault = kInchOffset;

bool IsCurve(const EntData* e) {
    return e != nullptr && e->Category() == kCategoryCurve;
}

void Refuse(uint32_t textId) {
    sketch_Port().Message(textId, SKETCH_STR_TITLE);
}

// Takes the offset field off the bar however the pick ends.
struct OffsetFieldScope {
    OffsetFieldScope() { sketch_ShowOffsetField(); }
    ~OffsetFieldScope() { EditBar_Setup(nullptr, true); }
    OffsetFieldScope(const OffsetFieldScope&) = delete;
    OffsetFieldScope& operator=(const OffsetFieldScope&) = delete;
};

}  // namespace

// Both metric branches give the same length: 10.0 * 1.0 = 10 in millimetres and 10.0 * 0.1 = 1 in
// centimetres, each converted by UNIT_FromDisplay. Any other unit takes 0.25 directly, without
// conversion.
void sketch_InitOffsetDefault() {
    g_offsetInitialised = true;
    const int16_t unit = UNIT_GetDocumentUnit();
    if (unit == kUnitMillimetre)
        g_offsetDefault = UNIT_FromDisplay(kMetricOffsetMm * 1.0, unit);
    else if (unit == kUnitCentimetre)
        g_offsetDefault = UNIT_FromDisplay(kMetricOffsetMm * 0.1, unit);
    else
        g_offsetDefault = kInchOffset;
}

void sketch_SetOffsetToolDefault(double value) {
    g_offsetDefault = value;
}

double sketch_OffsetToolDefault() {
    return g_offsetDefault;
}

void sketch_ToolStart() {
    if (!g_offsetInitialised)
        sketch_InitOffsetDefault();
    sketch_Start();
}

// Tries the cheapest source of a plane first: an existing selection, then an interactive pick.
// Does nothing when sketch mode is already on, and refuses while a drawing view is active. A
// selection that yields no sketch falls through to the pick.
void sketch_Start() {
    if (sketch_ModeOn() != 0)
        return;
    if (globals != nullptr && globals->ActiveDrawingView != nullptr) {
        Refuse(SKETCH_STR_DRAWING_VIEW);
        return;
    }
    if (gSelect != nullptr && gSelect->Count() > 0 && sketch_FromSelection() == 1)
        return;
    sketch_PickPlane(true);
}

// Resets the shared sketch state before reading the selection, so nothing recorded there earlier
// survives the call. Returns 1 only when a sketch was opened or created, and redraws only then.
int16_t sketch_FromSelection() {
    sketch_State().Reset();
    kelList list;
    if (gSelect != nullptr)
        gSelect->CollectSelected(false, &list);
    if (list.GetCount() == 0)
        return 0;
    const int16_t made = sketch_FromList(list);
    if (made == 1)
        sketch_Port().RedrawView();
    return made;
}

// Makes two passes, so a curve with its own plane wins over a pair of lines even when the lines
// come first in the list. Returns 0 and leaves the output untouched when neither pass finds a
// normal.
int16_t sketch_SelectionNormal(const kelList& list, Pt3D* normal) {
    // A curve that defines its own plane (a circle, an arc, a planar spline) gives it.
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        EntData* e = static_cast<EntData*>(list.GetAt(i));
        Pt3D n, p;
        // The length test also rejects a zero normal reported along with success.
        if (IsCurve(e) && curve_GetPlane(e, &n, &p) == 1 && n.Length() > 0.5) {
            *normal = n;
            return 1;
        }
    }
    // Straight curves: two that are not parallel span the plane.
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        EntData* a = static_cast<EntData*>(list.GetAt(i));
        Pt3D da;
        if (!IsCurve(a) || curve_LineAxis(a, &da, nullptr) == 0)
            continue;
        for (int32_t j = i + 1; j < list.GetCount(); ++j) {
            EntData* b = static_cast<EntData*>(list.GetAt(j));
            Pt3D db;
            if (!IsCurve(b) || curve_LineAxis(b, &db, nullptr) == 0)
                continue;
            // The cross product is perpendicular to both lines and vanishes when they are
            // parallel. Directions (1,0,0) and (0,1,0) give (0,0,1), which is accepted; (1,0,0)
            // and (-1,0,0) give zero, and the search goes on to the next pair.
            Pt3D n = da ^ db;
            if (n.Length() > 1e-6) {
                n.Normalize();
                *normal = n;
                return 1;
            }
        }
    }
    return 0;
}

// Searches from the end, so the last curve in the list that has points supplies its first
// reference point. Without one, a default-constructed point is returned.
Pt3D sketch_SelectionPoint(const kelList& list) {
    for (int32_t i = list.GetCount() - 1; i >= 0; --i) {
        EntData* e = static_cast<EntData*>(list.GetAt(i));
        if (IsCurve(e) && e->HasPoints())
            return e->RefPts(0);
    }
    return Pt3D();
}

// A sketch found in the list takes precedence: it is reopened for editing and no new one is made.
// Otherwise the list must yield a normal, and several entities must have coplanar curves.
int16_t sketch_FromList(const kelList& list) {
    if (list.GetCount() == 0)
        return 0;
    EntData* existing = nullptr;
    if (sketch_FindInList(list, &existing) != 0 && existing != nullptr) {
        sketch_PrepareEdit(existing);
        sketch_Enter(existing);
        return 1;
    }
    Pt3D n;
    if (sketch_SelectionNormal(list, &n) == 0)
        return 0;
    if (list.GetCount() > 1) {
        // Only curves enter the planarity test, so other entities in the selection cannot make it
        // fail.
        kelList curves;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            if (IsCurve(static_cast<EntData*>(list.GetAt(i))))
                curves.Add(list.GetAt(i));
        if (curve_ListIsPlanar(&curves, 1) == 0) {
            Refuse(SKETCH_STR_NOT_COPLANAR);
            return 0;
        }
    }
    const Pt3D p = sketch_SelectionPoint(list);
    Pt3D unit = n;
    unit.Normalize();
    // Projects the point onto the unit normal, which gives the plane's point nearest the world
    // origin rather than the picked curve's own point. With normal (0,0,1) and point (3,4,5) the
    // dot product is 5 and the origin becomes (0,0,5).
    const Pt3D origin = unit * (p * unit);
    Pt3D x, y;
    sketch_AxesFromNormal(&n, &x, &y);
    if (sketch_Create(n, x, origin) == nullptr)
        return 0;
    sketch_AdoptEntities(list);
    return 1;
}

// Records the base body and its layer, visibility and face in the shared state, then builds a
// sketch on the face. A plane surface supplies its stored normal and keeps the pick point as
// origin; other bodies need a nonzero face id and are evaluated at the pick.
int16_t sketch_OnPickedBody(EntData* entity, int32_t faceId, const Pt3D& pickPoint) {
    if (entity == nullptr ||
        (entity->Type() != ENT_SOLID && entity->Type() != ENT_ASURF && entity->Type() != ENT_SURF))
        return 0;
    SketchModeState& s = sketch_State();
    s.baseBody = entity;
    s.baseFaceId = faceId;
    s.baseBodyLayer = entity->GetLayer();
    s.baseBodyHidden = entity->Flags().hiddenState;
    Pt3D n, origin = pickPoint;
    int32_t face = faceId;
    if (entity->Type() == ENT_SURF) {
        n = static_cast<SurfClass*>(entity)->fields.normal;
        s.baseFaceU = s.baseFaceV = 0.0;
        s.baseFaceFlag = 1;
    } else {
        if (faceId == 0)
            return 0;
        Pt3D closest;
        double u = 0, v = 0;
        // The pick point is first turned into surface parameters u and v, then evaluated to get an
        // origin and normal on the face itself. The call also receives the face id by address,
        // which is why baseFaceId is stored again from it afterwards.
        if (GEI_ClosestPoint(entity, pickPoint, &closest, &u, &v, &face) == 0)
            return 0;
        if (GEI_EvalFaceByIdAt(entity, face, u, v, &origin, &n) == 0)
            return 0;
        s.baseFaceId = face;
        s.baseFaceU = u;
        s.baseFaceV = v;
        s.baseFaceFlag = 1;
    }
    // A normal of practically zero length defines no plane, so no axes are derived from it.
    if (n.Length() < 1e-9)
        return 0;
    if (gSelect != nullptr)
        gSelect->DeselectAll(true);
    Pt3D x, y;
    sketch_AxesFromNormal(&n, &x, &y);
    if (sketch_Create(n, x, origin) == nullptr)
        return 0;
    if (face != 0)
        sketch_AdoptFaceCurves(entity, face);
    return 1;
}

void sketch_PickPlane(bool fromTool) {
    SketchModeState& s = sketch_State();
    // Cleared before the field scope below is built, because sketch_ShowOffsetField displays this
    // value.
    s.planeOffset = 0.0;
    if (gSelect == nullptr) {
        Refuse(SKETCH_STR_NOTHING_TO_START);
        return;
    }
    const OffsetFieldScope field;
    gSelect->DeselectAll(true);
    // A copy of the selection mask, so the filters set here apply to this pick and leave the
    // selection's own mask alone.
    PickRequest request = gSelect->SelectionMask;
    SelectFilter::Set(request, 1, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    SelectFilter::Set(request, ENT_SURF, SELFILTER_SET);
    // Allows the pick to finish with nothing selected, which is how the user accepts the active
    // work plane at the end of this function.
    request.minimumCount = 0;
    sketch_Port().Status(sketch_Text(fromTool ? SKETCH_STR_PICK_FROM_TOOL : SKETCH_STR_PICK));
    const bool picked = pick_PickEntities(*gSelect, request, false);
    if (!picked || gLeaveTool != 0)
        return;
    // The bar's handler writes the typed distance into the state while the pick runs. It is
    // carried across Reset(), which clears the rest of the state for the new sketch.
    const double offset = s.planeOffset;
    s.Reset();
    s.planeOffset = offset;
    s.restoreVisibility = 0;
    if (gSelect->Count() > 0) {
        const PickResult& hit = gSelect->Record(0);
        EntData* e = hit.entity;
        if (e != nullptr && (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF || e->Type() == ENT_SURF)) {
            if (sketch_OnPickedBody(e, hit.FirstId() > 0 ? hit.FirstId() : 0, hit.Point(0)) == 0)
                Refuse(SKETCH_STR_NOTHING_TO_START);
        } else if (sketch_FromSelection() == 0) {
            Refuse(SKETCH_STR_NOTHING_TO_START);
        }
        return;
    }
    if (ActivePlane == nullptr) {
        Refuse(SKETCH_STR_NOTHING_TO_START);
        return;
    }
    sketch_Create(ActivePlane->Normal(), ActivePlane->XAxis(), ActivePlane->Origin());
}

// Reads the leading number and ignores what follows: "2.5 mm" gives 2.5. Text without a number, or
// a non-finite one such as "inf", gives 0, so the state always holds a finite offset from here.
void sketch_ParseOffset(const std::string& text) {
    double value = 0.0;
    if (std::sscanf(text.c_str(), "%lf", &value) != 1 || !std::isfinite(value))
        value = 0.0;
    sketch_State().planeOffset = value;
}

// Handler installed by sketch_ShowOffsetField. That function sets up a single field, so its text
// is at index 0.
int16_t sketch_OffsetFieldTyped(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*changedField*/,
                                int16_t /*live*/) {
    sketch_ParseOffset(texts[0]);
    return 1;
}

void sketch_ShowOffsetField() {
    const double value = sketch_State().planeOffset;
    const uint8_t kind = EDITBAR_LENGTH;
    EditBar_SetValues(1, {sketch_Text(kOffsetLabel)}, &value, &kind);
    EditBar_Setup(sketch_OffsetFieldTyped, true);
}

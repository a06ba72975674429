// The variable family of the Blend tool: two ends, radius points, radius
// curve, fixed width and holdline blends (see blendtools.h).
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_event.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/blends/blend_feature.h"
#include "modeling/tools/blends/blend_state.h"
#include "modeling/tools/blends/blendtools.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/winevents.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/geometry/geom.h"

namespace {

constexpr uint32_t kTwoEndsPrompt = 1193, kPointEdgesPrompt = 1195, kPointsPrompt = 1196;
constexpr uint32_t kCurveEdgePrompt = 2098, kCurvePrompt = 1162, kWidthPrompt = 3060;
constexpr uint32_t kHoldlineEdgesPrompt = 3049;
constexpr uint32_t kRadiusLabel = 153, kStartLabel = 1160, kEndLabel = 1161;
constexpr int16_t kMostPicks = 1000;

// Entry i is the radius of placed point i. The table is emptied when tracking starts and again
// when the point kind ends.
std::vector<double> g_radii;
// The edges picked for the running point kind, kept while the points are
// placed: the clicks of the point input may change the selection.
std::vector<PickResult> g_kept;
// Set by the point input's static callback and read by the loop in soltool_TrackRadiusPoints,
// which has no other word of a refusal.
bool g_refused = false;

// Kept picks take precedence over the live selection. Neither branch checks the index or a missing
// selection, so callers test Items() first.
const PickResult& Item(int32_t i) {
    return g_kept.empty() ? gSelect->Record(i) : g_kept[static_cast<size_t>(i)];
}

int32_t Items() {
    if (!g_kept.empty())
        return static_cast<int32_t>(g_kept.size());
    return gSelect != nullptr ? gSelect->Count() : 0;
}

// The result points at the solid's own body handle and holds no reference of its own, so use it
// only while the solid and its body stay in place. A null entity, one that is not a solid and a
// solid without a body all give null.
const tvk::BodyPtr* BodyOf(EntData* entity) {
    auto* solid = dynamic_cast<SolidClass*>(entity);
    return solid != nullptr && solid->Body() ? &solid->Body() : nullptr;
}

// The nearest point of an edge of the body to `p`: the distance and the
// parameter normalised along the edge; false when the edge has no curve.
bool NearestOnEdge(const tvk::BodyPtr& body, int32_t edgeId, const Pt3D& p, double* distance, double* t) {
    // Each step can fail on its own: the body may lack the id, the edge may have no curve, or no
    // foot point may be found. The outputs are written only on success, so callers must test the
    // result before using them.
    const int edge = body->findEdge(edgeId);
    if (edge < 0)
        return false;
    const std::shared_ptr<tvk::geom::CurveEdge> curve = tvk::geom::CurveEdge::make(body, edge);
    if (!curve)
        return false;
    tvk::geom::CurveFoot foot;
    if (!curve->closestPoint({p.x, p.y, p.z}, foot))
        return false;
    // The distance is the straight one in space. The parameter is held to 0 to 1, so a foot that
    // normalises to 1.02 is reported as 1, the end of the edge.
    const double dx = foot.point.x - p.x, dy = foot.point.y - p.y, dz = foot.point.z - p.z;
    *distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    *t = std::min(1.0, std::max(0.0, curve->toNormalised(foot.parameter)));
    return true;
}

// The tangent chains of every picked edge, each edge once, in the order met.
std::vector<int32_t> PickedChains(EntData* source) {
    std::vector<int32_t> chain;
    for (int32_t i = 0; i < Items(); ++i) {
        // The ids are later looked up in the source's body, so picks on another entity must not
        // get into the list.
        if (Item(i).entity != source)
            continue;
        IdList ids;
        GEI_GetSmoothEdgeChain(source, 0, Item(i).FirstId(), &ids);
        // Two picks on one smooth run yield the same chain: 4, 5, 6 met twice stays 4, 5, 6. The
        // order is kept because the first edge wins a tie in soltool_LocateRadiusPoints.
        for (const int32_t id : ids) {
            if (std::find(chain.begin(), chain.end(), id) == chain.end())
                chain.push_back(id);
        }
    }
    return chain;
}

// The labels come looked up, so that every text id stays at its call.
void Show(const std::vector<std::string>& labels, const std::vector<double>& values) {
    const std::vector<uint8_t> kinds(values.size(), EDITBAR_LENGTH);
    EditBar_SetValues(static_cast<int>(values.size()), labels, values.data(), kinds.data());
}

// A placed point with its radius label, on the view's overlay.
void DrawRadiusMark(const Pt3D& point, double radius) {
    EntServices& s = ent_Services();
    // The mark is display only, so without a window or view it is skipped and the point still
    // counts.
    if (!s.HasDrawWindow() || gCurView == nullptr)
        return;
    s.ActivateDrawWindow();
    s.win2d_SetOverlay(true);
    s.win2d_SetColor(s.HighlightColor());
    s.win2d_SetPenStyle(1, 1, 1);
    draw_Point3D(point);
    int16_t sx = 0, sy = 0;
    gCurView->WorldToScreen(point.x, point.y, point.z, &sx, &sy);
    const std::string text = soltool_RadiusLabel(radius);
    // Counts the digits after the decimal point to shift the label left: "2.125" has 5 - 1 - 1 =
    // 3, and 3 / 2 is 1 in whole numbers, so the text starts 8 pixels left of the point. It also
    // sits 10 pixels above it.
    const int decimals = std::max(0, static_cast<int>(text.size()) - static_cast<int>(text.find('.')) - 1);
    win2d_SetFont(win2d_GetDefaultFontIndex(), 10, 1);
    win2d_DrawText(static_cast<int16_t>(sx - 8 * (decimals / 2)), static_cast<int16_t>(sy - 10),
                   text.c_str());
    // Undoes the setting made for the label, and the overlay is switched off next, so that later
    // drawing uses neither.
    win2d_SetFont(win2d_GetDefaultFontIndex(), 10, 0);
    s.win2d_SetOverlay(false);
}

// The point input of the radius-point kinds: each point placed off the chain
// is taken back; each one on it takes the radius of the moment and its label.
class RadiusPointInput : public InputEvent {
  public:
    RadiusPointInput() : InputEvent(1, BLEND_MAX_POINTS) { Feedback = Placed; }

  private:
    static int16_t Placed(InputEvent* record, Pt3D, int16_t phase) {
        // Moves and other phases pass through untouched; a point is judged only once it has been
        // clicked or dropped.
        if (phase != INPUT_PHASE_CLICK && phase != INPUT_PHASE_DROP)
            return 1;
        if (record->NumPts <= 0 || record->Pts == nullptr)
            return 1;
        const Pt3D last = record->Pts[record->NumPts - 1];
        std::vector<double>& radii = soltool_RadiusTable();
        if (!soltool_PointOnChain(last)) {
            // Lowering the count is what takes the point back. The radius table has not been
            // touched yet, so points and radii still match after a refusal.
            --record->NumPts;
            g_refused = true;
            win_Beep();
            app_MessageBox(1, IString_Text(BLEND_TEXT_OFF_CHAIN), IString_Text(BLEND_TEXT_TITLE));
            return 0;
        }
        g_refused = false;
        // Brings the table to the number of points, whether it was shorter or longer. A resize
        // fills only new entries, so the last one is also set explicitly, in case it already held
        // the radius of an earlier point. NumPts is at least 1 here, which back() relies on.
        radii.resize(static_cast<size_t>(record->NumPts), gBlendRadius);
        radii.back() = gBlendRadius;
        DrawRadiusMark(last, gBlendRadius);
        return 1;
    }
};

void SelectEdgeChain() {
    if (Items() == 0)
        return;
    EntData* source = Item(0).entity;
    // The drawing starts from the first pick alone, while the selected flags set below cover the
    // chains of every pick on that solid.
    soltool_DrawEdgeChain(source, Item(0).FirstId());
    auto* solid = dynamic_cast<SolidClass*>(source);
    if (solid == nullptr)
        return;
    const std::vector<int32_t> chain = PickedChains(source);
    for (const auto& curve : solid->EdgeCurves())
        if (curve && std::find(chain.begin(), chain.end(), curve->EdgeId()) != chain.end())
            curve->Flags().SetSelected(1);
}

}  // namespace

std::vector<double>& soltool_RadiusTable() {
    return g_radii;
}

std::string soltool_RadiusLabel(double radius) {
    // The formatted text may lie in this local buffer; returning a std::string copies it before
    // the buffer goes. A failed conversion gives an empty label.
    char buffer[64] = {};
    const char* text = TXT_FormatNumber(UNIT_ToDisplay(radius, -1), buffer, sizeof buffer, false, 0);
    return text != nullptr ? text : "";
}

EntData* soltool_FindEdgeCurve(EntData* solid, int32_t edgeId) {
    auto* s = dynamic_cast<SolidClass*>(solid);
    if (s == nullptr)
        return nullptr;
    // The curve returned still belongs to the solid, so the caller must not delete it.
    for (const auto& curve : s->EdgeCurves())
        if (curve && curve->EdgeId() == edgeId)
            return curve.get();
    return nullptr;
}

int16_t soltool_NearEndValues(EntData* source, const Pt3D& pick, int32_t edgeId, double* start, double* end) {
    *start = gBlendRadius;
    *end = gBlendRadius2;
    // The outputs already hold the plain order, so a missing body or curve still leaves usable
    // values. With 2 and 5 on the bar, a pick at 0.8 along the edge gives start 5 and end 2, so
    // the first value lands at the end nearer the pick; a pick at exactly 0.5 keeps 2 and 5.
    const tvk::BodyPtr* body = BodyOf(source);
    double distance = 0, t = 0;
    if (body == nullptr || !NearestOnEdge(*body, edgeId, pick, &distance, &t) || t <= 0.5)
        return 0;
    *start = gBlendRadius2;
    *end = gBlendRadius;
    return 1;
}

bool soltool_PointOnChain(const Pt3D& point) {
    if (Items() == 0)
        return false;
    EntData* source = Item(0).entity;
    const tvk::BodyPtr* body = BodyOf(source);
    if (body == nullptr)
        return false;
    // The large start value doubles as "nothing found": if no edge can be measured it fails the
    // tolerance test below.
    double best = 1e7;
    for (int32_t id : PickedChains(source)) {
        double d = 0, t = 0;
        if (NearestOnEdge(*body, id, point, &d, &t))
            best = std::min(best, d);
    }
    return best < BLEND_ON_CHAIN;
}

bool soltool_LocateRadiusPoints(EntData* source, const std::vector<Pt3D>& points, std::vector<int32_t>* edges,
                                std::vector<double>* parameters) {
    const tvk::BodyPtr* body = BodyOf(source);
    if (body == nullptr)
        return false;
    const std::vector<int32_t> chain = PickedChains(source);
    // The two lists are filled in step, one entry for each point in the points' order. When a
    // point finds no edge they are left partly filled, so a caller must drop them on false.
    edges->clear();
    parameters->clear();
    for (const Pt3D& p : points) {
        double best = 1e7, bestT = 0;
        int32_t bestEdge = -1;
        for (int32_t id : chain) {
            double d = 0, t = 0;
            // The strict comparison lets the first edge of the chain win where two are equally
            // near, as at a shared corner. There is no closeness limit like the one in
            // soltool_PointOnChain, which the point input applies as each point is placed.
            if (NearestOnEdge(*body, id, p, &d, &t) && d < best) {
                best = d;
                bestT = t;
                bestEdge = id;
            }
        }
        if (bestEdge == -1)
            return false;
        edges->push_back(bestEdge);
        parameters->push_back(bestT);
    }
    return true;
}

void soltool_KeepPickedEdges(bool keep) {
    // Cleared in both cases, so copies do not pile up. Forgetting them matters as much as keeping
    // them: while the list has entries, Item and Items ignore the live selection, and a later pick
    // would go unseen.
    g_kept.clear();
    if (keep && gSelect != nullptr)
        for (int32_t i = 0; i < gSelect->Count(); ++i)
            g_kept.push_back(gSelect->Record(i));
}

std::vector<Pt3D> soltool_TrackRadiusPoints() {
    g_radii.clear();
    RadiusPointInput input;
    drawtool_Status(1, kPointsPrompt);
    // A refused point's message may end the tracking as a click would; the
    // input goes on with the points placed so far.
    do {
        // Reset before each round, since the loop repeats on this flag: a refusal left standing
        // would restart the tracking even after the user had ended it normally.
        g_refused = false;
        input.input_TrackPoints(INPUT_TRACK_KEY);
    } while (g_refused && gLeaveTool == 0 && input.NumPts < input.MaxPts);
    std::vector<Pt3D> points;
    for (int32_t i = 0; i < input.NumPts && input.Pts != nullptr; ++i)
        points.push_back(input.Pts[i]);
    return points;
}

int16_t soltool_MakeTwoEndsBlend() {
    if (Items() == 0)
        return 0;
    EntData* source = Item(0).entity;
    BlendSolidClass* feature = soltool_NewBlendSolid();
    if (feature == nullptr || source == nullptr) {
        // Either pointer may be the null one; deleting a null feature does nothing, so a single
        // exit serves both cases.
        delete feature;
        return 0;
    }
    for (int32_t i = 0; i < Items(); ++i) {
        const int32_t id = Item(i).FirstId();
        int32_t f1 = -1, f2 = -1;
        soltool_EdgeFaces(source, id, &f1, &f2);
        double start = 0, end = 0;
        // Asked for each edge separately, because the exchange depends on where that edge was
        // picked. The flag is stored with the record, so the feature knows which edges have their
        // values turned round.
        const int16_t exchanged = soltool_NearEndValues(source, Item(i).Point(0), id, &start, &end);
        feature->SetEdgeBlend2(id, f1, f2, start, end, exchanged);
    }
    feature->SetSubType(BLEND_SUB_EDGE);
    feature->data.D1 = gBlendRadius;
    feature->data.D2 = gBlendRadius2;
    feature->data.S1 = 4;
    feature->data.S3 = gBlendRemoteInts;
    BlendCreation c;
    c.feature = feature;
    c.source = source;
    c.undoText = BLEND_TEXT_UNDO;
    // From this call on the function no longer frees the feature, whichever way the creation ends.
    return soltool_CreateBlendFeature(c) != nullptr ? 1 : 0;
}

int16_t soltool_MakePointRadiusBlend(const std::vector<Pt3D>& points, const std::vector<double>& radii,
                                     uint8_t subType) {
    if (Items() == 0 || points.empty())
        return 0;
    EntData* source = Item(0).entity;
    std::vector<int32_t> edges;
    std::vector<double> parameters;
    // The points are located before the feature is allocated, so a point without an edge leaves
    // nothing to free.
    if (!soltool_LocateRadiusPoints(source, points, &edges, &parameters))
        return 0;
    BlendSolidClass* feature = soltool_NewBlendSolid();
    if (feature == nullptr)
        return 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // A table shorter than the points is filled up with the current radius. Records count from
        // 1, so point 0 becomes record 1.
        const double radius = i < radii.size() ? radii[i] : gBlendRadius;
        feature->SetEdgeDistances(static_cast<int32_t>(i + 1), edges[i], radius, parameters[i]);
    }
    feature->SetSubType(subType);
    feature->data.D1 = gBlendRadius;
    feature->data.S1 = 3;
    feature->data.S3 = gBlendRemoteInts;
    feature->data.S4 = gBlendChain == 0 ? 1 : 0;
    // Despite the member's name, what goes in here is the id of the first picked edge.
    feature->RefFace1() = Item(0).FirstId();
    if (subType == CHAMFER_SUB_KINDS)
        feature->data.S2 = 22;
    BlendCreation c;
    c.feature = feature;
    c.source = source;
    c.undoText = BLEND_TEXT_UNDO;
    c.copyDisplay = false;
    return soltool_CreateBlendFeature(c) != nullptr ? 1 : 0;
}

int16_t soltool_MakeCurveRadiusBlend() {
    if (Items() == 0)
        return 0;
    EntData* source = Item(0).entity;
    // Taken before the second pick, which works on the same selection and may change it.
    const int32_t edgeId = Item(0).FirstId();
    PickRequest request = gSelect->SelectionMask;
    SelectFilter::Set(request, 1, SELFILTER_ONLY);
    request.minimumCount = 1;
    // The limit covers the whole selection, in which the edge already holds the first place; the
    // curve is then read as item 1. soltool_BlendRequest is not used because it would restrict the
    // pick to solids.
    request.maximumCount = 2;
    request.endWhenShiftUp = 0;
    request.selectionValue = 2;
    drawtool_Status(1, kCurvePrompt);
    if (!soltool_BlendPick(request, kCurvePrompt) || Items() < 2)
        return 0;
    EntData* curve = Item(1).entity;
    SolidClass* feature = soltool_NewPlainSolid();
    if (feature == nullptr || source == nullptr || curve == nullptr) {
        delete feature;
        return 0;
    }
    feature->SetSubType(BLEND_SUB_FACES);
    feature->data.D1 = gBlendRadius;
    feature->RefFace1() = edgeId;
    feature->RefFace2() = Item(1).FirstId();
    feature->data.S1 = 6;
    feature->data.S3 = gBlendRemoteInts;
    BlendCreation c;
    c.feature = feature;
    c.source = source;
    // The curve is passed as an input in its own right, with a link to the new feature, besides
    // the source solid.
    c.inputs.push_back({curve, LINK_SOLID_FILLET, SOLTOOL_LINK_HISTORY_PARENT});
    c.undoText = BLEND_TEXT_UNDO;
    c.eraseSource = false;
    c.copyDisplay = false;
    c.attachToBar = false;
    return soltool_CreateBlendFeature(c) != nullptr ? 1 : 0;
}

void soltool_RunTwoEndsBlend() {
    soltool_SetControlHook(nullptr);
    Show({IString_Text(kStartLabel), IString_Text(kEndLabel)}, {gBlendRadius, gBlendRadius2});
    EditBar_Setup(soltool_TwoEndsBarHandler, true);
    while (gLeaveTool == 0) {
        PickRequest request = soltool_BlendRequest(PICK_SUB_EDGES, 1, true, false);
        if (!soltool_BlendPick(request, kTwoEndsPrompt))
            continue;
        // The selection is dropped here only when no feature came of it, so that the next round
        // starts without the failed pick.
        if (soltool_MakeTwoEndsBlend() == 0)
            soltool_BlendClearSelection();
    }
    soltool_EndBlendKind();
}

void soltool_RunPointRadiusBlend() {
    Show({IString_Text(kRadiusLabel)}, {gBlendRadius});
    EditBar_Setup(soltool_PointRadiusBarHandler, true);
    soltool_SetControlHook(soltool_BlendOptionsKey);
    while (gLeaveTool == 0) {
        PickRequest request = soltool_BlendRequest(PICK_SUB_EDGES, kMostPicks, true, false);
        if (!soltool_BlendPick(request, kPointEdgesPrompt))
            continue;
        // Must come before the tracking and be undone after the feature is made: the off-chain
        // test, the location of the points and the feature maker all read the picks through Item.
        soltool_KeepPickedEdges(true);
        SelectEdgeChain();
        const std::vector<Pt3D> points = soltool_TrackRadiusPoints();
        // Leaving the tool or placing no point skips the feature, but the kept edges are still
        // forgotten and the view redrawn below.
        const bool made = gLeaveTool == 0 && !points.empty() &&
                          soltool_MakePointRadiusBlend(points, g_radii, BLEND_SUB_FACES) != 0;
        soltool_KeepPickedEdges(false);
        if (!made)
            soltool_BlendClearSelection();
        // The radius labels were drawn straight on the overlay, so the view is redrawn after each
        // round, whether or not a feature was made.
        if (gCurView != nullptr)
            view_Redraw(gCurView, 1, 1, 0, nullptr);
    }
    g_radii.clear();
    soltool_EndBlendKind();
}

void soltool_RunCurveRadiusBlend() {
    soltool_SetControlHook(nullptr);
    EditBar_Setup(nullptr, true);
    while (gLeaveTool == 0) {
        PickRequest request = soltool_BlendRequest(PICK_SUB_EDGES, kMostPicks, false, false);
        if (!soltool_BlendPick(request, kCurveEdgePrompt))
            continue;
        if (soltool_MakeCurveRadiusBlend() == 0)
            soltool_BlendClearSelection();
    }
    // Only the selection needs clearing: the hook and the bar handler were already removed at the
    // start and this loop sets neither.
    soltool_BlendClearSelection();
}

void soltool_RunFixedWidthBlend() {
    soltool_StartWidthKind();
    while (gLeaveTool == 0) {
        // Faces can be picked here as well as edges, unlike in the other variable kinds.
        PickRequest request = soltool_BlendRequest(PICK_SUB_EDGES | PICK_SUB_FACES, kMostPicks, true, false);
        if (!soltool_BlendPick(request, kWidthPrompt))
            continue;
        if (soltool_MakeEdgeBlend(0) == 0)
            soltool_BlendClearSelection();
    }
    soltool_EndBlendKind();
}

void soltool_RunHoldlineBlend() {
    soltool_ClearControlShiftStamp();
    soltool_SetControlHook(soltool_BlendOptionsKey);
    // This kind takes no typed values, so a handler left by another kind is removed; otherwise
    // typing would still change that kind's values.
    EditBar_Setup(nullptr, true);
    while (gLeaveTool == 0) {
        PickRequest request = soltool_BlendRequest(PICK_SUB_EDGES, kMostPicks, true, false);
        if (!soltool_BlendPick(request, kHoldlineEdgesPrompt))
            continue;
        if (soltool_MakeEdgeBlend(0) == 0)
            soltool_BlendClearSelection();
    }
    soltool_EndBlendKind();
}

// The hidden-line driver of drawing views (see d3ehl.h).
#include "modeling/hlm/d3ehl.h"

#include <unordered_map>

#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/hidden/precise.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/kellist.h"
#include "modeling/base/lasterror.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/kernel_view.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "platform/kernel/bodies/attr.h"
#include "platform/kernel/bodies/body_attrs.h"
#include "platform/kernel/hlr/hlr_exact.h"

namespace {

// The pen bytes of the classes.
constexpr int kPenVisible = 0;
constexpr int kPenHidden = 1;
constexpr int kPenHiddenCircle = 2;
constexpr int kPenSmooth = 3;
constexpr int kPenOutline = 4;
// A pen byte of 255 takes the pen from the model; other non-zero bytes are applied as pen styles,
// and 0 means the class has no pen of its own.
constexpr uint8_t kModelPen = 255;

// One list for the whole program, created on first use. It describes only the latest computation.
std::vector<int>& lastClasses() {
    static std::vector<int> classes;
    return classes;
}

Color8 toColor8(const std::optional<tvk::Color>& c) {
    if (!c)
        return Color8();
    const tvk::Rgb8 rgb = tvk::toRgb8(*c);
    return Color8(rgb.r, rgb.g, rgb.b);
}

tvk::Point3 toPoint3(const Pt3D& p) {
    return {p.x, p.y, p.z};
}

Pt3D toPt3D(const tvk::Point3& p) {
    return Pt3D(p.x, p.y, p.z);
}

// The curve mode of the made curves: the curve display setting when above 2, else 3.
int curveMode() {
    const int setting = acis_Services().CurveDisplaySetting();
    return setting > 2 ? setting : 3;
}

}  // namespace

void d3ehl_ViewEyeAndTarget(const KernelView& view, int16_t perspective, Pt3D* eye, Pt3D* target) {
    double nearDistance = 0, farDistance = 0;
    view.GetEyeAndTarget(eye, target, &nearDistance, &farDistance, perspective);
    // A parallel view uses eye and target as the view gives them; only a perspective needs the
    // shift below.
    if (perspective == 0)
        return;
    Pt3D onView = *target;
    view.WorldToViewPoints(1, &onView, 1);
    double left = 0, right = 0, top = 0, bottom = 0;
    view.GetViewWindow(&left, &right, &top, &bottom);
    // The middle of the view window and the target's place in the view, both at depth 0, are taken
    // back to the world. With a window from 0 to 10 by 0 to 6 and the target at (2, 3), d is the
    // world vector of the view step (3, 0). Eye and target move by the same d, so direction and
    // distance stay as they were.
    const Pt3D a = view.ViewToWorld(Pt3D((left + right) / 2, (bottom + top) / 2, 0));
    const Pt3D b = view.ViewToWorld(Pt3D(onView.x, onView.y, 0));
    const Pt3D d = a - b;
    *eye = *eye + d;
    *target = *target + d;
}

namespace {

void givePen(EntData& curve, int edgeClass, uint8_t penByte, const tvk::Body& body,
             const tvk::HlrExactPiece& piece, EntData* source, double hiddenPatternScale) {
    LineFont& pen = curve.Pen();
    // A pen style settles everything: neither the model's colour nor the hidden pattern is applied
    // on top of it.
    if (penByte != kModelPen) {
        pen.ApplyPenStyle(penByte);
        return;
    }
    // An outline has no model edge behind it, so its colour comes from the face it bounds; with no
    // face there is no colour to set.
    const std::optional<tvk::Color> colour =
        piece.outline ? (piece.face >= 0 ? tvk::faceColor(body, piece.face) : std::optional<tvk::Color>{})
                      : tvk::edgeColor(body, piece.edge);
    if (colour)
        pen.SetColor(toColor8(colour));
    const int16_t hidden = pattern_HiddenPattern();
    switch (edgeClass) {
        case D3EHL_VISIBLE:
            // pen refers to the curve's own pen, so this copies the owner's whole pen into the
            // curve, colour included. The edge's colour set above remains only when there is no
            // owner.
            if (source != nullptr)
                pen = source->Pen();
            break;
        case D3EHL_HIDDEN:
        case D3EHL_HIDDEN_CIRCLE:
            // Every hidden piece is dashed at the view's pattern scale, so that a view
            // regenerated keeps the dash length it was given on the sheet.
            if (hidden >= 0)
                pen.SetPattern(static_cast<uint8_t>(hidden));
            // A view that sets no scale (0) keeps the pen's own.
            if (hiddenPatternScale > 0)
                pen.SetPatScale(static_cast<float>(hiddenPatternScale));
            break;
        // Smooth edges and outlines get the model's colour and nothing else.
        default:
            break;
    }
}

// Whether an edge (or the face of an outline) stands for a full circle.
bool fullCircle(const tvk::BodyPtr& body, const tvk::HlrExactPiece& piece) {
    if (piece.outline) {
        if (piece.face < 0)
            return false;
        // Exactly one of the two arguments is filled, the face for an outline and the edge
        // otherwise; the other is an empty object.
        return GEI_IsFullCircleCase(KernelObject{}, KernelObject::OfFace(body, piece.face)) != 0;
    }
    return GEI_IsFullCircleCase(KernelObject::OfEdge(body, piece.edge), KernelObject{}) != 0;
}

}  // namespace

int16_t d3ehl_AbortCallback() {
    // Either sign is enough: the stop already recorded as the last error, or the kernel reporting
    // it. The computation below asks this while it runs.
    return (SYS_GetLastError() == GEI_KERNEL_STOPPED || GEI_KernelStopped()) ? 1 : 0;
}

const std::vector<int>& d3ehl_LastClasses() {
    return lastClasses();
}

int16_t d3ehl_ComputeHiddenLines(const D3ehlCamera& camera, double hiddenPatternScale, int16_t perspective,
                                 kelList* entities, kelList* out, const uint8_t edgePens[5]) {
    // Cleared before the first return, so a call that yields nothing does not leave the classes of
    // an earlier one.
    lastClasses().clear();
    const int mode = curveMode();
    AcisBodyList scene, temporary;
    GEI_CollectPreciseHiddenLineBodies(camera.view, entities, &scene, &temporary);
    // Read right after the collection it belongs to. The list runs parallel to scene: a piece's
    // body number indexes both.
    const std::vector<EntData*> owners = GEI_PreciseHiddenLineOwners();
    // -1 stands for no bodies to draw, apart from 0 for a computation that was not made, failed or
    // was stopped. It is tested first and so wins even when hidden lines are switched off.
    if (scene.empty())
        return -1;
    if (camera.hiddenLine == 0 || camera.view == nullptr || out == nullptr)
        return 0;

    Pt3D eye, target;
    d3ehl_ViewEyeAndTarget(*camera.view, perspective, &eye, &target);
    tvk::HlrExactView view;
    view.eye = toPoint3(eye);
    view.target = toPoint3(target);
    view.perspective = perspective != 0;
    // Silhouettes of curved faces are lines of the view whatever the pens say: pen 4 only
    // decides whether their visible pieces form a class of their own.
    view.outlines = true;
    view.smoothEdges = edgePens[kPenSmooth] != 0;
    // A stop during the collection ends the call before the costly computation begins.
    if (SYS_GetLastError() == GEI_KERNEL_STOPPED)
        return 0;
    std::vector<tvk::HlrExactPiece> pieces;
    const tvk::HlrAbortCheck abort = [] { return d3ehl_AbortCallback() != 0; };
    if (!tvk::computeExactHiddenLines(scene, view, abort, pieces).ok())
        return 0;

    // The caller's list may already hold entries; this count marks where the curves of this call
    // start, for the undo at the end.
    const int32_t before = out->GetCount();
    // With equal pens a separate class would change nothing in the drawing, so the smoothness test
    // is spared: pens 1 and 1 leave smooth edges in the visible class.
    const bool smoothClass = edgePens[kPenSmooth] != 0 && edgePens[kPenSmooth] != edgePens[kPenVisible];
    // One edge can yield several pieces, so the answer is kept per body and edge. The body's
    // address can serve as key because scene holds the bodies throughout the loop.
    std::unordered_map<const tvk::Body*, std::unordered_map<int, bool>> smoothEdges;
    for (const tvk::HlrExactPiece& piece : pieces) {
        const tvk::BodyPtr& body = scene[static_cast<size_t>(piece.body)];
        int edgeClass = 0;
        // A visible pen of 0 leaves the class at 0 and drops visible outlines and smooth edges
        // too, since both are split off from the visible class further down.
        if (piece.kind == tvk::HlrExactKind::visible) {
            if (edgePens[kPenVisible] != 0)
                edgeClass = D3EHL_VISIBLE;
        } else {
            if (edgePens[kPenHidden] != 0)
                edgeClass = D3EHL_HIDDEN;
            // Comes after the plain hidden class to override it. With hidden pen 0 and circle pen
            // 2, hidden lines are dropped but hidden full circles are drawn.
            if (edgePens[kPenHiddenCircle] != 0 && fullCircle(body, piece))
                edgeClass = D3EHL_HIDDEN_CIRCLE;
        }
        if (edgeClass == 0)
            continue;
        // An outline whose pen is 0 stays in the visible class and is drawn with the visible pen.
        if (edgeClass == D3EHL_VISIBLE && piece.outline && edgePens[kPenOutline] != 0)
            edgeClass = D3EHL_OUTLINE;
        if (edgeClass == D3EHL_VISIBLE && smoothClass && !piece.outline) {
            auto& known = smoothEdges[body.get()];
            auto found = known.find(piece.edge);
            if (found == known.end())
                found = known.emplace(piece.edge, tvk::edgeIsSmooth(*body, piece.edge)).first;
            if (found->second)
                edgeClass = D3EHL_SMOOTH;
        }
        const uint8_t penByte = edgePens[edgeClass == D3EHL_VISIBLE   ? kPenVisible
                                         : edgeClass == D3EHL_HIDDEN  ? kPenHidden
                                         : edgeClass == D3EHL_OUTLINE ? kPenOutline
                                         : edgeClass == D3EHL_SMOOTH  ? kPenSmooth
                                                                      : kPenHiddenCircle];
        if (penByte == 0)
            continue;

        // The piece on the model edge's (or the outline's) own curve.
        const KernelObject kernelEdge = piece.outline ? KernelObject::OfEdge(piece.outlineCurve, 0)
                                                      : KernelObject::OfEdge(body, piece.edge);
        if (!kernelEdge)
            continue;
        // The end points are tried first; the curve parameters serve only when no piece can be
        // made from the points.
        KernelObject made = GEI_MakeEdgePieceByPoints(kernelEdge, toPt3D(piece.start), toPt3D(piece.end));
        if (!made)
            made = GEI_MakeEdgePieceByParams(kernelEdge, piece.t0, piece.t1);
        if (!made)
            continue;
        EntData* curve = nullptr;
        if (GEI_EdgeToCurve(made, nullptr, GEI_CURVE_KERNEL_HELD, mode, &curve) == 0 || curve == nullptr)
            continue;
        // Plain hidden pieces are flattened into the view plane; hidden circles and the visible
        // classes keep their curve in space.
        if (edgeClass == D3EHL_HIDDEN) {
            EntData* flat = nullptr;
            GEI_ProjectCurveToViewPlane(curve, camera.view, &flat);
            // The projection may yield nothing or the very same curve. The old curve is deleted
            // only when a different one replaces it, or the curve still in use would be lost.
            if (flat != nullptr && flat != curve) {
                delete curve;
                curve = flat;
            }
        }
        // Only a CurveClass can carry the id of its model edge; other kinds of curve go out
        // without one.
        if (auto* general = dynamic_cast<CurveClass*>(curve);
            general != nullptr && piece.edgeId != tvk::kNoId)
            general->SetEdgeId(static_cast<int32_t>(piece.edgeId));
        // The owner list may be shorter than scene; a piece beyond its end has no source, and its
        // pen is then not copied from an owner.
        EntData* source = static_cast<size_t>(piece.body) < owners.size()
                              ? owners[static_cast<size_t>(piece.body)]
                              : nullptr;
        givePen(*curve, edgeClass, penByte, *body, piece, source, hiddenPatternScale);
        // From here on the list holds the curve. The class is appended in the same step, so class
        // i belongs to entry before + i; a skip between the two lines would shift all later pairs.
        out->Add(curve);
        lastClasses().push_back(edgeClass);
    }

    // An interruption seen after the edges were read: nothing of this computation stays.
    if (SYS_GetLastError() == GEI_KERNEL_STOPPED) {
        // Taken off from the end down to the old count, so the caller's earlier entries stay. Each
        // curve is deleted while the list can still give its pointer.
        while (out->GetCount() > before) {
            delete static_cast<EntData*>(out->GetAt(out->GetCount() - 1));
            out->RemoveAt(out->GetCount() - 1);
        }
        lastClasses().clear();
        return 0;
    }
    return 1;
}

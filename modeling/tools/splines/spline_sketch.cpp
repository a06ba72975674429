// The Sketch tool (see spline_sketch.h).
#include "modeling/tools/splines/spline_sketch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curve_convert.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_services.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_wait.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/splines/spline_place.h"
#include "modeling/tools/splines/spline_state.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/windows/winevents.h"
#include "platform/win/winconst.h"

namespace {

// Null stands for the built-in default port. The pointer is borrowed and never deleted here.
SketchGeometryPort* g_geometry = nullptr;

// The close flag (Control held during Sketch) and the last press seen.
int16_t g_close = 0;
// Starts at -1, the stamp that spline_SketchKeyHook reads as released, so the first real press
// differs from it.
int32_t g_stampSeen = -1;

// Null takes the hook out again. Each way out of spline_SketchStroke has to do this, or Control
// would go on changing the close flag after the stroke.
void SetControlHook(AppState::KeyHook hook) {
    if (globals != nullptr)
        globals->SetControlKeyHook(hook);
}

// The width of the current view: its "View Max" and "View Min" x apart.
double ViewWidth() {
    if (gCurView == nullptr)
        return view_CurrentWidth();
    // The absolute value keeps the width positive whichever of the two corners has the larger x.
    return std::fabs(gCurView->Data().viewMax.x - gCurView->Data().viewMin.x);
}

void Refuse(uint32_t message) {
    const std::string text = IString_Text(message);
    const std::string title = IString_Text(SPLINE_TEXT_SKETCH_REFUSED_TITLE);
    msgbox_Show(1, text.c_str(), title.c_str());
}

// The samples closed (the first once more at the end) when asked.
std::vector<Pt3D> Closed(const Pt3D* samples, int32_t count, bool closed) {
    std::vector<Pt3D> points(samples, samples + count);
    // The repeated first point is also the mark by which ThroughSpline recognises a closed stroke.
    if (closed && count > 0)
        points.push_back(samples[0]);
    return points;
}

// A through spline of the points; one whose last point is its first gets
// one tangent at both ends.
BSplClass* ThroughSpline(const std::vector<Pt3D>& points) {
    BSplClass* spline = nullptr;
    if (points.size() < 2 || BSplClass::FromPoints(points.data(), static_cast<int32_t>(points.size()),
                                                   BSPL_THROUGH_POINTS, &spline) == 0)
        return nullptr;
    // The test looks at the points and not at the close flag, so a stroke drawn back onto its own
    // start gets the common tangent even without Control.
    if (drawtool_SamePoint(points.front(), points.back()))
        spline_CloseThrough(spline);
    return spline;
}

// The NURBS curve of a curve's kernel edge, updated; null when none.
ACurveClass* NurbsCurveOf(CurveClass& curve) {
    // The curve's edge is turned into NURBS data first, and a new curve is built from that record.
    // The source curve stays with the caller, who also owns the result.
    NurbDataClass record;
    if (curve_FreeformKernel().EdgeToSplineArray(curve, &record, true) == 0)
        return nullptr;
    auto* made = new (std::nothrow) ACurveClass(record);
    if (made == nullptr)
        return nullptr;
    made->MakeNurbData();
    if (made->Update() == 0) {
        delete made;
        return nullptr;
    }
    return made;
}

// The curve into the model as one command, selected and drawn.
void Commit(CurveClass* curve) {
    // Commit takes over the curve: it either goes into the model or is deleted here, so callers
    // must not touch it afterwards.
    DrawCommand command(SPLINE_TEXT_UNDO_SKETCH);
    if (!command.Append(curve)) {
        delete curve;
        return;
    }
    selection_Port().Select(curve, true, 3, true);
    curve->DrawAs(1);
    // Keep comes last, so the early return above leaves a command that was never kept.
    command.Keep();
}

void ShowModeBar(uint8_t mode) {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    // The two picture fields are numbered by their mode, so clickedField holds the mode itself and
    // spline_SketchTool can read the user's choice straight back from it.
    bar->clickedField = mode;
    const std::string freeHelp = IString_Text(SPLINE_TEXT_SKETCH_FREE_HELP);
    const std::string faceHelp = IString_Text(SPLINE_TEXT_SKETCH_FACE_HELP);
    bar->SetField(ENTRYBAR_PICTURE, SKETCH_MODE_FREE, 1, SKETCH_PICTURE_FREE, 0, "", freeHelp.c_str());
    bar->SetField(ENTRYBAR_PICTURE, SKETCH_MODE_ON_FACE, 1, SKETCH_PICTURE_ON_FACE, 0, "", faceHelp.c_str());
    bar->ClearFocus();
    bar->Draw();
}

// The primary button is held in the stroke's window (idle passes name no window).
bool StrokeGoesOn(int16_t window, int16_t strokeWindow) {
    return win_EventState().ButtonState == 1 && (window == -1 || window == strokeWindow);
}

}  // namespace

SketchGeometryPort& sketch_GeometryPort() {
    static SketchGeometryPort defaults;
    return g_geometry != nullptr ? *g_geometry : defaults;
}

void sketch_SetGeometryPort(SketchGeometryPort* port) {
    // Only the address is stored: the port must outlive its use here, or be replaced by null
    // first, which brings the default port back.
    g_geometry = port;
}

void spline_SketchTool() {
    // A reference to the application setting, so the mode chosen in the bar is still there the
    // next time the tool starts. A value outside the known modes falls back to free sketching.
    uint8_t& mode = LastSketchSelect;
    if (mode > SKETCH_MODE_ON_FACE)
        mode = SKETCH_MODE_FREE;
    ShowModeBar(mode);
    while (gLeaveTool == 0) {
        spline_SketchStroke(mode == SKETCH_MODE_ON_FACE ? 1 : 0);
        // The bar is read between strokes, so a click on the other picture counts from the next
        // stroke on. Field numbers above the two modes leave the mode as it is.
        if (gDataEntryBar != nullptr && gDataEntryBar->clickedField <= SKETCH_MODE_ON_FACE)
            mode = gDataEntryBar->clickedField;
        input_CheckCancel();
    }
    if (gDataEntryBar != nullptr)
        gDataEntryBar->Close();
}

void spline_SketchStroke(int16_t mode) {
    SetControlHook(spline_SketchKeyHook);
    EntData* target = nullptr;
    if (mode == 1) {
        // The request is a copy of the selection mask, so the narrowing to solids and surfaces
        // does not alter the mask held by gSelect.
        PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
        SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
        SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
        request.minimumCount = 1;
        request.shiftHint = 0;
        drawtool_Status(1, SPLINE_TEXT_SKETCH_PICK_BODY);
        if (gSelect != nullptr && pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0 &&
            gSelect->Count() > 0)
            target = gSelect->Record(0).entity;
        if (target == nullptr || gLeaveTool != 0) {
            SetControlHook(nullptr);
            return;
        }
    }
    drawtool_Status(1, SPLINE_TEXT_SKETCH_PROMPT);
    // The stroke starts at a new press of the primary button in the drawing
    // window: a button still held from an earlier press has no press to
    // give, and every event on the way goes through the getter (a press on
    // a palette chooses another tool there).
    InputServices& s = input_Services();
    int16_t h = 0, v = 0, button = 0, window = -1;
    while (gLeaveTool == 0) {
        input_GetEvent(&h, &v, nullptr, &button, INPUT_WAIT_BUTTON, &window);
        const UINT message = win_EventState().LastMessage.message;
        if (button == 1 && window >= 0 && globals != nullptr && window == globals->CurDrawWindow &&
            win_EventState().ButtonState == 1 && (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK))
            break;
    }
    if (gLeaveTool != 0) {
        SetControlHook(nullptr);
        return;
    }
    // The sampling loop overwrites window with each event, so the window of the press is kept
    // apart for comparison.
    const int16_t strokeWindow = window;
    std::vector<Pt3D> samples;
    samples.reserve(SKETCH_CAPACITY);
    // The press itself is the first sample, so the list is never empty from here on.
    samples.push_back(s.CursorPoint());
    draw_Marker3D(samples.back(), 2);
    int16_t lastH = h, lastV = v;
    // One place is kept for closing the stroke.
    while (gLeaveTool == 0 && StrokeGoesOn(window, strokeWindow) &&
           static_cast<int32_t>(samples.size()) < SKETCH_CAPACITY - 1) {
        input_GetEvent(&h, &v, nullptr, &button, INPUT_WAIT_PASS, &window);
        // The loop condition was checked before this event arrived, so button and window are
        // tested again: a release or an idle pass adds no sample. Movement is measured from the
        // last sample kept, not from the last event, so slow motion adds up until one axis exceeds
        // the limit.
        if (window == strokeWindow && win_EventState().ButtonState == 1 &&
            (std::abs(h - lastH) > SKETCH_SAMPLE_PIXELS || std::abs(v - lastV) > SKETCH_SAMPLE_PIXELS)) {
            samples.push_back(s.CursorPoint());
            draw_Marker3D(samples.back(), 2);
            lastH = h;
            lastV = v;
        }
    }
    for (const Pt3D& p : samples)
        draw_Marker3D(p, 2);
    // A tool left in the middle of a stroke drops its samples. The close flag is read only now, so
    // Control may be pressed or released at any time while drawing.
    if (gLeaveTool == 0) {
        if (mode == 0) {
            spline_FitFreeStroke(samples, g_close != 0);
        } else {
            // The body picked for the stroke is deselected before the new curve is selected. Its
            // pointer was taken from the selection record beforehand, so it does not depend on
            // that record any more.
            selection_Port().DeselectAll(true);
            spline_SketchOnFace(samples, target, g_close != 0);
        }
    }
    SetControlHook(nullptr);
}

// The argument is ignored; the state comes from the Control stamp. A stamp of -1 clears the close
// flag, and a press sets it once, since the remembered stamp keeps the same press from being
// counted again.
int16_t spline_SketchKeyHook(int16_t) {
    const int32_t stamp = drawtool_ControlStamp();
    if (stamp == -1) {
        drawtool_Status(5, 0);
        g_close = 0;
    } else if (drawtool_IsPressStamp(stamp) && stamp != g_stampSeen) {
        g_stampSeen = stamp;
        g_close = 1;
    }
    return 0;
}

int32_t spline_ResampleCount(double length, double viewWidth) {
    // Written as negated comparisons so that a NaN length or width also gives the minimum of 2.
    if (!(length > 0.0) || !(viewWidth > 0.0))
        return 2;
    const double n = std::trunc(SKETCH_POINTS_PER_WIDTH * length / viewWidth);
    // The clamp works on doubles before the cast, so a very long stroke in a tiny view cannot
    // overflow the integer. The lower bound of 2 keeps the divisor n - 1 in spline_ResampleStroke
    // above zero.
    return static_cast<int32_t>(std::clamp(n, 2.0, static_cast<double>(SKETCH_CAPACITY - 1)));
}

// Replaces the spline's points by points evenly spaced along its length and answers 1, or 0 when
// it cannot. Every failure before the final FromPoints call leaves the spline's points as they
// were.
int16_t spline_ResampleStroke(BSplClass* spline, double viewWidth) {
    if (spline == nullptr || spline->PointCount() < 2)
        return 0;
    // Arc length along the spline from a table of fine chords (four a through
    // point): one pass over the curve, where asking for the point at each
    // length would measure the whole curve once per point.
    const int32_t steps = std::max<int32_t>(1000, 4 * spline->PointCount());
    // Entry k holds the length from the start to parameter k / steps, so the table never decreases
    // and can be searched by bisection. A spline of 100 points gets 1000 chords, one of 400 points
    // gets 1600.
    std::vector<double> along(static_cast<std::size_t>(steps) + 1, 0.0);
    Pt3D previous;
    if (spline->Evaluate(1, 0.0, &previous, nullptr) == 0)
        return 0;
    for (int32_t k = 1; k <= steps; ++k) {
        Pt3D p;
        if (spline->Evaluate(1, static_cast<double>(k) / steps, &p, nullptr) == 0)
            return 0;
        along[static_cast<std::size_t>(k)] =
            along[static_cast<std::size_t>(k) - 1] + Pt3D_Distance(previous, p);
        previous = p;
    }
    const double length = along.back();
    // A stroke whose points all coincide has no length to divide.
    if (!(length > 0.0))
        return 0;
    const int32_t n = spline_ResampleCount(length, viewWidth);
    // Both ends count among the n points: a length of 12 with n = 4 gives a step of 4 and points
    // at 0, 4, 8 and 12.
    const double step = length / static_cast<double>(n - 1);
    std::vector<Pt3D> points(static_cast<std::size_t>(n));
    auto k = along.begin();
    for (int32_t i = 0; i < n; ++i) {
        const double s = step * i;
        // The lengths asked for only grow, so each search starts where the last one ended.
        // Rounding can put the last length just past the table's end, and the final entry is then
        // used.
        k = std::lower_bound(k, along.end(), s);
        if (k == along.end())
            k = along.end() - 1;
        // At length 0 the search finds entry 0, which has no chord before it, so the first chord
        // is used.
        const auto j = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, k - along.begin()));
        const double span = along[j] - along[j - 1];
        const double f = span > 0.0 ? std::clamp((s - along[j - 1]) / span, 0.0, 1.0) : 0.0;
        // Interpolates within the chord: with 1000 steps, a length halfway between entries 249 and
        // 250 gives j = 250, f = 0.5 and t = 0.2495.
        const double t = (static_cast<double>(j - 1) + f) / steps;
        if (spline->Evaluate(1, t, &points[static_cast<std::size_t>(i)], nullptr) == 0)
            return 0;
    }
    // The ends are read before the spline is refilled and put back exactly, so evaluation error
    // can neither shift the stroke's ends nor spoil the test for a closed one.
    const Pt3D first = spline->RefPts(0);
    const Pt3D last = spline->RefPts(spline->PointCount() - 1);
    points.front() = first;
    points.back() = last;
    const bool closed = drawtool_SamePoint(first, last);
    BSplClass* s = spline;
    if (BSplClass::FromPoints(points.data(), n, BSPL_THROUGH_POINTS, &s) == 0)
        return 0;
    // The refilled spline has new neighbours beside the seam, so the common tangent is worked out
    // again from them.
    if (closed)
        spline_CloseThrough(spline);
    return 1;
}

// Moves the second and the last but one control points so that the seam point lies midway between
// them, which gives both ends one tangent direction. The first point is taken as the seam; the
// last is not read and is expected to coincide with it.
void spline_SmoothSeam(ACurveClass* curve) {
    if (curve == nullptr || curve->IsSubType(ACURVE_NURBS) == 0)
        return;
    const int32_t n = curve->NumDefPts();
    // With fewer than four points the two neighbours of the seam would not be two separate inner
    // points.
    if (n < 4)
        return;
    const Pt3D a = curve->RefPts(1);
    const Pt3D b = curve->RefPts(n - 2);
    const Pt3D mid = (a + b) * 0.5;
    const Pt3D d = curve->RefPts(0) - mid;
    // Each neighbour moves a fifth of the way towards the other, then both shift by d. With the
    // seam at (0, 0), a = (10, 4) and b = (-10, 2), mid is (0, 3), d is (0, -3), and the results
    // are (6, 0.6) and (-6, -0.6).
    const Pt3D na = a + (b - a) * 0.2 + d;
    const Pt3D nb = b + (a - b) * 0.2 + d;
    curve->SetPts(1, na.x, na.y, na.z);
    curve->SetPts(n - 2, nb.x, nb.y, nb.z);
    curve->SyncNurbData();
    curve->Update();
}

// The stroke passes through three forms: a through spline of the raw samples, the same spline with
// even spacing, and a NURBS curve that is faired. The caller owns the result; null means that one
// of the steps failed.
ACurveClass* spline_FitStroke(const Pt3D* samples, int32_t count, bool closed, double viewWidth) {
    if (samples == nullptr || count < SKETCH_MIN_SAMPLES || !(viewWidth > 0.0))
        return nullptr;
    // Only a helper on the way to the NURBS curve, so it is freed on every return.
    std::unique_ptr<BSplClass> through(ThroughSpline(Closed(samples, count, closed)));
    if (through == nullptr || spline_ResampleStroke(through.get(), viewWidth) == 0)
        return nullptr;
    ACurveClass* curve = NurbsCurveOf(*through);
    if (curve == nullptr)
        return nullptr;
    // The tolerance grows with the view: a view twice as wide allows twice the deviation, so the
    // smoothing looks alike at any zoom.
    curve_Fair(curve, SKETCH_FAIR_SHARE * viewWidth);
    // Only a stroke closed by the flag is smoothed here; ends that merely coincide got their
    // common tangent in the through spline.
    if (closed)
        spline_SmoothSeam(curve);
    curve->SyncNurbData();
    if (curve->Update() == 0) {
        delete curve;
        return nullptr;
    }
    return curve;
}

void spline_FitFreeStroke(const std::vector<Pt3D>& samples, bool closed) {
    if (gLeaveTool != 0 || static_cast<int32_t>(samples.size()) < SKETCH_MIN_SAMPLES)
        return;
    ACurveClass* curve =
        spline_FitStroke(samples.data(), static_cast<int32_t>(samples.size()), closed, ViewWidth());
    if (curve != nullptr)
        Commit(curve);
}

// Carries each sample along the view direction onto the body and builds one curve from the hits,
// which the caller then owns. A sample that misses the body, or a change of face, refuses the
// whole stroke with a message; the other failures answer null silently.
CurveClass* spline_ProjectStroke(EntData* entity, const Pt3D* samples, int32_t count, bool closed) {
    if (entity == nullptr || samples == nullptr || count < 1 || gCurView == nullptr)
        return nullptr;
    SketchGeometryPort& kernel = sketch_GeometryPort();
    const ViewData& view = gCurView->Data();
    const Pt3D eye = view.eye;
    Pt3D direction = view.reference - view.eye;
    if (!direction.Normalize())
        return nullptr;
    const bool solid = entity->Type() == ENT_SOLID;
    int32_t lastFace = -1;
    std::vector<Pt3D> projected;
    projected.reserve(static_cast<std::size_t>(count) + 10);
    for (int32_t i = 0; i < count; ++i) {
        const Pt3D& p = samples[i];
        // The search line runs 500 units to either side of the sample: for a view along (0, 0, -1)
        // and a sample at z = 0 it goes from z = 500 to z = -500.
        std::vector<Pt3D> hits;
        if (!kernel.CurveBodyIntersect(entity, p - direction * 500.0, p + direction * 500.0, 10, &hits) ||
            hits.empty()) {
            Refuse(SPLINE_TEXT_SKETCH_OFF_BODY);
            return nullptr;
        }
        // A body is usually hit on its front and its back; the hit nearest the eye is the side the
        // user sees. With the eye at z = 1000 and hits at z = 20 and z = -20, the distances are
        // 980 and 1020, so z = 20 wins.
        const Pt3D hit = *std::min_element(hits.begin(), hits.end(), [&](const Pt3D& a, const Pt3D& b) {
            return Pt3D_Distance(a, eye) < Pt3D_Distance(b, eye);
        });
        int32_t face = 0;
        // A hit on a solid for which no face is found is skipped without a message. For a surface
        // the face stays 0 throughout, so the test for two faces cannot refuse it.
        if (solid && !kernel.FaceAt(entity, hit, &face))
            continue;
        if (lastFace != -1 && face != lastFace) {
            Refuse(SPLINE_TEXT_SKETCH_TWO_FACES);
            return nullptr;
        }
        projected.push_back(hit);
        lastFace = face;
    }
    if (projected.size() < 2)
        return nullptr;
    // The closing point is the first projected hit and not the first sample, so the stroke closes
    // properly even if its first samples were skipped.
    BSplClass* spline =
        ThroughSpline(Closed(projected.data(), static_cast<int32_t>(projected.size()), closed));
    if (spline == nullptr)
        return nullptr;
    // The spline is deleted only when the port supplies a curve to replace it; otherwise the
    // spline through the hits is itself the result.
    if (CurveClass* onFace = kernel.ProjectCurveOnFace(spline, entity, lastFace)) {
        delete spline;
        return onFace;
    }
    return spline;
}

void spline_SketchOnFace(const std::vector<Pt3D>& samples, EntData* entity, bool closed) {
    // Unlike the free stroke, no minimum number of samples is asked for here: spline_ProjectStroke
    // needs just two usable hits.
    if (gLeaveTool != 0 || samples.empty())
        return;
    CurveClass* curve =
        spline_ProjectStroke(entity, samples.data(), static_cast<int32_t>(samples.size()), closed);
    if (curve != nullptr)
        Commit(curve);
}

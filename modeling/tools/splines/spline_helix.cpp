// The Helix tool (see spline_helix.h).
#include "modeling/tools/splines/spline_helix.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/display/window/window_table.h"
#include "modeling/input/input_event.h"
#include "modeling/math/lines.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/splines/spline_state.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/windows/winevents.h"

namespace {

// In the bar's field order: pitch, diameter, length, taper. The labels and values in
// spline_FillHelixBar and the parsing in spline_HelixBarApply must keep the same order. The helix
// data differs: there taper is r[2] and length r[3].
constexpr uint8_t kKinds[4] = {EDITBAR_LENGTH, EDITBAR_LENGTH, EDITBAR_LENGTH, EDITBAR_ANGLE};

void SetControlHook(AppState::KeyHook hook) {
    if (globals != nullptr)
        globals->SetControlKeyHook(hook);
}

// Leaves r[3], the length, to the callers: a new helix measures it between its points, while the
// bar gives the typed one.
void GiveValues(ACurveClass* helix) {
    const SplineToolState& state = spline_State();
    ACurveData& data = helix->Data();
    data.r[0] = state.helixPitch;
    data.r[1] = state.helixDiameter;
    data.r[2] = state.helixTaper;
    data.s1 = state.helixHanded;
}

// The helix on the axis from p0 to p1, in the model as one command; null
// when it cannot be made.
ACurveClass* MakeHelix(const Pt3D& p0, const Pt3D& p1) {
    SplineToolState& state = spline_State();
    Pt3D u, v;
    Pt3D axis = p1 - p0;
    if (!Pt3D_MakeFrameAxes(axis, &u, &v))
        return nullptr;
    // The start lies half the diameter from the axis, at right angles to it: a diameter of 2 puts
    // it 1 away from p0.
    const Pt3D start = p0 + u * (state.helixDiameter / 2.0);
    auto* helix = new (std::nothrow) ACurveClass();
    if (helix == nullptr)
        return nullptr;
    helix->SetSubType(ACURVE_HELIX);
    GiveValues(helix);
    // A length of 0 in the bar asks for a flat spiral and is kept. Any other length gives way to
    // the distance between the points: with 5 in the bar and points 3 apart, the helix is 3 long.
    helix->Data().r[3] = state.helixLength > 0.0 ? Pt3D_Distance(p0, p1) : 0.0;
    const Pt3D points[3] = {p0, p1, start};
    helix->AssignPts(points, 3);
    // Built before the command is opened, so a helix that cannot be made leaves no trace in the
    // undo list.
    if (helix->Update() == 0) {
        delete helix;
        return nullptr;
    }
    DrawCommand command(SPLINE_TEXT_UNDO_HELIX);
    if (!command.Add(helix)) {
        delete helix;
        return nullptr;
    }
    helix->DrawAs(1);
    state.helixLength = state.helixLength > 0.0 ? Pt3D_Distance(helix->RefPts(0), helix->RefPts(1)) : 0.0;
    // Attached to the bar within its command: typed values change it next.
    spline_FillHelixBar();
    EditBar_SetEntity(helix);
    command.Keep();
    return helix;
}

}  // namespace

void spline_HelixTool() {
    spline_FillHelixBar();
    while (gLeaveTool == 0) {
        InputEvent record(2, 2);
        drawtool_Status(1, SPLINE_TEXT_HELIX_PROMPT);
        spline_SetCurrent(nullptr, false);
        SetControlHook(spline_HelixKeyHook);
        record.input_TrackPoints(INPUT_TRACK_MIN);
        // Continuing goes back to the loop's test, so leaving the tool still reaches the cleanup
        // after the loop.
        if (gLeaveTool != 0 || record.NumPts < 2)
            continue;
        const Pt3D p0 = record.Pts[0];
        const Pt3D p1 = record.Pts[1];
        if (Pt3D_Distance(p0, p1) < DRAWTOOL_SAME_POINT) {
            const std::string text = IString_Text(SPLINE_TEXT_NO_AXIS);
            const std::string title = IString_Text(SPLINE_TEXT_NO_AXIS_TITLE);
            msgbox_Show(1, text.c_str(), title.c_str());
            continue;
        }
        if (MakeHelix(p0, p1) == nullptr) {
            win_Beep();
            continue;
        }
    }
    // The key hook and the bar handler are global and would stay active after the tool if they
    // were not taken off here.
    SetControlHook(nullptr);
    EditBar_Setup(nullptr, true);
}

int16_t spline_HelixKeyHook(int16_t) {
    SplineToolState& state = spline_State();
    const int32_t stamp = drawtool_ControlStamp();
    // A stamp of -1 returns to right-handed. A new press stamp switches to left-handed once and is
    // remembered, so repeated calls during the same press do not set the status again.
    if (stamp == -1) {
        drawtool_Status(5, 0);
        state.helixHanded = 1;
    } else if (drawtool_IsPressStamp(stamp) && stamp != state.helixStampSeen) {
        state.helixStampSeen = stamp;
        drawtool_Status(4, SPLINE_TEXT_LEFT_HANDED);
        state.helixHanded = 0;
    }
    return 0;
}

void spline_FillHelixBar() {
    const SplineToolState& state = spline_State();
    const std::vector<std::string> labels = {
        IString_Text(SPLINE_TEXT_PITCH), IString_Text(SPLINE_TEXT_DIAMETER), IString_Text(SPLINE_TEXT_LENGTH),
        IString_Text(SPLINE_TEXT_TAPER)};
    const double values[4] = {state.helixPitch, state.helixDiameter, state.helixLength, state.helixTaper};
    EditBar_SetValues(4, labels, values, kKinds);
    EditBar_Setup(spline_HelixBarApply, true);
}

int16_t spline_HelixBarApply(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*field*/,
                             int16_t live) {
    double v[4] = {0.0, 0.0, 0.0, 0.0};
    // Text that is no number counts as 0, which is refused for pitch and diameter but means a flat
    // spiral for the length and no taper for the taper.
    for (int i = 0; i < 4; ++i)
        if (std::sscanf(texts[static_cast<std::size_t>(i)].c_str(), "%lf", &v[i]) != 1)
            v[i] = 0.0;
    const double pitch = v[0], diameter = v[1], length = v[2], taper = v[3];
    // The tests are written as negations so that a NaN, which fails any comparison, is refused
    // too.
    if (!(pitch > 0.0) || !(diameter > 0.0) || !(std::abs(taper) < 90.0) || !(length >= 0.0))
        return 0;
    SplineToolState& state = spline_State();
    state.helixPitch = pitch;
    state.helixDiameter = diameter;
    state.helixLength = length;
    state.helixTaper = taper;
    // With pitch 1, a diameter of 2 becomes 3 while 2.5 stays. The bar is filled again to show the
    // changed diameter.
    if (length == 0.0 && diameter <= 2.0 * pitch) {
        // A flat spiral needs a diameter above twice its pitch.
        state.helixDiameter = 3.0 * pitch;
        spline_FillHelixBar();
    }
    // While typing is live only the tool's values change; an existing helix is rebuilt only by the
    // final call.
    if (live != 0)
        return 1;
    EntData* attached = EditBar_GetEntity(true);
    auto* helix = attached != nullptr && attached->Type() == ENT_ACURVE ? dynamic_cast<ACurveClass*>(attached)
                                                                        : nullptr;
    // Without a helix on the bar the values are still accepted and serve the next one drawn.
    if (helix == nullptr || helix->IsSubType(ACURVE_HELIX) == 0)
        return 1;
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
    // Taken before the new values are written, because a refused rebuild is undone from this copy
    // and the helix then updated from it.
    const ACurveData before = helix->Data();
    DrawCommand command(SPLINE_TEXT_UNDO_HELIX_VALUES);
    command.RecordPoints(helix);
    helix->DrawAs(4);
    GiveValues(helix);
    helix->Data().r[3] = state.helixLength;
    if (helix->Update() == 0) {
        // The kernel refused the values: the helix keeps its own.
        helix->Data() = before;
        helix->Update();
        command.Abort();
        helix->DrawAs(1);
        win_Beep();
        return 0;
    }
    command.Keep();
    helix->DrawAs(1);
    spline_FillHelixBar();
    return 1;
}

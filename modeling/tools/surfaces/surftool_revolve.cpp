// The Revolution tool: profiles turned about two points or about an axis
// curve; a typed angle changes the surfaces of the last pass (see surftools.h).
#include <cstdio>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_event.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/surfaces/surftool_internal.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/undo/undolist.h"

// Turns profiles into surfaces of revolution in two loops: one takes many profiles and two tracked
// points, the other one profile and one axis curve. Both loops read gRevolveAngle when they make a
// surface and record what was kept in surftool_LastMade(). The edit bar callback, in place while a
// loop runs, writes a finished angle back to that list, so the list must hold surfaces of the
// present run. The option bar decides which loop runs.
double gRevolveAngle = 360.0;

namespace {

using namespace surftool_detail;

constexpr uint8_t kAboutCurve = 24;
constexpr uint32_t kUndoName = 6199;
// The option bar's tooltips: the axis by two points, the axis curve.
constexpr uint32_t kAboutPointsTip = 6351, kAboutCurveTip = 6352;
constexpr uint32_t kAngleLabel = 623;
constexpr uint8_t kAngleKind = 4;

void ShowAngle() {
    const std::vector<std::string> labels = {IString_Text(kAngleLabel)};
    const double values[1] = {gRevolveAngle};
    const uint8_t kinds[1] = {kAngleKind};
    EditBar_SetValues(1, labels, values, kinds);
    EditBar_Setup(
        [](const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
            // sscanf takes a leading number, so "90x" reads as 90, while text without one gives
            // 0.0.
            double angle = 0.0;
            if (std::sscanf(texts[0].c_str(), "%lf", &angle) != 1)
                angle = 0.0;
            return surftool_RevolveAngleEdited(angle, live);
        },
        false);
}

// Handed to surftool_ChangeLastMade as the step that writes the value. Param[0] is the same slot
// both loops fill when they make a surface.
void SetAngle(ASurfClass& surface, double angle) {
    surface.fields.Param[0] = angle;
}

// The surfaces of one pass in one undo command, one per picked profile.
void MakeRevolutions(const std::vector<EntData*>& profiles, std::vector<EntData*>* made, const Pt3D axis[2]) {
    std::vector<ASurfClass*>& last = surftool_LastMade();
    last.clear();
    DrawCommand command(kUndoName);
    for (EntData* profile : profiles) {
        ASurfClass* surface = NewSurface(SURF_REVOLVED);
        if (surface == nullptr)
            continue;
        surface->AssignPts(axis, 2);
        surface->fields.Param[0] = gRevolveAngle;
        link_Add(profile, surface, LINK_SOR_SURF, 0, LINK_STATE_NORMAL);
        // Three signs must agree before a surface is kept: Update succeeded, a body exists and no
        // failure state was recorded.
        const bool built =
            surface->Update() != 0 && surface->body && surface->fields.FailureState != ASURF_FAILED;
        if (!built || !command.Append(surface)) {
            // The links go before the delete, so that the profile is not left linked to a freed
            // surface.
            link_RemoveAll(surface, 0, 0);
            delete surface;
            continue;
        }
        surface->DrawAs(1);
        last.push_back(surface);
        // Its edge curve joins the model with it.
        for (auto it = made->begin(); it != made->end(); ++it)
            if (*it == profile) {
                // A curve that has joined the model must leave made, because the caller discards
                // whatever is still in it. The erase invalidates the iterator, which is why the
                // loop breaks at once.
                if (command.Append(profile))
                    made->erase(it);
                break;
            }
    }
    command.Keep();
}

}  // namespace

int16_t surftool_RevolveAngleEdited(double angle, int16_t live) {
    // Stored even while typing is live, so the next surface uses it; finished surfaces change only
    // when live is 0.
    gRevolveAngle = angle;
    if (live == 0)
        surftool_ChangeLastMade(kUndoName, SetAngle, angle);
    return 1;
}

void surftool_RevolveAboutPoints() {
    ShowAngle();
    PickRequest request = CurveRequest(1, false, false, true);
    // Emptied on entry, so that an angle typed before the first pass cannot change surfaces of an
    // earlier run.
    surftool_LastMade().clear();
    while (gLeaveTool == 0) {
        std::vector<EntData*> profiles, made;
        if (Pick(request, SURFTOOL_TEXT_PICK)) {
            if (gSelect != nullptr)
                for (const PickResult& pick : gSelect->SelList())
                    if (EntData* p = surftool_InputOf(pick, &made))
                        profiles.push_back(p);
            InputEvent input(2, 2);
            drawtool_Status(1, SURFTOOL_TEXT_AXIS_POINTS);
            input.input_TrackPoints(INPUT_TRACK_MIN);
            if (gLeaveTool == 0 && input.NumPts >= 2) {
                const Pt3D axis[2] = {input.RefPts(0), input.RefPts(1)};
                // Two equal points give no direction for an axis, so the pass ends with a status
                // text.
                if (drawtool_SamePoint(axis[0], axis[1]))
                    drawtool_Status(1, SURFTOOL_TEXT_NO_PLANE);
                else
                    MakeRevolutions(profiles, &made, axis);
            }
        }
        surftool_DiscardEdgeCurves(&made);
        selection_Port().DeselectAll(true);
        // A pass that stops before MakeRevolutions leaves the list alone, so the surfaces of the
        // previous pass are selected again.
        for (ASurfClass* s : surftool_LastMade())
            if (gSelect != nullptr)
                gSelect->Select(s, false, 1, true);
    }
    EditBar_Setup(nullptr, false);
}

void surftool_RevolveAboutCurve() {
    ShowAngle();
    surftool_LastMade().clear();
    PickRequest request = CurveRequest(1, false, false, false);
    request.maximumCount = 1;
    ASurfClass* previous = nullptr;
    while (gLeaveTool == 0) {
        if (previous != nullptr)
            EditBar_SetEntity(previous);
        std::vector<EntData*> made;
        EntData* profile = nullptr;
        EntData* axis = nullptr;
        if (Pick(request, SURFTOOL_TEXT_PICK)) {
            profile = surftool_InputOf(gSelect->SelList().front(), &made);
            // Cleared between the picks so that front() of the second list is the axis and not the
            // profile again.
            selection_Port().DeselectAll(true);
            if (profile != nullptr && Pick(request, SURFTOOL_TEXT_PICK_AXIS))
                axis = surftool_InputOf(gSelect->SelList().front(), &made);
        }
        if (profile != nullptr && axis != nullptr && axis != profile) {
            if (ASurfClass* surface = NewSurface(kAboutCurve)) {
                surface->fields.Param[0] = gRevolveAngle;
                // Profile and axis get the same link type, so just the order tells them apart:
                // profile first, axis second.
                link_Add(profile, surface, LINK_SOR_SURF, 0, LINK_STATE_NORMAL);
                link_Add(axis, surface, LINK_SOR_SURF, 0, LINK_STATE_NORMAL);
                if (surftool_Commit(surface, &made, kUndoName)) {
                    previous = surface;
                    surftool_LastMade() = {surface};
                } else {
                    // After a failed commit the edit bar is not given a surface again, though
                    // surftool_LastMade() still holds the last good one.
                    previous = nullptr;
                }
            }
        }
        surftool_DiscardEdgeCurves(&made);
        selection_Port().DeselectAll(true);
    }
    EditBar_Setup(nullptr, false);
}

void surftool_Revolution() {
    int16_t pictures[2] = {146, 145};
    const uint32_t tips[2] = {kAboutPointsTip, kAboutCurveTip};
    // The lambda captures nothing, as it has to convert to the plain function pointer that
    // surftool_OptionBar takes.
    surftool_OptionBar(&LastREVSelect, pictures, tips, [](uint8_t option) {
        if (option == 1)
            surftool_RevolveAboutCurve();
        else
            surftool_RevolveAboutPoints();
    });
}

// The Swept1, Swept2, Swept3 and Tube tools: surfaces swept along a vector,
// along a path, between two rails, and tubes about a path (see surftools.h).
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/curveutils/curve_chains.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_event.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/surfaces/surftool_internal.h"
#include "modeling/tools/surfaces/surftools.h"

// Sweeps profiles along a vector, along a path or between two rails, and lays tubes about a path.
// Each tool loops until gLeaveTool is set: it picks inputs, fills the fields of a new surface,
// links the inputs in a fixed order and commits the surface with the edge curves made on the way.
// The vector and tube tools share surftool_Defaults() with their edit bar callbacks, so a typed
// value reaches both finished surfaces and later ones. The rail tool shares its stage and stretch
// state with a Control key handler that can act between its picks.
int16_t gRailStretch = 0;
// 0 while the profiles are picked, then 1 and 2 for the rails. The loop sets it and the key
// handler reads it to show the prompt that fits the pick under way.
int16_t gRailStage = 0;

namespace {

using namespace surftool_detail;

constexpr uint8_t kSweepExtrude = 28;
constexpr uint8_t kTwoRail = 23;
constexpr uint8_t kTubeSpatial = 32;
constexpr int16_t kSeveralProfiles = 3;
constexpr int kMarkerArrow = 12;
constexpr double kChainGap = 0.0001;
// A point farther than this from the path is not taken as a point on it.
constexpr double kOnPath = 0.001;
constexpr uint8_t kStyleList = 60, kEndList = 63;
constexpr uint32_t kMethodHelp = 1044;
// Texts.
constexpr uint32_t kSwept1Undo = 6200, kSwept2Undo = 6201, kSwept3Undo = 6202, kTubeUndo = 6203;
constexpr uint32_t kVectorPrompt = 6210, kOriginPrompt = 6217, kPortionPrompt = 6218, kStopPrompt = 6221;
constexpr uint32_t kPathPrompt = 6354;
// The rail prompts, plain and with Control held (the profiles stretch).
constexpr uint32_t kRailPrompt[2] = {6347, 6348};
constexpr uint32_t kStretchRailPrompt[2] = {6349, 6350};
constexpr uint32_t kDiameterLabel = 378;

double Read(const std::string& text) {
    // Text without a leading number counts as 0, which the callbacks treat as any typed zero: a
    // zero vector changes no surface and a zero diameter is refused.
    double v = 0.0;
    return std::sscanf(text.c_str(), "%lf", &v) == 1 ? v : 0.0;
}

// Each pick's input: groups become their curve members, edge picks edge curves.
std::vector<EntData*> PickedInputs(std::vector<EntData*>* made) {
    std::vector<EntData*> out;
    // No selection and a selection without usable picks look the same to the caller: an empty
    // list.
    if (gSelect == nullptr)
        return out;
    for (const PickResult& pick : gSelect->SelList()) {
        if (GroupClass* g = group_Of(pick.entity)) {
            for (EntData* m : g->LiveMembers())
                if (m->Category() == 1)
                    out.push_back(m);
        } else if (EntData* e = surftool_InputOf(pick, made)) {
            out.push_back(e);
        }
    }
    return out;
}

// The surface joins the model in one command with the edge curves and the
// origin marker it uses; not built, everything it was given goes.
bool CommitWith(ASurfClass* surface, SurfInputs* made, EntData* marker, uint32_t undoName) {
    // Must come before the commit, so that the marker shares the fate of the edge curves in made.
    if (marker != nullptr)
        made->push_back(marker);
    return surftool_Commit(surface, made, undoName);
}

// ---- Swept1 ----

void ShowSweepVector(const Pt3D& v) {
    SurfToolDefaults& d = surftool_Defaults();
    // Stores the vector as the default as well as showing it, so the next run of the tool starts
    // from the last one used.
    d.sweepVector = v;
    d.sweepLength = v.Length();
    const std::vector<std::string> labels = {IString_Text(150), IString_Text(151), IString_Text(152),
                                             IString_Text(236)};
    const double values[4] = {v.x, v.y, v.z, d.sweepLength};
    const uint8_t kinds[4] = {8, 9, 10, 11};
    EditBar_SetValues(4, labels, values, kinds);
    // Field 3 is the length, the one field that surftool_SweepVectorEdited treats differently from
    // the components.
    EditBar_SetActiveField(3);
}

void SetSweep(ASurfClass& s, double length) {
    // The callback carries a single number, the length, so the direction comes from the defaults.
    // sweepVector must therefore be stored before surftool_ChangeLastMade is called.
    Pt3D dir = surftool_Defaults().sweepVector;
    dir.Normalize();
    s.fields.FirstAxis = dir;
    s.fields.Param[0] = length;
}

bool IsCircleProfile(const EntData* e) {
    const uint8_t sub = e->IsSubType();
    return e->Type() == ENT_CIRCLE && (sub == 1 || sub == 2 || sub == 3 || sub == 7);
}

// ---- Swept2 ----

int16_t MapStyle(uint8_t style) {
    // Turns the choice in the bar into the stored style: 1 stays 1, 2 becomes 0 and 3 becomes 2.
    // Other values pass unchanged. The stored 0 is the style that asks for an origin point.
    switch (style) {
        case 1:
            return 1;
        case 2:
            return 0;
        case 3:
            return 2;
        default:
            return style;
    }
}

EntData* PickStop() {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    request.minimumCount = 1;
    request.startFromSelection = 0;
    // Null means that the pick was given up or the tool left; the sweep is then linked without a
    // stop.
    if (!Pick(request, kStopPrompt))
        return nullptr;
    return gSelect->SelList().front().entity;
}

// ---- Swept3 ----

// The prompt of the pick stage: the profiles, then the first and second rail.
uint32_t RailPrompt(bool stretch) {
    // Checked before the subtraction below, which would turn stage 0 into a huge index.
    if (gRailStage < 1 || gRailStage > 2)
        return SURFTOOL_TEXT_PICK;
    const size_t rail = static_cast<size_t>(gRailStage - 1);
    return stretch ? kStretchRailPrompt[rail] : kRailPrompt[rail];
}

// The stamp of the Control press already answered, or -1 when there is none.
int32_t g_controlSeen = -1;

}  // namespace

void surftool_ShowSweepVector(const Pt3D& v) {
    ShowSweepVector(v);
}

int16_t surftool_SweepVectorEdited(const std::vector<double>& values, int16_t field, int16_t live) {
    // All four fields are needed; a shorter list is ignored and the defaults stay.
    if (values.size() < 4)
        return 1;
    SurfToolDefaults& d = surftool_Defaults();
    const Pt3D v(values[0], values[1], values[2]);
    d.sweepVector = v;
    // A typed length wins over that of the vector, while editing a component recomputes it. With
    // (3, 0, 4) and 10 typed in field 3 the length is 10; with x changed to 0 instead, it is 4.
    d.sweepLength = field == 3 ? values[3] : v.Length();
    // The defaults above are stored in any case, but surfaces wait for a finished edit. A zero
    // vector has no direction to normalise, and a typed length of 0 would leave nothing to sweep.
    if (live != 0 || (v.x == 0 && v.y == 0 && v.z == 0) || (field == 3 && values[3] == 0))
        return 1;
    const double length = d.sweepLength;
    if (surftool_ChangeLastMade(kSwept1Undo, SetSweep, length)) {
        Pt3D unit = v;
        unit.Normalize();
        // Brings the components into line with the length: (3, 0, 4) with length 10 has the unit
        // (0.6, 0, 0.8), so the bar then shows (6, 0, 8) and 10. It is skipped when no surface was
        // changed.
        ShowSweepVector(unit * length);
    }
    return 1;
}

ASurfClass* surftool_MakeVectorSweep(const Pt3D points[2]) {
    // Takes the profiles from the current selection, so it has to run before the caller deselects.
    std::vector<EntData*> made;
    std::vector<EntData*> profiles = PickedInputs(&made);
    if (profiles.empty()) {
        surftool_DiscardEdgeCurves(&made);
        return nullptr;
    }
    bool allCurves = true;
    for (EntData* p : profiles)
        allCurves = allCurves && p->Category() == 1;
    // Sorting joins curves end to end, so it is tried just when there are several and all are
    // curves; a mixed list keeps the picked order.
    if (allCurves && profiles.size() > 1) {
        kelList in, out;
        for (EntData* p : profiles)
            in.Add(p);
        curve_SortChain(&in, &out, kChainGap, 0);
        profiles.clear();
        for (int32_t i = 0; i < out.GetCount(); ++i)
            profiles.push_back(static_cast<EntData*>(out.GetAt(i)));
    }
    ASurfClass* surface = NewSurface(kSweepExtrude);
    if (surface == nullptr) {
        surftool_DiscardEdgeCurves(&made);
        return nullptr;
    }
    const Pt3D v = points[1] - points[0];
    // FirstAxis gets the whole vector here and a unit vector in SetSweep, so the sweep length is
    // to be read from Param[0].
    surface->fields.FirstAxis = v;
    surface->fields.Param[0] = v.Length();
    bool reverse = false;
    for (EntData* p : profiles) {
        link_Add(p, surface, LINK_SWEEP_SURF, 0, LINK_STATE_NORMAL);
        // One circle profile of the listed subtypes is enough to set the flag, which holds for the
        // whole surface and not for a single profile.
        reverse = reverse || IsCircleProfile(p);
    }
    surface->fields.Reversed = reverse ? 1 : 0;
    if (!surftool_Commit(surface, &made, kSwept1Undo))
        return nullptr;
    // Recorded only after the commit, so a failed sweep leaves the previous one open to edits in
    // the bar.
    surftool_LastMade() = {surface};
    ShowSweepVector(v);
    return surface;
}

void surftool_Swept1() {
    surftool_LastMade().clear();
    // The fields are filled before the callback is installed below.
    ShowSweepVector(surftool_Defaults().sweepVector);
    EditBar_Setup(
        [](const EditBarTexts& t, const uint8_t*, int16_t field, int16_t live) {
            return surftool_SweepVectorEdited({Read(t[0]), Read(t[1]), Read(t[2]), Read(t[3])}, field, live);
        },
        false);
    PickRequest request = CurveRequest(1, false, false, true);
    while (gLeaveTool == 0) {
        // Curves selected before the pass are its profiles.
        request.startFromSelection = gSelect != nullptr && gSelect->Count() > 0 ? 1 : 0;
        if (Pick(request, SURFTOOL_TEXT_PICK)) {
            InputEvent input(2, 2);
            drawtool_Status(1, kVectorPrompt);
            input.input_TrackPoints(INPUT_TRACK_MIN);
            if (gLeaveTool == 0 && input.NumPts >= 2) {
                const Pt3D points[2] = {input.RefPts(0), input.RefPts(1)};
                // Equal points give a zero vector, which has no direction; the pass ends with a
                // beep and makes nothing.
                if (drawtool_SamePoint(points[0], points[1]))
                    beep_Port().win_Beep();
                else
                    surftool_MakeVectorSweep(points);
            }
        }
        selection_Port().DeselectAll(true);
        for (ASurfClass* s : surftool_LastMade())
            if (gSelect != nullptr)
                gSelect->Select(s, false, 1, true);
    }
    EditBar_Setup(nullptr, false);
}

// Makes a hidden point that is linked to the surface but not yet in the model. The caller owns it
// and must pass it on with the surface, as CommitWith does. Null means that no surface was given
// or memory ran out.
EntData* surftool_MakeOriginMarker(ASurfClass* surface, const Pt3D& point) {
    if (surface == nullptr)
        return nullptr;
    auto* marker = new (std::nothrow) PointClass(point);
    if (marker == nullptr)
        return nullptr;
    marker->AssignPts(&point, 1);
    marker->Update();
    marker->Flags().hiddenState = 1;
    marker->Pen().SetArrowStartStyle(kMarkerArrow);
    link_Add(marker, surface, LINK_ORIGIN_MARKER, 0, LINK_STATE_NORMAL);
    return marker;
}

void surftool_PathSweepPass(uint8_t styleValue, uint8_t end) {
    // Only the style is translated; end is used as the bar gives it, where 2 asks for a stop
    // entity and 3 for a portion of the path.
    const int16_t style = MapStyle(styleValue);
    PickRequest request = CurveRequest(1, false, false, true);
    request.maximumCount = 1;
    while (gLeaveTool == 0) {
        std::vector<EntData*> made;
        EntData* profile = nullptr;
        EntData* path = nullptr;
        if (Pick(request, SURFTOOL_TEXT_PICK)) {
            profile = surftool_InputOf(gSelect->SelList().front(), &made);
            if (profile != nullptr && Pick(request, kPathPrompt))
                path = surftool_InputOf(gSelect->SelList().back(), &made);
        }
        Pt3D origin, portion[2];
        bool ok = gLeaveTool == 0 && profile != nullptr && path != nullptr && path != profile;
        // Each further question is asked only while ok holds, and leaving during one makes the
        // later ones fall away.
        if (ok && style == 0) {
            InputEvent input(1, 1);
            drawtool_Status(1, kOriginPrompt);
            input.input_TrackPoints(INPUT_TRACK_MIN);
            ok = gLeaveTool == 0 && input.NumPts >= 1;
            if (ok)
                origin = input.RefPts(0);
        }
        if (ok && end == 3) {
            InputEvent input(2, 2);
            drawtool_Status(1, kPortionPrompt);
            input.input_TrackPoints(INPUT_TRACK_MIN);
            ok = gLeaveTool == 0 && input.NumPts >= 2;
            if (ok) {
                portion[0] = input.RefPts(0);
                portion[1] = input.RefPts(1);
            }
        }
        // Made after the point input is complete, so leaving the tool while points are asked for
        // has no surface to clean up.
        ASurfClass* surface = ok ? NewSurface(SURF_SWEPT) : nullptr;
        if (surface != nullptr) {
            if (end == 3) {
                // The points must be on the surface first, as surftool_SetSweepPortion reads them
                // back from it and does nothing with fewer than two.
                surface->AssignPts(portion, 2);
                surftool_SetSweepPortion(surface, path);
            }
            surface->fields.ShortParam1 = style;
            surface->fields.ShortParam2 = end;
            // Profile, path and stop share one link type and are told apart by order, so the stop
            // has to be linked last. The origin marker has a type of its own.
            link_Add(profile, surface, LINK_SWEEP_SURF, 0, LINK_STATE_NORMAL);
            link_Add(path, surface, LINK_SWEEP_SURF, 0, LINK_STATE_NORMAL);
            if (end == 2)
                if (EntData* stop = PickStop())
                    link_Add(stop, surface, LINK_SWEEP_SURF, 0, LINK_STATE_NORMAL);
            // The marker joins the model with the sweep, in its command, and goes with it.
            EntData* marker = style == 0 ? surftool_MakeOriginMarker(surface, origin) : nullptr;
            CommitWith(surface, &made, marker, kSwept2Undo);
        }
        surftool_DiscardEdgeCurves(&made);
        selection_Port().DeselectAll(true);
    }
    if (globals != nullptr)
        globals->SetControlKeyHook(nullptr);
}

void surftool_SetSweepPortion(ASurfClass* surface, EntData* path) {
    auto* curve = dynamic_cast<CurveClass*>(path);
    if (surface == nullptr || curve == nullptr || surface->NumDefPts() < 2)
        return;
    // Turns the two points into path parameters in Param[4] and Param[5]. A first point 0.0004 off
    // the path whose foot lies at t = 0.25 gives Param[4] = 0.25; one 0.01 off leaves the slot as
    // it was. The order is that of picking, so 0.8 followed by 0.2 is not swapped.
    for (int32_t i = 0; i < 2; ++i) {
        Pt3D foot, tangent;
        double t = 0.0;
        const Pt3D p = surface->RefPts(i);
        if (curve->ClosestPoint(1, p, &foot, &tangent, &t) && Pt3D_Distance(foot, p) < kOnPath)
            surface->fields.Param[4 + i] = t;
    }
}

void surftool_Swept2() {
    DataEntryBar* bar = gDataEntryBar;
    const std::string help = IString_Text(kMethodHelp);
    if (bar != nullptr) {
        bar->Reset();
        bar->SetField(ENTRYBAR_CHOICE, 0, 1, gLastStyleSelect, kStyleList, "", help.c_str());
        bar->SetField(ENTRYBAR_CHOICE, 1, 1, gLastTermSelect, kEndList, "", help.c_str());
        bar->ClearFocus();
        bar->Draw();
    }
    while (gLeaveTool == 0) {
        if (bar != nullptr) {
            bar->Draw();
            // Started from the remembered choices, so a field that yields no value keeps its last
            // one.
            double style = gLastStyleSelect, end = gLastTermSelect;
            bar->GetField(0, &style, nullptr);
            bar->GetField(1, &end, nullptr);
            gLastStyleSelect = static_cast<uint8_t>(style);
            gLastTermSelect = static_cast<uint8_t>(end);
        }
        // Style 3 does not go with a portion of the path. The end falls back to 1 and no pass runs
        // in this round; the bar must be changed too, or the next round would read 3 from it
        // again.
        if (gLastStyleSelect == 3 && gLastTermSelect == 3) {
            gLastTermSelect = 1;
            if (bar != nullptr)
                bar->SetFieldValue(1, 1, nullptr);
        } else {
            surftool_PathSweepPass(gLastStyleSelect, gLastTermSelect);
        }
        input_CheckCancel();
    }
    if (bar != nullptr)
        bar->Close();
}

int16_t surftool_Swept3ControlKey(int16_t event) {
    const int32_t state = drawtool_ControlStamp();
    // The first branch returns to plain rails. The second acts once for each new stamp: with
    // stamps 41, 41 and 0 the first turns stretching on and shows its prompt, the second does
    // nothing and the third turns it off again.
    if ((event == 0 && state == -1) || state == 0) {
        drawtool_Status(1, RailPrompt(false));
        gRailStretch = 0;
        g_controlSeen = -1;
    } else if (state != g_controlSeen) {
        drawtool_Status(1, RailPrompt(true));
        g_controlSeen = state;
        gRailStretch = 1;
    }
    return 0;
}

void surftool_Swept3() {
    if (globals != nullptr)
        globals->SetControlKeyHook(surftool_Swept3ControlKey);
    // Reset on entry to the tool but not between passes, so the state left by the last key event
    // carries over to the next surface.
    gRailStretch = 0;
    while (gLeaveTool == 0) {
        gRailStage = 0;
        std::vector<EntData*> made, profiles;
        EntData* rails[2] = {nullptr, nullptr};
        PickRequest request = CurveRequest(1, false, false, true);
        bool ok = Pick(request, SURFTOOL_TEXT_PICK);
        if (ok) {
            // A group goes in whole as one profile, unlike in PickedInputs, which splits it into
            // its curves.
            for (const PickResult& pick : gSelect->SelList())
                if (EntData* e = pick.entity; group_Of(e) != nullptr)
                    profiles.push_back(e);
                else if (EntData* input = surftool_InputOf(pick, &made))
                    profiles.push_back(input);
            PickRequest railRequest = CurveRequest(1, false, false, false);
            railRequest.maximumCount = 1;
            for (int r = 0; r < 2 && ok; ++r) {
                gRailStage = static_cast<int16_t>(r + 1);
                // Cleared before each rail so that front() is the rail just picked and not a
                // profile or the first rail.
                selection_Port().DeselectAll(true);
                ok = Pick(railRequest, RailPrompt(gRailStretch != 0));
                if (ok)
                    rails[r] = surftool_InputOf(gSelect->SelList().front(), &made);
            }
        }
        selection_Port().DeselectAll(true);
        if (ok && rails[0] != nullptr && rails[1] != nullptr && !profiles.empty()) {
            if (ASurfClass* surface = NewSurface(kTwoRail)) {
                // Read after the last pick, so the state of the Control key at that moment
                // decides, not the one when the profiles were picked.
                surface->fields.ShortParam2 = gRailStretch;
                // All inputs share one link type, so the order is fixed: first rail, second rail,
                // then the profiles in the order picked.
                link_Add(rails[0], surface, LINK_SWEEP_SURF, 0, LINK_STATE_NORMAL);
                link_Add(rails[1], surface, LINK_SWEEP_SURF, 0, LINK_STATE_NORMAL);
                LinkAll(profiles, surface, LINK_SWEEP_SURF);
                // Set the same for one profile as for several.
                surface->fields.ShortParam1 = kSeveralProfiles;
                if (surftool_Commit(surface, &made, kSwept3Undo) && gSelect != nullptr)
                    gSelect->Select(surface, false, 1, true);
            }
        }
        surftool_DiscardEdgeCurves(&made);
    }
    // Leaves the hook alone if another handler has taken its place.
    if (globals != nullptr && globals->GetControlKeyHook() == surftool_Swept3ControlKey)
        globals->SetControlKeyHook(nullptr);
}

// ---- Tube ----

int16_t surftool_TubeDiameterEdited(double diameter, int16_t live) {
    if (diameter <= 0.0) {
        // No tube has a diameter of zero or less: refused, the radius kept.
        if (live == 0)
            beep_Port().win_Beep();
        return 1;
    }
    // The bar works in diameters and the surface in radii: 10 typed is stored as 5, here and in
    // Param[0]. It is kept during live typing as well, for the next tube.
    surftool_Defaults().tubeRadius = diameter / 2.0;
    if (live != 0)
        return 1;
    auto* tube = dynamic_cast<ASurfClass*>(EditBar_GetEntity(true));
    // The bar may show nothing or some other entity; only the two tube kinds have a radius in
    // Param[0] that may be overwritten here.
    if (tube == nullptr || (tube->IsSubType() != SURF_TUBE && tube->IsSubType() != kTubeSpatial))
        return 1;
    // surftool_ChangeLastMade works on the last-made list, so the list is lent to this one tube
    // and then restored. kept has to be a copy, since a reference would be overwritten by the
    // assignment below.
    const std::vector<ASurfClass*> kept = surftool_LastMade();
    surftool_LastMade() = {tube};
    surftool_ChangeLastMade(
        kTubeUndo, [](ASurfClass& s, double r) { s.fields.Param[0] = r; }, diameter / 2.0);
    surftool_LastMade() = kept;
    return 1;
}

void surftool_Tube() {
    const std::vector<std::string> labels = {IString_Text(kDiameterLabel)};
    const double values[1] = {2.0 * surftool_Defaults().tubeRadius};
    const uint8_t kinds[1] = {11};
    EditBar_SetValues(1, labels, values, kinds);
    EditBar_Setup([](const EditBarTexts& t, const uint8_t*, int16_t,
                     int16_t live) { return surftool_TubeDiameterEdited(Read(t[0]), live); },
                  false);
    PickRequest request = CurveRequest(1, false, false, true);
    request.maximumCount = 1;
    ASurfClass* last = nullptr;
    while (gLeaveTool == 0) {
        // An undo between passes may have taken the last tube out of the model, so it is offered
        // for editing only while it is live.
        if (last != nullptr && last->Flags().DeleteState() == ENT_LIVE)
            EditBar_SetEntity(last);
        std::vector<EntData*> made;
        if (Pick(request, SURFTOOL_TEXT_PICK)) {
            EntData* path = surftool_InputOf(gSelect->SelList().front(), &made);
            // Only a curve that does not lie in a plane takes the spatial kind; inputs of other
            // categories are not tested and get SURF_TUBE.
            const bool spatial = path != nullptr && path->Category() == 1 && curve_IsPlanar(path) == 0;
            ASurfClass* surface = path != nullptr ? NewSurface(spatial ? kTubeSpatial : SURF_TUBE) : nullptr;
            if (surface != nullptr) {
                surface->fields.Param[0] = surftool_Defaults().tubeRadius;
                link_Add(path, surface, LINK_TUBE_SURF, 0, LINK_STATE_NORMAL);
                // Null after a failed commit, so the next pass does not touch a surface that was
                // not kept.
                last = surftool_Commit(surface, &made, kTubeUndo) ? surface : nullptr;
            }
        }
        surftool_DiscardEdgeCurves(&made);
        selection_Port().DeselectAll(true);
    }
    EditBar_Setup(nullptr, false);
}

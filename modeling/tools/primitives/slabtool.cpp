// The slab tool (see prim_tools.h).
#include <cstdio>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/appstate.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_track.h"
#include "modeling/math/outline.h"
#include "modeling/math/ptseq.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/primitives/prim_frame.h"
#include "modeling/tools/primitives/prim_tools.h"

namespace {

// Turns picked outlines into slabs of the remembered thickness and draft angle, one per pass,
// until the leave flag is raised. slabtool_Run shows the two values in the edit bar, then sends
// each set of picked points through slabtool_Outline and sweeps the result. Typed values come back
// through slabtool_OnValues, which writes the same shared sizes the run reads and also changes the
// slab made last. The key hook is set for the length of the run only.
constexpr uint32_t kLabelThickness = 1139, kLabelDraft = 1030;
constexpr uint32_t kPrompt = 1140;
constexpr uint32_t kUndoPicked = 1138, kUndoChange = 1137;
constexpr uint8_t kKindAngle = 4;

std::vector<std::string> Labels() {
    return {IString_Text(kLabelThickness), IString_Text(kLabelDraft)};
}

// Null kinds means the run itself fills the bar, as a length and an angle; the value handler
// passes on the kinds it was given.
void ShowValues(double thickness, double draft, const uint8_t* kinds) {
    const double values[2] = {thickness, draft};
    const uint8_t own[2] = {PRIM_KIND_LENGTH, kKindAngle};
    EditBar_SetValues(2, Labels(), values, kinds != nullptr ? kinds : own);
}

}  // namespace

// The key value is ignored, so whichever key reaches the hook ends the outline.
int16_t slabtool_OnKey(int32_t) {
    input_SetInputEnded(1);
    return 1;
}

std::vector<Pt3D> slabtool_Outline(const Pt3D* points, int count) {
    std::vector<Pt3D> outline(points, points + (count > 0 ? count : 0));
    // From the fourth point on, every point onto the plane of the first three.
    if (outline.size() >= 4) {
        // The normal is taken at the second point. For (0,0,0), (1,0,0), (1,1,0) it is (0,0,1), so
        // a fourth point (0,1,5) moves to (0,1,0). Three points on one line give no normal, and
        // the points then stay as picked.
        Pt3D n = (outline[2] - outline[1]) ^ (outline[0] - outline[1]);
        if (n.Normalize())
            for (size_t i = 3; i < outline.size(); ++i)
                outline[i] = outline[i] - n * ((outline[i] - outline[0]) * n);
    }
    // Duplicates are dropped after the flattening, because two points that differ only along the
    // normal coincide once they lie in the plane.
    int kept = 0;
    if (!outline.empty() && Pt3D_RemoveDuplicates(outline.data(), static_cast<int>(outline.size()), &kept))
        outline.resize(static_cast<size_t>(kept));
    // Room for the closing copy of the first point.
    outline.reserve(outline.size() + 1);
    return outline;
}

void slabtool_Run() {
    PrimToolSizes& s = primtool_Sizes();
    // Done once, so that a later run keeps the thickness the user typed.
    if (s.slabFirstUse) {
        s.slabFirstUse = false;
        s.slabThickness = drawtool_MetricStart(s.slabThickness);
    }
    ShowValues(s.slabThickness, s.slabDraft, nullptr);
    EditBar_Setup(slabtool_OnValues, true);
    if (app_State() != nullptr)
        app_State()->SetKeyEventHook(slabtool_OnKey);
    while (gLeaveTool == 0) {
        primtool_Prompt(kPrompt);
        InputEvent input(3, SLAB_MAX_POINTS);
        input.SecondaryEnds = 1;
        input.input_TrackPointsCount(INPUT_TRACK_KEY);
        // An empty pick ends the tool only when a window request is waiting; otherwise the loop
        // just prompts again.
        if (input.NumPts < 1 && gLeaveTool == 0 && globals != nullptr && globals->WindowRequest > 0)
            gLeaveTool = 1;
        if (gLeaveTool != 0 || input.NumPts < 1 || input.Pts == nullptr)
            continue;
        const std::vector<Pt3D> outline = slabtool_Outline(input.Pts, input.NumPts);
        Pt3D normal;
        // An outline that yields no normal has no direction to be swept along, so it is dropped
        // and the next one asked for.
        if (gLeaveTool != 0 ||
            !GEOM_PolylineNormal(outline.data(), static_cast<int>(outline.size()), &normal))
            continue;
        // The sizes are read here and not before the picking, so values typed while the points
        // were picked already apply to this slab.
        auto* slab = new SlabClass(outline, s.slabThickness, s.slabDraft);
        primtool_Accept(slab, kUndoPicked);
    }
    primtool_EndRun();
    // Left in place, the hook would go on ending inputs after this tool is gone.
    if (app_State() != nullptr)
        app_State()->SetKeyEventHook(nullptr);
}

int16_t slabtool_OnValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    double v[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
        if (std::sscanf(texts[static_cast<size_t>(i)].c_str(), "%lf", &v[i]) != 1)
            v[i] = 0;
    // Stored before the flag and target tests, so the next slab uses these values even when no
    // slab is changed now. A text that does not start with a number counts as 0.
    s.slabThickness = v[0];
    s.slabDraft = v[1];
    if (flag != 0)
        return 0;
    SolidClass* slab = primtool_Target();
    if (slab == nullptr || slab->IsSubType() != solidsub::slab)
        return 0;
    PrimTypedSet set(kUndoChange, kUndoChange, slab, nullptr);
    slab->data.D1 = v[0];
    slab->data.D2 = v[1];
    set.Finish();
    // Shown from the solid after Finish, so the bar agrees with what the slab holds.
    ShowValues(slab->data.D1, slab->data.D2, kinds);
    return 0;
}

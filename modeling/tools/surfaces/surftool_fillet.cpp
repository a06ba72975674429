// The Fillet tool: a kernel fillet surface of the typed radius between two
// picked faces of surfaces or solids; with Control held while picking, the
// two sources are hidden in the fillet's own undo command (see
// surftool_features.h).
#include <algorithm>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/editbar/editbar.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/surfaces/surftool_features.h"
#include "modeling/tools/surfaces/surftool_internal.h"
#include "modeling/tools/surfaces/surftools.h"

namespace {

// Runs a loop that takes two face picks at a time and turns them into a fillet surface linked to
// both sources. The bar callback and the Control key hook feed surftool_MakeFillet through the
// remembered radius and gFilletControlOption, so what is typed or held before a pick shapes the
// next fillet. The newest live fillet is attached to the bar on each pass, which is how
// surftool_FilletEdited finds the one to rebuild.
int32_t g_controlSeen = -1;

void ShowRadius(double radius) {
    const std::vector<std::string> labels = {IString_Text(SURFFEAT_TEXT_RADIUS)};
    const double values[1] = {radius};
    const uint8_t kinds[1] = {11};
    EditBar_SetValues(1, labels, values, kinds);
}

void RemoveHook() {
    // Another tool's hook is left in place; only this one is removed.
    if (globals != nullptr && globals->GetControlKeyHook() == surftool_FilletControlKey)
        globals->SetControlKeyHook(nullptr);
}

}  // namespace

// Each face id goes with the point and entity of the same pick, so the two groups of arguments may
// be swapped only as a whole. Null comes back for a missing entity and for a fillet that does not
// build.
ASurfClass* surftool_MakeFillet(EntData* first, int32_t face1, const Pt3D& at1, EntData* second,
                                int32_t face2, const Pt3D& at2) {
    if (first == nullptr || second == nullptr)
        return nullptr;
    ASurfClass* fillet = surftool_detail::NewSurface(SURF_FILLET);
    if (fillet == nullptr)
        return nullptr;
    const Pt3D at[2] = {at1, at2};
    // The pick points travel with the fillet as its own points, in the order of the face ids
    // below.
    fillet->AssignPts(at, 2);
    ASurfFields& f = fillet->fields;
    f.Param[0] = surftool_Defaults().filletRadius;
    f.Param[2] = face1;
    f.Param[3] = face2;
    f.ShortParam1 = gFilletControlOption;
    // Two faces of one solid give first == second; the solid is then linked twice, once for each
    // pick.
    link_Add(first, fillet, LINK_FILLET_SURF, 0, LINK_STATE_NORMAL);
    link_Add(second, fillet, LINK_FILLET_SURF, 0, LINK_STATE_NORMAL);
    std::vector<EntData*> hide;
    // The list stays empty without the option. A source that was picked twice is listed once.
    if (gFilletControlOption == 1) {
        hide.push_back(first);
        if (second != first)
            hide.push_back(second);
    }
    // Sources are hidden only after the fillet has built and joined the model, so a failed fillet
    // leaves them visible.
    return surffeat_Commit(fillet, SURFFEAT_TEXT_FILLET_UNDO, &hide) ? fillet : nullptr;
}

// The radius is remembered even while `live` is nonzero; the attached fillet is rebuilt only when
// it is 0.
int16_t surftool_FilletEdited(double radius, int16_t live) {
    surftool_Defaults().filletRadius = radius;
    ASurfClass* fillet = surffeat_AttachedSurface(SURF_FILLET);
    if (live != 0 || fillet == nullptr)
        return live;
    // On refusal the old fields are back before Param[0] is read. With 5 typed over a radius of 2,
    // the fillet, the remembered radius and the bar all return to 2.
    if (!surffeat_Change(fillet, SURFFEAT_TEXT_FILLET_CHANGE,
                         [radius](ASurfFields& f) { f.Param[0] = f.Param[1] = radius; })) {
        // Refused: the fillet keeps its last good radius, and so does the bar.
        surftool_Defaults().filletRadius = fillet->fields.Param[0];
        ShowRadius(fillet->fields.Param[0]);
    }
    return live;
}

int16_t surftool_FilletControlKey(int16_t event) {
    const int32_t state = drawtool_ControlStamp();
    // Stamp 0, or stamp -1 with event 0, ends the option and clears its status text; any other
    // stamp switches it on only when it differs from the last one seen.
    if ((event == 0 && state == -1) || state == 0) {
        drawtool_Status(4, 0);
        gFilletControlOption = 0;
    } else if (state != g_controlSeen) {
        g_controlSeen = state;
        gFilletControlOption = 1;
        drawtool_Status(4, SURFFEAT_TEXT_FILLET_OPTION);
    }
    return 0;
}

void surftool_Fillet() {
    ShowRadius(surftool_Defaults().filletRadius);
    EditBar_Setup(
        [](const EditBarTexts& t, const uint8_t*, int16_t, int16_t live) {
            double v = 0.0;
            surffeat_ReadNumber(t[0], &v);
            return surftool_FilletEdited(v, live);
        },
        false);
    // Built once outside the loop, as no pass changes the filter.
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    request.shiftHint = 0;
    request.minimumCount = 2;
    request.startFromSelection = 0;
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
    request.subElements = PICK_SUB_FACES;
    if (globals != nullptr)
        globals->SetControlKeyHook(surftool_FilletControlKey);
    // Starts from off, so an option left on by an earlier run does not hide the first sources.
    gFilletControlOption = 0;
    ASurfClass* current = nullptr;
    while (gLeaveTool == 0) {
        // Checked on every pass, because the fillet may have been deleted since it was made; a
        // deleted one is not attached again.
        if (current != nullptr && current->Flags().DeleteState() == ENT_LIVE)
            EditBar_SetEntity(current);
        if (surftool_detail::Pick(request, SURFFEAT_TEXT_FILLET_PROMPT)) {
            // A copy, so the picks stay valid whatever happens to the selection while the fillet
            // is made.
            const std::vector<PickResult> picks = gSelect->SelList();
            if (picks.size() > 1) {
                ASurfClass* made =
                    surftool_MakeFillet(picks[0].entity, std::max(0, picks[0].FirstId()), picks[0].Point(0),
                                        picks[1].entity, std::max(0, picks[1].FirstId()), picks[1].Point(0));
                if (made != nullptr) {
                    current = made;
                } else {
                    // The failed fillet is already destroyed here, and `current` still names the
                    // previous one, which stays editable in the bar.
                    beep_Port().win_Beep();
                    drawtool_Status(5, SURFFEAT_TEXT_NO_FILLET);
                }
            }
        }
        selection_Port().DeselectAll(true);
    }
    EditBar_Setup(nullptr, false);
    RemoveHook();
}

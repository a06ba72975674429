// The Draft tool: a kernel surface ruled out from an edge of a surface (or a
// curve or solid edge lying on a surface or solid face) at the typed angle and
// over the typed length (see surftool_features.h).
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
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/surfaces/surftool_features.h"
#include "modeling/tools/surfaces/surftool_internal.h"
#include "modeling/tools/surfaces/surftools.h"

namespace {

// Makes one linked surface per loop pass, either from a surface edge or from a curve together with
// the surface or solid it lies on. surftool_Draft installs an edit bar callback and a Control key
// hook; both write remembered values, which surftool_MakeDraft copies into the Param fields of the
// new surface. A draft that commits becomes the bar's entity, so the next typed value reaches it
// through surftool_DraftEdited. Both callbacks are taken out again when the loop ends.
constexpr int16_t kCurveCategory = 1;
constexpr int16_t kSolidCategory = 4;

// The last stamp that switched the option on. Switching off does not clear it, so the same stamp
// cannot switch the option on again.
int32_t g_controlSeen = -1;

int32_t IdOf(const PickResult& pick) {
    // A negative id becomes 0, the value surftool_MakeDraft also stores for an id that does not
    // apply.
    return std::max(0, pick.FirstId());
}

void RemoveHook() {
    // Cleared only while it is still this tool's own hook, so a hook set by someone else stays.
    if (globals != nullptr && globals->GetControlKeyHook() == surftool_DraftControlKey)
        globals->SetControlKeyHook(nullptr);
}

}  // namespace

void surftool_DraftShowBar() {
    // Angle comes first and length second; the callback in surftool_Draft reads t[0] and t[1] in
    // this same order.
    const std::vector<std::string> labels = {IString_Text(SURFFEAT_TEXT_ANGLE),
                                             IString_Text(SURFFEAT_TEXT_LENGTH)};
    const double values[2] = {gDraftAngle, surftool_Defaults().draftLength};
    const uint8_t kinds[2] = {4, 11};
    EditBar_SetValues(2, labels, values, kinds);
}

ASurfClass* surftool_MakeDraft(EntData* carrier, EntData* curve, int32_t edgeId, int32_t faceId) {
    if (carrier == nullptr)
        return nullptr;
    ASurfClass* draft = surftool_detail::NewSurface(SURF_DRAFT);
    if (draft == nullptr)
        return nullptr;
    // Links and Param values must be in place before surffeat_Commit, which builds the surface at
    // once, before it joins the model.
    link_Add(carrier, draft, LINK_TANGENT_SURF, 0, LINK_STATE_NORMAL);
    if (curve != nullptr)
        link_Add(curve, draft, LINK_TANGENT_SURF, 0, LINK_STATE_NORMAL);
    ASurfFields& f = draft->fields;
    f.Param[0] = surftool_Defaults().draftLength;
    f.Param[1] = SURFFEAT_DRAFT_TOLERANCE;
    f.Param[2] = gDraftAngle;
    f.Param[3] = gDraftControlOption != 0 ? 1.0 : 0.0;
    // Only one of the two ids is kept. Edge 3 picked on a surface gives Param[4] = 3 and Param[5]
    // = 0; a curve on face 2 gives 0 and 2.
    f.Param[4] = curve == nullptr ? edgeId : 0;
    f.Param[5] = curve == nullptr ? 0 : faceId;
    // On false the surface has already been destroyed, so the pointer must not be used after this.
    if (!surffeat_Commit(draft, SURFFEAT_TEXT_DRAFT_UNDO, nullptr))
        return nullptr;
    EditBar_SetEntity(draft);
    return draft;
}

// Remembers what was typed, then rebuilds the attached draft. A null argument keeps the remembered
// value, and `live` is handed back unchanged.
int16_t surftool_DraftEdited(const double* angle, const double* length, int16_t live) {
    if (angle != nullptr)
        gDraftAngle = *angle;
    if (length != nullptr)
        surftool_Defaults().draftLength = *length;
    ASurfClass* draft = surffeat_AttachedSurface(SURF_DRAFT);
    // While `live` is nonzero, or with no draft attached, the values are just remembered for the
    // next draft.
    if (live != 0 || draft == nullptr)
        return live;
    const double a = gDraftAngle, l = surftool_Defaults().draftLength;
    if (!surffeat_Change(draft, SURFFEAT_TEXT_DRAFT_CHANGE, [a, l](ASurfFields& f) {
            f.Param[0] = l;
            f.Param[2] = a;
        })) {
        // Refused: the draft's own values stay, in the bar too.
        gDraftAngle = draft->fields.Param[2];
        surftool_Defaults().draftLength = draft->fields.Param[0];
        surftool_DraftShowBar();
    }
    return live;
}

int16_t surftool_DraftControlKey(int16_t event) {
    const int32_t state = drawtool_ControlStamp();
    // Stamp 0 switches the option off whatever the event; stamp -1 does so only with event 0.
    if ((event == 0 && state == -1) || state == 0) {
        drawtool_Status(4, 0);
        gDraftControlOption = 0;
    } else if (state != g_controlSeen) {
        g_controlSeen = state;
        gDraftControlOption = 1;
        drawtool_Status(4, SURFFEAT_TEXT_DRAFT_OPTION);
    }
    return 0;
}

void surftool_Draft() {
    surftool_DraftShowBar();
    EditBar_Setup(
        [](const EditBarTexts& t, const uint8_t*, int16_t, int16_t live) {
            // A field without a readable number is passed as null, so typing just a new length
            // leaves the angle alone.
            double angle = gDraftAngle, length = surftool_Defaults().draftLength;
            const bool haveAngle = surffeat_ReadNumber(t[0], &angle);
            const bool haveLength = surffeat_ReadNumber(t[1], &length);
            return surftool_DraftEdited(haveAngle ? &angle : nullptr, haveLength ? &length : nullptr, live);
        },
        false);
    if (globals != nullptr)
        globals->SetControlKeyHook(surftool_DraftControlKey);
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    request.shiftHint = 0;
    request.maximumCount = 1;
    request.startFromSelection = 0;
    while (gLeaveTool == 0) {
        // Set again on every pass, because the second pick below narrows this same request to
        // surfaces and solids.
        SelectFilter::Set(request, ENT_ASURF, SELFILTER_ONLY);
        SelectFilter::Set(request, 1, SELFILTER_SET);
        request.subElements = PICK_SUB_EDGES;
        if (!surftool_detail::Pick(request, SURFFEAT_TEXT_DRAFT_PROMPT)) {
            selection_Port().DeselectAll(true);
            continue;
        }
        // Copied by value, since the deselection and the second pick replace the selection it came
        // from.
        const PickResult first = gSelect->SelList().front();
        EntData* carrier = nullptr;
        EntData* curve = nullptr;
        int32_t edgeId = 0, faceId = 0;
        const int32_t category = first.entity->Category();
        if (category == kCurveCategory || category == kSolidCategory) {
            // A curve or a solid's edge: the surface or solid face it lies on.
            SelectFilter::Set(request, ENT_ASURF, SELFILTER_ONLY);
            SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
            request.subElements = PICK_SUB_EDGES | PICK_SUB_FACES;
            selection_Port().DeselectAll(true);
            if (surftool_detail::Pick(request, SURFFEAT_TEXT_DRAFT_CARRIER)) {
                carrier = gSelect->SelList().front().entity;
                faceId = IdOf(gSelect->SelList().front());
                curve = first.entity;
            }
        } else {
            carrier = first.entity;
            edgeId = IdOf(first);
        }
        // An abandoned second pick ends the tool; the palette starts it again.
        if (gLeaveTool != 0 || carrier == nullptr || carrier == curve)
            break;
        surftool_MakeDraft(carrier, curve, edgeId, faceId);
        selection_Port().DeselectAll(true);
    }
    // The hook and the bar callback must not outlive the loop, or later keys and typing would
    // still change the draft values.
    RemoveHook();
    selection_Port().DeselectAll(true);
    EditBar_Setup(nullptr, false);
}

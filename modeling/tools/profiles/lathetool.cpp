// The lathe tool: a profile turned about a picked line by an angle, with a
// draft (see prof_tools.h).
#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/profiles/prof_common.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/profiles/profile_frame.h"

namespace {

// Turns a picked profile about a picked line into a lathe solid, one per pass, until gLeaveTool is
// set. Each pass links profile and axis to a new solid and leaves building or discarding it to
// proftool_KeepSolid. Between passes the last solid is attached to the edit bar, so that
// lathetool_OnValues can change it. The angle and draft in proftool_Values() serve both routes.
constexpr uint32_t kAngleLabel = 1040;
constexpr uint32_t kProfilePrompt = 1041, kAxisPrompt = 1042;
constexpr int kLineType = 9;
// A lathe angle this small, made from picks, becomes one degree.
constexpr double kSmallestTurn = 0.0001;

SolidClass* g_last = nullptr;

// The handler passes on the kinds it was given; without them both fields are shown as angles.
void ShowAngles(const uint8_t* kinds = nullptr) {
    const ProfToolValues& v = proftool_Values();
    const std::vector<std::string> labels = {IString_Text(kAngleLabel), IString_Text(PROFTOOL_TEXT_DRAFT)};
    const double values[2] = {v.latheAngle, v.latheDraft};
    const uint8_t angleKinds[2] = {PROFTOOL_KIND_ANGLE, PROFTOOL_KIND_ANGLE};
    EditBar_SetValues(2, labels, values, kinds != nullptr ? kinds : angleKinds);
}

// The axis line; none when the user gave none or left the tool.
EntData* PickAxis() {
    if (gSelect == nullptr)
        return nullptr;
    PickRequest request = gSelect->SelectionMask;
    SelectFilter::Set(request, kLineType, SELFILTER_ONLY);
    // Exactly one line is needed, since a lathe cannot be made without its axis.
    request.minimumCount = 1;
    request.maximumCount = 1;
    drawtool_Status(1, kAxisPrompt);
    if (!pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0)
        return nullptr;
    return proftool_FirstSelected();
}

}  // namespace

// Warns but does not refuse: the answer is 1 in each case and the draft stays. The comparison is
// exact, so 359.9 gives no message.
int16_t lathetool_CheckFullTurn() {
    const ProfToolValues& v = proftool_Values();
    if (v.latheAngle == 360.0 && v.latheDraft != 0.0)
        proftool_Message(LATHE_TEXT_FULL_TURN, PROFTOOL_TEXT_TITLE);
    return 1;
}

void lathetool_Run() {
    ProfToolScope scope;
    ProfToolValues& v = proftool_Values();
    ShowAngles();
    proftool_Setup(lathetool_OnValues);
    // A solid from an earlier run of the tool must not be attached again.
    g_last = nullptr;
    while (gLeaveTool == 0) {
        if (g_last != nullptr && g_last->Flags().DeleteState() == ENT_LIVE)
            EditBar_AttachSelected(g_last);
        drawtool_Status(1, kProfilePrompt);
        PickRequest request;
        EntData* profile = nullptr;
        int32_t faceId = 0;
        if (profile_Pick(&request, &profile, &faceId, 1, 1) != 0) {
            // Done before the axis pick, after which the selection is read for the axis.
            profile_LinkSelection(profile, nullptr);
            EntData* axis = PickAxis();
            if (axis == nullptr || gLeaveTool != 0) {
                // No axis: the profile made for this pass goes again.
                profile_Release(profile);
            } else {
                lathetool_CheckFullTurn();
                // An angle of 0 becomes 1, while -30 stays because only the size is tested. The
                // remembered value itself changes, so the fields show the new angle after the
                // build.
                if (std::fabs(v.latheAngle) < kSmallestTurn)
                    v.latheAngle = 1.0;
                auto* lathe = new (std::nothrow) SolidClass();
                if (lathe == nullptr) {
                    profile_Release(profile);
                    // Out of memory ends the tool; the scope still restores the edit bar.
                    break;
                }
                lathe->SetSubType(PROFTOOL_LATHE_SUBTYPE);
                lathe->data.D1 = v.latheAngle;
                lathe->data.D2 = v.latheDraft;
                lathe->data.L1 = faceId;
                // Both links must exist before proftool_KeepSolid updates the solid from its
                // inputs. The profile goes first, then the axis, under the same link type.
                link_Add(profile, lathe, LINK_SOLID_LATHE_AXIS, 0, 1);
                link_Add(axis, lathe, LINK_SOLID_LATHE_AXIS, 0, 1);
                if (proftool_KeepSolid(lathe, profile, LATHE_TEXT_UNDO)) {
                    // Read back from the solid, so the fields show what it holds after its update.
                    v.latheAngle = lathe->data.D1;
                    v.latheDraft = lathe->data.D2;
                    ShowAngles();
                    g_last = lathe;
                } else {
                    // proftool_KeepSolid has destroyed the solid, so the pointer must not be kept.
                    g_last = nullptr;
                }
            }
        }
        // A pass that showed open ends keeps its markers selected.
        if (!profile_TakeMarkersShown())
            proftool_ClearSelection();
    }
}

// Remembers the values even while typing is live, but changes a solid only on a confirmed set and
// only while its attachment is shown. The one-degree replacement is not applied here, so a typed 0
// is passed on as 0.
int16_t lathetool_OnValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t /*field*/, int16_t live) {
    ProfToolValues& v = proftool_Values();
    const auto f = proftool_Read(texts);
    v.latheAngle = f[0];
    v.latheDraft = f[1];
    if (live != 0)
        return 1;
    SolidClass* target = proftool_AttachedSolid(true);
    if (target == nullptr)
        return 1;
    lathetool_CheckFullTurn();
    const double angle = v.latheAngle, draft = v.latheDraft;
    if (proftool_ChangeSolid(target, LATHE_TEXT_CHANGE, [&](SolidClass& s) {
            s.data.D1 = angle;
            s.data.D2 = draft;
        })) {
        v.latheAngle = target->data.D1;
        v.latheDraft = target->data.D2;
        ShowAngles(kinds);
    }
    return 1;
}

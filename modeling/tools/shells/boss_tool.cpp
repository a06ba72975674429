// The Boss tool (see shelltools.h): a boss feature on a face of a solid at
// a point the user gives, anchored at a point entity there.
#include <algorithm>
#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_inputs.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/blends/blend_feature.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/faces/face_steps.h"
#include "modeling/tools/holes/feature_locations.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/shells/hole_defaults.h"
#include "modeling/tools/shells/shell_steps.h"
#include "modeling/tools/shells/shelltools.h"
#include "modeling/tools/solids/feature_step.h"
#include "modeling/tools/solids/solid_input.h"
#include "modeling/undo/hook/undo_types.h"

using namespace facetool;

namespace {

// Places bosses on a solid, one per turn of the loop in soltool_RunBoss. Each turn picks a face,
// or the whole solid in two-point mode, then a point; NewBoss fills the feature from the
// remembered values and soltool_MakeFeature builds and records it with its anchor. This state
// holds the current solid, face and last boss during a run, is readable through soltool_BossState
// and is cleared when the tool ends. The diameter is stored in gHoleRadius, which the hole tools
// share, so typing it here changes their radius too.
BossToolState g_state;

constexpr int16_t kMostMode = SOLDIR_TWO_POINTS;

void ShowBossBar() {
    const ShellToolValues& v = soltool_ShellToolValues();
    SetupBar({IString_Text(SHELLTOOL_TEXT_BOSS_HEIGHT), IString_Text(SHELLTOOL_TEXT_BOSS_DIAMETER),
              IString_Text(SHELLTOOL_TEXT_BOSS_BLEND), IString_Text(SHELLTOOL_TEXT_BOSS_ANGLE)},
             {EDITBAR_LENGTH, EDITBAR_LENGTH, EDITBAR_LENGTH, EDITBAR_ANGLE},
             {v.bossHeight, 2.0 * gHoleRadius, v.bossBlend, v.bossAngle}, soltool_BossBarHandler);
}

SolidClass* NewBoss(int16_t mode, const SolSurfaceHit& hit, const Pt3D& direction) {
    const ShellToolValues& v = soltool_ShellToolValues();
    auto* boss = new SolidClass();
    boss->SetSubType(SHELLTOOL_SUB_BOSS);
    boss->AssignPts(&hit.point, 1);
    // The members of f write through to the boss, so nothing has to be copied back.
    HoleBossFields f = boss->HoleBossData();
    f.radius = gHoleRadius;
    f.firstDepth = v.bossHeight;
    // The boss keeps its blend in `angle` and its angle in `secondRadius`. soltool_BossBarHandler
    // writes the same pairs, and the two must stay in step.
    f.angle = v.bossBlend;
    f.secondRadius = v.bossAngle;
    f.faceId = hit.faceId;
    f.u = hit.u;
    f.v = hit.v;
    f.upToMainFaceId = 0;
    f.directionMode = mode;
    // In the closest mode the direction is not taken from the caller, and the field stays as the
    // new boss has it.
    if (mode != SOLDIR_CLOSEST)
        f.direction = direction;
    return boss;
}

// The anchors of the boss's locations leave the views with the boss's
// command, found ones and made ones alike: Undo shows them again.
void HideAnchors(SolidClass& boss) {
    for (EntData* anchor : Solid_Parents(&boss, LINK_FEATURE_POINT))
        if (anchor->Flags().hiddenState == 0)
            anchor->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
}

}  // namespace

const BossToolState& soltool_BossState() {
    return g_state;
}

int16_t soltool_BossBarHandler(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    ShellToolValues& v = soltool_ShellToolValues();
    double value = 0.0;
    // A text that does not read as a number leaves the remembered value alone. Signs are dropped
    // from the lengths, so a diameter of -3 gives a radius of 1.5, while the angle keeps its sign.
    if (ReadNumber(texts[0], &value))
        v.bossHeight = std::fabs(value);
    if (ReadNumber(texts[1], &value))
        gHoleRadius = std::fabs(value) / 2.0;
    if (ReadNumber(texts[2], &value))
        v.bossBlend = std::fabs(value);
    ReadNumber(texts[3], &v.bossAngle);
    // Plain copies are taken so that the edit below captures numbers by value instead of the
    // shared variables.
    const double radius = gHoleRadius, height = v.bossHeight, blend = v.bossBlend, angle = v.bossAngle;
    Change(SHELLTOOL_SUB_BOSS, live, SHELLTOOL_TEXT_BOSS_CHANGE, [=](SolidClass& boss) {
        HoleBossFields f = boss.HoleBossData();
        f.radius = radius;
        f.firstDepth = height;
        f.angle = blend;
        f.secondRadius = angle;
    });
    return 0;
}

void soltool_RunBoss() {
    ShowBossBar();
    ShowPopup(SHELLTOOL_TEXT_BOSS_MODE, SHELLTOOL_BOSS_MODE_LIST, static_cast<int16_t>(gBossDirType + 1));
    // Control held after a boss was made adds locations to it: the hole
    // tools' adding runs on the boss named after each success.
    gBossActive = 1;
    soltool_ClearPlacedFeature();
    soltool_SetControlHook(soltool_FeatureControlKey);
    g_state = BossToolState{};
    g_state.running = true;
    while (gLeaveTool == 0) {
        // Popup choices count from 1 and modes from 0, so choice 2 is mode 1. The clamp keeps an
        // out-of-range choice within the known modes.
        const int16_t mode = std::clamp<int16_t>(static_cast<int16_t>(BarChoice(gBossDirType + 1) - 1),
                                                 SOLDIR_CLOSEST, kMostMode);
        gBossDirType = mode;
        const bool wholeSolid = mode == SOLDIR_TWO_POINTS;
        PickRequest request = SolidRequest(wholeSolid ? 32 : kFaces, 1, false);
        request.keepAndCollect = 0;
        uint32_t prompt =
            g_state.lastBoss != nullptr ? SHELLTOOL_TEXT_BOSS_FACE_AGAIN : SHELLTOOL_TEXT_BOSS_FACE;
        if (wholeSolid)
            prompt = SHELLTOOL_TEXT_BOSS_SOLID;
        // The last boss is attached again on each turn, so numbers typed between picks change it.
        if (g_state.lastBoss != nullptr)
            EditBar_AttachSelected(g_state.lastBoss);
        ClearSelection();
        // A pick that ends without a result starts the next turn; the loop itself ends only when
        // gLeaveTool is set.
        if (!Pick(request, prompt)) {
            input_CheckCancel();
            continue;
        }
        EntData* solid = PickedSolid();
        if (solid == nullptr) {
            ClearSelection();
            continue;
        }
        // In two-point mode the pick names a solid and no face, so any face may take the point.
        const int32_t faceId = wholeSolid ? SOLTOOL_ANY_FACE : FirstPickedId();
        g_state.solid = solid;
        g_state.faceId = faceId;
        drawtool_Status(1, SHELLTOOL_TEXT_BOSS_POINT);
        SolSurfaceHit hit;
        Pt3D direction;
        if (!soltool_PickPointOnSolid(solid, faceId, mode, &hit, 1, &direction)) {
            ClearSelection();
            input_CheckCancel();
            continue;
        }
        SolidClass* boss = NewBoss(mode, hit, direction);
        EntData* anchor = nullptr;
        const bool made = soltool_FindOrMakeAnchorPoint(boss, &anchor, 0);
        SolFeatureRequest r;
        r.feature = boss;
        r.parent = solid;
        r.parentLinkType = LINK_SOLID_BOSS;
        r.undoText = SHELLTOOL_TEXT_BOSS_UNDO;
        // Only an anchor made for this boss is recorded as new; one that was found already belongs
        // to the model. The same flag decides below whether a failed boss drops it.
        if (made)
            r.alsoCreated.push_back(anchor);
        r.inCommand = HideAnchors;
        SolidClass* kept = soltool_MakeFeature(r);
        if (kept == nullptr && made)
            shelltool_DropEntity(anchor);
        // A failed boss sets this to null, so the next turn shows the first prompt again and
        // attaches nothing.
        g_state.lastBoss = kept;
        if (kept != nullptr)
            soltool_SetPlacedFeature(kept, solid, faceId);
        ClearSelection();
        input_CheckCancel();
    }
    soltool_SetControlHook(nullptr);
    soltool_ResetHoleTools();
    g_state = BossToolState{};
    RemoveBar();
    CloseEntryBar();
}

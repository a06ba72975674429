// The drawing tools' shared frame (see draw_frame.h).
#include "modeling/tools/draw/draw_frame.h"

#include <cmath>
#include <cstdlib>

#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/appstate.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

void drawtool_Status(int16_t kind, uint32_t id) {
    // Id 0 gives an empty text without a lookup, which is how callers clear a status line. The
    // string is local, so the pointer passed on is good only during the call.
    const std::string text = id != 0 ? IString_Text(id) : std::string();
    status_Port().ui_ShowStatus(kind, 0, text.c_str());
}

bool drawtool_SamePoint(const Pt3D& a, const Pt3D& b) {
    // Each axis is compared by itself, so points nearly the tolerance apart on all three axes
    // still count as the same, although their distance is larger.
    return std::fabs(a.x - b.x) < DRAWTOOL_SAME_POINT && std::fabs(a.y - b.y) < DRAWTOOL_SAME_POINT &&
           std::fabs(a.z - b.z) < DRAWTOOL_SAME_POINT;
}

double drawtool_MetricStart(double inches) {
    const int16_t unit = UNIT_GetDocumentUnit();
    // Metric documents start at the same length, 10 mm or 1 cm. In any other unit the caller's
    // value is returned unchanged.
    if (unit == DRAWTOOL_UNIT_MM)
        return UNIT_FromDisplay(10.0 * 1.0, DRAWTOOL_UNIT_MM);
    if (unit == DRAWTOOL_UNIT_CM)
        return UNIT_FromDisplay(10.0 * 0.1, DRAWTOOL_UNIT_CM);
    return inches;
}

int32_t drawtool_ControlStamp() {
    return app_State() != nullptr ? app_State()->KeyState(KEY_CONTROL_STATE) : 0;
}

void drawtool_SetControlHook(AppState::KeyHook hook) {
    if (globals != nullptr)
        globals->SetControlKeyHook(hook);
}

namespace {

// The copy loop's view of Control: the last stamp it saw and whether Control
// went up. One loop runs at a time (the tool's own hook is off meanwhile).
struct CopyLoopState {
    int32_t seen = -2;
    bool stop = false;
};
CopyLoopState g_copyLoop;

int16_t CopyLoopControlHook(int16_t) {
    const int32_t stamp = drawtool_ControlStamp();
    // Anything that is not a press asks the loop to stop. A new press seen before the loop tests
    // the flag clears it, and copying goes on.
    if (!drawtool_IsPressStamp(stamp)) {
        drawtool_Status(5, 0);
        g_copyLoop.stop = true;
    } else if (stamp != g_copyLoop.seen) {
        g_copyLoop.seen = stamp;
        g_copyLoop.stop = false;
    }
    return 0;
}

}  // namespace

int16_t drawtool_ControlCopyHook(int32_t* pressSeen, AppState::KeyHook self, bool ready, uint32_t modeText,
                                 DrawToolPlaceCopy place) {
    // Status 5 is cleared on release, while the press itself is kept in pressSeen so that it
    // cannot start a second loop.
    const int32_t stamp = drawtool_ControlStamp();
    if (stamp == -1) {
        drawtool_Status(5, 0);
        return 1;
    }
    // Only a press starts copies: a release or the rest state starts nothing.
    if (drawtool_IsPressStamp(stamp) && stamp != *pressSeen) {
        *pressSeen = stamp;
        // The caller's hook is off while the loop runs, as the loop installs its own. It is set
        // again afterwards even when ready is false and nothing was copied.
        drawtool_SetControlHook(nullptr);
        if (ready) {
            drawtool_Status(4, modeText);
            drawtool_CopyLoop(place);
        }
        drawtool_SetControlHook(self);
    }
    return 1;
}

void drawtool_CopyLoop(DrawToolPlaceCopy place) {
    drawtool_SetControlHook(CopyLoopControlHook);
    // A stop left over from the previous loop would end this one at once.
    g_copyLoop = {};
    while (gLeaveTool == 0 && !g_copyLoop.stop) {
        // One event at a time, waiting in the getter: holding Control costs
        // no time while nothing happens.
        int16_t button = 0;
        uint8_t key = INPUT_KEY_NONE;
        Pt3D at = input_LastPickedPoint();
        input_GetOnePoint(0, &button, &key, &at);
        // No click came, so both loop conditions are tested again before waiting further.
        if (button == 0 || gLeaveTool != 0)
            continue;
        place(at);
        // The click's release (and whatever the button still does) ends
        // before the next copy can be asked for.
        while (gLeaveTool == 0 && button != 0) {
            Pt3D ignored;
            input_GetOnePoint(0, &button, &key, &ignored);
        }
    }
}

EntData* drawtool_CurveUnderClick(const Pt3D& click) {
    int16_t h = 0, v = 0;
    input_ModelToPixel(click, &h, &v);
    // An aperture of 9 gives a half of 4: the nearest point of the curve must lie within 4 pixels
    // of the click both across and down.
    const int half = input_Services().PickAperture() / 2;
    EntData* best = nullptr;
    double bestDistance = 1e300;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        CurveClass* curve = curve_Cast(entity);
        if (curve == nullptr || entity->Flags().DeleteState() != ENT_LIVE || !entity->IsVisible())
            continue;
        Pt3D foot;
        curve->ClosestPoint(0, click, &foot, nullptr, nullptr);
        int16_t fh = 0, fv = 0;
        input_ModelToPixel(foot, &fh, &fv);
        if (std::abs(fh - h) > half || std::abs(fv - v) > half)
            continue;
        const double d = Pt3D_Distance(foot, click);
        // The pixels only decide who takes part; the winner is nearest in model space. On a tie
        // the earlier entity in the list stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = entity;
        }
    }
    return best;
}

EntData* drawtool_CloneMoved(EntData& source, const Pt3D& anchor, const Pt3D& at) {
    // An anchor at (1,2,0) and a click at (4,6,0) move the copy by (3,4,0).
    const Pt3D by = at - anchor;
    Matrix3D move;
    move.Translate(by.x, by.y, by.z);
    move.SetType(MATRIX3D_TRANSLATION);
    return source.Clone(move);
}

DrawCommand::DrawCommand(uint32_t nameId) : history_(undo_GetCurrent()) {
    if (history_ == nullptr)
        return;
    const std::string name = IString_Text(nameId);
    open_ = history_->InitList(name.c_str(), 1) != 0;
}

DrawCommand::~DrawCommand() {
    // A command not closed by Keep is rolled back, so an early return in a tool needs no cleanup
    // of its own.
    Abort();
}

bool DrawCommand::Add(EntData* entity) {
    // False means the entity did not enter the model and still belongs to the caller.
    if (entity == nullptr || ModelList == nullptr || !ModelList->Append(entity))
        return false;
    entity->Update();
    if (open_)
        entity->Undo(UNDO_REMOVE, 0);
    return true;
}

bool DrawCommand::Append(EntData* entity) {
    // Unlike Add, this does not update the entity, so it must be ready when it is passed in.
    if (entity == nullptr || ModelList == nullptr || !ModelList->Append(entity))
        return false;
    if (open_)
        entity->Undo(UNDO_REMOVE, 0);
    return true;
}

bool DrawCommand::AddFirst(EntData* entity) {
    if (entity == nullptr || ModelList == nullptr)
        return false;
    EntListElement* head = EntListClass::GetHead(ModelList);
    // An empty list has no head to insert before, so the entity is appended.
    const bool added = head != nullptr && head->GetEntity() != nullptr
                           ? ModelList->InsertBefore(head->GetEntity(), entity)
                           : ModelList->Append(entity);
    if (!added)
        return false;
    entity->Update();
    if (open_)
        entity->Undo(UNDO_REMOVE, 0);
    return true;
}

bool DrawCommand::RecordPoints(EntData* entity) {
    return entity != nullptr && open_ && entity->Undo(UNDO_MISC_DATA, 0) != 0;
}

void DrawCommand::RecordNewLayer(int16_t layer) {
    if (open_ && layer >= 0)
        undo_SaveLayerRemove(layer);
}

bool DrawCommand::Keep() {
    // With nothing open the answer is true only if there is no history at all, where working
    // without undo counts as success. A second Keep gives false.
    if (!open_)
        return history_ == nullptr;
    // Cleared before closing, so that the destructor leaves the command alone whatever CloseList
    // answers.
    open_ = false;
    return history_->CloseList() != 0;
}

void DrawCommand::Abort() {
    if (!open_)
        return;
    open_ = false;
    // The history may no longer have a list open, in which case there is nothing to abort.
    if (history_->IsOpen())
        history_->AbortOpen();
}

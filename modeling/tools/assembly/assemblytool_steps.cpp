// The assembly tools' shared steps (see assemblytool_steps.h), the module
// state, the offset field with its handler and the Control-key handler.
#include "modeling/tools/assembly/assemblytool_steps.h"

#include <cstdio>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/fingerprints.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/assembly/assembly.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_track.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

// Supplies the steps the assembly tools share: picking a solid or face, reading a point, hiding a
// solid with undo, and grouping changes into one undo command. A ToolRun brackets a run: it sets
// up the offset field and, if asked, the Control-key hook, and its destructor removes them. The
// field's handler stores g_offset and rebuilds the assembly held by the edit bar, while the key
// handler switches g_direct. The offset lasts from one run to the next, but the direct-move switch
// is cleared at both ends.
double g_offset = 0.0;
bool g_direct = false;
// The stamp of the last Control press handled, or -1 before the first one; it lets repeated calls
// for one press be ignored.
int32_t g_lastPress = -1;

}  // namespace

namespace asmtool {

// Returns true only when out->solid is set. After a pick that yields no solid the result is false,
// yet out has been overwritten.
bool PickSolid(uint32_t prompt, bool faces, AsmFacePick* out) {
    if (gSelect == nullptr || out == nullptr)
        return false;
    // The request is a copy, so the limit to one solid does not alter the standing selection mask.
    PickRequest request = gSelect->SelectionMask;
    request.minimumCount = 1;
    request.maximumCount = 1;
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    if (faces)
        request.subElements = PICK_SUB_FACES;
    drawtool_Status(1, prompt);
    // A pick made while the tool is being left is refused, even if an entity was selected.
    const bool picked =
        pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0 && gSelect->Count() > 0;
    if (picked) {
        const PickResult& record = gSelect->Record(0);
        *out = AsmFacePick{};
        out->solid = solid_Of(record.entity);
        out->face = record.FirstId();
        out->point = record.Point(0);
        // The facet pick names the face; its surface parameters come from the hit point.
        if (out->solid != nullptr && out->face > 0)
            GEI_FaceParamsAtPoint(out->solid, out->face, out->point, &out->u, &out->v);
    }
    // This comes after the record is read, because record refers into the selection. It also runs
    // when the pick failed, so nothing stays selected.
    selection_Port().DeselectAll(true);
    return picked && out->solid != nullptr;
}

bool ReadPoint(uint32_t prompt, Pt3D* out) {
    drawtool_Status(1, prompt);
    std::vector<Pt3D> points(1);
    int32_t count = 1;
    int16_t button = 0;
    input_PickPoints(&count, points, 1, &button, 0, nullptr);
    // On false the caller's point is left untouched.
    if (gLeaveTool != 0 || count < 1)
        return false;
    *out = points[0];
    return true;
}

std::string Text(uint32_t id) {
    return app_Text(id);
}

void Tell(uint32_t text, uint32_t title) {
    app_MessageBox(1, app_Text(text), app_Text(title));
}

// Only the returned kind matters here; the point and direction are required outputs that are
// thrown away.
int16_t FaceKind(EntData* solid, int32_t face) {
    Pt3D point, direction;
    return GEI_GetFaceCenterAndAxis(solid, face, &point, &direction, nullptr, nullptr, nullptr);
}

void HideWithUndo(EntData* entity) {
    if (entity == nullptr)
        return;
    entity->DrawAs(0);
    // The undo record is made while the entity still has its old flag; recorded after the next
    // line, it would see the entity already hidden.
    link_RecordUndo(entity, UNDO_FLAG, UNDO_FLAG_HIDE);
    entity->Flags().hiddenState = 1;
}

Command::Command(const std::string& name, int16_t redoFlag) : history_(undo_GetCurrent()) {
    if (history_ != nullptr)
        open_ = history_->InitList(name.c_str(), redoFlag) != 0;
}

// A command that was not kept is taken back on leaving its scope, which covers early returns such
// as the one in assemblytool_Create when there is no root solid.
Command::~Command() {
    Abort();
}

// Without a history there is nothing to close and the result is true. With a history, false means
// that the list never opened, was already kept or aborted, or failed to close.
bool Command::Keep() {
    if (!open_)
        return history_ == nullptr;
    // Cleared before closing, so the destructor's Abort finds nothing to do.
    open_ = false;
    return history_->CloseList() != 0;
}

void Command::Abort() {
    if (!open_)
        return;
    open_ = false;
    // The history is asked as well, because its list may have been closed by other code since this
    // command opened it.
    if (history_->IsOpen())
        history_->AbortOpen();
}

ToolRun::ToolRun(bool controlKey) : controlKey_(controlKey) {
    g_direct = false;
    assemblytool_SetupOffsetBar();
    if (controlKey_ && globals != nullptr)
        globals->SetControlKeyHook(assemblytool_OnControlKey);
}

ToolRun::~ToolRun() {
    // The hook is removed only if it is still this one, so a handler installed by someone else
    // during the run survives.
    if (controlKey_ && globals != nullptr && globals->GetControlKeyHook() == assemblytool_OnControlKey)
        globals->SetControlKeyHook(nullptr);
    g_direct = false;
    EditBar_Setup(nullptr, true);
}

}  // namespace asmtool

double assemblytool_Offset() {
    return g_offset;
}

void assemblytool_SetOffset(double offset) {
    g_offset = offset;
}

bool assemblytool_DirectMove() {
    return g_direct;
}

void assemblytool_Reset() {
    g_offset = 0.0;
    g_direct = false;
    g_lastPress = -1;
}

void assemblytool_SetupOffsetBar() {
    const double value = g_offset;
    const uint8_t kind = EDITBAR_LENGTH;
    EditBar_SetValues(1, {app_Text(ASMTOOL_TEXT_OFFSET)}, &value, &kind);
    EditBar_Setup([](const EditBarTexts& texts, const uint8_t*, int16_t,
                     int16_t live) { return assemblytool_OnOffsetValue(texts, live); },
                  true);
}

int16_t assemblytool_OnOffsetValue(const std::array<std::string, 10>& texts, int16_t live) {
    double typed = 0.0;
    // Text that does not start with a number leaves the offset as it was: "12.5 mm" gives 12.5,
    // "abc" changes nothing.
    if (std::sscanf(texts[0].c_str(), "%lf", &typed) == 1)
        g_offset = typed;
    // A live value is only stored; the rebuild waits for the call with live at 0.
    if (live != 0)
        return 1;
    SolidClass* target = solid_Of(EditBar_GetEntity(true));
    // Connections are left out, so for them a new value changes g_offset but not the solid.
    if (target != nullptr && target->IsSubType() == solidsub::assembly &&
        AssemblyClass::GetKind(*target) != ASSEMBLY_CONNECTION) {
        // The snapshot is recorded in the command before the offset changes; a
        // rebuild that fails takes back this command alone, which puts the old
        // offset and body back, and leaves the user's earlier commands alone.
        asmtool::Command command(app_Text(ASMTOOL_TEXT_UNDO_OFFSET), 1);
        target->DrawAs(4);
        target->Undo(UNDO_MISC_DATA, 0);
        const double before = AssemblyClass::GetOffset(*target);
        const uint8_t state = target->SuppressState();
        AssemblyClass::SetOffset(*target, g_offset);
        if (target->Update() != 0) {
            command.Keep();
        } else {
            // The failed rebuild kept the body; the solid is as it was before the value.
            command.Abort();
            // Without an undo history Abort does nothing, so the offset and the suppress state are
            // also put back by hand.
            AssemblyClass::SetOffset(*target, before);
            target->SuppressState() = state;
        }
        target->DrawAs(1);
    }
    // Refilling the field from g_offset replaces unreadable text with the value in force; the
    // target is attached again afterwards.
    assemblytool_SetupOffsetBar();
    if (target != nullptr)
        EditBar_AttachSelected(target);
    return 1;
}

int16_t assemblytool_OnControlKey(int16_t flag) {
    const int32_t stamp = drawtool_ControlStamp();
    // Flag 0 with a stamp that is no press is taken as the release: direct moves end and status
    // kind 5 brings the remembered prompt back.
    if (flag == 0 && !drawtool_IsPressStamp(stamp)) {
        g_direct = false;
        drawtool_Status(5, 0);
        return 1;
    }
    // A press counts once: if stamp 70 arrives twice, the second call changes nothing.
    if (stamp == g_lastPress)
        return 1;
    g_lastPress = stamp;
    g_direct = true;
    return 1;
}

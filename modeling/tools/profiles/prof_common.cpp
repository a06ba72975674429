// The profile tools' shared steps (see prof_common.h).
#include "modeling/tools/profiles/prof_common.h"

#include <cmath>
#include <cstdio>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/input/input_track.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/profiles/profile_frame.h"
#include "modeling/tools/solids/typed_change.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

// Carries the steps that the profile tools have in common, from reading the typed fields to
// keeping or changing a solid. A tool opens a ProfToolScope, installs its handler with
// proftool_Setup and reads its picks through the selection helpers, which pass over deleted
// entities. A new solid then goes to proftool_KeepSolid, which either leaves it in the model or
// destroys it and releases its profile. Typed changes go through proftool_ChangeSolid instead.
// Many of these steps depend on the global selection, model list and gLeaveTool.
std::array<double, EDITBAR_FIELDS> proftool_Read(const EditBarTexts& texts) {
    std::array<double, EDITBAR_FIELDS> out{};
    for (size_t i = 0; i < out.size() && i < texts.size(); ++i) {
        double v = 0.0;
        // A leading number is enough, so "12abc" reads as 12. Fields beyond the given texts stay
        // 0.
        if (std::sscanf(texts[i].c_str(), "%lf", &v) == 1)
            out[i] = v;
    }
    return out;
}

bool proftool_IsRightAngle(double angle) {
    const double a = std::fabs(angle);
    // Takes off whole half turns: 270 leaves 270 - 180 - 90 = 0 and matches, while 180 leaves -90
    // and does not. The sign was dropped before, so -90 matches too.
    const double k = std::trunc(a / 180.0);
    return std::fabs(a - 180.0 * k - 90.0) < 0.0001;
}

void proftool_ShowVectorFields(const Pt3D& vector, double length, double fifth, uint32_t fifthLabel,
                               uint8_t fifthKind) {
    // The labels and kinds of the three components are counted up from the first, so their numbers
    // must stay consecutive.
    const std::vector<std::string> labels = {
        IString_Text(PROFTOOL_TEXT_DX), IString_Text(PROFTOOL_TEXT_DX + 1),
        IString_Text(PROFTOOL_TEXT_DX + 2), IString_Text(PROFTOOL_TEXT_LENGTH), IString_Text(fifthLabel)};
    const double values[5] = {vector.x, vector.y, vector.z, length, fifth};
    const uint8_t kinds[5] = {PROFTOOL_KIND_DX, PROFTOOL_KIND_DX + 1, PROFTOOL_KIND_DX + 2,
                              PROFTOOL_KIND_LENGTH, fifthKind};
    EditBar_SetValues(5, labels, values, kinds);
}

void proftool_Message(uint32_t text, uint32_t title) {
    app_MessageBox(1, IString_Text(text), IString_Text(title));
}

bool proftool_DragVector(uint32_t prompt, Pt3D* vector) {
    drawtool_Status(1, prompt);
    std::vector<Pt3D> points(2);
    int32_t count = 2;
    int16_t button = 0;
    input_PickPoints(&count, points, 1, &button, 0, nullptr);
    // A window request (the program quits, another document) ends the tool.
    if (count < 2 && gLeaveTool == 0 && globals != nullptr && globals->WindowRequest > 0)
        gLeaveTool = 1;
    // On false the caller's vector is left unwritten.
    if (gLeaveTool != 0 || count < 2)
        return false;
    *vector = points[1] - points[0];
    return true;
}

std::vector<EntData*> proftool_Selected() {
    std::vector<EntData*> out;
    if (gSelect == nullptr)
        return out;
    for (const PickResult& record : gSelect->SelList()) {
        EntData* e = record.entity;
        if (e == nullptr || e->Flags().DeleteState() != ENT_LIVE)
            continue;
        // One entity may stand in several pick records; only its first place is kept, so the order
        // of picking survives.
        bool seen = false;
        for (EntData* o : out)
            seen = seen || o == e;
        if (!seen)
            out.push_back(e);
    }
    return out;
}

EntData* proftool_FirstSelected() {
    const std::vector<EntData*> selected = proftool_Selected();
    return selected.empty() ? nullptr : selected.front();
}

void proftool_ClearSelection() {
    if (gSelect != nullptr)
        gSelect->DeselectAll(true);
}

SolidClass* proftool_AttachedSolid(bool visible) {
    EntData* entity = EditBar_GetEntity(visible);
    if (entity == nullptr || entity->Type() != ENT_SOLID || entity->Flags().DeleteState() != ENT_LIVE)
        return nullptr;
    return dynamic_cast<SolidClass*>(entity);
}

void proftool_Setup(EditBarCallback handler, const std::vector<int>& locked) {
    if (locked.empty())
        EditBar_Setup(std::move(handler), true);
    else
        EditBar_SetupLocked(std::move(handler), locked, true);
}

// Takes over solid and profile once the solid is not null. A null solid returns before the profile
// is touched, which then remains with the caller.
bool proftool_KeepSolid(SolidClass* solid, EntData* profile, uint32_t undoText) {
    if (solid == nullptr)
        return false;
    const bool appended = ModelList != nullptr && ModelList->Append(solid);
    // The solid is updated only once it is in the model, and an update that leaves no body also
    // counts as failed.
    if (!appended || solid->Update() == 0 || !solid->Body()) {
        // The links go before the solid is deleted, so that none is left pointing at it; the
        // profile is released last, when nothing uses it.
        link_RemoveAll(solid, 0, 0);
        if (appended)
            ModelList->RemoveEntity(solid);
        delete solid;
        profile_Release(profile);
        return false;
    }
    UndoList* history = undo_GetCurrent();
    // The command is opened only after a successful build, so a failed solid leaves no undo entry.
    // If no command can be opened, the solid is still kept and drawn, but not recorded.
    const bool open = history != nullptr && history->InitList(IString_Text(undoText).c_str(), 1) != 0;
    if (open) {
        solid->Undo(UNDO_REMOVE, 0);
        profile_RecordMade(profile);
    }
    solid->DrawAs(1);
    if (open)
        history->CloseList();
    return true;
}

bool proftool_ChangeSolid(SolidClass* target, uint32_t undoText, const ProfSolidWrite& write) {
    if (target == nullptr)
        return false;
    SolTypedChange change;
    change.solid = target;
    change.undoText = undoText;
    change.write = write;
    // Any outcome other than a refusal counts as true, including values that were already in
    // force.
    return soltool_ApplyTypedChange(change) != SolTypedOutcome::kRefused;
}

ProfToolScope::ProfToolScope(int16_t (*controlHook)(int16_t)) {
    // The solid attached to the bar stays attached after a confirmed value
    // set, so that further typed values change it too.
    if (EditBar* bar = editbar_Get())
        mode_ = bar->Mode();
    // The earlier mode is read before this line and kept for the destructor; without a bar the
    // default of 1 is restored.
    EditBar_SetMode(0);
    if (controlHook != nullptr && globals != nullptr) {
        globals->SetControlKeyHook(controlHook);
        hook_ = true;
    }
}

ProfToolScope::~ProfToolScope() {
    EditBar_Setup(nullptr, true);
    EditBar_SetMode(mode_);
    // Clears the hook only if this scope installed one, so a scope without a hook leaves another's
    // alone.
    if (hook_ && globals != nullptr)
        globals->SetControlKeyHook(nullptr);
}

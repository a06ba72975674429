// The feature steps of the solid tools (see feature_step.h).
#include "modeling/tools/solids/feature_step.h"

#include <string>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/editbar/editbar.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/undo/undolist.h"

namespace {

// A feature that failed: its links go, it leaves the model list and is
// destroyed, and the parent it was to replace is shown again.
void Discard(SolidClass* feature, EntData* parent, bool parentErased) {
    // Links and the list entry go before the delete, so that neither is left holding a destroyed
    // feature. This also runs for a feature that was never appended, as when an updateFirst build
    // fails.
    link_RemoveAll(feature, 0, 0);
    if (ModelList != nullptr)
        ModelList->RemoveEntity(feature);
    delete feature;
    if (parent != nullptr && parentErased)
        parent->DrawAs(1);
}

// Success takes both a nonzero Update and a body: an update that reports success but leaves no
// body counts as failed.
bool Built(SolidClass* feature) {
    return feature->Update() != 0 && feature->Body();
}

}  // namespace

SolidClass* soltool_MakeFeature(SolFeatureRequest& request) {
    SolidClass* feature = request.feature;
    // The request gives up its pointer at once, since Discard may delete the feature; a second
    // call with the same request returns null.
    request.feature = nullptr;
    if (feature == nullptr)
        return nullptr;
    EntData* parent = request.parent;
    if (parent != nullptr)
        link_Add(parent, feature, request.parentLinkType, 0, SOLTOOL_LINK_HISTORY_PARENT);
    for (const SolFeatureInput& input : request.inputs)
        if (input.entity != nullptr)
            link_Add(input.entity, feature, input.linkType, 0, input.state);
    // Stays false without a parent, and tells Discard to redraw the parent only if this call
    // erased it.
    const bool erase = request.eraseParent && parent != nullptr;
    if (erase)
        parent->DrawAs(0);
    bool appended = false;
    if (!request.updateFirst) {
        appended = ModelList != nullptr && ModelList->Append(feature);
        if (!appended) {
            Discard(feature, parent, erase);
            return nullptr;
        }
    }
    if (!Built(feature)) {
        Discard(feature, parent, erase);
        return nullptr;
    }
    // With updateFirst the append happens here, after the build; otherwise appended is already
    // true and the feature is not added twice. A null ModelList fails the request in either order.
    if (!appended && (ModelList == nullptr || !ModelList->Append(feature))) {
        Discard(feature, parent, erase);
        return nullptr;
    }
    // Built: one command, which Redo can play again, hides the parent and
    // records the feature as new.
    UndoList* history = undo_GetCurrent();
    const std::string name = request.undoName != nullptr ? request.undoName : IString_Text(request.undoText);
    // When no command can be opened the feature is still kept: the branches below then set the
    // hidden flags directly and record nothing.
    const bool open = history != nullptr && history->InitList(name.c_str(), request.redoable) != 0;
    if (parent != nullptr) {
        if (request.copyAttributes)
            Ent_CopyAttributes(parent, feature);
        if (open)
            parent->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
        else
            parent->Flags().hiddenState = 1;
    }
    for (EntData* hidden : request.alsoHidden) {
        // The parent was hidden just above, so listing it here as well does not record it twice.
        if (hidden == nullptr || hidden == parent)
            continue;
        if (open)
            hidden->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
        else
            hidden->Flags().hiddenState = 1;
    }
    if (open) {
        feature->Undo(UNDO_REMOVE, 0);
        for (EntData* made : request.alsoCreated)
            if (made != nullptr)
                made->Undo(UNDO_REMOVE, 0);
    }
    // Runs even when no command is open, so the callback cannot count on one; the feature is not
    // yet drawn or attached to the bar.
    if (request.inCommand)
        request.inCommand(*feature);
    if (open)
        history->CloseList();
    feature->DrawAs(1);
    if (request.attachToBar)
        EditBar_AttachSelected(feature);
    return feature;
}

SolidClass* soltool_AttachedFeature() {
    EntData* entity = EditBar_GetEntity(true);
    if (entity == nullptr || entity->Type() != ENT_SOLID || entity->Flags().DeleteState() != ENT_LIVE)
        return nullptr;
    return dynamic_cast<SolidClass*>(entity);
}

bool soltool_ChangeFeature(int16_t live, uint32_t undoText, const SolFeatureWrite& write) {
    if (live != 0)
        return false;
    SolidClass* feature = soltool_AttachedFeature();
    if (feature == nullptr)
        return false;
    feature->DrawAs(4);
    UndoList* history = undo_GetCurrent();
    const bool open = history != nullptr && history->InitList(IString_Text(undoText).c_str(), 1) != 0;
    // Recorded before write runs, so that the command holds the old values for AbortOpen to
    // restore.
    if (open)
        feature->Undo(UNDO_MISC_DATA, 0);
    if (write)
        write(*feature);
    if (Built(feature)) {
        if (open)
            history->CloseList();
        feature->DrawAs(1);
        return true;
    }
    // A failed build leaves the previous body in place; taking the command
    // back restores the values, so feature, body and both lists are as before.
    if (open) {
        history->AbortOpen();
        // Cleared after the rollback: the restored values match the body still in place, so
        // nothing is left to regenerate.
        feature->Flags().SetNeedsRegen(0);
    }
    feature->DrawAs(1);
    return false;
}

// A plain pointer that owns nothing. soltool_ChangeFeature does not read it, but works on the
// entity attached to the bar.
SolidClass* editedFeature = nullptr;

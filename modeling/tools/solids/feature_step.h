// The steps every feature tool of the Solids palettes shares: a new feature
// solid made, linked to its inputs, appended and updated, then either kept
// (one undo command: the parent's attributes copied, the parent hidden, the
// feature recorded as new, drawn and attached to the edit bar) or thrown
// away; and the change of the attached feature from the edit bar as one
// undo command.
//
// Nothing of a feature that fails its update stays behind: its links go, it
// leaves the model list and is destroyed, the parent is drawn again, and the
// history is exactly as before. A bar change the feature cannot build is
// rolled back with the command it opened, so neither the undo nor the redo
// list changes and the feature keeps its values and body.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class EntData;
class SolidClass;

// The link state of a feature's history parent (suspended) and of its further inputs.
inline constexpr uint8_t SOLTOOL_LINK_HISTORY_PARENT = 4;
inline constexpr uint8_t SOLTOOL_LINK_INPUT = 1;

// A further input of a feature: the entity, the link type and the state.
struct SolFeatureInput {
    EntData* entity = nullptr;
    uint8_t linkType = 0;
    uint8_t state = SOLTOOL_LINK_INPUT;
};

// What a tool hands to soltool_MakeFeature.
struct SolFeatureRequest {
    // The new feature, its subtype and fields set; the step owns it from the
    // call on (kept in the model, or destroyed).
    SolidClass* feature = nullptr;
    // The history parent (the solid the feature replaces) and its link type;
    // none for a feature without one.
    EntData* parent = nullptr;
    uint8_t parentLinkType = 0;
    std::vector<SolFeatureInput> inputs;
    // Entities the tool made for the feature (a profile region, say), already
    // in the model: recorded as created in the feature's command, so that
    // undoing the feature takes them away too.
    std::vector<EntData*> alsoCreated;
    // The undo command's name (a string id), or the name itself when given.
    uint32_t undoText = 0;
    const char* undoName = nullptr;
    // Erase the parent from the views before the update.
    bool eraseParent = true;
    // Update before the append: the feature reaches the model list only once built.
    bool updateFirst = false;
    // Attach the kept feature to the edit bar, so that typed values change it.
    bool attachToBar = false;
    // Whether Undo keeps the command for Redo (0: undoing it clears the redo list).
    uint8_t redoable = 1;
    // Copy the parent's display and render attributes to the kept feature.
    bool copyAttributes = true;
    // Further solids the kept feature replaces: hidden in the same command.
    std::vector<EntData*> alsoHidden;
    // Further steps of a kept feature inside its command, after it is
    // recorded as new (a second solid made from it, anchors hidden), so that
    // one Undo takes them back together with the feature.
    std::function<void(SolidClass&)> inCommand;
};

// Makes the feature; the kept feature, or null when its update failed (the
// feature destroyed, nothing recorded).
SolidClass* soltool_MakeFeature(SolFeatureRequest& request);

// The feature attached to the edit bar while it is visible and live; null
// once it is hidden, deleted or let go.
SolidClass* soltool_AttachedFeature();

// The bar-change step of a feature tool's bar handler, called after the
// handler has read the fields into its remembered values. While the bar is
// only being filled (live != 0), or without a visible attached feature,
// nothing more happens (false). Otherwise one command named undoText records
// the feature's parameters, `write` puts the new values in and the feature is
// updated: true when it was built and the command kept; false when it was
// rolled back.
using SolFeatureWrite = std::function<void(SolidClass&)>;
bool soltool_ChangeFeature(int16_t live, uint32_t undoText, const SolFeatureWrite& write);

// The feature solid whose values the edit bar edits after the user selected
// it alone; null when none. The Features group loop and the blend and
// chamfer tools clear it when they start.
extern SolidClass* editedFeature;

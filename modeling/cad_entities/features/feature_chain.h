// Feature chains: a solid's feature history is a chain of solids joined by
// history links, from its first solid to the last one the user sees. When
// something in the chain changed it is rebuilt in order: each feature finds its
// references again (feature_refs.h) and rebuilds its body through the entity's
// update. This holds that loop and how its failures reach the user, the
// regeneration of lists of solids, a step-by-step replay of a history, and the
// two operations the link code calls (installed behind LinkServices).
#pragma once

#include <cstdint>
#include <string>

class EntData;
class kelList;

// Texts the chain code shows.
inline constexpr int FEAT_TEXT_REGENERATING = 931;
inline constexpr int FEAT_TEXT_REGEN_CAPTION = 4633;
inline constexpr int FEAT_TEXT_REPLAY_CAPTION = 5017;
inline constexpr int FEAT_TEXT_REPLAY_STEP = 5018;
inline constexpr int FEAT_TEXT_UPDATE_FAILED = 5174;
inline constexpr int FEAT_TEXT_REFS_NOT_FOUND = 5175;
inline constexpr int FEAT_TEXT_RESTORE_FAILED = 5176;
inline constexpr int FEAT_TEXT_REBUILD_FAILED = 5177;

// The layer name shown for a layer without a name.
inline constexpr const char* FEAT_UNNAMED_LAYER = "???????";

// Appends the solids that follow `first` in its chain (only the first child of
// each; through a split solid to its first piece); captures the references of
// those that have none. Whether the list is not empty.
int16_t feat_CollectChain(EntData* first, kelList* list);
// Rebuilds the chain the solid belongs to, with progress shown when asked; 1 on
// success. A failure is shown to the user and stops the chain at the failing solid.
int16_t feat_RegenerateChain(EntData* solid, bool showProgress);
// Every solid of the list that needs regeneration is marked failed (state 3) and
// its mark cleared, the marks as they were recorded in the open undo command
// (taking the command back takes the marks back). Answers the list's count.
int32_t feat_MarkChainFailed(kelList* list);
// Re-resolves and updates each solid of a list (the feature tree's selection);
// with the AutoRegen preference the other dirty entities follow.
int16_t feat_RegenerateList(kelList* list);
// The same for suppress and unsuppress: failed solids are passed over quietly.
int16_t feat_RegenerateListQuiet(kelList* list);
// Shows a regeneration failure in the message box.
void feat_ShowRegenError(const std::string& text);
// Rebuilds the chains of the solids that depend on the entity. 1.
int16_t feat_RegenerateDependents(EntData* entity);
// Which of a and b comes first in a's chain; null when neither is in it.
EntData* feat_FirstInChain(EntData* a, EntData* b);
// Steps through the solid's history on screen, one feature at a time.
void feat_ReplayChain(EntData* solid);
// Shows one step of a history on its last solid; answers that last solid.
EntData* feat_ShowStep(EntData* solid, bool show);
// Gives a solid without a body a copy of the body of its chain's last solid or of
// its history root; 1 when it has a body afterwards.
int16_t feat_EnsureBody(EntData* solid);

// Rebuilds the listed solids in order after a feature moved in their chain,
// each one finding its references again; the first failure is shown and
// stops the rebuild. 1 when every solid was rebuilt.
int16_t Feature_RebuildMovedChain(kelList* list);
// Relinks `feature` to follow `target` in their chain where the link code's
// swap cannot: `target` is the last feature, or comes before `feature`. The
// features around the old place are joined, each feature keeps the kind of
// its own history link, and the links of every solid involved are recorded
// for undo first. 0, nothing changed, when a history record is missing,
// `feature` is the first solid of the chain or already follows `target`.
int16_t Feature_MoveAfter(EntData* feature, EntData* target);

// The failure text of a chain: "<text>: <failing solid> (<root>, on layer <layer>)", the
// solids by their own names or their kinds' (never the entity numbers).
std::string feat_ChainFailureText(int textId, EntData* failing, EntData* root, EntData* last);

// The Feature Tree page of the Design Explorer (kelDEObjectsCtlPgC): one tree
// control showing the selected entities with their construction history
// (FeatureTreeBuild.h). At most one page exists; while there is none every
// entry point here does nothing.
//
// The item table maps each entity to the rows that stand for it, in creation
// order, so that badge refreshes and the selection of every row of one entity
// find their rows without walking the tree. It grows with the tree and is
// emptied together with it.
//
// A full rebuild deletes every row and places the tree again from the
// selection; the items are made as the tree reaches them (FeatureTreeBuild.h),
// and the table holds the rows made so far. The expanded state of the rows
// survives it in a table kept by entity id (never saved): an entity comes
// back expanded when any of its rows was expanded before. Entities that drop
// out of the tree keep their state for when they come back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "modeling/dialogs/modeling/DesignExplCtlPg.h"
#include "modeling/dialogs/modeling/featuretree/DEObjsTreeItem.h"

class EntData;
class kelTreeControl;

inline constexpr int32_t FEATURETREE_CONTROL_ID = 65537;
inline constexpr uint32_t FEATURETREE_TITLE_TEXT = 606;
// The badges a row shows beside its label.
inline constexpr int16_t FEATURETREE_BADGE_NONE = 0;
inline constexpr int16_t FEATURETREE_BADGE_REGEN = 2;
inline constexpr int16_t FEATURETREE_BADGE_SUPPRESSED = 3;
inline constexpr int16_t FEATURETREE_BADGE_FAILED = 4;
// The modes of the update requests.
inline constexpr int FEATURETREE_REBUILD = 0;
inline constexpr int FEATURETREE_BADGES = 1;
inline constexpr int FEATURETREE_EMPTY = 2;

class kelDEObjectsCtlPgC : public kelDesignExplCtlPg {
  public:
    kelDEObjectsCtlPgC(kelDialog* dialog, const kelRect& rect, uint32_t flags);
    ~kelDEObjectsCtlPgC() override;

    // The first call makes the tree control; later calls move it.
    void Layout(const kelRect& rect) override;
    // Becoming active with a rebuild pending asks for one.
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    // The tree's mouse events are marked handled (moves unless bit 31 of the
    // button word is set, primary and secondary presses).
    void Notify(int32_t controlId, kelEvent* event) override;

    // 0 full rebuild, 1 badges only, 2 empty the tree (and the item table).
    // Nothing without a tree control.
    void Rebuild(int mode);
    // Appends a top-level row; null (the row deleted when asked) when refused.
    kelDEObjsTreeItem* AddRootItem(kelDEObjsTreeItem* item, bool deleteOnFailure);

    kelTreeControl* GetTreeControl() const { return tree_; }
    bool NeedsRebuild() const { return needsRebuild_ != 0; }
    void MarkForRebuild() { needsRebuild_ = 1; }
    // The number of full rebuilds carried out.
    int32_t RebuildCount() const { return rebuilds_; }

  private:
    kelTreeControl* tree_ = nullptr;
    int16_t needsRebuild_ = 1;
    int32_t rebuilds_ = 0;
};

// The page while a Design Explorer exists; null otherwise.
kelDEObjectsCtlPgC* FeatureTree_Page();
// The page factory the program hands the Design Explorer.
kelDesignExplCtlPg* FeatureTree_MakePage(kelDialog* dialog, const kelRect& rect);

// ---- the item table ----
// Gives the row its select and context handlers and records it for the
// entity; false, nothing done, when either is null.
bool FeatureTree_RegisterItem(kelDEObjsTreeItem* item, EntData* entity);
void FeatureTree_ResetItemTable();
// An entity going away: its rows stop standing for it (they show their last
// text and offer nothing) and the page is marked for a rebuild. Called for
// every entity the program frees.
void FeatureTree_ForgetEntity(const EntData* entity);
// The table's entries in creation order (every row still to be made is made first).
const std::vector<std::pair<EntData*, kelDEObjsTreeItem*>>& FeatureTree_ItemTable();
// The rows recorded for the entity in creation order (null when none), every
// row still to be made made first; the list is good until the next call or
// the next change to the table.
const std::vector<kelDEObjsTreeItem*>* FeatureTree_ItemsOf(const EntData* entity);

// ---- badges ----
// The badge an entity's rows show: regeneration pending 2, a suppressed
// feature 3, a failed feature or surface 4 (later checks win), else 0.
int16_t FeatureTree_BadgeFor(EntData* entity);
void FeatureTree_UpdateItemBadge(EntData* entity, kelDEObjsTreeItem* item);
void FeatureTree_UpdateBadges();

// ---- expanded state across rebuilds ----
bool FeatureTree_IsExpandedEntity(const EntData* entity);
// Whether a row of the entity with children opens on them: as its rows were
// at the last save, expanded when none was seen.
bool FeatureTree_OpensExpanded(int32_t entityId);
// The saved states of every entity forgotten (a new document).
void FeatureTree_ForgetExpansion();

// ---- the requests the rest of the program sends ----
// The update request: 0 rebuild, 1 badges, 2 empty the tree. Requests that
// arrive while the tree-refresh flag is clear, the window is hidden, the page
// is not in front or no drawing window is current only mark the page.
void DesignExplorer_UpdateTree(int mode);
// The refresh after a command: the members of selected groups are not
// selected while the tree is built, and the feature highlights are cleared.
void DesignExplorer_RefreshTree(int mode);

// One row of the Feature Tree (kelDEObjsTreeItem): it stands for one entity of
// the model, kept as its data word, or for a link group (no entity). The row
// shows the entity's live name; selecting it runs its select handler, a
// secondary click its context handler, and a double click on the label opens
// the Edit Object window on the entity. The in-place edit renames the entity;
// a name that is empty, longer than 64 characters or carried by a sibling row
// is refused with a message and the old name kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "modeling/base/block_pool.h"
#include "modeling/dialogs/modeling/DesignExplCtlPg.h"

class EntData;
class kelDEObjsTreeItem;

// The longest name the in-place edit accepts.
inline constexpr int32_t FEATURETREE_NAME_LIMIT = 64;
// The bit a context handler's caller sets in the flags word: the click was handled.
inline constexpr uint32_t FEATURETREE_HANDLED = 0x4;

using FeatureTreeSelectHandler = void (*)(kelDEObjsTreeItem* item, int32_t argument);
using FeatureTreeContextHandler = int16_t (*)(kelDEObjsTreeItem* item, int16_t x, int16_t y);

// Why a rename typed into a row was refused.
enum class FeatureTreeRename { Accept, Unchanged, NoEntity, Empty, TooLong, SiblingHasName };

class kelDEObjsTreeItem : public kelDETreeItem {
  public:
    // A row for the entity (null: a link group) with the text shown until the
    // entity's name is read.
    kelDEObjsTreeItem(EntData* entity, const char* text);
    ~kelDEObjsTreeItem() override = default;
    // A rebuild makes and deletes every row at once: rows come from a pool.
    static void* operator new(std::size_t size) { return BlockPool<sizeof(kelDEObjsTreeItem)>::Take(size); }
    static void operator delete(void* pointer, std::size_t size) {
        BlockPool<sizeof(kelDEObjsTreeItem)>::Give(pointer, size);
    }

    EntData* Entity() const { return reinterpret_cast<EntData*>(GetData()); }
    // The id of the entity the row was made for (0 for a link group), kept
    // after the entity goes.
    int32_t EntityId() const { return entityId_; }

    // The row the builder placed this one under (null at the top level).
    kelDEObjsTreeItem* LogicalParent() const { return parent_; }
    void SetLogicalParent(kelDEObjsTreeItem* parent) { parent_ = parent; }
    FeatureTreeSelectHandler SelectHandler() const { return select_; }
    FeatureTreeContextHandler ContextHandler() const { return context_; }
    void SetHandlers(FeatureTreeSelectHandler select, FeatureTreeContextHandler context) {
        select_ = select;
        context_ = context;
    }

    // A double click on the label shows the Edit Object window on the entity: 1; else 0.
    int16_t OnDoubleClick(uint32_t* flags, const kelPoint& point, const kelRect& zone) override;
    // Marks the click handled and answers the context handler's result (0 without one).
    int16_t OnContextMenu(uint32_t* flags, int16_t screenX, int16_t screenY) override;
    // A newly selected row runs its select handler, then selects every other
    // row of the same entity.
    void OnSelectChange() override;
    // Renames the entity (a dimension with its equation first); every row of
    // the entity takes the name as its own text.
    void SetText(const char* text) override;
    // The entity's current name; null (the row's text) for a link group.
    const char* GetDisplayText() override;
    // Measured on the name the row was made with: laying out a tree
    // measures every row, and reading every entity's name once more costs
    // more than the rest of the layout. A renamed entity's row is made again
    // by the refresh that follows the rename.
    int16_t GetLabelWidth() override;
    int16_t CanEditLabel(const kelRect&) override { return 1; }
    int32_t GetEditLimit() override { return FEATURETREE_NAME_LIMIT; }
    // The end of the in-place edit: unchanged text does nothing; a refused
    // name shows a message and keeps the old one (0); else the entity is
    // renamed, the tree redrawn and the Edit Object window refreshed (1).
    int16_t RenameLabel(const char* text) override;

    // A row where the builder found a link cycle: it shows the failed badge.
    bool InCycle() const { return inCycle_; }
    void SetInCycle(bool on) { inCycle_ = on; }

    // The rename rule alone.
    FeatureTreeRename CheckRename(const char* text);

  private:
    FeatureTreeSelectHandler select_ = nullptr;
    FeatureTreeContextHandler context_ = nullptr;
    kelDEObjsTreeItem* parent_ = nullptr;
    int32_t entityId_ = 0;
    bool inCycle_ = false;
    std::string name_;
};

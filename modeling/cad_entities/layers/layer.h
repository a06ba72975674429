// LayerClass: the layer table of one document, a tree of LayerItem records
// under a root item "ROOT".
//
// Every entity carries a 16-bit layer id in its header; the id is the item's
// slot in the table. Deleting an item empties its slot and the next added item
// takes the first empty slot, so ids are reused. Each item has a kind (root,
// system layer, layer, a fourth kind no command creates) and switches that the
// rest of the program consults: visible, locked, selectable, current and "use
// the layer colour". Visibility, lock and colour are inherited down the tree.
//
// Each drawing window owns one table; CurrentLayerTable names the table of the
// current document (null while no window is open).
//
// What the table needs of the user interface (the question box, the beep, the
// drawing views, the pen palette, the named colours) and of the undo history goes
// through LayerServices, which the application installs; the defaults answer
// without a user interface. The refresh after a change and the current-layer
// command (Refresh, ChangeCurrent) belong with the layer commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/flagdata.h"

class EntData;
class LayerClass;

// Kinds: the low byte of the item flags.
inline constexpr uint32_t LAYER_KIND_ROOT = 0;
inline constexpr uint32_t LAYER_KIND_SYSTEM = 1;
inline constexpr uint32_t LAYER_KIND_LAYER = 2;
inline constexpr uint32_t LAYER_KIND_OTHER = 4;  // valid for walks and counts; nothing creates it
inline constexpr uint32_t LAYER_KIND_MASK = 0xFF;
inline constexpr int LAYER_ALL_KINDS = 255;

// Switches: the high bits of the item flags. Other bits are kept as stored.
inline constexpr uint32_t LAYER_SELECTABLE = 0x08000000u;
inline constexpr uint32_t LAYER_CURRENT = 0x10000000u;
inline constexpr uint32_t LAYER_VISIBLE = 0x20000000u;
inline constexpr uint32_t LAYER_LOCKED = 0x40000000u;
inline constexpr uint32_t LAYER_USE_COLOR = 0x80000000u;

// The layer id symbol definitions and their members lie on, hidden, outside
// editing. It names no layer of the table; a read leaves them on it.
inline constexpr int16_t LAYER_SYMBOL_MEMBERS = 30000;

// Refresh codes handed to LayerClass::Refresh.
inline constexpr int16_t LAYER_REFRESH_ADDED = 1;
inline constexpr int16_t LAYER_REFRESH_DELETED = 2;
inline constexpr int16_t LAYER_REFRESH_VISIBILITY = 8;
inline constexpr int16_t LAYER_REFRESH_LOCKED = 16;
inline constexpr int16_t LAYER_REFRESH_UNLOCKED = 32;
inline constexpr int16_t LAYER_REFRESH_SELECTABLE = 512;

// String ids used by the table: the base of generated layer names, and the
// question asked before a layer with entities is deleted (text, second line, caption).
inline constexpr uint32_t LAYER_STR_NAME_BASE = 2112;
inline constexpr uint32_t LAYER_STR_DELETE_TEXT = 5301;
inline constexpr uint32_t LAYER_STR_DELETE_TEXT2 = 5302;
inline constexpr uint32_t LAYER_STR_DELETE_CAPTION = 3986;

// One node of the layer tree. The table owns every item; the links are plain
// references into the same table.
class LayerItem {
  public:
    LayerItem() = default;
    LayerItem(const LayerItem&) = delete;
    LayerItem& operator=(const LayerItem&) = delete;

    // Copies every field but the tree links and the id (a record kept for undo).
    void CopyFieldsFrom(const LayerItem& other);

    uint32_t Kind() const { return flags & LAYER_KIND_MASK; }
    bool HasName() const { return hasName; }
    // The stored name, or null.
    const char* Name() const { return hasName ? name.c_str() : nullptr; }
    void SetName(const char* text);

    LayerItem* parent = nullptr;
    LayerItem* prev = nullptr;
    LayerItem* next = nullptr;
    LayerItem* firstChild = nullptr;
    int16_t id = -1;
    std::string name;
    bool hasName = false;
    Color8 color;
    uint32_t flags = 0;
    std::string text2;  // a second text that the program never sets
    int16_t nextChildNumber = 1;
    LineFont pen;
    int16_t penFlag = 0;
    uint8_t inherited = 0;
};

// What the table asks of the subsystems above it. Every method has a default
// that works without a user interface.
class LayerServices {
  public:
    virtual ~LayerServices() = default;

    // The OK/Cancel question box; true for OK. Without a user interface: OK.
    virtual bool AskOkCancel(const std::string& /*text*/, const std::string& /*caption*/) { return true; }
    // Deactivates every active drawing view (auxview_DeactivateAll).
    virtual void auxview_DeactivateAll() {}
    // Shows a pen that became the application's default pen in the pen palette.
    virtual void ShowDefaultPen(const LineFont& /*pen*/) {}
    // The program's ten named colours: the colour of index 0..9 (false when
    // there is none), and the index of a colour (255 when it is none of them).
    virtual bool NamedColor(int /*index*/, Color8* /*out*/) const { return false; }
    virtual int NamedColorIndex(const Color8& /*color*/) const { return 255; }

    // Undo hooks, called BEFORE the change is made so that the open command can
    // record it. The undo history installs them; by default nothing is recorded.
    // An entity on a deleted layer is about to get delete state 2.
    virtual void RecordEntityDelete(EntData& /*entity*/) {}
    // An entity on a deleted layer is about to move to the current layer.
    virtual void RecordEntityLayer(EntData& /*entity*/) {}
    // An item (and, before it, each of its children) is about to be removed.
    virtual void RecordLayerRemove(const LayerClass& /*table*/, int16_t /*id*/) {}
};

// The installed services (a default instance when none is installed); the
// caller keeps ownership; null restores the default.
LayerServices& layer_Services();
void layer_SetServices(LayerServices* services);

class LayerClass {
  public:
    // An empty table, current -1, then Init.
    explicit LayerClass(int16_t createDefaults = 1, int16_t beep = 0);
    virtual ~LayerClass();
    LayerClass(const LayerClass&) = delete;
    LayerClass& operator=(const LayerClass&) = delete;

    // ---- construction and tree ----

    // Deletes every item (their entities as DeleteLayer deals with them), makes
    // the root (id 0, visible and selectable), the default layers when asked,
    // then Refresh code 1, forced. 1 on success, 0 when the root could not be made.
    int16_t Init(int16_t createDefaults, int16_t beep);
    // "Construction" (1), "Dimension" (2) and a layer with a generated name (3),
    // which becomes current; all three visible.
    virtual void CreateDefaults(int16_t beep);
    // Adds an item of kind 1, 2 or 4 under an existing parent: an existing
    // direct child of that kind and name is answered instead; no name makes a
    // generated one. pen null: the application's default pen. -1 on failure
    // (bad kind, no parent, table full, allocation), with the table unchanged.
    int16_t AddItem(uint32_t kind, const char* name, int16_t parent, int16_t refresh, int16_t penFlag,
                    const LineFont* pen, uint8_t inherited);
    // Adds a new item of kind 1, 2 or 4 under an existing parent with exactly
    // this name (null: an item without a name), never answering an existing
    // one: a file's items keep their own ids, names and switches even when two
    // share a name. pen null: the application's default pen. -1 on failure,
    // with the table unchanged.
    int16_t AddItemAsRead(uint32_t kind, const char* name, int16_t parent, int16_t penFlag,
                          const LineFont* pen, uint8_t inherited);
    int16_t AddLayer(const char* name, int16_t parent, int16_t refresh);
    int16_t AddSystemLayer(const char* name, int16_t parent, int16_t refresh);

    // The first item of the walk under root (-1: whole tree) whose kind matches
    // kindMask and whose stored name equals name exactly.
    int16_t FindItem(const char* name, int kindMask, int16_t descend, int16_t root) const;
    int16_t FindByName(const char* name, int16_t descend, int16_t root) const;
    int16_t FindSystemByName(const char* name, int16_t descend, int16_t root) const;
    int16_t FindOtherByName(const char* name, int16_t descend, int16_t root) const;
    // base (or string 2112 when null) followed by start, start+1, ...: the first
    // that FindItem does not find; *next gets the number after the one taken.
    std::string MakeUniqueName(int32_t start, const char* base, uint32_t kind, int16_t descend,
                               int16_t parent, int32_t* next) const;

    // The item of a slot; null for -1, an empty slot or an id out of range.
    LayerItem* GetItem(int16_t id) const;
    // Deletes an item and everything below it (see layer.cpp). Refuses (0) an
    // unknown id, the root and the current layer; with ask set and live shown
    // entities on it, the user may cancel (0). deletedEntities (optional) gets
    // the number of entities given delete state 2.
    int16_t DeleteLayer(int16_t id, int16_t refresh, int16_t ask, int32_t* deletedEntities = nullptr);
    // Puts a removed item back into its old slot (undo of a deletion): the slot
    // must be empty, the parent must exist, and the item goes after the sibling
    // prevSibling (-1: as the first child). The current bit is not restored.
    // The slot id, or -1 when the item cannot go back.
    int16_t RestoreItem(std::unique_ptr<LayerItem> item, int16_t slot, int16_t parent, int16_t prevSibling);

    // The tree walk: depth first, parents before children, children in sibling
    // order; only items whose kind shares a bit with the low byte of kindMask.
    int16_t GetFirst(int kindMask, int16_t descend, int16_t root) const;
    int16_t GetNext(int16_t id, int kindMask, int16_t descend, int16_t root) const;
    // Appends the walk's ids to list; gives the count added.
    int32_t CollectIds(kelValueList<int16_t>* list, int kindMask, int16_t descend, int16_t root) const;
    std::vector<int16_t> CollectIds(int kindMask, int16_t descend, int16_t root) const;
    int32_t Count(int kindMask, int16_t descend, int16_t root) const;
    int16_t GetParent(int16_t id) const;
    // Whether ancestor is the item's parent, grandparent, ... within depthLimit
    // levels (0: no limit); ancestor -1 always matches. *depth gets the level.
    int16_t IsInSubtree(int16_t id, int16_t ancestor, int16_t depthLimit, int16_t* depth = nullptr) const;
    int16_t IsAncestorOrSelf(int16_t ancestor, int16_t id) const;
    // Swaps places with the previous / next sibling; 0 when there is none.
    int16_t MoveUp(int16_t id);
    int16_t MoveDown(int16_t id);
    // Sets the name; null or empty removes it. 0 for an unknown id.
    int16_t Rename(int16_t id, const char* name);
    // The name, or the default name of an unnamed item; "" for an unknown id.
    std::string GetName(int16_t id) const;
    // Into buffer (cut to size - 1); without a buffer into a text owned by the
    // table, valid until the next call.
    const char* GetName(int16_t id, char* buffer, int size) const;
    // The names from below the root down to the item, joined by separator.
    std::string GetPath(int16_t id, char separator = '\\') const;
    int16_t HasLayer(int16_t id) const { return GetItem(id) != nullptr ? 1 : 0; }
    // Whether a live shown entity of the model list lies on the item or below it.
    int16_t IsUsed(int16_t id, int16_t* directlyUsed = nullptr) const;
    // The live shown entities on the item and below it; *directly those on it.
    int32_t CountEntities(int16_t id, int32_t* directly = nullptr) const;

    // ---- switches (on -1 toggles) ----

    // Sets, clears or toggles the high bits of mask; a mask below 256 does nothing.
    int16_t SetFlags(int16_t id, int16_t on, uint32_t mask);
    int16_t TestFlags(int16_t id, uint32_t mask) const;
    int16_t SetFlagsOnAll(int16_t on, uint32_t mask, int kindMask, int16_t descend, int16_t root);
    // Makes a layer current (and visible); -1 makes none current; an unknown id
    // or the root is refused. Hands the new (or old) layer's pen to the
    // application when its pen flag is set.
    void SetCurrent(int16_t id);
    int16_t GetCurrentIndex() const { return current_; }
    int16_t IsCurrentBranch(int16_t id, int16_t* own = nullptr, int16_t* throughChild = nullptr) const;
    void SetVisible(int16_t id, int16_t on);
    void ToggleVisible(int16_t id) { SetVisible(id, -1); }
    // The item and every ancestor below the root visible, or the item current.
    int16_t IsVisible(int16_t id, int16_t* own = nullptr, int16_t* hiddenByParent = nullptr) const;
    void ShowAll(int16_t on, int kindMask, int16_t descend, int16_t root);
    void SetLocked(int16_t id, int16_t on);
    void ToggleLocked(int16_t id) { SetLocked(id, -1); }
    int16_t IsLocked(int16_t id, int16_t* own = nullptr, int16_t* throughParent = nullptr) const;
    void SetLockedOnAll(int16_t on, int kindMask, int16_t descend, int16_t root);
    void SetSelectable(int16_t id, int16_t on);
    void SetSelectableOnAll(int16_t on, int kindMask, int16_t descend, int16_t root);
    int16_t IsSelectable(int16_t id) const { return TestFlags(id, LAYER_SELECTABLE); }
    void SetUseLayerColor(int16_t id, int16_t on);
    void ToggleUseLayerColor(int16_t id) { SetUseLayerColor(id, -1); }
    void SetUseLayerColorOnAll(int16_t on, int kindMask, int16_t descend, int16_t root);
    int16_t HasColorOverride(int16_t id, int16_t* own = nullptr, int16_t* throughParent = nullptr) const;
    // Sets the colour and the use-colour bit.
    void SetColor(int16_t id, const Color8& color);
    // 255 clears the use-colour bit; 0..9 takes that named colour and sets it.
    void SetColorIndex(int16_t id, int index);
    // The item's colour, replaced by that of each ancestor below the root that
    // uses its colour, so the topmost such ancestor wins. *inherited: an
    // ancestor's colour was taken. 0 for an unknown id.
    int16_t GetColor(int16_t id, Color8* color, Color8* colorCopy = nullptr,
                     int16_t* inherited = nullptr) const;
    // The same walk as a named-colour index (255 when none of the ten).
    int16_t GetColorIndex(int16_t id, int* index, int16_t* inherited = nullptr) const;
    void SetPen(int16_t id, const LineFont& pen);
    int16_t GetPen(int16_t id, LineFont* pen) const;
    void SetCurrentPen(const LineFont& pen);

    int16_t GetDimensionLayer() const { return dimensionLayer_; }
    void SetDimensionLayer(int16_t id) { dimensionLayer_ = id; }
    // The stored dimension layer, repaired first when it no longer names a
    // layer: the layer named exactly "Dimension" becomes it, or, without
    // one, the current layer.
    int16_t ResolveDimensionLayer();

    // ---- layer commands (the commands' module provides them) ----

    // The refresh after a change of the table (code: what changed).
    void Refresh(int16_t code, int16_t forced);
    // Makes a layer current and the only visible one; 1 when done.
    int16_t ChangeCurrent(int16_t id, int16_t mode);

    // Number of slots (used and empty); ids run from 0 to SlotCount() - 1.
    int32_t SlotCount() const { return static_cast<int32_t>(items_.size()); }

  private:
    LayerItem* Root() const { return GetItem(0); }
    // Stores an item in the first empty slot or at the end; -1 when the table is full.
    int16_t StoreItem(std::unique_ptr<LayerItem> item);
    // A new item under an existing parent, the name as given (null: none).
    int16_t NewItem(uint32_t kind, const char* name, LayerItem* parentItem, int16_t penFlag,
                    const LineFont* pen, uint8_t inherited);
    void LinkAsLastChild(LayerItem* item, LayerItem* parent);
    void Unlink(LayerItem* item);
    // Deletes an item's subtree and deals with the entities on each item.
    void DeleteItem(LayerItem* item, int32_t* deletedEntities);
    void ReleaseEntities(int16_t id, int32_t* deletedEntities);
    // The next item of a depth-first walk after item, climbing no higher than walkRoot.
    static LayerItem* Advance(const LayerItem* item, bool descend, const LayerItem* walkRoot);
    void SetFlagsOnWalk(int16_t on, uint32_t mask, int kindMask, int16_t descend, int16_t root);

    std::vector<std::unique_ptr<LayerItem>> items_;
    int16_t current_ = -1;
    int16_t dimensionLayer_ = -1;
    mutable std::string nameBuffer_;
};

// The table of the current document; null while no drawing window is open.
extern LayerClass* CurrentLayerTable;

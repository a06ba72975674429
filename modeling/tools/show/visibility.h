// The "Show:" palette: hides entities from the views and brings them back
// without deleting them.
//
// Seven text items drive tool 114: Hide and Show (the picked entities), Show
// ALL and Invert (everything), Show Only (everything but the picked ones),
// Hide Parents and Show Parents (the ancestors of the picked entities through
// the link graph). Each works on the display-on byte `shown` of the entities'
// flag records through undo flag actions, so each use is one undoable
// command. Construction-hidden, deleted and invisible-layer entities are never
// changed.
//
// Show lets the user pick hidden entities by revealing them for the length of
// a pick: they are drawn in a colour faded towards the background. The reveal
// is a draw-time override (DrawReveal of the drawing pass); the entities'
// colours and `shown` bytes are not touched by it, so nothing of it can reach
// a document or the undo history.
//
// Picking, the selection and the message box belong to subsystems above this
// one and are reached through ShowServices; its defaults take the current
// selection as the pick and work on the selected bytes directly.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/model/drawpass.h"

class EntData;
class PopUpClass;

// The palette's id, the id of the tool it drives.
inline constexpr int16_t SHOW_PALETTE_ID = 114;
// The palette slot of the application state, and so the Window menu's row
// (item 13, "Show/Hide" in the shortcut catalogue), that shows and hides the
// palette.
inline constexpr int SHOW_PALETTE_SLOT = 13;
// The palette item that item 0 links to.
inline constexpr int16_t SHOW_LINKED_PALETTE = 288;

// The items, in palette order.
enum ShowItem : int16_t {
    SHOW_ITEM_HIDE = 0,
    SHOW_ITEM_SHOW = 1,
    SHOW_ITEM_SHOW_ALL = 2,
    SHOW_ITEM_INVERT = 3,
    SHOW_ITEM_SHOW_ONLY = 4,
    SHOW_ITEM_HIDE_PARENTS = 5,
    SHOW_ITEM_SHOW_PARENTS = 6,
    SHOW_ITEM_COUNT = 7,
};

// Text ids: prompts, status lines and undo names of the operations, the
// palette's name and title, and the message when nothing is hidden.
inline constexpr uint32_t SHOW_STR_SHOW_PROMPT = 512;
inline constexpr uint32_t SHOW_STR_SHOW_UNDO = 513;
inline constexpr uint32_t SHOW_STR_HIDE_PROMPT = 514;
inline constexpr uint32_t SHOW_STR_HIDE_UNDO = 515;
inline constexpr uint32_t SHOW_STR_ONLY_PROMPT = 516;
inline constexpr uint32_t SHOW_STR_ONLY_UNDO = 517;
inline constexpr uint32_t SHOW_STR_ALL_STATUS = 518;
inline constexpr uint32_t SHOW_STR_ALL_UNDO = 519;
inline constexpr uint32_t SHOW_STR_INVERT_STATUS = 520;
inline constexpr uint32_t SHOW_STR_INVERT_UNDO = 521;
inline constexpr uint32_t SHOW_STR_NAME = 527;
inline constexpr uint32_t SHOW_STR_TITLE = 538;
inline constexpr uint32_t SHOW_STR_SHOW_PARENTS_PROMPT = 3326;
inline constexpr uint32_t SHOW_STR_SHOW_PARENTS_UNDO = 3327;
inline constexpr uint32_t SHOW_STR_HIDE_PARENTS_PROMPT = 3328;
inline constexpr uint32_t SHOW_STR_NOTHING_HIDDEN = 4551;
inline constexpr uint32_t SHOW_STR_NOTHING_HIDDEN_TITLE = 4552;

// What a pick asks for.
struct ShowPickRequest {
    bool takeSelection = false;  // entities already selected are the pick, without a click
    bool pickNotShown = false;   // entities that are not shown may be picked
    bool oneClick = false;       // the pick ends after one click
    int16_t count = 0;
    uint32_t prompt = 0;
};

class ShowServices {
  public:
    virtual ~ShowServices() = default;
    // Selection::PickEntities: true when something was picked; the picked
    // entities are then selected and listed in pick order. The default takes
    // the selected entities of the model list when the request takes the
    // selection, and picks nothing otherwise.
    virtual bool PickEntities(const ShowPickRequest& request, std::vector<EntData*>* picked);
    // Whether Shift is held (default: the application state's Shift-press time).
    virtual bool ShiftHeld() const;
    // Whether an entity belongs to the active drawing view.
    virtual bool InActiveDrawingView(const EntData& entity) const;
    // The end of the tool: the selection tool becomes current.
    virtual void ResetToSelect() {}
};

ShowServices& show_Services();
// The caller keeps ownership; null restores the defaults.
void show_SetServices(ShowServices* services);

// The temporary reveal of Show: while on, the listed entities that are still
// not shown are drawn in their colour faded towards the background
// (background + 0.2 x (colour - background) per channel, truncated).
class ShowReveal : public DrawReveal {
  public:
    bool Reveals(const EntData& entity) const override;
    Color8 RevealColor(const EntData& entity, const Color8& color) const override;
    bool Active() const { return !entities_.empty(); }
    size_t Count() const { return entities_.size(); }
    // Entities in model-list order.
    const std::vector<EntData*>& Entities() const { return order_; }

  private:
    friend int16_t show_RevealHidden(int16_t on);
    std::unordered_set<const EntData*> entities_;
    std::vector<EntData*> order_;
    Color8 background_{255, 255, 255};
};

// The reveal (active between show_RevealHidden (1) and (0)).
const ShowReveal& show_Reveal();
// The faded colour of a colour against a background.
Color8 show_FadeColor(const Color8& color, const Color8& background);

// Builds the palette (seven items, id 114) and opens it; true when open.
bool show_BuildPalette();
// The palette (null before the build or after the palettes were deleted).
PopUpClass* show_Palette();
// The tool 114 entry: runs the operation of the palette's selected item,
// then the selection tool becomes current.
void show_RunTool(int16_t subTool);
// Registers the palette's builder and the tool's entry; and removes them.
void show_Register();
void show_Unregister();

// The operations; each is one user command (none when nothing changes).
void show_Hide();
void show_Show();
void show_ShowAll();
void show_Invert();
void show_ShowOnly();
void show_HideParents();
void show_ShowParents();

// Show's reveal (on) and its restore (off): 1 done, 0 when on found nothing
// to reveal. Entity state is not changed.
int16_t show_RevealHidden(int16_t on);
// The entities Show could reveal: live, on a visible layer, not
// construction-hidden and not shown.
int show_CountHidden();
// Clears the visit mark of every entity of the model list.
void show_ClearMarks();
// Every ancestor of the entity (through its parents, once each per walk)
// that is not construction-hidden is shown, or hidden. Call show_ClearMarks
// first; the walk marks what it handled.
void show_ShowParentsOf(EntData* entity);
void show_HideParentsOf(EntData* entity);

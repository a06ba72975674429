// The context menus of the secondary mouse button in a drawing window.
//
// A press of the secondary button reaches entmenu_Open, which finds the
// entities under the cursor (a box of the snap aperture around it) and opens
// one of three menus at the cursor: the background menu when nothing lies
// there, the menu of one entity, or the list menu for two or more. Each menu
// is a popup whose items have the id base x 256 + number; its submenus have
// bases of their own (below). The choice is carried out before the call
// returns; the menus keep nothing between clicks.
//
// The entities a menu serves are left selected while it is open, so that the
// pen commands, which act on the selection, reach exactly them; when a menu
// closes, those still selected hold real records of the selection set.
//
// Main thread only; every popup is modal and read through the event getter,
// so journals record and replay the choices.
#pragma once

#include <cstdint>
#include <vector>

class EntData;
class kelMenu;

// The ordered, non-owning list of entities that every menu, submenu builder
// and list action takes. An entity appears more than once only when its
// source held it more than once.
using EntRefList = std::vector<EntData*>;

// Menu bases of the family.
inline constexpr int32_t ENTMENU_BASE_ENTITY = 34;
inline constexpr int32_t ENTMENU_BASE_BACKGROUND = 35;
inline constexpr int32_t ENTMENU_BASE_DISPLAY = 37;
inline constexpr int32_t ENTMENU_BASE_LAYER = 38;
inline constexpr int32_t ENTMENU_BASE_COLOR = 40;
inline constexpr int32_t ENTMENU_BASE_VIEWS = 41;
inline constexpr int32_t ENTMENU_BASE_PLANES = 42;
inline constexpr int32_t ENTMENU_BASE_PEN = 43;
inline constexpr int32_t ENTMENU_BASE_PEN_DELETE = 44;
inline constexpr int32_t ENTMENU_BASE_PEN_EDIT = 45;
inline constexpr int32_t ENTMENU_BASE_WEIGHT = 46;
inline constexpr int32_t ENTMENU_BASE_PATTERN = 47;
inline constexpr int32_t ENTMENU_BASE_SHOW = 58;
inline constexpr int32_t ENTMENU_BASE_HIDE = 59;
inline constexpr int32_t ENTMENU_BASE_SELECT = 62;

// Items of the entity menus (base 34) with fixed numbers.
inline constexpr int32_t ENTMENU_ITEM_HIDE = 1;
inline constexpr int32_t ENTMENU_ITEM_HIDE_OTHERS = 2;
inline constexpr int32_t ENTMENU_ITEM_EDIT_OBJECT = 4;
inline constexpr int32_t ENTMENU_ITEM_LIST_SYMBOL = 5;
inline constexpr int32_t ENTMENU_ITEM_CHANGE_TYPE = 5;
inline constexpr int32_t ENTMENU_ITEM_SYMBOL = 6;
inline constexpr int32_t ENTMENU_ITEM_NAME = 8;
// The new-layer item of the layer submenu, and the most layers it lists.
inline constexpr int32_t ENTMENU_ITEM_NEW_LAYER = 254;
inline constexpr int32_t ENTMENU_LAYER_ITEMS_MAX = 250;
// The layer on which a finished symbol definition and its members are stowed.
inline constexpr int16_t ENTMENU_SYMBOL_STOW_LAYER = 30000;

// ---- the frame ----
// The whole interaction of a secondary press at client pixel (x, y) of the
// current drawing window: the gathering pick, the choice of menu, the menu
// and its command, and the wait until no button is held. Nothing while the
// model is locked by work that pumps events.
void entmenu_Open(int16_t x, int16_t y);
// The menu for a list at screen point (x, y): with one entity the menu of
// that entity (described null: the edge curve under the click, if any), with
// two or more the list menu; its choice carried out.
void entmenu_RunForList(const EntRefList& list, EntData* described, int32_t extra, int16_t x, int16_t y);
// The menu of one entity; described is the entity whose property lines are
// listed (null: the entity itself).
void entmenu_RunForEntity(EntData* entity, EntData* described, int32_t extra, int16_t x, int16_t y);
// The edge curve of a solid or kernel surface whose edge the first selection
// record names (hit kind 5); null otherwise.
EntData* entmenu_FindPickedEdgeCurve(EntData* entity);

// ---- submenus shared by the entity menus (each appended to menu) ----
bool entmenu_AddDisplayMenu(const EntRefList& list, kelMenu* menu);
void entmenu_SetDisplayMode(const EntRefList& list, int32_t item);
void entmenu_AddColorMenu(const EntRefList& list, kelMenu* menu);
// The colour item 1..8 of the colour, else 10.
int32_t entmenu_ColorItemOf(uint8_t red, uint8_t green, uint8_t blue);
// The fixed colour of an item (black for any other item).
void entmenu_FixedColor(int32_t item, uint8_t* red, uint8_t* green, uint8_t* blue);
void entmenu_ApplyColor(const EntRefList& list, int32_t item);
// The layer submenu, returned for its handler; null when no layer page is
// available (nothing appended then).
kelMenu* entmenu_AddLayerMenu(const EntRefList& list, kelMenu* menu);
void entmenu_AddLayerItems(kelMenu* submenu, int depth, int32_t* counter, int16_t parent, int mask,
                           int16_t commonLayer, bool allSame);
void entmenu_MoveToLayer(const EntRefList& list, int32_t item, kelMenu* layerMenu);
void entmenu_AddPenMenu(const EntRefList& list, kelMenu* menu);
// The position in the pen submenu of a pen-style index; 0 for none.
int32_t entmenu_PenItemOf(int32_t style);
kelMenu* entmenu_AddDeletePenStyleMenu();
kelMenu* entmenu_AddEditPenStyleMenu();
void entmenu_PenCommand(int32_t item);
void entmenu_AddWeightMenu(const EntRefList& list, kelMenu* menu);
void entmenu_AddPatternMenu(const EntRefList& list, kelMenu* menu);
// The commands of the pen, weight and pattern submenus (bases 43 to 47), on
// the selected entities.
void entmenu_RunPenBase(int32_t base, int32_t item);

// ---- information lines ----
// One line for two or more entities, numbered *counter (then advanced).
void entmenu_AddSummaryLine(const EntRefList& list, int32_t* counter, kelMenu* menu);
// The name line and the measured sizes of one entity, from *counter on.
void entmenu_AddPropertyLines(EntData* entity, int32_t* counter, kelMenu* menu);

// ---- list actions ----
void entmenu_HideList(const EntRefList& list);
void entmenu_HideOthers(const EntRefList& list);
// A symbol definition made of copies of the selected entities, in one undo
// command; false when no definition could be made (nothing changed).
bool entmenu_MakeSymbol();

// ---- edge owner and group body tests ----
EntData* entmenu_FindEdgeOwner(EntData* curve);
bool entmenu_ListHasMatchingEdge(EntData* curve, const std::vector<EntData*>& list);
bool entmenu_GroupHoldsBody(EntData* entity);

// ---- copy and instance actions (solids and kernel surfaces) ----
void entmenu_CopyEntity(EntData* entity);
void entmenu_CopyWithHistory(EntData* entity);
void entmenu_InstanceSolid(EntData* entity);
void entmenu_InstanceSurface(EntData* entity);
void entmenu_SelectInstanceSource(EntData* entity);
void entmenu_DetachInstance(EntData* entity);

// ---- the background menu ----
void entmenu_RunAtEmptySpot(int16_t x, int16_t y);
void entmenu_RunBackground(int16_t x, int16_t y);
void entmenu_ShowChosenView(int32_t item);
void entmenu_ApplyWorkPlaneChoice(int32_t item, const std::vector<EntData*>& planes);
void entmenu_SelectByCategory(int32_t item);
void entmenu_ShowByCategory(int32_t item);
void entmenu_HideByCategory(int32_t item);
void entmenu_DeselectAllAndLeave();
void entmenu_ToggleDrivingDimensions();

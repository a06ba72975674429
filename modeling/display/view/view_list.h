// The document's view list: finding live views by name or subtype, applying
// one to the current drawing window, the named-view menus and the
// standard-view check marks, creating views, and the eight standard views of
// a document, created once and re-aimed by name afterwards.
//
// A view is live when its type is 23, its delete state 0 and its shown byte
// set; only live views are found, listed and applied. Named views are the live
// views of subtype 20, numbered from 1 in list order (the item numbers of the
// named-view menus). Without a ViewList every operation finds nothing.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class ViewClass;

// Menus that list the named views after their first item: show, delete and the
// tree's popup; the View menu and its items.
inline constexpr int16_t VIEW_MENU_SHOW_NAMED = 140;
inline constexpr int16_t VIEW_MENU_DELETE_NAMED = 148;
inline constexpr int16_t VIEW_MENU_NAMED_POPUP = 165;
inline constexpr int16_t VIEW_MENU = 132;

// Kinds of view_ApplyView.
inline constexpr int16_t VIEW_APPLY_SUBTYPE = 1;  // by subtype, store and mark
inline constexpr int16_t VIEW_APPLY_NAME = 2;     // by name, store and mark
inline constexpr int16_t VIEW_APPLY_QUIET = 3;    // by subtype, neither

// The first live view whose name equals name ignoring case (a found view with a
// perspective distance of 0 gets -100), or null.
ViewClass* view_FindViewByName(const char* name);
// The first live view of the subtype, or null.
ViewClass* view_FindViewBySubtype(uint8_t subType);
// The n-th named view (n from 1), or null.
ViewClass* view_NamedViewAt(int n);
// Makes the found view current; 0 when nothing is found or there is no
// current drawing window, else the view's subtype.
int16_t view_ApplyView(int16_t kind, uint8_t subType, const char* name);
// view_ApplyView of a view already in hand (kinds 1 and 2 store and mark).
int16_t view_ApplyViewObject(ViewClass* view, int16_t kind);
// Rebuilds menus 140, 148 and 165 with the named views; enables items 18 and
// 19 of the View menu when there is at least one.
void view_BuildViewMenu();
// The action of a named-view menu item: the menu command (menu, item). Answers 1.
int16_t view_MenuItemHandler(int16_t menu, int16_t item);
// Checks the View menu item of gWindowView's standard view (item 2 + subtype;
// item 18 for named and other views) and updates the scroll bars.
void view_UpdateViewMenu();
// The same menu marks without the scroll bars (which read the model's extents).
void view_MarkViewMenu();
// A new view with the standard camera of the subtype, sized to the current
// window at the model start scale, appended to ViewList and made current.
// Null (nothing changed) when it cannot be made or there is no ViewList.
ViewClass* view_CreateStandardView(uint8_t subType, int16_t aerospace, const char* name);
// The same with the camera from an eye, a target and an up vector.
ViewClass* view_CreateViewFromEye(const Pt3D& eye, const Pt3D& target, const Pt3D& up, uint8_t subType,
                                  const char* name);
// The language text id of the name of standard view subtype 1..8; 0 otherwise.
uint32_t view_StandardViewNameId(uint8_t subType);
// Re-aims the standard view of a subtype 1..8 (found by its name) or, when the
// list lacks it, creates it without changing which views are current. Answers
// the view (null when it could not be made).
ViewClass* view_UpdateStandardView(uint8_t subType, int16_t aerospace);
// view_UpdateStandardView for subtypes 1, 2, 4, 5, 6, 7, 8, 3, then the work
// plane is re-aligned to the current view.
void view_RedefineStandardViews(int16_t aerospace);

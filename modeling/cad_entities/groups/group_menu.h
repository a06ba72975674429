// The Group menu (menu 141) of the menu bar: Group, Ungroup, Lock and Unlock
// on the selection, each one undo command. Main thread only.
#pragma once

#include <cstdint>

inline constexpr int16_t GROUP_MENU = 141;
// Its items.
inline constexpr int16_t GROUP_ITEM_GROUP = 1;
inline constexpr int16_t GROUP_ITEM_UNGROUP = 2;
inline constexpr int16_t GROUP_ITEM_LOCK = 3;
inline constexpr int16_t GROUP_ITEM_UNLOCK = 4;

// Texts: nothing selected; the four commands' undo names; the Unlock prompt;
// the questions of Ungroup (a solid or surface depends on the group; members
// on other layers than the group) and their caption.
inline constexpr uint32_t GROUP_TEXT_NOTHING_SELECTED = 696;
inline constexpr uint32_t GROUP_TEXT_GROUP = 914;
inline constexpr uint32_t GROUP_TEXT_UNGROUP = 915;
inline constexpr uint32_t GROUP_TEXT_LOCK = 916;
inline constexpr uint32_t GROUP_TEXT_UNLOCK = 917;
inline constexpr uint32_t GROUP_TEXT_UNLOCK_PROMPT = 918;
inline constexpr uint32_t GROUP_TEXT_ASK_DEPENDENTS = 3111;
inline constexpr uint32_t GROUP_TEXT_ASK_CAPTION = 3112;
inline constexpr uint32_t GROUP_TEXT_ASK_LAYERS = 3116;

// Runs an item of the Group menu; other items do nothing.
// - Group: the visible selected entities without point marks join a new group
//   (taking its pen colour when they all share one, and the first nonzero
//   transparency), which becomes the selection.
// - Ungroup: every visible selected group is dissolved (asked first when a
//   solid or surface depends on it); members on other layers move to the
//   group's layer when the user says so (asked until the first yes); the
//   members become selected.
// - Lock: the visible selected entities are locked and deselected.
// - Unlock: the user picks, locked entities admitted; the picked ones unlock.
// Group, Ungroup and Lock with nothing selected show text 696 and change nothing.
void group_MenuCommand(int16_t item);

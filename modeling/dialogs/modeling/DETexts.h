// The text ids of the Design Explorer and its Layer Manager.
#pragma once

#include <cstdint>

inline constexpr uint32_t DE_TEXT_TITLE = 9780;
inline constexpr uint32_t DE_TEXT_FEATURE_TREE = 9781;
inline constexpr uint32_t DE_TEXT_LAYER_MANAGER = 9782;
inline constexpr uint32_t DE_TEXT_NAME_TAKEN = 9783;
inline constexpr uint32_t DE_TEXT_RENAME_CAPTION = 9784;
inline constexpr uint32_t DE_TEXT_NAME_EMPTY = 9785;
inline constexpr uint32_t DE_TEXT_SHOW_BRANCH = 9786;
inline constexpr uint32_t DE_TEXT_HIDE_BRANCH = 9787;
inline constexpr uint32_t DE_TEXT_CURRENT_SHOW_BRANCH = 9788;
inline constexpr uint32_t DE_TEXT_OTHER_COLOR = 9789;
inline constexpr uint32_t DE_TEXT_NO_COLOR = 9790;
inline constexpr uint32_t DE_TEXT_NO_COLOR_ALL = 9791;
inline constexpr uint32_t DE_TEXT_CURRENT = 9793;
inline constexpr uint32_t DE_TEXT_MAKE_CURRENT = 9794;
inline constexpr uint32_t DE_TEXT_COLOR_TIP = 9795;
inline constexpr uint32_t DE_TEXT_ENTITIES = 9796;
inline constexpr uint32_t DE_TEXT_ENTITIES_ALL = 9797;
inline constexpr uint32_t DE_TEXT_IN_SUBLAYERS = 9798;
inline constexpr uint32_t DE_TEXT_DOUBLE_CLICK = 9799;
inline constexpr uint32_t DE_TEXT_MOVE_UP = 9800;
inline constexpr uint32_t DE_TEXT_MOVE_DOWN = 9801;
inline constexpr uint32_t DE_TEXT_DELETE = 9802;
inline constexpr uint32_t DE_TEXT_NEW = 9803;
inline constexpr uint32_t DE_TEXT_RENAME = 9804;
inline constexpr uint32_t DE_TEXT_LOCK_ALL = 9805;
inline constexpr uint32_t DE_TEXT_UNLOCK_ALL = 9806;
inline constexpr uint32_t DE_TEXT_SHOW_ALL = 9807;
inline constexpr uint32_t DE_TEXT_HIDE_ALL = 9808;
inline constexpr uint32_t DE_TEXT_NEW_SUB = 9809;
// Texts the program already has: hide, show, lock, unlock, change the
// current layer, and the label's two tooltip words.
inline constexpr uint32_t DE_TEXT_HIDE = 522;
inline constexpr uint32_t DE_TEXT_SHOW = 523;
inline constexpr uint32_t DE_TEXT_LOCK = 4219;
inline constexpr uint32_t DE_TEXT_UNLOCK = 4220;
inline constexpr uint32_t DE_TEXT_CHANGE_CURRENT = 3465;
inline constexpr uint32_t DE_TEXT_CLICK_RENAME = 3218;
inline constexpr uint32_t DE_TEXT_RIGHT_CLICK = 3219;
// The context menu's move of the selection, the own-pen switch and the name
// shown for a pen style without one.
inline constexpr uint32_t DE_TEXT_MOVE_SELECTION = 4771;
inline constexpr uint32_t DE_TEXT_OWN_PEN = 5879;
inline constexpr uint32_t DE_TEXT_UNNAMED_PEN = 5614;

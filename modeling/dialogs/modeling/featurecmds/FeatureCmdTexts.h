// The texts of the feature commands: their undo step names, prompts, refusals
// and failure messages.
#pragma once

#include <cstdint>

// Undo step names.
inline constexpr uint32_t FEATCMD_TEXT_SUPPRESS = 4645;
inline constexpr uint32_t FEATCMD_TEXT_UNSUPPRESS = 4644;
inline constexpr uint32_t FEATCMD_TEXT_DELETE_FEATURE = 1099;
inline constexpr uint32_t FEATCMD_TEXT_DELETE_CHAIN = 4639;
inline constexpr uint32_t FEATCMD_TEXT_DELETE_RENDER = 4640;
inline constexpr uint32_t FEATCMD_TEXT_DELETE_VIEW = 4641;
inline constexpr uint32_t FEATCMD_TEXT_MOVE_FEATURE = 4636;
inline constexpr uint32_t FEATCMD_TEXT_EDIT_INPUTS = 4004;
inline constexpr uint32_t FEATCMD_TEXT_ADD_CURVES = 5891;
inline constexpr uint32_t FEATCMD_TEXT_MOVE_HOLE = 1102;
inline constexpr uint32_t FEATCMD_TEXT_ADD_HOLE_POINTS = 5795;
inline constexpr uint32_t FEATCMD_TEXT_REMOVE_HOLE_POINT = 5796;
inline constexpr uint32_t FEATCMD_TEXT_REPLACE_HOLE_POINT = 5797;

// Prompts.
inline constexpr uint32_t FEATCMD_TEXT_PICK_TARGET = 3983;
inline constexpr uint32_t FEATCMD_TEXT_PICK_PROFILE = 4003;
inline constexpr uint32_t FEATCMD_TEXT_PICK_SECTIONS = 4629;
inline constexpr uint32_t FEATCMD_TEXT_PICK_CURVES = 5773;
inline constexpr uint32_t FEATCMD_TEXT_PICK_HOLE_POINTS = 5830;
inline constexpr uint32_t FEATCMD_TEXT_MOVE_HOLE_PROMPT = 1106;
inline constexpr uint32_t FEATCMD_TEXT_MOVE_SLOT_PROMPT = 1107;

// Questions, refusals and failures.
inline constexpr uint32_t FEATCMD_TEXT_NOT_A_FEATURE = 4632;
inline constexpr uint32_t FEATCMD_TEXT_MOVE_TITLE = 4633;
inline constexpr uint32_t FEATCMD_TEXT_ALREADY_THERE = 4634;
inline constexpr uint32_t FEATCMD_TEXT_REFERENCE_MOVED = 4635;
inline constexpr uint32_t FEATCMD_TEXT_DELETE_FAILED = 4637;
inline constexpr uint32_t FEATCMD_TEXT_DELETE_TITLE = 4638;
inline constexpr uint32_t FEATCMD_TEXT_REFERENCE_SUPPRESSED = 4642;
inline constexpr uint32_t FEATCMD_TEXT_UNSUPPRESS_TITLE = 4643;
inline constexpr uint32_t FEATCMD_TEXT_INSERT_TITLE = 4627;
inline constexpr uint32_t FEATCMD_TEXT_NET_BEFORE = 4630;
inline constexpr uint32_t FEATCMD_TEXT_SKIN_BEFORE = 4631;
inline constexpr uint32_t FEATCMD_TEXT_HOLE_FAILED = 1105;
inline constexpr uint32_t FEATCMD_TEXT_HOLE_TITLE = 1104;
// The features a delete took with it, named in one message.
inline constexpr uint32_t FEATCMD_TEXT_PURGED = 12200;
// A typed hole coordinate that is not a number.
inline constexpr uint32_t FEATCMD_TEXT_BAD_COORDINATE = 12201;

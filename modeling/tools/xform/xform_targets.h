// What a transform tool works on, and the small pieces every transform tool
// shares around its operation: the targets of objects mode (the shown entities
// that are selected or carry point marks), the prompts of both modes, the pick
// of targets when nothing is selected, the faces of one solid in faces mode,
// and the Control-key hook that turns the next operation into a copy.
//
// Prompts carry the token "[OpItemType]" where the kind of item belongs; the
// objects word (string 5467) or the faces word (string 5466) takes its place.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

// The token of the prompts and the texts that replace it.
inline constexpr const char* XFORM_ITEM_TOKEN = "[OpItemType]";
inline constexpr uint32_t XFORM_TEXT_FACES_WORD = 5466;
inline constexpr uint32_t XFORM_TEXT_OBJECTS_WORD = 5467;
// The message of a face pick whose first item is no solid, and its title.
inline constexpr const char* XFORM_NOT_SOLID_TEXT = "Not solid";
inline constexpr const char* XFORM_NOT_SOLID_TITLE = "Error";

// gXForm.targets refilled from the model list, in its order: every shown
// entity that is selected or carries point marks.
void xform_CollectTargets();
// The prompt of the current mode as the tool's prompt (status kind 1); empty
// while none is built.
void xform_ShowTargetPrompt();
// objectPrompt and facePrompt from the prompt: its first "[OpItemType]"
// replaced by the objects word and by the faces word; a prompt without the
// token is used unchanged in both modes.
void xform_SetOperationPrompts(const std::string& prompt);
// The pick of targets when nothing is selected: the face state reset, the
// prompt shown and the pick loop run with the objects request (def points may
// be picked and marked) or, in faces mode, the faces request (faces of solids
// only, at least one). In faces mode the owner is the first pick's entity and
// the faces are gathered. False when the user left the pick or the faces are
// not faces of one solid.
bool xform_PickTargets(const std::string& prompt);
// Whether the selection is faces of one solid: false for an empty selection,
// a first record without entity or of another entity than the first; a first
// entity that is not a solid also shows "Not solid".
bool xform_SelectionIsOneSolid();
// gXForm.faceIds and firstFaceId from the selection: the Design Explorer's
// feature faces when it handed them over, else the sub-element ids of a single
// record or the first id of each record. False (the selection cleared) when
// the selection is not faces of one solid, and false (after a message) for a
// feature handed over without faces: there is nothing to transform.
bool xform_CollectFaceIds();
// The start of a tool: with nothing selected, the pick of targets with the
// prompt; with a selection in faces mode, the owner (the feature owner of the
// first record's entity) and its faces. False when the tool is to end.
bool xform_PrepareTargets(const std::string& prompt);

// The Control-key hook of the transform tools (AppSettings::SetControlKeyHook):
// a new press sets copyToggle and shows the prompt cut before its first "["
// (answer 2); the key going up clears it and shows the prompt again (answer 0).
int16_t xform_ControlKeyHook(int16_t flag);
// The prompt text before its first "[" (the whole text without one).
std::string xform_PromptWithoutHint(const std::string& prompt);
// The replaceable tool prompt: the text the tool showed last with kind 1.
const std::string& xform_CurrentPrompt();
// Shows a prompt (status kind 1) and remembers it for the Control-key hook.
void xform_ShowPrompt(const std::string& prompt);

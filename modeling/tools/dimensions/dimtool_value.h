// The typed-value bar of the dimension tools: the field through which the
// user types a new text (or value) for the dimension just made or the one
// selected (Modify Value), and the text-and-tolerance bar of the creation
// tools, which sets the text pattern and the tolerances of new dimensions
// and, once, of the dimension just made.
//
// Every change the bars make to a dimension is one undo command that
// records the dimension's style and pieces before the change, so Undo takes
// back the change and not the dimension's creation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "modeling/editbar/editbar.h"

class DimenClass;
class EntData;

// Text ids of the bars' labels.
inline constexpr uint32_t DIMTOOL_TEXT_LABEL = 439;
inline constexpr uint32_t DIMTOOL_TEXT_UPPER_TOL = 440;
inline constexpr uint32_t DIMTOOL_TEXT_LOWER_TOL = 441;
// The undo name of a change through the text-and-tolerance bar, and of a text drag.
inline constexpr uint32_t DIMTOOL_UNDO_TEXT = 6398;
inline constexpr uint32_t DIMTOOL_UNDO_DRAG = 6399;
// The status text of a typed value taken back.
inline constexpr uint32_t DIMTOOL_TEXT_VALUE_FAILED = 6397;
inline constexpr const char* DIMTOOL_MODIFY_VALUE = "Modify Value";
// The status texts of a value typed for a sketch dimension that only
// measures, and of a sketch whose solids wait for Regenerate.
inline constexpr uint32_t DIMTOOL_TEXT_MEASURES = 6493;
inline constexpr uint32_t DIMTOOL_TEXT_MARKED_REGEN = 6495;

// null: the bar without an entity ("0.0"), with Modify Value as its
// callback. A dimension: the bar filled from it and attached to it. Any other
// entity: nothing.
void dimtool_AttachValueBar(EntData* entity);
// One text field labelled 439: the dimension's text (at most 254
// characters), "0.0" without one.
void dimtool_FillValueBar(DimenClass* dimension);
// The typed-value callback: a typed text becomes the attached dimension's
// text, one "Modify Value" command. In a sketch a driving dimension's value
// solves the sketch and moves its geometry, then the sketch solid and its
// dependents regenerate (with AutoRegen off they are marked for Regenerate and
// the status line says so); when the value cannot hold or a regeneration
// fails the command is taken back and the failure shown. A typed value for a
// sketch dimension that does not drive (or for any dimension that does not
// drive while a sketch is edited) changes nothing and says so. Answers 1
// when applied.
int16_t dimtool_ModifyValue(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
// Whether a typed text is a value (it has a digit and no "#" mark).
bool dimtool_IsTypedValue(const std::string& text);

// The text pattern of a slot (2 radius, 3 diameter, 4 angular, else linear).
std::string& dimtool_SlotText(int16_t slot);
// Shows the three fields of the text-and-tolerance bar for the slot and
// installs dimtool_TextBarTyped.
void dimtool_ShowTextBar(int16_t slot);
// Remembers the typed pattern and the tolerances (a tolerance that does not
// evaluate is ignored and beeps); when entered (live 0) with a dimension
// attached, applies them to it as one undo command.
int16_t dimtool_TextBarTyped(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);

// The apply step of a typed value: one undo command named by the text
// recording the dimension's style and pieces, then the change, regenerated
// and drawn. False (nothing recorded) for a dimension that is not live.
bool dimtool_ApplyToDimension(DimenClass* dimension, const std::string& undoName,
                              const std::function<void(DimenClass&)>& change);

// Driving and reference dimensions of sketches.
//
// A driving dimension (its typed-value flag set, drawn blue) holds its
// geometry at its value; a reference dimension (flag clear, drawn black,
// text "(#)") only shows what it measures. Both changes record the
// dimension for undo in the command their caller has open, and keep the
// not-driving flag of the dimension's equation in step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class EntData;
class UndoCmd;

// Whether the entity is a dimension that drives.
bool sketch_IsDrivingDimension(const EntData* dimension);
// Turns the dimension driving at the value it measures now (shown as its
// text, so that the sketch does not move).
void sketch_MakeDimensionDriving(EntData* dimension);
// Turns the dimension into a reference dimension.
void sketch_MakeDimensionReference(EntData* dimension);

// What placing a driving dimension needs of the program: the active sketch,
// the AutoRegen preference, recording a sketch's members for undo, and the
// question and message after a failed solve (the question's answer is true
// for "keep it driving"). Empty members: no sketch, AutoRegen on, nothing
// recorded, "no", no message.
struct DcmDrivingServices {
    EntData* (*activeSketch)() = nullptr;
    bool (*autoRegen)() = nullptr;
    void (*recordSketchForUndo)(EntData* entity) = nullptr;
    // The constraints the solver found contradicting the others go with the question.
    bool (*askKeepDriving)(EntData* dimension, const std::vector<EntData*>& contradicting) = nullptr;
    void (*tellUndone)() = nullptr;
    // A change kept although it over-defines the sketch (a status-line note).
    void (*tellOverDefined)() = nullptr;
};
void sketch_SetDrivingServices(const DcmDrivingServices& services);

// A dimension placed on sketch geometry: a dimension that measures only solid
// edges becomes a reference dimension; otherwise the constraint kind is
// chosen first (linear, angular, circle radius, the nearer ellipse radius),
// and a dimension on other geometry becomes a reference dimension too. A
// driving one gets its hidden constraint entity (recorded for undo in the
// open command) and the sketch is solved. Either way the dimension gets its
// default name and its equation (owner: sketch, else the active sketch).
// A dimension made driving again (the menu's Driving row) gets its own
// constraint entity back and keeps its name and equation.
void sketch_AddDrivingDimension(EntData* dimension, EntData* sketch);

// Re-solves the active sketch after a change to entity. 1 when the change
// stands; after a failed solve a dimension may be kept driving (the answer),
// or becomes a reference dimension with its constraint entities deleted for
// undo (1); any other change that only over-defines the sketch (every
// constraint still holds) stays with the sketch coloured over-defined (1);
// one that contradicts it is taken back with its own open command (0).
int16_t sketch_ApplyDimensionChange(EntData* entity);
// The same for a change its caller has already closed in its own command
// `own` (the constraint tools close theirs before the re-solve): a change
// that is taken back is taken back by that command, and only while it is
// still the newest one, never by an earlier command of the user's.
int16_t sketch_ApplyClosedChange(EntData* entity, const UndoCmd* own);

// A typed value of a driving dimension of a sketch, its text already changed
// inside the caller's open command: the sketch's members are recorded in that
// command and the sketch (active or not) is solved. 1 when the geometry took
// the value (the dimension measures what it shows); 0 when the value cannot
// hold, with the constraints it contradicts in `contradicting` when the
// solver named any (the dimension's own constraint is never among them). A
// dimension that does not drive, or no sketch: 0.
int16_t sketch_ApplyTypedValue(EntData* dimension, std::vector<EntData*>* contradicting);
// A new diameter given to a sketch circle or arc whose size a driving
// dimension holds (Edit Object): the dimension takes the value, as if typed
// (its diameter or its radius, whichever it shows), inside the caller's open
// command, and the sketch is solved as sketch_ApplyTypedValue solves it (1, or
// 0 with what the value contradicts). -1 when no driving dimension holds the
// curve's size: the caller changes the curve itself.
int16_t sketch_ApplyCurveDiameter(EntData* curve, double diameter, std::vector<EntData*>* contradicting);
// What the user is told of a contradiction: the dimension's name for a
// driving dimension's constraint, else the constraint kind's name (through
// `kindName`), each once, joined by ", ".
std::string sketch_NameConstraints(const std::vector<EntData*>& constraints,
                                   const std::function<std::string(int32_t textId)>& kindName);

// Writes the values of the sketch's equations into its driving dimensions'
// texts (display unit, doubled for a diameter), and the measured values of
// its reference dimensions into their equations. Equations of other
// sketches are left alone; names match ignoring case. Null: the active sketch.
void sketch_SyncDimensionTexts(EntData* sketch);

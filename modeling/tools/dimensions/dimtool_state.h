// What the dimension tools share while they run: the picks of the smart
// tool (entities, the curves they resolve to and the pick points), the
// dimension made last and the base of a running ordinate input, the slot of
// the text-and-tolerance bar, and the small helpers every tool repeats
// (texts by id, prompts and cursors, reading a typed number).
//
// The dimension made last and the ordinate base are kept as checked
// references: the tools wait for input between making a dimension and using
// it again, and an Undo in that wait deletes the dimension. A reference only
// answers while its dimension is still in the model list and not deleted.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/math/pt3d.h"

class DimenClass;
class EntData;

// The entities that the smart tool's two picks hit, the curves resolved from
// them (what the dimension measures) and the two pick points.
extern EntData* DimPickEntity1;
extern EntData* DimPickEntity2;
extern EntData* DimPickCurve1;
extern EntData* DimPickCurve2;
extern Pt3D DimPickPoint1;
extern Pt3D DimPickPoint2;
// Clears the four entities (the points stay).
void dimtool_ClearPicks();

// A non-owning reference to a dimension of the model list.
class DimRef {
  public:
    void Set(DimenClass* dimension);
    void Clear() { Set(nullptr); }
    // The dimension while it is in the model list and not deleted; else null
    // (and the reference is cleared).
    DimenClass* Get();

  private:
    EntData* entity_ = nullptr;
    int32_t id_ = 0;
};

// The dimension the running tool made last.
extern DimRef LastToolDim;
// The zero ordinate of the running ordinate input.
extern DimRef BaseOrdinate;
// Which text pattern the text-and-tolerance bar edits: 2 radius, 3 diameter,
// 4 angular, any other value linear.
extern int16_t TextSlot;

// Whether the entity is in the model list and not deleted (the pointer is
// compared, never followed, before it is found there).
bool dimtool_IsLive(const EntData* entity);

// The text of a string id ("" when the table lacks it).
std::string dimtool_Text(uint32_t id);
// A status message of a kind by string id.
void dimtool_Status(int16_t kind, uint32_t id);
// The cursor shape and the prompt (kind 1) of a tool step.
void dimtool_Prompt(int16_t cursor, uint32_t id);

// A typed number: the text evaluated as an expression in the C locale; false
// (value untouched) for a text that does not evaluate to a finite number.
bool dimtool_ReadNumber(const std::string& text, double* value);

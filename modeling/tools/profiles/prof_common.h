// The steps the profile tools share inside this library: the typed fields
// read as numbers, the right-angle test of typed drafts, the two-point drag,
// the keeping or discarding of a new profile solid, and the typed change of an
// existing one as one undo command that is taken back when the solid cannot
// be rebuilt.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class EntData;
class SolidClass;

// Field kinds of the edit bar.
inline constexpr uint8_t PROFTOOL_KIND_ANGLE = 4;
inline constexpr uint8_t PROFTOOL_KIND_DX = 8;
inline constexpr uint8_t PROFTOOL_KIND_LENGTH = 11;
// Labels.
inline constexpr uint32_t PROFTOOL_TEXT_DX = 150;
inline constexpr uint32_t PROFTOOL_TEXT_LENGTH = 236;
inline constexpr uint32_t PROFTOOL_TEXT_DRAFT = 1030;
inline constexpr uint32_t PROFTOOL_TEXT_THICKNESS = 222;
inline constexpr uint32_t PROFTOOL_TEXT_TYPE_LABEL = 1044;
// A vector shorter than this has no direction.
inline constexpr double PROFTOOL_ZERO = 1e-14;

// The field texts read with "%lf" (a text that is no number reads as 0).
std::array<double, EDITBAR_FIELDS> proftool_Read(const EditBarTexts& texts);
// Whether the angle is an odd multiple of 90 degrees (within 0.0001).
bool proftool_IsRightAngle(double angle);
// The five fields of a vector, its length and a fifth value (draft or thickness).
void proftool_ShowVectorFields(const Pt3D& vector, double length, double fifth, uint32_t fifthLabel,
                               uint8_t fifthKind);
// The message box of a refused value.
void proftool_Message(uint32_t text, uint32_t title);
// Two points dragged (the rubber band from the first); false when the user
// left the tool or gave fewer than two.
bool proftool_DragVector(uint32_t prompt, Pt3D* vector);
// The first live entity of the selection, and the live selected entities in order.
EntData* proftool_FirstSelected();
std::vector<EntData*> proftool_Selected();
void proftool_ClearSelection();
// The solid attached to the edit bar (while shown with `visible`), live; null otherwise.
SolidClass* proftool_AttachedSolid(bool visible);
// The value handler installed, with the listed fields locked when given.
void proftool_Setup(EditBarCallback handler, const std::vector<int>& locked = {});

// A new profile solid, linked to its inputs: appended and updated. Built: one
// command named undoText records it and the profile made for it (a region or
// face copy), draws it and answers true. Not built: its links go, it leaves the
// model and is destroyed, the profile made for it is released; false.
bool proftool_KeepSolid(SolidClass* solid, EntData* profile, uint32_t undoText);
// The typed change of a solid (typed_change.h): values in force record
// nothing; otherwise one command named undoText records its state, `write`
// puts the new values in and the solid is rebuilt (its dependents too while
// it is hidden under a later feature). True when the solid holds the values
// (rebuilt with them, or they were in force); false when the kernel refused
// them and the command was taken back.
using ProfSolidWrite = std::function<void(SolidClass&)>;
bool proftool_ChangeSolid(SolidClass* target, uint32_t undoText, const ProfSolidWrite& write);
// A tool's hold on the edit bar for the life of a scope: the attached solid
// stays attached across typed value sets, a Control-key hook may be
// installed, and every way out of the tool removes the value handler and the
// hook and gives the bar its usual release back.
class ProfToolScope {
  public:
    explicit ProfToolScope(int16_t (*controlHook)(int16_t) = nullptr);
    ~ProfToolScope();
    ProfToolScope(const ProfToolScope&) = delete;
    ProfToolScope& operator=(const ProfToolScope&) = delete;

  private:
    bool hook_ = false;
    int16_t mode_ = 1;
};

// What every duplicate tool's run shares: counts that are at least 1, one
// question before a run (many copies, a long move) instead of one per
// position, the run as one undo command that a failed step discards exactly
// once, positions that coincide with an earlier one skipped, and faces mode:
// a face pattern feature made through the face-transform services.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class kelList;
class EntData;
class UndoList;
struct XFormFacePattern;

// The question before a run of more copies than this; its caption.
inline constexpr uint32_t DUP_TEXT_MANY_COPIES = 964;
inline constexpr uint32_t DUP_TEXT_MANY_COPIES_TITLE = 25;
inline constexpr uint64_t DUP_COPIES_WITHOUT_ASKING = 100000;

// A count of positions: below 1 reads as 1.
uint32_t dup_Count(uint32_t count);
// Whether a run of that many copies (all positions times all targets) whose
// longest move is the offset may go on: more than 100,000 copies ask first,
// then the long-move question is asked once for the run. False: the user
// declined, nothing is to be made.
bool dup_ConfirmRun(uint64_t copies, const Pt3D& longestOffset, const kelList& targets);

// One run as one undo command named by the text: opened with a selection
// update; while it lives xform_Apply asks no long-move question (the run
// asked once). Finish keeps the command, Fail discards it (once, and only
// while it is still open: a failed xform_Apply has already taken it back).
class DupRun {
  public:
    explicit DupRun(const std::string& undoName);
    ~DupRun();
    DupRun(const DupRun&) = delete;
    DupRun& operator=(const DupRun&) = delete;
    void Finish();
    void Fail();
    bool Open() const;

  private:
    UndoList* history_;
    bool done_ = false;
};

// The positions a run has made, by their transforms: Add answers false for a
// transform that carries points where an earlier one did (within 1e-9).
class DupPositions {
  public:
    bool Add(const Matrix3D& matrix);
    // The same for the spot a position carries a point to.
    bool AddPoint(const Pt3D& point);

  private:
    std::set<std::array<long long, 12>> seen_;
};

// Faces mode: the pattern of the faces in gXForm is a face pattern feature of
// their solid holding the values (subtypes 251 to 254), made and built
// through the face-transform services as one undo command named by the text.
// False when it could not be made (the services tell the user why): the
// command is discarded and nothing stays.
bool dup_FacePattern(const std::string& undoName, const XFormFacePattern& values);

// Hides a first-step copy (no undo record: undo removes the copy itself) and
// takes it out of the selection.
void dup_HideIntermediate(EntData* entity);
// Translation and rotation matrices as the tools record them.
Matrix3D dup_Translation(const Pt3D& offset);
Matrix3D dup_Rotation(const Pt3D& centre, const Pt3D& axis, double degrees);

// The objects/faces buttons and, with a list (non-zero), field 2: the choice
// of the tool's frame (the option + 1) on that popup list with the help text.
void dup_ShowBar(uint8_t list, int16_t option, uint32_t help);
// After a click on the bar: the mode of the buttons, or the choice of field 2
// (its value less 1, kept within 0..maxOption) into *option; the bar closed.
void dup_ReadBar(int16_t* option, int16_t maxOption);
// The prompt (status kind 1) of a string id.
void dup_Prompt(uint32_t id);

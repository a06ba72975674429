// Solving, read-back and dragging: every operation builds its own model of
// the sketch in the solver's plane, evaluates it (the solver's transform
// callback moves the entities), writes the solved points back into the
// curves, keeps fillets tangent, colours the geometry by its status, ends the
// plane map and frees the model and every node record.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;
class EntUniqueList;

// The kind of a point mark by which a drag takes a line's end as a corner:
// that end is dragged and the line's other end is not held, so the rest of the
// sketch follows the constraints around the corner.
inline constexpr int16_t DCM_MARK_CORNER = 7;

// What dcm_Drag answers.
inline constexpr int16_t DCM_DRAG_FAILED = 0;   // no sketch, or no model could be built
inline constexpr int16_t DCM_DRAG_DONE = 1;     // the geometry was dragged
inline constexpr int16_t DCM_DRAG_REFUSED = 2;  // the solver refused: nothing moved (one beep)

// 1 when the solver evaluated the model (geometry, colours and the equations'
// values updated), 0 when it failed (nothing read back).
int16_t dcm_Solve(EntData* sketch, const EntUniqueList& members);
// Why dcm_SolveAndCheck answered 0: only consistent redundancy (geometry
// over-defined by constraints that all hold), or a failure or contradiction.
struct DcmCheckFindings {
    bool overDefined = false;  // some geometry is over-defined (status 3)
    bool failed = false;       // the evaluation failed, a constraint contradicts, or a dimension check failed
    // The constraints (driving dimensions' hidden ones included) that the
    // solver left out as contradicting the others, each once, in member order.
    std::vector<EntData*> contradicting;
};
// 1 when the evaluation succeeded and no geometry is over-defined and no
// driving dimension reports a bad status; else 0, with the reasons in
// `findings` when given. Colours in every case.
int16_t dcm_SolveAndCheck(EntData* sketch, const EntUniqueList& members,
                          DcmCheckFindings* findings = nullptr);
// Drags the marked points and selected entities of the members by the
// vector (model coordinates; on return the vector carried into the solver's
// plane). DCM_DRAG_* results. A step that dragged keeps its model for the
// next step with the same sketch and members (dcm_EndDrag ends the drag); the
// entities keep no record between steps.
int16_t dcm_Drag(EntData* sketch, const EntUniqueList& members, Pt3D* vector);
// Copies the solved points into the members the solver moved. A member whose
// solved point is missing is left as it is; the others are still read.
void dcm_ReadBack(const EntUniqueList& members);
// Deletes the record of every entity given one since the last clean-up and
// of every member.
void dcm_FreeNodeRecords(const EntUniqueList& members);
// Updates every live constraint hanging below a member.
void dcm_UpdateConstraintObjects(const EntUniqueList& members);

// The dragged entries of the members (marked points first, then selected
// entities) with the translation, into the drag arrays; answers their count.
int32_t dcm_CollectDragged(const EntUniqueList& members, const Pt3D& translation);

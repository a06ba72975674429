// The constraint driver: turns one sketch into a model of the 2D constraint
// solver each time it is solved or dragged.
//
// The driver keeps the one current model (DcmSystem), gives every entity
// taking part a SolverNodeRec, maps the sketch's plane onto the solver's XY
// plane while the model is built and solved, and adds each member's
// geometry with its help points, then the nodes of the constraints and
// dimensions (dcm_nodes.h). Every operation of dcm_solve.h builds a fresh
// model, and frees the model and every record it made when it ends.
//
// Main thread only; the solver's callbacks run inside its evaluations on the
// same thread.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class DcmSystem;
class EntData;
class EntUniqueList;
class SolverNodeRec;
class kelList;

// The current model, possibly null.
DcmSystem* dcm_GetSystem();
// Replaces the model by a new one with the callbacks registered; the records
// of the old model's ties and help points go with it.
void dcm_CreateSystem();
// Frees the current model and the records it owns (the entities' records are
// freed by dcm_FreeNodeRecords) and forgets the sketch axes.
void dcm_ReleaseSystem();
// Hands a record that belongs to no entity (a tie, an auxiliary constraint,
// a help point) to the current model, which frees it with itself. Answers it.
SolverNodeRec* dcm_OwnRecord(SolverNodeRec* record);

// The entity's record, made on demand (and a model when none exists); null
// for a null entity or when it cannot be made.
SolverNodeRec* dcm_GetNodeRec(EntData* entity);
// The entities that were given a record since the last dcm_FreeNodeRecords.
const std::vector<EntData*>& dcm_RecordHolders();
// Empties that list (the record clean-up has freed their records).
void dcm_ForgetRecordHolders();

// The two axis lines of the sketch being solved (null when missing or after
// the model was released).
EntData* dcm_SketchAxis(int which);

// Sets the solver's plane to the sketch's plane and fills *matrix with the
// map from the world into it (left alone for a sketch whose plane cannot be
// told, which is solved where it lies). The entities stay where they are: the
// model reads and writes their geometry through the map, so that a solve
// never moves the whole sketch out of its plane and back. True.
bool dcm_SketchToPlane(EntData* sketch, const EntUniqueList& members, Matrix3D* matrix);
// Ends the map (the sketch no longer needs regenerating).
bool dcm_PlaneToSketch(EntData* sketch, const EntUniqueList& members);
// Points and directions between the world and the solver's plane, and a
// move in the plane as the move of the world (each the identity without a map).
Pt3D dcm_ToPlane(const Pt3D& p);
Pt3D dcm_ToWorld(const Pt3D& p);
Pt3D dcm_DirectionToPlane(const Pt3D& v);
Matrix3D dcm_PlaneMoveToWorld(const Matrix3D& move);

// Builds the whole model of the sketch: a new model, member geometry, the
// axes, the constraint and dimension nodes of every member and axis, the
// equations.
void dcm_BuildModel(EntData* sketch, const EntUniqueList& members);
// Adds one entity's geometry node and help points.
void dcm_AddEntityGeometry(EntData* entity, bool fixed);
// The dimensions that move with the sketch, appended without duplicates.
void sketch_CollectDimensions(EntData* sketch, const EntUniqueList& members, EntUniqueList* out);

// A drag may keep its model from one step to the next while the sketch and
// its members stay the same. dcm_KeepDragModel takes the current model and
// every record off the entities (which then hold none) and keeps them for
// the sketch and members; dcm_ResumeDragModel puts them back when it is
// called with the same sketch and members (the same entities, by pointer
// and id) and answers true, else releases them and answers false. Any new
// model (dcm_CreateSystem) and dcm_EndDrag release a kept one.
void dcm_KeepDragModel(EntData* sketch, const EntUniqueList& members);
bool dcm_ResumeDragModel(EntData* sketch, const EntUniqueList& members);
void dcm_EndDrag();
bool dcm_HasKeptDragModel();

// The records the solver moved in the current model, and forgetting that.
void dcm_NoteMoved(SolverNodeRec* record);
void dcm_ClearMoved();

// Whether a constraint's nodes were added in this build, and marking it.
bool dcm_IsBuilt(const EntData* constraint);
void dcm_SetBuilt(const EntData* constraint);
// Forgets every built mark of this build.
void dcm_ClearBuiltMarks();

// The steps that the sketch and equation subsystems fill in: the sketch's
// axis geometry, the driving dimensions of an entity and the equations of a
// sketch. Until they are installed each step adds nothing.
struct DcmBuildHooks {
    void (*addSketchAxes)(EntData* sketch) = nullptr;
    void (*addDrivingDimensions)(EntData* entity) = nullptr;
    void (*addEquations)(EntData* sketch) = nullptr;
    // After a solve that succeeded, while its model still stands: the
    // equations take their solved values and the dimensions their texts,
    // before the status colours are given.
    void (*afterSolve)(EntData* sketch) = nullptr;
};
// The installed hooks.
const DcmBuildHooks& dcm_BuildHooks();
// Installs hooks (null slots keep nothing: the step adds nothing); answers the previous ones.
DcmBuildHooks dcm_SetBuildHooks(const DcmBuildHooks& hooks);

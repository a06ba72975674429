// SolverNodeRec: the record that carries one entity's solver nodes while its
// sketch is solved, and the builders that turn points, lines, circles,
// ellipses and splines into solver geometry.
//
// An entity taking part in a solve holds one record in its constraint-node
// slot; the record owns the entity's sub-points (line ends, arc ends,
// centres, control points) as child records, in the order that fixes their
// index, which the read-back relies on. The records of the driver's own
// ties and help points belong to no entity: the model that holds them owns
// them (dcm_OwnRecord) and frees them with itself.
//
// Records hold handles of the current model only; they are made during a
// model build and freed after each solve.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/math/pt3d.h"
#include "platform/solver2d/node_handles.h"

class EntData;
class Matrix3D;

// The index of the last child.
inline constexpr int32_t DCM_LAST_CHILD = 9999;

// Record kinds besides the entity type codes and constraint kinds.
inline constexpr int16_t DCM_REC_SPLINE = 17;          // a spline through add_spline_g
inline constexpr int16_t DCM_REC_CONTROL_SPLINE = 40;  // a spline moved by its control points
inline constexpr int16_t DCM_REC_CONTROL_TIE = 41;     // a control point tied to its spline
inline constexpr int16_t DCM_REC_ON_CURVE_TIE = 20;    // a point tied onto a curve
inline constexpr int16_t DCM_REC_CENTRE_TIE = 27;      // a point tied to a centre

class SolverNodeRec : public EntConstraintNode {
  public:
    SolverNodeRec() = default;
    explicit SolverNodeRec(int16_t recordKind) : kind(recordKind) {}
    ~SolverNodeRec() override = default;

    int16_t kind = 0;
    double value = 0.0;
    // For splines the parameter range; for constraints the curve parameters
    // handed to the solver and stored back.
    double help1 = 0.0;
    double help2 = 0.0;
    EntData* entity = nullptr;  // not owned; null for a help point
    solver2d::g_node gnode;
    solver2d::d_node dnode;
    solver2d::r_node rnode;
    Pt3D point;
    uint8_t letter = 0;   // the dimension letter of directed distances
    int16_t arcFlag = 0;  // 1 for a fillet arc between two tangent neighbours
    int16_t splineFlag1 = 0;
    int16_t splineFlag2 = 0;
    Pt3D direction;  // a line's vector from start to end
    // Set when the solver moved the geometry (or changed its radius) in this model.
    bool moved = false;
    std::vector<std::unique_ptr<SolverNodeRec>> children;

    void FreeChildren() { children.clear(); }
    // The child's geometry node; DCM_LAST_CHILD names the last child (for a
    // B-spline of subtype 1 the child of its count of points - 3); null when
    // the index is outside the list.
    solver2d::g_node ChildNode(int32_t index, const EntData* of) const;
    // Copies the child's point; 0 (nothing written) outside the list.
    int ChildPoint(int32_t index, Pt3D* out) const;
    SolverNodeRec* Child(int32_t index);
    // Whether the solver moved the geometry or any of its sub-points.
    bool MovedBySolver() const;

    // ---- builders (each takes the entity and whether it is fixed) ----
    int BuildPoint(EntData* e, bool fixed);
    int BuildLine(EntData* e, bool fixed);
    int BuildCircle(EntData* e, bool fixed);
    int BuildEllipse(EntData* e, bool fixed);
    // A spline from the curve's NURBS data, whole (no fixed sizes); nothing
    // when the data cannot be had; no node when the solver refuses it.
    int BuildSpline(EntData* e);
    // A spline the solver moves by its definition points.
    int BuildControlSpline(EntData* e, bool fixed);

    // Sub-points tied to the geometry, appended to the children; the
    // positions are the world's.
    SolverNodeRec* AddPointOnCurve(const Pt3D& at, bool fixed, double parameter);
    SolverNodeRec* AddCentrePoint(const Pt3D& at, bool fixed);
    SolverNodeRec* AddFreePoint(const Pt3D& at, bool fixed, double v);

    // After the solver moved the entity (by the move in the plane): the
    // children and values that follow it.
    void FollowEntity(const Matrix3D& m);
};

// The entity's record, or null.
SolverNodeRec* dcm_NodeRecOf(const EntData* entity);

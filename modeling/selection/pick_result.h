// PickResult: one hit of a pick and one record of the selection set: the
// picked entity, the ids of the sub-elements it names (faces, edges, vertices),
// up to ten hit points, two parameters and the kind of hit.
//
// The ids and points are sized containers: a whole-entity record holds no id
// (or the single id 0) and no stored point, so a selection of a million
// entities costs no per-record arrays. Reading a point that was never stored
// gives (0, 0, 0), as a cleared record does.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;

// Hit points a record keeps: one per id for the first ten ids.
inline constexpr int PICK_POINTS = 10;

// Kinds of hit.
inline constexpr uint8_t PICK_KIND_NONE = 0;
inline constexpr uint8_t PICK_KIND_VERTEX = 1;   // a definition or display point
inline constexpr uint8_t PICK_KIND_SEGMENT = 2;  // a curve segment or a component entity
inline constexpr uint8_t PICK_KIND_IN_BOX = 3;   // a whole entity inside a box
inline constexpr uint8_t PICK_KIND_EDGE = 5;
inline constexpr uint8_t PICK_KIND_FACE = 6;

struct PickResult {
    EntData* entity = nullptr;  // not owned
    std::vector<int32_t> ids;   // the sub-element ids in use, in order
    double parameters[2] = {0.0, 0.0};
    uint8_t kind = PICK_KIND_NONE;
    uint8_t redraw = 1;     // adding the record to the selection redraws the entity
    uint8_t pointPick = 0;  // 1: the pick operation is asked for a clicked point, 0 for a box

    // The number of ids in use.
    int32_t Count() const { return static_cast<int32_t>(ids.size()); }
    // The first id, or -1 when the record holds none.
    int32_t FirstId() const { return ids.empty() ? -1 : ids.front(); }
    // Hit point i (0..9); (0, 0, 0) when never stored or out of range.
    Pt3D Point(int index) const;
    // Stores hit point i (0..9); false for an index out of range or when the
    // storage could not be had.
    bool SetPoint(int index, const Pt3D& point);
    // Appends an id; false when it could not be stored.
    bool AddId(int32_t id);

    // Entity null, no ids, kind 0, redraw 1, point-pick 0, parameters and points zero.
    void Clear();
    // Copies the record into target; false (target unchanged) when the
    // storage could not be had.
    bool CopyTo(PickResult& target) const;
    // Takes id out of the record: false for a negative or absent id; else the
    // later ids move down one place and the count drops by one.
    bool RemoveId(int32_t id);

  private:
    std::vector<Pt3D> points_;  // empty until a point is stored
};

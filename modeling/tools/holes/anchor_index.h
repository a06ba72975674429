// The anchors of a feature's locations: the visible point or circle centre at
// a location's position, latest in the model list, or a new point entity
// made there.
//
// A hole placed at a thousand picked points in a large model asks the same
// question a thousand times; the index answers each from a hash of the
// model's point and circle positions, made in one walk of the model list,
// instead of walking the whole list once per location. Points the index
// makes are added to it, so a later location at the same place reuses them.
//
// Every change is recorded in the open undo command before it is made: a
// new point as created, a found anchor's links before it is linked.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;

class AnchorIndex {
  public:
    // Indexes the visible points and circles of the model list, except `skip`.
    explicit AnchorIndex(const EntData* skip = nullptr);

    // The anchor at the position: the visible point or circle centre within
    // 0.0001 that comes last in the model list; null when none.
    EntData* Find(const Pt3D& position) const;

    // The anchor of the feature's definition point `pointIndex`, found or
    // made (appended to the model list, drawn), linked to the feature with
    // link 124, state 2. *made tells whether it is new. Null, with nothing
    // changed, for an index the feature does not have or a model that
    // refuses the point.
    EntData* FindOrMake(EntData* feature, int32_t pointIndex, bool* made);

    size_t Size() const { return count_; }

  private:
    // Entries in the order they were added (model-list order, then made
    // points), chained per cell: a later entry is a later anchor.
    struct Entry {
        EntData* entity;
        Pt3D at;
        int32_t next;  // the entry added before it in the same cell; -1 ends
    };
    static uint64_t Key(int64_t x, int64_t y, int64_t z);
    void Add(EntData* entity, const Pt3D& at);

    std::vector<Entry> entries_;
    std::unordered_map<uint64_t, int32_t> cells_;  // a cell's latest entry
    size_t count_ = 0;
};

// The position an anchor gives its location: a point's first definition
// point, a circle's centre; false for anything else.
bool soltool_AnchorPosition(const EntData* anchor, Pt3D* at);

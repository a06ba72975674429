// One pick hit and selection record (see pick_result.h).
#include "modeling/selection/pick_result.h"

#include <algorithm>
#include <new>

// Keeps the ids and hit points of a record in two vectors matched by position, the points growing
// only when one is stored. AddId and SetPoint fill them separately, so the points may be fewer
// than the ids, and RemoveId has to keep the two in step. Failed allocations come back as false
// instead of an exception.
Pt3D PickResult::Point(int index) const {
    if (index < 0 || index >= static_cast<int>(points_.size()))
        return Pt3D();
    return points_[static_cast<size_t>(index)];
}

bool PickResult::SetPoint(int index, const Pt3D& point) {
    if (index < 0 || index >= PICK_POINTS)
        return false;
    try {
        // Storing point 3 in an empty record makes four points, 0 to 2 being default ones.
        if (points_.size() <= static_cast<size_t>(index))
            points_.resize(static_cast<size_t>(index) + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    points_[static_cast<size_t>(index)] = point;
    return true;
}

bool PickResult::AddId(int32_t id) {
    try {
        ids.push_back(id);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void PickResult::Clear() {
    entity = nullptr;
    ids.clear();
    parameters[0] = parameters[1] = 0.0;
    kind = PICK_KIND_NONE;
    redraw = 1;
    pointPick = 0;
    points_.clear();
}

bool PickResult::CopyTo(PickResult& target) const {
    if (&target == this)
        return true;
    try {
        // Copy first, then commit: a failed allocation leaves the target as it was.
        std::vector<int32_t> newIds(ids);
        std::vector<Pt3D> newPoints(points_);
        target.ids.swap(newIds);
        target.points_.swap(newPoints);
    } catch (const std::bad_alloc&) {
        return false;
    }
    target.entity = entity;
    target.parameters[0] = parameters[0];
    target.parameters[1] = parameters[1];
    target.kind = kind;
    target.redraw = redraw;
    target.pointPick = pointPick;
    return true;
}

bool PickResult::RemoveId(int32_t id) {
    if (id < 0)
        return false;
    // With a repeated id, only its first occurrence goes.
    const auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end())
        return false;
    // The position is taken before the erase, which invalidates the iterator. With ids {4, 7, 9}
    // and two points, removing 7 drops point 1, while removing 9 drops none.
    const auto index = static_cast<size_t>(it - ids.begin());
    ids.erase(it);
    // The hit points follow their ids.
    if (index < points_.size())
        points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

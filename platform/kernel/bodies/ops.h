// What every modelling operation returns, and the frame primitives are placed by.
//
// An operation never changes its inputs: it answers an outcome, the new body (null
// when the operation failed) and the history from its inputs to the new body. Faces
// and edges of the new body carry the ids and attributes of the input faces and edges
// they continue (see history.h); new ones carry none until the caller gives the body
// to its entity (replaceIds in body_ids.h).
#pragma once

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"
#include "platform/kernel/bodies/history.h"

namespace tvk {

struct OpResult {
    Outcome outcome;
    BodyPtr body;
    History history;
    bool ok() const { return outcome.ok() && body != nullptr; }
};

// A placement: an origin and two axes; the third axis is x × y. The axes need not be
// unit length (they are normalised), but must be neither zero nor parallel.
struct Frame {
    Point3 origin;
    Point3 xAxis{1.0, 0.0, 0.0};
    Point3 yAxis{0.0, 1.0, 0.0};
};

}  // namespace tvk

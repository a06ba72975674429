// Setting and reading the colours and flags of a body, its faces and its edges.
//
// Bodies are immutable: the setters answer a new body sharing the shape.
#pragma once

#include <optional>

#include "platform/kernel/bodies/attr.h"
#include "platform/kernel/bodies/body.h"

namespace tvk {

// A body whose body, face or edge attributes are replaced; a position out of range
// leaves the attributes as they were.
BodyPtr withBodyAttrs(const Body& body, const EntityAttrs& attrs);
BodyPtr withFaceAttrs(const Body& body, int face, const EntityAttrs& attrs);
BodyPtr withEdgeAttrs(const Body& body, int edge, const EntityAttrs& attrs);

// The attributes at a position (empty ones when none were set or out of range).
EntityAttrs faceAttrs(const Body& body, int face);
EntityAttrs edgeAttrs(const Body& body, int edge);

// The colour a face or an edge shows: its own, else that of the body, else none.
std::optional<Color> faceColor(const Body& body, int face);
std::optional<Color> edgeColor(const Body& body, int edge);

}  // namespace tvk

// Setting and reading the attributes of a body and its faces and edges.
#include "platform/kernel/body_attrs.h"

namespace tvk {
namespace {

// Reads and replaces attributes by face or edge position, leaving the given body untouched: each
// setter copies the attribute set, changes one entry and returns a new body over it. A list may be
// empty when nothing was set, so reads go through a range check that answers with blank
// attributes.
EntityAttrs at(const std::vector<EntityAttrs>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[i] : EntityAttrs{};
}

}  // namespace

BodyPtr withBodyAttrs(const Body& body, const EntityAttrs& attrs) {
    Attributes a = body.attributes();
    a.body = attrs;
    return body.withAttributes(std::move(a));
}

BodyPtr withFaceAttrs(const Body& body, int face, const EntityAttrs& attrs) {
    Attributes a = body.attributes();
    if (face >= 0 && face < body.faceCount()) {
        // The list may still be empty, so it is grown to one entry per face before the write. A
        // face out of range yields a body with unchanged attributes.
        a.faces.resize(body.faceCount());
        a.faces[face] = attrs;
    }
    return body.withAttributes(std::move(a));
}

BodyPtr withEdgeAttrs(const Body& body, int edge, const EntityAttrs& attrs) {
    Attributes a = body.attributes();
    if (edge >= 0 && edge < body.edgeCount()) {
        a.edges.resize(body.edgeCount());
        a.edges[edge] = attrs;
    }
    return body.withAttributes(std::move(a));
}

EntityAttrs faceAttrs(const Body& body, int face) {
    return at(body.attributes().faces, face);
}

EntityAttrs edgeAttrs(const Body& body, int edge) {
    return at(body.attributes().edges, edge);
}

// The face's own colour wins, then the body's; the result is empty when neither is set.
std::optional<Color> faceColor(const Body& body, int face) {
    const EntityAttrs own = faceAttrs(body, face);
    return own.color ? own.color : body.attributes().body.color;
}

std::optional<Color> edgeColor(const Body& body, int edge) {
    const EntityAttrs own = edgeAttrs(body, edge);
    return own.color ? own.color : body.attributes().body.color;
}

}  // namespace tvk

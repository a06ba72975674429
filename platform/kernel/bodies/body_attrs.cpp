// Setting and reading the attributes of a body and its faces and edges.
#include "platform/kernel/bodies/body_attrs.h"

namespace tvk {
namespace {

EntityAttrs at(const std::vector<EntityAttrs>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[i] : EntityAttrs{};
}

// Sets entry i of a list that is empty or `count` long; a position out of range changes nothing.
void setAt(std::vector<EntityAttrs>& list, int i, int count, const EntityAttrs& attrs) {
    if (i < 0 || i >= count)
        return;
    list.resize(count);
    list[i] = attrs;
}

}  // namespace

BodyPtr withBodyAttrs(const Body& body, const EntityAttrs& attrs) {
    Attributes a = body.attributes();
    a.body = attrs;
    return body.withAttributes(std::move(a));
}

BodyPtr withFaceAttrs(const Body& body, int face, const EntityAttrs& attrs) {
    Attributes a = body.attributes();
    setAt(a.faces, face, body.faceCount(), attrs);
    return body.withAttributes(std::move(a));
}

BodyPtr withEdgeAttrs(const Body& body, int edge, const EntityAttrs& attrs) {
    Attributes a = body.attributes();
    setAt(a.edges, edge, body.edgeCount(), attrs);
    return body.withAttributes(std::move(a));
}

EntityAttrs faceAttrs(const Body& body, int face) {
    return at(body.attributes().faces, face);
}

EntityAttrs edgeAttrs(const Body& body, int edge) {
    return at(body.attributes().edges, edge);
}

std::optional<Color> faceColor(const Body& body, int face) {
    const EntityAttrs own = faceAttrs(body, face);
    return own.color ? own.color : body.attributes().body.color;
}

std::optional<Color> edgeColor(const Body& body, int edge) {
    const EntityAttrs own = edgeAttrs(body, edge);
    return own.color ? own.color : body.attributes().body.color;
}

}  // namespace tvk

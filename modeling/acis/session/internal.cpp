// Helpers shared by the kernel interface's own sources.
#include "modeling/acis/session/internal.h"

#include <limits>

#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/bodies/ids.h"

namespace {

bool KeepsKernelObject(int32_t type) {
    return type == ENT_SOLID || type == ENT_ASURF || type == ENT_ACURVE || type == ENT_BSPL;
}

}  // namespace

KernelObject* acis_Field(const EntData* entity, bool forWriting) {
    if (entity == nullptr)
        return nullptr;
    auto* holder = dynamic_cast<KernelBodyHolder*>(const_cast<EntData*>(entity));
    if (holder == nullptr)
        return nullptr;
    const int32_t type = entity->Type();
    if (type == ENT_GENERIC) {
        if (forWriting || !KeepsKernelObject(holder->KernelKind()))
            return nullptr;
        return &holder->KernelField();
    }
    if (KeepsKernelObject(type) || entity->Category() == 1)
        return &holder->KernelField();
    return nullptr;
}

std::string acis_Text(uint32_t id, const char* fallback) {
    return IString_Text(id, fallback);
}

KernelObject acis_Follow(const KernelObject& object, const tvk::OpResult& result) {
    if (!result.body)
        return {};
    if (object.kind == tvk::TopoKind::body || object.kind == tvk::TopoKind::none)
        return KernelObject::OfBody(result.body);
    const tvk::Origin origin{0, object.index};
    auto find = [&](const std::vector<std::vector<tvk::Origin>>& sources) {
        for (size_t i = 0; i < sources.size(); ++i) {
            for (const tvk::Origin& o : sources[i]) {
                if (o == origin)
                    return static_cast<int>(i);
            }
        }
        return -1;
    };
    int index = -1;
    if (object.kind == tvk::TopoKind::face)
        index = find(result.history.faceSources);
    else if (object.kind == tvk::TopoKind::edge)
        index = find(result.history.edgeSources);
    else if (object.kind == tvk::TopoKind::vertex && object.index < result.body->vertexCount())
        index = object.index;  // vertices keep their places through the transforms and copies
    if (index < 0)
        return {};
    return KernelObject{result.body, object.kind, index};
}

void acis_NoteIdCounter() {
    static bool noted = false;
    static bool warned = false;
    const tvk::Id next = tvk::globalIdCounter().peek();
    // Ids past the first hundred thousand still tell faces apart; they only read like
    // derived ids, which is worth a debug line, not a warning.
    if (!noted && next > tvk::kIdStep) {
        noted = true;
        LOGGER_Debug("The id counter has handed out 100000: new face and edge ids now read as derived ids",
                     __FILE__, __LINE__);
    }
    // The counter stops at the largest id: from here on every new face and edge gets
    // that same id, so features can no longer tell them apart.
    if (!warned && next == std::numeric_limits<tvk::Id>::max()) {
        warned = true;
        LOGGER_Warning("The id counter has run out of ids: new faces and edges now share one id", __FILE__,
                       __LINE__);
    }
}

std::vector<int> acis_EdgesOf(const KernelObject& object) {
    std::vector<int> edges;
    if (!object)
        return edges;
    const tvk::Body& body = *object.body;
    switch (object.kind) {
        case tvk::TopoKind::body:
            for (int e = 0; e < body.edgeCount(); ++e)
                edges.push_back(e);
            break;
        case tvk::TopoKind::face:
            if (object.index >= 0 && object.index < body.faceCount())
                edges = body.faceEdges(object.index);
            break;
        case tvk::TopoKind::edge:
            if (object.index >= 0 && object.index < body.edgeCount())
                edges.push_back(object.index);
            break;
        default:
            break;
    }
    return edges;
}

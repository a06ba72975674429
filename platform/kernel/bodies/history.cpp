// Carrying ids and attributes through an operation's history.
#include "platform/kernel/bodies/history.h"

namespace tvk {

// Both counts must be zero or more, since a negative one would turn into a huge size in resize().
History History::identity(int faceCount, int edgeCount) {
    History h;
    h.faceSources.resize(faceCount);
    h.edgeSources.resize(edgeCount);
    // Each list gets one origin in input 0: with 6 faces, faceSources[5] is {{0, 5}}.
    for (int i = 0; i < faceCount; ++i)
        h.faceSources[i] = {Origin{0, i}};
    for (int i = 0; i < edgeCount; ++i)
        h.edgeSources[i] = {Origin{0, i}};
    // The outer list has one entry because there is one input, and its flags are all false as
    // nothing is gone.
    h.faceDeleted = {std::vector<bool>(faceCount, false)};
    h.edgeDeleted = {std::vector<bool>(edgeCount, false)};
    return h;
}

std::vector<Id> carryIds(const std::vector<std::vector<Origin>>& sources,
                         const std::vector<std::vector<Id>>& inputIds) {
    std::vector<Id> ids(sources.size(), kNoId);
    for (size_t i = 0; i < sources.size(); ++i) {
        for (const Origin& o : sources[i]) {
            // An origin that points outside the given inputs or positions is passed over, and the
            // next source gets its chance.
            if (o.input < 0 || static_cast<size_t>(o.input) >= inputIds.size())
                continue;
            const std::vector<Id>& from = inputIds[o.input];
            if (o.position < 0 || static_cast<size_t>(o.position) >= from.size())
                continue;
            // The first source with an id wins, so the order of the sources decides. With sources
            // {0, 2} and {1, 0}, where the first has no id and the second has 7, the result takes
            // 7.
            if (from[o.position] != kNoId) {
                ids[i] = from[o.position];
                break;
            }
        }
    }
    return ids;
}

std::vector<EntityAttrs> carryAttributes(const std::vector<std::vector<Origin>>& sources,
                                         const std::vector<const std::vector<EntityAttrs>*>& inputAttrs) {
    std::vector<EntityAttrs> attrs(sources.size());
    bool any = false;
    for (size_t i = 0; i < sources.size(); ++i) {
        for (const Origin& o : sources[i]) {
            if (o.input < 0 || static_cast<size_t>(o.input) >= inputAttrs.size())
                continue;
            const std::vector<EntityAttrs>* from = inputAttrs[o.input];
            if (!from || o.position < 0 || static_cast<size_t>(o.position) >= from->size())
                continue;
            // Attributes are taken whole from one source; those of several merged faces are not
            // mixed.
            if (!(*from)[o.position].empty()) {
                attrs[i] = (*from)[o.position];
                any = true;
                break;
            }
        }
    }
    // No attributes at all is returned as an empty list, not as one empty entry per face, so
    // callers must not index the result without checking its size.
    if (!any)
        attrs.clear();
    return attrs;
}

}  // namespace tvk

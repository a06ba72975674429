// Where the faces and edges of an operation's result came from.
//
// Every operation returns, besides its new body, a `History`: for each face and
// each edge of the result, the faces (edges) of the input bodies it continues
// (unchanged or modified: a split face continues in every piece; merged faces
// continue in the one face they became), and for each input face and edge whether
// it is gone. The persistent ids and the attributes are carried through it
// (carryIds, carryAttributes), so the rule for ids is plain logic, tested without
// geometry. The history holds positions only, no kernel types.
#pragma once

#include <vector>

#include "platform/kernel/bodies/attr.h"
#include "platform/kernel/bodies/core.h"

namespace tvk {

class Body;

// A face or edge of one of an operation's inputs.
struct Origin {
    int input = 0;      // index of the input body (0: the body operated on, then the tools)
    int position = -1;  // position in that body's face or edge list
    auto operator<=>(const Origin&) const = default;
};

struct History {
    // One list per result face (edge), sorted: the input faces (edges) it continues.
    std::vector<std::vector<Origin>> faceSources;
    std::vector<std::vector<Origin>> edgeSources;
    // One list per input body, one flag per face (edge): true when it is gone.
    std::vector<std::vector<bool>> faceDeleted;
    std::vector<std::vector<bool>> edgeDeleted;

    // The history of an operation that keeps every face and edge in place (a transform,
    // a copy): result position i continues position i of input 0.
    static History identity(int faceCount, int edgeCount);
};

// The ids of a result: each face (edge) takes the id of its first source, in
// (input, position) order, that has one; a face without such a source gets none.
// A split face thus keeps its id in every piece, and a merged face keeps the id of
// the first of the faces it merged (the survivor's id, or the dying face's when the
// survivor had none). `inputIds[i]` holds the face (edge) ids of input i.
std::vector<Id> carryIds(const std::vector<std::vector<Origin>>& sources,
                         const std::vector<std::vector<Id>>& inputIds);

// The attributes of a result's faces (edges), from the first source that has any.
std::vector<EntityAttrs> carryAttributes(const std::vector<std::vector<Origin>>& sources,
                                         const std::vector<const std::vector<EntityAttrs>*>& inputAttrs);

}  // namespace tvk

// What the mesh tools' files share: prompts, the allocation of their meshes,
// the model list and the numbers of the bars' texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;
class MeshClass;

namespace meshtool_detail {

// A prompt of the status line (kind 1).
void Prompt(uint32_t id);
// A new empty mesh; null when it cannot be made.
MeshClass* NewMesh();
// A one-facet mesh of the nodes; null when it cannot be made.
MeshClass* NewNodesMesh(const Pt3D* nodes, int count);
// Appends to the model list; false (the caller still owns it) when refused.
bool AddToModel(EntData* entity);
// A number of a bar's text, read in the C locale whatever the user's locale;
// 0 for a text that does not start with a number.
double ReadNumber(const std::string& text);
// The entities of the selection, in the order they were selected.
std::vector<EntData*> SelectedInOrder();

}  // namespace meshtool_detail

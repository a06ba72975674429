// The render properties and decals that travel with selected bodies: an
// export of the selection writes them too, so they are selected for its time
// and put back afterwards.
#pragma once

#include <vector>

class EntData;

// Selects every unselected render property (link 87) and render decal (link
// 99) linked to a selected solid, trimmed surface or surface of the model
// list, and appends each entity this selected to *added (when given), so that
// the caller can take exactly those out of the selection again. Answers how
// many it selected.
int sel_SelectRenderLinks(std::vector<EntData*>* added);
// Takes the entities of the list out of the selection.
void sel_UnselectAll(const std::vector<EntData*>& entities);

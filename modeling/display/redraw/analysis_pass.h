// The analysis-colour model pass of drawing mode 9: inside the OpenGL frame
// of a redraw it makes sure every visible entity has facets (the user may
// interrupt the faceting), collects the solids and kernel surfaces to colour
// (with the members of visible groups), prepares their surface data and
// draws their analysis layers. It is the whole drawing of the model in mode 9.
#pragma once

#include <cstdint>
#include <vector>

class EntData;

// The pass; nothing is drawn when the user interrupted the faceting.
void render_AnalysisColourPass(int16_t mode);
// Facets every visible solid and kernel surface whose face list exists but
// holds no face; false when the user interrupted (the last-error code 333 is
// then reset to 0). Commands that change the model are refused meanwhile.
bool render_FacetAllVisible();
// Fills the list with the visible entities that have facets (preparing their
// surface data in mode 9) and the live members of visible groups; answers the count.
int32_t render_CollectAnalysisEntities(std::vector<EntData*>* list, int16_t mode);
void render_CollectGroupMembers(std::vector<EntData*>* list);
// Draws the layers of the listed entities; total becomes the sum of their facets.
void render_DrawListOverlays(const std::vector<EntData*>& list, int32_t* total, int16_t mode);

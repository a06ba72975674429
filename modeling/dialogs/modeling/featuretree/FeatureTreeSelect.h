// Selecting in the Feature Tree: the row's entity becomes the one selected
// entity of the model, and for a solid feature the part of the final solid
// the feature made is shown: its new edges are marked on the chain's current
// result and its new faces handed to the selection set (DEFeatureFaces),
// where the transform tools and the Edit Object window find them. A feature's
// new edges and faces are those of its body that its first input's body does
// not have, found by hashed set difference of the persistent ids.
#pragma once

#include <cstdint>
#include <vector>

class EntData;
class kelDEObjsTreeItem;

// While the Move hole command waits for a point: selecting a row ends it.
extern int16_t FeatureTree_PointEdit;
// The leave-current-tool value that ends that wait.
inline constexpr uint8_t FEATURETREE_LEAVE_POINT_PICK = 102;
// The pick kind of the records the tree writes.
inline constexpr uint8_t FEATURETREE_PICK_KIND = 3;

// The select handler of every entity row.
void FeatureTree_OnItemSelected(kelDEObjsTreeItem* item, int32_t argument);
// Clears the current selection and its highlights (the set's count stays).
void FeatureTree_DeselectAll();
// Clears the feature highlight (marked edges) of every solid; redraws the
// current view when asked and any was set.
void FeatureTree_ClearSolidHighlights(bool redraw);
// Shows what the feature made (ids given: those are its new edges).
void FeatureTree_HighlightFeature(EntData* entity, const int32_t* edgeIds, int32_t edgeCount);

// The ids of a solid's edges (edge records, else its body, else its stored
// list) and faces (facets, else its body, else its stored list).
std::vector<int32_t> FeatureTree_EdgeIds(EntData* solid);
std::vector<int32_t> FeatureTree_FaceIds(EntData* solid);
// The ids of `ids` that `base` lacks, in order.
std::vector<int32_t> FeatureTree_NewIds(const std::vector<int32_t>& ids, const std::vector<int32_t>& base);

// The picture each Feature Tree row shows, chosen by the entity's category,
// then by its subtype or another field of it. The tables are data; any id
// they do not name gives the default picture.
#pragma once

#include <cstdint>
#include <vector>

class EntData;

inline constexpr uint32_t FEATURETREE_ICON_DEFAULT = 6129;

uint32_t FeatureTree_IconFor(EntData* entity);
// Every picture FeatureTree_IconFor can answer, each once, in increasing order.
std::vector<uint32_t> FeatureTree_IconIds();

// Steps the surface tools' files share inside the family.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/selection/pick_request.h"

class ASurfClass;
class EntData;

namespace surftool_detail {

// A copy of the selection mask for curve picks: the curve group, with or
// without points, polygons and groups, with kernel surfaces picked at their
// edges.
PickRequest CurveRequest(int16_t minimum, bool points, bool polygons, bool groups);
// Shows the prompt and picks; true when something was picked and the tool
// was not left.
bool Pick(PickRequest& request, uint32_t prompt);
// A new surface of the kind; null when none can be had.
ASurfClass* NewSurface(uint8_t kind);
// Links every entity of the list to the surface, in order.
void LinkAll(const std::vector<EntData*>& list, ASurfClass* surface, uint8_t linkType);

}  // namespace surftool_detail

struct SkinOptions;
// The skin options of the Skin tool (the Advanced Skin Options edit them).
SkinOptions& surftool_SkinOptions();
// The two-button option bar: the remembered option's input loop runs until the
// user leaves the tool; the other button restarts it with the other option.
void surftool_OptionBar(uint8_t* remembered, int16_t pictures[2], const uint32_t tips[2],
                        void (*loop)(uint8_t));

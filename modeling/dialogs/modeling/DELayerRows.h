// The rules behind the Layer Manager's rows, apart from any window so that
// they can be checked on a bare layer table: which layers may be deleted and
// which row is selected afterwards, the colour step of a click on the colour
// box, a rename's checks, the six zones of a row and the count texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/ui/rect/kelrect.h"

class EntListClass;
class LayerClass;

// The refresh codes of the layer table that the rows send.
inline constexpr int16_t LAYERTREE_REFRESH_NAME = 4;
inline constexpr int16_t LAYERTREE_REFRESH_COLOR_SET = 64;
inline constexpr int16_t LAYERTREE_REFRESH_COLOR_CLEARED = 128;
// The item flag in which the layer table keeps a row's expanded state.
inline constexpr uint32_t LAYERTREE_EXPANDED_FLAG = 0x01000000u;

// Whether the layer may be deleted: not when it is the current layer or
// holds it, when it is locked itself or through a parent, or when it is the
// dimension layer or holds it. Every delete path (button, Backspace, the
// context menu) asks this one rule. False for an unknown layer or the root.
bool LayerTree_MayDelete(const LayerClass& table, int16_t id);

// The layer to select once the layer is gone: the next one among its
// parent's children in the walk filtered by the kind mask, else the one
// before it, else its parent (0 for a top-level layer); -1 for an unknown layer.
int16_t LayerTree_NeighbourAfterDelete(const LayerClass& table, int16_t id, int mask);

// One click on the colour box: a layer without a colour (its own or a
// parent's) gets named colour 1; one with only its own colour steps to the
// next named colour, and from colour 9 or a colour that is none of the ten
// loses it; inside a coloured parent nothing changes. The refresh code to
// send (64 colour set, 128 colour cleared), 0 when nothing changed.
int16_t LayerTree_ColorStep(LayerClass& table, int16_t id);

// Why a rename is refused, or that it is accepted.
enum class LayerRename { Accept, Unchanged, NoLayer, EmptyName, SiblingHasName };
// Checks a new name for the layer: an unknown layer or the root is refused,
// an empty name is refused, the same name is accepted unchanged, a name that
// another child of the same parent has is refused. A top-level layer's
// parent is the table's root, so its siblings are the other top-level layers.
LayerRename LayerTree_CheckRename(const LayerClass& table, int16_t id, const char* name);

// The zones of a row (1 current mark, 2 label, 3 visibility, 4 lock, 5
// colour box, 6 entity count), made from the rectangle of one part of the
// row; all empty when that rectangle is empty.
struct kelDELayerRowZones {
    explicit kelDELayerRowZones(const kelRect& part);
    // The zone (1 .. 6) holding the point among those of the part named by
    // the tree's zone bit (left margin, label or column area); 0 for none,
    // the gaps between zones included.
    int HitTest(uint32_t partFlag, const kelPoint& point) const;

    kelRect zone[7];
};

// The entity counts of every layer from one walk of the model list: each
// live, shown entity counts for its own layer and for every layer above it.
// The Layer Manager takes them once per rebuild, so that painting the rows
// and their tooltips never walks the model.
class LayerTree_Counts {
  public:
    void Compute(const LayerClass& table, const EntListClass* model);
    // The layer's entities with those of its sub-layers, and its own; 0 for
    // a layer the walk did not meet.
    int32_t Total(int16_t id) const { return At(total_, id); }
    int32_t Own(int16_t id) const { return At(own_, id); }

  private:
    static int32_t At(const std::vector<int32_t>& counts, int16_t id) {
        return id >= 0 && static_cast<std::size_t>(id) < counts.size() ? counts[static_cast<std::size_t>(id)]
                                                                       : 0;
    }
    std::vector<int32_t> own_;
    std::vector<int32_t> total_;
};

// The count column's text: an expanded row shows the layer's own count, any
// other row the total, with "+" when the row has children, is collapsed and
// the total differs from the own count.
std::string LayerTree_CountText(int32_t total, int32_t own, bool hasChildren, bool expanded);
// The count column's tooltip (texts of the entity, total and sub-layer words).
std::string LayerTree_CountTip(int32_t total, int32_t own, bool hasChildren, bool expanded);

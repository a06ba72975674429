// Model extents: how far the model (or the selection, or a list) reaches, in
// world or view space, computed from the extents cache each entity keeps.
//
// The cached view-space boxes are kept fresh by one application-wide stale flag
// (AppSettings::ExtentsStale): views set it after every change of view, and
// every query here refreshes the caches first while it is set. A world query
// over the model also keeps the application's model box (AppSettings::ModelBox*).
//
// An empty result is the empty box: minimum (1e12, 1e12, 1e12), maximum
// (-1e12, -1e12, -1e12); callers test the minimum x for 1e12. Entities whose
// cache holds the empty box contribute nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/math/pt3d.h"

class EntData;
class ModelView;

// Modes of entlist_GetExtents.
inline constexpr int16_t EXTENTS_ALL_WORLD = -1;      // every model-space entity, shown or not
inline constexpr int16_t EXTENTS_WORLD = 1;           // visible entities, world box; keeps the model box
inline constexpr int16_t EXTENTS_VIEW = 2;            // visible entities, view-space box
inline constexpr int16_t EXTENTS_SELECTED_WORLD = 3;  // selected or marked entities, world box
inline constexpr int16_t EXTENTS_MARKED_VIEW = 4;     // the same, marked places in view space
inline constexpr int16_t EXTENTS_SELECTED_VIEW = 5;   // selected or marked, view space, reference lines too
inline constexpr int16_t EXTENTS_WORLD_NO_CLIP = 6;   // mode 1 without the clipping surfaces

// Kinds of entlist_GetModelBox.
inline constexpr int16_t MODELBOX_WORLD = 2;
inline constexpr int16_t MODELBOX_VIEW = 4;
inline constexpr int16_t MODELBOX_MARKED_VIEW = 10;
inline constexpr int16_t MODELBOX_IN_WINDOW = 20;

// The text id whose text, found in a visible layer's name, leaves that layer
// out of the layer-filtered extents.
inline constexpr uint32_t EXTENTS_STR_EXCLUDED_LAYER = 4789;

// What the extents ask of the subsystems above them.
class ExtentsServices {
  public:
    virtual ~ExtentsServices() = default;
    // The own view of a drawing view entity (type 31); null when it has none.
    virtual ModelView* auxview_GetView(EntData& /*drawingView*/) { return nullptr; }
    // A solid's marked faces: merges the world box of every face whose id is
    // the index of a face mark into min/max; false when no face matched.
    virtual bool MarkedFacesBox(EntData& /*solid*/, Pt3D* /*min*/, Pt3D* /*max*/) { return false; }
    // A solid's marked edges: merges the world box of every edge whose id is
    // the index of an edge mark into min/max; false when no edge matched.
    virtual bool MarkedEdgesBox(EntData& /*solid*/, Pt3D* /*min*/, Pt3D* /*max*/) { return false; }
    // The text that marks a layer as left out of the filtered extents
    // (string 4789). An empty text leaves no layer out.
    virtual std::string ExcludedLayerText() const;
};

ExtentsServices& extents_Services();
// The caller keeps ownership; null restores the default.
void extents_SetServices(ExtentsServices* services);

// Box of ModelList's model-space entities by mode (see the EXTENTS_ modes);
// layerFilter leaves out the entities of layers whose name holds the excluded
// text. Does nothing at all when any output pointer is null.
void entlist_GetExtents(int16_t mode, double* minX, double* minY, double* minZ, double* maxX, double* maxY,
                        double* maxZ, int16_t layerFilter);
// Box of the entities of a pointer list (EntData*): mode 1 world, 2 view space;
// every entity that has extents takes part. Nothing when an output is null.
void entlist_GetListExtents(const kelList* list, int16_t mode, double* minX, double* minY, double* minZ,
                            double* maxX, double* maxY, double* maxZ);
// Box of the shown model entities of a kind (MODELBOX_), and its centre
// ((0, 0, 0) for an empty box). Sets the drawn mark of every entity walked.
// 1, or 0 when an output pointer is null.
int16_t entlist_GetModelBox(int16_t kind, Pt3D* centre, Pt3D* min, Pt3D* max);
// Stores the stale flag.
void entlist_SetExtentsStale(uint8_t flag);
// Recomputes the cached view-space boxes when forced or stale; clears the flag.
void entlist_RefreshExtents(int16_t force);
// Sets to 0 every def-point coordinate of the model beyond the far limit, and
// every NaN, each entity's change recorded for undo first and the entity
// updated. Gives (and logs) the number of coordinates repaired.
int32_t entlist_ClampFarPoints();

// The layers whose entities the layer filter leaves out: visible layers whose
// name contains the excluded text.
void entlist_CollectExcludedLayers(std::vector<int16_t>* layers);

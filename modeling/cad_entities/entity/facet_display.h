// What the display keeps on an entity that is drawn from facets (solids and
// kernel surfaces): the shaded drawing's cached arrays and the analysis
// colours shown over the shaded faces.
//
// The entity owns both and never looks inside: the display fills them, and
// knows by itself when they are stale (the cached arrays remember the stamp
// of the face list they were made from, the colours the vertex count). An
// entity that changes its facets may drop the cache to free its memory.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Data the shaded drawing builds from an entity's facets and keeps on it.
class FacetDrawCache {
  public:
    virtual ~FacetDrawCache() = default;
};

// The analysis layers of a solid or kernel surface: per-vertex colours of the
// curvature and draft-angle plots over the merged facet mesh, the surface data
// they were computed from, and which layers show how strongly.
struct FacetAnalysis {
    std::vector<uint8_t> curvatureColors;  // 3 bytes per vertex; empty until computed
    std::vector<uint8_t> draftColors;      // 3 bytes per vertex; empty until computed
    std::vector<double> values;            // 2 values per vertex
    int32_t vertexCount = 0;               // the vertices the arrays cover
    bool showCurvature = false;
    bool showDraft = false;
    bool showZebra = false;
    double curvaturePercent = 100.0;
    double draftPercent = 100.0;
    double zebraPercent = 100.0;
};

struct FacetDisplay {
    std::unique_ptr<FacetDrawCache> drawCache;
    FacetAnalysis analysis;
};

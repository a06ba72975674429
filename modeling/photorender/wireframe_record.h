// WireframeRenderRecord: whether and how a render shows the model's curves
// as lines and the edges of its surfaces and solids.
//
// The document form is versioned (4 written with every item). The on switch
// is stored from version 3, and in version 1 and 2 records of releases 8.05
// and 8.06, which already wrote it; version 2 adds the edge items, version 4
// the edge line weight. Absent items keep their values; flags read back are
// 0 or 1. A record that cannot be read leaves the record as it was.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>

#include "modeling/appstate/pen.h"

class WireframeRenderRecord {
  public:
    static constexpr int16_t kVersion = 4;

    void Write(FILE* stream, signed char mode) const;
    // release805: the document being read is of release 8.05 or 8.06; end
    // where the enclosing block ends (-1 unknown). False, the record
    // unchanged, when it was refused.
    bool Read(FILE* stream, signed char mode, bool release805, long end = -1);

    int16_t on = 0;
    int16_t wireframeOn = 1;
    int16_t useCommonWeight = 0;
    float commonWeight = 1.0f;
    int16_t useCommonColour = 0;
    Color8 commonColour;
    int16_t shadowCast = 0;
    int16_t shadowReceive = 0;
    int16_t edgesOn = 1;
    Color8 edgesColour;
    int16_t visibleEdges = 1;
    int16_t silhouetteEdges = 0;
    int16_t hiddenEdges = 0;
    float edgesWeight = 1.0f;

    bool IsOn() const { return on != 0; }
    // Curves take the record's line options only when both switches are on.
    bool CurvesRendered() const { return on && wireframeOn; }
};

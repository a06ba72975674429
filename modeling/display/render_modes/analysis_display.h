// AnalysisDisplay: a drawing window's own analysis display settings, kept with
// its document: the colour-scale ranges of the curvature and draft-angle
// analysis colours, the curvature kind shown, a switch of the false-colour
// dialog, and the window's environment-map settings, whose picture the zebra
// overlay draws.
//
// The document record stores ranges 0, 1, 2 and 4; range 3 is not part of the
// record (files written with this layout exist), so reading a document leaves
// range 3 as it was.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "modeling/display/render_modes/envmap.h"

inline constexpr int ANALYSIS_RANGES = 5;
// The empty range every pair starts as.
inline constexpr double ANALYSIS_EMPTY_MIN = 1e12;
inline constexpr double ANALYSIS_EMPTY_MAX = -1e12;

struct AnalysisDisplay {
    // Pairs 0..3 the four curvature kinds, pair 4 the draft angle.
    std::array<std::pair<double, double>, ANALYSIS_RANGES> ranges{{{ANALYSIS_EMPTY_MIN, ANALYSIS_EMPTY_MAX},
                                                                   {ANALYSIS_EMPTY_MIN, ANALYSIS_EMPTY_MAX},
                                                                   {ANALYSIS_EMPTY_MIN, ANALYSIS_EMPTY_MAX},
                                                                   {ANALYSIS_EMPTY_MIN, ANALYSIS_EMPTY_MAX},
                                                                   {ANALYSIS_EMPTY_MIN, ANALYSIS_EMPTY_MAX}}};
    int32_t curvatureKind = 0;
    bool checkFlag = true;
    EnvMapSettings envMap;
};

// The initial values with the environment-map settings of envmap_Init.
void analysis_Init(AnalysisDisplay* display);
// Frees the picture.
void analysis_Destroy(AnalysisDisplay* display);
// Index 0..4; other indexes change nothing and leave the outputs alone.
void analysis_SetRange(AnalysisDisplay* display, int index, double minimum, double maximum);
void analysis_GetRange(const AnalysisDisplay& display, int index, double* minimum, double* maximum);
// Stores kind 0..3, any other value as 0.
void analysis_SetKind(AnalysisDisplay* display, int32_t kind);

// The document record. Nothing is done for a null stream or a false flag (the
// read then answers 0). analysis_Read answers envmap_Read's answer; on -1 (a
// damaged record) the display is unchanged.
void analysis_Write(const AnalysisDisplay& display, FILE* stream, signed char mode, bool flag);
int16_t analysis_Read(AnalysisDisplay* display, FILE* stream, signed char mode, bool flag);
// The record's fields after its version (the document reader has read the
// version itself); the same answers as analysis_Read.
int16_t analysis_ReadFields(AnalysisDisplay* display, FILE* stream, signed char mode);

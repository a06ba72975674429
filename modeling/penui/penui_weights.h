// The pen-weight table: eight named world widths, metric or imperial by the
// unit of the current drawing, read from the preferences file's "MetricPens"
// or "ImperialPens" section (key = label, value = width in the drawing unit)
// or, when the section holds no valid entry, from the built-in tables.
//
// Used entries are contiguous from pen 1; pen number 0 marks an empty entry.
// A pen that uses a table width stores it negated (a world width).
#pragma once

#include <cstddef>
#include <cstdint>

class IniFile;

inline constexpr int PEN_MAX_WTS = 8;
inline constexpr std::size_t PEN_LABEL_SIZE = 64;

struct PenWeightEntry {
    int16_t pen = 0;  // 1..8 in table order; 0 = empty
    char label[PEN_LABEL_SIZE] = {};
    float weight = 0.0f;  // inches, above 0
};

// Fills the table from the open preferences file. A section can hold any
// number of entries of any kind: at most eight valid (finite, above 0)
// numbers are taken; the rest are logged and skipped.
void penui_LoadWeightTable(IniFile& ini);
// Reloads the table from the preferences file, renames the weight menu
// items and refreshes the menus and palettes (the unit-change step).
void penui_ReloadWeights();
// The entry with the pen number; null when none.
const PenWeightEntry* penui_FindWeightEntry(int16_t pen);
// That entry's weight; 0 when there is none.
float penui_GetTableWeight(int16_t pen);
// Whether the entry exists and w (not negative) equals its weight within 0.0001.
bool penui_WeightEquals(const PenWeightEntry* entry, float w);
bool penui_IsTableWeight(int16_t pen, float w);
// The label of the table pen (copied into buffer within size when a buffer is
// given); null for a missing entry, an empty label or a weight within 0.0001 of 0.
const char* penui_GetWeightLabel(int16_t pen, char* buffer, std::size_t size);
// Items first..first+7 of the menu get the labels of pens first..first+7,
// stopping at the first pen without a label.
void penui_SetWeightMenuTexts(int16_t menu, int16_t firstItem);

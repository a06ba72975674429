// A drawing window's analysis display settings and their document record (see
// analysis_display.h).
#include "modeling/display/render_modes/analysis_display.h"

#include "modeling/base/fio.h"

// Resets, edits and stores one window's analysis settings. The record is a version, range pairs 0,
// 1, 2 and 4, the curvature kind, the check flag and then the environment-map record, so
// analysis_Write and analysis_ReadFields must keep the same order. analysis_Read consumes the
// version and hands the rest to analysis_ReadFields, which a caller that has already read the
// version can call directly.
void analysis_Init(AnalysisDisplay* display) {
    if (display == nullptr)
        return;
    *display = AnalysisDisplay();
    envmap_Init(&display->envMap);
}

// Drops only this display's reference; other settings that share the picture keep it alive. A
// second call does no harm.
void analysis_Destroy(AnalysisDisplay* display) {
    if (display != nullptr)
        display->envMap.picture.reset();
}

void analysis_SetRange(AnalysisDisplay* display, int index, double minimum, double maximum) {
    if (display != nullptr && index >= 0 && index < ANALYSIS_RANGES)
        display->ranges[static_cast<std::size_t>(index)] = {minimum, maximum};
}

void analysis_GetRange(const AnalysisDisplay& display, int index, double* minimum, double* maximum) {
    if (index < 0 || index >= ANALYSIS_RANGES)
        return;
    const auto& range = display.ranges[static_cast<std::size_t>(index)];
    if (minimum != nullptr)
        *minimum = range.first;
    if (maximum != nullptr)
        *maximum = range.second;
}

void analysis_SetKind(AnalysisDisplay* display, int32_t kind) {
    if (display != nullptr)
        display->curvatureKind = kind >= 0 && kind <= 3 ? kind : 0;
}

void analysis_Write(const AnalysisDisplay& display, FILE* stream, signed char mode, bool flag) {
    if (stream == nullptr || !flag)
        return;
    FIO_WriteShort(stream, mode, 1);
    for (int i : {0, 1, 2}) {
        FIO_WriteDouble(stream, mode, display.ranges[static_cast<std::size_t>(i)].first);
        FIO_WriteDouble(stream, mode, display.ranges[static_cast<std::size_t>(i)].second);
    }
    FIO_WriteDouble(stream, mode, display.ranges[4].first);
    FIO_WriteDouble(stream, mode, display.ranges[4].second);
    FIO_WriteLong(stream, mode, display.curvatureKind);
    FIO_WriteBool(stream, mode, display.checkFlag);
    envmap_Write(display.envMap, stream, mode, true);
}

int16_t analysis_Read(AnalysisDisplay* display, FILE* stream, signed char mode, bool flag) {
    if (display == nullptr || stream == nullptr || !flag)
        return 0;
    (void)FIO_ReadShort(stream, mode);  // the version, always 1
    return analysis_ReadFields(display, stream, mode);
}

int16_t analysis_ReadFields(AnalysisDisplay* display, FILE* stream, signed char mode) {
    if (display == nullptr || stream == nullptr)
        return 0;
    // Fields are collected in locals and stored only after envmap_Read answers 1, so a failed read
    // cannot leave the display half updated.
    auto ranges = display->ranges;  // range 3 is not in the record
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{4}}) {
        ranges[i].first = FIO_ReadDouble(stream, mode);
        ranges[i].second = FIO_ReadDouble(stream, mode);
    }
    const int32_t kind = FIO_ReadLong(stream, mode);
    const bool check = FIO_ReadBool(stream, mode);
    if (FIO_Failed(stream))
        return -1;
    // The copy shares the display's picture, which therefore stays alive and can be reused if the
    // record names the same unchanged file.
    EnvMapSettings envMap = display->envMap;
    const int16_t result = envmap_Read(&envMap, stream, mode, true);
    if (result != 1)
        return result;
    // Nothing from here on can fail.
    display->ranges = ranges;
    display->curvatureKind = kind;
    display->checkFlag = check;
    display->envMap = std::move(envMap);
    return result;
}

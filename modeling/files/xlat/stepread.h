// STEP import: the file read by the kernel's STEP translator, its items made
// entities of the current model (xlat_import.h).
#pragma once

#include <cstdint>
#include <string>

class FileSpec;
class kelSTEPFilterC;

inline constexpr uint32_t STEP_STR_READING = 9110;
inline constexpr uint32_t STEP_STR_TITLE = 9112;
inline constexpr uint32_t STEP_STR_UNREADABLE = 9118;
inline constexpr uint32_t STEP_STR_UNTRANSLATED = 9126;

// Reads the file and appends its entities to the model list, each body repaired
// first when the filter's "AutoRepair" is set (no filter: no repair). Lengths
// come in inches whatever unit the file was written in; the current view is
// fitted to the model afterwards. The translator's messages go to the import
// log. What could not be translated or converted (shapes the translator gave
// nothing for, items of geometry out of range) is named in one summary box.
// 1 when anything was brought in; 0 after one message naming the file (also
// for a file that gives nothing), with nothing added.
int16_t STEP_Import(const FileSpec& spec, kelSTEPFilterC* filter);

// Receives the length unit the last read found in its file (the translator
// scales to inches itself); kept for the import log.
void STEP_ReadUnitCallback(const std::string& unit);
// The unit the last read reported ("" before any).
const std::string& STEP_LastFileUnit();

// The import log of this process: "STEPRead.LOG" in a folder of its own
// inside the user's temporary folder.
std::string STEP_ImportLogPath();

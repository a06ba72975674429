// The legacy export: the current model as a file of the family's older
// format, file version 14. The document fields, two owner records, one level
// "Model 1" with its "World" plane and the objects, and one sheet "Sheet 1"
// with one sheet view named after a counter that runs for the whole program
// run ("View 1", "View 2", ...).
//
// The objects are written to a buffer first and the level's record count is
// taken from what was written, so the count always equals the records that
// follow, whatever an entity could not be converted. The file is written
// beside its target and renamed over it: a failed write leaves any existing
// target as it was and no partial file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntData;
class FileSpec;

// Which entities an export takes.
inline constexpr int16_t LEGACY_EXPORT_ALL = 2;       // every live, shown entity
inline constexpr int16_t LEGACY_EXPORT_SELECTED = 3;  // the marked selection

// Writes the model: 1 when the file was written; 0, with one message naming
// the target, when it could not be. drafting: the geometry as seen in the
// current view, flattened into the view's 2D coordinates; otherwise model
// coordinates. Log lines (entities skipped, texts cut) go to the program log
// and, when given, to *log.
int16_t Legacy_Export(const FileSpec& spec, int16_t mode, int16_t drafting,
                      std::vector<std::string>* log = nullptr);

// Whether the entity is exported in the mode at this member nesting depth.
bool LegacyExport_IsWritten(const EntData& entity, int16_t mode, int32_t depth);

// The number of the sheet view the next export names.
int32_t LegacyExport_NextViewNumber();

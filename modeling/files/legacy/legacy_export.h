// The legacy export: the current model as a file of the family's older
// format, file version 14. The document fields, two owner records, one level
// "Model 1" with its "World" plane and the objects, and one sheet "Sheet 1"
// holding a sheet view for each drawing view of the model that shows copies of
// the level's objects (the drawing views a legacy import makes of sheet views):
// its name, rectangle, scale, pan and camera. A model without such a view
// writes a sheet without views, so a model exported and imported again is the
// same model (the import makes a drawing view of copies of every object of the
// level for each sheet view it reads). The copies a drawing view shows are
// written by its sheet view, never as objects of the level.
//
// The objects are written to a buffer first and the level's record count is
// taken from what was written, so the count always equals the records that
// follow, whatever an entity could not be converted. The file is written
// beside its target and renamed over it: a failed write leaves any existing
// target as it was and no partial file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modeling/files/legacy/legacy_import.h"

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

// The sheet view a drawing view stands for: true, with *out filled (name,
// camera, rectangle, scale and pan), for a drawing view that shows copies of
// the level's objects; false for any other entity.
using LegacySheetViewReader = std::function<bool(const EntData& entity, LegacySheetView* out)>;
// Installed by the program; without one no sheet view is written.
void Legacy_SetSheetViewReader(LegacySheetViewReader reader);

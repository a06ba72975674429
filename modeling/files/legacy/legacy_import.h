// The legacy import: recognises a file of the family's older programs and
// brings its layers, named views and curves into the open drawing. A file that
// cannot be read whole is refused with one message naming it, before anything
// of the drawing changes; objects holding numbers beyond the model's range are
// left out and named in one message, the rest imported.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modeling/files/legacy/legacy_reader.h"

class EntData;
class FileSpec;

// A sheet view of a legacy file: its name, camera, rectangle on the sheet,
// scale and pan point (from its camera block) and the layer it goes on.
struct LegacySheetView {
    std::string name;
    Pt3D eye;
    Pt3D target;
    Pt3D up;
    double rect[4] = {0, 0, 0, 0};  // x0, y0, x1, y1
    double scale = 1.0;
    double pan[2] = {0, 0};
    std::string layer;
};

// Makes the drawing view of a sheet view showing copies of the objects; the
// copies (not in any list) come back through *copies. Null when none was made.
using LegacySheetViewMaker = std::function<EntData*(
    const LegacySheetView&, const std::vector<EntData*>& shown, std::vector<EntData*>* copies)>;
// Installed by the program; without one, sheet views make nothing.
void Legacy_SetSheetViewMaker(LegacySheetViewMaker maker);

// True when the file's header is that of a legacy file the probe accepts.
// *status: 0 accepted, 1 not opened, 2 shorter than a header, 3 wrong magic,
// 4 format version above 7.
bool Legacy_ProbeFile(const std::string& path, int16_t* status = nullptr);
bool Legacy_Probe(const FileSpec& spec, int16_t* status = nullptr);

// Imports the file into the current model: 1 when it was read and its
// entities added, 0 (with one message naming the file) when it was refused.
int16_t Legacy_Import(const FileSpec& spec, const LegacyImportOptions& options);

// Makes the described layers and entities in the current model and commits
// them (the import's last step); the number of entities added. A description
// holding a number beyond the model's range, or an entity made from one that
// holds such a value (a sheet view's camera or frame, a dimension), is left
// out and named in *refused (its kind and name, or its place in the file).
int32_t Legacy_Finish(const LegacyImport& import, const LegacyImportOptions& options,
                      std::vector<std::string>* refused = nullptr);

// IGES files read and written through OpenCASCADE's IGES translator with its
// colour layer (XCAF).
//
// A read gives the file's top-level items as a STEP read does (io_step.h):
// solids and shells as whole bodies, trimmed and untrimmed surfaces as one-face
// sheets, curves (composite curves edge by edge) as one-edge wire bodies,
// points as point bodies, each with the colour the file gave it and the level
// it was on. Coordinates are scaled from the file's unit to inches.
//
// A write takes bodies in inches with their colours and writes them in the
// chosen file unit, solids as solids (entity 186) or as their faces, with or
// without the parameter-space curves of trimmed faces, with the given header.
//
// The translators' settings are process-wide: every read and write holds the
// translators' one lock and sets all of the settings it depends on each time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"
#include "platform/kernel/io/io_step.h"

namespace tvk {

// A curve on a surface (entity 142) carries both a parameter-space and a
// model-space curve; the reader builds each edge from the one preferred.
enum class IgesCurvePreference { file, parameterSpace, modelSpace };

struct IgesReadOptions {
    // `file`: as each 142 entity's own preference flag says.
    IgesCurvePreference curves = IgesCurvePreference::file;
};

struct IgesReadResult {
    // Each item's `level` is the IGES level it was on (-1: level 0 or none).
    std::vector<StepItem> items;
    // The items left out because their geometry is not finite or beyond the
    // model's range, named as a STEP read names them (io_step.h).
    std::vector<std::string> refused;
    // The file's top-level entities, and how many of them the translator gave
    // a shape for.
    int roots = 0;
    int translatedRoots = 0;
    // The translator's messages about the file, one a line.
    std::string log;
};

// Reads the IGES file at `path`. A file that cannot be read as IGES (missing,
// empty, of another format, cut short) fails with Code::badData and the reason;
// a readable file without geometry succeeds with no items.
Outcome readIges(const std::string& path, const IgesReadOptions& options, IgesReadResult& result);
// The same from bytes in memory, through a temporary file of this process (the
// translator reads only files), removed afterwards.
Outcome readIges(const uint8_t* data, size_t size, const IgesReadOptions& options, IgesReadResult& result);

struct IgesWriteOptions {
    // The file's unit as the translator names it: "INCH", "FT", "MM", "CM", "M".
    std::string unit = "INCH";
    // Solids as manifold solid objects (entity 186); otherwise as their faces.
    bool solidsAsSolids = true;
    // Trimmed faces carry their parameter-space curves as well.
    bool parameterCurves = true;
    // The global section's sender texts.
    std::string author;
    std::string company;
    std::string product;
};

// Writes the bodies (null entries skipped) to `path` with their colours. No body
// at all writes a valid file without entities. A failure (Code::failed, with the
// reason) may leave a partial file at `path`: callers write beside the target
// and rename.
Outcome writeIges(const std::string& path, const std::vector<const Body*>& bodies,
                  const IgesWriteOptions& options);

}  // namespace tvk

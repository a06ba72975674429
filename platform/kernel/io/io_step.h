// STEP files read and written through OpenCASCADE's STEP translator with its
// colour layer (XCAF).
//
// A read gives the file's top-level items in the order the file lists them:
// solids, shells, compsolids and compounds of faces as whole bodies, loose faces
// as one-face sheets, loose edges (and the edges of loose wires, one by one) as
// one-edge wire bodies, loose vertices as point bodies. Coordinates are scaled
// from the file's unit to inches, the model's unit. Colours the file gives a
// shape, or one of the shapes that hold it, come on the body (and on its faces
// and edges where they differ from the body's).
//
// A write takes bodies in inches with their colours and writes them in the
// application protocol AP203 with the file unit inch and the given header texts.
//
// The translator's settings are process-wide: every read and write holds the
// translators' one lock and sets all of them each time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"

namespace tvk {

enum class StepItemKind { body, face, edge, point };

struct StepItem {
    StepItemKind kind = StepItemKind::body;
    BodyPtr body;
    // The IGES level the item was on; -1 for none (and for every STEP item).
    int level = -1;
};

struct StepReadOptions {
    // Read the colours of the file (the translator's colour mode).
    bool colours = true;
};

struct StepReadResult {
    std::vector<StepItem> items;
    // The items left out because their geometry is not finite or beyond the
    // model's range, each named by its place among the file's items and why
    // ("item 2 (a solid) has a vertex at (inf, 0, 0)").
    std::vector<std::string> refused;
    // The file's top-level entities to translate, and how many gave a shape;
    // those that gave none, by number and type ("#30 SHAPE_DEFINITION_REPRESENTATION").
    int roots = 0;
    int translatedRoots = 0;
    std::vector<std::string> untranslated;
    // The file's length unit as the file names it ("MILLIMETRE", "INCH"); empty
    // when the file names none.
    std::string fileUnit;
    // The translator's messages about the file, one a line.
    std::string log;
};

// Reads the STEP file at `path`. A file that cannot be read as STEP fails with
// Code::badData and the translator's reason; a readable file without geometry
// succeeds with no items.
Outcome readStep(const std::string& path, const StepReadOptions& options, StepReadResult& result);
// The same from bytes in memory, through a temporary file of this process (the
// translator reads only files), removed afterwards.
Outcome readStep(const uint8_t* data, size_t size, const StepReadOptions& options, StepReadResult& result);

// The texts of a STEP file's header.
struct StepHeader {
    std::string fileName;
    std::string author;
    std::string organization;
    std::string preprocessorVersion;
    std::string originatingSystem;
    std::string authorization;
    // The file description's lines.
    std::vector<std::string> description;
    std::string implementationLevel;
};

// Writes the bodies (solids and sheets as shapes, wire bodies as their edges,
// point bodies as vertices, null entries skipped) to `path` with their colours.
// No body at all writes a valid file without geometry. `unwritten` (when given)
// receives the positions of the bodies the translator wrote nothing of: their
// geometry is out of range or the translator gave no entity, or an empty one,
// for them. A failure (Code::failed, with the reason) may leave a partial file
// at `path`: callers write beside the target and rename.
Outcome writeStep(const std::string& path, const std::vector<const Body*>& bodies, const StepHeader& header,
                  std::vector<size_t>* unwritten = nullptr);

}  // namespace tvk

// Reading STL files into mesh entities.
//
// Which encoding a file holds is told by its content: binary when its size is
// exactly the 84-byte head and 50 bytes per facet of the count it stores; else
// ASCII when its text starts with "solid" (in any letter case); else binary,
// checked for whole records. ASCII files are read by their keywords and
// numbers, in any letter case and whatever the line breaks (a facet on one
// line, a file on one line), one mesh per "solid" ... "endsolid" block; a
// binary file gives one mesh. Coordinates are
// turned from the file's unit into inches, and each facet's normal follows its
// corner order (the normals stored in the file are not used). Corners of equal
// coordinates within a mesh share one vertex, and a facet whose corners
// coincide is left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/math/pt3d.h"

class FileSpec;
class kelSTLFilterC;

// The file's unit code of the last read (1 inches, 2 feet, 4 millimetres, 5
// centimetres, 6 metres); set from the filter's import-unit index at the start
// of each read. 1 at start.
extern int16_t STL_FileUnit;

// The unit code of an import-unit index 0..4 (inches, feet, millimetres,
// centimetres, metres); `otherwise` for any other index.
int16_t STL_UnitCodeOfIndex(int32_t index, int16_t otherwise);
// One file unit in inches, single precision: 12 for feet (codes 2 and 3),
// 0.03937008 for millimetres, 0.39370078 for centimetres, 39.37008 for metres,
// 1 for any other code.
float STL_UnitFactor(int16_t unitCode);
// A coordinate and a point scaled by the factor of STL_FileUnit.
float STL_ScaleFloat(float value);
Pt3D STL_ScalePoint(const Pt3D& point);

// Receives the meshes of a read, in the file's order: one per ASCII "solid"
// block, one for a binary file. A read hands out nothing until the whole input
// has been read and checked, so a refused input gives no mesh at all.
class StlMeshSink {
  public:
    virtual ~StlMeshSink() = default;
    // One mesh's arrays in inches: the vertices (equal corners shared), one
    // normal per triangle following its corner order, and one triangle record
    // per facet of the file, in its order. False: it cannot be kept (memory).
    virtual bool AddMesh(std::vector<DPt3D>&& vertices, std::vector<DPt3D>&& normals,
                         std::vector<MeshFacet>&& facets) = 0;
};

// Why a read gave what it gave.
enum class StlReadStatus {
    ok,
    wrongSize,    // binary, but not a head and whole records, or under one record
    damaged,      // the records or the text cannot be read as STL
    notNumbers,   // a coordinate is not a finite number
    noTriangles,  // nothing to make a mesh of
    sinkFailed,   // the sink refused a mesh (memory)
};

struct StlReadResult {
    StlReadStatus status = StlReadStatus::ok;
    bool binary = false;
    // Binary: the count in the file disagrees with its size (the size decides).
    bool countMismatch = false;
    int32_t meshes = 0;
    int64_t triangles = 0;
    // The translator's reason for a damaged file.
    std::string reason;
};

// Reads STL bytes whose coordinates are in the unit of unitCode; no files, no
// messages, no state besides the sink's.
StlReadResult STL_ReadBuffer(const unsigned char* data, std::size_t size, int16_t unitCode,
                             StlMeshSink& sink);

// Reads the file into the current model list: its meshes are appended (and
// updated) at the end. The unit is the filter's import-unit index (without a
// filter, STL_FileUnit as it stands). A file that cannot be opened or read is
// named in a message and leaves the model as it was. 1 when at least one mesh
// was read.
int16_t STL_Import(const FileSpec& spec, const kelSTLFilterC* filter);

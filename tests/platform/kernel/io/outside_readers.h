// OpenCASCADE's own readers behind plain types, for tests elsewhere in the
// tree that prove the files our writers make in an outside reader without
// seeing OpenCASCADE's headers themselves.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace torvex::outside {

// What OpenCASCADE's STL reader found in a file: its nodes (equal corners
// merged) and its triangles as indices into them, from 0.
struct StlMesh {
    bool read = false;
    std::vector<std::array<double, 3>> nodes;
    std::vector<std::array<int, 3>> triangles;
};

StlMesh ReadStl(const std::string& path);

// What OpenCASCADE's VRML 2.0 reader (VrmlData_Scene) made of a file: its
// status (0 when read without error, else the reader's status code) and the
// triangles and nodes of the faces of the shape it built.
struct VrmlScene {
    bool read = false;
    int status = -1;
    int faces = 0;
    int triangles = 0;
    int nodes = 0;
};

VrmlScene ReadVrml(const std::string& path);

// What OpenCASCADE's STEP reader (STEPControl_Reader) made of a file, in the
// given unit ("INCH" or "MM"): the volumes of its solids in file order, its
// free edges and vertices, and the file's text up to its data section.
struct StepContent {
    bool read = false;
    std::vector<double> volumes;
    int sheets = 0;  // shells that enclose no volume and loose faces
    int edges = 0;   // edges outside every face
    int vertices = 0;
    bool allValid = true;  // every shape passes BRepCheck
    std::string header;
    std::vector<double> areas;  // the solids' areas, in file order
    int faces = 0;              // every face, of solids and sheets
    double sheetArea = 0;       // the faces outside every solid together
};

StepContent ReadStep(const std::string& path, const char* unit);

// A native OpenCASCADE shape file (BRepTools' text form) converted by
// OpenCASCADE's own writers to STEP (AP214) and to IGES (solids as manifold
// solid objects), both in millimetres. Answers the shape measured as ReadStep
// measures (in millimetres; not read when the file cannot be read or either
// file cannot be written).
StepContent ConvertBrep(const std::string& brep, const std::string& step, const std::string& iges);

// STEP files written by OpenCASCADE's own writer, for the readers' tests.
enum class StepFixture {
    // A red 1 x 2 x 3 box, a blue cylinder of radius 1 and height 2, an open
    // sheet of five faces, a loose spline edge and a point at (1, 2, 3).
    colouredModel,
    // A 1 x 1 x 1 box whose top face lies 1e-5 above the others' edges.
    gappedBox,
    // A 1 x 1 x 1 box and a point at (6e8, 4e8, 0).
    farPoint,
    // A sphere of radius 1 about the origin.
    sphere,
    // A pipe along z from 0 to 4: outer radius 1, inner radius 0.7.
    pipe,
    // A shaft turned about z from 0 to 4: radius 0.5 up to z = 1, a cone out to radius
    // 1 at z = 1.5, radius 1 up to z = 3 and radius 0.6 up to z = 4.
    turnedPart,
    // A 12 x 12 x 1 plate drilled through by 16 holes of radius 0.25 on a grid of
    // pitch 2 from (1.5, 1.5): its top and bottom are faces of 17 loops.
    drilledPlate,
    // A 12 x 12 x 1 slab through which four square holes of side 0.5 run at (1, 1),
    // (3, 1), (1, 3) and (3, 3), and a fifth of side 0.2 at (1.1, 1.1), inside the
    // first: the loops of its top and bottom nest, which no reading mends.
    nestedHoles,
};
// Writes the fixture with lengths in the unit ("INCH" or "MM"): the numbers
// above are in that unit. False when it could not be written.
bool WriteStepFixture(const std::string& path, StepFixture fixture, const char* unit);

}  // namespace torvex::outside

namespace torvex::outside {

// IGES files written by OpenCASCADE's own writer: a red 1 x 2 x 3 box on level
// 7 and a blue cylinder of radius 1 and height 2 on level 12, both as loose
// trimmed faces (without one of the box's faces when asked), a loose circle and
// a point at (1, 2, 3), in inches.
bool WriteIgesLevelFixture(const std::string& path, bool dropOneFace);
// IGES files of separate solids on one level, written by OpenCASCADE's own
// writer in the unit ("INCH" or "MM"), as solids (MSBO) or as loose trimmed
// faces: a 1 x 2 x 3 box at the origin and a sphere of radius 1 centred at
// (5, 0, 0); three unit cubes 3 apart along x; a 40 x 30 x 5 plate with a
// through hole of radius 5 at its centre (lengths in the file's unit).
enum class IgesSolids { boxAndSphere, threeCubes, plateWithHole };
bool WriteIgesSolids(const std::string& path, IgesSolids solids, const char* unit, bool asSolids);
// An IGES file of that many loose unit squares in the plane z = 0, 2 mm
// apart along x, written by OpenCASCADE's IGESControl_Writer as trimmed
// surfaces. False when it could not be written.
bool WriteIgesSquares(const std::string& path, int count);

// What OpenCASCADE's IGES reader (IGESControl_Reader) found in a file: the
// global section's unit flag and name, sender texts and the entity types.
struct IgesContent {
    bool read = false;
    int unitFlag = 0;
    std::string unitName;
    std::string author;
    std::string company;
    std::vector<int> types;
    int roots = 0;
    int Count(int type) const;
};
IgesContent ReadIges(const std::string& path);
// The shapes OpenCASCADE's IGES reader (IGESControl_Reader) makes of a file
// in the given unit ("INCH" or "MM"), measured as ReadStep measures them (no
// header).
StepContent ReadIgesShapes(const std::string& path, const char* unit);

}  // namespace torvex::outside

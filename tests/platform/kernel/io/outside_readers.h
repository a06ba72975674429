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

}  // namespace torvex::outside

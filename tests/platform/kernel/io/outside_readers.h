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

}  // namespace torvex::outside

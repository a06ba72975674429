// A sphere as flat triangle arrays (three floats per vertex and per normal,
// two triangles per grid cell of nu × nv), for the OpenGL tests and benchmarks.
#pragma once

#include <cmath>
#include <vector>

namespace torvex::test {

struct TriangleArrays {
    std::vector<float> vertices;
    std::vector<float> normals;
    int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
};

inline TriangleArrays SphereTriangles(int nu, int nv, double cx, double cy, double cz, double radius) {
    TriangleArrays out;
    out.vertices.reserve(static_cast<size_t>(nu) * nv * 18);
    out.normals.reserve(static_cast<size_t>(nu) * nv * 18);
    auto corner = [&](int i, int j) {
        const double th = M_PI * i / nv, ph = 2 * M_PI * j / nu;
        const double n[3] = {std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
        out.vertices.push_back(static_cast<float>(cx + radius * n[0]));
        out.vertices.push_back(static_cast<float>(cy + radius * n[1]));
        out.vertices.push_back(static_cast<float>(cz + radius * n[2]));
        for (double c : n)
            out.normals.push_back(static_cast<float>(c));
    };
    for (int i = 0; i < nv; ++i)
        for (int j = 0; j < nu; ++j) {
            corner(i, j);
            corner(i + 1, j);
            corner(i + 1, j + 1);
            corner(i, j);
            corner(i + 1, j + 1);
            corner(i, j + 1);
        }
    return out;
}

}  // namespace torvex::test

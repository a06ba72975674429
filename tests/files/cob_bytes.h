// trueSpace COB files written byte by byte for the tests and benchmarks: the
// 32-byte head, chunks with their headers, polygon objects, materials with
// their map blocks and the end chunk, all little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace torvex::test {

// Little-endian writers of the file's pieces.
struct Bytes {
    std::string b;
    Bytes& U8(uint8_t v) {
        b.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& I16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    Bytes& I32(int64_t v) {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& F(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return I32(u);
    }
    Bytes& Raw(const std::string& s) {
        b += s;
        return *this;
    }
    Bytes& Name(const std::string& s) { return I16(0).I16(static_cast<int>(s.size())).Raw(s); }
};

inline std::string Header(char variant = 'B') {
    std::string h = "Caligari V00.01";
    h.push_back(variant);
    h += "LH";
    h.resize(32, ' ');
    return h;
}

inline std::string Chunk(const char* type, const std::string& data) {
    return Bytes().Raw(type).I16(0).I16(1).I32(1).I32(0).I32(static_cast<int64_t>(data.size())).b + data;
}

struct Face {
    std::vector<int> corners;
    bool hole = false;
};

// A polygon object of the points and faces, shifted by (dx, 0, 0) through its
// position matrix.
inline std::string PolHOf(const std::vector<std::array<float, 3>>& pts, const std::vector<Face>& faces,
                          float dx, const std::string& name) {
    Bytes d;
    d.Name(name);
    for (int i = 0; i < 12; ++i)
        d.F(0);
    const float matrix[12] = {1, 0, 0, dx, 0, 1, 0, 0, 0, 0, 1, 0};
    for (float v : matrix)
        d.F(v);
    d.I32(static_cast<int64_t>(pts.size()));
    for (const auto& p : pts)
        d.F(p[0]).F(p[1]).F(p[2]);
    d.I32(1).F(0).F(0);
    d.I32(static_cast<int64_t>(faces.size()));
    for (const Face& f : faces) {
        d.U8(f.hole ? 0x08 : 0).I16(static_cast<int>(f.corners.size()));
        if (!f.hole)
            d.I16(0);
        for (int c : f.corners)
            d.I32(c).I32(0);
    }
    return Chunk("PolH", d.b);
}

// A polygon object over the unit square's corners (and one at (0, 0, 1)).
inline std::string PolH(const std::vector<Face>& faces, float dx = 0, const std::string& name = "Cube") {
    return PolHOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}}, faces, dx, name);
}

inline std::string Mat1(float r, float g, float b, const std::string& maps = "") {
    Bytes d;
    d.I16(0).U8(0).U8(0).U8(0).F(r).F(g).F(b).F(1).F(0).F(0).F(0).F(1).Raw(maps);
    return Chunk("Mat1", d.b);
}

inline std::string MapBlock(const char* tag, int floats) {
    Bytes d;
    d.Raw(tag).U8(0).I16(5).Raw("a.bmp");
    for (int i = 0; i < floats; ++i)
        d.F(0);
    return d.b;
}

inline std::string End() {
    return Chunk("END ", "");
}

}  // namespace torvex::test

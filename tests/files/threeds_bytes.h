// 3D Studio files built from chunks for the tests.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace torvex::test::tds {

// Builds 3D Studio byte strings from the inside out: the little-endian writers append to a string,
// Chunk puts a header before finished content, and the other builders nest by passing one chunk as
// another's content. A chunk's length is taken from the content it is given, so the inner parts
// must be complete before they are wrapped.
inline void Le16(std::string* s, int v) {
    s->push_back(static_cast<char>(v & 0xFF));
    s->push_back(static_cast<char>((v >> 8) & 0xFF));
}

inline void Le32(std::string* s, int64_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        s->push_back(static_cast<char>((v >> shift) & 0xFF));
}

inline void LeFloat(std::string* s, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    Le32(s, v);
}

// A chunk of the id around the content; the length written may be forced.
inline std::string Chunk(int id, const std::string& content, int64_t length = -1) {
    std::string s;
    Le16(&s, id);
    // The length counts the six header bytes too, two of id and four of length, so empty content
    // gives 6. A forced value changes this field alone: forcing 3 on empty content still writes
    // six bytes.
    Le32(&s, length >= 0 ? length : static_cast<int64_t>(6 + content.size()));
    return s + content;
}

inline std::string Name(const std::string& name) {
    return name + std::string(1, '\0');
}

inline std::string PointArray(const std::vector<std::array<float, 3>>& points) {
    std::string s;
    Le16(&s, static_cast<int>(points.size()));
    for (const auto& p : points)
        for (float f : p)
            LeFloat(&s, f);
    return Chunk(0x4110, s);
}

// Faces, then the material groups inside the face array.
inline std::string Faces(const std::vector<std::array<int, 3>>& faces, const std::string& groups = "") {
    std::string s;
    Le16(&s, static_cast<int>(faces.size()));
    for (const auto& f : faces) {
        for (int i : f)
            Le16(&s, i);
        // A face record is four 16-bit words; the fourth holds flags and stays 0, but without it
        // the next face would be read two bytes early.
        Le16(&s, 0);
    }
    return Chunk(0x4120, s + groups);
}

inline std::string MaterialGroup(const std::string& material, const std::vector<int>& faces) {
    std::string s = Name(material);
    Le16(&s, static_cast<int>(faces.size()));
    for (int f : faces)
        Le16(&s, f);
    return Chunk(0x4130, s);
}

inline std::string MeshObject(const std::string& name, const std::string& mesh) {
    return Chunk(0x4000, Name(name) + Chunk(0x4100, mesh));
}

inline std::string Material(const std::string& name, int r, int g, int b) {
    const std::string rgb = {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
    return Chunk(0xAFFF, Chunk(0xA000, Name(name)) + Chunk(0xA010, Chunk(0x0011, rgb)));
}

inline std::string Scale(float scale) {
    std::string s;
    LeFloat(&s, scale);
    return Chunk(0x0100, s);
}

inline std::string File(const std::string& meshData) {
    return Chunk(0x4D4D, Chunk(0x3D3D, meshData));
}

}  // namespace torvex::test::tds

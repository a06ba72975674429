// Drawings for tests, written from a list of groups as ASCII DXF with any
// line end, or as binary DXF (two-byte group codes).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace torvex::test {

struct DxfGroup {
    int code;
    std::string value;  // as ASCII DXF writes it
};

using DxfGroups = std::vector<DxfGroup>;

inline std::string DxfAscii(const DxfGroups& groups, const std::string& lineEnd = "\n") {
    std::string out;
    for (const DxfGroup& group : groups)
        out += std::to_string(group.code) + lineEnd + group.value + lineEnd;
    return out;
}

// The binary form; value types follow the DXF reference's code ranges.
inline std::string DxfBinary(const DxfGroups& groups) {
    std::string out("AutoCAD Binary DXF\r\n\x1a", 21);
    out += '\0';
    auto put = [&out](const void* bytes, size_t size) { out.append(static_cast<const char*>(bytes), size); };
    for (const DxfGroup& group : groups) {
        const auto code = static_cast<uint16_t>(group.code);
        put(&code, 2);
        const int c = group.code;
        if ((c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) ||
            (c >= 1010 && c <= 1059)) {
            const double value = std::stod(group.value);
            put(&value, 8);
        } else if ((c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 270 && c <= 289) ||
                   (c >= 370 && c <= 389) || (c >= 1060 && c <= 1070)) {
            const auto value = static_cast<int16_t>(std::stoi(group.value));
            put(&value, 2);
        } else if ((c >= 90 && c <= 99) || c == 1071) {
            const auto value = static_cast<int32_t>(std::stol(group.value));
            put(&value, 4);
        } else if (c >= 290 && c <= 299) {
            out += static_cast<char>(std::stoi(group.value));
        } else {
            out += group.value;
            out += '\0';
        }
    }
    return out;
}

// A LINE entity's groups on a layer.
inline DxfGroups DxfLine(const std::string& handle, const std::string& layer, double x0, double y0, double x1,
                         double y1) {
    return {{0, "LINE"},
            {5, handle},
            {8, layer},
            {10, std::to_string(x0)},
            {20, std::to_string(y0)},
            {30, "0.0"},
            {11, std::to_string(x1)},
            {21, std::to_string(y1)},
            {31, "0.0"}};
}

// A real number as a group value, with every digit it takes to read back
// the same double.
inline std::string DxfNumber(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

inline void DxfAppend(DxfGroups& to, const DxfGroups& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// A section of a drawing, and a table of the TABLES section.
inline DxfGroups DxfSection(const std::string& name, const DxfGroups& body) {
    DxfGroups g = {{0, "SECTION"}, {2, name}};
    DxfAppend(g, body);
    DxfAppend(g, {{0, "ENDSEC"}});
    return g;
}
inline DxfGroups DxfTable(const std::string& name, const DxfGroups& records) {
    DxfGroups g = {{0, "TABLE"}, {2, name}};
    DxfAppend(g, records);
    DxfAppend(g, {{0, "ENDTAB"}});
    return g;
}

// A plan of two lines on layer "Walls" (colour 1) and a quarter arc on
// "Doors" (colour 3), as a whole ASCII drawing.
inline std::string DxfPlanOfTwoLayers() {
    DxfGroups drawing = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"},   {2, "LAYER"},   {0, "LAYER"},
                         {2, "Walls"},   {62, "1"},     {0, "LAYER"},   {2, "Doors"},   {62, "3"},
                         {0, "ENDTAB"},  {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}};
    DxfAppend(drawing, DxfLine("10", "Walls", 0, 0, 4, 0));
    DxfAppend(drawing, DxfLine("11", "Walls", 4, 0, 4, 3));
    DxfAppend(drawing, {{0, "ARC"},
                        {5, "12"},
                        {8, "Doors"},
                        {10, "1"},
                        {20, "0"},
                        {30, "0"},
                        {40, "1"},
                        {50, "0"},
                        {51, "90"},
                        {0, "ENDSEC"},
                        {0, "EOF"}});
    return DxfAscii(drawing);
}

}  // namespace torvex::test

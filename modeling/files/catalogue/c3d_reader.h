// Catalogue part files (".c3d"): short construction scripts of primitive
// solids, profile curves swept into solids, moves, rotations and Booleans,
// each result known by its number, run into one solid of the model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;
class SolidClass;

enum class C3DKeyword {
    Box,
    Cylinder,
    Sphere,
    Cone,
    Line,
    Circle,
    Arc,
    Move,
    RotateX,
    RotateY,
    RotateZ,
    Subtract,
    Union,
    Intersect,
    Extrude,
    Revolve,
};

// The number field of a solid that counts as absent.
inline constexpr int C3D_NO_SOLID = -1000;

struct C3DCommand {
    C3DKeyword keyword = C3DKeyword::Box;
    int line = 0;                // 1-based line of the file
    std::vector<double> fields;  // every field after the keyword, as numbers
};

struct C3DScript {
    std::vector<C3DCommand> commands;
};

// Splits the text into commands. A line whose keyword is unknown or whose
// fields run short (an empty field ends them) adds one diagnostic, as does a
// line holding a number beyond 1e12 or a solid number that is no int once
// truncated; a primitive whose number is -1000 is skipped silently. True when
// no diagnostic was added.
bool cadis_ParseC3D(const char* text, std::size_t size, C3DScript* script,
                    std::vector<std::string>* diagnostics);

// One read at a time: begin, read, end.
void cadis_BeginPart();
// Runs the file into the model. False (with a message) when it cannot be
// opened, when there is no model list, or when the script is damaged.
bool cadis_ReadC3D(const char* path);
// The one solid the read left, named `name` (subtype 250 unless fromFile);
// its entity id, or -1 when the read failed or left no single solid. Every
// other solid the read made is taken out of the model again.
int32_t cadis_EndPart(const char* name, EntData** solid, bool fromFile);
// The maker of a new profile-solid extrusion along `vector` (not appended,
// linked or updated): the profile tools' own, installed by the catalogue's
// tool family. Without one, "extrude" builds nothing and fails the read.
using C3DExtrusionMaker = std::function<SolidClass*(const Pt3D& vector)>;
void cadis_SetExtrusionMaker(C3DExtrusionMaker maker);

// Millimetres to the model's inches: uniform scaling by 1/25.4 about the origin.
void cadis_ScalePart(EntData* solid);

// The subtype of solids placed from the catalogue.
inline constexpr uint8_t CADIS_PART_SUBTYPE = 250;

// Reading 3D Studio mesh files (.3ds) into mesh entities.
//
// The file is a tree of little-endian chunks: a 16-bit id and a 32-bit length
// that counts the 6-byte header. The main chunk (0x4D4D) holds the mesh data
// (0x3D3D) with the master scale (0x0100), the materials (0xAFFF: name 0xA000,
// ambient colour 0xA010 as floats 0x0010 or bytes 0x0011) and the named
// objects (0x4000) whose triangle meshes (0x4100) hold a point array (0x4110),
// a face array (0x4120) and the face array's material groups (0x4130).
//
// Points (x, y, z) become vertices (x, -z, y) divided by the master scale;
// faces (a, b, c) are kept as (a, c, b). Neighbouring coplanar triangles of one
// material are rejoined into convex quadrilaterals, faces without a material
// take the grey default, and the faces become one mesh per run of a material
// (or one mesh per face without grouping), small grouped meshes smoothed.
//
// Every chunk is bounded by its parent and every index by its table: a damaged
// chunk or index stops the read with a diagnostic, and the objects read whole
// before it are kept. An object with a point that is not a number or lies
// beyond the model's range once scaled is left out by its name, and the read
// goes on: no such point reaches a mesh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FileSpec;
class MeshClass;
class kelFileFilterC;

inline constexpr uint16_t TDS_CHUNK_MAIN = 0x4D4D;
inline constexpr uint16_t TDS_CHUNK_MESH_DATA = 0x3D3D;
inline constexpr uint16_t TDS_CHUNK_MASTER_SCALE = 0x0100;
inline constexpr uint16_t TDS_CHUNK_MATERIAL = 0xAFFF;
inline constexpr uint16_t TDS_CHUNK_MATERIAL_NAME = 0xA000;
inline constexpr uint16_t TDS_CHUNK_AMBIENT = 0xA010;
inline constexpr uint16_t TDS_CHUNK_COLOUR_FLOAT = 0x0010;
inline constexpr uint16_t TDS_CHUNK_COLOUR_24 = 0x0011;
inline constexpr uint16_t TDS_CHUNK_NAMED_OBJECT = 0x4000;
inline constexpr uint16_t TDS_CHUNK_TRIANGLES = 0x4100;
inline constexpr uint16_t TDS_CHUNK_POINTS = 0x4110;
inline constexpr uint16_t TDS_CHUNK_FACES = 0x4120;
inline constexpr uint16_t TDS_CHUNK_FACE_MATERIAL = 0x4130;

// Meshes with this many facets or more are not smoothed.
inline constexpr int32_t TDS_SMOOTH_FACET_LIMIT = 500;
inline constexpr double TDS_SMOOTH_ANGLE = 20.0;

// Text ids of the alerts.
inline constexpr uint32_t TDS_TEXT_CANNOT_OPEN = 9232;
inline constexpr uint32_t TDS_TEXT_NO_MEMORY = 9233;
inline constexpr uint32_t TDS_TEXT_NOT_3DS = 9234;
inline constexpr uint32_t TDS_TEXT_NO_MESH_DATA = 9235;
inline constexpr uint32_t TDS_TEXT_TITLE = 9236;
inline constexpr uint32_t TDS_TEXT_DAMAGED = 9237;
inline constexpr uint32_t TDS_TEXT_OUT_OF_RANGE = 9238;

struct ThreeDSVertex {
    double x = 0.0, y = 0.0, z = 0.0;
};

struct ThreeDSFace {
    int32_t material = -1;  // -1: none yet
    double normal[3] = {0.0, 0.0, 0.0};
    int count = 3;  // 3 as read, 4 after a join, 0 when absorbed by a join
    int32_t v[4] = {0, 0, 0, 0};
};

struct ThreeDSMaterial {
    std::string name;
    int r = 0, g = 0, b = 0;
};

struct ThreeDSOptions {
    bool groupMesh = false;
    bool smoothNormals = false;
};

// The import's tables.
struct ThreeDSTables {
    double scale = 1.0;
    std::vector<ThreeDSVertex> vertices;
    std::vector<ThreeDSFace> faces;
    std::vector<ThreeDSMaterial> materials;
    // The names of the objects left out for a point beyond the model's range.
    std::vector<std::string> outOfRange;
};

enum class ThreeDSStatus {
    ok,
    notThreeDS,  // the first word is not 0x4D4D
    noMeshData,  // no 0x3D3D chunk
    damaged,     // a chunk or index out of bounds; what was read whole is kept
};

// A chunk found: the position of its content and the content's length.
struct ThreeDSChunk {
    std::size_t content = 0;
    std::size_t length = 0;
};

enum class ThreeDSFind { found, missing, damaged };

// The first chunk with the id among the siblings from start to end. A sibling
// whose length is below 6 or runs past the end is damage, not a step.
ThreeDSFind ThreeDS_FindChunk(const unsigned char* image, std::size_t start, std::size_t end, uint16_t id,
                              ThreeDSChunk* chunk);

// The whole-file image into the tables (materials, then the objects with their
// faces joined). The diagnostic says what stopped a read.
ThreeDSStatus ThreeDS_ReadFile(const unsigned char* image, std::size_t size, ThreeDSTables* tables,
                               std::string* diagnostic);
ThreeDSFind ThreeDS_ReadMaterials(const unsigned char* image, std::size_t start, std::size_t end,
                                  ThreeDSTables* tables);
ThreeDSFind ThreeDS_ReadObjects(const unsigned char* image, std::size_t start, std::size_t end,
                                ThreeDSTables* tables, std::string* diagnostic);
// The unit normal of the face's vertices in order (Newell, each vertex paired
// with the one before it).
void ThreeDS_FaceNormal(const ThreeDSTables& tables, ThreeDSFace* face);

// Joins two faces of one material whose normals agree within 0.01 and that
// share an edge run in opposite directions into a convex polygon.
bool ThreeDS_JoinFaces(const ThreeDSTables& tables, const ThreeDSFace& first, const ThreeDSFace& second,
                       ThreeDSFace* joined);
// Every corner turns the same way about the normal by at least 0.1.
bool ThreeDS_IsConvex(const ThreeDSTables& tables, const ThreeDSFace& face);
// Tries each face with the next one in the table; joined pairs become one.
void ThreeDS_MergeFaces(ThreeDSTables* tables);
// Faces without a material take "Default Material" (grey).
void ThreeDS_AddDefaultMaterial(ThreeDSTables* tables);
// The faces as mesh entities, coloured by material, in table order.
void ThreeDS_BuildMeshes(const ThreeDSTables& tables, const ThreeDSOptions& options,
                         std::vector<std::unique_ptr<MeshClass>>* meshes);

// The whole read without files or UI; the names of the objects left out for a
// point beyond the model's range into *outOfRange when given.
ThreeDSStatus ThreeDS_ReadBuffer(const unsigned char* data, std::size_t size, const ThreeDSOptions& options,
                                 std::vector<std::unique_ptr<MeshClass>>* meshes, std::string* diagnostic,
                                 std::vector<std::string>* outOfRange = nullptr);

// Reads the file into the current model. The options are the 3DS filter's
// when given, else those of the previous import. 1 when meshes were added or
// the file was read whole; 0 when nothing could be read. The user is told of
// a file refused or damaged, and of the objects left out by name.
int16_t ThreeDS_Import(const FileSpec* spec, kelFileFilterC* filter);

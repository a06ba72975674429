// Reading trueSpace COB files (the binary variant) into mesh entities.
//
// Every polygon-object chunk ("PolH") becomes one mesh: its triangles and
// quadrilaterals are added corner by corner, and the chunk's position matrix
// is applied to it. A material chunk ("Mat1") colours the mesh read last.
// Group chunks are read through (their structure is flattened) and chunks of
// any other type are skipped by their size. A file that ends inside a chunk
// keeps the meshes completed before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class FileSpec;
class MeshClass;

inline constexpr short COB_FILE_TYPE = 45;
// Chunk names and map names are kept up to this many characters.
inline constexpr std::size_t COB_NAME_CHARS = 255;

// Receives the meshes of a read, in the file's order.
class CobMeshSink {
  public:
    virtual ~CobMeshSink() = default;
    // Takes a completed mesh (named and placed). Answers the mesh that later
    // material chunks colour, or null when it was not kept.
    virtual MeshClass* AddMesh(std::unique_ptr<MeshClass> mesh) = 0;
};

enum class CobReadStatus {
    ok,
    notCob,     // not "Caligari" or not the binary variant
    truncated,  // the data ends inside a chunk; the meshes before it were handed out
};

struct CobReadResult {
    CobReadStatus status = CobReadStatus::ok;
    int32_t meshes = 0;
    int64_t facets = 0;
    // Faces left out: fewer than three or more than four corners, a corner
    // past the vertex list or at a point that is not a finite number.
    int64_t facesSkipped = 0;
};

// True for a 32-byte head starting "Caligari" with 'B' at byte 15.
bool COB_CheckHeader(const unsigned char* data, std::size_t size);

// Reads COB bytes; no files, no messages, no state besides the sink's.
CobReadResult COB_ReadBuffer(const unsigned char* data, std::size_t size, CobMeshSink& sink);

// Reads the file into the current model list, its meshes appended at the end.
// A file that cannot be read, or faces left out, are told in one message. 1
// when the file was a COB file (its meshes, if any, read).
int16_t COB_Import(const FileSpec& spec);

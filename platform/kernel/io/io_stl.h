// STL files through OpenCASCADE's STL translator: triangles read from a stream
// into a plain sink, and triangles written to a file as ASCII or binary STL.
//
// The reader hands out what the translator reads: nodes with equal coordinates
// are shared, and a triangle whose corners coincide is left out. Which encoding
// a stream holds, how many records a binary stream may hold and where one ASCII
// "solid" block ends are the caller's decisions; the translator reads what it
// is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

#include "platform/kernel/bodies/core.h"

namespace tvk {

enum class StlEncoding { ascii, binary };

// Receives the nodes and triangles of a read.
class StlSink {
  public:
    virtual ~StlSink() = default;
    // One node of the triangles to come; answers the index addTriangle will name it by.
    virtual int32_t addNode(double x, double y, double z) = 0;
    // One triangle of three node indices, in the corner order of the file.
    virtual void addTriangle(int32_t a, int32_t b, int32_t c) = 0;
};

// Reads the stream from its current position: binary, the 80-byte header, the
// stored count and that many 50-byte records; ASCII, one "solid" block (words
// in any letter case) to the stream's end or its "endsolid" line. Fails with
// Code::badData and the translator's reason when the records or the text
// cannot be read.
Outcome readStl(std::istream& stream, StlEncoding kind, StlSink& sink);

// Triangles gathered for an STL file, held in the translator's own form so
// that writing copies nothing.
class StlTriangles {
  public:
    StlTriangles();
    ~StlTriangles();
    StlTriangles(const StlTriangles&) = delete;
    StlTriangles& operator=(const StlTriangles&) = delete;

    // Room for that many more nodes and triangles (growing at least twofold).
    void reserve(size_t nodes, size_t triangles);
    // A node; answers its 0-based index.
    int32_t addNode(double x, double y, double z);
    // A triangle of three nodes added before, corners in order; false (nothing
    // added) for an index that names no node.
    bool addTriangle(int32_t a, int32_t b, int32_t c);
    size_t nodeCount() const;
    size_t triangleCount() const;

  private:
    friend Outcome writeStl(const std::string& path, StlEncoding kind, StlTriangles& triangles);
    struct Held;
    Held* held_;
};

// Writes the triangles to the file at `path` (created or replaced) as one STL
// body. The translator writes its own header and computes each facet's normal
// from its corners. Fails when the file cannot be written whole.
Outcome writeStl(const std::string& path, StlEncoding kind, StlTriangles& triangles);

}  // namespace tvk

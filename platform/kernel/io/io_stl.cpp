// STL files through OpenCASCADE's STL translator (see io_stl.h).
#include <Message_ProgressRange.hxx>
#include <OSD_Path.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>
#include <RWStl_Reader.hxx>
#include <Standard_ReadLineBuffer.hxx>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "platform/kernel/io/io_stl.h"

namespace tvk {
namespace {

// The size of the translator's ASCII line buffer.
constexpr size_t kLineBuffer = 4096;
// A binary file: header and count, then one record per triangle.
constexpr long long kBinaryHead = 84;
// Twelve 4-byte floats (a normal and three corners) and a 2-byte attribute. Two triangles
// therefore make a file of 84 + 2 * 50 = 184 bytes.
constexpr long long kBinaryRecord = 50;

// Passes the translator's callbacks on to the sink. The number the sink returns for a node is what
// the translator hands back in AddTriangle, so triangles arrive in the sink's own numbering. The
// sink is only referred to and must outlive the reader.
class SinkReader : public RWStl_Reader {
  public:
    explicit SinkReader(StlSink& sink) : sink_(sink) {}
    Standard_Integer AddNode(const gp_XYZ& p) override { return sink_.addNode(p.X(), p.Y(), p.Z()); }
    void AddTriangle(Standard_Integer a, Standard_Integer b, Standard_Integer c) override {
        sink_.addTriangle(a, b, c);
    }

  private:
    StlSink& sink_;
};

// The -1 for a file that cannot be examined never equals an expected size, which is at least 84,
// so it counts as not whole.
long long FileSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

// Whether the last line of the file is the translator's closing "endsolid"
// line: a write cut short by a full disk leaves it out.
bool EndsWithEndsolid(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    // Room for the last 63 bytes and the terminator strstr needs. In a file shorter than that the
    // seek fails, and the file is read from its start instead.
    char tail[64] = {};
    size_t got = 0;
    if (std::fseek(file, -static_cast<long>(sizeof tail - 1), SEEK_END) != 0)
        std::rewind(file);
    got = std::fread(tail, 1, sizeof tail - 1, file);
    std::fclose(file);
    tail[got] = '\0';
    const char* last = std::strstr(tail, "endsolid");
    // The closing newline is required too, so a file cut off right after the word is still
    // noticed.
    return last != nullptr && got > 0 && tail[got - 1] == '\n';
}

}  // namespace

// The caller chooses the encoding; the content is not examined to find it. Nodes and triangles
// reach the sink while reading goes on, so after a failure it may hold part of the mesh.
Outcome readStl(std::istream& stream, StlEncoding kind, StlSink& sink) {
    return guarded("STL read", [&]() -> Outcome {
        SinkReader reader(sink);
        bool ok = false;
        if (kind == StlEncoding::binary) {
            ok = reader.ReadBinary(stream, Message_ProgressRange());
        } else {
            Standard_ReadLineBuffer buffer(kLineBuffer);
            ok = reader.ReadAscii(stream, buffer, std::streampos(0), Message_ProgressRange());
        }
        if (!ok)
            return Outcome::failure(Code::badData, kind == StlEncoding::binary
                                                       ? "STL read: the records cannot be read"
                                                       : "STL read: the text is not STL");
        return Outcome::success();
    });
}

// The translator's arrays cannot grow from nothing nor shrink to nothing: the
// triangulation is made with the first room asked for, and one of no
// triangles is made afresh when written.
struct StlTriangles::Held {
    // The mesh's own counts are the room it has, while nodes and triangles below count the places
    // in use. The handle is null until the first reserve.
    Handle(Poly_Triangulation) mesh;
    int nodes = 0;
    int triangles = 0;
};

StlTriangles::StlTriangles() : held_(new Held()) {}

StlTriangles::~StlTriangles() {
    delete held_;
}

// The amounts are additional to what is in use. With room for 100, 90 used and 20 more asked, 110
// are needed and the room becomes max(110, 200) = 200. Doubling keeps adding one by one from
// copying the arrays each time.
void StlTriangles::reserve(size_t nodes, size_t triangles) {
    constexpr auto kMost = static_cast<size_t>(std::numeric_limits<int>::max() / 2);
    auto grown = [](int have, int used, size_t more) {
        const size_t needed = static_cast<size_t>(used) + more;
        return needed <= static_cast<size_t>(have)
                   ? have
                   : static_cast<int>(std::max(needed, 2 * static_cast<size_t>(have)));
    };
    if (nodes > kMost || triangles > kMost)
        throw std::bad_alloc();
    if (held_->mesh.IsNull()) {
        held_->mesh =
            new Poly_Triangulation(static_cast<int>(std::max<size_t>(nodes, 1)),
                                   static_cast<int>(std::max<size_t>(triangles, 1)), Standard_False);
        return;
    }
    const int nodeRoom = grown(held_->mesh->NbNodes(), held_->nodes, nodes);
    const int triangleRoom = grown(held_->mesh->NbTriangles(), held_->triangles, triangles);
    // True copies the existing entries into the new array. Nodes and triangles grow independently,
    // and an array with enough room is left alone.
    if (nodeRoom != held_->mesh->NbNodes())
        held_->mesh->ResizeNodes(nodeRoom, Standard_True);
    if (triangleRoom != held_->mesh->NbTriangles())
        held_->mesh->ResizeTriangles(triangleRoom, Standard_True);
}

int32_t StlTriangles::addNode(double x, double y, double z) {
    // Starting from nothing, the room for nodes goes 1, 2, 4, 8 as nodes are added singly.
    if (held_->mesh.IsNull() || held_->nodes == held_->mesh->NbNodes())
        reserve(1, 0);
    // The triangulation counts from 1 and callers from 0: the first node is stored at place 1 and
    // returned as 0.
    held_->mesh->SetNode(++held_->nodes, gp_Pnt(x, y, z));
    return held_->nodes - 1;
}

bool StlTriangles::addTriangle(int32_t a, int32_t b, int32_t c) {
    const int32_t n = held_->nodes;
    // Nodes must be added before the triangles that use them. Passing this test also proves that a
    // node exists, and so that the mesh used below is not null.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
        return false;
    if (held_->triangles == held_->mesh->NbTriangles())
        reserve(0, 1);
    // Shifts the corners to the triangulation's numbering: 0, 1, 2 are stored as 1, 2, 3.
    held_->mesh->SetTriangle(++held_->triangles, Poly_Triangle(a + 1, b + 1, c + 1));
    return true;
}

size_t StlTriangles::nodeCount() const {
    return static_cast<size_t>(held_->nodes);
}

size_t StlTriangles::triangleCount() const {
    return static_cast<size_t>(held_->triangles);
}

Outcome writeStl(const std::string& path, StlEncoding kind, StlTriangles& triangles) {
    return guarded("STL write", [&]() -> Outcome {
        Handle(Poly_Triangulation)& mesh = triangles.held_->mesh;
        // The translator writes every triangle the triangulation has room for.
        if (triangles.held_->triangles == 0)
            mesh = new Poly_Triangulation(0, 0, Standard_False);
        else if (mesh->NbTriangles() != triangles.held_->triangles)
            mesh->ResizeTriangles(triangles.held_->triangles, Standard_True);
        // Widened so that the size computed from it below does not overflow an int.
        const long long count = triangles.held_->triangles;
        const OSD_Path target(path.c_str());
        const bool written =
            kind == StlEncoding::binary ? RWStl::WriteBinary(mesh, target) : RWStl::WriteAscii(mesh, target);
        if (!written)
            return Outcome::failure(Code::failed, "STL write: the file cannot be written");
        // The translator does not check every write; what it left must be whole.
        const bool whole = kind == StlEncoding::binary ? FileSize(path) == kBinaryHead + kBinaryRecord * count
                                                       : EndsWithEndsolid(path);
        if (!whole)
            return Outcome::failure(Code::failed, "STL write: the file was not written whole");
        return Outcome::success();
    });
}

}  // namespace tvk

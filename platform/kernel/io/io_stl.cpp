// STL files through OpenCASCADE's STL translator (see io_stl.h).
#include <Message_ProgressRange.hxx>
#include <OSD_Path.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>
#include <RWStl_Reader.hxx>
#include <Standard_ReadLineBuffer.hxx>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/kernel/io/io_stl.h"

namespace tvk {
namespace {

// The size of the translator's ASCII line buffer.
constexpr size_t kLineBuffer = 4096;
// A binary file: header and count, then one record per triangle.
constexpr long long kBinaryHead = 84;
constexpr long long kBinaryRecord = 50;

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
    char tail[64] = {};
    size_t got = 0;
    if (std::fseek(file, -static_cast<long>(sizeof tail - 1), SEEK_END) != 0)
        std::rewind(file);
    got = std::fread(tail, 1, sizeof tail - 1, file);
    std::fclose(file);
    tail[got] = '\0';
    const char* last = std::strstr(tail, "endsolid");
    return last != nullptr && got > 0 && tail[got - 1] == '\n';
}

}  // namespace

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

Outcome writeStl(const std::string& path, StlEncoding kind, const std::vector<double>& nodes,
                 const std::vector<int32_t>& triangles) {
    if (nodes.size() % 3 != 0 || triangles.size() % 3 != 0)
        return Outcome::failure(Code::invalidArgument,
                                "STL write: a node or triangle without its three numbers");
    const size_t nodeCount = nodes.size() / 3;
    const size_t count = triangles.size() / 3;
    constexpr auto kMost = static_cast<size_t>(std::numeric_limits<int>::max());
    if (nodeCount > kMost || count > kMost)
        return Outcome::failure(Code::invalidArgument, "STL write: more triangles than a file can hold");
    for (int32_t index : triangles)
        if (index < 0 || static_cast<size_t>(index) >= nodeCount)
            return Outcome::failure(Code::invalidArgument,
                                    "STL write: a triangle names a node that is not given");
    return guarded("STL write", [&]() -> Outcome {
        Handle(Poly_Triangulation) mesh =
            new Poly_Triangulation(static_cast<int>(nodeCount), static_cast<int>(count), Standard_False);
        for (size_t i = 0; i < nodeCount; ++i)
            mesh->SetNode(static_cast<int>(i) + 1, gp_Pnt(nodes[3 * i], nodes[3 * i + 1], nodes[3 * i + 2]));
        for (size_t t = 0; t < count; ++t)
            mesh->SetTriangle(
                static_cast<int>(t) + 1,
                Poly_Triangle(triangles[3 * t] + 1, triangles[3 * t + 1] + 1, triangles[3 * t + 2] + 1));
        const OSD_Path target(path.c_str());
        const bool written =
            kind == StlEncoding::binary ? RWStl::WriteBinary(mesh, target) : RWStl::WriteAscii(mesh, target);
        if (!written)
            return Outcome::failure(Code::failed, "STL write: the file cannot be written");
        // The translator does not check every write; what it left must be whole.
        const bool whole = kind == StlEncoding::binary
                               ? FileSize(path) == kBinaryHead + kBinaryRecord * static_cast<long long>(count)
                               : EndsWithEndsolid(path);
        if (!whole)
            return Outcome::failure(Code::failed, "STL write: the file was not written whole");
        return Outcome::success();
    });
}

}  // namespace tvk

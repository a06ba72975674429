// The COB reader: a bounded cursor over the bytes, the chunk loop, the
// polygon, group and material chunks.
#include "modeling/files/cob/cob_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/cob/cob_texts.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_services.h"
#include "modeling/math/matrix3d.h"

namespace {

// Turns the bytes of a binary COB file into meshes and hands them to a sink one by one.
// COB_ReadBuffer checks the head, then loops over the chunks with one shared Cursor, so a chunk
// reader has to stop exactly where its chunk ends or the next header is misread. ReadPolygonObject
// builds a mesh, and the pointer the sink answers is kept as the target of later ReadMaterial
// calls. A reader that returns false ends the loop with the status truncated. COB_Import adds the
// file loading, a sink on ModelList and the messages.
constexpr std::size_t kHeaderSize = 32;
// Type 4, two version shorts 2 + 2, then id, parent and data size at 4 bytes each: 20 in all.
constexpr std::size_t kChunkHeaderSize = 20;

// Little-endian reads that fail, leaving the position, past the end.
class Cursor {
  public:
    Cursor(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    // pos_ never passes size_, so this difference cannot wrap. The reads test n > Left() rather
    // than pos_ + n > size_, because that sum could overflow for a huge n.
    std::size_t Left() const { return size_ - pos_; }
    std::size_t Pos() const { return pos_; }
    // Unchecked: n must not exceed what has been read, as in MapBlock, which puts back the two
    // bytes it just took.
    void Back(std::size_t n) { pos_ -= n; }
    bool Skip(std::size_t n) {
        if (n > Left())
            return false;
        pos_ += n;
        return true;
    }
    bool Bytes(void* out, std::size_t n) {
        if (n > Left())
            return false;
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    bool Byte(uint8_t* v) { return Bytes(v, 1); }
    bool Short(int16_t* v) {
        // The low byte comes first: 34 12 gives 0x1234, and FF FF gives -1, so callers that use a
        // short as a length or count test for negative values.
        uint8_t b[2];
        if (!Bytes(b, 2))
            return false;
        *v = static_cast<int16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool Long(int32_t* v) {
        // The bytes are widened to unsigned before the shifts; a top byte of 0x80 or more shifted
        // by 24 would not fit a signed int.
        uint8_t b[4];
        if (!Bytes(b, 4))
            return false;
        *v = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                  (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
        return true;
    }
    bool Float(float* v) {
        int32_t bits = 0;
        if (!Long(&bits))
            return false;
        // Copies the bit pattern instead of converting the number: the bytes 00 00 80 3F become
        // 0x3F800000, which is 1.0f. NaN and infinity come through too, so users of the values
        // check for them.
        std::memcpy(v, &bits, sizeof *v);
        return true;
    }
    bool Floats(float* v, int n) {
        for (int i = 0; i < n; ++i)
            if (!Float(v + i))
                return false;
        return true;
    }
    // A count of records of at least `recordSize` bytes each that fit in what is left.
    bool Count(std::size_t recordSize, int32_t* count) {
        if (!Long(count))
            return false;
        // Dividing what is left avoids the overflow that count * recordSize could have. With 100
        // bytes left and 12-byte records, 8 passes and 9 is refused, so a corrupt count cannot
        // cause a huge allocation.
        return *count >= 0 && static_cast<std::size_t>(*count) <= Left() / recordSize;
    }

  private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A 16-bit length and that many bytes; kept up to COB_NAME_CHARS characters.
bool ReadString(Cursor& in, std::string* text) {
    int16_t length = 0;
    if (!in.Short(&length) || length < 0)
        return false;
    const std::size_t n = static_cast<std::size_t>(length);
    if (n > in.Left())
        return false;
    text->assign(n, '\0');
    in.Bytes(text->data(), n);
    // All n bytes are consumed whatever is kept, so the cursor stays in step. A length of 10 with
    // a NUL at index 4 keeps 4 characters; without a NUL, find gives npos and the smaller of n and
    // COB_NAME_CHARS decides.
    const std::size_t end = text->find('\0');
    text->resize(std::min({end, n, COB_NAME_CHARS}));
    return true;
}

// A duplicate count, then the counted name.
bool ReadName(Cursor& in, std::string* name) {
    // The duplicate count is read just to move past it; it does not become part of the name.
    int16_t duplicate = 0;
    return in.Short(&duplicate) && ReadString(in, name);
}

// Centre and three axes: read and not used.
bool ReadAxes(Cursor& in) {
    // Four points of three floats, 48 bytes. They still have to be passed, since the matrix
    // follows directly.
    return in.Skip(12 * sizeof(float));
}

// Three file rows of four values; value j of row i is element [j][i], so each
// row's fourth value lands in the matrix's translation row.
bool ReadMatrix(Cursor& in, Matrix3D* matrix) {
    float values[12];
    if (!in.Floats(values, 12))
        return false;
    *matrix = Matrix3D();
    // The file's matrix is transposed on the way in. For example values[7], the fourth value of
    // row 1, goes to m[3][1], the y translation.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            matrix->m[j][i] = values[i * 4 + j];
    // The file holds no fourth row, so the remaining column is set to 0, 0, 0, 1, which keeps the
    // transform affine.
    matrix->m[0][3] = matrix->m[1][3] = matrix->m[2][3] = 0;
    matrix->m[3][3] = 1;
    matrix->SetType(MATRIX3D_GENERAL);
    return true;
}

// A vertex with a NaN or infinite coordinate keeps its place, because faces refer to vertices by
// index and dropping one would shift those after it. AddFace leaves out the faces that use it.
struct Vertex {
    Pt3D p;
    bool finite;
};

bool ReadVertices(Cursor& in, std::vector<Vertex>* vertices) {
    int32_t count = 0;
    if (!in.Count(3 * sizeof(float), &count))
        return false;
    vertices->resize(static_cast<std::size_t>(count));
    // Count has already proved that 12 bytes per vertex are there, so the result of Floats needs
    // no check.
    for (Vertex& v : *vertices) {
        float xyz[3];
        in.Floats(xyz, 3);
        v.p = Pt3D(xyz[0], xyz[1], xyz[2]);
        v.finite = std::isfinite(xyz[0]) && std::isfinite(xyz[1]) && std::isfinite(xyz[2]);
    }
    return true;
}

// Texture coordinates are not kept, but their list stands between the vertices and the faces. The
// product cannot overflow, since Count bounds it by the bytes left.
bool SkipUVs(Cursor& in) {
    int32_t count = 0;
    return in.Count(2 * sizeof(float), &count) &&
           in.Skip(static_cast<std::size_t>(count) * 2 * sizeof(float));
}

// One face's corners as a triangle or a quadrilateral of the mesh; false when
// it is left out.
bool AddFace(MeshClass& mesh, const std::vector<Vertex>& vertices, const std::vector<int32_t>& corners,
             CobReadResult* result) {
    if (corners.size() < 3 || corners.size() > 4)
        return false;
    // The corners are checked and copied before the mesh is touched, so a refused face leaves
    // nothing behind in it.
    Pt3D p[4];
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const int32_t index = corners[i];
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size() ||
            !vertices[static_cast<std::size_t>(index)].finite)
            return false;
        p[i] = vertices[static_cast<std::size_t>(index)].p;
    }
    // AddTriOrQuad takes four points; a triangle is passed by repeating its first corner as the
    // fourth.
    if (corners.size() == 3)
        p[3] = p[0];
    const int32_t before = mesh.FacetCount();
    if (!mesh.AddTriOrQuad(p[0], p[1], p[2], p[3]))
        return false;
    // Counted as the difference in FacetCount, so the total is right whatever number of facets one
    // call adds.
    result->facets += mesh.FacetCount() - before;
    return true;
}

bool ReadFaces(Cursor& in, MeshClass& mesh, const std::vector<Vertex>& vertices, CobReadResult* result) {
    int32_t count = 0;
    // The smallest entry is a hole of no corners: a flags byte and a count.
    if (!in.Count(3, &count))
        return false;
    std::vector<int32_t> corners;
    for (int32_t f = 0; f < count; ++f) {
        uint8_t flags = 0;
        int16_t n = 0;
        if (!in.Byte(&flags) || !in.Short(&n) || n < 0)
            return false;
        // Bit 3 marks a hole. Its entry has no material number, so reading one would shift
        // everything after it by two bytes. Holes are read through but neither added to the mesh
        // nor counted as skipped.
        const bool hole = (flags & 0x08) != 0;
        int16_t material = 0;
        if (!hole && !in.Short(&material))
            return false;
        // A corner takes 8 bytes, a vertex index and a UV index. This check lets the loop below
        // read both without testing for failure.
        if (static_cast<std::size_t>(n) > in.Left() / 8)
            return false;
        corners.resize(static_cast<std::size_t>(n));
        for (int32_t& corner : corners) {
            int32_t uv = 0;
            in.Long(&corner);
            in.Long(&uv);
        }
        // A face that is left out does not stop the read: its bytes are already consumed, so the
        // next entry starts in the right place.
        if (!hole && !AddFace(mesh, vertices, corners, result))
            ++result->facesSkipped;
    }
    return true;
}

// Two bytes that open a map block, or false (put back) when they do not.
bool MapBlock(Cursor& in, const char* tag) {
    char two[2];
    if (!in.Bytes(two, 2))
        return false;
    if (two[0] == tag[0] && two[1] == tag[1])
        return true;
    // The two bytes belong to the next map block or the next chunk's type, so they must be
    // returned for that reader to see them.
    in.Back(2);
    return false;
}

// The flags and the name are dropped. The caller gives the number of trailing floats, which
// differs by map: none for environment, 4 for texture, 5 for bump.
bool ReadMapBlock(Cursor& in, int floats) {
    uint8_t flags = 0;
    std::string name;
    return in.Byte(&flags) && ReadString(in, &name) &&
           in.Skip(static_cast<std::size_t>(floats) * sizeof(float));
}

bool ReadMaterial(Cursor& in, MeshClass* current) {
    int16_t number = 0;
    uint8_t kinds[3];
    float colour[4];
    if (!in.Short(&number) || !in.Bytes(kinds, 3) || !in.Floats(colour, 4) || !in.Skip(4 * sizeof(float)))
        return false;
    if (current != nullptr) {
        auto byte = [](float v) {
            // Clamping comes before the cast, as converting an out-of-range double to uint8_t is
            // undefined. 0.5 gives 127.5, cut to 127; 1.2 gives 306, held at 255; NaN and infinity
            // give 0.
            const double scaled = std::isfinite(v) ? std::trunc(static_cast<double>(v) * 255.0) : 0.0;
            return static_cast<uint8_t>(std::clamp(scaled, 0.0, 255.0));
        };
        current->SetColorRGB(byte(colour[0]), byte(colour[1]), byte(colour[2]));
    }
    // The map blocks stand in the order environment, texture, bump.
    if (MapBlock(in, "e:") && !ReadMapBlock(in, 0))
        return false;
    if (MapBlock(in, "t:") && !ReadMapBlock(in, 4))
        return false;
    if (MapBlock(in, "b:") && !ReadMapBlock(in, 5))
        return false;
    return true;
}

bool ReadPolygonObject(Cursor& in, CobMeshSink& sink, MeshClass** current, CobReadResult* result) {
    auto mesh = std::make_unique<MeshClass>();
    std::string name;
    Matrix3D matrix;
    std::vector<Vertex> vertices;
    // ReadFaces adds to the shared totals as it goes, so they are remembered here in case the mesh
    // fails halfway.
    const int64_t facetsBefore = result->facets;
    const int64_t skippedBefore = result->facesSkipped;
    if (!ReadName(in, &name) || !ReadAxes(in) || !ReadMatrix(in, &matrix) || !ReadVertices(in, &vertices) ||
        !SkipUVs(in) || !ReadFaces(in, *mesh, vertices, result)) {
        // The mesh being read goes; what was counted of it too.
        result->facets = facetsBefore;
        result->facesSkipped = skippedBefore;
        return false;
    }
    if (!name.empty())
        mesh->SetName(name.c_str());
    // The corners were added in the object's own coordinates, so the matrix is applied once, after
    // all faces and before the sink receives the mesh.
    mesh->Transform(2, matrix);
    *current = sink.AddMesh(std::move(mesh));
    // A null answer also replaces the former target, so a following material cannot colour the
    // mesh before this one by mistake.
    if (*current != nullptr)
        ++result->meshes;
    return true;
}

// Appends each mesh to the model list; without one, the mesh is dropped and
// nothing is coloured afterwards.
class ModelMeshSink : public CobMeshSink {
  public:
    MeshClass* AddMesh(std::unique_ptr<MeshClass> mesh) override {
        // Append gets the bare pointer while the unique_ptr still owns the mesh. Ownership is
        // released after success; on a refusal the mesh is deleted on return.
        if (ModelList == nullptr || !ModelList->Append(mesh.get()))
            return nullptr;
        return mesh.release();
    }
};

}  // namespace

bool COB_CheckHeader(const unsigned char* data, std::size_t size) {
    // The size test stands before the comparisons, so neither memcmp nor data[15] can read past a
    // short buffer.
    return data != nullptr && size >= kHeaderSize && std::memcmp(data, "Caligari", 8) == 0 && data[15] == 'B';
}

CobReadResult COB_ReadBuffer(const unsigned char* data, std::size_t size, CobMeshSink& sink) {
    CobReadResult result;
    if (!COB_CheckHeader(data, size)) {
        result.status = CobReadStatus::notCob;
        return result;
    }
    Cursor in(data, size);
    in.Skip(kHeaderSize);
    MeshClass* current = nullptr;
    while (in.Left() > 0) {
        char type[4];
        int16_t major = 0, minor = 0;
        int32_t id = 0, parent = 0, dataSize = 0;
        if (in.Left() < kChunkHeaderSize) {
            result.status = CobReadStatus::truncated;
            break;
        }
        // The check above guarantees 20 bytes, so these six reads cannot fail.
        in.Bytes(type, 4);
        in.Short(&major);
        in.Short(&minor);
        in.Long(&id);
        in.Long(&parent);
        in.Long(&dataSize);
        // Stays true for chunks that are skipped by size, so an unknown chunk cut off by the end
        // of the data does not set truncated.
        bool read = true;
        if (std::memcmp(type, "Grou", 4) == 0) {
            std::string name;
            Matrix3D matrix;
            read = ReadName(in, &name) && ReadAxes(in) && ReadMatrix(in, &matrix);
        } else if (std::memcmp(type, "PolH", 4) == 0) {
            read = ReadPolygonObject(in, sink, &current, &result);
        } else if (std::memcmp(type, "Mat1", 4) == 0) {
            read = ReadMaterial(in, current);
        } else if (dataSize >= 0 && !in.Skip(static_cast<std::size_t>(dataSize))) {
            // A chunk cut short by the end of the file: skipped to the end.
            in.Skip(in.Left());
        }
        if (!read) {
            result.status = CobReadStatus::truncated;
            break;
        }
    }
    return result;
}

int16_t COB_Import(const FileSpec& spec) {
    const DocServices& services = DOC_Services();
    const std::string path = spec.FullPath();
    const std::string title = DOC_Text(COB_TEXT_IMPORT_TITLE, "COB import");
    std::string bytes;
    if (!DOC_ReadImportFile(path, &bytes)) {
        services.messageBox(DOC_Text(COB_TEXT_CANNOT_OPEN, "The COB file cannot be opened:") + " " + path,
                            title);
        return 0;
    }
    services.status(DOC_Text(COB_TEXT_READING, "Importing COB..."));
    ModelMeshSink sink;
    const CobReadResult result =
        COB_ReadBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), sink);
    services.status(std::string());
    if (result.status == CobReadStatus::notCob) {
        services.messageBox(
            DOC_Text(COB_TEXT_NOT_COB, "The file is not a binary trueSpace COB file:") + " " + path, title);
        return 0;
    }
    std::string report;
    // A truncated file is no failure here: the completed meshes are already in the model, so the
    // user is told and the function still returns 1.
    if (result.status == CobReadStatus::truncated)
        report =
            DOC_Text(COB_TEXT_TRUNCATED, "The COB file ends inside a chunk; the meshes before it are read:") +
            " " + path;
    if (result.facesSkipped > 0) {
        // Both conditions can hold in one read; the line break joins them into a single message.
        if (!report.empty())
            report += "\n";
        report += DOC_Text(COB_TEXT_FACES_SKIPPED,
                           "Faces with fewer than three or more than four corners, or with a corner past the "
                           "vertex list, are left out:") +
                  " " + std::to_string(result.facesSkipped);
    }
    if (!report.empty())
        services.messageBox(report, title);
    return 1;
}

// Reading STL files: the choice of encoding, the size and count checks, the
// keywords and numbers of ASCII files, units, and the meshes made of what was
// read (binary records through the translator).
#include "modeling/files/stl/stl_reader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <streambuf>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/stl/stl_filter.h"
#include "modeling/files/stl/stl_texts.h"
#include "platform/kernel/io/io_stl.h"

int16_t STL_FileUnit = 1;

namespace {

constexpr std::size_t kHead = 84;
constexpr std::size_t kRecord = 50;
constexpr std::size_t kCountAt = 80;

// A read-only stream over bytes in memory, with the seeking the translator's
// readers use.
class ByteBuffer : public std::streambuf {
  public:
    ByteBuffer(const char* bytes, std::size_t size) {
        char* begin = const_cast<char*>(bytes);
        setg(begin, begin, begin + size);
    }

  protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        char* base = eback();
        char* at = dir == std::ios_base::beg ? base : dir == std::ios_base::cur ? gptr() : egptr();
        const off_type target = (at - base) + offset;
        if (target < 0 || target > egptr() - base)
            return pos_type(off_type(-1));
        setg(base, base + target, egptr());
        return pos_type(target);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override {
        return seekoff(off_type(position), std::ios_base::beg, mode);
    }
};

uint32_t StoredCount(const unsigned char* data) {
    return static_cast<uint32_t>(data[kCountAt]) | static_cast<uint32_t>(data[kCountAt + 1]) << 8 |
           static_cast<uint32_t>(data[kCountAt + 2]) << 16 | static_cast<uint32_t>(data[kCountAt + 3]) << 24;
}

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Whether the text from p (after blanks) starts with the word, in any case.
bool StartsWithWord(const unsigned char* p, const unsigned char* end, const char* word) {
    while (p < end && IsBlank(*p))
        ++p;
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(end - p) < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(p[i]) != word[i])
            return false;
    return true;
}

// The bytes' encoding: binary when the stored count fits the size exactly
// (and at least one record), else ASCII when the text begins with "solid".
bool LooksBinary(const unsigned char* data, std::size_t size) {
    if (size >= kHead + kRecord && (size - kHead) % kRecord == 0 &&
        (size - kHead) / kRecord == StoredCount(data))
        return true;
    return !StartsWithWord(data, data + size, "solid");
}

// One mesh's arrays as the translator hands out its nodes and triangles: the
// nodes scaled to inches as the mesh's vertices (the translator shares equal
// ones), one normal per triangle from its corners, and the facet records.
// Coordinates that are not numbers are noted.
class CollectingSink : public tvk::StlSink {
  public:
    explicit CollectingSink(double factor) : factor_(factor) {}
    int32_t addNode(double x, double y, double z) override {
        x *= factor_, y *= factor_, z *= factor_;
        if (!Fits(x) || !Fits(y) || !Fits(z))
            notNumbers = true;
        vertices.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        return static_cast<int32_t>(vertices.size() - 1);
    }
    void addTriangle(int32_t a, int32_t b, int32_t c) override {
        const auto n = static_cast<int32_t>(vertices.size());
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            badIndex = true;
            return;
        }
        const DPt3D& p = vertices[static_cast<std::size_t>(a)];
        const DPt3D& q = vertices[static_cast<std::size_t>(b)];
        const DPt3D& r = vertices[static_cast<std::size_t>(c)];
        // (B - A) x (C - A), normalised; a triangle without a direction gets none.
        const double ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z;
        const double vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (length > 0.0)
            nx /= length, ny /= length, nz /= length;
        const auto normal = static_cast<int32_t>(normals.size());
        normals.emplace_back(static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz));
        MeshFacet f;
        f.point0 = a, f.point1 = b, f.point2 = c, f.point3 = -1;
        f.normal0 = f.normal1 = f.normal2 = normal;
        f.normal3 = -1;
        facets.push_back(f);
    }
    // A coordinate a mesh's single-precision vertex can hold.
    static bool Fits(double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; }

    std::vector<DPt3D> vertices;
    std::vector<DPt3D> normals;
    std::vector<MeshFacet> facets;
    bool notNumbers = false;
    bool badIndex = false;

  private:
    double factor_;
};

using Blocks = std::vector<std::unique_ptr<CollectingSink>>;

// Reads one span of bytes through the translator into a new block.
bool ReadSpan(const char* bytes, std::size_t size, tvk::StlEncoding kind, double factor, Blocks* blocks,
              StlReadResult* result) {
    ByteBuffer buffer(bytes, size);
    std::istream stream(&buffer);
    auto block = std::make_unique<CollectingSink>(factor);
    const tvk::Outcome outcome = tvk::readStl(stream, kind, *block);
    if (!outcome.ok() || block->badIndex) {
        result->status = StlReadStatus::damaged;
        result->reason = outcome.ok() ? "a triangle names a node that was not read" : outcome.message;
        return false;
    }
    if (block->notNumbers) {
        result->status = StlReadStatus::notNumbers;
        return false;
    }
    blocks->push_back(std::move(block));
    return true;
}

bool ReadBinary(const unsigned char* data, std::size_t size, double factor, Blocks* blocks,
                StlReadResult* result) {
    result->binary = true;
    if (size < kHead + kRecord || (size - kHead) % kRecord != 0) {
        result->status = StlReadStatus::wrongSize;
        return false;
    }
    const std::size_t records = (size - kHead) / kRecord;
    if (records > UINT32_MAX) {
        result->status = StlReadStatus::wrongSize;
        return false;
    }
    const char* bytes = reinterpret_cast<const char*>(data);
    if (records == StoredCount(data))
        return ReadSpan(bytes, size, tvk::StlEncoding::binary, factor, blocks, result);
    // The size decides: the translator reads the count it finds in the head, so
    // it is given the count of the records the file holds.
    result->countMismatch = true;
    std::string patched(bytes, size);
    const auto count = static_cast<uint32_t>(records);
    for (int i = 0; i < 4; ++i)
        patched[kCountAt + static_cast<std::size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
    return ReadSpan(patched.data(), patched.size(), tvk::StlEncoding::binary, factor, blocks, result);
}

// The words of ASCII STL text: runs of characters between blanks, whatever
// the line breaks (a facet on one line reads as one spread over seven).
class AsciiWords {
  public:
    AsciiWords(const unsigned char* data, std::size_t size) : p_(data), end_(data + size) {}
    // The next word; false at the end of the text.
    bool Next(std::string_view* word) {
        while (p_ < end_ && IsBlank(*p_))
            ++p_;
        if (p_ == end_)
            return false;
        const unsigned char* start = p_;
        while (p_ < end_ && !IsBlank(*p_))
            ++p_;
        *word = std::string_view(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p_ - start));
        return true;
    }

  private:
    const unsigned char* p_;
    const unsigned char* end_;
};

// Whether the word is the keyword, in any letter case.
bool IsKeyword(std::string_view word, const char* keyword) {
    const std::size_t n = std::strlen(keyword);
    if (word.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != keyword[i])
            return false;
    return true;
}

// A number of the text in the C locale's form ("-1.5e+03", "+2"); "nan" and
// "inf" read as what they are, for the caller to refuse.
bool ParseNumber(std::string_view word, double* value) {
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    const char* first = word.data();
    const char* last = first + word.size();
    const auto [ptr, error] = std::from_chars(first, last, *value);
    return error == std::errc() && ptr == last;
}

// One mesh's nodes as the binary translator merges them: corners of the same
// coordinates share one node.
class NodeMerger {
  public:
    explicit NodeMerger(CollectingSink& block) : block_(block) {}
    int32_t Node(double x, double y, double z) {
        const Key key{x, y, z};
        const auto [at, added] = nodes_.try_emplace(key, 0);
        if (added)
            at->second = block_.addNode(x, y, z);
        return at->second;
    }

  private:
    struct Key {
        double x, y, z;
        bool operator==(const Key& other) const { return x == other.x && y == other.y && z == other.z; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            const std::hash<double> h;
            return h(k.x) ^ (h(k.y) * 0x9E3779B97F4A7C15ull) ^ (h(k.z) * 0xC2B2AE3D27D4EB4Full);
        }
    };
    CollectingSink& block_;
    std::unordered_map<Key, int32_t, KeyHash> nodes_;
};

// ASCII STL read by its keywords and numbers: "solid" opens a mesh (its name
// is the words up to the first facet), each "facet [normal n n n] outer loop
// vertex x y z (three times) endloop endfacet" adds a triangle, "endsolid"
// (with any name) closes the mesh. Keywords are taken in any letter case and
// wherever the line breaks fall; a text that ends inside a mesh closes it.
// The stored normals are read but not used; a facet whose corners coincide is
// left out, as the binary reader leaves it out.
bool ReadAscii(const unsigned char* data, std::size_t size, double factor, Blocks* blocks,
               StlReadResult* result) {
    AsciiWords words(data, size);
    std::string_view word;
    int facet = 0;
    auto damaged = [&](const std::string& why) {
        result->status = StlReadStatus::damaged;
        result->reason = "STL read: " + why + (facet > 0 ? " (facet " + std::to_string(facet) + ")" : "");
        return false;
    };
    auto expect = [&](const char* keyword) {
        if (!words.Next(&word))
            return damaged(std::string("the text ends where \"") + keyword + "\" belongs");
        if (!IsKeyword(word, keyword))
            return damaged("\"" + std::string(word) + "\" stands where \"" + keyword + "\" belongs");
        return true;
    };
    auto number = [&](double* value) {
        if (!words.Next(&word))
            return damaged("the text ends where a number belongs");
        if (!ParseNumber(word, value))
            return damaged("\"" + std::string(word) + "\" stands where a number belongs");
        return true;
    };
    bool more = words.Next(&word);
    while (more) {
        if (!IsKeyword(word, "solid"))
            return damaged("\"" + std::string(word) + "\" stands where \"solid\" belongs");
        auto block = std::make_unique<CollectingSink>(factor);
        NodeMerger nodes(*block);
        // The name: every word up to the first facet or the end of the mesh.
        more = words.Next(&word);
        while (more && !IsKeyword(word, "facet") && !IsKeyword(word, "endsolid"))
            more = words.Next(&word);
        while (more && IsKeyword(word, "facet")) {
            ++facet;
            more = words.Next(&word);
            if (more && IsKeyword(word, "normal")) {
                double n = 0;
                for (int i = 0; i < 3; ++i)
                    if (!number(&n))
                        return false;
                more = words.Next(&word);
            }
            if (!more || !IsKeyword(word, "outer"))
                return damaged(more ? "\"" + std::string(word) + "\" stands where \"outer\" belongs"
                                    : std::string("the text ends inside a facet"));
            if (!expect("loop"))
                return false;
            int32_t corner[3] = {0, 0, 0};
            for (int32_t& c : corner) {
                double x = 0, y = 0, z = 0;
                if (!expect("vertex") || !number(&x) || !number(&y) || !number(&z))
                    return false;
                if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
                    result->status = StlReadStatus::notNumbers;
                    return false;
                }
                c = nodes.Node(x, y, z);
            }
            if (!expect("endloop") || !expect("endfacet"))
                return false;
            if (corner[0] != corner[1] && corner[1] != corner[2] && corner[2] != corner[0])
                block->addTriangle(corner[0], corner[1], corner[2]);
            more = words.Next(&word);
        }
        if (more && !IsKeyword(word, "endsolid"))
            return damaged("\"" + std::string(word) + "\" stands where \"facet\" or \"endsolid\" belongs");
        // The closing line's name: every word up to the next mesh.
        if (more)
            more = words.Next(&word);
        while (more && !IsKeyword(word, "solid"))
            more = words.Next(&word);
        if (block->badIndex)
            return damaged("a triangle names a node that was not read");
        if (block->notNumbers) {
            result->status = StlReadStatus::notNumbers;
            return false;
        }
        blocks->push_back(std::move(block));
    }
    return true;
}

// Hands the sink the meshes of blocks that were read and checked whole.
void HandOver(Blocks& blocks, StlMeshSink& sink, StlReadResult* result) {
    for (auto& block : blocks) {
        const auto count = static_cast<int64_t>(block->facets.size());
        if (count == 0)
            continue;
        if (!sink.AddMesh(std::move(block->vertices), std::move(block->normals), std::move(block->facets))) {
            result->status = StlReadStatus::sinkFailed;
            return;
        }
        ++result->meshes;
        result->triangles += count;
    }
    if (result->triangles == 0)
        result->status = StlReadStatus::noTriangles;
}

// The meshes of a read for the model.
class ModelSink : public StlMeshSink {
  public:
    ~ModelSink() override {
        for (MeshClass* mesh : made)
            delete mesh;
    }
    bool AddMesh(std::vector<DPt3D>&& vertices, std::vector<DPt3D>&& normals,
                 std::vector<MeshFacet>&& facets) override {
        auto* mesh = new (std::nothrow) MeshClass();
        if (mesh == nullptr)
            return false;
        mesh->TakeArrays(std::move(vertices), std::move(normals), std::move(facets));
        mesh->Update();
        try {
            made.push_back(mesh);
        } catch (const std::bad_alloc&) {
            delete mesh;
            return false;
        }
        return true;
    }
    std::vector<MeshClass*> made;
};

// A file's bytes mapped for reading.
class MappedFile {
  public:
    explicit MappedFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            size_ = static_cast<std::size_t>(info.st_size);
            ok_ = true;
            if (size_ > 0) {
                void* at = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
                ok_ = at != MAP_FAILED;
                data_ = ok_ ? static_cast<const unsigned char*>(at) : nullptr;
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (data_ != nullptr)
            ::munmap(const_cast<unsigned char*>(data_), size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    bool Ok() const { return ok_; }
    const unsigned char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

  private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    bool ok_ = false;
};

}  // namespace

int16_t STL_UnitCodeOfIndex(int32_t index, int16_t otherwise) {
    constexpr int16_t kCodes[] = {1, 2, 4, 5, 6};
    return index >= 0 && index < 5 ? kCodes[index] : otherwise;
}

float STL_UnitFactor(int16_t unitCode) {
    switch (unitCode) {
        case 2:
        case 3:
            return 12.0f;
        case 4:
            return 0.03937008f;
        case 5:
            return 0.39370078f;
        case 6:
            return 39.37008f;
        default:
            return 1.0f;
    }
}

float STL_ScaleFloat(float value) {
    return value * STL_UnitFactor(STL_FileUnit);
}

Pt3D STL_ScalePoint(const Pt3D& point) {
    const double f = STL_UnitFactor(STL_FileUnit);
    return Pt3D(point.x * f, point.y * f, point.z * f);
}

StlReadResult STL_ReadBuffer(const unsigned char* data, std::size_t size, int16_t unitCode,
                             StlMeshSink& sink) {
    StlReadResult result;
    if (data == nullptr)
        size = 0;
    const double factor = STL_UnitFactor(unitCode);
    Blocks blocks;
    bool read = false;
    try {
        read = LooksBinary(data, size) ? ReadBinary(data, size, factor, &blocks, &result)
                                       : ReadAscii(data, size, factor, &blocks, &result);
    } catch (const std::bad_alloc&) {
        result.status = StlReadStatus::sinkFailed;
    }
    if (read)
        HandOver(blocks, sink, &result);
    if (result.status != StlReadStatus::ok) {
        result.meshes = 0;
        result.triangles = 0;
    }
    return result;
}

int16_t STL_Import(const FileSpec& spec, const kelSTLFilterC* filter) {
    if (filter != nullptr)
        STL_FileUnit = STL_UnitCodeOfIndex(filter->ImportUnitIndex(), STL_FileUnit);
    const DocServices& services = DOC_Services();
    const std::string path = spec.FullPath();
    const std::string title = DOC_Text(STL_TEXT_IMPORT_TITLE, "STL import");
    const MappedFile file(path);
    if (!file.Ok()) {
        services.messageBox(DOC_Text(STL_TEXT_CANNOT_OPEN, "The STL file cannot be opened:") + " " + path,
                            title);
        return 0;
    }
    const unsigned char* data = file.Data();
    const bool binary = LooksBinary(data, file.Size());
    services.status(binary ? DOC_Text(STL_TEXT_READING_BINARY, "Reading the binary STL file...")
                           : DOC_Text(STL_TEXT_READING_ASCII, "Reading the ASCII STL file..."));
    ModelSink sink;
    const StlReadResult result = STL_ReadBuffer(data, file.Size(), STL_FileUnit, sink);
    services.status(std::string());
    if (result.countMismatch)
        services.messageBox(DOC_Text(STL_TEXT_COUNT_MISMATCH,
                                     "The facet count stored in the STL file disagrees with its size; "
                                     "every facet the file holds is read."),
                            title);
    std::string problem;
    switch (result.status) {
        case StlReadStatus::ok:
            break;
        case StlReadStatus::wrongSize:
            problem =
                spec.name + " " + DOC_Text(STL_TEXT_WRONG_SIZE, "is not an STL file of whole facet records.");
            break;
        case StlReadStatus::damaged:
            problem = DOC_Text(STL_TEXT_DAMAGED, "The STL file cannot be read:") + " " + path;
            break;
        case StlReadStatus::notNumbers:
            problem = DOC_Text(STL_TEXT_NOT_NUMBERS, "The STL file holds coordinates that are not numbers:") +
                      " " + path;
            break;
        case StlReadStatus::noTriangles:
            problem = DOC_Text(STL_TEXT_NO_TRIANGLES, "The STL file holds no facets:") + " " + path;
            break;
        case StlReadStatus::sinkFailed:
            problem =
                DOC_Text(STL_TEXT_NO_MEMORY, "There is not enough memory to read the STL file:") + " " + path;
            break;
    }
    if (result.status == StlReadStatus::ok && sink.made.empty())
        problem = DOC_Text(STL_TEXT_NO_TRIANGLES, "The STL file holds no facets:") + " " + path;
    if (!problem.empty()) {
        services.messageBox(problem, title);
        return 0;
    }
    if (ModelList == nullptr)
        return 0;
    for (std::size_t i = 0; i < sink.made.size(); ++i) {
        if (!ModelList->Append(sink.made[i])) {
            // The meshes appended so far go with the failed read's undo.
            for (std::size_t j = i; j < sink.made.size(); ++j)
                delete sink.made[j];
            sink.made.clear();
            services.messageBox(
                DOC_Text(STL_TEXT_NO_MEMORY, "There is not enough memory to read the STL file:") + " " + path,
                title);
            return 0;
        }
    }
    sink.made.clear();
    return 1;
}

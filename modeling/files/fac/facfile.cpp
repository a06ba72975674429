// Writing and reading facet files.
#include "modeling/files/fac/facfile.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/session.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_services.h"
#include "modeling/math/geom_context.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_manager.h"
#include "platform/filesys/tempbeside.h"

namespace {

// Exchanges meshes with a line-based text format of a header, a record count and one record per
// entity. Writing builds all records in memory, since their count precedes them, and then replaces
// the target through a temporary. Reading loads the whole file, splits it with LineReader and lets
// one RecordReader turn each record into a mesh that is appended to the model. Vertex numbers are
// 1-based in the file and 0-based in memory, with 0 in the file and -1 in memory for a missing
// fourth corner. The first error ends the reading, but meshes already appended stay.
constexpr uint32_t kTextReading = 8002;
constexpr uint32_t kTextWriting = 8003;
constexpr uint32_t kTextWritten = 8004;
constexpr uint32_t kTextCannotRead = 8005;
constexpr uint32_t kTextDamaged = 8006;
constexpr uint32_t kTextCannotWrite = 8007;
constexpr uint32_t kTextTitle = 8008;

constexpr const char* kHeader = "FACET FILE ";
constexpr const char* kGroupName = "AllFaces";
constexpr const char* kEnd = "\r\n";
// The colour indices a record's colour may take.
constexpr long kColorEntries = 256;
// Below this length a facet normal is the zero vector.
constexpr double kNormalFloor = 1e-14;
// The fewest bytes a vertex line and a facet line can take, line end included
// ("0 0 0\n", "1 1 1 0\n"): a count larger than the rest of the file allows
// is refused before anything is allocated for it.
constexpr std::size_t kShortestVertexLine = 6;
// With 80 bytes left, a group may announce at most 80 / 8 = 10 facets.
constexpr std::size_t kShortestFacetLine = 8;
// An empty name with its line end and "0 3" at the end of the file.
constexpr std::size_t kShortestGroup = 4;
// While a file is read, the outline of the facet just added is drawn as
// progress at most once in this interval (three ticks of 1/60 s), so that
// feedback never costs more than the reading; the clock is looked at once in
// kFeedbackStride facets.
constexpr std::chrono::milliseconds kFeedbackInterval(50);
constexpr uint32_t kFeedbackStride = 64;
constexpr int kFeedbackDrawMode = 2;

// ---- writing -----------------------------------------------------------------

void PutInt(std::string& out, long value) {
    // A 64-bit long takes at most 20 characters with its sign, so the conversion cannot run out of
    // room. It writes no terminator, hence the append up to the returned end.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

// "%12.5f" in the C locale.
void PutFixed(std::string& out, float value) {
    // The largest float has 39 digits before the point; with sign, point and five decimals that
    // makes 46 characters.
    char text[64];
    const auto end =
        std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 5).ptr;
    const std::size_t length = static_cast<std::size_t>(end - text);
    // Pads on the left: 1.5 becomes "1.50000" with five blanks before it. Longer numbers are
    // written whole, which the blank between coordinates keeps apart.
    if (length < 12)
        out.append(12 - length, ' ');
    out.append(text, end);
}

void PutLine(std::string& out, std::string_view text) {
    out.append(text);
    out.append(kEnd);
}

// An entity's name as one line of the file.
std::string RecordName(EntData& entity) {
    char buffer[256] = {};
    // Without a name the line is empty but still written, because the reader finds the fields of a
    // record by counting lines.
    const char* name = entity.GetName(buffer, sizeof buffer);
    std::string line = name != nullptr ? name : "";
    // A line break inside the name would shift the lines that follow, so it becomes a blank.
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    return line;
}

// Gives -1 without a colour table. The reader takes a negative index as no colour.
int ColorIndex(EntData& entity) {
    if (gColorTable == nullptr)
        return -1;
    Color8 color;
    entity.GetColor(&color);
    return gColorTable->FindRGB(color, -1, 0);
}

// One entity's record; false when the entity hands out no facets of its own.
bool PutRecord(std::string& out, EntData& entity) {
    FacetMeshView view;
    // Tested before anything is appended, so a false answer leaves the text unchanged and
    // FAC_Write does not count the entity.
    if (!Ent_GetFacetMesh(&entity, &view, 2) || view.facetCount <= 0 || view.points == nullptr ||
        view.facets == nullptr || view.normals == nullptr)
        return false;
    PutLine(out, RecordName(entity));
    PutLine(out, "9");
    // The reader takes just the first number of this line and ignores the two zeros.
    PutInt(out, view.pointCount);
    PutLine(out, " 0 0");
    for (int32_t i = 0; i < view.pointCount; ++i) {
        const DPt3D& p = view.points[i];
        PutFixed(out, p.x);
        out.push_back(' ');
        PutFixed(out, p.y);
        out.push_back(' ');
        PutFixed(out, p.z);
        out.append(kEnd);
    }
    // The whole mesh goes out as one group, though the reader accepts several.
    PutLine(out, "1");
    PutLine(out, kGroupName);
    // Four corners whenever any facet is a quadrilateral, so that none loses
    // its fourth corner; a triangle then shows 0 there.
    int corners = 3;
    // Stops at the first quadrilateral, as one is enough to settle the width of the facet lines.
    for (int32_t i = 0; i < view.facetCount && corners == 3; ++i)
        corners = view.facets[i].point3 == -1 ? 3 : 4;
    PutInt(out, view.facetCount);
    out.push_back(' ');
    PutInt(out, corners);
    out.append(kEnd);
    // Looked up once, because the same index ends each facet line of the entity.
    const int color = ColorIndex(entity);
    for (int32_t i = 0; i < view.facetCount; ++i) {
        const FacetRec& f = view.facets[i];
        const int32_t corner[4] = {f.point0, f.point1, f.point2, f.point3};
        for (int c = 0; c < corners; ++c) {
            // The shift to 1-based numbers also turns the -1 of a missing corner into 0: corners
            // 0, 1, 2, -1 are written as "1 2 3 0" when the mesh has four-corner lines.
            PutInt(out, static_cast<long>(corner[c]) + 1);
            out.push_back(' ');
        }
        PutInt(out, color);
        out.append(kEnd);
    }
    return true;
}

// ---- reading -----------------------------------------------------------------

// Lines of a buffer; CR, LF and CR LF end a line.
class LineReader {
  public:
    LineReader(const char* bytes, std::size_t size) : p_(bytes), end_(bytes + size) {}
    bool AtEnd() const { return p_ >= end_; }
    std::size_t Remaining() const { return static_cast<std::size_t>(end_ - p_); }
    // The line is a view into the buffer, which must outlive it. Empty lines are returned too, but
    // a line end at the very end of the buffer adds no further line.
    bool Next(std::string_view* line) {
        if (p_ >= end_)
            return false;
        const char* start = p_;
        while (p_ < end_ && *p_ != '\r' && *p_ != '\n')
            ++p_;
        *line = std::string_view(start, static_cast<std::size_t>(p_ - start));
        // CR LF counts as one line end; taken as two it would give an empty line after each real
        // one.
        if (p_ < end_ && *p_ == '\r') {
            ++p_;
            if (p_ < end_ && *p_ == '\n')
                ++p_;
        } else if (p_ < end_) {
            ++p_;
        }
        return true;
    }

  private:
    const char* p_;
    const char* end_;
};

const char* SkipBlanks(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    return p;
}

// Reads up to count numbers from the start of the line; how many were read.
template <typename Number>
int ScanNumbers(std::string_view line, Number* out, int count) {
    const char* p = line.data();
    const char* end = p + line.size();
    int n = 0;
    while (n < count) {
        p = SkipBlanks(p, end);
        // from_chars does not accept a plus sign, so it is stepped over here.
        if (p < end && *p == '+')
            ++p;
        const auto [next, error] = std::from_chars(p, end, out[n]);
        // A number must be followed by a blank or the end of the line, so "12x" is not counted.
        // Its slot may have been written all the same, which is why callers go by the returned
        // count.
        if (error != std::errc() || (next < end && *next != ' ' && *next != '\t'))
            break;
        p = next;
        ++n;
    }
    return n;
}

// A table colour equal to the window background would not show: the
// foreground colour is taken instead.
Color8 KeptVisible(const Color8& color) {
    // Without colour preferences there is no background to compare with, and the colour stays as
    // it is.
    if (gPrefsMgr == nullptr || gPrefsMgr->colors == nullptr)
        return color;
    const PrefsColor* background = gPrefsMgr->colors->GetBackgroundColor();
    const PrefsColor* foreground = gPrefsMgr->colors->GetForegroundColor();
    // Just an exact match is replaced; a nearly equal shade is kept.
    if (color.red == background->red && color.green == background->green && color.blue == background->blue)
        return Color8(foreground->red, foreground->green, foreground->blue);
    return color;
}

// Room for more elements, growing at least twofold, so that a record of many
// small groups is read with few reallocations.
template <typename T>
void Reserve(std::vector<T>* array, std::size_t more) {
    // A full array of 100 that needs 10 more gets room for max(110, 200) = 200.
    const std::size_t needed = array->size() + more;
    if (needed > array->capacity())
        array->reserve(std::max(needed, 2 * array->capacity()));
}

// One reader serves the whole file: it shares the line position with ReadRecords, and its progress
// counters run on from record to record.
struct RecordReader {
    LineReader& lines;
    // Empty as long as nothing has failed. A null mesh with this still empty means that the mesh
    // itself could not be allocated.
    std::string error;
    bool feedback = false;
    uint32_t sinceLook = 0;
    std::chrono::steady_clock::time_point lastDrawn{};

    // Draws the outline a, b, c, a of the facet when the interval has passed.
    void Feedback(const DPt3D& a, const DPt3D& b, const DPt3D& c) {
        // The counter comes before the clock, so 63 of 64 calls cost no more than an increment.
        if (!feedback || ++sinceLook < kFeedbackStride)
            return;
        sinceLook = 0;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastDrawn < kFeedbackInterval)
            return;
        lastDrawn = now;
        const Pt3D outline[4] = {Pt3D(a.x, a.y, a.z), Pt3D(b.x, b.y, b.z), Pt3D(c.x, c.y, c.z),
                                 Pt3D(a.x, a.y, a.z)};
        GEOM_Context().draw_PolyLine3D(outline, 4, kFeedbackDrawMode);
    }

    // Returns false so that a check can end in "|| Fail(...)"; where a pointer is due, the comma
    // form sets the reason and then returns null.
    bool Fail(const std::string& why) {
        error = why;
        return false;
    }

    bool Line(std::string_view* line) { return lines.Next(line) || Fail("the file ends inside a record"); }

    // Further numbers on the line are ignored, so "120 0 0" serves as a vertex count of 120.
    bool Longs(int needed, long* out, const char* what) {
        std::string_view line;
        if (!Line(&line))
            return false;
        return ScanNumbers(line, out, needed) == needed || Fail(std::string("no number for ") + what);
    }

    // Reads one record into a new mesh, or null with the reason in error.
    MeshClass* Read() {
        std::string_view line;
        long vertexCount = 0;
        // The first two lines, the name and the line after it, are read over without being used.
        if (!Line(&line) || !Line(&line) || !Longs(1, &vertexCount, "the vertex count"))
            return nullptr;
        if (vertexCount <= 0)
            return Fail("a vertex count that is not above 0"), nullptr;
        // Dividing the remaining bytes avoids the overflow that multiplying the count could bring:
        // 600 bytes allow at most 100 vertices. The cast to unsigned relies on the sign test
        // above.
        if (static_cast<unsigned long>(vertexCount) > lines.Remaining() / kShortestVertexLine)
            return Fail("more vertices than the file holds"), nullptr;
        std::vector<DPt3D> vertices;
        std::vector<DPt3D> normals;
        std::vector<MeshFacet> facets;
        try {
            vertices.resize(static_cast<std::size_t>(vertexCount));
        } catch (const std::bad_alloc&) {
            return Fail("not enough memory"), nullptr;
        }
        for (DPt3D& v : vertices) {
            float xyz[3] = {0, 0, 0};
            if (!Line(&line))
                return nullptr;
            if (ScanNumbers(line, xyz, 3) != 3)
                return Fail("a vertex line without three numbers"), nullptr;
            v = DPt3D(xyz[0], xyz[1], xyz[2]);
        }
        long groupCount = 0;
        if (!Longs(1, &groupCount, "the group count"))
            return nullptr;
        // No groups at all is accepted and gives a mesh with vertices but no facets.
        if (groupCount < 0 || static_cast<unsigned long>(groupCount) > lines.Remaining() / kShortestGroup)
            return Fail("a group count the file cannot hold"), nullptr;
        // These outlive the group loop because a mesh has one colour for all its groups.
        bool colored = false;
        Color8 color;
        for (long g = 0; g < groupCount; ++g) {
            std::string_view groupName;
            long counts[2] = {0, 3};
            if (!Line(&groupName) || !Line(&line))
                return nullptr;
            if (ScanNumbers(line, counts, 2) != 2)
                return Fail("a group without its facet count"), nullptr;
            // The group name is shown as progress and not kept; the facets of all groups end up in
            // one mesh.
            DOC_Services().status(std::string(groupName) + "   " + std::string(line));
            const long facetCount = counts[0];
            // Any corner count other than 3 is read as four corners.
            const int corners = counts[1] == 3 ? 3 : 4;
            if (facetCount < 0 ||
                static_cast<unsigned long>(facetCount) > lines.Remaining() / kShortestFacetLine)
                return Fail("a facet count the file cannot hold"), nullptr;
            try {
                // Room is asked for on top of the earlier groups' facets, since both arrays grow
                // over the whole record.
                Reserve(&facets, static_cast<std::size_t>(facetCount));
                Reserve(&normals, static_cast<std::size_t>(facetCount));
            } catch (const std::bad_alloc&) {
                return Fail("not enough memory"), nullptr;
            }
            for (long i = 0; i < facetCount; ++i) {
                long numbers[5] = {0, 0, 0, 0, -1};
                if (!Line(&line))
                    return nullptr;
                if (ScanNumbers(line, numbers, corners + 1) != corners + 1)
                    return Fail("a facet line without its numbers"), nullptr;
                // The colour follows the corners, so its slot depends on their number. On a
                // triangle line "1 2 3 7" it sits in the fourth slot, and must be taken out before
                // that slot is cleared to mean no fourth corner.
                const long colorIndex = numbers[corners];
                if (corners == 3)
                    numbers[3] = 0;
                if (!AddFacet(vertices, numbers, &normals, &facets))
                    return nullptr;
                // The first facet of a group speaks for the group, and a later group with a usable
                // index replaces the colour of an earlier one.
                if (i == 0 && colorIndex >= 0 && colorIndex < kColorEntries && gColorTable != nullptr) {
                    int16_t valid = 0;
                    gColorTable->GetRGB(&color, static_cast<int>(colorIndex), &valid);
                    color = KeptVisible(color);
                    colored = true;
                }
            }
        }
        // Hands the arrays over; the vertex, normal and facet vectors are not used after this.
        return MakeMesh(std::move(vertices), std::move(normals), std::move(facets),
                        colored ? &color : nullptr);
    }

    // Appends a facet of the 1-based vertex numbers a, b, c, d (d = 0: a
    // triangle) with its flat normal.
    bool AddFacet(const std::vector<DPt3D>& vertices, const long* numbers, std::vector<DPt3D>* normals,
                  std::vector<MeshFacet>* facets) {
        const long n = static_cast<long>(vertices.size());
        // The numbers come from the file and index the vertex array below, so they are checked
        // first.
        for (int c = 0; c < 3; ++c)
            if (numbers[c] < 1 || numbers[c] > n)
                return Fail("a vertex number outside 1.." + std::to_string(n));
        // Unlike the other three, the fourth number may be 0, which stands for a triangle.
        if (numbers[3] < 0 || numbers[3] > n)
            return Fail("a vertex number outside 1.." + std::to_string(n));
        const DPt3D& a = vertices[static_cast<std::size_t>(numbers[0] - 1)];
        const DPt3D& b = vertices[static_cast<std::size_t>(numbers[1] - 1)];
        const DPt3D& c = vertices[static_cast<std::size_t>(numbers[2] - 1)];
        // The normal is the cross product of the edges from a to b and from a to c; a fourth
        // corner has no part in it. Corners (0,0,0), (2,0,0), (0,3,0) give (0,0,6), scaled to
        // (0,0,1).
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        // Corners on one line or on the same spot give a length near 0, and dividing by it would
        // yield meaningless or infinite values.
        if (length < kNormalFloor)
            nx = ny = nz = 0;
        else
            nx /= length, ny /= length, nz /= length;
        try {
            normals->push_back(DPt3D(static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz)));
            // One normal is added with each facet, so its index equals the facet's own. All
            // corners share it, which shades the facet flat.
            const int32_t normal = static_cast<int32_t>(normals->size() - 1);
            MeshFacet f;
            f.point0 = static_cast<int32_t>(numbers[0] - 1);
            f.point1 = static_cast<int32_t>(numbers[1] - 1);
            f.point2 = static_cast<int32_t>(numbers[2] - 1);
            f.point3 = static_cast<int32_t>(numbers[3] - 1);
            f.normal0 = f.normal1 = f.normal2 = normal;
            // A triangle has no fourth normal, just as its fourth corner is -1.
            f.normal3 = f.point3 == -1 ? -1 : normal;
            facets->push_back(f);
        } catch (const std::bad_alloc&) {
            return Fail("not enough memory");
        }
        Feedback(a, b, c);
        return true;
    }

    // The mesh of a record. A record of one facet becomes a mesh made from
    // its corners, as the mesh tools make one-facet meshes.
    static MeshClass* MakeMesh(std::vector<DPt3D>&& vertices, std::vector<DPt3D>&& normals,
                               std::vector<MeshFacet>&& facets, const Color8* color) {
        MeshClass* mesh = nullptr;
        if (facets.size() == 1) {
            const MeshFacet& f = facets.front();
            const int32_t corner[4] = {f.point0, f.point1, f.point2, f.point3};
            // Limits the copy to the corners in use, so that the -1 of a triangle is never taken
            // as an index.
            const int count = mesh_CornerCount(f);
            Pt3D nodes[4];
            for (int c = 0; c < count; ++c) {
                const DPt3D& v = vertices[static_cast<std::size_t>(corner[c])];
                nodes[c] = Pt3D(v.x, v.y, v.z);
            }
            // Allocation without exceptions gives null on failure; ReadRecords supplies the reason
            // for it.
            mesh = new (std::nothrow) MeshClass(nodes, count);
        } else {
            mesh = new (std::nothrow) MeshClass();
            if (mesh != nullptr)
                mesh->TakeArrays(std::move(vertices), std::move(normals), std::move(facets));
        }
        if (mesh != nullptr && color != nullptr)
            mesh->SetColor(*color);
        return mesh;
    }
};

bool ReadWholeFile(const std::string& path, std::string* bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    char chunk[1 << 16];
    std::size_t n = 0;
    bool ok = true;
    try {
        // Reads in chunks until nothing more comes. A read error ends the loop in the same way as
        // the end of the file, so ferror tells them apart afterwards.
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            bytes->append(chunk, n);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    ok = ok && !std::ferror(file);
    std::fclose(file);
    return ok;
}

// The reading of FAC_ReadBuffer, with the facets' outlines drawn as progress
// when asked.
int32_t ReadRecords(const char* bytes, std::size_t size, EntListClass* model, std::string* error,
                    bool feedback) {
    if (error != nullptr)
        error->clear();
    // A null buffer is treated as an empty one, whatever size is passed.
    LineReader lines(bytes, bytes != nullptr ? size : 0);
    RecordReader reader{lines, {}};
    reader.feedback = feedback;
    std::string_view line;
    long count = 0;
    int32_t made = 0;
    // The header line names the writing program; it is not interpreted.
    if (!lines.Next(&line)) {
        reader.Fail("the file is empty");
    } else if (reader.Longs(1, &count, "the record count")) {
        // The count is an upper limit: a file that ends earlier, between two records, is no error.
        for (long i = 0; i < count && !lines.AtEnd(); ++i) {
            MeshClass* mesh = reader.Read();
            if (mesh == nullptr) {
                if (reader.error.empty())
                    reader.Fail("not enough memory");
                break;
            }
            // A mesh the model did not take still belongs to this function and is deleted. One
            // that was appended is left to the model.
            if (model == nullptr || !model->Append(mesh)) {
                delete mesh;
                reader.Fail("the mesh cannot be added to the drawing");
                break;
            }
            ++made;
        }
    }
    // May be set together with a count above 0, when a later record failed after earlier ones were
    // added.
    if (error != nullptr)
        *error = reader.error;
    return made;
}

}  // namespace

short FAC_Write(const FileSpec& spec) {
    const DocServices& services = DOC_Services();
    const std::string target = spec.FullPath();
    std::string records;
    long count = 0;
    services.status(DOC_Text(kTextWriting, "Writing the facet file..."));
    // Runs before the head is built, because the count there covers just the entities that gave a
    // record.
    if (ModelList != nullptr)
        for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
            if (EntData* entity = e->GetEntity();
                entity != nullptr && entity->IsVisible() && PutRecord(records, *entity))
                ++count;
    std::string head = kHeader + GEI_GetProductName() + kEnd;
    PutInt(head, count);
    head.append(kEnd);

    bool ok = !spec.name.empty();
    std::optional<TempBeside> temp;
    FILE* file = nullptr;
    if (ok) {
        temp.emplace(target);
        // The stream works on a duplicate descriptor, so that closing it leaves the temporary's
        // own one open for Commit.
        file = temp->IsOpen() ? fdopen(dup(temp->Fd()), "wb") : nullptr;
    }
    ok = file != nullptr;
    if (ok) {
        ok = std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
             std::fwrite(records.data(), 1, records.size(), file) == records.size();
        // The old result stands last so that the flush and the close run even after a short write.
        ok = std::fflush(file) == 0 && !std::ferror(file) && ok;
        ok = std::fclose(file) == 0 && ok;
        // Comes after the close, so that data the stream still held is in the temporary, and any
        // error seen, before the target is replaced.
        ok = ok && temp->Commit();
    }
    if (!ok) {
        // Clears the progress text before the message appears.
        services.status(std::string());
        services.messageBox(DOC_Text(kTextCannotWrite, "The facet file cannot be written:") + " " + target,
                            DOC_Text(kTextTitle, "Facet file"));
        return 0;
    }
    services.status(DOC_Text(kTextWritten, "The facet file is written."));
    return 1;
}

// Reads from memory without drawing progress outlines; a null error pointer is allowed when the
// reason is not wanted.
int32_t FAC_ReadBuffer(const char* bytes, std::size_t size, EntListClass* model, std::string* error) {
    return ReadRecords(bytes, size, model, error, false);
}

// A damaged file can still succeed in part: the meshes read before the error stay in the model,
// the message is shown, and the answer is 1.
short FAC_Read(const FileSpec& spec) {
    const DocServices& services = DOC_Services();
    const std::string path = spec.FullPath();
    services.status(DOC_Text(kTextReading, "Reading the facet file..."));
    std::string bytes;
    std::string error;
    int32_t made = 0;
    if (!ReadWholeFile(path, &bytes))
        error = "it cannot be opened";
    else
        made = ReadRecords(bytes.data(), bytes.size(), ModelList, &error, true);
    // The view shows the whole model with what was read.
    if (made > 0 && gCurView != nullptr)
        gCurView->DoCommand(VIEW_CMD_FIT);
    services.status(std::string());
    if (!error.empty())
        services.messageBox(DOC_Text(kTextCannotRead, "The facet file cannot be read whole:") + " " + path +
                                "\n" + DOC_Text(kTextDamaged, "Reason:") + " " + error,
                            DOC_Text(kTextTitle, "Facet file"));
    // The answer is 0 only when an error left nothing read. A file that announces no records
    // counts as read.
    return made > 0 || error.empty() ? 1 : 0;
}

// The lambdas fit both functions to the handler signatures and drop the second argument, so the
// export ignores the selection mode.
void FAC_Register() {
    DOC_RegisterImporter(FAC_FILE_TYPE, [](const FileSpec& spec, int) -> short { return FAC_Read(spec); });
    DOC_RegisterExporter(FAC_FILE_TYPE, [](const FileSpec& spec, short) -> short { return FAC_Write(spec); });
}

// Puts empty handlers in place of both the importer and the exporter.
void FAC_Unregister() {
    DOC_RegisterImporter(FAC_FILE_TYPE, {});
    DOC_RegisterExporter(FAC_FILE_TYPE, {});
}

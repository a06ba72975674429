// Bodies out: a solid, a sheet body or a kernel surface as the drawing's
// modeller entity (3DSOLID for solids, BODY for the others) carrying the SAT
// text of the body, written in memory and stored in the DXF format's
// encoding of that text; in R12, which has no such entity, and for a body the
// SAT text cannot hold, as a polyface mesh of its facets, the latter counted
// in the report and logged with the SAT writer's reason.
#include <algorithm>
#include <memory>
#include <sstream>

#include "modeling/acis/documents/collect.h"
#include "modeling/acis/session/holder.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/dxfexport/dbfiller.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/io/file_info.h"
#include "platform/kernel/io/sat_write.h"

namespace {

using dwg::AddNumber;
using dwg::AddText;

constexpr int kVersionR12 = 16;
constexpr int kVersionR2000 = 23;
// The longest value of one group; a longer SAT line continues in group 3.
constexpr size_t kGroupText = 255;

// The most vertices, and faces, of one polyface mesh.
constexpr int32_t kPolyfaceMax = 32767;
constexpr char kSource[] = "dxfout_bodies.cpp";

// The body's SAT text in the lines the modeller entity holds: the header's
// record count replaced by the number of records (lines holding "#"), no end
// marker. Empty when the SAT text cannot hold the body; `refused` says why.
std::vector<std::string> SatLines(const tvk::Body& body, int major, int minor, std::string* refused) {
    tvk::FileInfo info = tvk::fileInfo();
    std::string text;
    const tvk::Outcome written = tvk::writeSat({&body}, info, major, minor, text);
    if (!written.ok() || text.empty()) {
        *refused = written.message;
        return {};
    }
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("End-of-ACIS-data", 0) == 0)
            break;
        lines.push_back(line);
    }
    if (lines.empty())
        return {};
    int records = 0;
    for (size_t i = 1; i < lines.size(); ++i)
        records += lines[i].find('#') != std::string::npos ? 1 : 0;
    int version = 0, count = 0, bodies = 0, flag = 0;
    if (std::sscanf(lines[0].c_str(), "%d %d %d %d", &version, &count, &bodies, &flag) == 4)
        lines[0] = std::to_string(version) + " " + std::to_string(records) + " " + std::to_string(bodies) +
                   " " + std::to_string(flag);
    return lines;
}

}  // namespace

std::string DXFOUT_EncodeSat(const std::string& line) {
    // Every character but the space becomes 159 minus its code; "A" would
    // become "^", which is written "^ " so that it reads apart from "^" codes.
    std::string out;
    out.reserve(line.size() + 8);
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ')
            out += ' ';
        else if (c == 'A')
            out += "^ ";
        else
            out += static_cast<char>(159 - byte);
    }
    return out;
}

std::unique_ptr<MeshClass> DWGOUT_MeshFromBody(EntData* entity) {
    MeshClass* mesh = nullptr;
    if (entity == nullptr || !Solid_MakeMeshFromFacets(entity, &mesh) || mesh == nullptr)
        return nullptr;
    std::unique_ptr<MeshClass> owned(mesh);
    EntData::CopyAttributes(entity, owned.get());
    return owned;
}

void DbFiller::addBody(Block& block, EntData* entity) {
    // A solid not built yet (saved compact, not drawn) is built first.
    GEI_EnsureBuilt(entity);
    auto* holder = dynamic_cast<KernelBodyHolder*>(entity);
    const tvk::BodyPtr body = holder != nullptr ? holder->KernelField().body : nullptr;
    if (dwgVersion != kVersionR12 && body != nullptr) {
        tvk::BodyPtr scaled = body;
        if (exportScale != 1.0) {
            const tvk::OpResult r =
                tvk::scaleBody(*body, tvk::Point3{0, 0, 0}, exportScale, exportScale, exportScale);
            scaled = r.ok() ? r.body : nullptr;
        }
        // R13 and R14 carry SAT 1.6; from R2000 on the drawing carries 7.0.
        const bool r13 = dwgVersion < kVersionR2000;
        std::string refused;
        std::vector<std::string> lines = scaled != nullptr
                                             ? SatLines(*scaled, r13 ? 1 : 7, r13 ? 6 : 0, &refused)
                                             : std::vector<std::string>{};
        if (!lines.empty()) {
            const bool solid = entity->Flags().typeCode == ENT_SOLID;
            dwg::Record record = DWGOUT_SetEntityProps(solid ? "3DSOLID" : "BODY", entity);
            AddText(record, 100, "AcDbModelerGeometry");
            AddNumber(record, 70, 1);
            for (const std::string& line : lines) {
                const std::string coded = DXFOUT_EncodeSat(line);
                // A group never ends inside the "^ " of an "A": a reader that
                // trims the next group's leading blank would read "^" alone.
                for (size_t at = 0; at == 0 || at < coded.size();) {
                    size_t length = std::min(kGroupText, coded.size() - at);
                    if (at + length < coded.size() && length > 1 && coded[at + length - 1] == '^' &&
                        coded[at + length] == ' ')
                        --length;
                    AddText(record, at == 0 ? 1 : 3, coded.substr(at, length));
                    at += std::max<size_t>(length, 1);
                }
            }
            if (solid)
                AddText(record, 100, "AcDb3dSolid");
            dbfill_AppendToBlock(block, std::move(record));
            return;
        }
        // Not lost: the body goes out as its mesh, and the log says why.
        if (!refused.empty())
            LOGGER_Warning(
                ("DXF export: body " + std::to_string(entity->GetId()) + " written as a mesh: " + refused)
                    .c_str(),
                kSource, __LINE__);
        ++report.bodiesAsFaces;
    }
    const std::unique_ptr<MeshClass> mesh = DWGOUT_MeshFromBody(entity);
    if (mesh != nullptr && AddPolyfaceMesh(block, entity, *mesh))
        return;
    ++report.bodiesLost;
    // Named for the user: its kind and id, its name when it has one, and why.
    const bool solid = entity->Flags().typeCode == ENT_SOLID;
    std::string named =
        (solid ? DOC_Text(DXFOUT_STR_A_SOLID, "solid") : DOC_Text(DXFOUT_STR_A_SURFACE, "surface")) + " " +
        std::to_string(entity->GetId());
    if (const char* name = entity->Name(); name != nullptr && *name != '\0')
        named += " \"" + std::string(name) + "\"";
    named += ": " + (body == nullptr ? DOC_Text(DXFOUT_STR_NO_BODY, "it has no kernel body")
                                     : DOC_Text(DXFOUT_STR_NO_FACETS, "its kernel body makes no facets"));
    report.lostBodies.push_back(named);
}

bool DbFiller::AddPolyfaceMesh(Block& block, EntData* entity, const MeshClass& mesh) {
    const std::vector<DPt3D>& vertices = mesh.Vertices();
    const int32_t count = static_cast<int32_t>(vertices.size());
    std::vector<const FacetRec*> faces;
    for (const FacetRec& f : mesh.Facets()) {
        const int32_t corners[4] = {f.point0, f.point1, f.point2, f.point3};
        bool inside = true;
        for (int i = 0; i < 4; ++i)
            inside = inside && corners[i] < count && (corners[i] >= 0 || (i == 3 && corners[i] == -1));
        if (inside)
            faces.push_back(&f);
    }
    if (faces.empty())
        return false;
    // A polyface counts its vertices and faces in 16-bit groups: a larger mesh
    // goes out as several polyfaces, each holding the vertices its faces use.
    std::vector<int32_t> local(vertices.size(), -1);
    std::vector<int32_t> used;
    std::vector<const FacetRec*> part;
    bool written = true;
    for (size_t next = 0; next < faces.size();) {
        const FacetRec& f = *faces[next];
        const int32_t corners[4] = {f.point0, f.point1, f.point2, f.point3};
        int32_t fresh = 0;
        for (const int32_t c : corners)
            fresh += c >= 0 && local[static_cast<size_t>(c)] < 0 ? 1 : 0;
        const bool full = static_cast<int32_t>(used.size()) + fresh > kPolyfaceMax ||
                          static_cast<int32_t>(part.size()) >= kPolyfaceMax;
        if (!full) {
            for (const int32_t c : corners)
                if (c >= 0 && local[static_cast<size_t>(c)] < 0) {
                    local[static_cast<size_t>(c)] = static_cast<int32_t>(used.size());
                    used.push_back(c);
                }
            part.push_back(&f);
            ++next;
        }
        if (full || next == faces.size()) {
            written = AddPolyface(block, entity, vertices, used, local, part) && written;
            for (const int32_t v : used)
                local[static_cast<size_t>(v)] = -1;
            used.clear();
            part.clear();
        }
    }
    return written;
}

bool DbFiller::AddPolyface(Block& block, EntData* entity, const std::vector<DPt3D>& vertices,
                           const std::vector<int32_t>& used, const std::vector<int32_t>& local,
                           const std::vector<const FacetRec*>& faces) {
    std::vector<dwg::Record> records;
    records.reserve(used.size() + faces.size() + 2);
    dwg::Record polyline = DWGOUT_SetEntityProps("POLYLINE", entity);
    AddText(polyline, 100, "AcDbPolyFaceMesh");
    AddNumber(polyline, 66, 1);
    dwg::AddPoint(polyline, 10, 0, 0, 0);
    AddNumber(polyline, 70, 64);
    AddNumber(polyline, 71, static_cast<double>(used.size()));
    AddNumber(polyline, 72, static_cast<double>(faces.size()));
    records.push_back(std::move(polyline));
    const std::string layer = LayerName(entity->GetLayer());
    auto vertex = [&](int flags) {
        dwg::Record v{"VERTEX", {}};
        AddText(v, 8, layer);
        AddText(v, 100, "AcDbVertex");
        AddText(v, 100, flags == 128 ? "AcDbFaceRecord" : "AcDbPolyFaceMeshVertex");
        return v;
    };
    for (const int32_t i : used) {
        const DPt3D& p = vertices[static_cast<size_t>(i)];
        dwg::Record v = vertex(192);
        AddScaledPoint(v, 10, Pt3D(p.x, p.y, p.z));
        AddNumber(v, 70, 192);
        records.push_back(std::move(v));
    }
    // Face records count this polyface's vertices from 1.
    const auto index = [&](int32_t corner) { return local[static_cast<size_t>(corner)] + 1; };
    for (const FacetRec* f : faces) {
        dwg::Record v = vertex(128);
        dwg::AddPoint(v, 10, 0, 0, 0);
        AddNumber(v, 70, 128);
        AddNumber(v, 71, index(f->point0));
        AddNumber(v, 72, index(f->point1));
        AddNumber(v, 73, index(f->point2));
        if (f->point3 >= 0)
            AddNumber(v, 74, index(f->point3));
        records.push_back(std::move(v));
    }
    dwg::Record end{"SEQEND", {}};
    AddText(end, 8, layer);
    records.push_back(std::move(end));
    return dbfill_AppendToBlock(block, std::move(records));
}

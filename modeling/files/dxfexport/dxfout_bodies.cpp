// Bodies out: a solid, a sheet body or a kernel surface as the drawing's
// modeller entity (3DSOLID for solids, BODY for the others) carrying the SAT
// text of the body, written in memory and stored in the DXF format's
// encoding of that text; in R12, which has no such entity, and for a body the
// SAT text cannot hold, as 3DFACEs of its facets, counted in the report.
#include <sstream>

#include "modeling/acis/session/holder.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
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

// The body's SAT text in the lines the modeller entity holds: the header's
// record count replaced by the number of records (lines holding "#"), no end
// marker. Empty when the SAT text cannot hold the body.
std::vector<std::string> SatLines(const tvk::Body& body, int major, int minor) {
    tvk::FileInfo info = tvk::fileInfo();
    std::string text;
    if (!tvk::writeSat({&body}, info, major, minor, text).ok() || text.empty())
        return {};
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

void DbFiller::DXFOUT_WriteBody(Block& block, EntData* entity) {
    auto* holder = dynamic_cast<KernelBodyHolder*>(entity);
    const tvk::BodyPtr body = holder != nullptr ? holder->KernelField().body : nullptr;
    if (dwgVersion != kVersionR12 && body != nullptr) {
        tvk::BodyPtr scaled = body;
        if (exportScale != 1.0) {
            const tvk::OpResult r =
                tvk::scaleBody(*body, tvk::Point3{0, 0, 0}, exportScale, exportScale, exportScale);
            scaled = r.ok() ? r.body : nullptr;
        }
        const bool r2000 = dwgVersion == kVersionR2000;
        std::vector<std::string> lines =
            scaled != nullptr ? SatLines(*scaled, r2000 ? 4 : 1, r2000 ? 0 : 6) : std::vector<std::string>{};
        if (!lines.empty()) {
            const bool solid = entity->Flags().typeCode == ENT_SOLID;
            dwg::Record record = SetCommonProperties(solid ? "3DSOLID" : "BODY", entity);
            AddText(record, 100, "AcDbModelerGeometry");
            AddNumber(record, 70, 1);
            for (const std::string& line : lines) {
                const std::string coded = DXFOUT_EncodeSat(line);
                for (size_t at = 0; at == 0 || at < coded.size(); at += kGroupText)
                    AddText(record, at == 0 ? 1 : 3, coded.substr(at, kGroupText));
            }
            if (solid)
                AddText(record, 100, "AcDb3dSolid");
            dbfill_AppendToBlock(block, std::move(record));
            return;
        }
        ++report.bodiesAsFaces;
    }
    DXFOUT_WriteMeshFaces(block, entity);
}

void DbFiller::DXFOUT_WriteMeshFaces(Block& block, EntData* entity) {
    auto* holder = dynamic_cast<KernelBodyHolder*>(entity);
    const FaceListClass* faces = holder != nullptr ? holder->CurrentFacetList() : nullptr;
    int written = 0;
    for (int32_t f = 0; faces != nullptr && f < faces->GetCount(); ++f) {
        const DPt3D* vertices = faces->GetVerticesAt(f);
        const FacetRec* facets = faces->GetFacetsAt(f);
        const int32_t count = faces->GetVertexCountAt(f);
        for (int32_t k = 0; vertices != nullptr && facets != nullptr && k < faces->GetFacetCountAt(f); ++k) {
            const FacetRec& facet = facets[k];
            const int32_t index[4] = {facet.point0, facet.point1, facet.point2, facet.point3};
            const bool triangle = index[3] < 0;
            Pt3D corners[4];
            bool inside = true;
            for (int i = 0; i < 4; ++i) {
                const int32_t at = i == 3 && triangle ? index[0] : index[i];
                inside = inside && at >= 0 && at < count;
                if (inside)
                    corners[i] = Pt3D(vertices[at].x, vertices[at].y, vertices[at].z);
            }
            if (inside) {
                AddFace3d(block, entity, corners, triangle);
                ++written;
            }
        }
    }
    if (written == 0)
        ++report.bodiesLost;
}

void DbFiller::AddFace3d(Block& block, EntData* entity, const Pt3D (&corners)[4], bool triangle) {
    dwg::Record face = SetCommonProperties("3DFACE", entity);
    AddText(face, 100, "AcDbFace");
    for (int i = 0; i < 4; ++i)
        AddScaledPoint(face, 10 + i, corners[i]);
    // A triangle's fourth edge (back to its first corner) is not drawn.
    if (triangle)
        AddNumber(face, 70, 8);
    dbfill_AppendToBlock(block, std::move(face));
}

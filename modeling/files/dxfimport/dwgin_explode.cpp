// The import's hatch and multi-line converters: a HATCH taken apart into its
// boundary lines and arcs and its pattern lines clipped to the boundary, an
// MLINE into one polyline per element, each gathered in one group (a solid
// fill gives its boundary).
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/dxfimport/dwgin_annotation.h"
#include "platform/dwg/dxf_database.h"
#include "platform/dwg/dxf_explode.h"

namespace {

class HatchConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        const dwg::ExplodedHatch hatch = dwg::ExplodeHatch(e);
        if (!hatch.error.empty()) {
            DWGIN_Skip(e, DWGIN_STR_BAD_BOUNDARY, "its boundary cannot be read");
            return nullptr;
        }
        if (!hatch.note.empty())
            DWGIN_Skip(e, DWGIN_STR_PATTERN_CUT, "part of its pattern is left out");
        const Pt3D normal = DWGIN_Normal(e);
        const double z = e.Real(30);
        auto world = [&](const dwg::Point2& p) { return DWGIN_ToWorld(Pt3D(p.x, p.y, z), normal); };
        std::vector<EntData*> members;
        auto line = [&](const dwg::Point2& a, const dwg::Point2& b) {
            const Pt3D from = world(a), to = world(b);
            int32_t status = 0;
            EntData* made_line = nullptr;
            entapi_CreateLine(&status, &from, &to, &made_line);
            if (made_line != nullptr)
                members.push_back(made_line);
        };
        for (const dwg::HatchLoop& loop : hatch.loops)
            for (const dwg::HatchEdge& edge : loop.edges) {
                if (edge.bulge == 0.0) {
                    line(edge.from, edge.to);
                } else if (EntData* arc = DWGIN_BulgeArc(edge.bulge, Pt3D(edge.from.x, edge.from.y, z),
                                                         Pt3D(edge.to.x, edge.to.y, z), normal)) {
                    members.push_back(arc);
                }
            }
        for (const dwg::HatchSegment& segment : hatch.lines)
            line(segment.from, segment.to);
        return DWGIN_GroupMembers(e, made, members);
    }
};

// A multi-line: one polyline per element of its style.
class MlineConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        std::string error;
        const auto elements = dwg::ExplodeMline(e, &error);
        if (!error.empty()) {
            DWGIN_Skip(e, DWGIN_STR_BAD_MLINE, "its vertices cannot be read");
            return nullptr;
        }
        std::vector<EntData*> members;
        for (const auto& element : elements) {
            if (element.size() < 2)
                continue;
            std::vector<Pt3D> points;
            for (const dwg::Point3& p : element)
                points.emplace_back(p.x, p.y, p.z);
            auto polyline = std::make_unique<LineClass>(points.data(), static_cast<int>(points.size()));
            polyline->Update();
            members.push_back(polyline.release());
        }
        return DWGIN_GroupMembers(e, made, members);
    }
};

}  // namespace

EntData* DWGIN_GroupMembers(const dwg::Record& e, EntListClass& made, const std::vector<EntData*>& members) {
    if (members.empty())
        return nullptr;
    int32_t status = 0;
    EntData* group = nullptr;
    entapi_CreateGroup(&status, "", &group);
    for (EntData* member : members) {
        DWGIN_ApplyCommonProps(e, made, member);
        member->Update();
        if (group != nullptr)
            entapi_AddToGroup(&status, member, group);
        DWGIN_AppendMember(e, made, member);
    }
    if (group != nullptr) {
        DWGIN_ApplyCommonProps(e, made, group);
        group->Update();
    }
    return group;
}

const OdDbEntity_Dumper* DWGIN_ExplodeConverter(DwgClass cls) {
    static const HatchConverter hatch;
    static const MlineConverter mline;
    if (cls == DwgClass::Hatch)
        return &hatch;
    return cls == DwgClass::Mline ? &mline : nullptr;
}

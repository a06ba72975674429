// The import's hatch, multi-line and table converters: a HATCH taken apart
// into its boundary lines and arcs and its pattern lines clipped to the
// boundary, an MLINE into one polyline per element, an ACAD_TABLE into the
// lines and texts of its block, each gathered in one group (a solid fill
// gives its boundary).
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/dxfimport/dbdumper.h"
#include "modeling/files/dxfimport/dwgin_annotation.h"
#include "modeling/math/matrix3d.h"
#include "platform/dwg/dxf_database.h"
#include "platform/dwg/dxf_explode.h"

namespace {

// Takes hatches, multi-lines and tables apart into simpler entities and returns one group standing
// for the whole. DWGIN_ExplodeConverter picks the converter by class. The hatch and multi-line
// converters build loose members and hand them to DWGIN_GroupMembers, which gives them the source
// entity's common properties; the table converter goes through DWGIN_BlockToGroup, where the
// block's records run through their own converters. Those can lead back into DWGIN_BlockToGroup,
// so the blocks in progress are kept in g_opened, a stack shared by the nested calls.
class HatchConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        const dwg::ExplodedHatch hatch = dwg::ExplodeHatch(e);
        // An error ends the conversion, while a note further down is only logged and the hatch
        // still comes in with what was read.
        if (!hatch.error.empty()) {
            DWGIN_Skip(e, DWGIN_STR_BAD_BOUNDARY, "its boundary cannot be read");
            return nullptr;
        }
        if (!hatch.note.empty())
            DWGIN_Skip(e, DWGIN_STR_PATTERN_CUT, "part of its pattern is left out");
        const Pt3D normal = DWGIN_Normal(e);
        const double z = e.Real(30);
        // Hatch points are flat, in the entity's own plane: the elevation (30) completes them
        // before the normal turns them into world coordinates.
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
                // A zero bulge is a straight edge. DWGIN_BulgeArc is given plane coordinates
                // together with the normal, so its ends must not go through world() first.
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
            // One point draws nothing, so such an element is dropped and the others still come in.
            if (element.size() < 2)
                continue;
            std::vector<Pt3D> points;
            for (const dwg::Point3& p : element)
                points.emplace_back(p.x, p.y, p.z);
            // The pointer owns the polyline until Update has returned, so an exception there does
            // not leak it.
            auto polyline = std::make_unique<LineClass>(points.data(), static_cast<int>(points.size()));
            polyline->Update();
            members.push_back(polyline.release());
        }
        return DWGIN_GroupMembers(e, made, members);
    }
};

// Finds a block by name regardless of letter case, the first match winning. The result points into
// the current database and is not the caller's to delete.
const dwg::Block* FindBlock(const std::string& name) {
    const dwg::Database* database = dbdump_CurrentDatabase();
    if (database == nullptr || name.empty())
        return nullptr;
    for (const dwg::Block& block : database->blocks)
        if (strcasecmp(block.Name().c_str(), name.c_str()) == 0)
            return &block;
    return nullptr;
}

// The blocks being taken apart, outermost first.
std::vector<const dwg::Block*> g_opened;

// Keeps a block on g_opened for the length of a scope, so that every way out, an exception
// included, takes it off again. Copying is barred because a copy's destructor would pop a second
// entry.
struct OpenedBlock {
    explicit OpenedBlock(const dwg::Block* block) { g_opened.push_back(block); }
    ~OpenedBlock() { g_opened.pop_back(); }
    OpenedBlock(const OpenedBlock&) = delete;
    OpenedBlock& operator=(const OpenedBlock&) = delete;
};

// A table: the cells its block draws, placed at its insertion point along
// its direction (11).
class TableConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        // Checked here because DWGIN_BlockToGroup returns null for an unknown block without
        // logging a reason.
        if (FindBlock(e.Text(2)) == nullptr) {
            DWGIN_Skip(e, DWGIN_STR_NO_BLOCK, "its block is not in the drawing");
            return nullptr;
        }
        const Pt3D along = DWGIN_Point(e, 11);
        // The direction as an angle from the x axis: (0, 1) gives 90 degrees, (-1, 0) gives 180,
        // and a direction without x and y gives 0.
        const double degrees =
            along.x != 0.0 || along.y != 0.0 ? std::atan2(along.y, along.x) * 57.29577951308232 : 0.0;
        return DWGIN_BlockToGroup(e, e.Text(2), DWGIN_Point(e, 10), std::isfinite(degrees) ? degrees : 0.0,
                                  made);
    }
};

}  // namespace

// Adds the members to the list and to a new group, and returns the group without listing it. If no
// group could be created the members are still appended, so null does not mean that nothing was
// made.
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

// Converts the block's entities, turns them by degrees about the origin, moves them to the given
// point and groups them. Unlike in DWGIN_GroupMembers, the pieces keep the properties their own
// converters gave them; only the group takes the owner's.
EntData* DWGIN_BlockToGroup(const dwg::Record& owner, const std::string& name, const Pt3D& at, double degrees,
                            EntListClass& made) {
    const dwg::Block* block = FindBlock(name);
    if (block == nullptr)
        return nullptr;
    // A block drawn inside itself would be taken apart without end.
    if (std::find(g_opened.begin(), g_opened.end(), block) != g_opened.end()) {
        DWGIN_Skip(owner, DWGIN_STR_BLOCK_CYCLE, "its block would contain itself");
        return nullptr;
    }
    const OpenedBlock opened(block);
    Matrix3D turn, move;
    Matrix3D::AxisRotation(&turn, Pt3D(0, 0, 0), Pt3D(0, 0, 1), -degrees);
    move.Translate(at.x, at.y, at.z);
    move.SetType(MATRIX3D_TRANSLATION);
    // Each piece stays paired with its own record, which DWGIN_AppendMember needs in place of the
    // owner's.
    std::vector<std::pair<EntData*, const dwg::Record*>> pieces;
    for (const dwg::Record& r : block->entities) {
        const DxfConverter* converter = dbdump_FindConverter(r);
        if (converter == nullptr)
            continue;
        EntData* piece = nullptr;
        // A piece that throws is logged and left out, and the rest of the block still comes in.
        try {
            piece = (*converter)(r, made);
        } catch (...) {
            DWGIN_Skip(r, DWGIN_STR_BAD_PIECE, "it cannot be converted");
            continue;
        }
        if (piece == nullptr)
            continue;
        // The turn must precede the move, as it is about the origin: with a quarter turn and a
        // move by (10, 0), a point at (1, 0) goes to (0, 1) and then (10, 1); the other order
        // would give (0, 11).
        if (degrees != 0.0)
            piece->Transform(2, turn);
        if (at.x != 0.0 || at.y != 0.0 || at.z != 0.0)
            piece->Transform(2, move);
        pieces.emplace_back(piece, &r);
    }
    if (pieces.empty())
        return nullptr;
    int32_t status = 0;
    EntData* group = nullptr;
    entapi_CreateGroup(&status, "", &group);
    for (const auto& [piece, record] : pieces) {
        piece->Update();
        if (group != nullptr)
            entapi_AddToGroup(&status, piece, group);
        DWGIN_AppendMember(*record, made, piece);
    }
    if (group != nullptr) {
        DWGIN_ApplyCommonProps(owner, made, group);
        group->Update();
    }
    return group;
}

// The converters hold no state and are shared by all calls, so callers must not delete them. Null
// for other classes lets DWGIN_AnnotationConverter ask the next family.
const OdDbEntity_Dumper* DWGIN_ExplodeConverter(DwgClass cls) {
    static const HatchConverter hatch;
    static const MlineConverter mline;
    static const TableConverter table;
    switch (cls) {
        case DwgClass::Hatch:
            return &hatch;
        case DwgClass::Mline:
            return &mline;
        case DwgClass::Table:
            return &table;
        default:
            return nullptr;
    }
}

// What the program saves, it opens to the same model: every kind of solid the
// tools make, alone and stacked as a user makes them (a countersunk block among
// them: a block, a cylinder subtracted, a countersunk hole breaking out through a
// side, a round and a chamfer), built with the inputs, links, values and hiding
// the tools give them (splits, assemblies and face patterns through the tools'
// own entry points), under the program's wiring. Each document is saved in
// both encodings with "CompactFile" on and off, opened, saved and opened again:
// each time the same entities, ids, links, defining data, volumes, face and edge
// counts and ids, and no message. A document whose kernel blocks are damaged
// (bytes flipped, so a checksum fails) opens with one message and its solids
// rebuilt from their defining data; a solid that cannot be rebuilt is kept, said
// so, and survives a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/documents/collect.h"
#include "modeling/acis/features/holes.h"
#include "modeling/acis/features/mesh_bodies.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/fio.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/assembly/assembly.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/curveutils/chain_regions.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/clipboard/clip_services.h"
#include "modeling/clipboard/edit_menu.h"
#include "modeling/files/doc_generic.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/filters/foreign_port.h"
#include "modeling/files/filters/satfilter.h"
#include "modeling/files/xlat/stepwrite.h"
#include "modeling/tools/assembly/assemblytools.h"
#include "modeling/tools/duplicate/dup_linear.h"
#include "modeling/tools/splits/cut_tools.h"
#include "modeling/tools/xform/xform_face_patterns.h"
#include "modeling/tools/xform/xform_faces.h"
#include "modeling/xform/xform_state.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/io/io.h"
#include "platform/kernel/io/sat_read.h"
#include "tests/files/doc_roundtrip.h"
#include "tests/main/compact_switch.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/platform/kernel/io/outside_readers.h"

namespace torvex::test {
namespace {

// The kernel blocks of a saved document, each as its bytes (header and payload), in
// the order they stand; in the text encoding they are lines of hexadecimal digits.
std::vector<std::string> KernelBlockBytes(const std::string& file, short type) {
    const bool text = type == FILETYPE_NATIVE_TEXT;
    const std::string tag = text ? "54564B42" : "TVKB";
    std::vector<std::string> blocks;
    size_t at = file.find(tag);
    while (at != std::string::npos) {
        std::string block;
        size_t wanted = tvk::kBlockHeaderSize;
        size_t i = at;
        while (block.size() < wanted && i < file.size()) {
            const auto digit = [&](size_t k) { return std::isxdigit(static_cast<unsigned char>(file[k])); };
            if (text && std::isspace(static_cast<unsigned char>(file[i]))) {
                ++i;
                continue;
            }
            if (!text) {
                block.push_back(file[i++]);
            } else if (i + 1 < file.size() && digit(i) && digit(i + 1)) {
                block.push_back(static_cast<char>(std::stoi(file.substr(i, 2), nullptr, 16)));
                i += 2;
            } else {
                break;
            }
            // The header read: the payload length follows the tag and the version.
            if (block.size() == tvk::kBlockHeaderSize) {
                for (size_t k = 6; k < 10; ++k)
                    wanted += static_cast<size_t>(static_cast<uint8_t>(block[k])) << (8 * (9 - k));
            }
        }
        blocks.push_back(block);
        at = file.find(tag, i);
    }
    return blocks;
}

// One entity as a model shows it: its header, links, points and, for a solid, its
// defining data; and for whatever carries a body, that body's measures and ids.
struct Row {
    std::string header;  // type, subtype, id, hidden and delete state, name
    std::vector<std::string> links;
    std::vector<Pt3D> points;
    std::string fields;  // a solid's defining data
    bool carries = false, body = false;
    double volume = 0;
    int faces = 0, edges = 0;
    std::vector<tvk::Id> faceIds, edgeIds;
};

std::string Describe(const Row& r) {
    std::ostringstream out;
    out << r.header << " fields {" << r.fields << "} links";
    for (const std::string& l : r.links)
        out << " [" << l << "]";
    out << " points " << r.points.size();
    if (r.carries)
        out << " body " << r.body << " volume " << r.volume << " faces " << r.faces << " edges " << r.edges;
    return out.str();
}

std::string FieldsOf(SolidClass& s) {
    std::ostringstream out;
    out.precision(17);
    const SolidData& d = s.data;
    out << "S " << d.S1 << ' ' << d.S2 << ' ' << d.S3 << ' ' << d.S4 << ' ' << d.S5 << ' ' << d.S6;
    out << " D " << d.D1 << ' ' << d.D2 << ' ' << d.D3 << ' ' << d.D4 << ' ' << d.D5 << ' ' << d.D6 << ' '
        << d.D7 << ' ' << d.D8 << ' ' << d.D9 << ' ' << d.D10;
    out << " L " << d.L1 << ' ' << d.L2 << " I " << d.I1 << ' ' << d.I2;
    for (const Pt3D* p : {&d.XAxis, &d.YAxis, &d.P1, &d.P2, &d.P3, &d.P4})
        out << " (" << p->x << ' ' << p->y << ' ' << p->z << ')';
    out << " refs " << s.RefFace1() << ' ' << s.RefFace2() << " suppress " << int(s.SuppressState());
    out << " blends " << (d.BlendEdges ? d.BlendEdges->size() : 0);
    if (d.BlendEdges)
        for (const BlendEdgeRec& r : *d.BlendEdges)
            out << " <" << r.EdgeId << '>';
    out << " edge ids";
    for (int32_t id : d.EdgeIds)
        out << ' ' << id;
    out << " face ids";
    for (int32_t id : s.FaceIds())
        out << ' ' << id;
    out << " colours " << d.FaceColors.size();
    return out.str();
}

// The live entities of the model. A solid without its body (one that a compact
// save left to be rebuilt) is rebuilt first, as drawing it does.
std::vector<Row> Look(EntListClass* model) {
    std::vector<Row> rows;
    for (EntData* e : Entities(model)) {
        if (e->Flags().DeleteState() != ENT_LIVE)
            continue;
        SolidClass* solid = solid_Of(e);
        if (solid != nullptr && !solid->Body())
            solid->Update();
        Row r;
        std::ostringstream header;
        header << "entity " << e->Type() << '/' << int(e->IsSubType()) << " id " << e->GetId() << " hidden "
               << int(e->Flags().hiddenState) << " delete " << int(e->Flags().deleteState) << " name '"
               << (e->Name() != nullptr ? e->Name() : "") << "'";
        r.header = header.str();
        for (const LinkRecord* l = e->LinkHead(); l != nullptr; l = l->next)
            r.links.push_back(std::to_string(l->type) + " " + std::to_string(l->role) + " " +
                              std::to_string(l->state) + " " +
                              std::to_string(l->other != nullptr ? l->other->GetId() : -1));
        for (int32_t i = 0; i < e->AllocatedPts(); ++i)
            r.points.push_back(e->AccessPts(ENT_PTS_START)[i]);
        if (solid != nullptr)
            r.fields = FieldsOf(*solid);
        r.carries = GEI_CarriesBody(e);
        const KernelObject object = GEI_GetBody(e);
        if (r.carries && object) {
            const tvk::Body& b = *object.body;
            r.body = true;
            r.faces = b.faceCount();
            r.edges = b.edgeCount();
            r.faceIds = b.faceIds();
            r.edgeIds = b.edgeIds();
            if (b.kind() == tvk::BodyKind::solid)
                tvk::preciseVolume(b, r.volume);
        }
        rows.push_back(r);
    }
    return rows;
}

void ExpectSame(const std::vector<Row>& want, const std::vector<Row>& got) {
    ASSERT_EQ(got.size(), want.size()) << "entities";
    for (size_t i = 0; i < want.size(); ++i) {
        const Row& w = want[i];
        const Row& g = got[i];
        SCOPED_TRACE("entity " + std::to_string(i) + ": " + Describe(w));
        EXPECT_EQ(g.header, w.header);
        EXPECT_EQ(g.links, w.links);
        EXPECT_EQ(g.points, w.points);
        EXPECT_EQ(g.fields, w.fields);
        EXPECT_EQ(g.body, w.body);
        EXPECT_NEAR(g.volume, w.volume, 1e-9 * std::max(1.0, std::abs(w.volume)));
        EXPECT_EQ(g.faces, w.faces);
        EXPECT_EQ(g.edges, w.edges);
        EXPECT_EQ(g.faceIds, w.faceIds);
        EXPECT_EQ(g.edgeIds, w.edgeIds);
    }
}

// The edge of a body between two vertices at these points; -1 when there is none.
int EdgeBetween(const tvk::Body& b, const Pt3D& p, const Pt3D& q) {
    auto at = [](const tvk::Point3& v, const Pt3D& w) {
        return std::abs(v.x - w.x) + std::abs(v.y - w.y) + std::abs(v.z - w.z) < 1e-6;
    };
    for (int e = 0; e < b.edgeCount(); ++e) {
        const auto ends = b.edgeVertices(e);
        const tvk::Point3 a = b.vertexPoint(ends[0]), c = b.vertexPoint(ends[1]);
        if ((at(a, p) && at(c, q)) || (at(a, q) && at(c, p)))
            return e;
    }
    return -1;
}

// The planar face of a body whose outward normal is n and whose plane passes
// through p; tvk::kNoId when there is none.
tvk::Id PlanarFace(const tvk::Body& b, const Pt3D& n, const Pt3D& p) {
    for (int f = 0; f < b.faceCount(); ++f) {
        Pt3D m;
        tvk::PlanarProperties props;
        if (GEI_PlanarFaceNormal(b, f, &m) && (m - n).Length() < 1e-9 &&
            tvk::planarProperties(b, f, props).ok() &&
            std::abs((Pt3D(props.centroid.x, props.centroid.y, props.centroid.z) - p) * n) < 1e-9)
            return b.faceId(f);
    }
    return tvk::kNoId;
}

class SolidRoundTrip : public ProgramDocFixture {
  public:
    // ---- making the model as the tools do ----

    int16_t CurrentLayer() const { return document->layers->GetCurrentIndex(); }
    // An entity of the model, on the current layer.
    template <typename T>
    T* Put(T* entity) {
        entity->Flags().layer = document->layers->GetCurrentIndex();
        EXPECT_TRUE(document->model->Append(entity));
        return entity;
    }
    // An entity the tool hides behind what it made (a feature's parent, an anchor).
    template <typename T>
    static T* Hidden(T* entity) {
        entity->Flags().hiddenState = 1;
        return entity;
    }
    // The solid, built, as a tool keeps it.
    static SolidClass* Built(SolidClass* solid) {
        EXPECT_EQ(solid->Update(), 1) << "subtype " << int(solid->IsSubType());
        EXPECT_TRUE(solid->Body()) << "subtype " << int(solid->IsSubType());
        return solid;
    }
    // A feature of `subType` on the parent (linked as its history), in the model,
    // the parent hidden behind it; `inputs` links its other inputs before the build.
    SolidClass* Feature(SolidClass* feature, SolidClass* parent, uint8_t linkType,
                        const std::function<void(SolidClass&)>& inputs = nullptr) {
        link_Add(parent, feature, linkType, 0, LINK_STATE_HISTORY);
        if (inputs)
            inputs(*feature);
        Put(feature);
        Built(feature);
        Hidden(parent);
        return feature;
    }
    SolidClass* Feature(uint8_t subType, SolidClass* parent, uint8_t linkType,
                        const std::function<void(SolidClass&)>& inputs = nullptr) {
        auto* feature = new SolidClass();
        feature->SetSubType(subType);
        return Feature(feature, parent, linkType, inputs);
    }
    // A primitive, built by its constructor.
    SolidClass* Primitive(SolidClass* solid) {
        EXPECT_TRUE(solid->Body()) << "subtype " << int(solid->IsSubType());
        return Put(solid);
    }
    // A curve of the model, updated.
    template <typename T>
    T* Curve(T* curve) {
        curve->Update();
        return Put(curve);
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) { return new LineClass(&a, &b); }
    // The closed outline of the points, as lines.
    std::vector<CurveClass*> Outline(const std::vector<Pt3D>& corners) {
        std::vector<CurveClass*> lines;
        for (size_t i = 0; i < corners.size(); ++i)
            lines.push_back(Line(corners[i], corners[(i + 1) % corners.size()]));
        return lines;
    }
    // The region a profile tool covers closed curves with: a hidden planar surface
    // joined from the curves, which are in the model too, and linked to them.
    ASurfClass* Region(const std::vector<CurveClass*>& curves) {
        kelList list;
        for (CurveClass* c : curves) {
            Curve(c);
            list.Add(c);
        }
        auto* region = new ASurfClass();
        region->SetSubType(ASURF_PLANAR_REGION);
        region->SetConstructionKind(10);
        int status = 0;
        EXPECT_TRUE(curve_ChainJoin(&list, region, &status, false));
        EXPECT_TRUE(GEI_GetBody(region));
        // The region follows the curves it was made from.
        for (CurveClass* c : curves)
            link_Add(c, region, LINK_PROFILE, 0, LINK_STATE_NORMAL);
        return Put(Hidden(region));
    }
    // A solid made from its inputs alone (a profile solid, a skin, a pipe).
    SolidClass* Made(uint8_t subType, const std::function<void(SolidClass&)>& inputs) {
        auto* solid = new SolidClass();
        solid->SetSubType(subType);
        inputs(*solid);
        Put(solid);
        return Built(solid);
    }
    // A Boolean result of the target and the tool (200 union, 201 subtract, 202
    // intersect), both hidden behind it.
    SolidClass* Boolean(uint8_t subType, SolidClass* target, SolidClass* tool) {
        const uint8_t link = subType == 200   ? LINK_SOLID_UNION
                             : subType == 201 ? LINK_SOLID_SUBTRACT
                                              : LINK_SOLID_INTERSECT;
        auto* result = new SolidClass();
        result->SetSubType(subType);
        link_Add(target, result, link, 0, LINK_STATE_HISTORY);
        link_Add(tool, result, link, 0, LINK_STATE_NORMAL);
        Put(result);
        Built(result);
        Hidden(target);
        Hidden(tool);
        return result;
    }
    // A hole of the kind (212 plain, 213 counterbored, 214 countersunk) through
    // the parent at the location on its face, with the hole tool's default values
    // (radius 0.5; counterbore 0.75 across, 0.25 deep; countersink 0.75 at 45
    // degrees) unless given, and the anchor point the tool makes for it.
    SolidClass* Hole(SolidClass* parent, uint8_t kind, const Pt3D& at, double radius = 0.5,
                     double second = 0.75, double third = 0) {
        auto* hole = new HoleClass(kind, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND);
        hole->data.D1 = radius;
        hole->data.D2 = 0.5;
        hole->data.D9 = 0.5;
        if (kind == solidsub::holeStep) {
            hole->data.D4 = second;
            hole->data.D5 = third != 0 ? third : 0.25;
        } else if (kind == solidsub::holeCone) {
            hole->data.D4 = second;
            hole->data.D5 = third != 0 ? third : 45;
        }
        hole->AssignPts(&at, 1);
        link_Add(parent, hole, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
        Put(hole);
        PointClass* anchor = Put(Hidden(new PointClass(&at)));
        link_Add(anchor, hole, LINK_FEATURE_POINT, 0, LINK_STATE_REFERENCE);
        Built(hole);
        Hidden(parent);
        return hole;
    }
    // A round (235) or chamfer (211) of the parent's edge between two points.
    SolidClass* Blend(SolidClass* parent, uint8_t subType, const Pt3D& p, const Pt3D& q, double value) {
        auto* blend = new BlendSolidClass();
        blend->SetSubType(subType);
        const tvk::Body& b = *parent->Body();
        const int e = EdgeBetween(b, p, q);
        EXPECT_GE(e, 0) << "no edge between the points";
        if (e >= 0) {
            const std::vector<int> faces = b.edgeFaces(e);
            blend->SetEdgeBlend(b.edgeId(e), b.faceId(faces[0]), b.faceId(faces[1]), value, 0);
        }
        blend->data.D1 = value;
        return Feature(blend, parent, LINK_SOLID_FILLET);
    }

    // ---- saving and opening ----

  protected:
    bool Open(const std::string& path, short type) {
        DOC_BindDocument(nullptr);
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
        messages.clear();
        return DOC_ImportNative(SpecOf(path), type, DOC_READ_OPEN) == 1;
    }
    short Save(const std::string& path, short type) {
        messages.clear();
        return DOC_SaveNative(SpecOf(path), type, DOC_SAVE_AS);
    }

    // The model made, saved in each encoding with compact saving on and off,
    // opened, saved and opened again: the same rows each time, no message, and
    // the two saves of what was opened the same bytes.
    void ExpectRoundTrips(const std::string& name) {
        const std::string first = dir.file(name + ".made");
        ASSERT_EQ(Save(first, FILETYPE_NATIVE), 1);
        ExpectOpenedRoundTrips(name, first, FILETYPE_NATIVE, Look(document->model.get()));
    }
    // The document at the path, of the type, opens to `made` (described by Look);
    // saved in each encoding with compact saving on and off it opens to the same
    // rows, twice, with no message.
    void ExpectOpenedRoundTrips(const std::string& name, const std::string& first, short firstType,
                                const std::vector<Row>& made) {
        ASSERT_FALSE(made.empty());
        CompactSwitch filing(acis_Services());
        AcisServicesScope scope(&filing);
        for (bool compact : {true, false}) {
            for (short type : kDocEncodings) {
                filing.compact = compact;
                SCOPED_TRACE(name + (compact ? ", compact, " : ", full, ") + EncodingName(type));
                ASSERT_TRUE(Open(first, firstType)) << (messages.empty() ? "" : messages.back());
                for (int round = 1; round <= 2; ++round) {
                    SCOPED_TRACE("round " + std::to_string(round));
                    const std::string next = dir.file(name + "." + std::to_string(round));
                    ASSERT_EQ(Save(next, type), 1) << (messages.empty() ? "" : messages.back());
                    ASSERT_TRUE(Open(next, type)) << (messages.empty() ? "" : messages.back());
                    EXPECT_TRUE(messages.empty()) << messages.front();
                    ExpectSame(made, Look(document->model.get()));
                }
                // Saved once more, what was opened gives back the same bytes, kernel data
                // included (the first round saved what the input left to be rebuilt).
                const std::string last = dir.file(name + ".3");
                ASSERT_EQ(Save(last, type), 1) << (messages.empty() ? "" : messages.back());
                EXPECT_TRUE(SlurpFile(dir.file(name + ".2")) == SlurpFile(last))
                    << "the third save differs from the second";
            }
        }
    }
};

// ---- the table ----

struct Case {
    const char* name;
    std::function<void(SolidRoundTrip&)> make;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SolidsTheToolsMake : public SolidRoundTrip, public ::testing::WithParamInterface<Case> {};

const Pt3D kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// A block 20 x 20 x 5: x and y from -10 to 10, z from 0 to 5.
SolidClass* Plate(SolidRoundTrip& t) {
    return t.Primitive(new BlockClass(Pt3D(), 20, 20, 5));
}

// The countersunk block a new user makes: a cylinder subtracted from a block, a
// countersunk hole whose wall breaks out through the side at x = 10, the far top
// edge rounded and a side edge chamfered.
void CountersunkBlock(SolidRoundTrip& t) {
    SolidClass* plate = Plate(t);
    SolidClass* cylinder = t.Primitive(new CylinderClass(Pt3D(-5, -5, -1), 1.5, 1.5, 7));
    SolidClass* cut = t.Boolean(201, plate, cylinder);
    SolidClass* hole = t.Hole(cut, solidsub::holeCone, Pt3D(9.75, 0, 5), 0.5, 1.5);
    SolidClass* round = t.Blend(hole, GEI_EDGE_BLEND, Pt3D(-10, -10, 5), Pt3D(-10, 10, 5), 0.5);
    t.Blend(round, GEI_CHAMFER_KINDS, Pt3D(10, -10, 0), Pt3D(10, -10, 5), 0.5);
}

const Case kCases[] = {
    {"countersunk block", CountersunkBlock},
    {"spheres",
     [](SolidRoundTrip& t) {
         t.Primitive(new SphereClass(Pt3D(), 1));
         t.Primitive(SphereClass::FromOffset(Pt3D(5, 0, 0), Pt3D(6, 0, 0)));
         t.Primitive(SphereClass::FromCorners(Pt3D(10, 0, 0), Pt3D(12, 2, 0)));
     }},
    {"slab",
     [](SolidRoundTrip& t) {
         t.Primitive(new SlabClass({Pt3D(), Pt3D(3, 0, 0), Pt3D(3, 2, 0)}, 1, 5));
     }},
    {"blocks",
     [](SolidRoundTrip& t) {
         t.Primitive(new BlockClass(Pt3D(), 1, 2, 3));
         t.Primitive(new BlockClass(Pt3D(5, 0, 0), Pt3D(5, 0, 2), 1, 1));
         t.Primitive(new BlockClass(Pt3D(10, 0, 0), Pt3D(11, 1, 0), 1, kX, kY));
     }},
    {"pyramids",
     [](SolidRoundTrip& t) {
         t.Primitive(new PyramidClass(Pt3D(), 1, 1, 5));
         t.Primitive(new PyramidClass(Pt3D(5, 0, 0), Pt3D(5, 0, 1), 1, 5));
         t.Primitive(new PyramidClass(Pt3D(10, 0, 0), Pt3D(11, 1, 0), 1, kX, kY, 5));
     }},
    {"prisms",
     [](SolidRoundTrip& t) {
         t.Primitive(new PrismClass(Pt3D(), 1, 1, 6));
         t.Primitive(new PrismClass(Pt3D(5, 0, 0), Pt3D(5, 0, 1), 1, 6));
         t.Primitive(new PrismClass(Pt3D(10, 0, 0), Pt3D(11, 1, 0), 1, kX, kY, 6));
     }},
    {"cylinders",
     [](SolidRoundTrip& t) {
         t.Primitive(new CylinderClass(Pt3D(), 1, 1, 1));
         t.Primitive(new CylinderClass(Pt3D(5, 0, 0), Pt3D(5, 0, 1), 1, 0.5));
         t.Primitive(new CylinderClass(Pt3D(10, 0, 0), Pt3D(11, 1, 0), 1, kX, kY));
     }},
    {"tori",
     [](SolidRoundTrip& t) {
         t.Primitive(new TorusClass(Pt3D(), 1, 0.25));
         t.Primitive(new TorusClass(Pt3D(5, 0, 0), Pt3D(6, 0, 0)));
         t.Primitive(new TorusClass(Pt3D(10, 0, 0), Pt3D(14, 4, 0), 1, kX, kY));
     }},
    {"cones",
     [](SolidRoundTrip& t) {
         t.Primitive(new ConeClass(Pt3D(), 1, 1));
         t.Primitive(new ConeClass(Pt3D(5, 0, 0), Pt3D(5, 0, 1), 1));
         t.Primitive(new ConeClass(Pt3D(10, 0, 0), Pt3D(11, 1, 0), 1, kX, kY));
     }},
    {"ellipsoids",
     [](SolidRoundTrip& t) {
         const Pt3D frame[3] = {kX, kY, kZ};
         t.Primitive(new EllipsoidClass(Pt3D(), 1, 2, 3));
         t.Primitive(new EllipsoidClass(Pt3D(1, 0, 0), Pt3D(5, 0, 0), 1, 1));
         t.Primitive(new EllipsoidClass(Pt3D(10, 0, 0), Pt3D(12, 2, 0), Pt3D(12, 2, 2), frame));
     }},
    {"union, subtract and intersect",
     [](SolidRoundTrip& t) {
         for (uint8_t sub : {200, 201, 202}) {
             const double x = 30.0 * (sub - 200);
             SolidClass* block = t.Primitive(new BlockClass(Pt3D(x, 0, 0), 4, 4, 2));
             SolidClass* cylinder = t.Primitive(new CylinderClass(Pt3D(x + 2, 0, -1), 1, 1, 4));
             t.Boolean(sub, block, cylinder);
         }
     }},
    {"holes",
     [](SolidRoundTrip& t) {
         SolidClass* plain = t.Hole(Plate(t), solidsub::holePlain, Pt3D(-5, -5, 5));
         SolidClass* bored = t.Hole(plain, solidsub::holeStep, Pt3D(0, 0, 5));
         SolidClass* sunk = t.Hole(bored, solidsub::holeCone, Pt3D(5, 5, 5));
         // Breaking out through the side at y = -10.
         t.Hole(sunk, solidsub::holeCone, Pt3D(0, -9.7, 5), 0.5, 1.2);
     }},
    {"extrusion of a circle",
     [](SolidRoundTrip& t) {
         ASurfClass* region = t.Region({new CircleClass(Pt3D(), 2.0)});
         t.Made(4, [&](SolidClass& s) {
             s.data.D1 = 3;
             s.data.D7 = 1;
             link_Add(region, &s, LINK_SOLID_EXTRUDE_VEC, 0, LINK_STATE_NORMAL);
         });
     }},
    {"drafted extrusion of an outline",
     [](SolidRoundTrip& t) {
         ASurfClass* region = t.Region(t.Outline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}));
         t.Made(4, [&](SolidClass& s) {
             s.data.D1 = 2;
             s.data.D2 = 5;
             s.data.D7 = 1;
             link_Add(region, &s, LINK_SOLID_EXTRUDE_VEC, 0, LINK_STATE_NORMAL);
         });
     }},
    {"thin extrusion of an open chain",
     [](SolidRoundTrip& t) {
         LineClass* a = t.Curve(t.Line({0, 0, 0}, {4, 0, 0}));
         LineClass* b = t.Curve(t.Line({4, 0, 0}, {4, 3, 0}));
         t.Made(241, [&](SolidClass& s) {
             s.data.D1 = 2;
             s.data.D2 = 0.2;
             s.data.D7 = 2;
             s.data.S1 = 1;
             link_Add(a, &s, LINK_SOLID_THIN, 0, LINK_STATE_NORMAL);
             link_Add(b, &s, LINK_SOLID_THIN, 0, LINK_STATE_NORMAL);
         });
     }},
    {"lathes, whole and part",
     [](SolidRoundTrip& t) {
         for (double angle : {360.0, 270.0}) {
             const double y = angle == 360 ? 0 : 10;
             ASurfClass* region = t.Region(t.Outline({{2, y, 0}, {3, y, 0}, {3, y, 1}, {2, y, 1}}));
             LineClass* axis = t.Curve(t.Line({0, y, 0}, {0, y, 1}));
             t.Made(1, [&](SolidClass& s) {
                 s.data.D1 = angle;
                 link_Add(region, &s, LINK_SOLID_LATHE_AXIS, 0, LINK_STATE_NORMAL);
                 link_Add(axis, &s, LINK_SOLID_LATHE_AXIS, 0, LINK_STATE_NORMAL);
             });
         }
     }},
    {"sweep along a path",
     [](SolidRoundTrip& t) {
         ASurfClass* region = t.Region({new CircleClass(Pt3D(), 0.5)});
         LineClass* path = t.Curve(t.Line({0, 0, 0}, {0, 0, 5}));
         t.Made(3, [&](SolidClass& s) {
             s.data.S1 = 3;
             s.data.S2 = 1;
             link_Add(region, &s, LINK_SOLID_SWEEP_PATH, 0, LINK_STATE_NORMAL);
             link_Add(path, &s, LINK_SOLID_SWEEP_PATH, 0, LINK_STATE_NORMAL);
         });
     }},
    {"pipes, solid and hollow",
     [](SolidRoundTrip& t) {
         for (double inner : {0.0, 0.25}) {
             LineClass* path = t.Curve(t.Line({0, 4 * inner, 0}, {5, 4 * inner, 0}));
             t.Made(217, [&](SolidClass& s) {
                 s.data.D1 = 0.5;
                 s.data.D2 = inner;
                 link_Add(path, &s, LINK_SOLID_PIPE, 0, LINK_STATE_NORMAL);
             });
         }
     }},
    {"cutout and add-on",
     [](SolidRoundTrip& t) {
         SolidClass* plate = Plate(t);
         ASurfClass* pocket = t.Region({new CircleClass(Pt3D(0, 0, 5), 2.0)});
         SolidClass* cut = t.Feature(218, plate, LINK_SOLID_CUTOUT, [&](SolidClass& s) {
             s.data.S1 = 4;
             s.data.D1 = 2;
             s.data.D7 = -1;
             s.data.L1 = -1;
             link_Add(pocket, &s, LINK_SOLID_CUTOUT, 0, LINK_STATE_NORMAL);
         });
         ASurfClass* pad = t.Region({new CircleClass(Pt3D(5, 5, 5), 1.0)});
         t.Feature(219, cut, LINK_SOLID_ADDON, [&](SolidClass& s) {
             s.data.S1 = 4;
             s.data.D1 = 2;
             s.data.D7 = 1;
             s.data.L1 = -1;
             link_Add(pad, &s, LINK_SOLID_ADDON, 0, LINK_STATE_NORMAL);
         });
     }},
    {"bosses",
     [](SolidRoundTrip& t) {
         SolidClass* on = Plate(t);
         for (const Pt3D& at : {Pt3D(3, 3, 5), Pt3D(-4, 2, 5)}) {
             auto* boss = new SolidClass();
             boss->SetSubType(215);
             boss->data.D1 = 1;
             boss->data.D2 = 2;
             boss->data.D3 = at.x > 0 ? 0.25 : 0;  // the first with a fillet at its foot
             boss->AssignPts(&at, 1);
             PointClass* anchor = t.Put(SolidRoundTrip::Hidden(new PointClass(&at)));
             on = t.Feature(boss, on, LINK_SOLID_BOSS, [&](SolidClass& s) {
                 link_Add(anchor, &s, LINK_FEATURE_POINT, 0, LINK_STATE_REFERENCE);
             });
         }
     }},
    {"shell and draft",
     [](SolidRoundTrip& t) {
         SolidClass* block = t.Primitive(new BlockClass(Pt3D(), 4, 3, 2));
         auto* shell = new ShellSolidClass();
         shell->SetSubType(230);
         shell->data.D1 = 0.25;
         shell->SetFaceThickness(PlanarFace(*block->Body(), kZ, Pt3D(0, 0, 2)), 0, 0);
         t.Feature(shell, block, LINK_SOLID_SHELL);
         SolidClass* other = t.Primitive(new BlockClass(Pt3D(10, 0, 0), 4, 3, 2));
         auto* draft = new TaperSolidClass();
         draft->SetSubType(231);
         draft->SetFaceRecord(PlanarFace(*other->Body(), kX, Pt3D(12, 0, 1)), 0, 4.0);
         draft->SetFaceRecord(PlanarFace(*other->Body(), -kX, Pt3D(8, 0, 1)), 0, 4.0);
         const Pt3D root(10, 0, -1);
         draft->AssignPts(&root, 1);
         draft->data.XAxis = kZ;
         t.Feature(draft, other, LINK_SOLID_TAPER);
     }},
    {"thickened sheet",
     [](SolidRoundTrip& t) {
         ASurfClass* sheet = t.Region(t.Outline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}));
         sheet->Flags().hiddenState = 0;
         t.Made(242, [&](SolidClass& s) {
             s.data.D1 = 0.5;
             s.data.L1 = -1;
             link_Add(sheet, &s, LINK_SOLID_THICKEN, 0, LINK_STATE_NORMAL);
         });
     }},
    {"split by a solid",
     [](SolidRoundTrip& t) {
         SolidClass* block = t.Primitive(new BlockClass(Pt3D(), 4, 4, 2));
         SolidClass* cutter = t.Primitive(new BlockClass(Pt3D(2, 0, -1), 2, 6, 4));
         ASSERT_EQ(soltool_SplitSolid(block, nullptr, nullptr, cutter), 1);
     }},
    {"skin of two sections",
     [](SolidRoundTrip& t) {
         CircleClass* low = t.Curve(new CircleClass(Pt3D(0, 0, 0), 2.0));
         CircleClass* high = t.Curve(new CircleClass(Pt3D(0, 0, 4), 1.0));
         t.Made(224, [&](SolidClass& s) {
             link_Add(low, &s, LINK_SOLID_SECTION, 0, LINK_STATE_NORMAL);
             link_Add(high, &s, LINK_SOLID_SECTION, 0, LINK_STATE_NORMAL);
         });
     }},
    {"face pattern of a boss",
     [](SolidRoundTrip& t) {
         SolidClass* plate = Plate(t);
         auto* boss = new SolidClass();
         boss->SetSubType(215);
         boss->data.D1 = 1;
         boss->data.D2 = 2;
         const Pt3D at(-6, -6, 5);
         boss->AssignPts(&at, 1);
         PointClass* anchor = t.Put(SolidRoundTrip::Hidden(new PointClass(&at)));
         t.Feature(boss, plate, LINK_SOLID_BOSS,
                   [&](SolidClass& s) { link_Add(anchor, &s, LINK_FEATURE_POINT, 0, LINK_STATE_REFERENCE); });
         // The boss's own faces, patterned three along X by the linear duplicate's values.
         std::vector<int32_t> faces;
         for (tvk::Id id : boss->Body()->faceIds())
             if (plate->Body()->findFace(id) < 0)
                 faces.push_back(id);
         ASSERT_FALSE(faces.empty());
         xform_ResetState();
         gXForm.facesActive = true;
         gXForm.faceOwner = boss;
         gXForm.faceIds = faces;
         gXForm.firstFaceId = faces.front();
         LinearDupValues v;
         v.numCols = 3;
         v.deltaCol = {5, 0, 0};
         v.numRows = 1;
         v.deltaRow = {0, 5, 0};
         SolidClass* pattern = xform_NewFacePattern(xform_LinearPattern(v));
         pattern->Flags().layer = t.CurrentLayer();
         ASSERT_EQ(xform_FinishFacePattern(pattern), 1);
         SolidRoundTrip::Hidden(boss);
         xform_ResetState();
     }},
    {"assembly mate",
     [](SolidRoundTrip& t) {
         SolidClass* a = t.Primitive(new BlockClass(Pt3D(10, 0, 0), 2, 2, 2));
         SolidClass* b = t.Primitive(new BlockClass(Pt3D(0, 0, 0), 4, 4, 1));
         AsmSetup setup;
         setup.kind = ASSEMBLY_MATE;
         setup.first.id = PlanarFace(*a->Body(), -kZ, Pt3D(10, 0, 0));
         setup.second.id = PlanarFace(*b->Body(), kZ, Pt3D(0, 0, 1));
         SolidClass* assembly = assemblytool_Create(a, b, setup, "Mate", false);
         ASSERT_NE(assembly, nullptr);
         assembly->Flags().layer = t.CurrentLayer();
     }},
    {"round and chamfer of a block",
     [](SolidRoundTrip& t) {
         SolidClass* plate = Plate(t);
         SolidClass* round = t.Blend(plate, GEI_EDGE_BLEND, Pt3D(-10, -10, 5), Pt3D(10, -10, 5), 1);
         t.Blend(round, GEI_CHAMFER_KINDS, Pt3D(-10, 10, 5), Pt3D(10, 10, 5), 1);
     }},
    // ---- stacked as a user stacks them ----
    {"extruded outline, cut out, holed and rounded",
     [](SolidRoundTrip& t) {
         ASurfClass* region = t.Region(t.Outline({{-6, -4, 0}, {6, -4, 0}, {6, 4, 0}, {-6, 4, 0}}));
         SolidClass* bar = t.Made(4, [&](SolidClass& s) {
             s.data.D1 = 3;
             s.data.D7 = 1;
             link_Add(region, &s, LINK_SOLID_EXTRUDE_VEC, 0, LINK_STATE_NORMAL);
         });
         ASurfClass* pocket = t.Region({new CircleClass(Pt3D(-3, 0, 3), 1.5)});
         SolidClass* cut = t.Feature(218, bar, LINK_SOLID_CUTOUT, [&](SolidClass& s) {
             s.data.S1 = 4;
             s.data.D1 = 1;
             s.data.D7 = -1;
             s.data.L1 = -1;
             link_Add(pocket, &s, LINK_SOLID_CUTOUT, 0, LINK_STATE_NORMAL);
         });
         SolidClass* holed = t.Hole(cut, solidsub::holeStep, Pt3D(3, 0, 3));
         t.Blend(holed, GEI_EDGE_BLEND, Pt3D(-6, -4, 3), Pt3D(6, -4, 3), 0.5);
     }},
    {"united, holed and chamfered",
     [](SolidRoundTrip& t) {
         SolidClass* base = t.Primitive(new BlockClass(Pt3D(), 8, 8, 2));
         SolidClass* post = t.Primitive(new CylinderClass(Pt3D(0, 0, 2), 2, 2, 3));
         SolidClass* joined = t.Boolean(200, base, post);
         SolidClass* holed = t.Hole(joined, solidsub::holePlain, Pt3D(0, 0, 5));
         t.Blend(holed, GEI_CHAMFER_KINDS, Pt3D(-4, -4, 2), Pt3D(4, -4, 2), 0.5);
     }},
    {"holed plate split in two",
     [](SolidRoundTrip& t) {
         SolidClass* holed = t.Hole(Plate(t), solidsub::holeCone, Pt3D(-5, 0, 5));
         SolidClass* cutter = t.Primitive(new BlockClass(Pt3D(5, 0, -1), 10, 30, 7));
         ASSERT_EQ(soltool_SplitSolid(holed, nullptr, nullptr, cutter), 1);
     }},
    {"holed block mated onto a plate",
     [](SolidRoundTrip& t) {
         SolidClass* block = t.Primitive(new BlockClass(Pt3D(20, 0, 0), 4, 4, 2));
         SolidClass* holed = t.Hole(block, solidsub::holePlain, Pt3D(20, 0, 2));
         SolidClass* plate = Plate(t);
         AsmSetup setup;
         setup.kind = ASSEMBLY_MATE;
         setup.first.id = PlanarFace(*holed->Body(), -kZ, Pt3D(20, 0, 0));
         setup.second.id = PlanarFace(*plate->Body(), kZ, Pt3D(0, 0, 5));
         SolidClass* assembly = assemblytool_Create(holed, plate, setup, "Mate", false);
         ASSERT_NE(assembly, nullptr);
         assembly->Flags().layer = t.CurrentLayer();
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, SolidsTheToolsMake, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             std::string name = p.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST_P(SolidsTheToolsMake, SaveAndOpenToTheSameModel) {
    GetParam().make(*this);
    ASSERT_FALSE(HasFailure()) << "the model could not be made";
    ExpectRoundTrips("model");
}

// Every solid rebuilt and saved with every body, in either encoding: opened and
// saved again, the document gives back the same bytes, kernel data included
// (OpenCASCADE's reader rounds directions and coordinates it reads, so a body
// written again anew would differ in last bits).
TEST_P(SolidsTheToolsMake, RegeneratedBodiesComeBackToTheSameBytes) {
    GetParam().make(*this);
    ASSERT_FALSE(HasFailure()) << "the model could not be made";
    for (EntData* e : Entities(document->model.get()))
        if (SolidClass* s = solid_Of(e); s != nullptr && e->Flags().DeleteState() == ENT_LIVE)
            s->Update();
    CompactSwitch filing(acis_Services());
    AcisServicesScope scope(&filing);
    filing.compact = false;
    // Both saves of the regenerated model first: opening one replaces it.
    for (short type : kDocEncodings)
        ASSERT_EQ(Save(dir.file(std::string("regenerated.") + EncodingName(type)), type), 1);
    for (short type : kDocEncodings) {
        SCOPED_TRACE(EncodingName(type));
        const std::string made = dir.file(std::string("regenerated.") + EncodingName(type));
        ASSERT_TRUE(Open(made, type));
        Look(document->model.get());  // drawn, as the document is when it opens
        const std::string again = dir.file("regenerated.again");
        ASSERT_EQ(Save(again, type), 1);
        const std::vector<std::string> before = KernelBlockBytes(SlurpFile(made), type);
        const std::vector<std::string> after = KernelBlockBytes(SlurpFile(again), type);
        ASSERT_EQ(after.size(), before.size());
        EXPECT_FALSE(before.empty());
        for (size_t k = 0; k < before.size(); ++k)
            EXPECT_TRUE(before[k] == after[k]) << "kernel block " << k << " differs";
        EXPECT_TRUE(SlurpFile(made) == SlurpFile(again)) << "a save of what was opened differs";
    }
}

// ---- damaged kernel data ----

// The offsets at which the kernel blocks of a saved document start (their tag,
// in hexadecimal digits in the text encoding).
std::vector<size_t> KernelBlocks(const std::string& bytes, short type) {
    const std::string tag = type == FILETYPE_NATIVE_TEXT ? "54564B42" : "TVKB";
    std::vector<size_t> at;
    for (size_t i = bytes.find(tag); i != std::string::npos; i = bytes.find(tag, i + 1))
        at.push_back(i);
    return at;
}

// One byte inside the block's payload changed, as a disk or a transfer may change
// it: the block's checksum no longer holds (in the text encoding one hexadecimal
// digit becomes another).
std::string Flipped(std::string bytes, size_t blockAt, short type) {
    if (type == FILETYPE_NATIVE_TEXT) {
        size_t at = blockAt + 2 * tvk::kBlockHeaderSize + 80;
        while (at < bytes.size() && !std::isxdigit(static_cast<unsigned char>(bytes[at])))
            ++at;
        if (at < bytes.size())
            bytes[at] = bytes[at] == '0' ? '1' : '0';
    } else {
        bytes[blockAt + tvk::kBlockHeaderSize + 40] ^= 0x55;
    }
    return bytes;
}

// Every kernel block of a saved countersunk block damaged in turn: the document
// opens, one message names the solid whose kernel data was lost and says it was
// rebuilt, and the model is the one saved; saved again, it opens with no message
// to the same model. A block that is not ours at all refuses the document and
// leaves the open one as it was.
TEST_F(SolidRoundTrip, DamagedKernelBlocksAreRebuiltAndSaidSo) {
    CountersunkBlock(*this);
    const std::vector<Row> made = Look(document->model.get());
    CompactSwitch filing(acis_Services());
    AcisServicesScope scope(&filing);
    for (bool compact : {true, false}) {
        for (short type : kDocEncodings) {
            filing.compact = compact;
            SCOPED_TRACE(std::string(compact ? "compact, " : "full, ") + EncodingName(type));
            // Every body made (an open left the compact ones to be rebuilt).
            ExpectSame(made, Look(document->model.get()));
            const std::string saved = dir.file("saved");
            ASSERT_EQ(Save(saved, type), 1);
            const std::string original = SlurpFile(saved);
            const std::vector<size_t> blocks = KernelBlocks(original, type);
            // Compact saving keeps the body of the end of the chain only; full saving every body.
            ASSERT_EQ(blocks.size(), compact ? 1u : 6u);
            for (size_t k = 0; k < blocks.size(); ++k) {
                SCOPED_TRACE("block " + std::to_string(k));
                const std::string damaged = dir.file("damaged");
                SpillFile(damaged, Flipped(original, blocks[k], type));
                ASSERT_TRUE(Open(damaged, type)) << (messages.empty() ? "" : messages.back());
                ASSERT_EQ(messages.size(), 1u) << "the open says nothing of the lost kernel data";
                EXPECT_NE(messages[0].find("could not be read: 1."), std::string::npos) << messages[0];
                EXPECT_NE(messages[0].find("rebuilt from their defining data"), std::string::npos)
                    << messages[0];
                ExpectSame(made, Look(document->model.get()));
                // Saved again, the document carries every kernel block it had.
                const std::string again = dir.file("again");
                ASSERT_EQ(Save(again, type), 1);
                EXPECT_EQ(KernelBlocks(SlurpFile(again), type).size(), blocks.size());
                ASSERT_TRUE(Open(again, type));
                EXPECT_TRUE(messages.empty()) << messages.front();
                ExpectSame(made, Look(document->model.get()));
            }
            // Not one of our blocks: nothing to step over, the document is refused.
            std::string foreign = original;
            foreign.replace(blocks[0], type == FILETYPE_NATIVE_TEXT ? 8 : 4,
                            type == FILETYPE_NATIVE_TEXT ? "41434953" : "ACIS");
            SpillFile(dir.file("foreign"), foreign);
            const std::vector<Row> open = Look(document->model.get());
            messages.clear();
            EXPECT_NE(DOC_ImportNative(SpecOf(dir.file("foreign")), type, DOC_READ_OPEN), 1);
            EXPECT_EQ(messages.size(), 1u);
            ExpectSame(open, Look(document->model.get()));
            ASSERT_TRUE(Open(saved, type));
        }
    }
}

// A plain solid sewn from a mesh has nothing to be rebuilt from: with its kernel
// block damaged it is kept without a body, the message says so, and a save keeps
// the solid, which opens again (without a body, and without a message).
TEST_F(SolidRoundTrip, ASolidThatCannotBeRebuiltIsKeptAndSaidSo) {
    auto* plain = new SolidClass();
    plain->SetSubType(solidsub::plain);
    const DPt3D vertices[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const DPt3D normals[1] = {{0, 0, 1}};
    const int32_t corners[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    MeshFacet facets[4];
    for (int i = 0; i < 4; ++i) {
        facets[i].point0 = corners[i][0];
        facets[i].point1 = corners[i][1];
        facets[i].point2 = corners[i][2];
        facets[i].normal0 = facets[i].normal1 = facets[i].normal2 = 0;
    }
    MeshClass source(facets, 4, vertices, 4, normals, 1);
    ASSERT_EQ(GEI_MeshToBody(&source, plain), GEI_MESH_SOLID);
    ASSERT_EQ(plain->Update(), 1);
    Put(plain);
    // A block, whose kernel data a compact save does not even write.
    Primitive(new BlockClass(Pt3D(5, 0, 0), 1, 2, 3));
    for (short type : kDocEncodings) {
        SCOPED_TRACE(EncodingName(type));
        const std::string saved = dir.file("plain");
        ASSERT_EQ(Save(saved, type), 1);
        const std::string original = SlurpFile(saved);
        const std::vector<size_t> blocks = KernelBlocks(original, type);
        ASSERT_EQ(blocks.size(), 1u);
        SpillFile(dir.file("damaged"), Flipped(original, blocks[0], type));
        ASSERT_TRUE(Open(dir.file("damaged"), type));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("could not be rebuilt: 1."), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find("kept without a body"), std::string::npos) << messages[0];
        std::vector<Row> rows = Look(document->model.get());
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_FALSE(rows[0].body);
        EXPECT_TRUE(rows[1].body);
        // Saved, the solid is still there, and still there opened again.
        ASSERT_EQ(Save(dir.file("kept"), type), 1);
        ASSERT_TRUE(Open(dir.file("kept"), type));
        EXPECT_TRUE(messages.empty()) << messages.front();
        const std::vector<Row> kept = Look(document->model.get());
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(kept[0].header, rows[0].header);
        EXPECT_FALSE(kept[0].body);
        EXPECT_EQ(kept[1].header, rows[1].header);
        EXPECT_NEAR(kept[1].volume, 6.0, 1e-9);
        ASSERT_TRUE(Open(saved, type));
    }
}

// A body that a reader would refuse (placed beyond the model's range) is not
// written: the save is done, one message names the solid, and the document opens
// without a message to the solid rebuilt from its defining data; the solid beside
// it keeps its stored body.
TEST_F(SolidRoundTrip, ABodyAReaderWouldRefuseIsNotStoredAndTheSaveSaysWhich) {
    SolidClass* block = Primitive(new BlockClass(Pt3D(), 1, 2, 3));
    block->SetName("FarBlock");
    Primitive(new CylinderClass(Pt3D(5, 0, 0), 1, 1, 2));
    const tvk::OpResult far = tvk::locateBody(*block->Body(), tvk::translation({2e15, 0, 0}));
    ASSERT_TRUE(far.ok());
    GEI_SetBody(block, KernelObject::OfBody(far.body));
    CompactSwitch filing(acis_Services());
    AcisServicesScope scope(&filing);
    filing.compact = false;
    for (short type : kDocEncodings) {
        SCOPED_TRACE(EncodingName(type));
        const std::string saved = dir.file("far");
        ASSERT_EQ(Save(saved, type), 1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("could not be stored: FarBlock."), std::string::npos) << messages[0];
        EXPECT_EQ(KernelBlocks(SlurpFile(saved), type).size(), 1u) << "the cylinder's body is stored";
        ASSERT_TRUE(Open(saved, type)) << (messages.empty() ? "" : messages.back());
        EXPECT_TRUE(messages.empty()) << messages.front();
        const std::vector<Row> rows = Look(document->model.get());
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_NEAR(rows[0].volume, 6.0, 1e-9) << "rebuilt where its defining data puts it";
        EXPECT_NEAR(rows[1].volume, 2 * std::numbers::pi, 1e-9);
        // The open document is the one saved, with the far body replaced again.
        block = nullptr;
        for (EntData* e : Entities(document->model.get()))
            if (e->Name() != nullptr && std::string(e->Name()) == "FarBlock")
                block = solid_Of(e);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->Body());
        GEI_SetBody(block, KernelObject::OfBody(
                               tvk::locateBody(*block->Body(), tvk::translation({2e15, 0, 0})).body));
    }
}

// ---- records kept as they came ----

// The bytes of a solid's own record as a binary document keeps them (after the
// block's length slot).
std::vector<unsigned char> RecordBytes(SolidClass& solid) {
    FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    f = FIO_OpenWriteStream(f, FIO_MODE_BINARY_DOC);
    EXPECT_NE(f, nullptr);
    const long start = std::ftell(f);
    solid.WriteData(f, FIO_MODE_BINARY_DOC, 10);
    const long end = std::ftell(f);
    std::vector<unsigned char> bytes(static_cast<size_t>(end - start - 4));
    std::fseek(f, start + 4, SEEK_SET);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    FIO_Close(f, FIO_MODE_BINARY_DOC);
    return bytes;
}

// The generic records of the model standing for solids: their bytes.
std::vector<std::vector<unsigned char>> KeptSolids(EntListClass* model) {
    std::vector<std::vector<unsigned char>> kept;
    for (EntData* e : Entities(model))
        if (const auto* g = dynamic_cast<const GenericClass*>(e);
            g != nullptr && g->RememberedType() == ENT_SOLID)
            kept.push_back(g->Bytes());
    return kept;
}

// A solid record the document keeps as a generic record stays kept, byte for
// byte, through any number of saves in either encoding, in any order: whether
// its bytes are a record the solid reader would read (a cone) or start with a
// version it does not know, also one whose hexadecimal form in the text encoding
// starts with a digit other than 0 or with a letter. Two saves in a row in the
// same encoding give the same file.
TEST_F(SolidRoundTrip, KeptSolidRecordsStayKeptByteForByte) {
    ConeClass cone(Pt3D(), 1, 1);
    const std::vector<unsigned char> readable = RecordBytes(cone);
    auto withVersion = [&](uint16_t version) {
        std::vector<unsigned char> bytes = readable;
        bytes[0] = static_cast<unsigned char>(version >> 8);
        bytes[1] = static_cast<unsigned char>(version);
        return bytes;
    };
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"a readable cone", readable},
        {"version 18", withVersion(18)},
        {"version 0x1234", withVersion(0x1234)},
        {"version -3", withVersion(0xFFFD)},
    };
    for (const auto& c : cases) {
        for (short first : kDocEncodings) {
            SCOPED_TRACE(std::string(c.what) + ", first saved as " + EncodingName(first));
            DOC_BindDocument(nullptr);
            document = std::make_unique<DocModel>();
            DOC_BindDocument(document.get());
            auto* kept = new GenericClass();
            kept->SetStandsFor(ENT_SOLID, c.bytes);
            Put(kept);
            Primitive(new BlockClass(Pt3D(5, 0, 0), 1, 2, 3));
            std::string path = dir.file("kept.0");
            ASSERT_EQ(Save(path, first), 1);
            int n = 0;
            // Every open finds the record kept with its bytes; every save is of what was opened.
            const short other = first == FILETYPE_NATIVE ? FILETYPE_NATIVE_TEXT : FILETYPE_NATIVE;
            short opened = first;
            for (short type : {first, first, other, other, first, other}) {
                SCOPED_TRACE("save " + std::to_string(n + 1) + " as " + EncodingName(type));
                ASSERT_TRUE(Open(path, opened)) << (messages.empty() ? "" : messages.back());
                EXPECT_EQ(KeptSolids(document->model.get()),
                          std::vector<std::vector<unsigned char>>{c.bytes});
                const std::string next = dir.file("kept." + std::to_string(++n));
                ASSERT_EQ(Save(next, type), 1) << (messages.empty() ? "" : messages.back());
                if (type == opened)
                    EXPECT_TRUE(SlurpFile(next) == SlurpFile(path)) << "the same save twice differs";
                path = next;
                opened = type;
            }
            ASSERT_TRUE(Open(path, opened)) << (messages.empty() ? "" : messages.back());
            EXPECT_EQ(KeptSolids(document->model.get()), std::vector<std::vector<unsigned char>>{c.bytes});
        }
    }
}

// The Edit menu's messages, kept.
class RecordingClip : public ClipServices {
  public:
    std::vector<std::string> shown;
    bool MessageBox(int16_t, const std::string& text, const std::string&) override {
        shown.push_back(text);
        return true;
    }
    // The master text of the not-rebuilt message (the test has no string table).
    std::string Text(uint32_t id) override {
        return id == 3789 ? "These could not be rebuilt: %s. They stay marked." : "T" + std::to_string(id);
    }
};

// A solid that cannot be rebuilt (a plain solid whose kernel block was damaged,
// a block of no height) stays marked for regeneration, also after it was drawn;
// Edit > Regenerate fails, saying which solid it could not rebuild, and the
// solid stays marked; the mark is saved and the document opens with it again.
// A solid that can be rebuilt is, and Regenerate then has nothing to say.
TEST_F(SolidRoundTrip, ASolidThatCannotBeRebuiltStaysMarkedThroughRegenerateAndSave) {
    RecordingClip clip;
    ClipServices* before = &clip_Services();
    clip_SetServices(&clip);
    const DPt3D vertices[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const DPt3D normals[1] = {{0, 0, 1}};
    const int32_t corners[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    MeshFacet facets[4];
    for (int i = 0; i < 4; ++i) {
        facets[i].point0 = corners[i][0];
        facets[i].point1 = corners[i][1];
        facets[i].point2 = corners[i][2];
        facets[i].normal0 = facets[i].normal1 = facets[i].normal2 = 0;
    }
    MeshClass source(facets, 4, vertices, 4, normals, 1);
    auto* plain = new SolidClass();
    plain->SetSubType(solidsub::plain);
    ASSERT_EQ(GEI_MeshToBody(&source, plain), GEI_MESH_SOLID);
    ASSERT_EQ(plain->Update(), 1);
    plain->SetName("Sewn");
    Put(plain);
    // A block of no height has no body to build.
    SolidClass* flat = Put(new BlockClass(Pt3D(5, 0, 0), 1, 2, 0));
    flat->SetName("Flat");
    EXPECT_FALSE(flat->Body());
    EXPECT_EQ(flat->Flags().NeedsRegen(), 1) << "a failed build without a body stays marked";
    Primitive(new BlockClass(Pt3D(10, 0, 0), 1, 2, 3))->SetName("Sound");
    auto marked = [this] {
        std::vector<std::string> names;
        for (EntData* e : Entities(document->model.get()))
            if (e->Flags().NeedsRegen() != 0)
                names.push_back(e->Name() != nullptr ? e->Name() : "");
        return names;
    };
    for (short type : kDocEncodings) {
        SCOPED_TRACE(EncodingName(type));
        const std::string saved = dir.file("marked");
        ASSERT_EQ(Save(saved, type), 1);
        const std::vector<size_t> blocks = KernelBlocks(SlurpFile(saved), type);
        ASSERT_EQ(blocks.size(), 1u) << "the plain solid's body";
        SpillFile(dir.file("damaged"), Flipped(SlurpFile(saved), blocks[0], type));
        ASSERT_TRUE(Open(dir.file("damaged"), type));
        EXPECT_EQ(marked(), (std::vector<std::string>{"Sewn", "Flat"}));
        Look(document->model.get());  // drawn: the solids without a body are tried again
        EXPECT_EQ(marked(), (std::vector<std::string>{"Sewn", "Flat"}));
        clip.shown.clear();
        edit_RegenerateCommand();
        ASSERT_EQ(clip.shown.size(), 1u);
        EXPECT_NE(clip.shown[0].find("could not be rebuilt: Sewn, Flat."), std::string::npos)
            << clip.shown[0];
        EXPECT_EQ(marked(), (std::vector<std::string>{"Sewn", "Flat"}));
        // The marks are saved: the flat block is marked by its record alone.
        ASSERT_EQ(Save(dir.file("again"), type), 1);
        ASSERT_TRUE(Open(dir.file("again"), type));
        EXPECT_EQ(marked(), (std::vector<std::string>{"Sewn", "Flat"}));
        ASSERT_TRUE(Open(saved, type));
    }
    // Once the block has a height, Regenerate rebuilds it and says nothing of it.
    SolidClass* block = nullptr;
    for (EntData* e : Entities(document->model.get()))
        if (e->Name() != nullptr && std::string(e->Name()) == "Flat")
            block = solid_Of(e);
    ASSERT_NE(block, nullptr);
    block->data.D3 = 1;
    clip.shown.clear();
    edit_RegenerateCommand();
    EXPECT_TRUE(clip.shown.empty()) << clip.shown.front();
    EXPECT_TRUE(block->Body());
    EXPECT_TRUE(marked().empty());
    clip_SetServices(before);
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

// The surfaces skinned through sampled sections and a solid two-rail sweep, under
// the program's wiring: saved compact (no kernel data kept) in each encoding and
// opened, every one rebuilds from its links (a regeneration of each) with the
// faces it had.
TEST_F(SolidRoundTrip, SectionSurfacesAndATwoRailSweepRebuildFromACompactDocument) {
    LineClass* rail1 = Curve(Line({0, 0, 0}, {0, 0, 10}));
    LineClass* rail2 = Curve(Line({4, 0, 0}, {4, 0, 10}));
    const Pt3D bowPoints[3] = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}};
    LineClass* bow = Curve(new LineClass(bowPoints, 3));
    LineClass* across = Curve(Line({0, 0, 0}, {4, 0, 0}));
    const Pt3D squarePoints[5] = {{-1, -1, 20}, {1, -1, 20}, {1, 1, 20}, {-1, 1, 20}, {-1, -1, 20}};
    LineClass* square = Curve(new LineClass(squarePoints, 5));
    LineClass* path = Curve(Line({0, 0, 20}, {0, 0, 28}));
    LineClass* slant = Curve(Line({11, 0, 0}, {12, 0, 2}));
    LineClass* axis = Curve(Line({10, 0, -1}, {10, 0, 5}));
    LineClass* low = Curve(Line({-10, 1, 0}, {10, 1, 0}));
    LineClass* high = Curve(Line({-10, -1, 0}, {10, -1, 0}));
    CircleClass* ring = Curve(new CircleClass(Pt3D(-10, 0, 0), 1.0));
    struct Kind {
        const char* name;
        uint8_t subtype;
        uint8_t link;
        std::vector<EntData*> parents;
        int16_t option1;
        double param1;
    } kinds[] = {
        {"a profile swept along a path", 31, LINK_SWEEP_SURF, {square, path}, 0, 0},
        {"a revolution about an axis curve", 24, LINK_SOR_SURF, {slant, axis}, 0, 90},
        {"two rails, sampled", 23, LINK_SWEEP_SURF, {rail1, rail2, bow}, 0, 0},
        {"two rails, one straight profile", 23, LINK_SWEEP_SURF, {rail1, rail2, across}, 1, 0},
        {"two rails, several profiles", 23, LINK_SWEEP_SURF, {rail1, rail2, bow}, 3, 0},
        {"a tube", 32, LINK_TUBE_SURF, {path}, 0, 1.5},
    };
    for (const Kind& k : kinds) {
        auto* s = new ASurfClass();
        s->SetSubType(k.subtype);
        s->fields.ShortParam1 = k.option1;
        s->fields.Param[0] = k.param1;
        for (EntData* p : k.parents)
            link_Add(p, s, k.link, 0, LINK_STATE_NORMAL);
        Put(s);
        ASSERT_EQ(s->Update(), 1) << k.name;
    }
    auto* sweep = new SolidClass();
    sweep->SetSubType(245);
    for (EntData* p : {static_cast<EntData*>(low), static_cast<EntData*>(high), static_cast<EntData*>(ring)})
        link_Add(p, sweep, LINK_SOLID_2RAIL_SWEEP, 0, LINK_STATE_NORMAL);
    Put(sweep);
    Built(sweep);

    // What each built thing is: its kind and face count, in model order.
    auto faces = [&](bool rebuild) {
        std::vector<std::pair<int, int>> out;
        for (EntData* e : Entities(document->model.get())) {
            if (e->Type() != ENT_ASURF && e->Type() != ENT_SOLID)
                continue;
            if (rebuild)
                EXPECT_EQ(e->Update(), 1) << "subtype " << int(e->IsSubType());
            const KernelObject body = GEI_GetBody(e);
            out.emplace_back(e->IsSubType(), body ? body.body->faceCount() : -1);
        }
        return out;
    };
    const std::vector<std::pair<int, int>> made = faces(false);
    ASSERT_EQ(made.size(), std::size(kinds) + 1);
    EXPECT_EQ(made.back(), (std::pair<int, int>{245, 3})) << "the tube's side and its caps";
    CompactSwitch filing(acis_Services());
    AcisServicesScope scope(&filing);
    filing.compact = true;
    for (short type : kDocEncodings) {
        SCOPED_TRACE(EncodingName(type));
        const std::string saved = dir.file(std::string("sections.") + std::to_string(type));
        ASSERT_EQ(Save(saved, type), 1) << (messages.empty() ? "" : messages.back());
        ASSERT_TRUE(Open(saved, type)) << (messages.empty() ? "" : messages.back());
        EXPECT_EQ(faces(true), made);
        ASSERT_EQ(Save(saved, type), 1) << "saved again from what was opened";
    }
}

// A document of primitives saved compact opens with solids that have no body
// until they are drawn; exported straight away, STEP, IGES and SAT files
// still hold every solid, each of its own volume.
TEST_F(SolidRoundTrip, ExportsOfADocumentJustOpenedHoldItsUnbuiltSolids) {
    Primitive(new BlockClass(Pt3D(), 1, 2, 3));
    Primitive(new SphereClass(Pt3D(5, 0, 0), 1));
    CompactSwitch filing(acis_Services());
    AcisServicesScope scope(&filing);
    filing.compact = true;
    const std::string saved = dir.file("primitives.tk");
    ASSERT_EQ(Save(saved, FILETYPE_NATIVE), 1) << (messages.empty() ? "" : messages.back());
    ASSERT_TRUE(Open(saved, FILETYPE_NATIVE)) << (messages.empty() ? "" : messages.back());
    int unbuilt = 0;
    for (EntData* e : Entities(document->model.get()))
        if (SolidClass* solid = solid_Of(e); solid != nullptr && !solid->Body())
            ++unbuilt;
    ASSERT_EQ(unbuilt, 2) << "the solids wait to be built when first drawn";

    const std::string step = dir.file("opened.stp");
    ASSERT_EQ(STEP_Export(SpecOf(step), 2, nullptr), 1) << (messages.empty() ? "" : messages.back());
    const outside::StepContent read = outside::ReadStep(step, "INCH");
    ASSERT_TRUE(read.read);
    ASSERT_EQ(read.volumes.size(), 2u);
    EXPECT_NEAR(read.volumes[0], 6, 1e-6);
    EXPECT_NEAR(read.volumes[1], 4 * std::numbers::pi / 3, 1e-3);

    const std::string iges = dir.file("opened.igs");
    ASSERT_EQ(foreign_Port().IGES_Export(SpecOf(iges), 2, nullptr), 1)
        << (messages.empty() ? "" : messages.back());
    EXPECT_GE(outside::ReadIges(iges).roots, 2);

    const std::string sat = dir.file("opened.sat");
    kelSATFilterC filter(nullptr, nullptr, "*.SAT");
    filter.scopeFlag = 0;
    ASSERT_EQ(filter.Export(SpecOf(sat)), 1) << (messages.empty() ? "" : messages.back());
    const std::string text = ReadFileBytes(sat);
    std::vector<tvk::BodyPtr> bodies;
    double units = 0;
    std::vector<std::string> notes;
    EXPECT_TRUE(tvk::readSat(text.data(), text.size(), bodies, units, notes).ok());
    EXPECT_EQ(bodies.size(), 2u);
}

// Every kind of surface built from its parents, saved compact (bodies left out, each
// rebuilt on open) and reopened in each encoding: the same kinds in the same order,
// each with its face count and area; surfaces built on surfaces (an offset, a fillet,
// bends, a draft, a tangent cover, a blend and a law cover on picked sheet edges) come
// back after their parents, and a clip cuts the reopened block that has no body yet.
TEST_F(SolidRoundTrip, EveryBuiltSurfaceKindRebuildsFromACompactDocument) {
    LineClass* slant = Curve(Line({1, 0, 0}, {2, 0, 2}));
    LineClass* path = Curve(Line({0, 0, 0}, {0, 0, 8}));
    const Pt3D squarePoints[5] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}};
    LineClass* square = Curve(new LineClass(squarePoints, 5));
    CircleClass* low = Curve(new CircleClass(Pt3D(20, 0, 0), 2.0));
    CircleClass* high = Curve(new CircleClass(Pt3D(20, 0, 5), 2.0));
    LineClass* a1 = Curve(Line({-2, 30, -2}, {2, 30, -2}));
    LineClass* a2 = Curve(Line({-2, 30, 2}, {2, 30, 2}));
    LineClass* b1 = Curve(Line({0, 28, -2}, {0, 32, -2}));
    LineClass* b2 = Curve(Line({0, 28, 2}, {0, 32, 2}));
    std::vector<EntData*> sides;
    const Pt3D corners[5] = {{40, 0, 0}, {41, 0, 0}, {41, 1, 0}, {40, 1, 0}, {40, 0, 0}};
    for (int i = 0; i < 4; ++i)
        sides.push_back(Curve(Line(corners[i], corners[i + 1])));
    LineClass* u0 = Curve(Line({50, 0, 0}, {52, 0, 0}));
    LineClass* u1 = Curve(Line({50, 3, 0}, {52, 3, 0}));
    LineClass* v0 = Curve(Line({50, 0, 0}, {50, 3, 0}));
    LineClass* v1 = Curve(Line({52, 0, 0}, {52, 3, 0}));
    LineClass* s1 = Curve(Line({60, 0, 0}, {70, 0, 0}));
    LineClass* s2 = Curve(Line({60, 1, 0}, {70, 1, 0}));
    LineClass* bendAxis = Curve(Line({65, 0.5, 0}, {66, 0.5, 0}));

    std::vector<ASurfClass*> made;
    auto surface = [&](uint8_t kind, uint8_t link, std::vector<EntData*> parents, double param0 = 0,
                       int16_t option1 = 0) {
        auto* s = new ASurfClass();
        s->SetSubType(kind);
        s->fields.Param[0] = param0;
        s->fields.ShortParam1 = option1;
        for (EntData* p : parents)
            link_Add(p, s, link, 0, LINK_STATE_NORMAL);
        made.push_back(s);
        return s;
    };
    ASurfClass* revolved = surface(SURF_REVOLVED, LINK_SOR_SURF, {slant}, 360);
    const Pt3D zAxis[2] = {{0, 0, 0}, {0, 0, 1}};
    revolved->AssignPts(zAxis, 2);
    ASurfClass* tube = surface(SURF_TUBE, LINK_TUBE_SURF, {path}, 1.5);
    ASurfClass* extruded = surface(SURF_EXTRUDED, LINK_SWEEP_SURF, {slant}, 4);
    extruded->fields.FirstAxis = {0, 0, 2};
    surface(SURF_SWEPT, LINK_SWEEP_SURF, {square, path});
    surface(SURF_SKINNED, LINK_SURFACE_SKIN, {low, high});
    ASurfClass* first = surface(SURF_RULED, LINK_RULED_SURF, {a1, a2});
    ASurfClass* second = surface(SURF_RULED, LINK_RULED_SURF, {b1, b2});
    surface(SURF_COVER, LINK_COONS_SURF, sides);
    surface(SURF_NET, LINK_SURFACE_NET, {u0, u1, v0, v1}, 0, 2);
    ASurfClass* strip = surface(SURF_RULED, LINK_RULED_SURF, {s1, s2});
    surface(SURF_OFFSET, LINK_SURFACE_OFFSET, {tube}, 0.5);
    ASurfClass* fillet = surface(SURF_FILLET, LINK_FILLET_SURF, {first, second}, 0.5);
    const Pt3D picks[2] = {{0.9, 31, 0.5}, {1.1, 31, -0.5}};
    fillet->AssignPts(picks, 2);
    ASurfClass* bent = surface(SURF_BEND_AXIS, LINK_SOLID_BEND, {strip, bendAxis}, 1.0, 1);
    bent->fields.SecondAxis = {0, 0, 1};
    bent->fields.Param[1] = 90.0;
    for (ASurfClass* s : made) {
        Put(s);
        ASSERT_EQ(s->Update(), 1) << "subtype " << int(s->IsSubType());
    }

    // The kinds that read edges of built sheets by id, or the solids of the model: each
    // is put in the model and built as it is made, its parents before it.
    auto built = [&](ASurfClass* s) {
        Put(s);
        EXPECT_EQ(s->Update(), 1) << "subtype " << int(s->IsSubType());
        return s;
    };
    // The id of the sheet's straight edge from a to b, or -1.
    auto edgeBetween = [](ASurfClass* sheet, const Pt3D& a, const Pt3D& b) -> double {
        const tvk::Body& body = *sheet->body.body;
        for (int i = 0; i < body.edgeCount(); ++i) {
            const tvk::Box3 box = tvk::boundingBox(*tvk::geom::edgeWire(body, i).body);
            const Pt3D low(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
            const Pt3D high(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
            if (Pt3D_Distance(Pt3D(box.min.x, box.min.y, box.min.z), low) < 1e-9 &&
                Pt3D_Distance(Pt3D(box.max.x, box.max.y, box.max.z), high) < 1e-9)
                return static_cast<double>(body.edgeIds()[static_cast<size_t>(i)]);
        }
        return -1;
    };
    auto sheet = [&](const Pt3D& a0, const Pt3D& a1, const Pt3D& b0, const Pt3D& b1) {
        return built(surface(SURF_RULED, LINK_RULED_SURF, {Curve(Line(a0, a1)), Curve(Line(b0, b1))}));
    };
    // The net of subtype 16: parents 1 and 2 the first family, 3 on the second (Option1 2).
    built(surface(SURF_POLY_NET, LINK_POLY_SURF,
                  {Curve(Line({100, 0, 0}, {102, 0, 0})), Curve(Line({100, 3, 0}, {102, 3, 0})),
                   Curve(Line({100, 0, 0}, {100, 3, 0})), Curve(Line({102, 0, 0}, {102, 3, 0}))},
                  0, 2));
    // A draft 2 long at 30 degrees from the strip's edge y = 0.
    ASurfClass* draft = surface(SURF_DRAFT, LINK_TANGENT_SURF, {strip}, 2.0);
    draft->fields.Param[4] = edgeBetween(strip, {60, 0, 0}, {70, 0, 0});
    draft->fields.Param[2] = 30;
    draft->fields.Param[6] = 1e-4;
    ASSERT_GT(draft->fields.Param[4], 0);
    built(draft);
    // A tangent cover of the square 110 .. 114 x 0 .. 4 whose sides x = 110 and y = 0
    // are edges of two sheets beside it, the far sides free lines rising to (114, 4, 1).
    ASurfClass* sheetA = sheet({110, 0, 0}, {110, 4, 0}, {108, 0, 0}, {108, 4, 0});
    ASurfClass* sheetB = sheet({110, 0, 0}, {114, 0, 0}, {110, -2, 0}, {114, -2, 0});
    ASurfClass* tangent = surface(
        SURF_TANGENT_COVER, LINK_COONS_SURF,
        {sheetA, sheetB, Curve(Line({114, 0, 0}, {114, 4, 1})), Curve(Line({114, 4, 1}, {110, 4, 0}))},
        edgeBetween(sheetA, {110, 0, 0}, {110, 4, 0}));
    tangent->fields.Param[1] = edgeBetween(sheetB, {110, 0, 0}, {114, 0, 0});
    tangent->fields.Param[5] = 10;
    ASSERT_GT(tangent->fields.Param[0], 0);
    ASSERT_GT(tangent->fields.Param[1], 0);
    built(tangent);
    // A branched skin: a trunk from y = 0 to y = 5, two branches on to y = 10.
    ASurfClass* branched =
        surface(SURF_BRANCHED, LINK_BRANCHED_SURF,
                {Curve(Line({120, 0, 0}, {130, 0, 0})), Curve(Line({120, 5, 0}, {130, 5, 0})),
                 Curve(Line({120, 10, 4}, {130, 10, 4})), Curve(Line({120, 10, -4}, {130, 10, -4}))},
                1.0, 2);
    branched->fields.ShortParam2 = 2;
    branched->fields.Param[1] = 1.0;
    built(branched);
    // A strip 10 long laid onto a circle of radius 10, up along z.
    ASurfClass* flat = sheet({140, 0, 0}, {150, 0, 0}, {140, 1, 0}, {150, 1, 0});
    CircleClass* round = Curve(new CircleClass(Pt3D(140, 10, 0), 10.0));
    ASurfClass* onCurve = surface(SURF_BEND_CURVE, LINK_SOLID_BEND, {flat, round});
    const Pt3D layOn[4] = {{140, 0, 0}, {150, 0, 0}, {0, 0, 0}, {0, 0, 1}};
    onCurve->AssignPts(layOn, 4);
    built(onCurve);
    // A clip plane z = 0 on, across a block 2 x 2 x 2 of the model.
    Primitive(new BlockClass(Pt3D(160, 0, -0.5), 2, 2, 2));
    SurfClass* plane = Put(plane_New({160, 0, 0}, {0, 0, 1}, 0));
    plane_SetClipping(*plane, 1);
    built(surface(SURF_CLIP, LINK_SURFACE_CLIP, {plane}));
    // A blend from the edge y = 1 of a sheet in z = 0 to the edge y = 3 of a sheet in
    // z = 2, leaving and reaching both tangentially.
    ASurfClass* lower = sheet({170, 0, 0}, {174, 0, 0}, {170, 1, 0}, {174, 1, 0});
    ASurfClass* upper = sheet({170, 3, 2}, {174, 3, 2}, {170, 4, 2}, {174, 4, 2});
    ASurfClass* blend = surface(SURF_BLEND, LINK_BLEND_SURF, {lower, upper}, 1.0);
    blend->fields.IntParam2 = 0;
    blend->fields.Param[1] = 1.0;
    blend->fields.Param[2] = edgeBetween(lower, {170, 1, 0}, {174, 1, 0});
    blend->fields.Param[3] = edgeBetween(upper, {170, 3, 2}, {174, 3, 2});
    ASSERT_GT(blend->fields.Param[2], 0);
    ASSERT_GT(blend->fields.Param[3], 0);
    built(blend);
    // A law cover lofting the rim of a disk of radius 2 to its apex 3 above the centre.
    ASurfClass* disk =
        built(surface(SURF_COVER, LINK_COONS_SURF, {Curve(new CircleClass(Pt3D(190, 0, 0), 2.0))}));
    ASurfClass* cone = surface(SURF_LAW_COVER, LINK_COONS_SURF, {disk});
    cone->fields.IntParam2 = static_cast<int32_t>(disk->body.body->edgeIds().front());
    const Pt3D apex(190, 0, 3);
    cone->AssignPts(&apex, 1);
    built(cone);

    // Each surface's kind, face count and area (to 1e-6 of it), in model order.
    struct Shape {
        int kind, faces;
        double area;
    };
    auto shapes = [&](bool rebuild) {
        std::vector<Shape> out;
        for (EntData* e : Entities(document->model.get())) {
            if (e->Type() != ENT_ASURF)
                continue;
            if (rebuild)
                EXPECT_EQ(e->Update(), 1) << "subtype " << int(e->IsSubType());
            const KernelObject body = GEI_GetBody(e);
            double area = -1;
            if (body)
                tvk::area(*body.body, area);
            out.push_back({e->IsSubType(), body ? body.body->faceCount() : -1, area});
        }
        return out;
    };
    const std::vector<Shape> before = shapes(false);
    ASSERT_EQ(before.size(), made.size());
    for (const Shape& b : before)
        EXPECT_GT(b.faces, 0) << "subtype " << b.kind;
    CompactSwitch filing(acis_Services());
    AcisServicesScope scope(&filing);
    filing.compact = true;
    for (short type : kDocEncodings) {
        SCOPED_TRACE(EncodingName(type));
        const std::string saved = dir.file(std::string("surfaces.") + std::to_string(type));
        ASSERT_EQ(Save(saved, type), 1) << (messages.empty() ? "" : messages.back());
        ASSERT_TRUE(Open(saved, type)) << (messages.empty() ? "" : messages.back());
        const std::vector<Shape> after = shapes(true);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].kind, before[i].kind) << i;
            EXPECT_EQ(after[i].faces, before[i].faces) << "subtype " << before[i].kind;
            EXPECT_NEAR(after[i].area, before[i].area, 1e-6 * before[i].area) << "subtype " << before[i].kind;
        }
    }
}

}  // namespace
}  // namespace torvex::test

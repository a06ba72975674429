// Documents of solids under the program's wiring: every primitive subtype and a
// plain solid made from a mesh, saved with "CompactFile" on (only the bodies
// that cannot be rebuilt travel) and off (every body travels) and opened again,
// come back as solids of the same subtypes, points, sizes, volumes and face and
// edge ids.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/features/body_routing.h"
#include "modeling/acis/features/mesh_bodies.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "platform/kernel/bodies/query.h"
#include "tests/main/compact_switch.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

class SolidDocuments : public ProgramDocFixture {
  protected:
    // Puts each entity in the document's model on the current layer.
    void AppendAll(const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            e->Flags().layer = document->layers->GetCurrentIndex();
            ASSERT_TRUE(document->model->Append(e));
        }
    }
    // Saves the document under the name and opens it again.
    void SaveAndOpen(const std::string& name, short type = FILETYPE_NATIVE) {
        ASSERT_EQ(DOC_SaveNative(Spec(name), type, DOC_SAVE), 1);
        ASSERT_EQ(DOC_ImportNative(Spec(name), type, DOC_READ_OPEN), 1)
            << (messages.empty() ? "" : messages.back());
    }
};

struct Seen {
    int sub;
    std::vector<Pt3D> points;
    double d1, volume;
    std::vector<tvk::Id> faces, edges;
};

std::vector<Seen> Look(EntListClass* model) {
    std::vector<Seen> seen;
    for (EntData* e : Entities(model)) {
        SolidClass* s = solid_Of(e);
        if (s == nullptr || s->Flags().DeleteState() != 0)
            continue;
        if (!s->Body())
            EXPECT_EQ(s->Update(), 1) << int(s->IsSubType());
        if (!s->Body())
            continue;
        Seen row{s->IsSubType(), {}, s->data.D1, 0, {}, {}};
        for (int32_t i = 0; i < s->NumDefPts(); ++i)
            row.points.push_back(s->RefPts(i));
        tvk::preciseVolume(*s->Body(), row.volume);
        row.faces = s->Body()->faceIds();
        row.edges = s->Body()->edgeIds();
        seen.push_back(row);
    }
    return seen;
}

// What the solids seen after opening share with those seen before saving: the
// subtypes, volumes and face ids, and the edge ids and the defining points
// and size where asked.
struct Compared {
    bool edges = true;
    bool points = false;
};

void ExpectSameSolids(const std::vector<Seen>& before, const std::vector<Seen>& after,
                      const std::string& name, Compared compared = {}) {
    ASSERT_EQ(after.size(), before.size()) << name;
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(name + " subtype " + std::to_string(before[i].sub));
        EXPECT_EQ(after[i].sub, before[i].sub);
        if (compared.points) {
            EXPECT_EQ(after[i].points, before[i].points);
            EXPECT_EQ(after[i].d1, before[i].d1);
        }
        EXPECT_NEAR(after[i].volume, before[i].volume, 1e-9 * before[i].volume);
        EXPECT_EQ(after[i].faces, before[i].faces);
        if (compared.edges)
            EXPECT_EQ(after[i].edges, before[i].edges);
    }
}

// The solid's feature built again from nothing on its opened parents comes
// back with the body's face ids and volume.
void ExpectRebuiltTheSame(SolidClass* s) {
    const tvk::BodyPtr kept = s->Body();
    GEI_DropBody(s);
    ASSERT_EQ(s->Update(), 1);
    EXPECT_EQ(s->Body()->faceIds(), kept->faceIds());
    double v0 = 0, v1 = 0;
    tvk::preciseVolume(*kept, v0);
    tvk::preciseVolume(*s->Body(), v1);
    EXPECT_NEAR(v1, v0, 1e-9 * v0);
}

TEST_F(SolidDocuments, EveryPrimitiveAndAMeshSolidComeBack) {
    const Pt3D X(1, 0, 0), Y(0, 1, 0), frame[3] = {X, Y, Pt3D(0, 0, 1)};
    std::vector<SolidClass*> made = {
        new SphereClass(Pt3D(), 1),
        SphereClass::FromOffset(Pt3D(), Pt3D(1, 0, 0)),
        SphereClass::FromCorners(Pt3D(), Pt3D(2, 2, 0)),
        new SlabClass({Pt3D(), Pt3D(1, 0, 0), Pt3D(1, 1, 0)}, 1, 0),
        new BlockClass(Pt3D(), 1, 2, 3),
        new BlockClass(Pt3D(), Pt3D(0, 0, 2), 1, 1),
        new BlockClass(Pt3D(), Pt3D(1, 1, 0), 1, X, Y),
        new PyramidClass(Pt3D(), 1, 1, 5),
        new PyramidClass(Pt3D(), Pt3D(0, 0, 1), 1, 5),
        new PyramidClass(Pt3D(), Pt3D(1, 1, 0), 1, X, Y, 5),
        new PrismClass(Pt3D(), 1, 1, 5),
        new PrismClass(Pt3D(), Pt3D(0, 0, 1), 1, 5),
        new PrismClass(Pt3D(), Pt3D(1, 1, 0), 1, X, Y, 5),
        new CylinderClass(Pt3D(), 1, 1, 1),
        new CylinderClass(Pt3D(), Pt3D(0, 0, 1), 1, 1),
        new CylinderClass(Pt3D(), Pt3D(1, 1, 0), 1, X, Y),
        new TorusClass(Pt3D(), 1, 0.25),
        new TorusClass(Pt3D(), Pt3D(1, 0, 0)),
        new TorusClass(Pt3D(), Pt3D(4, 4, 0), 1, X, Y),
        new ConeClass(Pt3D(), 1, 1),
        new ConeClass(Pt3D(), Pt3D(0, 0, 1), 1),
        new ConeClass(Pt3D(), Pt3D(1, 1, 0), 1, X, Y),
        new EllipsoidClass(Pt3D(), 1, 2, 3),
        new EllipsoidClass(Pt3D(1, 0, 0), Pt3D(), 1, 1),
        new EllipsoidClass(Pt3D(), Pt3D(2, 2, 0), Pt3D(2, 2, 2), frame),
    };
    // The facet mesh of a block, sewn into the body of a plain solid.
    auto* plain = new SolidClass();
    plain->SetSubType(solidsub::plain);
    const DPt3D vertices[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const DPt3D normals[1] = {{0, 0, 1}};
    const int32_t corners[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    MeshFacet facets[4];
    for (int i = 0; i < 4; ++i) {
        facets[i].point0 = corners[i][0], facets[i].point1 = corners[i][1], facets[i].point2 = corners[i][2];
        facets[i].normal0 = facets[i].normal1 = facets[i].normal2 = 0;
    }
    MeshClass source(facets, 4, vertices, 4, normals, 1);
    ASSERT_EQ(GEI_MeshToBody(&source, plain), GEI_MESH_SOLID);
    ASSERT_EQ(plain->Update(), 1);
    made.push_back(plain);
    for (SolidClass* s : made)
        ASSERT_TRUE(s->Body()) << int(s->IsSubType());
    ASSERT_NO_FATAL_FAILURE(AppendAll(std::vector<EntData*>(made.begin(), made.end())));
    const auto before = Look(document->model.get());
    ASSERT_EQ(before.size(), 26u);
    CompactSwitch filing(acis_Services());
    AcisServicesScope filingScope(&filing);
    for (bool compact : {true, false}) {
        for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
            filing.compact = compact;
            const std::string name = std::string(compact ? "compact_" : "full_") +
                                     (type == FILETYPE_NATIVE ? "solids.tx" : "solids.asc");
            ASSERT_NO_FATAL_FAILURE(SaveAndOpen(name, type));
            // What travelled: with "CompactFile" on only the mesh solid's body, off every body.
            for (EntData* e : Entities(document->model.get())) {
                const SolidClass* s = solid_Of(e);
                if (s != nullptr && s->Flags().DeleteState() == 0)
                    EXPECT_EQ(static_cast<bool>(s->Body()), !compact || s->IsSubType() == solidsub::plain)
                        << name << " subtype " << int(s->IsSubType());
            }
            ASSERT_NO_FATAL_FAILURE(
                ExpectSameSolids(before, Look(document->model.get()), name, {.points = true}));
        }
    }
}

TEST_F(SolidDocuments, ABlendedBlockComesBackWithItsIdsAndVolume) {
    // A block with two rounded edges, saved with and without its bodies: on opening, the
    // round is made again on the block's rebuilt body and every face and edge has its id.
    auto* block = new BlockClass(Pt3D(), 4, 3, 2);
    ASSERT_TRUE(block->Body());
    auto* round = new BlendSolidClass();
    round->SetSubType(GEI_EDGE_BLEND);
    const tvk::Body& b = *block->Body();
    for (int e : {0, 5}) {
        const std::vector<int> faces = b.edgeFaces(e);
        round->SetEdgeBlend(b.edgeId(e), b.faceId(faces[0]), b.faceId(faces[1]), 0.25, 0);
    }
    link_Add(block, round, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    ASSERT_EQ(round->Update(), 1);
    ASSERT_EQ(round->Body()->faceCount(), 8);
    ASSERT_NO_FATAL_FAILURE(AppendAll({block, round}));
    const auto before = Look(document->model.get());
    ASSERT_EQ(before.size(), 2u);
    CompactSwitch filing(acis_Services());
    AcisServicesScope filingScope(&filing);
    for (bool compact : {true, false}) {
        filing.compact = compact;
        const std::string name = compact ? "compact_round.tx" : "full_round.tx";
        ASSERT_NO_FATAL_FAILURE(SaveAndOpen(name));
        ASSERT_NO_FATAL_FAILURE(ExpectSameSolids(before, Look(document->model.get()), name));
        // The round rebuilt from its records on the opened block: over its read body, and
        // again from nothing, it comes back the same.
        SolidClass* opened = nullptr;
        for (EntData* e : Entities(document->model.get()))
            if (SolidClass* s = solid_Of(e); s != nullptr && s->IsSubType() == GEI_EDGE_BLEND)
                opened = s;
        ASSERT_NE(opened, nullptr);
        for (bool fromNothing : {false, true}) {
            if (fromNothing)
                GEI_DropBody(opened);
            ASSERT_EQ(opened->Update(), 1) << name;
            double volume = 0;
            tvk::preciseVolume(*opened->Body(), volume);
            EXPECT_NEAR(volume, before[1].volume, 1e-9 * volume) << name;
            EXPECT_EQ(opened->Body()->faceIds(), before[1].faces) << name << fromNothing;
            EXPECT_EQ(opened->Body()->edgeIds(), before[1].edges) << name << fromNothing;
        }
    }
}

TEST_F(SolidDocuments, ShelledAndDraftedBlocksComeBackRebuilt) {
    // A block hollowed with its top open and a block with two sides drafted, saved with and
    // without their bodies: on opening, both features are built again on the rebuilt
    // blocks, with the same volumes and ids.
    auto* block = new BlockClass(Pt3D(), 4, 3, 2);
    auto* other = new BlockClass(Pt3D(10, 0, 0), 4, 3, 2);
    ASSERT_TRUE(block->Body());
    ASSERT_TRUE(other->Body());
    auto planar = [](const tvk::Body& b, const Pt3D& n) {
        for (int f = 0; f < b.faceCount(); ++f) {
            Pt3D m;
            if (GEI_PlanarFaceNormal(b, f, &m) && (m - n).Length() < 1e-9)
                return b.faceId(f);
        }
        return tvk::kNoId;
    };
    auto* shell = new ShellSolidClass();
    shell->SetSubType(230);
    shell->data.D1 = 0.25;
    shell->SetFaceThickness(planar(*block->Body(), {0, 0, 1}), 0, 0);
    link_Add(block, shell, LINK_SOLID_SHELL, 0, LINK_STATE_HISTORY);
    ASSERT_EQ(shell->Update(), 1);
    auto* draft = new TaperSolidClass();
    draft->SetSubType(231);
    draft->SetFaceRecord(planar(*other->Body(), {1, 0, 0}), 0, 4.0);
    draft->SetFaceRecord(planar(*other->Body(), {-1, 0, 0}), 0, 4.0);
    const Pt3D root(10, 0, -1);
    draft->AssignPts(&root, 1);
    draft->data.XAxis = {0, 0, 1};
    link_Add(other, draft, LINK_SOLID_TAPER, 0, LINK_STATE_HISTORY);
    ASSERT_EQ(draft->Update(), 1);
    ASSERT_NO_FATAL_FAILURE(AppendAll({block, shell, other, draft}));
    const auto before = Look(document->model.get());
    ASSERT_EQ(before.size(), 4u);
    CompactSwitch filing(acis_Services());
    AcisServicesScope filingScope(&filing);
    for (bool compact : {true, false}) {
        filing.compact = compact;
        const std::string name = compact ? "compact_local.tx" : "full_local.tx";
        ASSERT_NO_FATAL_FAILURE(SaveAndOpen(name));
        ASSERT_NO_FATAL_FAILURE(ExpectSameSolids(before, Look(document->model.get()), name));
        // Each feature built again from nothing on the opened blocks comes back the same.
        for (EntData* e : Entities(document->model.get())) {
            SolidClass* s = solid_Of(e);
            if (s == nullptr || (s->IsSubType() != 230 && s->IsSubType() != 231))
                continue;
            SCOPED_TRACE(name);
            ASSERT_NO_FATAL_FAILURE(ExpectRebuiltTheSame(s));
        }
    }
}

TEST_F(SolidDocuments, ArraysLoftsAndShavesComeBackRebuilt) {
    // A polar array of a boss, a loft between two blocks and a block shaved by a line, saved
    // with and without their bodies: on opening each is built again from nothing on its
    // opened parents, with the same volume and ids.
    auto* plate = new BlockClass(Pt3D(0, 0, 0), 10, 10, 1);
    auto* boss = new BlockClass(Pt3D(3, 0, 0.5), 1, 1, 1);
    auto* high = new BlockClass(Pt3D(0, 0, 5), 10, 10, 1);
    auto* union_ = new SolidClass();
    union_->SetSubType(200);
    link_Add(plate, union_, LINK_SOLID_UNION, 0, LINK_STATE_NORMAL);
    link_Add(boss, union_, LINK_SOLID_UNION, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(union_->Update(), 1);
    auto* array = new SolidClass();
    array->SetSubType(209);
    link_Add(plate, array, LINK_SOLID_POLAR_ARRAY, 0, LINK_STATE_NORMAL);
    link_Add(union_, array, LINK_SOLID_POLAR_ARRAY, 0, LINK_STATE_NORMAL);
    array->AssignPts(std::vector<Pt3D>{{0, 0, 0}}.data(), 1);
    array->data.S1 = 6;
    array->data.D1 = 360;
    array->data.XAxis = {0, 0, 1};
    ASSERT_EQ(array->Update(), 1);
    auto faceAt = [](const SolidClass& solid, double z) {
        const tvk::Body& b = *solid.Body();
        for (int f = 0; f < b.faceCount(); ++f) {
            Pt3D n;
            tvk::Box3 box;
            if (GEI_PlanarFaceNormal(b, f, &n) && std::abs(n.z) > 0.5) {
                tvk::PlanarProperties p;
                if (tvk::planarProperties(b, f, p).ok() && std::abs(p.centroid.z - z) < 1e-9)
                    return b.faceId(f);
            }
        }
        return tvk::kNoId;
    };
    auto* loft = new SolidClass();
    loft->SetSubType(226);
    link_Add(plate, loft, LINK_SOLID_LOFT, 0, LINK_STATE_NORMAL);
    link_Add(high, loft, LINK_SOLID_LOFT, 0, LINK_STATE_NORMAL);
    loft->RefFace1() = faceAt(*plate, 1);
    loft->RefFace2() = faceAt(*high, 5);
    ASSERT_EQ(loft->Update(), 1);
    auto* line = new LineClass();
    line->AssignPts(std::vector<Pt3D>{{-9, 2, 5.5}, {9, 2, 5.5}}.data(), 2);
    auto* shave = new SolidClass();
    shave->SetSubType(228);
    link_Add(high, shave, LINK_SOLID_SHAVE, 0, LINK_STATE_NORMAL);
    link_Add(line, shave, LINK_SOLID_SHAVE, 0, LINK_STATE_NORMAL);
    shave->data.YAxis = {0, 0, 1};
    ASSERT_EQ(shave->Update(), 1);
    ASSERT_NO_FATAL_FAILURE(AppendAll({plate, boss, high, union_, array, loft, line, shave}));
    const auto before = Look(document->model.get());
    ASSERT_EQ(before.size(), 7u);
    CompactSwitch filing(acis_Services());
    AcisServicesScope filingScope(&filing);
    for (bool compact : {true, false}) {
        filing.compact = compact;
        const std::string name = compact ? "compact_bodies.tx" : "full_bodies.tx";
        ASSERT_NO_FATAL_FAILURE(SaveAndOpen(name));
        ASSERT_NO_FATAL_FAILURE(
            ExpectSameSolids(before, Look(document->model.get()), name, {.edges = false}));
        for (EntData* e : Entities(document->model.get())) {
            SolidClass* s = solid_Of(e);
            if (s == nullptr || !GEI_IsBodyFeatureSubtype(s->IsSubType()))
                continue;
            SCOPED_TRACE(name + " rebuilt " + std::to_string(s->IsSubType()));
            ASSERT_NO_FATAL_FAILURE(ExpectRebuiltTheSame(s));
        }
    }
}

}  // namespace
}  // namespace torvex::test

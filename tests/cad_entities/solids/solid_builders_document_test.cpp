// A block and a hole feature of three placements, and a block imprinted by a line, in a
// document under the program's wiring, saved with "CompactFile" on and off and opened
// again: each feature is rebuilt from its links on the opened block, over its read body
// and from nothing, with the volume and the face and edge ids it had (the imprint with
// its imprinted edges); a block with a deformed top likewise keeps its shape and ids.
#include <gtest/gtest.h>

#include <functional>

#include <numbers>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "tests/main/compact_switch.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

SolidClass* FindSolid(EntListClass* model, int subtype) {
    for (EntData* e : Entities(model))
        if (SolidClass* s = solid_Of(e); s != nullptr && s->IsSubType() == subtype)
            return s;
    return nullptr;
}

// Distances from points to the nearest face of a body.
std::vector<double> Distances(const tvk::Body& body, const std::vector<tvk::Point3>& probes) {
    std::vector<double> out;
    for (const tvk::Point3& p : probes) {
        tvk::ClosestPoint c;
        EXPECT_TRUE(tvk::closestPointOnFaces(body, p, -1, c).ok());
        out.push_back(c.distance);
    }
    return out;
}

class HoleDocuments : public ProgramDocFixture {
  protected:
    // Saves the document in both encodings with the "CompactFile" preference on and
    // off, opens each file and rebuilds its solid of the subtype twice, over the body it was read
    // with and from nothing; check looks at each rebuilt solid.
    void CheckReopened(const std::string& stem, int subtype, const std::function<void(SolidClass&)>& check) {
        CompactSwitch filing(acis_Services());
        AcisServicesScope filingScope(&filing);
        for (const auto& [compact, type] :
             {std::pair{true, FILETYPE_NATIVE}, std::pair{false, FILETYPE_NATIVE},
              std::pair{true, FILETYPE_NATIVE_TEXT}, std::pair{false, FILETYPE_NATIVE_TEXT}}) {
            filing.compact = compact;
            const std::string name =
                (compact ? "compact_" : "full_") + stem + (type == FILETYPE_NATIVE ? ".tx" : ".asc");
            ASSERT_EQ(DOC_SaveNative(Spec(name), type, DOC_SAVE), 1);
            ASSERT_EQ(DOC_ImportNative(Spec(name), type, DOC_READ_OPEN), 1)
                << (messages.empty() ? "" : messages.back());
            SolidClass* opened = FindSolid(document->model.get(), subtype);
            ASSERT_NE(opened, nullptr) << name;
            for (bool fromNothing : {false, true}) {
                SCOPED_TRACE(name + (fromNothing ? " from nothing" : " over its body"));
                if (fromNothing)
                    GEI_DropBody(opened);
                ASSERT_EQ(opened->Update(), 1);
                ASSERT_TRUE(opened->Body());
                check(*opened);
            }
        }
    }
};

TEST_F(HoleDocuments, AHoleFeatureComesBackRebuiltWithItsIds) {
    auto* block = new BlockClass(Pt3D(), 10, 10, 2);
    auto* hole = new HoleClass(solidsub::holePlain, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND);
    hole->SetDiameter(1.0, false);
    link_Add(block, hole, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
    std::vector<EntData*> made = {block, hole};
    for (const Pt3D& p : {Pt3D(-3, -3, 2), Pt3D(0, 2, 2), Pt3D(3, -1, 2)}) {
        auto* placement = new PointClass(p);
        link_Add(placement, hole, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
        made.push_back(placement);
    }
    ASSERT_EQ(hole->Update(), 1);
    for (EntData* e : made) {
        e->Flags().layer = document->layers->GetCurrentIndex();
        ASSERT_TRUE(document->model->Append(e));
    }
    double volume = 0;
    ASSERT_TRUE(tvk::preciseVolume(*hole->Body(), volume).ok());
    EXPECT_NEAR(volume, 200 - 3 * std::numbers::pi * 0.25 * 2, 1e-6);
    const std::vector<tvk::Id> faces = hole->Body()->faceIds();
    const std::vector<tvk::Id> edges = hole->Body()->edgeIds();

    CheckReopened("hole", solidsub::holePlain, [&](SolidClass& opened) {
        double v = 0;
        ASSERT_TRUE(tvk::preciseVolume(*opened.Body(), v).ok());
        EXPECT_NEAR(v, volume, 1e-9 * volume);
        EXPECT_EQ(opened.Body()->faceIds(), faces);
        EXPECT_EQ(opened.Body()->edgeIds(), edges);
        EXPECT_EQ(opened.NumDefPts(), 3);
    });
}

TEST_F(HoleDocuments, AnImprintSolidComesBackWithItsImprintedEdges) {
    constexpr int kImprint = 46;
    auto* block = new BlockClass(Pt3D(), 10, 10, 2);  // its top at z = 2
    auto* across = new LineClass(std::vector<Pt3D>{{1, -20, 8}, {1, 20, 8}}.data(), 2);
    auto* imprint = new SolidClass();
    imprint->SetSubType(kImprint);
    const Pt3D along[2] = {{0, 0, 5}, {0, 0, 0}};  // straight down
    imprint->AssignPts(along, 2);
    link_Add(block, imprint, LINK_BODY_IMPRINT, 0, LINK_STATE_HISTORY);
    link_Add(across, imprint, LINK_BODY_IMPRINT, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(imprint->Update(), 1);
    for (EntData* e : std::vector<EntData*>{block, across, imprint}) {
        e->Flags().layer = document->layers->GetCurrentIndex();
        ASSERT_TRUE(document->model->Append(e));
    }
    // The top in two halves: seven faces, the edges of the line's trace among them.
    ASSERT_EQ(imprint->Body()->faceCount(), 7);
    const std::vector<tvk::Id> faces = imprint->Body()->faceIds();
    const std::vector<tvk::Id> edges = imprint->Body()->edgeIds();
    ASSERT_GT(edges.size(), block->Body()->edgeIds().size());

    CheckReopened("imprint", kImprint, [&](SolidClass& opened) {
        EXPECT_EQ(opened.Body()->faceCount(), 7);
        EXPECT_EQ(opened.Body()->faceIds(), faces);
        EXPECT_EQ(opened.Body()->edgeIds(), edges);
        double v = 0;
        ASSERT_TRUE(tvk::preciseVolume(*opened.Body(), v).ok());
        EXPECT_NEAR(v, 200, 1e-6);
    });
}

// A block whose top is deformed by a pressure: saved and opened again, the deform is rebuilt
// from its link to the opened block with the shape (points sampled above the top lie as far
// from it as before) and the ids it had.
TEST_F(HoleDocuments, ADeformSolidComesBackWithItsShapeAndIds) {
    constexpr int kDeform = 244;
    auto* block = new BlockClass(Pt3D(), 10, 10, 2);  // its top at z = 2
    auto* deform = new SolidClass();
    deform->SetSubType(kDeform);
    tvk::ClosestPoint top;
    ASSERT_TRUE(tvk::closestPointOnFaces(*block->Body(), {0, 0, 2}, -1, top).ok());
    deform->data.Feature.faceId = static_cast<int32_t>(top.faceId);
    deform->data.S1 = 0;
    deform->data.S2 = 1;
    deform->data.S3 = 20;
    deform->data.D1 = 500;
    deform->data.D2 = deform->data.D3 = 2;
    link_Add(block, deform, LINK_SOLID_DEFORM, 0, LINK_STATE_HISTORY);
    ASSERT_EQ(deform->Update(), 1);
    for (EntData* e : std::vector<EntData*>{block, deform}) {
        e->Flags().layer = document->layers->GetCurrentIndex();
        ASSERT_TRUE(document->model->Append(e));
    }
    const std::vector<tvk::Point3> probes = {{0, 0, 6}, {2, -1, 6}, {-3, 3.5, 6}, {4.5, 4.5, 6}};
    auto distances = [&](const tvk::Body& body) { return Distances(body, probes); };
    const std::vector<double> shape = distances(*deform->Body());
    EXPECT_LT(shape[0], 4.0 - 1e-3) << "the top bulges";
    const std::vector<tvk::Id> faces = deform->Body()->faceIds();
    const std::vector<tvk::Id> edges = deform->Body()->edgeIds();

    CheckReopened("deform", kDeform, [&](SolidClass& opened) {
        const std::vector<double> again = distances(*opened.Body());
        for (size_t i = 0; i < probes.size(); ++i)
            EXPECT_NEAR(again[i], shape[i], 1e-9) << i;
        EXPECT_EQ(opened.Body()->faceIds(), faces);
        EXPECT_EQ(opened.Body()->edgeIds(), edges);
    });
}

// The same for a deform surface over a free sheet: rebuilt from its link with its shape and ids.
TEST_F(HoleDocuments, ADeformSurfaceComesBackWithItsShapeAndIds) {
    auto* block = new BlockClass(Pt3D(), 10, 10, 2);
    tvk::ClosestPoint top;
    ASSERT_TRUE(tvk::closestPointOnFaces(*block->Body(), {0, 0, 2}, -1, top).ok());
    auto* sheet = new ASurfClass();
    sheet->SetSubType(ASURF_FREE);
    ASSERT_EQ(
        GEI_ReplaceBody(sheet, KernelObject::OfBody(tvk::sheetFromFace(*block->Body(), top.face).body), true),
        1);
    delete block;
    auto* deform = new ASurfClass();
    deform->SetSubType(ASURF_DEFORM);
    deform->fields.ShortParam1 = 0;
    deform->fields.ShortParam2 = 1;
    deform->fields.Param[0] = 500;
    deform->fields.Param[5] = 20;
    link_Add(sheet, deform, LINK_SOLID_DEFORM, 0, LINK_STATE_HISTORY);
    ASSERT_EQ(deform->Update(), 1);
    for (EntData* e : std::vector<EntData*>{sheet, deform}) {
        e->Flags().layer = document->layers->GetCurrentIndex();
        ASSERT_TRUE(document->model->Append(e));
    }
    const std::vector<tvk::Point3> probes = {{0, 0, 6}, {2, -1, 6}, {-3, 3.5, 6}};
    auto distances = [&](const tvk::Body& body) { return Distances(body, probes); };
    ASSERT_TRUE(deform->body.body);
    const std::vector<double> shape = distances(*deform->body.body);
    EXPECT_LT(shape[0], 4.0 - 1e-3) << "the sheet bulges";
    const std::vector<tvk::Id> faces = deform->body.body->faceIds();
    const std::vector<tvk::Id> edges = deform->body.body->edgeIds();

    CompactSwitch filing(acis_Services());
    AcisServicesScope filingScope(&filing);
    for (const auto& [compact, type] :
         {std::pair{true, FILETYPE_NATIVE}, std::pair{false, FILETYPE_NATIVE},
          std::pair{true, FILETYPE_NATIVE_TEXT}, std::pair{false, FILETYPE_NATIVE_TEXT}}) {
        filing.compact = compact;
        const std::string name = std::string(compact ? "compact_" : "full_") + "deform_surface" +
                                 (type == FILETYPE_NATIVE ? ".tx" : ".asc");
        ASSERT_EQ(DOC_SaveNative(Spec(name), type, DOC_SAVE), 1);
        ASSERT_EQ(DOC_ImportNative(Spec(name), type, DOC_READ_OPEN), 1)
            << (messages.empty() ? "" : messages.back());
        ASurfClass* opened = nullptr;
        for (EntData* e : Entities(document->model.get()))
            if (ASurfClass* a = asurf_Of(e); a != nullptr && a->IsSubType() == ASURF_DEFORM)
                opened = a;
        ASSERT_NE(opened, nullptr) << name;
        SCOPED_TRACE(name);
        ASSERT_EQ(opened->Update(), 1);
        ASSERT_TRUE(opened->body.body);
        const std::vector<double> again = distances(*opened->body.body);
        for (size_t i = 0; i < probes.size(); ++i)
            EXPECT_NEAR(again[i], shape[i], 1e-9) << i;
        EXPECT_EQ(opened->body.body->faceIds(), faces);
        EXPECT_EQ(opened->body.body->edgeIds(), edges);
    }
}

}  // namespace
}  // namespace torvex::test

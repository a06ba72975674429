// A block and a hole feature of three placements in a document under the program's
// wiring, saved with "CompactFile" on and off and opened again: the hole feature is
// rebuilt from its links on the opened block, over its read body and from nothing,
// with the volume and the face and edge ids it had.
#include <gtest/gtest.h>

#include <numbers>

#include "modeling/acis/acis_services.h"
#include "modeling/acis/acisgei_link.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "platform/kernel/query.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

// The program's kernel services with the "CompactFile" preference switched by the test.
class CompactSwitch : public AcisServices {
  public:
    explicit CompactSwitch(AcisServices& next) : next_(next) {}
    bool compact = true;
    bool CompactFile() override { return compact; }
    EntData* Solid_FindFeatureLink(EntData* solid, tvk::Id edgeId) override {
        return next_.Solid_FindFeatureLink(solid, edgeId);
    }
    void DeleteBodyFacets(const tvk::Body& body) override { next_.DeleteBodyFacets(body); }
    int CurveDisplaySetting() override { return next_.CurveDisplaySetting(); }
    bool AcisCheckOnOpen() override { return next_.AcisCheckOnOpen(); }
    bool SaveWithSATFile() override { return next_.SaveWithSATFile(); }
    int16_t DocumentUnitCode() override { return next_.DocumentUnitCode(); }
    void ASurf_SetState(EntData* surface, int16_t state) override { next_.ASurf_SetState(surface, state); }
    std::vector<EntData*> Solid_AttachedEntities(EntData* solid) override {
        return next_.Solid_AttachedEntities(solid);
    }

  private:
    AcisServices& next_;
};

using HoleDocuments = ProgramDocFixture;

SolidClass* FindHole(EntListClass* model) {
    for (EntData* e : Entities(model))
        if (SolidClass* s = solid_Of(e); s != nullptr && s->IsSubType() == solidsub::holePlain)
            return s;
    return nullptr;
}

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

    CompactSwitch filing(acis_Services());
    AcisServicesScope filingScope(&filing);
    for (bool compact : {true, false}) {
        filing.compact = compact;
        const std::string name = compact ? "compact_hole.tx" : "full_hole.tx";
        ASSERT_EQ(DOC_SaveNative(Spec(name), FILETYPE_NATIVE, DOC_SAVE), 1);
        ASSERT_EQ(DOC_ImportNative(Spec(name), FILETYPE_NATIVE, DOC_READ_OPEN), 1)
            << (messages.empty() ? "" : messages.back());
        SolidClass* opened = FindHole(document->model.get());
        ASSERT_NE(opened, nullptr) << name;
        for (bool fromNothing : {false, true}) {
            SCOPED_TRACE(name + (fromNothing ? " from nothing" : " over its body"));
            if (fromNothing)
                GEI_DropBody(opened);
            ASSERT_EQ(opened->Update(), 1);
            double v = 0;
            ASSERT_TRUE(tvk::preciseVolume(*opened->Body(), v).ok());
            EXPECT_NEAR(v, volume, 1e-9 * volume);
            EXPECT_EQ(opened->Body()->faceIds(), faces);
            EXPECT_EQ(opened->Body()->edgeIds(), edges);
            EXPECT_EQ(opened->NumDefPts(), 3);
        }
    }
}

}  // namespace
}  // namespace torvex::test

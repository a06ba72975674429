// The entity-body link on fake entities of every kind that keeps a kernel object:
// where each kind keeps it, how it is given, replaced, copied and dropped, which
// entity a kernel body becomes, and that every body given up is released.
#include "modeling/acis/session/link.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <functional>
#include <memory>

#include "modeling/acis/session/persistent_ids.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

tvk::BodyPtr Block(double size = 1.0) {
    return tvk::makeBlock(tvk::Frame{}, size, size, size).body;
}

// An L-shaped wire of two line edges.
tvk::BodyPtr Wire() {
    BRepBuilderAPI_MakeWire wire(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge(),
                                 BRepBuilderAPI_MakeEdge(gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)).Edge());
    return tvk::makeBody(wire.Wire());
}

class BodyLink : public ::testing::Test {
  protected:
    void SetUp() override { GEI_ResetIdCounter(); }
    RecordingAcisServices services;
    AcisServicesScope scope{&services};
};

TEST_F(BodyLink, WhereEachKindKeepsItsObject) {
    struct Case {
        const char* name;
        int32_t type;
        int32_t kind;  // the generic entity's kind byte
        bool holder;   // the class implements KernelBodyHolder
        bool reads;    // GEI_GetBody reads the field
        bool writes;   // GEI_SetBody writes it
    } cases[] = {
        {"solid", ENT_SOLID, 0, true, true, true},
        {"surface", ENT_ASURF, 0, true, true, true},
        {"kernel curve", ENT_ACURVE, 0, true, true, true},
        {"spline", ENT_BSPL, 0, true, true, true},
        {"line (a curve's edge)", ENT_LINE, 0, true, true, true},
        {"generic standing for a solid", ENT_GENERIC, ENT_SOLID, true, true, false},
        {"generic standing for a curve", ENT_GENERIC, ENT_ACURVE, true, true, false},
        {"generic standing for a text", ENT_GENERIC, ENT_TEXT, true, false, false},
        {"text", ENT_TEXT, 0, true, false, false},
        {"solid class without a field", ENT_SOLID, 0, false, false, false},
    };
    const tvk::BodyPtr body = Block();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EntData> entity;
        FakeBodyEntity* fake = nullptr;
        if (c.holder) {
            fake = new FakeBodyEntity(c.type, c.kind);
            entity.reset(fake);
        } else {
            entity = std::make_unique<EntData>();
            entity->SetType(c.type);
        }
        // A line's edge is null until one was built.
        EXPECT_FALSE(GEI_GetBody(entity.get()));
        GEI_SetBody(entity.get(), KernelObject::OfBody(body));
        EXPECT_EQ(fake != nullptr && fake->object.body == body, c.writes);
        if (fake != nullptr)
            fake->object = KernelObject::OfEdge(body, 3);
        const KernelObject got = GEI_GetBody(entity.get());
        EXPECT_EQ(got == KernelObject::OfEdge(body, 3), c.reads);
        EXPECT_EQ(!got, !c.reads);
    }
    EXPECT_FALSE(GEI_GetBody(nullptr));
    GEI_SetBody(nullptr, KernelObject::OfBody(body));
}

TEST_F(BodyLink, ReplaceCarriesIdsAndReleasesTheOldBody) {
    FakeBodyEntity solid(ENT_SOLID);
    ASSERT_EQ(GEI_ReplaceBody(&solid, KernelObject::OfBody(Block()), false), 1);
    // The first body is numbered: faces 1..6, then edges 7..18.
    EXPECT_EQ(solid.object.body->faceId(0), 1);
    EXPECT_EQ(solid.object.body->edgeId(11), 18);
    const std::vector<tvk::Id> faceIds = solid.object.body->faceIds();
    std::weak_ptr<const tvk::Body> firstAlive = solid.object.body;

    // A rebuild of the same shape: every face takes the old id at its place, and
    // renumber is ignored because the solid already has a body.
    ASSERT_EQ(GEI_ReplaceBody(&solid, KernelObject::OfBody(Block()), true), 1);
    EXPECT_EQ(solid.object.body->faceIds(), faceIds);
    EXPECT_TRUE(firstAlive.expired());
    EXPECT_EQ(solid.facetClearings, 1);
    EXPECT_EQ(services.facetsDeleted.size(), 1u);

    // A kernel curve's old object is released too (nothing keeps it).
    FakeBodyEntity curve(ENT_ACURVE);
    GEI_ReplaceBody(&curve, KernelObject::OfEdge(Wire(), 0), false);
    std::weak_ptr<const tvk::Body> wireAlive = curve.object.body;
    GEI_ReplaceBody(&curve, KernelObject::OfEdge(Wire(), 0), false);
    EXPECT_TRUE(wireAlive.expired());
    EXPECT_EQ(curve.facetClearings, 0);

    // An entity that keeps no object takes nothing and says so.
    EntData text;
    text.SetType(ENT_TEXT);
    EXPECT_EQ(GEI_ReplaceBody(&text, KernelObject::OfBody(Block()), false), 0);
    EXPECT_EQ(GEI_ReplaceBody(&solid, KernelObject{}, false), 0);
}

TEST_F(BodyLink, RenumberOnAFirstBody) {
    // A body that arrives with ids keeps them without renumber and loses them with it.
    tvk::IdCounter other;
    for (int i = 0; i < 40; ++i)
        other.take();
    const tvk::BodyPtr labelled = tvk::assignIds(*Block(), false, other);  // ids 41..58
    FakeBodyEntity kept(ENT_SOLID), renumbered(ENT_SOLID);
    GEI_ReplaceBody(&kept, KernelObject::OfBody(labelled), false);
    GEI_ReplaceBody(&renumbered, KernelObject::OfBody(labelled), true);
    EXPECT_EQ(kept.object.body->faceId(0), 41);
    EXPECT_EQ(renumbered.object.body->faceId(0), 1);
}

TEST_F(BodyLink, DropDeleteAndCopy) {
    FakeBodyEntity solid(ENT_SOLID), surface(ENT_ASURF), curve(ENT_ACURVE), target(ENT_SOLID);
    GEI_ReplaceBody(&solid, KernelObject::OfBody(Block()), false);
    GEI_ReplaceBody(&curve, KernelObject::OfEdge(Wire(), 1), false);

    // A copy keeps the source's ids; the target's previous body is released.
    tvk::BodyPtr previous = Block(2);
    std::weak_ptr<const tvk::Body> previousAlive = previous;
    target.object = KernelObject::OfBody(std::move(previous));
    GEI_CopyBodyTo(&solid, &target, false);
    EXPECT_TRUE(previousAlive.expired());
    ASSERT_TRUE(target.object);
    EXPECT_NE(target.object.body, solid.object.body);
    EXPECT_EQ(target.object.body->faceIds(), solid.object.body->faceIds());
    GEI_CopyBodyTo(&solid, &target, true);
    EXPECT_EQ(target.object.body->faceId(0), 21);  // after the solid's 18 ids and the wire's 2

    // GEI_CopyBody hands out whole bodies only.
    tvk::BodyPtr out;
    EXPECT_EQ(GEI_CopyBody(&solid, &out), 1);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->faceIds(), solid.object.body->faceIds());
    tvk::BodyPtr untouched = Block();
    EXPECT_EQ(GEI_CopyBody(&curve, &untouched), 0);
    EXPECT_EQ(untouched->faceCount(), 6);

    // Dropping: solids and surfaces clear their facets and lose the body; curves keep theirs.
    std::weak_ptr<const tvk::Body> solidAlive = solid.object.body;
    GEI_DropBody(&solid);
    GEI_DropBody(&surface);
    GEI_DropBody(&curve);
    EXPECT_FALSE(solid.object);
    EXPECT_TRUE(solidAlive.expired());
    EXPECT_EQ(solid.facetClearings, 1);
    EXPECT_EQ(surface.facetClearings, 1);
    EXPECT_TRUE(curve.object);
    EXPECT_EQ(curve.facetClearings, 0);

    GEI_DeleteSolidBody(&target);
    EXPECT_FALSE(target.object);
    EXPECT_EQ(target.facetClearings, 0);  // a solid's display data stay
}

TEST_F(BodyLink, SheetsConversionsAndNewEntities) {
    FakeMakersScope makers;
    FakeBodyEntity solid(ENT_SOLID), surface(ENT_ASURF);
    GEI_ReplaceBody(&solid, KernelObject::OfBody(Block()), false);
    const tvk::Body& block = *solid.object.body;

    // Sheet from face: -1 takes the first face, an id its face; an unknown id nothing.
    ASSERT_EQ(GEI_SheetFromFace(&solid, tvk::kNoId, &surface), 1);
    EXPECT_EQ(surface.object.body->faceCount(), 1);
    EXPECT_EQ(surface.object.body->faceId(0), block.faceId(0));
    ASSERT_EQ(GEI_SheetFromFace(&solid, block.faceId(4), &surface), 1);
    EXPECT_EQ(surface.object.body->faceId(0), block.faceId(4));
    EXPECT_EQ(GEI_SheetFromFace(&solid, 999, &surface), 0);
    EXPECT_EQ(GEI_SheetFromFace(nullptr, tvk::kNoId, &surface), 0);

    // Spline conversion keeps every id.
    FakeBodyEntity converted(ENT_SOLID);
    GEI_ReplaceBody(&converted, KernelObject::OfBody(Block()), false);
    const std::vector<tvk::Id> ids = converted.object.body->faceIds();
    ASSERT_EQ(GEI_ConvertBodyToSplines(&converted), 1);
    EXPECT_EQ(converted.object.body->faceIds(), ids);
    FakeBodyEntity empty(ENT_SOLID);
    EXPECT_EQ(GEI_ConvertBodyToSplines(&empty), 0);

    // New entities: sphere (one face, no edges) -> solid, open sheet -> surface, wire -> curve.
    struct Case {
        const char* name;
        tvk::BodyPtr body;
        int32_t type;  // 0: nothing made
        uint8_t subType;
    } cases[] = {
        {"sphere", tvk::makeSphere({0, 0, 0}, 1).body, ENT_SOLID, 16},
        {"open sheet", tvk::sheetFromFace(*Block(), 0).body, ENT_ASURF, 225},
        {"wire", Wire(), ENT_ACURVE, 0},
        {"nothing at all", tvk::makeBody(TopoDS_Shape()), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntData* made[3] = {nullptr, nullptr, nullptr};
        const int16_t result = GEI_EntityFromBody(KernelObject::OfBody(c.body), &made[0], &made[1], &made[2]);
        EXPECT_EQ(result, c.type != 0 ? 1 : 0);
        int set = 0;
        for (EntData* e : made) {
            if (e == nullptr)
                continue;
            ++set;
            std::unique_ptr<EntData> owned(e);
            EXPECT_EQ(e->Type(), c.type);
            EXPECT_EQ(e->IsSubType(), c.subType);
            auto* fake = dynamic_cast<FakeBodyEntity*>(e);
            EXPECT_EQ(fake->updates, 1);
            // The body arrived numbered: every face and edge has an id.
            const tvk::Body& given = *fake->object.body;
            EXPECT_EQ(tvk::subEntityIds(given, tvk::TopoKind::face).size(), size_t(given.faceCount()));
            EXPECT_EQ(tvk::subEntityIds(given, tvk::TopoKind::edge).size(), size_t(given.edgeCount()));
            EXPECT_GT(given.faceCount() + given.edgeCount(), 0);
        }
        EXPECT_EQ(set, c.type != 0 ? 1 : 0);
    }
    // Without a registered class nothing is made; an edge is not a body.
    EntData* made = nullptr;
    EXPECT_EQ(GEI_EntityFromBody(KernelObject::OfEdge(Wire(), 0), nullptr, nullptr, &made), 0);
}

TEST_F(BodyLink, SatFilesAreRefusedWithAMessage) {
    TempDir dir;
    EntData* made[3] = {nullptr, nullptr, nullptr};
    EXPECT_EQ(GEI_EntityFromSatFile(dir.file("part.sat").c_str(), &made[0], &made[1], &made[2]), 0);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_NE(services.boxes[0].text.find("part.sat"), std::string::npos);
    for (EntData* e : made)
        EXPECT_EQ(e, nullptr);
}

}  // namespace
}  // namespace torvex::test

// Entities from restored kernel objects: what each kind of object becomes in the
// model, in order, with its colour; what is never an entity on its own.
#include "modeling/acis/documents/restored.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>

#include <algorithm>

#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/body_attrs.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/ids.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/acis/documents/doc_fakes.h"

namespace torvex::test {
namespace {

// The first n faces of a box as one open body.
tvk::BodyPtr OpenBox(int n) {
    // A box has six faces, so an n from 1 to 5 leaves the shell open; 6 or more would take every
    // face and close it.
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(2, 2, 2).Shape();
    BRep_Builder b;
    TopoDS_Shell shell;
    b.MakeShell(shell);
    int i = 0;
    // The index advances together with the explorer, so n = 3 adds faces 0, 1 and 2 and stops at i
    // = 3; an n above six simply ends when the explorer runs out.
    for (TopExp_Explorer f(box, TopAbs_FACE); f.More() && i < n; f.Next(), ++i)
        b.Add(shell, f.Current());
    return tvk::makeBody(shell);
}

// The vertices sit loose in a compound with no edge or face between them, so the body holds
// nothing but points.
tvk::BodyPtr Vertices(std::initializer_list<gp_Pnt> points) {
    BRep_Builder b;
    TopoDS_Compound c;
    b.MakeCompound(c);
    for (const gp_Pnt& p : points)
        b.Add(c, BRepBuilderAPI_MakeVertex(p).Vertex());
    return tvk::makeBody(c);
}

// Swaps the global ModelList for a private model, so whatever a test creates can be read back in
// order through Made() and is dropped again afterwards.
class RestoredTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The outer list has to be saved before the swap; TearDown puts back exactly this pointer.
        previous_ = ModelList;
        ModelList = &model_;
        GEI_ResetIdCounter();
    }
    void TearDown() override {
        ModelList = previous_;
        // Link lists are freed in a pass of their own while every entity still exists; Made()
        // reads model_, so this must come before DeleteAll empties it.
        for (EntData* e : Made())
            link_FreeList(&e->LinkHead());
        EntListClass::DeleteAll(&model_);
    }
    // The pointers still belong to model_ and are valid only until TearDown deletes the entities.
    std::vector<EntData*> Made() const {
        std::vector<EntData*> out;
        for (EntListElement* e = model_.GetHead(); e != nullptr; e = e->Next())
            out.push_back(e->GetEntity());
        return out;
    }

    FakeCarrierKinds kinds_;
    RecordingAcisServices acis_;
    // Declared after acis_ because it takes its address: members are destroyed in reverse order,
    // so the scope ends while the services still exist.
    AcisServicesScope scope_{&acis_};

  private:
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* previous_ = nullptr;
};

TEST_F(RestoredTest, EachKindOfObjectBecomesItsEntities) {
    tvk::EntityAttrs red;
    red.color = tvk::fromRgb8({250, 0, 0});
    // A closed body that brings ids of its own from the file.
    const tvk::BodyPtr closed = tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body;
    // All six faces and twelve edges get the same id 5, so the body arrives with clashing ids.
    const tvk::BodyPtr tagged =
        tvk::withBodyAttrs(*closed->withIds(std::vector<tvk::Id>(6, 5), std::vector<tvk::Id>(12, 5)), red);
    // Object and kind are separate inputs: the shell and wire rows pass the same two-face body and
    // differ only in kind, which alone decides the message. The point at 1e9 gives result 0
    // without any message.
    struct Case {
        const char* name;
        KernelObject object;
        KernelObjectKind kind;
        std::vector<int32_t> types;  // of the entities made, in model order
        int16_t result;
        std::vector<std::string> boxes;
    } cases[] = {
        {"closed body", KernelObject::OfBody(tagged), KernelObjectKind::body, {ENT_SOLID}, 1, {}},
        {"open body of one face",
         KernelObject::OfBody(OpenBox(1)),
         KernelObjectKind::body,
         {ENT_ASURF},
         1,
         {}},
        {"open body of three faces",
         KernelObject::OfBody(OpenBox(3)),
         KernelObjectKind::body,
         {ENT_ASURF, ENT_ASURF, ENT_ASURF, ENT_GROUP},
         1,
         {"The faces of an open body became surfaces, gathered in one group."}},
        {"a face", KernelObject::OfFace(closed, 2), KernelObjectKind::face, {ENT_ASURF}, 1, {}},
        {"a wire body of two edges",
         KernelObject::OfBody(
             tvk::geom::makePolylineWire(std::vector<tvk::Point3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false)
                 .body),
         KernelObjectKind::body,
         {ENT_LINE, ENT_LINE},
         1,
         {}},
        {"an edge", KernelObject::OfEdge(closed, 0), KernelObjectKind::edge, {ENT_LINE}, 1, {}},
        {"a body of two vertices",
         KernelObject::OfBody(Vertices({{1, 2, 3}, {4, 5, 6}})),
         KernelObjectKind::body,
         {ENT_POINT, ENT_POINT},
         1,
         {}},
        {"a point at 1e9", KernelObject::OfBody(Vertices({{1e9, 0, 0}})), KernelObjectKind::point, {}, 0, {}},
        {"a vertex", KernelObject::OfVertex(closed, 3), KernelObjectKind::vertex, {ENT_POINT}, 1, {}},
        {"a shell on its own",
         KernelObject::OfBody(OpenBox(2)),
         KernelObjectKind::shell,
         {},
         0,
         {"A shell on its own makes no entity; it was left out."}},
        {"a wire on its own",
         KernelObject::OfBody(OpenBox(2)),
         KernelObjectKind::wire,
         {},
         0,
         {"A wire on its own makes no entity; it was left out."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each row first tears down and then sets up.
        // Calling SetUp twice in a row would save &model_ as the previous list and lose the outer
        // one.
        TearDown();
        SetUp();
        // The recorded messages live in acis_, which TearDown does not touch, so they are cleared
        // by hand for each row.
        acis_.boxes.clear();
        // Comes after SetUp, which resets the id counter.
        tvk::globalIdCounter().raiseAbove(1000);
        EXPECT_EQ(GEI_EntityFromKernel(c.object, c.kind), c.result);
        const std::vector<EntData*> made = Made();
        std::vector<int32_t> types;
        for (EntData* e : made)
            types.push_back(e->Type());
        EXPECT_EQ(types, c.types);
        std::vector<std::string> boxes;
        for (const auto& box : acis_.boxes)
            boxes.push_back(box.text);
        EXPECT_EQ(boxes, c.boxes);
        for (EntData* e : made) {
            if (e->Type() == ENT_ASURF) {
                EXPECT_EQ(e->IsSubType(), 225);
                // An open body is split up: three faces give three surfaces holding one face each,
                // not one surface holding three.
                EXPECT_EQ(GEI_GetBody(e).body->faceCount(), 1);
            }
            if (e->Type() == ENT_GROUP) {
                // Every surface before it is one of its members.
                for (EntData* member : made)
                    if (member->Type() == ENT_ASURF) {
                        EXPECT_NE(link_FindRecordOfType(e, member, LINK_GROUP), nullptr);
                    }
            }
        }
    }
}

TEST_F(RestoredTest, ASolidTakesFreshIdsAndTheBodysColour) {
    tvk::EntityAttrs red;
    red.color = tvk::fromRgb8({250, 0, 0});
    const tvk::BodyPtr closed = tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body;
    // Starting above 1000 makes fresh ids easy to tell from the 5s the body brings along.
    tvk::globalIdCounter().raiseAbove(1000);
    ASSERT_EQ(GEI_EntityFromKernel(KernelObject::OfBody(tvk::withBodyAttrs(
                  *closed->withIds(std::vector<tvk::Id>(6, 5), std::vector<tvk::Id>(12, 5)), red))),
              1);
    ASSERT_EQ(Made().size(), 1u);
    auto* solid = dynamic_cast<FakeCarrier*>(Made()[0]);
    // The cast gives null for any other entity class, so the test stops here before dereferencing
    // it.
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->IsSubType(), 16);
    const tvk::Body& body = *solid->object.body;
    EXPECT_EQ(solid->faceIdList, body.faceIds());
    EXPECT_EQ(solid->edgeIdList, body.edgeIds());
    // Faces and edges go into one list because an id must be unique across both, not just within
    // each kind.
    std::vector<tvk::Id> all = body.faceIds();
    all.insert(all.end(), body.edgeIds().begin(), body.edgeIds().end());
    std::sort(all.begin(), all.end());
    // Sorting puts equal ids side by side, so reaching the end means no duplicates; 18 ids of 5
    // would match at the first pair.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    // The front is the smallest id after sorting, so this one check covers them all.
    EXPECT_GT(all.front(), 1000);
    Color8 colour;
    solid->GetColor(&colour);
    // The body's red attribute must reach the entity's own colour unchanged, 250 staying 250.
    EXPECT_EQ(colour, Color8(250, 0, 0));
}

}  // namespace
}  // namespace torvex::test

// Kernel data inside entity records, through the real document save and open:
// bodies, ids, colours and flags come back as they were, in both encodings, and a
// second save writes the same bytes; which bodies a save writes; and damaged or
// foreign kernel data, which costs its own entity its body or refuses the
// document, never the stream.
#include "modeling/acis/documents/record_data.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "modeling/acis/documents/collect.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "platform/kernel/bodies/affine.h"
#include "platform/kernel/bodies/body_attrs.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/ids.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/geometry/spline_convert.h"
#include "platform/kernel/io/io.h"
#include "tests/acis/documents/doc_fakes.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

using tvk::Id;

// Bodies differ only in where they stand along x and in edge length, so a test can tell them apart
// by volume: Box(0) has volume 1, Box(12, 0.5) has 0.125.
tvk::BodyPtr Box(double x, double size = 1.0) {
    return tvk::makeBlock(tvk::Frame{{x, 0, 0}}, size, size, size).body;
}

// A box whose first vertex was moved off its edges: every face and edge reads
// back, but the whole body fails the checker.
tvk::BodyPtr DamagedBox() {
    const tvk::BodyPtr box = Box(0, 2);
    // The copy has vertices of its own. Without it, the vertex update below would go through the
    // shared topology and change the shape that box holds as well.
    BRepBuilderAPI_Copy copy(tvk::shapeOf(*box));
    TopoDS_Shape shape = copy.Shape();
    // The explorer stands on the first vertex as soon as it is built, and a box surely has one, so
    // Current() is taken without asking More().
    TopExp_Explorer v(shape, TopAbs_VERTEX);
    const TopoDS_Vertex vertex = TopoDS::Vertex(v.Current());
    gp_Pnt p = BRep_Tool::Pnt(vertex);
    // The point moves by sqrt(0.3² + 0.2²), about 0.36, while the tolerance passed is 1e-7. The
    // edges that meet here keep their curves, so their ends no longer lie within reach of the
    // vertex.
    BRep_Builder().UpdateVertex(vertex, gp_Pnt(p.X() + 0.3, p.Y() + 0.2, p.Z()), 1e-7);
    return tvk::makeBody(shape);
}

// Stream buffer iterators take the bytes as they are, white space included. A file that cannot be
// opened gives an empty vector rather than an error, so callers assert the save before they read.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PutFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Truncating matters when the new content is shorter: no tail of the old file is left behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The offsets at which `needle` starts in the bytes.
std::vector<size_t> Find(const std::vector<uint8_t>& bytes, const std::string& needle) {
    std::vector<size_t> at;
    // The search resumes one byte after the last hit, not after its end, so overlapping hits count
    // too: "aa" in "aaa" gives 0 and 1. No hit gives an empty vector, which is why callers assert
    // the count before they index.
    for (auto it = bytes.begin();
         (it = std::search(it, bytes.end(), needle.begin(), needle.end())) != bytes.end(); ++it)
        at.push_back(static_cast<size_t>(it - bytes.begin()));
    return at;
}

// What must survive a save and an open, entity by entity.
struct Seen {
    // The defaults stand for an entity without a body: no kind, no ids, zero counts and volume.
    // Look leaves them untouched in that case, so two entities without bodies compare equal in
    // these fields.
    int32_t type = 0, id = 0;
    uint8_t subType = 0, hidden = 0, deleteState = 0;
    Color8 colour;
    bool hasBody = false;
    tvk::TopoKind kind = tvk::TopoKind::none;
    int faces = 0, edges = 0, vertices = 0;
    std::vector<Id> faceIds, edgeIds;
    Id bodyId = tvk::kNoId;
    double volume = 0;
    std::vector<tvk::Attributes> attributes;
    bool operator==(const Seen& o) const {
        // Id lists are compared in order, so ids that survive but land on other faces or edges
        // still count as a difference. Volume is computed by integration and gets an absolute
        // tolerance of 1e-9; the other values compared here must match exactly.
        return type == o.type && id == o.id && subType == o.subType && hidden == o.hidden &&
               deleteState == o.deleteState && colour == o.colour && hasBody == o.hasBody && kind == o.kind &&
               faces == o.faces && edges == o.edges && vertices == o.vertices && faceIds == o.faceIds &&
               edgeIds == o.edgeIds && bodyId == o.bodyId && std::abs(volume - o.volume) < 1e-9;
    }
};

// GoogleTest finds this by argument lookup and prints both sides of a failed comparison with it.
// The one-byte fields are cast to int because a stream would otherwise write them as characters.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "type " << s.type << " id " << s.id << " sub " << int(s.subType) << " hidden " << int(s.hidden)
        << " deleted " << int(s.deleteState) << " colour " << int(s.colour.red) << "," << int(s.colour.green)
        << "," << int(s.colour.blue) << " body " << s.hasBody << " kind " << int(s.kind) << " faces "
        << s.faces << " edges " << s.edges << " vertices " << s.vertices << " body id " << s.bodyId
        << " volume " << s.volume << " face ids";
    for (Id id : s.faceIds)
        *os << " " << id;
    *os << " edge ids";
    for (Id id : s.edgeIds)
        *os << " " << id;
}

// The result follows the order of the model's list. Tests compare snapshots index by index, so an
// entity that changes its place shows up as a difference, not only one that is lost.
std::vector<Seen> Look(const EntListClass* model) {
    std::vector<Seen> out;
    for (EntData* e : Entities(model)) {
        Seen s;
        s.type = e->Type();
        s.id = e->GetId();
        s.subType = e->IsSubType();
        s.hidden = e->Flags().hiddenState;
        s.deleteState = e->Flags().deleteState;
        e->GetColor(&s.colour);
        const KernelObject object = GEI_GetBody(e);
        s.hasBody = static_cast<bool>(object);
        // Without this guard the dereference below would hit a null body for groups and for
        // carriers whose body was dropped.
        if (object) {
            const tvk::Body& b = *object.body;
            s.kind = object.kind;
            s.faces = b.faceCount();
            s.edges = b.edgeCount();
            s.vertices = b.vertexCount();
            s.faceIds = b.faceIds();
            s.edgeIds = b.edgeIds();
            s.bodyId = b.bodyId();
            // The object is wrapped again as a whole body, because it may name a single edge or
            // face of one. Which form the entity held is kept apart, in kind.
            GEI_BodyVolume(KernelObject::OfBody(object.body), &s.volume);
        }
        out.push_back(s);
    }
    return out;
}

// Runs the real save and open on a model of fake carriers. Message boxes land in acis_ and can be
// counted. Add and AddGroup fill the model, Save and Open go through a file in the test's
// directory, and Look takes the snapshots to compare.
class KernelDocTest : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        kinds_ = std::make_unique<FakeCarrierKinds>();
        DOC_SetSectionHandler(DOC_SECTION_KERNEL_TRAILER, acis_KernelSectionHandler());
        // Ids start from the same point in each test, whatever ran before it in the process.
        GEI_ResetIdCounter();
    }
    void TearDown() override {
        kinds_.reset();
        // The selection is global state. The field test ends with GEI_SAVE_SELECTED_LIVE set, and
        // a later test would then write no blocks for its unselected solids.
        GEI_SetSaveSelection(GEI_SAVE_ALL);
        DocFixture::TearDown();
    }

    // A carrier in the model, holding the object; `number` gives its body ids.
    FakeCarrier* Add(int32_t type, const KernelObject& object, bool number = true) {
        // No test deletes the carrier: once appended it belongs to the model. The pointer serves
        // until the model is cleared or another document is opened.
        auto* e = new FakeCarrier(type);
        // The subtypes of entities made from kernel bodies (the open repairs others).
        e->SetSubType(type == ENT_SOLID ? 16 : type == ENT_ASURF ? 225 : 0);
        e->Flags().layer = document->layers->GetCurrentIndex();
        // Passing false stores the object as it stands. Cases with hand-set ids (4242, 777) need
        // this, as do the carrier with no body and the one whose block must be refused.
        if (number)
            EXPECT_EQ(GEI_ReplaceBody(e, object, false), 1);
        else
            GEI_SetBody(e, object);
        document->model->Append(e);
        return e;
    }
    FakeGroup* AddGroup(std::vector<EntData*> members) {
        auto* g = new FakeGroup();
        g->Flags().layer = document->layers->GetCurrentIndex();
        document->model->Append(g);
        // The members must already be in the model, since only the group is appended here. It
        // therefore stands after them in the list, which fixes the indexes the round-trip test
        // uses.
        for (EntData* m : members)
            link_Add(m, g, LINK_GROUP, 0, LINK_STATE_NORMAL);
        return g;
    }
    bool Save(const std::string& name, short fileType = FILETYPE_NATIVE) {
        return DOC_SaveNative(Spec(name), fileType, DOC_SAVE_AS) == 1;
    }
    // After a successful open the model holds newly read entities, so tests fetch them again
    // through Entities or Look instead of using pointers from before. The report may be left out.
    bool Open(const std::string& name, short fileType = FILETYPE_NATIVE, DocReadReport* report = nullptr) {
        return DOC_ImportNative(Spec(name), fileType, DOC_READ_OPEN, report) == 1;
    }

    // The model of the round-trip cases: a solid with a coloured face, a sheet, a
    // kernel curve, a group of two solids and a point body.
    void BuildModel() {
        FakeCarrier* solid = Add(ENT_SOLID, KernelObject::OfBody(Box(0)));
        solid->SetColor(Color8(200, 10, 20));
        // The face is taken from the body the solid holds after Add, which already has its ids; a
        // fresh Box would not have them.
        KernelObject face = KernelObject::OfFace(solid->object.body, 2);
        GEI_SetKernelColor(Color8(1, 2, 3), &face);
        // Colouring leaves its result in face.body, so the solid has to be given that body. It
        // goes back as a whole body, not as face 2, and through GEI_SetBody, which is the path
        // here that does not number it again.
        GEI_SetBody(solid, KernelObject::OfBody(face.body));
        const tvk::BodyPtr cylinder = tvk::makeCylinderCone({5, 0, 0}, {5, 0, 2}, 1, 1, 1, {1, 0, 0}).body;
        Add(ENT_ASURF, KernelObject::OfBody(tvk::sheetFromFace(*cylinder, 0).body))->Flags().hiddenState = 0;
        tvk::geom::CircleRecord circle;
        circle.center = {0, 5, 0};
        circle.radius = 2;
        circle.sweep = 1.5;
        // The edge id is chosen by hand and lies far above what this small model would count up
        // to. It shows that ids are read from the file and not dealt out afresh on open.
        const tvk::BodyPtr arc = tvk::geom::makeCircleEdge(circle).body->withIds({}, {4242});
        // Held as edge 0 of its body instead of as a whole body, so that the form of the reference
        // has to survive the file too.
        Add(ENT_ACURVE, KernelObject::OfEdge(arc, 0), false);
        FakeCarrier* a = Add(ENT_SOLID, KernelObject::OfBody(Box(10)));
        FakeCarrier* b = Add(ENT_SOLID, KernelObject::OfBody(Box(12, 0.5)));
        AddGroup({a, b});
        // A point body has neither faces nor edges, so the body id is the one id it can carry.
        // With the group at index 5, this entity is index 6.
        Add(ENT_ACURVE, KernelObject::OfBody(tvk::geom::makePointBody({1, 2, 3}).body->withIds({}, {}, 777)),
            false);
    }

    std::unique_ptr<FakeCarrierKinds> kinds_;
    // Declared before the scope that takes its address, so it is built first and destroyed last.
    // The same order holds for link_ and linkScope_ below.
    RecordingAcisServices acis_;
    AcisServicesScope acisScope_{&acis_};
    // The open asks whether plain solids came with their bodies.
    struct BodyLink : LinkServices {
        bool HasKernelBody(const EntData& entity) override { return static_cast<bool>(GEI_GetBody(&entity)); }
    } link_;
    LinkServicesScope linkScope_{&link_};
};

TEST_F(KernelDocTest, EveryBodyIdAndColourComesBackInBothEncodings) {
    for (const short fileType : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        SCOPED_TRACE(fileType);
        DOC_ClearModel();
        GEI_ResetIdCounter();
        BuildModel();
        const std::vector<Seen> before = Look(document->model.get());
        ASSERT_TRUE(Save("a.tx", fileType));
        // Winds the counter back before the open. Otherwise it would still stand where BuildModel
        // left it, and the check below that it lies above the ids could pass without the open
        // having raised it.
        GEI_ResetIdCounter();
        ASSERT_TRUE(Open("a.tx", fileType));
        const std::vector<Seen> after = Look(document->model.get());
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i], before[i]) << "entity " << i;
        // Face colours travel with the body; the curve keeps its edge form and id.
        const std::vector<EntData*> read = Entities(document->model.get());
        // Index 0 is the solid whose face 2 was coloured. The expected value goes through the same
        // 8-bit conversion, so both reds are rounded alike; value() throws if the colour is gone.
        EXPECT_EQ(tvk::faceColor(*GEI_GetBody(read[0]).body, 2).value().r, tvk::fromRgb8({1, 2, 3}).r);
        EXPECT_EQ(GEI_GetBody(read[2]).kind, tvk::TopoKind::edge);
        EXPECT_EQ(GEI_GetBody(read[2]).body->edgeId(0), 4242);
        EXPECT_EQ(GEI_GetBody(read[6]).body->bodyId(), 777);
        // The counter stands above every id read.
        for (const Seen& s : after) {
            // The hand-set edge id makes this demanding: the counter has to pass 4242 although far
            // fewer ids were ever dealt. An id dealt after the open would otherwise repeat one
            // already in the document.
            for (const std::vector<Id>* ids : {&s.faceIds, &s.edgeIds})
                for (Id id : *ids)
                    EXPECT_GT(tvk::globalIdCounter().peek(), tvk::baseId(id));
        }
        // A second save of what was read writes the very same bytes.
        ASSERT_TRUE(Save("b.tx", fileType));
        // Compared inside EXPECT_TRUE, so a failure reports false instead of printing two whole
        // files.
        EXPECT_TRUE(FileBytes(dir.file("a.tx")) == FileBytes(dir.file("b.tx")));
    }
}

TEST_F(KernelDocTest, IdsSurviveEveryOperationFamily) {
    const tvk::BodyPtr blank = Box(0, 2);
    // The boss reaches from inside the blank out past its top, so uniting and subtracting both
    // really change the blank.
    const tvk::BodyPtr boss = tvk::makeBlock(tvk::Frame{{0.5, 0, 1.2}}, 0.5, 0.5, 1).body;
    const tvk::BodyPtr cutter =
        tvk::sheetFromFace(*tvk::makeBlock(tvk::Frame{{0.8, 0, 0}}, 1, 4, 4).body, 0).body;
    // The lambdas hold boss and cutter by reference, and split passes on a bare pointer, so these
    // locals must outlive the loop. The type is that of the entity holding the result: a solid,
    // except for the last case, which yields a sheet.
    struct Case {
        const char* name;
        std::function<tvk::OpResult(const tvk::Body&)> op;
        int32_t type;
    } cases[] = {
        {"unite", [&](const tvk::Body& b) { return tvk::unite(b, *boss); }, ENT_SOLID},
        {"subtract", [&](const tvk::Body& b) { return tvk::subtract(b, *boss); }, ENT_SOLID},
        {"split",
         [&](const tvk::Body& b) { return tvk::booleanOp(tvk::BooleanKind::split, b, {cutter.get()}); },
         ENT_SOLID},
        {"rigid move",
         [](const tvk::Body& b) {
             return tvk::transformRigid(b, tvk::rotation({0, 0, 0}, {0, 0, 1}, 30));
         },
         ENT_SOLID},
        {"mirror",
         [](const tvk::Body& b) {
             return tvk::mirrorBody(b, {0, 0, 0}, {1, 1, 0});
         },
         ENT_SOLID},
        {"uniform scale",
         [](const tvk::Body& b) {
             // The factor applies along all three axes: the volume goes from 8 to 8 · 27 = 216.
             return tvk::scaleBody(b, {1, 1, 1}, 3, 3, 3);
         },
         ENT_SOLID},
        {"non-uniform scale",
         [](const tvk::Body& b) {
             // Different factors per axis: the volume goes from 8 to 8 · 1 · 2 · 3 = 48.
             return tvk::scaleBody(b, {1, 1, 1}, 1, 2, 3);
         },
         ENT_SOLID},
        {"copy", [](const tvk::Body& b) { return tvk::copyBody(b); }, ENT_SOLID},
        {"spline conversion", [](const tvk::Body& b) { return tvk::convertToSplines(b); }, ENT_SOLID},
        {"sheet from a face", [](const tvk::Body& b) { return tvk::sheetFromFace(b, 1); }, ENT_ASURF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DOC_ClearModel();
        GEI_ResetIdCounter();
        FakeCarrier* e = Add(c.type, KernelObject::OfBody(blank));
        // The operation works on blank itself, not on the body the entity holds, so each case
        // starts from the same input whatever the case before it did.
        const tvk::OpResult r = c.op(*blank);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        ASSERT_EQ(GEI_ReplaceBody(e, KernelObject::OfBody(r.body), false), 1);
        // Taken once the result is in place. What is compared is the result before and after the
        // file, not the result against the blank, whose ids an operation may rightly extend.
        const std::vector<Seen> before = Look(document->model.get());
        ASSERT_TRUE(Save("ops.tx"));
        ASSERT_TRUE(Open("ops.tx"));
        const std::vector<Seen> after = Look(document->model.get());
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0], before[0]);
    }
}

// Which solids write their body: decided per solid by the search over links, and
// for a whole save at once; both answer alike.
TEST_F(KernelDocTest, ABodyIsWrittenWhenALiveShownEntityCanSeeIt) {
    // The entities form separate little networks. A solid with no links answers for itself, so
    // this one is written and the hidden one below is not; the others depend on what their links
    // lead to.
    FakeCarrier* shown = Add(ENT_SOLID, KernelObject::OfBody(Box(0)));
    FakeCarrier* hidden = Add(ENT_SOLID, KernelObject::OfBody(Box(2)));
    hidden->Flags().hiddenState = 1;
    // A deleted solid kept for undo under a live feature.
    FakeCarrier* deleted = Add(ENT_SOLID, KernelObject::OfBody(Box(4)));
    deleted->Flags().SetDeleteState(ENT_DELETED);
    FakeCarrier* feature = Add(ENT_SOLID, KernelObject::OfBody(Box(6)));
    // The deleted solid is the parent and the live feature its child. The holder below has the
    // reverse: its live neighbour is the parent, and that does not count. Hence true here and
    // false there.
    AddLink(deleted, feature, 1, 0, LINK_STATE_NORMAL);
    // A deleted history holder whose only live neighbour is its parent.
    FakeCarrier* parent = Add(ENT_SOLID, KernelObject::OfBody(Box(8)));
    FakeCarrier* holder = Add(ENT_SOLID, KernelObject::OfBody(Box(10)));
    holder->SetSubType(53);
    holder->Flags().SetDeleteState(ENT_DELETED);
    AddLink(parent, holder, 1, 0, LINK_STATE_NORMAL);
    // A chain of hidden solids that ends at a shown curve.
    FakeCarrier* far = Add(ENT_SOLID, KernelObject::OfBody(Box(12)));
    FakeCarrier* middle = Add(ENT_SOLID, KernelObject::OfBody(Box(14)));
    // Neither solid is shown itself. The search has to cross two links, far to middle to curve, so
    // looking at direct neighbours alone would answer wrongly for far.
    far->Flags().hiddenState = middle->Flags().hiddenState = 1;
    FakeCarrier* curve =
        Add(ENT_ACURVE, KernelObject::OfBody(tvk::geom::makeSegment({0, 0, 0}, {1, 0, 0}).body));
    AddLink(far, middle, 1, 0, LINK_STATE_NORMAL);
    AddLink(middle, curve, 1, 0, LINK_STATE_NORMAL);

    const std::pair<EntData*, bool> expected[] = {{shown, true},   {hidden, false}, {deleted, true},
                                                  {feature, true}, {parent, true},  {holder, false},
                                                  {far, true},     {middle, true},  {curve, true}};
    // The pass without a begun save comes first, so its answers come from the search for a single
    // entity and cannot lean on anything gathered for a whole save.
    for (bool wholeSave : {false, true}) {
        if (wholeSave)
            GEI_BeginBodySave(document->model.get());
        for (const auto& [entity, writes] : expected)
            EXPECT_EQ(GEI_NeedsBodySave(entity), writes)
                << entity->GetId() << (wholeSave ? " whole save" : "");
        // Runs after both passes, so ending a save that was never begun must be harmless.
        GEI_EndBodySave();
    }
}

// Writes one record's kernel field and reads its flag back; what follows the field
// stays in place when the flag is set back.
int16_t FlagWritten(EntData* entity, const std::string& path, signed char mode) {
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    GEI_WriteKernelField(entity, out, mode);
    // A known value directly behind the field. If a refused block left bytes behind after its flag
    // was set back to 0, the read below would meet those instead of 12345.
    FIO_WriteShort(out, mode, 12345);
    FIO_Close(out, mode);
    FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    const int16_t flag = FIO_ReadShort(in, mode);
    // With flag 1 a block stands between the flag and the marker value, so the next short would be
    // part of the block and is not checked.
    if (flag == 0) {
        EXPECT_EQ(FIO_ReadShort(in, mode), 12345);
    }
    FIO_Close(in, mode);
    return flag;
}

TEST_F(KernelDocTest, TheFieldSaysWhetherABlockFollows) {
    FakeCarrier* selected = Add(ENT_SOLID, KernelObject::OfBody(Box(0)));
    selected->Flags().SetSelected(1);
    FakeCarrier* other = Add(ENT_SOLID, KernelObject::OfBody(Box(2)));
    FakeCarrier* hidden = Add(ENT_SOLID, KernelObject::OfBody(Box(4)));
    hidden->Flags().hiddenState = 1;
    FakeCarrier* empty = Add(ENT_SOLID, KernelObject{}, false);
    // A body with a face colour that is not a number: the block is refused, said
    // so, and the record keeps no flag that promises one.
    tvk::EntityAttrs nan;
    // A single component that is not a number is enough. The body's shape is intact, so it is the
    // attribute alone that gets the block refused.
    nan.color = tvk::Color{std::nan(""), 0, 0};
    FakeCarrier* broken = Add(ENT_SOLID, KernelObject::OfBody(tvk::withFaceAttrs(*Box(6), 0, nan)), false);
    const std::string path = dir.file("field");
    for (const signed char mode : {FIO_MODE_BINARY, FIO_MODE_TEXT}) {
        SCOPED_TRACE(int{mode});
        acis_.boxes.clear();
        // Needed on the second pass: the first one ends with the selection-only setting, under
        // which the unselected solid would write 0.
        GEI_SetSaveSelection(GEI_SAVE_ALL);
        EXPECT_EQ(FlagWritten(selected, path, mode), 1);
        EXPECT_EQ(FlagWritten(other, path, mode), 1);
        EXPECT_EQ(FlagWritten(hidden, path, mode), 0);
        EXPECT_EQ(FlagWritten(empty, path, mode), 0);
        EXPECT_EQ(FlagWritten(broken, path, mode), 0);
        // One message, from the broken body. The hidden and the empty solid also write flag 0, but
        // that is an ordinary outcome and stays silent.
        EXPECT_EQ(acis_.boxes.size(), 1u);
        // A selection-only save: only the selected live entity keeps its block.
        GEI_SetSaveSelection(GEI_SAVE_SELECTED_LIVE);
        EXPECT_EQ(FlagWritten(selected, path, mode), 1);
        // The same entity wrote 1 a few lines up. It is live and shown, so the selection is what
        // makes the difference.
        EXPECT_EQ(FlagWritten(other, path, mode), 0);
    }
}

TEST_F(KernelDocTest, AnEntityReadAsDeletedKeepsNoBody) {
    FakeCarrier solid(ENT_SOLID);
    GEI_ReplaceBody(&solid, KernelObject::OfBody(Box(0)), false);
    const std::string path = dir.file("deleted");
    // Written live, so that the block is there; the record then says deleted.
    FILE* out = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, path.c_str());
    GEI_WriteKernelField(&solid, out, FIO_MODE_BINARY);
    FIO_Close(out, FIO_MODE_BINARY);
    FakeCarrier read(ENT_SOLID);
    read.Flags().SetDeleteState(ENT_DELETED);
    FILE* in = FIO_Open(FIO_MODE_BINARY, FIO_OP_READ, path.c_str());
    // The read still reports success: a dropped body is the expected result for a deleted entity,
    // not an error in the data.
    EXPECT_EQ(GEI_ReadKernelField(&read, in, FIO_MODE_BINARY), 1);
    FIO_Close(in, FIO_MODE_BINARY);
    EXPECT_FALSE(GEI_GetBody(&read));
    EXPECT_GT(read.facetClearings, 0);
}

TEST_F(KernelDocTest, ABlockOfTwoBodiesGivesTheFirst) {
    std::vector<uint8_t> block;
    const tvk::BodyPtr first = Box(0), second = Box(5);
    ASSERT_TRUE(tvk::writeBlock({first.get(), second.get()}, block).ok());
    const std::string path = dir.file("two");
    FILE* out = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, path.c_str());
    // The bare block is written with no flag before it, so the test calls GEI_RestoreEntityBodies
    // directly; GEI_ReadKernelField would take the first bytes of the block for its flag.
    FIO_WriteRaw(out, FIO_MODE_BINARY, block.data(), block.size());
    FIO_Close(out, FIO_MODE_BINARY);
    FakeCarrier solid(ENT_SOLID);
    FILE* in = FIO_Open(FIO_MODE_BINARY, FIO_OP_READ, path.c_str());
    EXPECT_EQ(GEI_RestoreEntityBodies(&solid, in, FIO_MODE_BINARY), 1);
    FIO_Close(in, FIO_MODE_BINARY);
    double volume = 0;
    GEI_BodyVolume(solid.object, &volume);
    // Both boxes have volume 1, so this shows that one whole body arrived. That the other was let
    // go is what the use count covers.
    EXPECT_NEAR(volume, 1.0, 1e-9);
    // The second body was nobody's: the block's list was its last holder.
    EXPECT_EQ(solid.object.body.use_count(), 1);
}

// Damaged kernel data costs its own entity the body; the entities after it read.
TEST_F(KernelDocTest, DamagedBlocksCostOnlyTheirEntity) {
    // Each case edits the first block in place, without changing the file's size, so whatever
    // follows keeps its offset. A reader that trusted a damaged length would start the second
    // entity at the wrong byte.
    struct Case {
        const char* name;
        short fileType;
        // Changes the first block's bytes in the file.
        std::function<void(std::vector<uint8_t>&, size_t blockAt)> damage;
        bool checkOnOpen = false;
    } cases[] = {
        {"a payload byte changed (binary)", FILETYPE_NATIVE,
         [](std::vector<uint8_t>& f, size_t at) { f[at + tvk::kBlockHeaderSize + 40] ^= 0x55; }},
        {"a length that runs past its record (binary)", FILETYPE_NATIVE,
         [](std::vector<uint8_t>& f, size_t at) { f[at + 8] += 1; }},
        {"a length that stops short (binary)", FILETYPE_NATIVE,
         [](std::vector<uint8_t>& f, size_t at) { f[at + 9] -= 8; }},
        {"a length that runs past its record (text)", FILETYPE_NATIVE_TEXT,
         [](std::vector<uint8_t>& f, size_t at) { f[at + 16] = '9'; }},
        {"a length that stops short (text)", FILETYPE_NATIVE_TEXT,
         [](std::vector<uint8_t>& f, size_t at) { f[at + 19] = f[at + 19] == '0' ? '1' : '0'; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DOC_ClearModel();
        Add(ENT_SOLID, KernelObject::OfBody(Box(0)));
        Add(ENT_SOLID, KernelObject::OfBody(Box(3)));
        ASSERT_TRUE(Save("d.tx", c.fileType));
        std::vector<uint8_t> bytes = FileBytes(dir.file("d.tx"));
        // In text each byte is two hex digits, so the marker TVKB reads 54564B42. Offsets double
        // accordingly: byte 8 of a block begins at character 16, and character 19 is the second
        // digit of byte 9.
        const std::vector<size_t> blocks = Find(bytes, c.fileType == FILETYPE_NATIVE ? "TVKB" : "54564B42");
        // One hit for each solid. A different count would mean that the marker turned up
        // elsewhere, and that the damage might strike something other than the first block.
        ASSERT_EQ(blocks.size(), 2u);
        c.damage(bytes, blocks[0]);
        PutFileBytes(dir.file("d.tx"), bytes);
        ASSERT_TRUE(Open("d.tx", c.fileType));
        const std::vector<Seen> after = Look(document->model.get());
        // The damaged entity is still in the model, without its body; it is not removed. The
        // second box then shows that reading picked up at the right place.
        ASSERT_EQ(after.size(), 2u);
        EXPECT_FALSE(after[0].hasBody);
        EXPECT_TRUE(after[1].hasBody);
        EXPECT_NEAR(after[1].volume, 1.0, 1e-9);
    }
}

TEST_F(KernelDocTest, TheCheckOnOpenDropsABodyThatFailsIt) {
    // The scope keeps a pointer to this object, so changing check between two opens takes effect
    // without installing it again. It stands in front of the fixture's own services until the test
    // ends.
    struct Settings : RecordingAcisServices {
        bool check = false;
        bool AcisCheckOnOpen() override { return check; }
    } settings;
    AcisServicesScope scope(&settings);
    Add(ENT_SOLID, KernelObject::OfBody(DamagedBox()));
    Add(ENT_SOLID, KernelObject::OfBody(Box(3)));
    ASSERT_TRUE(Save("c.tx"));
    // The same file is opened twice. The pass without the check proves that the damaged body does
    // come back from the file, so its absence in the second pass is the work of the check.
    for (bool check : {false, true}) {
        settings.check = check;
        ASSERT_TRUE(Open("c.tx"));
        const std::vector<Seen> after = Look(document->model.get());
        ASSERT_EQ(after.size(), 2u);
        EXPECT_EQ(after[0].hasBody, !check);
        EXPECT_TRUE(after[1].hasBody);
    }
}

// Kernel data in a binary form that is not ours has no length to step over:
// the open refuses the document, says why, and the open drawing stays.
TEST_F(KernelDocTest, ForeignKernelDataRefusesTheDocument) {
    Add(ENT_SOLID, KernelObject::OfBody(Box(0)));
    ASSERT_TRUE(Save("f.tx"));
    std::vector<uint8_t> bytes = FileBytes(dir.file("f.tx"));
    const std::vector<size_t> blocks = Find(bytes, "TVKB");
    ASSERT_EQ(blocks.size(), 1u);
    // Four bytes replace four, so the flag before the block still announces one and nothing after
    // it shifts; the marker alone makes the block unknown.
    std::copy_n("ACIS", 4, bytes.begin() + static_cast<long>(blocks[0]));
    PutFileBytes(dir.file("f.tx"), bytes);

    DOC_ClearModel();
    // A drawing unlike the saved one, so that the checks below can tell an untouched model from
    // one partly read from the file.
    FakeCarrier* open = Add(ENT_SOLID, KernelObject::OfBody(Box(7)));
    messages.clear();
    EXPECT_FALSE(Open("f.tx"));
    // Compares pointers: the very entity from before the open must still be there, alone. An equal
    // one read or rebuilt would not pass.
    ASSERT_EQ(Entities(document->model.get()), std::vector<EntData*>{open});
    EXPECT_TRUE(GEI_GetBody(open));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("a form this program does not read"), std::string::npos) << messages[0];
}

}  // namespace
}  // namespace torvex::test

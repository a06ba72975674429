// The native kernel block: bodies come back with their geometry, ids and attributes
// in the same order; damaged, truncated and unknown blocks are refused with a message
// (an unknown version can be stepped over by its length), never read past their end.
#include "platform/kernel/io/io.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Edge.hxx>
#include <BRep_Builder.hxx>
#include <BRep_TEdge.hxx>
#include <BinTools.hxx>
#include <GC_MakeSegment.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "platform/kernel/bodies/body_ids.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

// A block with a cylindrical hole, numbered, its repeated ids repaired, and coloured.
BodyPtr sampleBody(IdCounter& counter) {
    const OpResult plate = makeBlock(Frame{}, 4, 4, 1);
    const OpResult hole = makeCylinderCone({0, 0, -1}, {0, 0, 1}, 1, 1, 1, {1, 0, 0});
    const BodyPtr blank = test::numbered(plate, counter);
    const OpResult cut = subtract(*blank, *hole.body);
    EXPECT_TRUE(cut.ok());
    BodyPtr b = replaceIds(blank.get(), *cut.body, false, counter);
    Attributes a;
    a.body.color = Color{0.1, 0.2, 0.3};
    a.body.flags = 4;
    a.faces.resize(b->faceCount());
    a.faces[1].color = Color{1, 0.5, 0};
    a.edges.resize(b->edgeCount());
    a.edges[3].flags = 0x80000001u;
    return b->withAttributes(a);
}

TEST(KernelBlock, RoundTripKeepsShapeIdsAndAttributes) {
    IdCounter counter;
    const BodyPtr body = sampleBody(counter);
    const OpResult sphere = makeSphere({5, 5, 5}, 1);
    const BodyPtr point = assignIds(*makeBody(TopoDS_Shape()), false, counter);
    std::vector<uint8_t> bytes{0xAA};  // blocks are appended after what is there
    ASSERT_TRUE(writeBlock({body.get(), sphere.body.get(), point.get()}, bytes).ok());

    std::vector<BodyPtr> read;
    size_t consumed = 0;
    const Outcome o = readBlock(bytes.data() + 1, bytes.size() - 1, read, consumed);
    ASSERT_TRUE(o.ok()) << o.message;
    EXPECT_EQ(consumed, bytes.size() - 1);
    ASSERT_EQ(read.size(), 3u);
    const Body& back = *read[0];
    EXPECT_EQ(back.faceIds(), body->faceIds());
    EXPECT_EQ(back.edgeIds(), body->edgeIds());
    EXPECT_EQ(back.attributes(), body->attributes());
    EXPECT_EQ(back.kind(), BodyKind::solid);
    EXPECT_NEAR(test::volumeOf(back), test::volumeOf(*body), 1e-9);
    // Same faces in the same order: each id names the same face as before.
    for (int f = 0; f < body->faceCount(); ++f)
        EXPECT_TRUE(test::near(test::faceCentre(back, f), test::faceCentre(*body, f), 1e-9));
    EXPECT_EQ(read[1]->faceCount(), 1);
    EXPECT_EQ(read[2]->bodyId(), point->bodyId());

    // Read into a fresh session: the counter is raised above the ids found.
    IdCounter fresh;
    const BodyPtr adopted = adoptReadIds(back, fresh);
    EXPECT_EQ(adopted->faceIds(), body->faceIds());
    Id highest = 0;
    for (Id id : body->faceIds())
        highest = std::max(highest, id);
    for (Id id : body->edgeIds())
        highest = std::max(highest, id);
    EXPECT_EQ(fresh.peek(), highest + 1);
}

// A countersunk hole whose wall breaks out through the side of a block: OpenCASCADE
// writes the split walls on trimmed cylinders and cones that keep its infinite V
// bounds, and the block holding them reads back with its faces, ids and volume.
TEST(KernelBlock, WallsABooleanSplitsComeBack) {
    IdCounter counter;
    const BodyPtr block = test::numbered(makeBlock(Frame{}, 4, 3, 2), counter);
    const OpResult tool =
        unite(*makeCylinderCone({1.7, 0, 1}, {1.7, 0, -2}, 0.5, 0.5, 0.5, {0, 0, -1}).body,
              *makeCylinderCone({1.7, 0, 1}, {1.7, 0, 0.6}, 0.9, 0.9, 0.5, {0, 0, -1}).body);
    ASSERT_TRUE(tool.ok()) << tool.outcome.message;
    const OpResult cut = subtract(*block, *tool.body);
    ASSERT_TRUE(cut.ok()) << cut.outcome.message;
    const BodyPtr body = replaceIds(block.get(), *cut.body, false, counter);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writeBlock({body.get()}, bytes).ok());
    std::vector<BodyPtr> read;
    size_t consumed = 0;
    const Outcome o = readBlock(bytes.data(), bytes.size(), read, consumed);
    ASSERT_TRUE(o.ok()) << o.message;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->faceIds(), body->faceIds());
    EXPECT_EQ(read[0]->edgeIds(), body->edgeIds());
    EXPECT_NEAR(test::volumeOf(*read[0]), test::volumeOf(*body), 1e-9);
}

TEST(KernelBlock, EveryTruncationIsRefused) {
    IdCounter counter;
    const BodyPtr body = sampleBody(counter);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writeBlock({body.get()}, bytes).ok());
    // Cut anywhere: the reader sees only the bytes before the cut (a copy, so that
    // tools like the address sanitizer see any read past the end).
    for (size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 16) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
        std::vector<BodyPtr> read;
        size_t consumed = 99;
        const Outcome o = readBlock(part.data(), part.size(), read, consumed);
        EXPECT_EQ(o.code, Code::badData) << cut;
        EXPECT_TRUE(read.empty());
        EXPECT_EQ(consumed, 0u);
    }
}

TEST(KernelBlock, DamageAndUnknownVersionsAreRefused) {
    IdCounter counter;
    const BodyPtr body = sampleBody(counter);
    std::vector<uint8_t> good;
    ASSERT_TRUE(writeBlock({body.get()}, good).ok());

    // Every flipped byte of the payload is caught before the shape reader runs.
    for (size_t at = kBlockHeaderSize; at < good.size(); at += 97) {
        std::vector<uint8_t> bad = good;
        bad[at] ^= 0x5A;
        std::vector<BodyPtr> read;
        size_t consumed = 0;
        EXPECT_EQ(readBlock(bad.data(), bad.size(), read, consumed).code, Code::badData) << at;
        EXPECT_TRUE(read.empty());
    }
    // A wrong tag.
    std::vector<uint8_t> bad = good;
    bad[0] = 'X';
    std::vector<BodyPtr> read;
    size_t consumed = 0;
    EXPECT_EQ(readBlock(bad.data(), bad.size(), read, consumed).code, Code::badData);

    // A later version followed by a good block: the first is refused but can be
    // stepped over by its length, and the second reads.
    std::vector<uint8_t> two = good;
    two[5] = 9;
    two.insert(two.end(), good.begin(), good.end());
    const Outcome o = readBlock(two.data(), two.size(), read, consumed);
    EXPECT_EQ(o.code, Code::badData);
    EXPECT_NE(o.message.find("version"), std::string::npos);
    EXPECT_EQ(consumed, good.size());
    EXPECT_TRUE(readBlock(two.data() + consumed, two.size() - consumed, read, consumed).ok());
    EXPECT_EQ(read.size(), 1u);
}

TEST(KernelBlock, IdTableThatDoesNotFitTheShapeIsRefused) {
    // A hand-made block: one body without a shape but with two face ids.
    std::vector<uint8_t> payload = {0,    0,    0,    1,                             // one body
                                    0,    0,    0,    0,                             // no shape
                                    0xFF, 0xFF, 0xFF, 0xFF,                          // body id -1
                                    0,    0,    0,    2,    0, 0, 0, 7, 0, 0, 0, 8,  // two face ids
                                    0,    0,    0,    0,                             // no edge ids
                                    0,    0,    0,    0,    0,                       // body attributes
                                    0,    0,    0,    0,    0, 0, 0, 0};  // no face or edge attributes
    uint64_t sum = 1469598103934665603ull;
    for (uint8_t b : payload) {
        sum ^= b;
        sum *= 1099511628211ull;
    }
    std::vector<uint8_t> block = {'T', 'V', 'K', 'B', 0, 1, 0, 0, 0, static_cast<uint8_t>(payload.size())};
    for (int i = 7; i >= 0; --i)
        block.push_back(static_cast<uint8_t>(sum >> (8 * i)));
    block.insert(block.end(), payload.begin(), payload.end());
    std::vector<BodyPtr> read;
    size_t consumed = 0;
    const Outcome o = readBlock(block.data(), block.size(), read, consumed);
    EXPECT_EQ(o.code, Code::badData);
    EXPECT_TRUE(read.empty());

    // The same block with no face ids reads as one empty body.
    payload.erase(payload.begin() + 12, payload.begin() + 24);
    payload.insert(payload.begin() + 12, {0, 0, 0, 0});
    sum = 1469598103934665603ull;
    for (uint8_t b : payload) {
        sum ^= b;
        sum *= 1099511628211ull;
    }
    block = {'T', 'V', 'K', 'B', 0, 1, 0, 0, 0, static_cast<uint8_t>(payload.size())};
    for (int i = 7; i >= 0; --i)
        block.push_back(static_cast<uint8_t>(sum >> (8 * i)));
    block.insert(block.end(), payload.begin(), payload.end());
    const Outcome ok = readBlock(block.data(), block.size(), read, consumed);
    EXPECT_TRUE(ok.ok()) << ok.message;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->kind(), BodyKind::empty);
}

// A block around a hand-made payload, with its header and checksum.
std::vector<uint8_t> blockAround(const std::vector<uint8_t>& payload) {
    uint64_t sum = 1469598103934665603ull;
    for (uint8_t b : payload) {
        sum ^= b;
        sum *= 1099511628211ull;
    }
    std::vector<uint8_t> block = {'T', 'V', 'K', 'B', 0, 1};
    for (int i = 3; i >= 0; --i)
        block.push_back(static_cast<uint8_t>(payload.size() >> (8 * i)));
    for (int i = 7; i >= 0; --i)
        block.push_back(static_cast<uint8_t>(sum >> (8 * i)));
    block.insert(block.end(), payload.begin(), payload.end());
    return block;
}

// A block of version 1 or 2 around a payload, summed byte by byte (FNV-1a).
std::vector<uint8_t> blockOfVersion(const std::vector<uint8_t>& payload, uint8_t version) {
    std::vector<uint8_t> block = blockAround(payload);
    block[5] = version;
    return block;
}

// Documents written before the word checksum hold version 2 blocks, summed byte by
// byte: the writer's payload in such a block reads back the same bodies; the same
// block with its version raised to 3 (whose checksum is the word checksum) is
// refused as damaged.
TEST(KernelBlock, OlderBlocksSummedByteByByteStillRead) {
    IdCounter counter;
    const BodyPtr body = sampleBody(counter);
    std::vector<uint8_t> now;
    ASSERT_TRUE(writeBlock({body.get()}, now).ok());
    EXPECT_EQ(now[5], kBlockVersion);
    const std::vector<uint8_t> payload(now.begin() + kBlockHeaderSize, now.end());
    const std::vector<uint8_t> older = blockOfVersion(payload, 2);
    ASSERT_NE(std::vector<uint8_t>(older.begin() + 10, older.begin() + 18),
              std::vector<uint8_t>(now.begin() + 10, now.begin() + 18))
        << "the two checksums differ";
    std::vector<BodyPtr> read, again;
    size_t consumed = 0;
    const Outcome o = readBlock(older.data(), older.size(), read, consumed);
    ASSERT_TRUE(o.ok()) << o.message;
    ASSERT_TRUE(readBlock(now.data(), now.size(), again, consumed).ok());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->faceIds(), again[0]->faceIds());
    EXPECT_EQ(read[0]->edgeIds(), again[0]->edgeIds());
    EXPECT_EQ(read[0]->faceCount(), body->faceCount());
    std::vector<uint8_t> relabelled = older;
    relabelled[5] = 3;
    EXPECT_EQ(readBlock(relabelled.data(), relabelled.size(), read, consumed).code, Code::badData);
}

// The reader asks of each edge what OpenCASCADE's edge check asks of it on its
// own. Edges damaged in each of those ways that the shape form can hold, written
// by OpenCASCADE's own writer: read back by its own reader, its check finds a
// fault in each, and the block reader refuses each for that edge; the sound edge
// passes both.
TEST(KernelBlock, EdgesTheEdgeCheckRefusesAreRefused) {
    auto onPlane = [](BRep_Builder& b, TopoDS_Edge& e) {
        b.UpdateEdge(e, new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), new Geom_Plane(gp::XOY()),
                     TopLoc_Location(), 1e-7);
    };
    const struct {
        const char* what;
        std::function<void(BRep_Builder&, TopoDS_Edge&)> damage;
        bool sound;
    } cases[] = {
        {"a sound segment", [](BRep_Builder&, TopoDS_Edge&) {}, true},
        {"an empty range", [](BRep_Builder& b, TopoDS_Edge& e) { b.Range(e, 0.5, 0.5); }, false},
        {"a reversed range", [](BRep_Builder& b, TopoDS_Edge& e) { b.Range(e, 0.75, 0.25); }, false},
        {"a degenerated edge with a 3D curve",
         [](BRep_Builder&, TopoDS_Edge& e) { Handle(BRep_TEdge)::DownCast(e.TShape())->Degenerated(true); },
         false},
        {"same parameter without the same range",
         [](BRep_Builder& b, TopoDS_Edge& e) {
             b.SameRange(e, false);
             b.SameParameter(e, true);
         },
         false},
        {"no 3D curve", [](BRep_Builder& b, TopoDS_Edge& e) { b.UpdateEdge(e, Handle(Geom_Curve)(), 1e-7); },
         false},
        {"a curve on a plane and no 3D curve",
         [&](BRep_Builder& b, TopoDS_Edge& e) {
             b.UpdateEdge(e, Handle(Geom_Curve)(), 1e-7);
             onPlane(b, e);
         },
         false},
        {"a curve on a plane beside the 3D curve", [&](BRep_Builder& b, TopoDS_Edge& e) { onPlane(b, e); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TopoDS_Edge edge =
            BRepBuilderAPI_MakeEdge(GC_MakeSegment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Value()).Edge();
        BRep_Builder builder;
        c.damage(builder, edge);
        std::ostringstream form(std::ios::binary);
        BinTools::Write(edge, form, Standard_False, Standard_False, BinTools_FormatVersion_VERSION_3);
        const std::string bytes = form.str();

        // OpenCASCADE's check of the edge as its reader gives it back.
        TopoDS_Shape back;
        std::istringstream in(bytes, std::ios::binary);
        BinTools::Read(back, in);
        ASSERT_EQ(back.ShapeType(), TopAbs_EDGE);
        const Handle(BRepCheck_Edge) check = new BRepCheck_Edge(TopoDS::Edge(back));
        bool checkFinds = false;
        for (const BRepCheck_Status status : check->Status())
            checkFinds = checkFinds || status != BRepCheck_NoError;
        EXPECT_EQ(checkFinds, !c.sound) << "OpenCASCADE's edge check";

        // One body of that shape with the edge's id.
        std::vector<uint8_t> payload = {0, 0, 0, 1};
        for (int i = 3; i >= 0; --i)
            payload.push_back(static_cast<uint8_t>(bytes.size() >> (8 * i)));
        payload.insert(payload.end(), bytes.begin(), bytes.end());
        payload.insert(payload.end(), {0xFF, 0xFF, 0xFF, 0xFF,                // body id -1
                                       0,    0,    0,    0,                   // no face ids
                                       0,    0,    0,    1,    0, 0, 0, 5,    // the edge's id
                                       0,    0,    0,    0,    0,             // body attributes
                                       0,    0,    0,    0,    0, 0, 0, 0});  // no face or edge attributes
        const std::vector<uint8_t> block = blockAround(payload);
        std::vector<BodyPtr> read;
        size_t consumed = 0;
        const Outcome o = readBlock(block.data(), block.size(), read, consumed);
        if (c.sound) {
            EXPECT_TRUE(o.ok()) << o.message;
            EXPECT_EQ(read.size(), 1u);
            continue;
        }
        // Refused by the walk of the form or by the check of the edge read.
        EXPECT_EQ(o.code, Code::badData);
        EXPECT_NE(o.message.find("edge"), std::string::npos) << o.message;
        EXPECT_EQ(consumed, block.size());
    }
}

TEST(KernelBlock, ColourThatIsNotANumberIsRefused) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // One empty body whose body colour is (r, g, b).
    auto blockWithColour = [](const Color& c) {
        std::vector<uint8_t> p = {0, 0, 0, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        for (double v : {c.r, c.g, c.b}) {
            const auto u = std::bit_cast<uint64_t>(v);
            for (int i = 7; i >= 0; --i)
                p.push_back(static_cast<uint8_t>(u >> (8 * i)));
        }
        p.insert(p.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // flags, no face or edge attributes
        return blockAround(p);
    };
    const struct {
        Color colour;
        bool readable;
    } cases[] = {
        {{0.25, 0.5, 1.0}, true},  {{nan, 0.5, 1.0}, false}, {{0.25, nan, 1.0}, false},
        {{0.25, 0.5, nan}, false}, {{inf, 0.5, 1.0}, false}, {{0.25, -inf, 1.0}, false},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> block = blockWithColour(c.colour);
        std::vector<BodyPtr> read;
        size_t consumed = 0;
        const Outcome o = readBlock(block.data(), block.size(), read, consumed);
        SCOPED_TRACE(testing::Message() << c.colour.r << " " << c.colour.g << " " << c.colour.b);
        if (c.readable) {
            ASSERT_TRUE(o.ok()) << o.message;
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(read[0]->attributes().body.color, c.colour);
        } else {
            EXPECT_EQ(o.code, Code::badData);
            EXPECT_TRUE(read.empty());
        }
    }

    // Nor is such a colour written: a face colour of NaN makes the write fail, appending nothing.
    IdCounter counter;
    const BodyPtr body = sampleBody(counter);
    Attributes a = body->attributes();
    a.faces[2].color = Color{0.5, nan, 0.5};
    const BodyPtr bad = body->withAttributes(a);
    std::vector<uint8_t> out;
    EXPECT_EQ(writeBlock({bad.get()}, out).code, Code::invalidArgument);
    EXPECT_TRUE(out.empty());
}

// What a reader would refuse is not written either: a body placed beyond the model's
// range, or by a subnormal offset, makes the write fail with a message and append
// nothing; placed within the range it is written and read back.
TEST(KernelBlock, BodiesAReaderWouldRefuseAreNotWritten) {
    IdCounter counter;
    const BodyPtr body = sampleBody(counter);
    const struct {
        const char* what;
        Point3 by;
        bool written;
    } cases[] = {
        {"beyond the range", {2e15, 0, 0}, false},
        {"by a subnormal offset", {0, 1e-310, 0}, false},
        {"within the range", {0, 0, 1e14}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OpResult placed = locateBody(*body, translation(c.by));
        ASSERT_TRUE(placed.ok()) << placed.outcome.message;
        std::vector<uint8_t> out;
        const Outcome written = writeBlock({placed.body.get()}, out);
        if (!c.written) {
            EXPECT_EQ(written.code, Code::invalidResult);
            EXPECT_NE(written.message.find("a reader would refuse"), std::string::npos) << written.message;
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_TRUE(written.ok()) << written.message;
        std::vector<BodyPtr> read;
        size_t consumed = 0;
        EXPECT_TRUE(readBlock(out.data(), out.size(), read, consumed).ok());
        EXPECT_EQ(read.size(), 1u);
    }
}

// A shape read back is not bit for bit the shape written (OpenCASCADE's reader
// normalises the directions it reads and derives an axis's third direction anew), so
// a body read from a block and written again must give back the bytes it was read
// from, with its ids or attributes changed too; a body placed elsewhere is written
// anew, and reads back. A pentagonal pyramid and a block on oblique axes have
// directions the reader changes.
TEST(KernelBlock, BodiesReadAndWrittenAgainGiveBackTheirBytes) {
    const Frame oblique{{1, 2, 3}, {0.6, 0.8, 0}, {-0.48, 0.36, 0.8}};
    const struct {
        const char* what;
        OpResult made;
    } cases[] = {
        {"pyramid", makePyramid(Frame{}, 5, 1, 1, 0, 5)},
        {"block on oblique axes", makeBlock(oblique, 1, 2, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.made.ok()) << c.made.outcome.message;
        IdCounter counter;
        const BodyPtr body = test::numbered(c.made, counter);
        std::vector<uint8_t> first;
        ASSERT_TRUE(writeBlock({body.get()}, first).ok());
        std::vector<uint8_t> bytes = first;
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            std::vector<BodyPtr> read;
            size_t consumed = 0;
            ASSERT_TRUE(readBlock(bytes.data(), bytes.size(), read, consumed).ok());
            ASSERT_EQ(read.size(), 1u);
            bytes.clear();
            ASSERT_TRUE(writeBlock({read[0].get()}, bytes).ok());
            EXPECT_TRUE(bytes == first) << "the body read was written with other bytes";
        }
        std::vector<BodyPtr> read;
        size_t consumed = 0;
        ASSERT_TRUE(readBlock(first.data(), first.size(), read, consumed).ok());
        // Through other ids and attributes and back, the shape keeps the bytes read.
        Attributes a;
        a.body.flags = 2;
        const BodyPtr renamed = read[0]->withIds(read[0]->faceIds(), read[0]->edgeIds())->withAttributes(a);
        std::vector<uint8_t> again;
        ASSERT_TRUE(writeBlock({renamed.get()}, again).ok());
        std::vector<BodyPtr> back;
        ASSERT_TRUE(readBlock(again.data(), again.size(), back, consumed).ok());
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0]->attributes(), a);
        const BodyPtr restored = back[0]->withAttributes(read[0]->attributes());
        again.clear();
        ASSERT_TRUE(writeBlock({restored.get()}, again).ok());
        EXPECT_TRUE(again == first) << "other attributes changed the shape's bytes";
        // Moved, the body is another shape: written anew, it reads back where it was put.
        const OpResult moved = locateBody(*read[0], translation({10, 0, 0}));
        ASSERT_TRUE(moved.ok()) << moved.outcome.message;
        std::vector<uint8_t> placed;
        ASSERT_TRUE(writeBlock({moved.body.get()}, placed).ok());
        back.clear();
        ASSERT_TRUE(readBlock(placed.data(), placed.size(), back, consumed).ok());
        ASSERT_EQ(back.size(), 1u);
        EXPECT_NEAR(test::volumeOf(*back[0]), test::volumeOf(*body), 1e-9);
        EXPECT_TRUE(test::near(test::faceCentre(*back[0], 0), test::faceCentre(*moved.body, 0), 1e-9));
        EXPECT_FALSE(test::near(test::faceCentre(*back[0], 0), test::faceCentre(*body, 0), 1));
    }
}

}  // namespace
}  // namespace tvk

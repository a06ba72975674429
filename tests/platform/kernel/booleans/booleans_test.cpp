// Booleans: volumes and topology of the results, the ids that come through them
// (untouched faces keep theirs, split faces get derived ids, merged faces keep the
// survivor's, new faces get fresh ones), a stable order, and failures as outcomes.
#include "platform/kernel/booleans/booleans.h"

#include <gtest/gtest.h>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <numbers>
#include <set>
#include <thread>

#include "platform/kernel/bodies/body_ids.h"
#include "platform/kernel/bodies/pieces.h"
#include "platform/kernel/features/primitives.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

using test::faceAtPoint;
using test::isValid;
using test::volumeOf;
constexpr double pi = std::numbers::pi;

// An axis-aligned box from its low and high corners.
BodyPtr box(Point3 lo, Point3 hi) {
    const Frame f{{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}};
    OpResult r = makeBlock(f, hi.x - lo.x, hi.y - lo.y, hi.z - lo.z);
    EXPECT_TRUE(r.ok()) << r.outcome.message;
    return r.body;
}

BodyPtr zCylinder(double x, double y, double z0, double z1, double r) {
    OpResult c = makeCylinderCone({x, y, z0}, {x, y, z1}, r, r, r, {1, 0, 0});
    EXPECT_TRUE(c.ok()) << c.outcome.message;
    return c.body;
}

std::vector<BodyPtr> holeGrid(int n, double pitch, double r) {
    std::vector<BodyPtr> tools;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            tools.push_back(zCylinder(pitch * (i + 0.5), pitch * (j + 0.5), -1, 2, r));
    }
    return tools;
}

std::vector<const Body*> raw(const std::vector<BodyPtr>& bodies) {
    std::vector<const Body*> out;
    for (const BodyPtr& b : bodies)
        out.push_back(b.get());
    return out;
}

int solidCount(const Body& body) {
    int n = 0;
    for (TopExp_Explorer ex(shapeOf(body), TopAbs_SOLID); ex.More(); ex.Next())
        ++n;
    return n;
}

struct BooleanCase {
    const char* name;
    std::function<OpResult()> run;
    double volume;
    int faces, edges, vertices, solids;
};

TEST(Booleans, VolumesAndTopology) {
    const BooleanCase cases[] = {
        {"subtract a through hole",
         [] {
             return subtract(*box({-1, -1, -1}, {1, 1, 1}), *zCylinder(0, 0, -2, 2, 0.5));
         },
         8 - 0.5 * pi, 7, 14, 10, 1},
        {"subtract a slot that splits the top",
         [] {
             return subtract(*box({0, 0, 0}, {4, 2, 2}), *box({1.5, -1, 1}, {2.5, 3, 3}));
         },
         14, 10, 24, 16, 1},
        {"unite side by side, merged",
         [] {
             return unite(*box({0, 0, 0}, {2, 2, 2}), *box({2, 0, 0}, {4, 2, 2}));
         },
         16, 6, 12, 8, 1},
        {"unite disjoint",
         [] {
             return unite(*box({0, 0, 0}, {1, 1, 1}), *box({3, 0, 0}, {4, 1, 1}));
         },
         2, 12, 24, 16, 2},
        {"intersect",
         [] {
             return intersect(*box({0, 0, 0}, {2, 2, 2}), *box({1, 1, 1}, {3, 3, 3}));
         },
         1, 6, 12, 8, 1},
        {"intersect disjoint",
         [] {
             return intersect(*box({0, 0, 0}, {1, 1, 1}), *box({3, 3, 3}, {4, 4, 4}));
         },
         0, 0, 0, 0, 0},
        {"subtract many tools at once",
         [] {
             auto tools = holeGrid(3, 10.0 / 3, 0.5);
             return booleanOp(BooleanKind::subtract, *box({0, 0, 0}, {10, 10, 1}), raw(tools));
         },
         100 - 9 * 0.25 * pi, 15, 30, 26, 1},
        {"unite many tools at once",
         [] {
             auto tools = std::vector<BodyPtr>{box({1, 1, 1}, {2, 2, 3}), box({3, 3, 1}, {4, 4, 3})};
             return booleanOp(BooleanKind::unite, *box({0, 0, 0}, {5, 5, 1}), raw(tools));
         },
         29, 16, 36, 24, 1},
        {"split",
         [] {
             auto tool = box({2, -1, -1}, {5, 3, 3});
             return booleanOp(BooleanKind::split, *box({0, 0, 0}, {4, 2, 2}), {tool.get()});
         },
         // The two pieces share the face they were cut along.
         16, 11, 20, 12, 2},
    };
    for (const BooleanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OpResult r = c.run();
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_NEAR(volumeOf(*r.body), c.volume, 1e-6 * std::max(1.0, c.volume));
        EXPECT_EQ(r.body->faceCount(), c.faces);
        EXPECT_EQ(r.body->edgeCount(), c.edges);
        EXPECT_EQ(r.body->vertexCount(), c.vertices);
        EXPECT_EQ(solidCount(*r.body), c.solids);
        if (c.solids > 0) {
            EXPECT_TRUE(isValid(*r.body));
            EXPECT_EQ(r.body->kind(), BodyKind::solid);
        } else {
            EXPECT_EQ(r.body->kind(), BodyKind::empty);
        }
    }
}

// The blank of the id tests is numbered as an entity's first body is: faces 1..6, edges 7..18.
using test::numbered;

TEST(BooleanIds, SplitFaceGetsDerivedIdAndNewFacesFreshOnes) {
    IdCounter counter;
    const BodyPtr blank = numbered(box({0, 0, 0}, {4, 2, 2}), counter);
    ASSERT_EQ(counter.peek(), 19);
    const int top = faceAtPoint(*blank, {2, 1, 2});
    const int bottom = faceAtPoint(*blank, {2, 1, 0});
    const int left = faceAtPoint(*blank, {0, 1, 1});
    ASSERT_GE(top, 0);
    const Id topId = blank->faceId(top);

    const OpResult cut = subtract(*blank, *box({1.5, -1, 1}, {2.5, 3, 3}));
    ASSERT_TRUE(cut.ok()) << cut.outcome.message;
    // Straight out of the operation both pieces of the top carry its id.
    const int leftTop = faceAtPoint(*cut.body, {0.75, 1, 2});
    const int rightTop = faceAtPoint(*cut.body, {3.25, 1, 2});
    ASSERT_GE(leftTop, 0);
    ASSERT_GE(rightTop, 0);
    EXPECT_EQ(cut.body->faceId(leftTop), topId);
    EXPECT_EQ(cut.body->faceId(rightTop), topId);
    // The blank is unchanged.
    EXPECT_EQ(blank->faceCount(), 6);
    EXPECT_NEAR(volumeOf(*blank), 16, 1e-9);

    const BodyPtr after = replaceIds(blank.get(), *cut.body, false, counter);
    // Untouched faces keep their ids.
    EXPECT_EQ(after->faceId(faceAtPoint(*after, {2, 1, 0})), blank->faceId(bottom));
    EXPECT_EQ(after->faceId(faceAtPoint(*after, {0, 1, 1})), blank->faceId(left));
    // The piece first in list order keeps the id, the other gets the derived one.
    const Id a = after->faceId(leftTop), b = after->faceId(rightTop);
    EXPECT_EQ(std::min(leftTop, rightTop) == leftTop ? a : b, topId);
    EXPECT_EQ(std::min(leftTop, rightTop) == leftTop ? b : a, topId + kIdStep);
    EXPECT_TRUE(idsMatch(a, b, true));
    // The three faces of the slot are new: fresh ids from the counter.
    for (Point3 p : {Point3{1.5, 1, 1.5}, Point3{2.5, 1, 1.5}, Point3{2, 1, 1}}) {
        const Id id = after->faceId(faceAtPoint(*after, p));
        EXPECT_GE(id, 19) << p.x << " " << p.z;
        EXPECT_LT(id, counter.peek());
    }
    // Edges the slot did not touch keep their ids; the two it cut in two keep theirs
    // in one piece and a derived one in the other.
    int kept = 0;
    for (int e = 0; e < blank->edgeCount(); ++e) {
        for (int n = 0; n < after->edgeCount(); ++n) {
            if (!test::near(test::edgeCentre(*blank, e), test::edgeCentre(*after, n)))
                continue;
            EXPECT_EQ(after->edgeId(n), blank->edgeId(e));
            ++kept;
        }
    }
    EXPECT_EQ(kept, 10);
    int derived = 0;
    for (Id id : after->edgeIds())
        derived += id >= kIdStep && blank->findEdge(id, true) >= 0;
    EXPECT_EQ(derived, 2);
    // Every face and edge has an id, and no id repeats.
    for (const auto* ids : {&after->faceIds(), &after->edgeIds()}) {
        std::vector<Id> sorted = *ids;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        EXPECT_EQ(std::count(sorted.begin(), sorted.end(), kNoId), 0);
    }
}

TEST(BooleanIds, MergedFaceKeepsTheBlanksId) {
    IdCounter counter;
    const BodyPtr a = numbered(box({0, 0, 0}, {2, 2, 2}), counter);
    const BodyPtr b = numbered(box({2, 0, 0}, {4, 2, 2}), counter);
    const Id aTop = a->faceId(faceAtPoint(*a, {1, 1, 2}));
    const Id aLeft = a->faceId(faceAtPoint(*a, {0, 1, 1}));
    const Id bRight = b->faceId(faceAtPoint(*b, {4, 1, 1}));

    const OpResult u = unite(*a, *b);
    ASSERT_TRUE(u.ok()) << u.outcome.message;
    ASSERT_EQ(u.body->faceCount(), 6);
    EXPECT_EQ(u.body->faceId(faceAtPoint(*u.body, {2, 1, 2})), aTop);
    EXPECT_EQ(u.body->faceId(faceAtPoint(*u.body, {0, 1, 1})), aLeft);
    EXPECT_EQ(u.body->faceId(faceAtPoint(*u.body, {4, 1, 1})), bRight);
    // The touching faces are gone, and the history says so.
    const int aInner = faceAtPoint(*a, {2, 1, 1});
    const int bInner = faceAtPoint(*b, {2, 1, 1});
    EXPECT_TRUE(u.history.faceDeleted[0][aInner]);
    EXPECT_TRUE(u.history.faceDeleted[1][bInner]);
    EXPECT_FALSE(u.history.faceDeleted[1][faceAtPoint(*b, {4, 1, 1})]);
}

TEST(BooleanIds, AttributesFollowTheirFaces) {
    const BodyPtr plain = box({0, 0, 0}, {4, 2, 2});
    Attributes attrs;
    attrs.body.color = Color{0, 0, 1};
    attrs.faces.resize(plain->faceCount());
    attrs.faces[faceAtPoint(*plain, {2, 1, 2})].color = Color{1, 0, 0};
    const BodyPtr blank = plain->withAttributes(attrs);
    const OpResult cut = subtract(*blank, *box({1.5, -1, 1}, {2.5, 3, 3}));
    ASSERT_TRUE(cut.ok());
    const auto& faces = cut.body->attributes().faces;
    ASSERT_EQ(faces.size(), 10u);
    EXPECT_EQ(faces[faceAtPoint(*cut.body, {0.75, 1, 2})].color, (Color{1, 0, 0}));
    EXPECT_EQ(faces[faceAtPoint(*cut.body, {3.25, 1, 2})].color, (Color{1, 0, 0}));
    EXPECT_FALSE(faces[faceAtPoint(*cut.body, {2, 1, 0})].color);
    EXPECT_EQ(cut.body->attributes().body.color, (Color{0, 0, 1}));
}

TEST(BooleanIds, SplitPiecesSeparateWithTheirIds) {
    IdCounter counter;
    const BodyPtr blank = numbered(box({0, 0, 0}, {4, 2, 2}), counter);
    const BodyPtr tool = box({2, -1, -1}, {5, 3, 3});
    const OpResult split = booleanOp(BooleanKind::split, *blank, {tool.get()});
    ASSERT_TRUE(split.ok()) << split.outcome.message;
    const PiecesResult pieces = separatePieces(*split.body);
    ASSERT_TRUE(pieces.ok()) << pieces.outcome.message;
    ASSERT_EQ(pieces.pieces.size(), 2u);
    const Id left = blank->faceId(faceAtPoint(*blank, {0, 1, 1}));
    const Id right = blank->faceId(faceAtPoint(*blank, {4, 1, 1}));
    int found = 0;
    for (const BodyPtr& p : pieces.pieces) {
        EXPECT_TRUE(isValid(*p));
        EXPECT_NEAR(volumeOf(*p), 8, 1e-9);
        EXPECT_EQ(p->faceCount(), 6);
        EXPECT_EQ(p->edgeCount(), 12);
        const int l = faceAtPoint(*p, {0, 1, 1}), r = faceAtPoint(*p, {4, 1, 1});
        if (l >= 0)
            found += p->faceId(l) == left;
        if (r >= 0)
            found += p->faceId(r) == right;
    }
    EXPECT_EQ(found, 2);
    // The pieces share no topology: the cut face exists once in each.
    EXPECT_GE(faceAtPoint(*pieces.pieces[0], {2, 1, 1}), 0);
    EXPECT_GE(faceAtPoint(*pieces.pieces[1], {2, 1, 1}), 0);
    EXPECT_FALSE(faceAt(*pieces.pieces[0], faceAtPoint(*pieces.pieces[0], {2, 1, 1}))
                     .IsSame(faceAt(*pieces.pieces[1], faceAtPoint(*pieces.pieces[1], {2, 1, 1}))));
}

int countOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, kind, map);
    return map.Extent();
}

// The merge step is skipped when the quick test finds nothing that could merge; the
// test must never miss what the unification would join. Each case is run unmerged,
// then the unification is applied as the Booleans apply it, and the quick test's
// answer is checked against what it did.
TEST(BooleanMerge, SkippedOnlyWhenNothingCouldMerge) {
    struct Case {
        const char* name;
        BooleanKind kind;
        std::function<BodyPtr()> blank;
        std::function<std::vector<BodyPtr>()> tools;
        bool mayMerge;  // the quick test's answer
        bool merges;    // whether the unification changes the result
    };
    const Case cases[] = {
        {"through holes", BooleanKind::subtract,
         [] {
             return box({0, 0, 0}, {10, 10, 1});
         },
         [] { return holeGrid(4, 2.5, 0.4); }, false, false},
        {"blind holes from both sides", BooleanKind::subtract,
         [] {
             return box({0, 0, 0}, {10, 10, 4});
         },
         [] {
             return std::vector<BodyPtr>{zCylinder(3, 3, 2, 5, 1), zCylinder(7, 7, -1, 1, 1)};
         },
         false, false},
        {"slot", BooleanKind::subtract,
         [] {
             return box({0, 0, 0}, {4, 2, 2});
         },
         [] {
             return std::vector<BodyPtr>{box({1.5, -1, 1}, {2.5, 3, 3})};
         },
         false, false},
        {"boss on a plate", BooleanKind::unite,
         [] {
             return box({0, 0, 0}, {10, 10, 1});
         },
         [] { return std::vector<BodyPtr>{zCylinder(5, 5, 0.5, 3, 1)}; }, false, false},
        {"side by side", BooleanKind::unite,
         [] {
             return box({0, 0, 0}, {2, 2, 2});
         },
         [] {
             return std::vector<BodyPtr>{box({2, 0, 0}, {4, 2, 2})};
         },
         true, true},
        {"step, flush on three sides", BooleanKind::unite,
         [] {
             return box({0, 0, 0}, {2, 2, 2});
         },
         [] {
             return std::vector<BodyPtr>{box({2, 0, 0}, {4, 2, 1})};
         },
         true, true},
        {"coaxial cylinders", BooleanKind::unite, [] { return zCylinder(0, 0, 0, 2, 1); },
         [] { return std::vector<BodyPtr>{zCylinder(0, 0, 1, 3, 1)}; }, true, true},
        {"tangent holes", BooleanKind::subtract,
         [] {
             return box({0, 0, 0}, {10, 10, 1});
         },
         [] {
             return std::vector<BodyPtr>{zCylinder(4, 5, -1, 2, 1), zCylinder(6, 5, -1, 2, 1)};
         },
         // The touching line splits a hole's wall into two pieces on one cylinder,
         // which the unification still leaves apart: a "maybe" that merges nothing.
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BodyPtr blank = c.blank();
        const std::vector<BodyPtr> tools = c.tools();
        BooleanOptions noMerge;
        noMerge.mergeFaces = false;
        const OpResult r = booleanOp(c.kind, *blank, raw(tools), noMerge);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        const bool may = mayMergeSameDomain(*r.body);
        EXPECT_EQ(may, c.mayMerge);

        ShapeUpgrade_UnifySameDomain unify(shapeOf(*r.body), true, true, true);
        unify.SetSafeInputMode(true);
        unify.AllowInternalEdges(false);
        unify.Build();
        const TopoDS_Shape merged = unify.Shape();
        const bool changed = countOf(merged, TopAbs_FACE) != countOf(shapeOf(*r.body), TopAbs_FACE) ||
                             countOf(merged, TopAbs_EDGE) != countOf(shapeOf(*r.body), TopAbs_EDGE) ||
                             countOf(merged, TopAbs_VERTEX) != countOf(shapeOf(*r.body), TopAbs_VERTEX);
        EXPECT_EQ(changed, c.merges);
        // Where the quick test says no, the unification must find nothing.
        EXPECT_TRUE(may || !changed);

        // The Boolean with merging on agrees with the unification's outcome.
        const OpResult full = booleanOp(c.kind, *blank, raw(tools));
        ASSERT_TRUE(full.ok()) << full.outcome.message;
        EXPECT_EQ(countOf(shapeOf(*full.body), TopAbs_FACE), countOf(merged, TopAbs_FACE));
        EXPECT_EQ(countOf(shapeOf(*full.body), TopAbs_EDGE), countOf(merged, TopAbs_EDGE));
    }
}

TEST(BooleanMerge, ResultStaysWhenTheMergeTrips) {
    // Two coaxial cylinders of opposite axes meeting face to face: OpenCASCADE's face
    // unification throws on their union; the union is kept unmerged.
    const OpResult down = makeCylinderCone({0, 0, 1}, {0, 0, 0}, 0.5, 0.5, 0.5, {1, 0, 0});
    const OpResult up = makeCylinderCone({0, 0, 1}, {0, 0, 5}, 0.5, 0.5, 0.5, {1, 0, 0});
    const OpResult both = unite(*down.body, *up.body);
    ASSERT_TRUE(both.ok()) << both.outcome.message;
    EXPECT_TRUE(test::isValid(*both.body));
    EXPECT_NEAR(test::volumeOf(*both.body), pi * 0.25 * 5, 1e-9);
    // The unmerged union is sound to work on.
    const OpResult block = makeBlock(Frame{}, 4, 4, 2);
    const OpResult drilled = subtract(*block.body, *both.body);
    ASSERT_TRUE(drilled.ok());
    EXPECT_NEAR(test::volumeOf(*drilled.body), 32 - pi * 0.25, 1e-9);
}

// The same operation gives its faces and edges in the same order, and so the same ids,
// run after run and whether it runs on one thread or several: through holes, a slot that
// splits faces (derived ids), and a ring of overlapping cylinders united.
TEST(Booleans, SameOperationSameOrderAndIds) {
    struct Case {
        const char* name;
        BooleanKind kind;
        std::function<BodyPtr()> blank;
        std::function<std::vector<BodyPtr>()> tools;
    } cases[] = {
        {"holes", BooleanKind::subtract,
         [] {
             return box({0, 0, 0}, {10, 10, 1});
         },
         [] { return holeGrid(4, 2.5, 0.4); }},
        {"slots", BooleanKind::subtract,
         [] {
             return box({0, 0, 0}, {8, 2, 2});
         },
         [] {
             return std::vector<BodyPtr>{box({1.5, -1, 1}, {2.5, 3, 3}), box({5.5, -1, 1}, {6.5, 3, 3})};
         }},
        {"ring", BooleanKind::unite, [] { return zCylinder(10, 0, 0, 10, 1.5); },
         [] {
             std::vector<BodyPtr> ring;
             for (int i = 1; i < 24; ++i) {
                 const double a = 2 * pi * i / 24;
                 ring.push_back(
                     zCylinder(10 * std::cos(a), 10 * std::sin(a), 0.1 * (i % 3), 10 + i % 3, 1.5));
             }
             return ring;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto once = [&](bool parallel) {
            IdCounter counter;
            const BodyPtr blank = numbered(c.blank(), counter);
            const std::vector<BodyPtr> tools = c.tools();
            BooleanOptions options;
            options.parallelTools = parallel ? 1 : std::numeric_limits<size_t>::max();
            const OpResult r = booleanOp(c.kind, *blank, raw(tools), options);
            EXPECT_TRUE(r.ok()) << r.outcome.message;
            return r.ok() ? replaceIds(blank.get(), *r.body, false, counter) : BodyPtr();
        };
        const BodyPtr serial = once(false);
        ASSERT_TRUE(serial);
        for (bool parallel : {true, true, false}) {
            const BodyPtr b = once(parallel);
            ASSERT_TRUE(b);
            ASSERT_EQ(b->faceCount(), serial->faceCount());
            ASSERT_EQ(b->edgeCount(), serial->edgeCount());
            EXPECT_EQ(b->faceIds(), serial->faceIds());
            EXPECT_EQ(b->edgeIds(), serial->edgeIds());
            for (int i = 0; i < b->faceCount(); ++i)
                EXPECT_TRUE(test::near(test::faceCentre(*b, i), test::faceCentre(*serial, i), 1e-9)) << i;
            for (int i = 0; i < b->edgeCount(); ++i)
                EXPECT_TRUE(test::near(test::edgeCentre(*b, i), test::edgeCentre(*serial, i), 1e-9)) << i;
        }
    }
}

TEST(Booleans, FailuresAreOutcomes) {
    const BodyPtr blank = box({0, 0, 0}, {1, 1, 1});
    const BodyPtr empty = makeBody(TopoDS_Shape());
    const OpResult none = booleanOp(BooleanKind::unite, *blank, {});
    EXPECT_EQ(none.outcome.code, Code::invalidArgument);
    const OpResult emptyTool = unite(*blank, *empty);
    EXPECT_EQ(emptyTool.outcome.code, Code::invalidArgument);
    EXPECT_EQ(emptyTool.outcome.culpritKind, TopoKind::body);
    EXPECT_EQ(emptyTool.outcome.culpritIndex, 1);
    const OpResult emptyBlank = subtract(*empty, *blank);
    EXPECT_FALSE(emptyBlank.ok());
    for (const OpResult* r : {&none, &emptyTool, &emptyBlank}) {
        EXPECT_EQ(r->body, nullptr);
        EXPECT_FALSE(r->outcome.message.empty());
    }
}

TEST(Booleans, InterruptHookStopsTheOperation) {
    auto tools = holeGrid(6, 10.0 / 6, 0.3);
    const BodyPtr plate = box({0, 0, 0}, {10, 10, 1});
    setInterruptHook([] { return true; });
    const OpResult r = booleanOp(BooleanKind::subtract, *plate, raw(tools));
    setInterruptHook(nullptr);
    EXPECT_EQ(r.outcome.code, Code::interrupted);
    EXPECT_EQ(r.body, nullptr);
    EXPECT_TRUE(booleanOp(BooleanKind::subtract, *plate, raw(tools)).ok());

    // Run on several threads, the hook is asked only on the thread that started the
    // operation; a later "stop" still ends it.
    std::mutex guard;
    std::set<std::thread::id> askedFrom;
    int asked = 0, stopAfter = -1;
    setInterruptHook([&] {
        std::lock_guard<std::mutex> lock(guard);
        askedFrom.insert(std::this_thread::get_id());
        ++asked;
        return stopAfter >= 0 && asked > stopAfter;
    });
    BooleanOptions parallel;
    parallel.parallelTools = 1;
    EXPECT_TRUE(booleanOp(BooleanKind::subtract, *plate, raw(tools), parallel).ok());
    EXPECT_GT(asked, 0);
    EXPECT_EQ(askedFrom, (std::set<std::thread::id>{std::this_thread::get_id()}));
    // Stopped half way.
    stopAfter = asked / 2;
    asked = 0;
    const OpResult stopped = booleanOp(BooleanKind::subtract, *plate, raw(tools), parallel);
    setInterruptHook(nullptr);
    EXPECT_EQ(stopped.outcome.code, Code::interrupted);
    EXPECT_EQ(askedFrom, (std::set<std::thread::id>{std::this_thread::get_id()}));
}

}  // namespace
}  // namespace tvk

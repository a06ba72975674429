// The surface builders at the kernel seam: each kind gathers its parents in link
// order up to the first gap and hands them to its kernel construction with the
// numbers its fields give; a missing required parent or a short list answers 0
// without a kernel call, and the surface's update then fails once (state 3, one
// log line, the old body kept).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/net_surface.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "platform/kernel/features/primitives.h"
#include "tests/cad_entities/surfaces/geometry/surf_kernel_spy.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// Each search restarts one character past the start of the last match, so overlapping matches
// count too: "aa" occurs twice in "aaa".
int CountOf(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// Owns everything a test links together. The unique_ptr vectors keep each line and surface at a
// fixed heap address, so pointers and references handed out earlier stay good when a vector grows.
class Builders : public ::testing::Test {
  protected:
    // Runs before the members are destroyed, so every link is dropped while the surfaces and the
    // fixture's own curves still exist. A parent that a test holds as a local is gone by then,
    // which is why such tests unlink for themselves.
    void TearDown() override {
        for (auto& s : surfaces_)
            link_RemoveAll(s.get(), 0, 0);
    }
    // A fresh line entity: a parent by position.
    EntData* Curve(double y) {
        auto line = std::make_unique<LineClass>();
        const Pt3D pts[2] = {{0, y, 0}, {1, y, 0}};
        line->AssignPts(pts, 2);
        curves_.push_back(std::move(line));
        return curves_.back().get();
    }
    ASurfClass& Surface(uint8_t kind) {
        surfaces_.push_back(std::make_unique<ASurfClass>());
        surfaces_.back()->SetSubType(kind);
        return *surfaces_.back();
    }
    // `count` new curves linked in order with the link type; answers them.
    std::vector<EntData*> Link(ASurfClass& s, uint8_t link, int count) {
        std::vector<EntData*> out;
        for (int i = 0; i < count; ++i) {
            // The y position is the number of curves made so far, so parents within one test never
            // coincide: the first lies at y = 0, the next at y = 1, and so on across all its
            // surfaces.
            out.push_back(Curve(static_cast<double>(curves_.size())));
            link_Add(out.back(), &s, link, 0, 1);
        }
        return out;
    }
    KernelSpy spy_;
    std::vector<std::unique_ptr<LineClass>> curves_;
    std::vector<std::unique_ptr<ASurfClass>> surfaces_;
};

// One row per kind: the link type and the parents linked, and the call the kernel
// sees (its name, or empty for none) with its entities as positions of the parents
// (0 a list break).
TEST_F(Builders, EachKindCallsItsConstructionWithItsParentsInLinkOrder) {
    // Positions count from 1 so that 0 is free to mean the null between two lists: {1, 2, 0, 3, 4}
    // expects parents[0], parents[1], null, parents[2], parents[3]. A row may expect fewer
    // entities than it links: the axis bend links two parents but passes on one, as the second
    // only supplies the axis. The law cover is the row that calls the kernel with no parents at
    // all.
    struct Case {
        const char* name;
        uint8_t kind;
        uint8_t link;
        int parents;
        const char* call;
        std::vector<int> entities;
    } cases[] = {
        {"ruled of two", SURF_RULED, LINK_RULED_SURF, 2, "ruled", {1, 2}},
        {"ruled of one", SURF_RULED, LINK_RULED_SURF, 1, "", {}},
        {"revolution", SURF_REVOLVED, LINK_SOR_SURF, 1, "revolve", {1}},
        {"revolution without a profile", SURF_REVOLVED, LINK_SOR_SURF, 0, "", {}},
        {"cover of one", SURF_COVER, LINK_COONS_SURF, 1, "cover", {1}},
        {"cover of none", SURF_COVER, LINK_COONS_SURF, 0, "", {}},
        {"tube", SURF_TUBE, LINK_TUBE_SURF, 1, "tube", {1}},
        {"tube without a path", SURF_TUBE, LINK_TUBE_SURF, 0, "", {}},
        {"sweep", SURF_SWEPT, LINK_SWEEP_SURF, 2, "sweep", {1, 2}},
        {"sweep without a path", SURF_SWEPT, LINK_SWEEP_SURF, 1, "", {}},
        {"blend of curves", SURF_BLEND, LINK_BLEND_SURF, 3, "blendCurves", {1, 2, 3}},
        {"draft", SURF_DRAFT, LINK_TANGENT_SURF, 2, "draft", {1, 2}},
        {"draft without a carrier", SURF_DRAFT, LINK_TANGENT_SURF, 0, "", {}},
        {"extrusion", SURF_EXTRUDED, LINK_SWEEP_SURF, 3, "extrude", {1, 2, 3}},
        {"extrusion of none", SURF_EXTRUDED, LINK_SWEEP_SURF, 0, "", {}},
        {"fillet", SURF_FILLET, LINK_FILLET_SURF, 2, "fillet", {1, 2}},
        {"fillet of one", SURF_FILLET, LINK_FILLET_SURF, 1, "", {}},
        {"law cover of none", SURF_LAW_COVER, LINK_COONS_SURF, 0, "lawCover", {}},
        {"branched of three", SURF_BRANCHED, LINK_BRANCHED_SURF, 3, "branched", {1, 2, 3}},
        {"branched of two", SURF_BRANCHED, LINK_BRANCHED_SURF, 2, "", {}},
        {"bend onto a curve", SURF_BEND_CURVE, LINK_SOLID_BEND, 2, "bendCurve", {1, 2}},
        {"bend about an axis", SURF_BEND_AXIS, LINK_SOLID_BEND, 2, "bendAxis", {1}},
        {"bend without its axis", SURF_BEND_AXIS, LINK_SOLID_BEND, 1, "", {}},
        {"offset", SURF_OFFSET, LINK_SURFACE_OFFSET, 1, "offset", {1}},
        {"offset without a parent", SURF_OFFSET, LINK_SURFACE_OFFSET, 0, "", {}},
        {"net of two and two", SURF_NET, LINK_SURFACE_NET, 4, "net", {1, 2, 0, 3, 4}},
        {"deform with two loads", ASURF_DEFORM, LINK_SOLID_DEFORM, 3, "deform", {1, 0, 2, 3}},
        {"deform without loads", ASURF_DEFORM, LINK_SOLID_DEFORM, 1, "deform", {1, 0}},
        {"deform without a base", ASURF_DEFORM, LINK_SOLID_DEFORM, 0, "", {}},
    };
    for (const Case& c : cases) {
        ASurfClass& s = Surface(c.kind);
        // 0 selects the blend over a list of curves, which takes three parents here; with 1 the
        // blend of edges would refuse that row.
        s.fields.IntParam2 = 0;
        s.fields.ShortParam1 = 2;  // the net's first family
        const std::vector<EntData*> parents = Link(s, c.link, c.parents);
        // The spy collects calls across rows, so it is emptied just before the builder runs and
        // the count below belongs to this row alone.
        spy_.calls.clear();
        ASSERT_NE(surfgeom_Builder(c.kind), nullptr) << c.name;
        const int16_t built = surfgeom_Builder(c.kind)(s);
        if (std::string(c.call).empty()) {
            EXPECT_EQ(built, 0) << c.name;
            // The message indexes calls[0], which is sound because gtest evaluates the streamed
            // part only when the check fails, that is when there is a call to name.
            EXPECT_TRUE(spy_.calls.empty()) << c.name << ": " << spy_.calls[0].name;
            continue;
        }
        EXPECT_EQ(built, 1) << c.name;
        ASSERT_EQ(spy_.calls.size(), 1u) << c.name;
        EXPECT_EQ(spy_.calls[0].name, c.call) << c.name;
        std::vector<EntData*> expected;
        // Turns the row's positions into this surface's own parents; the comparison is by pointer,
        // so both the identity and the order of the entities are checked.
        for (int i : c.entities)
            expected.push_back(i == 0 ? nullptr : parents[static_cast<size_t>(i - 1)]);
        EXPECT_EQ(spy_.calls[0].entities, expected) << c.name;
    }
}

// A parent deleted under the surface leaves its link record without a target: the
// gathering stops there.
void OrphanLinkTo(ASurfClass& surface, EntData* parent) {
    link_RemoveRecordTo(&surface, parent);
    // The record stays in the list with a null target, so the gap keeps its place between its
    // neighbours. Unlinking the record altogether would close the list up, and the parents behind
    // it would be gathered as if nothing were missing.
    for (LinkRecord* r = surface.LinkHead(); r != nullptr; r = r->next)
        if (r->other == parent)
            r->other = nullptr;
}

TEST_F(Builders, AGapEndsTheGatheringAndAKernelRefusalIsPassedOn) {
    ASurfClass& s = Surface(SURF_EXTRUDED);
    const std::vector<EntData*> parents = Link(s, LINK_SWEEP_SURF, 3);
    // The middle one of three is orphaned: the first parent alone reaches the kernel, although the
    // third is still linked. For an extrusion one parent is enough, so the build still answers 1.
    OrphanLinkTo(s, parents[1]);
    ASSERT_EQ(SURF_BuildExtrude(s), 1);
    ASSERT_EQ(spy_.calls.size(), 1u);
    EXPECT_EQ(spy_.calls[0].entities, std::vector<EntData*>{parents[0]});
    // The same list is now refused by the kernel, and the builder hands that 0 on as its own
    // result.
    spy_.answer = 0;
    EXPECT_EQ(SURF_BuildExtrude(s), 0);

    // A required parent deleted: no call, and the update fails.
    ASurfClass& tube = Surface(SURF_TUBE);
    OrphanLinkTo(tube, Link(tube, LINK_TUBE_SURF, 1)[0]);
    spy_.calls.clear();
    // The kernel would accept again, so the failure below can come only from the missing path.
    spy_.answer = 1;
    EXPECT_EQ(tube.Update(), 0);
    EXPECT_TRUE(spy_.calls.empty());
    EXPECT_EQ(tube.fields.FailureState, ASURF_FAILED);
}

// The two net kinds split their parents into the two families by Option1.
TEST_F(Builders, NetsSplitTheirParentsIntoTwoFamilies) {
    // Option1 is the size of the first family, the remaining parents form the second, and each
    // needs two curves here: 2 of five gives 2 and 3, while 4 of five leaves one curve over and 1
    // of five starts with one, so both are refused. With option 0 the subtype 16 net refuses five
    // parents, and of seven it passes 1 and 2 against 6 and 7, leaving out 3 to 5.
    struct Case {
        const char* name;
        uint8_t kind;
        uint8_t link;
        int16_t option1;
        int parents;
        std::vector<int> entities;  // empty: no call, result 0
    } cases[] = {
        {"net 2 of five", SURF_NET, LINK_SURFACE_NET, 2, 5, {1, 2, 0, 3, 4, 5}},
        {"net 4 of five", SURF_NET, LINK_SURFACE_NET, 4, 5, {}},
        {"net 1 of five", SURF_NET, LINK_SURFACE_NET, 1, 5, {}},
        {"subtype 16, option 2", SURF_POLY_NET, LINK_POLY_SURF, 2, 5, {1, 2, 0, 3, 4, 5}},
        {"subtype 16, option 0 of five", SURF_POLY_NET, LINK_POLY_SURF, 0, 5, {}},
        {"subtype 16, option 0 of seven", SURF_POLY_NET, LINK_POLY_SURF, 0, 7, {1, 2, 0, 6, 7}},
    };
    for (const Case& c : cases) {
        ASurfClass& s = Surface(c.kind);
        s.fields.ShortParam1 = c.option1;
        const std::vector<EntData*> parents = Link(s, c.link, c.parents);
        spy_.calls.clear();
        const int16_t built = surfgeom_Builder(c.kind)(s);
        if (c.entities.empty()) {
            EXPECT_EQ(built, 0) << c.name;
            EXPECT_TRUE(spy_.calls.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(built, 1) << c.name;
        ASSERT_EQ(spy_.calls.size(), 1u) << c.name;
        std::vector<EntData*> expected;
        for (int i : c.entities)
            expected.push_back(i == 0 ? nullptr : parents[static_cast<size_t>(i - 1)]);
        EXPECT_EQ(spy_.calls[0].entities, expected) << c.name;
        EXPECT_EQ(spy_.calls[0].numbers, std::vector<double>{1}) << c.name << ": reports on";
    }
    ASurfClass other = ASurfClass();
    other.SetSubType(SURF_NET);
    spy_.calls.clear();
    // A subtype this function does not handle is answered with 1, not 0, since 0 would count as a
    // failed build.
    EXPECT_EQ(Surf_UpdateNetSurface(other), 1) << "another subtype has nothing to do";
    EXPECT_TRUE(spy_.calls.empty());
}

TEST_F(Builders, SkinsChooseTheRingNetTheGuidedSkinOrThePlainSkin) {
    // A ring repeats its first section at the end, so the kernel receives one entry more than was
    // linked: three sections give 4 entries and one section gives 2. A guide turns the ring call
    // into a skin call but the repeated section stays. A guideCount of -1 means the numbers of the
    // call are not compared.
    struct Case {
        const char* name;
        int16_t option2;
        int sections;
        int guides;
        const char* call;
        int entries;  // sections the call receives
        int guideCount;
    } cases[] = {
        {"ring of three", SURF_SKIN_RING, 3, 0, "ring", 4, -1},
        {"ring of three with a guide", SURF_SKIN_RING, 3, 1, "skin", 4, 1},
        {"closed by the kernel", SURF_SKIN_CLOSED, 3, 0, "skin", 3, 0},
        {"forced guided, no guide", SURF_SKIN_FORCE_GUIDED, 2, 0, "skin", 2, 0},
        {"open", 0, 2, 0, "skin", 2, 0},
        {"one section", 0, 1, 0, "", 0, 0},
        {"a ring of one", SURF_SKIN_RING, 1, 0, "ring", 2, -1},
    };
    for (const Case& c : cases) {
        ASurfClass& s = Surface(SURF_SKINNED);
        s.fields.ShortParam2 = c.option2;
        // Sections and guides hang on the same surface and are told apart by link type alone, so
        // linking the guides afterwards does not lengthen the section list.
        const std::vector<EntData*> sections = Link(s, LINK_SURFACE_SKIN, c.sections);
        Link(s, LINK_SURFACE_GUIDECURVE, c.guides);
        spy_.calls.clear();
        const int16_t built = SURF_BuildSkin(s);
        if (std::string(c.call).empty()) {
            EXPECT_EQ(built, 0) << c.name;
            EXPECT_TRUE(spy_.calls.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(spy_.calls.size(), 1u) << c.name;
        const SpyCall& call = spy_.calls[0];
        EXPECT_EQ(call.name, c.call) << c.name;
        // Counts up to the first null or the end of the list, so whatever follows a list break is
        // not taken for a section.
        int entries = 0;
        while (entries < static_cast<int>(call.entities.size()) && call.entities[entries] != nullptr)
            ++entries;
        EXPECT_EQ(entries, c.entries) << c.name;
        EXPECT_EQ(call.entities[0], sections[0]) << c.name;
        if (c.option2 == SURF_SKIN_RING) {
            EXPECT_EQ(call.entities[static_cast<size_t>(entries - 1)], sections[0]) << c.name << ": closed";
        }
        if (c.guideCount >= 0) {
            EXPECT_EQ(call.numbers, std::vector<double>{double(c.guideCount)}) << c.name;
        }
    }
}

TEST_F(Builders, DraftsTakeTheirEdgeFromOption1WhenParam5IsUnset) {
    // A param5 below 1 counts as unset and option1 steps in: 0.0 with option 7 gives edge 7. From
    // 1 upwards param5 wins and loses its fraction: 3.0 beats option 7, and 2.9 gives 2. With both
    // unset, as in 0.5 and 0, the edge is 0 and the kernel is still called.
    struct Case {
        double param5;
        int16_t option1;
        double edge;
    } cases[] = {{0.0, 7, 7.0}, {3.0, 7, 3.0}, {0.5, 0, 0.0}, {2.9, 0, 2.0}};
    for (const Case& c : cases) {
        ASurfClass& s = Surface(SURF_DRAFT);
        s.fields.Param[4] = c.param5;
        s.fields.ShortParam1 = c.option1;
        s.fields.Param[0] = 4;   // length
        s.fields.Param[2] = 10;  // angle
        s.fields.Param[3] = 1;   // option
        Link(s, LINK_TANGENT_SURF, 1);
        spy_.calls.clear();
        ASSERT_EQ(SURF_BuildDraft(s), 1) << c.param5;
        ASSERT_EQ(spy_.calls.size(), 1u);
        // The order is edge, length, angle, option, which is not the order of the Param slots. The
        // extra parentheses keep the commas in the braces from splitting the macro's arguments.
        EXPECT_EQ(spy_.calls[0].numbers, (std::vector<double>{c.edge, 4, 10, 1})) << c.param5;
        EXPECT_EQ(spy_.calls[0].entities[1], nullptr) << "no curve";
        // When option1 supplied the edge, it is also written back to Param[4], so the first row
        // leaves 7 there in place of 0.
        if (c.param5 < 1.0 && c.option1 != 0) {
            EXPECT_EQ(s.fields.Param[4], c.edge) << "the surface keeps the edge";
        }
    }
}

TEST_F(Builders, ATwoPointSweepKeepsItsPointsOnThePathAndThreeAreLeftAlone) {
    for (int points : {2, 3}) {
        ASurfClass& s = Surface(SURF_SWEPT);
        // Every point starts at (9, 9, 9), away from the path, so a point the builder moved can be
        // told from one it left alone.
        std::vector<Pt3D> defs(static_cast<size_t>(points), Pt3D(9, 9, 9));
        s.AssignPts(defs.data(), points);
        // These are the fractions along the path for the two points: on a path from x = 0 to x =
        // 4, 0.25 lands at x = 1 and 0.75 at x = 3.
        s.fields.Param[4] = 0.25;
        s.fields.Param[5] = 0.75;
        auto profile = std::make_unique<LineClass>();
        const Pt3D p[2] = {{0, 0, 0}, {0, 1, 0}};
        profile->AssignPts(p, 2);
        auto path = std::make_unique<LineClass>();
        const Pt3D q[2] = {{0, 0, 0}, {4, 0, 0}};
        path->AssignPts(q, 2);
        path->Update();
        // Profile and path share one link type, so only their order tells them apart: the profile
        // has to be linked first.
        link_Add(profile.get(), &s, LINK_SWEEP_SURF, 0, 1);
        link_Add(path.get(), &s, LINK_SWEEP_SURF, 0, 1);
        ASSERT_EQ(SURF_BuildSweep(s), 1);
        if (points == 2) {
            EXPECT_NEAR(s.RefPts(0).x, 1.0, 1e-9);
            EXPECT_NEAR(s.RefPts(1).x, 3.0, 1e-9);
            EXPECT_NEAR(s.RefPts(1).y, 0.0, 1e-9);
        } else {
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(s.RefPts(i), Pt3D(9, 9, 9));
        }
        // The calls are not cleared between the two passes, so the last one is the call of this
        // pass.
        EXPECT_FALSE(spy_.calls.back().hadOrigin);
        // The profile and the path are locals that die at the end of this pass, before TearDown
        // runs, so the links to them must go now.
        link_RemoveAll(&s, 0, 0);
    }
}

TEST_F(Builders, BlendsOfEdgesNeedExactlyTwoParents) {
    for (int parents : {1, 2, 3}) {
        ASurfClass& s = Surface(SURF_BLEND);
        // 1 selects the blend of edges. Unlike the blend of curves, it refuses a third parent
        // instead of passing it on, and a refused count never reaches the kernel.
        s.fields.IntParam2 = 1;
        Link(s, LINK_BLEND_SURF, parents);
        spy_.calls.clear();
        EXPECT_EQ(SURF_BuildBlend(s), parents == 2 ? 1 : 0) << parents;
        EXPECT_EQ(spy_.calls.size(), parents == 2 ? 1u : 0u) << parents;
    }
}

TEST_F(Builders, ABendAboutAnAxisTakesTheAxisFromItsLine) {
    ASurfClass& s = Surface(SURF_BEND_AXIS);
    EntData* bent = Curve(0);
    auto axis = std::make_unique<LineClass>();
    // The axis runs from (1, 2, 3) to (1, 2, 8). The builder stores the plain difference (0, 0,
    // 5), at its full length of 5, as the direction and the line's start as the surface's first
    // point.
    const Pt3D a[2] = {{1, 2, 3}, {1, 2, 8}};
    axis->AssignPts(a, 2);
    // The entity to bend comes first and the axis line second; both use the same link type, so
    // swapping them would swap their roles.
    link_Add(bent, &s, LINK_SOLID_BEND, 0, 1);
    link_Add(axis.get(), &s, LINK_SOLID_BEND, 0, 1);
    ASSERT_EQ(SURF_BuildBend(s), 1);
    EXPECT_EQ(s.fields.FirstAxis, Pt3D(0, 0, 5)) << "not normalised";
    EXPECT_EQ(s.RefPts(0), Pt3D(1, 2, 3));
    // The axis line is a local and is gone before TearDown, so it is unlinked while it still
    // exists.
    link_RemoveAll(&s, 0, 0);
}

// Through the surface's update: a builder that answers 0 fails the update once,
// with the old body kept; one that builds clears the failure.
TEST_F(Builders, AFailedBuildFailsTheUpdateOnceWithTheBodyKept) {
    // The answer separates the two causes of failure: with 1 the kernel would accept, so the
    // builder itself must refuse, while with 0 the parents suffice and the kernel refuses. The net
    // row has no orphaned link; its three parents split into 2 and 1, and the second family is too
    // short.
    struct Case {
        const char* name;
        uint8_t kind;
        uint8_t link;
        int parents;
        int16_t answer;
    } cases[] = {
        {"short list", SURF_RULED, LINK_RULED_SURF, 1, 1},
        {"kernel refusal", SURF_RULED, LINK_RULED_SURF, 2, 0},
        {"net with a gap", SURF_NET, LINK_SURFACE_NET, 3, 1},
        {"missing profile", SURF_REVOLVED, LINK_SOR_SURF, 0, 1},
    };
    for (const Case& c : cases) {
        ASurfClass& s = Surface(c.kind);
        s.fields.ShortParam1 = 2;
        // A sphere stands in as the earlier result, so there is a body to keep; the check
        // afterwards compares pointers, so even an equal copy would not pass.
        ASSERT_EQ(GEI_ReplaceBody(&s, KernelObject::OfBody(tvk::makeSphere({0, 0, 0}, 1).body), false), 1);
        const tvk::BodyPtr before = s.body.body;
        Link(s, c.link, c.parents);
        spy_.answer = c.answer;
        // A new capture for each row limits the count of log lines to this one update.
        LogCapture log;
        EXPECT_EQ(s.Update(), 0) << c.name;
        EXPECT_EQ(s.body.body, before) << c.name;
        EXPECT_EQ(s.fields.FailureState, ASURF_FAILED) << c.name;
        EXPECT_EQ(CountOf(log.Text(), "was not rebuilt"), 1) << c.name;
    }
    spy_.answer = 1;
    ASurfClass& s = Surface(SURF_TUBE);
    // The failure is set by hand, so the 0 at the end shows that a successful update clears it.
    s.fields.FailureState = ASURF_FAILED;
    Link(s, LINK_TUBE_SURF, 1);
    EXPECT_EQ(s.Update(), 1);
    EXPECT_EQ(s.fields.FailureState, 0);
}

// Uses no fixture, because the slots have to be empty when it starts: a builder still installed
// from elsewhere fails the first loop.
TEST(BuilderTable, EveryBuilderFillsItsSlotAndLeavesItOnRemoval) {
    const uint8_t kinds[] = {11, 12, 13, 14, 15, 16, 17, 20, 21, 23, 24, 25, 26, 27, 28, 30, 31, 32, 56, 58,
                             59, 61, 62, 63, 64, 65, 69, 70, 71, 72, 223, 251,
                             // the projection, section and trim holders, the imprinted surface
                             50, 51, 52, 53, 55, 60,
                             // the Booleans of surfaces and the joined surface
                             33, 34, 35, 66};
    for (uint8_t k : kinds)
        EXPECT_EQ(asurf_Regenerator(k), nullptr) << int(k) << " before";
    // The returned count guards the list in one direction: a builder installed for a kind not
    // listed here makes the number differ from the list's 42. The loop below guards the other,
    // catching a listed kind without a builder. A new builder therefore needs its kind added to
    // the list.
    EXPECT_EQ(surfgeom_InstallBuilders(), static_cast<int>(std::size(kinds)));
    for (uint8_t k : kinds) {
        EXPECT_NE(surfgeom_Builder(k), nullptr) << int(k);
        // The surface side must hold exactly the function this module gives for the kind, so a
        // builder placed in the wrong slot is caught as well as an empty one.
        EXPECT_EQ(asurf_Regenerator(k), surfgeom_Regenerator(k)) << int(k);
    }
    surfgeom_RemoveBuilders();
    for (uint8_t k : kinds)
        EXPECT_EQ(asurf_Regenerator(k), nullptr) << int(k) << " after";
}

}  // namespace
}  // namespace torvex::test

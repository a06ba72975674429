// The section sampler on synthetic section functions (lines between two points
// that move with v; no kernel): the start sections, the adaptive refinement and its
// bounds, the fixed count, the nudged start sections, the user's break and the
// dispatcher's answers for a missing parent.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "modeling/acis/session/operations.h"
#include "modeling/base/lasterror.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/section_sampler.h"
#include "modeling/ports/status_port.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

// The section at v is the line from start(v) to end(v); null where `fails` says so.
struct Shape {
    // The tests brace-initialise these members in order, so start, end and fails must stay in this
    // sequence; leaving out the third gives a shape that never fails.
    std::function<Pt3D(double)> start;
    std::function<Pt3D(double)> end;
    std::function<bool(double)> fails = [](double) { return false; };
    std::vector<double> asked;
};
// LineSection receives only v and the context, so it finds its shape here. The pointer must name a
// living Shape whenever LineSection runs.
Shape* g_shape = nullptr;

CurveClass* LineSection(double v, const SectionContext&) {
    // Recorded before the failure check, so asked counts failed attempts as well as successful
    // ones.
    g_shape->asked.push_back(v);
    if (g_shape->fails(v))
        return nullptr;
    const Pt3D pts[2] = {g_shape->start(v), g_shape->end(v)};
    return new LineClass(&pts[0], &pts[1]);
}

struct Spins : StatusPort {
    // The constructor installs the port and the destructor removes it, so a Spins has to be
    // declared before the run whose turns it counts.
    Spins() { status_SetPort(this); }
    ~Spins() override { status_SetPort(nullptr); }
    void ui_SpinBusy(const std::string&, int32_t, int32_t) override { ++count; }
    int count = 0;
};

class Sampler : public ::testing::Test {
  protected:
    void TearDown() override {
        // Shapes are locals of the test bodies and already gone here; the sections are freed
        // without needing them, then the stale pointer is cleared.
        sect_FreeSections(set_);
        g_shape = nullptr;
    }
    // Does not free what set_ already holds, so a test that runs twice calls sect_FreeSections
    // between the runs unless the set is known to be empty. The shape stays current after the
    // return, which lets a test call LineSection directly.
    void Run(Shape& shape, int16_t mode = SECT_ADAPTIVE, int16_t fixed = 0) {
        g_shape = &shape;
        context_.tolerance = SECT_TOLERANCE;
        set_.context = &context_;
        set_.sectionFn = LineSection;
        set_.mode = mode;
        set_.fixedCount = fixed;
        sect_Sample(set_);
    }
    std::vector<double> Params() const { return {set_.params, set_.params + set_.count}; }
    // Parameter 0 of a line section is its start(v), so this shows at which v the held curve was
    // really taken, whatever set_.params says.
    Pt3D StartOf(int i) {
        Pt3D p, t;
        set_.sections[i]->Evaluate(2, 0, &p, &t);
        return p;
    }
    SectionContext context_;
    SectionSet set_;
};

// With AlongAbove this gives parallel rails one apart. The section at 0.5 runs from (5,0,0) to
// (5,1,0), exactly midway between its neighbours, so refinement has nothing to add.
Pt3D Along(double v) {
    return {10 * v, 0, 0};
}
Pt3D AlongAbove(double v) {
    return {10 * v, 1, 0};
}

TEST_F(Sampler, RailCompatibleSectionsKeepOnlyTheThreeStartSections) {
    Spins spins;
    Shape straight{Along, AlongAbove};
    Run(straight);
    EXPECT_EQ(Params(), (std::vector<double>{0, 0.5, 1}));
    EXPECT_GT(spins.count, 3) << "the busy indicator turns at every step";
}

TEST_F(Sampler, FixedCountGivesEquallySpacedSectionsWithTheMiddleOnce) {
    // The fixed count is a number of intervals, so n gives n + 1 sections: 4 gives 0, 0.25, 0.5,
    // 0.75 and 1.
    struct Case {
        int16_t n;
        int expected;
    } cases[] = {{50, 51}, {10, 11}, {4, 5}};
    for (const Case& c : cases) {
        sect_FreeSections(set_);
        Shape straight{Along, AlongAbove};
        Run(straight, SECT_FIXED, c.n);
        ASSERT_EQ(set_.count, c.expected) << c.n;
        for (int k = 0; k < set_.count; ++k)
            EXPECT_NEAR(set_.params[k], static_cast<double>(k) / c.n, 1e-12) << c.n << " at " << k;
        // Compares with 0.5 exactly: the middle is a start section too, and a second copy or one a
        // rounding step away would break the count.
        if (c.n % 2 == 0)
            EXPECT_EQ(std::count(set_.params, set_.params + set_.count, 0.5), 1) << c.n;
    }
}

// A bent row of sections gets more of them, never closer than the spacing and
// never more than the cap; a wildly bending one reaches the cap.
TEST_F(Sampler, AdaptiveRefinementFollowsTheBendsWithinItsBounds) {
    struct Case {
        const char* name;
        std::function<Pt3D(double)> start;
        // For the noise this equals the cap, so together with the upper bound below the count must
        // be exactly SECT_MAX_ADAPTIVE.
        int atLeast;
    } cases[] = {
        {"a quarter circle",
         [](double v) {
             return Pt3D{std::cos(kPi / 2 * v), std::sin(kPi / 2 * v), 0};
         },
         8},
        {"three turns",
         [](double v) {
             // The three start sections see angles 0, 3 pi and 6 pi, that is (1,0,0), (-1,0,0.5)
             // and (1,0,1); z rises with v so the turns do not coincide.
             return Pt3D{std::cos(6 * kPi * v), std::sin(6 * kPi * v), v};
         },
         30},
        {"noise",
         [](double v) {
             return Pt3D{v, std::sin(3000 * v), std::cos(7000 * v)};
         },
         SECT_MAX_ADAPTIVE},
    };
    for (const Case& c : cases) {
        sect_FreeSections(set_);
        // The end is the start lifted by one in z, so the sections differ in position only. The
        // lambda refers to c, which outlives this Shape.
        Shape bent{c.start, [&](double v) { return c.start(v) + Pt3D{0, 0, 1}; }};
        Run(bent);
        const std::vector<double> p = Params();
        EXPECT_GE(static_cast<int>(p.size()), c.atLeast) << c.name;
        EXPECT_LE(static_cast<int>(p.size()), SECT_MAX_ADAPTIVE) << c.name;
        ASSERT_FALSE(p.empty()) << c.name;
        EXPECT_EQ(p.front(), 0.0);
        EXPECT_EQ(p.back(), 1.0);
        for (size_t i = 1; i < p.size(); ++i)
            EXPECT_GE(p[i] - p[i - 1], SECT_MIN_SPACING - 1e-12) << c.name << " at " << i;
        // Every section held is the one taken at its parameter.
        for (int i = 0; i < set_.count; ++i) {
            // Parameters and curves sit in two parallel arrays; an insertion that shifted one
            // without the other would show here.
            const Pt3D want = c.start(set_.params[i]);
            EXPECT_LT((StartOf(i) - want).Length(), 1e-9) << c.name << " at " << set_.params[i];
        }
    }
}

TEST_F(Sampler, AStartSectionThatFailsIsTakenFurtherInButHeldAtItsParameter) {
    // Only the exact ends fail, so the first step inwards already succeeds.
    Shape shape{Along, AlongAbove, [](double v) { return v == 0.0 || v == 1.0; }};
    Run(shape);
    ASSERT_EQ(Params(), (std::vector<double>{0, 0.5, 1}));
    // x is 10 v, so a curve taken at 0.0005 starts at x = 0.005 while its parameter still reads 0.
    EXPECT_NEAR(StartOf(0).x, 10 * 0.0005, 1e-12) << "taken a tenth of the tolerance in";
    EXPECT_NEAR(StartOf(2).x, 10 * (1 - 0.0005), 1e-12);

    sect_FreeSections(set_);
    Shape never{Along, AlongAbove, [](double) { return true; }};
    Run(never);
    EXPECT_EQ(set_.count, 0);
    // The total also shows that no refinement is tried once all three starts have failed.
    EXPECT_EQ(static_cast<int>(never.asked.size()), 3 * SECT_START_ATTEMPTS) << "each start gives up alone";
}

TEST_F(Sampler, TheUsersBreakEmptiesTheSet) {
    GEI_InstallInterrupt([] { return true; });
    Shape bent{[](double v) {
                   return Pt3D{std::cos(6 * kPi * v), std::sin(6 * kPi * v), v};
               },
               [](double v) {
                   return Pt3D{0, 0, v};
               }};
    Run(bent);
    EXPECT_EQ(set_.count, 0);
    EXPECT_TRUE(GEI_KernelStopped());
    // The interrupt is installed globally, so it must be taken out before the next run, in this
    // test or a later one.
    GEI_InstallInterrupt({});
    SYS_SetLastError(0);

    // The break is read again at the next run: released, the run samples.
    Run(bent);
    EXPECT_GT(set_.count, 3);
}

TEST_F(Sampler, InsertHoldsOnlyWhereAGapIs) {
    Shape straight{Along, AlongAbove};
    Run(straight);
    g_shape = &straight;
    struct Case {
        // The cases depend on their order: 0.25 first fills the gap between 0 and 0.5, then is
        // refused because it is held. The ends are held from the start, and -0.1 lies outside the
        // range.
        double v;
        bool held;
    } cases[] = {{0.25, true}, {0.25, false}, {0.0, false}, {1.0, false}, {-0.1, false}, {0.75, true}};
    for (const Case& c : cases)
        EXPECT_EQ(sect_Insert(set_, c.v, LineSection(c.v, context_)), c.held) << c.v;
    EXPECT_EQ(Params(), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
}

TEST_F(Sampler, TheDispatcherAnswersForMissingParentsAndHidesItsSections) {
    EXPECT_EQ(sect_BuildSections(*std::make_unique<ASurfClass>(), nullptr), 0);
    struct Case {
        uint8_t kind;
        uint8_t link;
        // One parent fewer than the kind needs: 31 takes a profile and a path, 24 a profile and an
        // axis, 23 two rails and a profile, 65 four curves.
        int parents;
    } cases[] = {
        {31, LINK_SWEEP_SURF, 1}, {24, LINK_SOR_SURF, 1}, {23, LINK_SWEEP_SURF, 2}, {65, LINK_POLY_SURF, 3}};
    for (const Case& c : cases) {
        ASurfClass surface;
        surface.SetSubType(c.kind);
        std::vector<std::unique_ptr<LineClass>> lines;
        for (int i = 0; i < c.parents; ++i) {
            const Pt3D a{0, static_cast<double>(i), 0}, b{1, static_cast<double>(i), 0};
            lines.push_back(std::make_unique<LineClass>(&a, &b));
            link_Add(lines.back().get(), &surface, c.link, 0, 1);
        }
        SectionSet set;
        EXPECT_EQ(sect_BuildSections(surface, &set), 0) << int(c.kind);
        EXPECT_EQ(set.count, 0) << int(c.kind);
        // Unlinks while both ends are alive; at the end of the scope the lines are destroyed
        // before the surface.
        link_RemoveAll(&surface, 0, 0);
    }

    // A profile swept along a straight path: three sections, each hidden.
    const Pt3D p0{0, 0, 0}, p1{0, 1, 0}, q0{0, 0, 0}, q1{0, 0, 8};
    LineClass profile(&p0, &p1), path(&q0, &q1);
    ASurfClass swept;
    swept.SetSubType(31);
    link_Add(&profile, &swept, LINK_SWEEP_SURF, 0, 1);
    link_Add(&path, &swept, LINK_SWEEP_SURF, 0, 1);
    SectionSet set;
    ASSERT_EQ(sect_BuildSections(swept, &set), 1);
    ASSERT_EQ(set.count, 3);
    for (int i = 0; i < set.count; ++i)
        EXPECT_FALSE(set.sections[i]->IsVisible()) << i;
    // This set is a local that TearDown does not reach, so the test frees it itself.
    EXPECT_EQ(sect_FreeSections(set), 1);
    EXPECT_EQ(set.count, 0);
    link_RemoveAll(&swept, 0, 0);
}

}  // namespace
}  // namespace torvex::test

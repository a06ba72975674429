// The builders against spies in the kernel-operation slots: for every subtype of the
// profile, feature and derived-solid stages, the operation called and its inputs in
// order, with groups expanded, sketches standing for their curves, chains sorted and
// turned, text covered and every temporary gone afterwards; the draft-angle guards;
// missing inputs answering 0 without a call; and the faults mended on the way (a
// feature array without input, a lathe, sweep or thicken without its first input, a
// union of a group's members, a boss of more than a thousand placements, a skin's
// first attempt reporting its failure).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/acis/session/report.h"
#include "modeling/base/log.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/display/light/light.h"
#include "platform/kernel/bodies/query.h"
#include "tests/cad_entities/solids/solid_builders_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

using SolidBuilders = BuilderFixture;

// Collects the application log's error lines while it lives.
class LogLines : public Log::IAppender {
  public:
    void SetThreshold(int32_t) override {}
    // The text is formatted at once and stored as a string, so nothing of the message or the
    // layout has to outlive the call.
    void Append(Log::ILayout& layout, const Log::Message& message) override {
        std::ostringstream out;
        layout.Format(out, message);
        lines.push_back(out.str());
    }
    // Matches any part of a line, so a test need not know the prefix that the layout puts in
    // front.
    bool Has(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines;
};

// Adds a collecting appender for the length of a scope. Ownership moves on to the log manager, so
// only plain pointers are kept here, and the lines have to be read before the scope ends.
class LogScope {
  public:
    LogScope() {
        auto appender = std::make_unique<LogLines>();
        // Taken before the move below, after which the unique pointer is empty.
        lines_ = appender.get();
        auto entry =
            std::make_unique<Log::AppenderEntry>(std::move(appender), std::make_unique<Log::LineLayout>());
        entry_ = entry.get();
        Log::Manager::Instance().AddAppender(std::move(entry));
    }
    ~LogScope() { Log::Manager::Instance().RemoveAppender(entry_); }
    const LogLines& Lines() const { return *lines_; }

  private:
    LogLines* lines_;
    Log::AppenderEntry* entry_;
};

// One case of the table: how to link and fill a fresh solid of the subtype, the exact log expected
// and the builder's own answer. That answer can differ from the spy's: the blend rows expect 0
// although their spy returned 1.
struct Row {
    const char* what;
    uint8_t subtype;
    // May be null for a subtype that is built without any input linked by the test; the loop
    // checks before calling it.
    std::function<void(SolidClass&)> set;
    std::vector<std::string> calls;
    int16_t result;
};

// The inputs are shared by all rows, while each row builds a subject of its own. Links on shared
// inputs pile up until TearDown, so a row must not depend on what else hangs on B or P, and must
// not use shared curves if its builder turns them and the row counts on their direction.
TEST_F(SolidBuilders, EverySubtypeCallsItsOperationWithItsInputsInOrder) {
    SolidClass* B = Solid("B");
    SolidClass* B2 = Solid("B2");
    SolidClass* T = Solid("T");
    SolidClass* U = Solid("U");
    SolidClass* V = Solid("V");
    EntData* P = Plain("P", ENT_ASURF);
    EntData* E2 = Plain("E2", ENT_ASURF);
    EntData* F = Solid("F", 212);
    LineClass* A = Line("A", {0, 0, 0}, {0, 0, 1});
    LineClass* L1 = Line("L1", {0, 0, 0}, {1, 0, 0});
    // Runs backwards, from x = 2 to x = 1, between L1 and L3, so the three join end to end only if
    // ends are compared both ways.
    LineClass* L2 = Line("L2", {2, 0, 0}, {1, 0, 0});
    LineClass* L3 = Line("L3", {2, 0, 0}, {3, 0, 0});
    // Paths are turned as they are chained, so each row that chains gets its own: three
    // pieces end to end from x = 0 to 3, the middle one running the other way.
    struct Path {
        LineClass *l1, *l2, *l3;
    };
    // Each call makes three new lines under the same names, so the expected text reads alike in
    // all rows that use it.
    auto path = [&] {
        return Path{Line("L1", {0, 0, 0}, {1, 0, 0}), Line("L2", {2, 0, 0}, {1, 0, 0}),
                    Line("L3", {2, 0, 0}, {3, 0, 0})};
    };
    EntData* G = Group("G", {L3});
    EntData* GT = Group("GT", {U, V});
    // A group within a group: GI holds T, and GG holds GI and U. Expanding it fully has to give T,
    // U.
    EntData* GG = Group("GG", {Group("GI", {T}), U});
    PointClass* origin = Keep("O", new PointClass(Pt3D(5, 6, 7)));
    PointClass* F1 = Keep("F1", new PointClass(Pt3D(1, 0, 0)));
    PointClass* F2 = Keep("F2", new PointClass(Pt3D(2, 0, 0)));
    PointClass* PT = Keep("PT", new PointClass(Pt3D(3, 0, 0)));
    LineClass* K1 = Line("K1", {0, 5, 0}, {1, 5, 0});
    LineClass* K2 = Line("K2", {1, 5, 0}, {2, 5, 0});
    // The links hold K2 before K1, while the service below answers K1 before K2. The two sources
    // can so be told apart, except where a builder sorts the curves afterwards.
    SolidClass* SK = Sketch("SK", {K2, K1});
    fakes_.sketches[SK] = {K1, K2};
    EntData* PL = Plain("PL", ENT_SURF, 10);
    // Three points at height 2. The edges from the first, (1,0,0) and (0,1,0), have the cross
    // product (0,0,1), which is the normal the plane split is expected to pass along with the
    // point (0,0,2).
    const Pt3D plane[3] = {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}};
    PL->AssignPts(plane, 3);

    const Row rows[] = {
        {"lathe about its axis curve",
         1,
         [&](SolidClass& s) {
             // The profile is linked first and the axis second; the builders tell such inputs
             // apart by their position among the links.
             Link(P, &s, LINK_SOLID_LATHE_AXIS);
             Link(A, &s, LINK_SOLID_LATHE_AXIS);
         },
         {"ACIS_Revolve P (0,0,0) (0,0,1) S"},
         1},
        {"lathe about pt0 to pt1",
         1,
         [&](SolidClass& s) {
             Link(P, &s, LINK_SOLID_LATHE_AXIS);
             // The difference of the points is (0,0,3) but the expected direction is (0,0,1), so
             // the axis has to be brought to unit length.
             const Pt3D pts[2] = {{1, 1, 1}, {1, 1, 4}};
             s.AssignPts(pts, 2);
         },
         {"ACIS_Revolve P (1,1,1) (0,0,1) S"},
         1},
        {"sweep: path sorted and turned, a group's curves, a guide, an origin",
         3,
         [&](SolidClass& s) {
             // Curves arrive as L2, L3 inside a group, then L1, with the solid B between them. B
             // must be kept out of the path and passed last, the marker point gives (5,6,7), and
             // the chain comes out as L3 L2 L1, running from x = 3 to 0.
             const Path p = path();
             Link(P, &s, LINK_SOLID_SWEEP_PATH);
             Link(p.l2, &s, LINK_SOLID_SWEEP_PATH);
             Link(Group("G", {p.l3}), &s, LINK_SOLID_SWEEP_PATH);
             Link(B, &s, LINK_SOLID_SWEEP_PATH);
             Link(p.l1, &s, LINK_SOLID_SWEEP_PATH);
             Link(origin, &s, LINK_ORIGIN_MARKER);
         },
         {"ACIS_SweepAlongPath P [L3 L2 L1] S (5,6,7) B"},
         1},
        {"sweep along a sketch",
         3,
         [&](SolidClass& s) {
             // With no marker point and no solid among the inputs, both trailing arguments are
             // expected as null.
             Link(P, &s, LINK_SOLID_SWEEP_PATH);
             Link(SK, &s, LINK_SOLID_SWEEP_PATH);
         },
         {"ACIS_SweepAlongPath P [K2 K1] S none none"},
         1},
        {"extrusion without a second input",
         4,
         [&](SolidClass& s) {
             Link(P, &s, LINK_SOLID_EXTRUDE_VEC);
             // E2 is linked and yet "none" is expected: a second input alone does not make the
             // extrusion end on it.
             Link(E2, &s, LINK_SOLID_EXTRUDE_VEC);
         },
         {"ACIS_Extrude P none S"},
         1},
        {"extrusion up to the face of its second input",
         4,
         [&](SolidClass& s) {
             // The links are the same as in the row before; this value is the only difference, and
             // now E2 has to reach the operation.
             s.data.D3 = 7;
             Link(P, &s, LINK_SOLID_EXTRUDE_VEC);
             Link(E2, &s, LINK_SOLID_EXTRUDE_VEC);
         },
         {"ACIS_Extrude P E2 S"},
         1},
        {"extrusion without a profile", 4, [&](SolidClass&) {}, {}, 0},
        {"thin extrusion: the curves ordered, the rest appended",
         241,
         [&](SolidClass& s) {
             // Z touches none of the other lines. It is linked first but expected last, after the
             // chain L3 L2 L1, so a curve that does not connect is kept and not dropped.
             Link(Line("Z", {9, 9, 9}, {9, 9, 10}), &s, LINK_SOLID_THIN);
             Link(L3, &s, LINK_SOLID_THIN);
             Link(L1, &s, LINK_SOLID_THIN);
             Link(L2, &s, LINK_SOLID_THIN);
         },
         {"ACIS_ThinFromWire [L3 L2 L1 Z] S"},
         1},
        {"thin extrusion of a sketch",
         241,
         [&](SolidClass& s) { Link(SK, &s, LINK_SOLID_THIN); },
         {"ACIS_ThinFromWire [K1 K2] S"},
         1},
        {"thin extrusion of a surface's curves",
         241,
         [&](SolidClass& s) {
             // R is not registered with the sketch service, so its curves can be found only
             // through its LINK_SKETCH links. They are expected in the order linked here.
             EntData* region = Plain("R", ENT_ASURF);
             link_Add(L2, region, LINK_SKETCH, 0, LINK_STATE_NORMAL);
             link_Add(L1, region, LINK_SKETCH, 0, LINK_STATE_NORMAL);
             Link(region, &s, LINK_SOLID_THIN);
         },
         {"ACIS_ThinFromWire [L2 L1] S"},
         1},
        {"thin extrusion without curves", 241, [&](SolidClass&) {}, {}, 0},
        {"two-rail sweep: rails, then profiles with groups expanded",
         245,
         [&](SolidClass& s) {
             s.data.S2 = 2;
             // The order of the links matters: the first two curves become the rails, and
             // everything after them is a profile, with the group G replaced by its member L3.
             Link(L1, &s, LINK_SOLID_2RAIL_SWEEP);
             Link(L2, &s, LINK_SOLID_2RAIL_SWEEP);
             Link(G, &s, LINK_SOLID_2RAIL_SWEEP);
             Link(A, &s, LINK_SOLID_2RAIL_SWEEP);
         },
         {"SURF_TwoRailSweepSolid S L1 L2 [L3 A] 2"},
         1},
        {"edge blend", 175, nullptr, {"ACIS_BlendEdges S"}, 0},
        {"chamfer", 211, nullptr, {"ACIS_BlendEdges S"}, 0},
        {"edge chains", 210, nullptr, {"ACIS_BlendEdgeChains S"}, 0},
        {"face blend", 221, nullptr, {"ACIS_BlendByFaces S"}, 0},
        {"blend network", 222, nullptr, {"ACIS_BlendNetwork S"}, 0},
        {"blend along curves", 235, nullptr, {"ACIS_BlendAlongCurves S"}, 0},
        {"chamfer-type blend", 236, nullptr, {"ACIS_ChamferTypeBlend S"}, 0},
        {"union: the further parents and a group's members are tools",
         200,
         [&](SolidClass& s) {
             // The first parent is the blank and is passed on its own; the tools follow in link
             // order, the group GT giving U and V.
             Link(B, &s, LINK_SOLID_UNION);
             Link(T, &s, LINK_SOLID_UNION);
             Link(GT, &s, LINK_SOLID_UNION);
         },
         {"ACIS_Unite B [T U V] S"},
         1},
        {"union of a group: every member after the blank joins the tools",
         200,
         [&](SolidClass& s) {
             // The blank is taken out of the group: B2, its first member, is united with the
             // remaining U and V and then with the next parent T.
             Link(Group("G3", {B2, U, V}), &s, LINK_SOLID_UNION);
             Link(T, &s, LINK_SOLID_UNION);
         },
         {"ACIS_Unite B2 [U V T] S"},
         1},
        {"union without a tool", 200, [&](SolidClass& s) { Link(B, &s, LINK_SOLID_UNION); }, {}, 0},
        {"subtraction: groups expanded through their groups",
         201,
         [&](SolidClass& s) {
             Link(B, &s, LINK_SOLID_SUBTRACT);
             Link(GG, &s, LINK_SOLID_SUBTRACT);
         },
         {"ACIS_Subtract B [T U] S"},
         1},
        {"subtraction whose only tool is an empty group",
         201,
         [&](SolidClass& s) {
             // The second parent exists, but expanding it leaves no tool. The check therefore has
             // to come after the expansion, not on the number of parents.
             Link(B, &s, LINK_SOLID_SUBTRACT);
             Link(Group("G0", {}), &s, LINK_SOLID_SUBTRACT);
         },
         {},
         0},
        {"intersection",
         202,
         [&](SolidClass& s) {
             // Both operands are passed singly and not as a list, unlike the tools of a union or a
             // subtraction.
             Link(B, &s, LINK_SOLID_INTERSECT);
             Link(T, &s, LINK_SOLID_INTERSECT);
         },
         {"ACIS_Intersect B T S 1"},
         1},
        {"intersection with one input",
         202,
         [&](SolidClass& s) { Link(B, &s, LINK_SOLID_INTERSECT); },
         {},
         0},
        {"lip on its edges at its first point",
         206,
         [&](SolidClass& s) {
             const Pt3D p(1, 2, 3);
             s.AssignPts(&p, 1);
             Link(B, &s, LINK_SOLID_LIP);
             Link(L1, &s, LINK_SOLID_LIP);
             Link(L2, &s, LINK_SOLID_LIP);
         },
         {"ACIS_Lip B S [L1 L2] (1,2,3)"},
         1},
        {"lip without edges", 206, [&](SolidClass& s) { Link(B, &s, LINK_SOLID_LIP); }, {}, 0},
        {"rectangular array", 208, nullptr, {"ACIS_RectArray S"}, 1},
        {"polar array", 209, nullptr, {"ACIS_PolarArray S"}, 1},
        {"hole: feature points, then points among the hole's parents",
         212,
         [&](SolidClass& s) {
             // PT is linked before the feature points but expected after them: the two link types
             // are read one after the other, whatever the order of linking.
             Link(B, &s, LINK_SOLID_HOLE);
             Link(PT, &s, LINK_SOLID_HOLE);
             Link(F1, &s, LINK_FEATURE_POINT);
             Link(F2, &s, LINK_FEATURE_POINT);
         },
         {"GEI_MakeHoles B S [F1 F2 PT]"},
         1},
        {"counterbored hole",
         213,
         [&](SolidClass& s) { Link(B, &s, LINK_SOLID_HOLE); },
         {"GEI_MakeHoles B S []"},
         1},
        {"hole starting on its own up-to face",
         214,
         [&](SolidClass& s) {
             // The start face and the face to stop at are the same, so the hole would have no
             // length; the builder answers 0 before any call.
             s.RefFace1() = s.RefFace2() = 4;
             Link(B, &s, LINK_SOLID_HOLE);
         },
         {},
         0},
        {"cutout",
         218,
         [&](SolidClass& s) {
             // 0.01 short of 90 degrees, and still accepted. The next row, 0.00005 short, is
             // refused, so the limit of this guard lies between the two.
             s.data.D2 = 89.99;
             Link(B, &s, LINK_SOLID_CUTOUT);
             Link(P, &s, LINK_SOLID_CUTOUT);
         },
         {"ACIS_Cutout B P S"},
         1},
        {"cutout with a draft of 89.99995 degrees",
         218,
         [&](SolidClass& s) {
             s.data.D2 = 89.99995;
             Link(B, &s, LINK_SOLID_CUTOUT);
             Link(P, &s, LINK_SOLID_CUTOUT);
         },
         {},
         0},
        {"cutout without a profile", 218, [&](SolidClass& s) { Link(B, &s, LINK_SOLID_CUTOUT); }, {}, 0},
        {"add-on",
         219,
         [&](SolidClass& s) {
             // Exactly 90 goes ahead here, although the cutout turns down 89.99995. The guards
             // differ between the operations and must not be merged.
             s.data.D2 = 90;
             Link(B, &s, LINK_SOLID_ADDON);
             Link(P, &s, LINK_SOLID_ADDON);
         },
         {"ACIS_AddOn B P S"},
         1},
        {"rib on its curves along its X axis",
         227,
         [&](SolidClass& s) {
             // The direction is set to Y to tell it from the X axis expected in the next row,
             // where nothing is set. At 89.8 the draft is 0.2 from a right angle and passes; 90.05
             // further down is 0.05 away and is refused.
             s.data.XAxis = {0, 1, 0};
             s.data.D2 = 89.8;
             Link(B, &s, LINK_SOLID_RIB);
             Link(L1, &s, LINK_SOLID_RIB);
             Link(L3, &s, LINK_SOLID_RIB);
         },
         {"ACIS_Rib B S [L1 L3] (0,1,0)"},
         1},
        {"rib whose last curve is a sketch",
         227,
         [&](SolidClass& s) {
             // The sketch is linked last and its curves alone are expected: L3, linked before it,
             // is no longer in the list.
             Link(B, &s, LINK_SOLID_RIB);
             Link(L3, &s, LINK_SOLID_RIB);
             Link(SK, &s, LINK_SOLID_RIB);
         },
         {"ACIS_Rib B S [K1 K2] (1,0,0)"},
         1},
        {"rib with a draft of 90.05 degrees",
         227,
         [&](SolidClass& s) {
             s.data.D2 = 90.05;
             Link(B, &s, LINK_SOLID_RIB);
             Link(L1, &s, LINK_SOLID_RIB);
         },
         {},
         0},
        {"feature array at points",
         247,
         [&](SolidClass& s) { Link(F, &s, LINK_SOLID_FEATURE_ARRAY); },
         {"ACIS_FeatureArrayAtPoints F S"},
         1},
        {"feature array in a grid",
         251,
         [&](SolidClass& s) { Link(F, &s, LINK_SOLID_FEATURE_ARRAY); },
         {"ACIS_FeatureArrayGrid F S"},
         1},
        {"polar feature array",
         252,
         [&](SolidClass& s) { Link(F, &s, LINK_SOLID_FEATURE_ARRAY); },
         {"ACIS_FeatureArrayPolar F S"},
         1},
        {"feature array on a face",
         253,
         [&](SolidClass& s) { Link(F, &s, LINK_SOLID_FEATURE_ARRAY); },
         {"ACIS_FeatureArrayOnFace F S"},
         1},
        {"circular feature array",
         254,
         [&](SolidClass& s) { Link(F, &s, LINK_SOLID_FEATURE_ARRAY); },
         {"ACIS_FeatureArrayCircular F S"},
         1},
        {"imprint along pt1 - pt0",
         46,
         [&](SolidClass& s) {
             // The direction is the plain difference (0,0,3) - (0,0,1) = (0,0,2). Unlike the
             // lathe's axis it is not brought to unit length.
             const Pt3D pts[2] = {{0, 0, 1}, {0, 0, 3}};
             s.AssignPts(pts, 2);
             Link(B, &s, LINK_BODY_IMPRINT);
             Link(L1, &s, LINK_BODY_IMPRINT);
             Link(L2, &s, LINK_BODY_IMPRINT);
         },
         {"GEI_Imprint B S (0,0,2) [L1 L2]"},
         1},
        {"bend about its axis line",
         50,
         [&](SolidClass& s) {
             // The axis line is linked but is not an argument of the call, whereas the bend to a
             // curve below passes its curve L3 explicitly.
             Link(B, &s, LINK_SOLID_BEND);
             Link(L2, &s, LINK_SOLID_BEND);
         },
         {"ACIS_Bend B S"},
         1},
        {"twist", 51, [&](SolidClass& s) { Link(B, &s, LINK_SOLID_TWIST); }, {"ACIS_Twist B S"}, 1},
        {"stretch", 52, [&](SolidClass& s) { Link(B, &s, LINK_SOLID_STRETCH); }, {"ACIS_Stretch B S"}, 1},
        {"bend to a curve",
         54,
         [&](SolidClass& s) {
             Link(B, &s, LINK_SOLID_BEND);
             Link(L3, &s, LINK_SOLID_BEND);
         },
         {"ACIS_BendToCurve B L3 S"},
         1},
        {"split by a plane",
         205,
         [&](SolidClass& s) {
             // The kind of the second input picks the operation: a plane gives its point and
             // normal, a surface entity is passed as a sheet and a solid as a solid. No pieces are
             // prepared in this test, and the split rows still expect 1.
             Link(B, &s, LINK_SOLID_SPLIT);
             Link(PL, &s, LINK_SOLID_SPLIT);
         },
         {"ACIS_SplitByPlane B (0,0,2) (0,0,1) pieces"},
         1},
        {"split by a sheet",
         205,
         [&](SolidClass& s) {
             Link(B, &s, LINK_SOLID_SPLIT);
             Link(P, &s, LINK_SOLID_SPLIT);
         },
         {"ACIS_SplitBySheet B P pieces"},
         1},
        {"split by a solid in the holder's mode",
         205,
         [&](SolidClass& s) {
             s.data.S1 = 2;
             Link(B, &s, LINK_SOLID_SPLIT);
             Link(T, &s, LINK_SOLID_SPLIT);
         },
         {"ACIS_SplitBySolid B T 2 pieces"},
         1},
        {"split without a splitter", 205, [&](SolidClass& s) { Link(B, &s, LINK_SOLID_SPLIT); }, {}, 0},
        {"pipe along sorted, turned curves and a group",
         217,
         [&](SolidClass& s) {
             const Path p = path();
             Link(p.l1, &s, LINK_SOLID_PIPE);
             // The group's member L3 is expanded before sorting, so L2, linked after the group,
             // still ends up between L1 and L3.
             Link(Group("GP", {p.l3}), &s, LINK_SOLID_PIPE);
             Link(p.l2, &s, LINK_SOLID_PIPE);
         },
         {"ACIS_Pipe [L1 L2 L3] S"},
         1},
        {"pipe without a path", 217, [&](SolidClass&) {}, {}, 0},
        // Instances rebuild from their source and transform; without a source nothing is built.
        {"instance without a source", 220, nullptr, {}, 0},
        {"instance variant without a source", 248, nullptr, {}, 0},
        {"solid from surfaces", 223, nullptr, {"ACIS_SolidFromSurfaces S"}, 1},
        {"skin through sections along guides",
         224,
         [&](SolidClass& s) {
             // Sections and guides are kept apart by link type, not by position, and arrive as two
             // lists.
             Link(L1, &s, LINK_SOLID_SECTION);
             Link(L3, &s, LINK_SOLID_SECTION);
             Link(A, &s, LINK_SOLID_GUIDECURVE);
         },
         {"ACIS_Skin [L1 L3] [A] S"},
         1},
        {"skin whose first section is a solid: a loft between faces",
         224,
         [&](SolidClass& s) {
             // Same subtype as the row before; the solid as first section alone leads to the face
             // loft in place of the skin.
             Link(B, &s, LINK_SOLID_SECTION);
             Link(T, &s, LINK_SOLID_SECTION);
         },
         {"ACIS_LoftFaces B T S"},
         1},
        {"skin of one section", 224, [&](SolidClass& s) { Link(L1, &s, LINK_SOLID_SECTION); }, {}, 0},
        {"replace face",
         225,
         [&](SolidClass& s) { Link(B, &s, LINK_SOLID_REPLACE_FACE); },
         {"ACIS_ReplaceFace B S"},
         1},
        {"loft",
         226,
         [&](SolidClass& s) {
             Link(B, &s, LINK_SOLID_LOFT);
             Link(T, &s, LINK_SOLID_LOFT);
         },
         {"ACIS_LoftFaces B T S"},
         1},
        {"loft of one input", 226, [&](SolidClass& s) { Link(B, &s, LINK_SOLID_LOFT); }, {}, 0},
        {"shave",
         228,
         [&](SolidClass& s) {
             Link(B, &s, LINK_SOLID_SHAVE);
             Link(P, &s, LINK_SOLID_SHAVE);
         },
         {"ACIS_Shave B P S"},
         1},
        {"shave without a cutter", 228, [&](SolidClass& s) { Link(B, &s, LINK_SOLID_SHAVE); }, {}, 0},
        {"shell", 230, [&](SolidClass& s) { Link(B, &s, LINK_SOLID_SHELL); }, {"ACIS_Shell B S"}, 1},
        {"taper", 231, [&](SolidClass& s) { Link(B, &s, LINK_SOLID_TAPER); }, {"ACIS_Taper B S"}, 1},
        {"parting line by curves",
         232,
         [&](SolidClass& s) {
             Link(B, &s, LINK_SOLID_PARTINGLINE);
             Link(L1, &s, LINK_SOLID_PARTINGLINE);
             Link(L2, &s, LINK_SOLID_PARTINGLINE);
         },
         {"ACIS_PartingLine B [L1 L2] none S"},
         1},
        {"parting line by a plane",
         232,
         [&](SolidClass& s) {
             // The plane goes into its own argument and the curve list is empty, not null; with
             // curves it is the other way round, a filled list and no plane.
             Link(B, &s, LINK_SOLID_PARTINGLINE);
             Link(PL, &s, LINK_SOLID_PARTINGLINE);
         },
         {"ACIS_PartingLine B [] PL S"},
         1},
        {"parting line without a second input",
         232,
         [&](SolidClass& s) { Link(B, &s, LINK_SOLID_PARTINGLINE); },
         {},
         0},
        {"remove faces",
         233,
         [&](SolidClass& s) { Link(B, &s, LINK_SOLID_REMOVE_FACE); },
         {"ACIS_RemoveFaces B S"},
         1},
        {"move faces",
         234,
         [&](SolidClass& s) { Link(B, &s, LINK_SOLID_MOVE_FACE); },
         {"ACIS_MoveFaces B S"},
         1},
        {"sketch", 237, nullptr, {"Sketch_BuildSolid S"}, 1},
        {"warp", 238, [&](SolidClass& s) { Link(B, &s, LINK_SOLID_WARP); }, {"ACIS_Warp B S"}, 1},
        {"offset faces",
         239,
         [&](SolidClass& s) { Link(B, &s, LINK_SOLID_OFFSET_FACE); },
         {"ACIS_OffsetFaces B S"},
         1},
        {"thicken", 242, [&](SolidClass& s) { Link(P, &s, LINK_SOLID_THICKEN); }, {"ACIS_Thicken P S"}, 1},
        {"replace faces",
         243,
         [&](SolidClass& s) { Link(B, &s, LINK_SOLID_REPLACE_FACE); },
         {"ACIS_ReplaceFaces B S"},
         1},
        {"deform by its inputs",
         244,
         [&](SolidClass& s) {
             // Inputs after the body are collected in a list. With none of them the next row
             // expects a null list, not an empty one.
             Link(B, &s, LINK_SOLID_DEFORM);
             Link(L1, &s, LINK_SOLID_DEFORM);
         },
         {"GEI_DeformFace B S [L1] 1"},
         1},
        {"deform without inputs",
         244,
         [&](SolidClass& s) { Link(B, &s, LINK_SOLID_DEFORM); },
         {"GEI_DeformFace B S none 1"},
         1},
        {"shell core without a piece",
         246,
         [&](SolidClass& s) {
             // The split is called and answers 1, but it hands back no body. The result is 0 all
             // the same, unlike in the plain split rows, because the core needs a piece to become.
             Link(B, &s, LINK_SOLID_SHELL_CORE);
             Link(T, &s, LINK_SOLID_SHELL_CORE);
         },
         {"ACIS_SplitBySolid B T 1 pieces"},
         0},
        {"shell core with one input", 246, [&](SolidClass& s) { Link(B, &s, LINK_SOLID_SHELL_CORE); }, {}, 0},
    };
    // The table uses EXPECT checks with the row's text, so one failing row is named and the others
    // still run.
    for (const Row& row : rows) {
        Spies().calls.clear();
        SolidClass* s = Subject(row.subtype);
        if (row.set)
            row.set(*s);
        EXPECT_EQ(Build(*s), row.result) << row.what;
        EXPECT_EQ(Spies().calls, row.calls) << row.what;
    }
}

// The log shows only the order of the curves, so this test reads their points. The lines are
// turned in place: building the pipe changes the input entities themselves.
TEST_F(SolidBuilders, APathIsTurnedToRunOneWay) {
    LineClass* l1 = Line("L1", {0, 0, 0}, {1, 0, 0});
    LineClass* l2 = Line("L2", {2, 0, 0}, {1, 0, 0});
    LineClass* l3 = Line("L3", {2, 0, 0}, {3, 0, 0});
    SolidClass* s = Subject(217);
    Link(l1, s, LINK_SOLID_PIPE);
    Link(l3, s, LINK_SOLID_PIPE);
    Link(l2, s, LINK_SOLID_PIPE);
    EXPECT_EQ(Build(*s), 1);
    EXPECT_EQ(Spies().calls, std::vector<std::string>{"ACIS_Pipe [L1 L2 L3] S"});
    EXPECT_EQ(l1->RefPts(0), Pt3D(0, 0, 0));
    // Was (2,0,0) before the build. L2 is the only one of the three that has to turn, as L1 and L3
    // already run towards greater x.
    EXPECT_EQ(l2->RefPts(0), Pt3D(1, 0, 0));
    EXPECT_EQ(l3->RefPts(0), Pt3D(2, 0, 0));
}

// Checks which stage claims which subtype over the whole range of the byte. The solids have no
// inputs, so a stage that answers 0 for lack of them has still claimed the solid; only
// SOLID_STAGE_NOT_MINE counts as declining. A new subtype in a builder needs its number added
// here.
TEST_F(SolidBuilders, TheStagesLeaveEveryOtherSubtypeToTheNext) {
    // The counter is an int because a byte would wrap from 255 to 0 and the loop would not end.
    for (int sub = 0; sub < 256; ++sub) {
        SolidClass* s = Subject(static_cast<uint8_t>(sub));
        const bool profile = sub == 1 || sub == 3 || sub == 4 || sub == 241 || sub == 245;
        const bool feature = (sub >= 175 && sub <= 177) || (sub >= 200 && sub <= 202) || sub == 206 ||
                             (sub >= 208 && sub <= 215) || sub == 218 || sub == 219 || sub == 221 ||
                             sub == 222 || sub == 227 || sub == 235 || sub == 236 || sub == 247 ||
                             (sub >= 251 && sub <= 254);
        EXPECT_EQ(Solid_BuildProfileSolid(*s) != SOLID_STAGE_NOT_MINE, profile) << sub;
        EXPECT_EQ(Solid_BuildFeature(*s) != SOLID_STAGE_NOT_MINE, feature) << sub;
        // The last stage must answer for every number, including those the earlier two have
        // claimed, as nothing comes after it.
        EXPECT_NE(Solid_BuildOther(*s), SOLID_STAGE_NOT_MINE) << sub;
    }
    // Unlisted subtypes keep what they have and succeed.
    SolidClass* odd = Subject(249);
    // The loop above has left calls in the log, which would spoil the check for an empty one.
    Spies().calls.clear();
    EXPECT_EQ(Solid_BuildOther(*odd), 1);
    EXPECT_TRUE(Spies().calls.empty());
}

TEST_F(SolidBuilders, TextIsCoveredAndEveryTemporaryGoesAgain) {
    SolidClass* B = Solid("B");
    EntData* text = Plain("X", ENT_TEXT);
    // One glyph made of one square: four lines, named o1 to o4.
    fakes_.glyphs[text] = {1};
    LineClass* axis = Line("A", {0, 0, 0}, {0, 1, 0});
    // Taken before any build, to see later that no scratch surface or outline curve stays behind
    // in the model list.
    const int32_t modelBefore = model_.Count();
    const struct {
        uint8_t subtype;
        uint8_t link;
        // True where the profile is the second input, after the body B. Otherwise the text is the
        // first input and the axis line the second.
        bool base;
        int16_t s1;
        const char* operation;
    } rows[] = {
        {4, LINK_SOLID_EXTRUDE_VEC, false, 0, "ACIS_ExtrudeByOptions S cover"},
        {1, LINK_SOLID_LATHE_AXIS, false, 1, "ACIS_Revolve cover (0,0,0) (0,1,0) S"},
        {3, LINK_SOLID_SWEEP_PATH, false, 0, "ACIS_SweepAlongPath cover [A] S none none"},
        {218, LINK_SOLID_CUTOUT, true, 4, "ACIS_Cutout B cover S"},
        {219, LINK_SOLID_ADDON, true, 4, "ACIS_AddOn B cover S"},
    };
    for (const auto& row : rows) {
        Spies().calls.clear();
        SolidClass* s = Subject(row.subtype);
        if (row.base)
            Link(B, s, row.link);
        // The link order follows the builder's reading order: body, then profile, or profile, then
        // axis or path. Swapping the links would make the text the wrong input.
        Link(text, s, row.link);
        if (!row.base)
            Link(axis, s, row.link);
        EXPECT_EQ(Build(*s), 1) << int(row.subtype);
        // The outline must be covered before the operation runs, and the operation must get the
        // cover in place of the text. For the extrusion this also means ACIS_ExtrudeByOptions and
        // not ACIS_Extrude.
        EXPECT_EQ(Spies().calls,
                  (std::vector<std::string>{"ACIS_CoverCurves [o1 o2 o3 o4] cover", row.operation}))
            << int(row.subtype);
        EXPECT_EQ(s->data.S1, row.s1) << int(row.subtype);
        // Only the fake's destructors lower these counts, so zero means that the builder has
        // deleted the cover and the four lines by the time it returns.
        EXPECT_EQ(fakes_.surfacesAlive, 0) << int(row.subtype);
        EXPECT_EQ(fakes_.curvesAlive, 0) << int(row.subtype);
        EXPECT_EQ(model_.Count(), modelBefore) << int(row.subtype);
    }
    // A cover that fails, and a text without outline, call nothing more and leave nothing.
    Spies().answer = 0;
    // The answer now set makes the covering itself fail, so the extrusion must not follow, and the
    // cleanup has to work on this early way out too.
    Spies().calls.clear();
    SolidClass* s = Subject(4);
    Link(text, s, LINK_SOLID_EXTRUDE_VEC);
    EXPECT_EQ(Build(*s), 0);
    EXPECT_EQ(Spies().calls, std::vector<std::string>{"ACIS_CoverCurves [o1 o2 o3 o4] cover"});
    EXPECT_EQ(fakes_.surfacesAlive + fakes_.curvesAlive, 0);
    Spies().answer = 1;
    Spies().calls.clear();
    SolidClass* blank = Subject(4);
    // Y has no entry in the glyph map, so the outline request returns false and not even the
    // covering is tried.
    Link(Plain("Y", ENT_TEXT), blank, LINK_SOLID_EXTRUDE_VEC);
    EXPECT_EQ(Build(*blank), 0);
    EXPECT_TRUE(Spies().calls.empty());
}

TEST_F(SolidBuilders, AnEmptySlotFailsWithAKernelReportAndTheSolidKeepsItsBody) {
    solid_Ops().ACIS_Rib = nullptr;
    // The block needs a real body to copy from, so its slot gets the default operation back; a spy
    // would only log the call.
    solid_Ops().ACIS_MakeBlock = solid_DefaultOps().ACIS_MakeBlock;
    BlockClass block(Pt3D(), 1, 1, 1);
    SolidClass* rib = Subject(227);
    Link(&block, rib, LINK_SOLID_RIB);
    Link(Line("L", {0, 0, 0}, {1, 0, 0}), rib, LINK_SOLID_RIB);
    // Gives the rib a body before the update, so that keeping it can be told from not having one.
    GEI_CopyBodyTo(&block, rib, false);
    const tvk::BodyPtr body = rib->Body();
    // Boxes left from the preparation would upset the count below, which expects exactly one.
    acis_.boxes.clear();
    LogCapture log;
    // Goes through Update and not through the stages directly, because the failure state and the
    // message to the user are checked as well.
    EXPECT_EQ(rib->Update(), 0);
    EXPECT_EQ(rib->Body(), body);
    EXPECT_EQ(rib->SuppressState(), SOLID_FAILED);
    // Asserted and not merely expected, since the next checks read the first box.
    ASSERT_EQ(acis_.boxes.size(), 1u);
    // The user reads what it means for the solid; the missing operation's name is
    // the log's.
    EXPECT_EQ(acis_.boxes[0].rfind("This solid cannot be built", 0), 0u) << acis_.boxes[0];
    EXPECT_EQ(acis_.boxes[0].find("ACIS_Rib"), std::string::npos) << acis_.boxes[0];
    EXPECT_TRUE(log.Contains("ACIS_Rib"));
    // The block lives on the stack and not in the pool, so TearDown would not unlink it, and by
    // then it would be gone.
    link_RemoveAll(&block, 0, 0);
}

TEST_F(SolidBuilders, MissingFirstInputsAreLoggedAndCallNothing) {
    // Each of these builders used to read its first input at once (or, for the feature
    // array, to call its operation without one).
    const struct {
        uint8_t subtype;
        // The link type and the parent number that the message must contain; 1 is the first input.
        const char* log;
    } rows[] = {
        {247, "LINK_SOLID_FEATURE_ARRAY, 1"}, {251, "LINK_SOLID_FEATURE_ARRAY, 1"},
        {1, "LINK_SOLID_LATHE_AXIS, 1"},      {3, "LINK_SOLID_SWEEP_PATH, 1"},
        {242, "LINK_SOLID_THICKEN, 1"},
    };
    for (const auto& row : rows) {
        // A new scope for each row, so a line logged for one subtype cannot satisfy the check for
        // the next.
        LogScope log;
        Spies().calls.clear();
        SolidClass* s = Subject(row.subtype);
        EXPECT_EQ(Build(*s), 0) << int(row.subtype);
        EXPECT_TRUE(Spies().calls.empty()) << int(row.subtype);
        EXPECT_TRUE(log.Lines().Has(row.log)) << int(row.subtype);
    }
}

TEST_F(SolidBuilders, AUnionOfOnlyGroupsBecomesASolidWithoutHistory) {
    SolidClass* s = Subject(200);
    s->data.D1 = 1;
    link_Add(Group("G", {Solid("A"), Solid("B")}), s, LINK_SOLID_UNION, 0, LINK_STATE_NORMAL);
    // Parent 1 is the group's record: the union is built from it. With parent 1 gone, the
    // groups from parent 2 on stand for the solid.
    EXPECT_EQ(Build(*s), 0);
    SolidClass* t = Subject(200);
    // Adds a record with the number 1 and no entity behind it, which stands for a first parent
    // that is gone. The group linked next is then not the first parent.
    link_AddRecord(t, nullptr, LINK_SOLID_UNION, LINK_ROLE_CHILD, LINK_STATE_NORMAL, 1, 0, nullptr);
    link_Add(Group("H", {Solid("C")}), t, LINK_SOLID_UNION, 0, LINK_STATE_NORMAL);
    Spies().calls.clear();
    EXPECT_EQ(Build(*t), 1);
    // The solid is turned into a plain one without a kernel call, so it can no longer be rebuilt
    // as a union.
    EXPECT_EQ(t->IsSubType(), solidsub::plain);
    EXPECT_TRUE(Spies().calls.empty());
    SolidClass* u = Subject(200);
    link_AddRecord(u, nullptr, LINK_SOLID_UNION, LINK_ROLE_CHILD, LINK_STATE_NORMAL, 1, 0, nullptr);
    link_Add(Group("E", {}), u, LINK_SOLID_UNION, 0, LINK_STATE_NORMAL);
    // An empty group has nothing to stand for the solid, so the build fails and the subtype has to
    // stay 200.
    EXPECT_EQ(Build(*u), 0);
    EXPECT_EQ(u->IsSubType(), 200);
}

TEST_F(SolidBuilders, ABossTakesEveryPlacementItHas) {
    // More than the thousand placements the boss once had room for.
    solid_Ops().ACIS_MakeBlock = solid_DefaultOps().ACIS_MakeBlock;
    // A real block, because the placements are projected onto its body. The points run from x =
    // -40 to -40 + 0.05 * 1199 = 19.95 at z = 3, two above the top face at z = 1.
    BlockClass block(Pt3D(0, 0, 0), 100, 100, 1);
    Spies().names[&block] = "B";
    SolidClass* boss = Subject(215);
    Link(&block, boss, LINK_SOLID_BOSS);
    constexpr int kPlacements = 1200;
    // All placements share the name "p", so they can be counted in the log line without spelling
    // out 1200 names.
    for (int i = 0; i < kPlacements; ++i)
        Link(Keep("p", new PointClass(Pt3D(-40 + 0.05 * i, 10, 3))), boss, LINK_FEATURE_POINT);
    EXPECT_EQ(Build(*boss), 1);
    ASSERT_EQ(Spies().calls.size(), 1u);
    // Works because the operation's name and the tokens B and S contain no small p; another name
    // for the block or the points could break the count.
    EXPECT_EQ(std::count(Spies().calls[0].begin(), Spies().calls[0].end(), 'p'), kPlacements);
    // Asserted first, since the checks below read the last point by its index.
    ASSERT_EQ(boss->NumDefPts(), kPlacements);
    // Each point is the placement's closest point on the block's top.
    EXPECT_NEAR(boss->RefPts(kPlacements - 1).x, -40 + 0.05 * (kPlacements - 1), 1e-9);
    EXPECT_NEAR(boss->RefPts(kPlacements - 1).z, 1.0, 1e-9);
    // The face number is asked from the kernel and not written down, so the test does not depend
    // on how the block's faces are numbered.
    tvk::ClosestPoint top;
    ASSERT_TRUE(tvk::closestPointOnFaces(*block.Body(), {0, 0, 5}, -1, top).ok());
    EXPECT_EQ(boss->RefFace1(), top.faceId);
    link_RemoveAll(&block, 0, 0);
}

TEST_F(SolidBuilders, ASkinRetriedWithoutTwistShowsOnlyTheRetrysFailure) {
    // Static because the slot takes a plain function pointer: a lambda that captures cannot be
    // stored there, but one without captures may still use statics. They keep their values between
    // runs, hence the resets.
    static int attempts = 0;
    static std::vector<double> noTwist;
    attempts = 0;
    noTwist.clear();
    solid_Ops().ACIS_Skin = [](kelList*, kelList*, EntData* solid) -> int16_t {
        ++attempts;
        noTwist.push_back(solid_Of(solid)->data.D2);
        // Reports on every attempt, even on the one that then succeeds. One box is therefore
        // expected in both passes of the loop: the retry's.
        GEI_ReportError(tvk::Outcome::failure(tvk::Code::failed, "skin failed"), solid, nullptr);
        // Needs both a second attempt and D1 = 1. For D1 = 0 the retry fails too, so the loop
        // covers a retry that helps and one that does not.
        return attempts >= 2 && solid_Of(solid)->data.D1 == 1 ? 1 : 0;
    };
    for (double succeeds : {1.0, 0.0}) {
        attempts = 0;
        noTwist.clear();
        acis_.boxes.clear();
        SolidClass* s = Subject(224);
        s->data.D1 = succeeds;
        Link(Line("X1", {0, 0, 0}, {1, 0, 0}), s, LINK_SOLID_SECTION);
        Link(Line("X2", {0, 0, 1}, {1, 0, 1}), s, LINK_SOLID_SECTION);
        EXPECT_EQ(Build(*s), succeeds != 0 ? 1 : 0);
        // The values seen by the operation itself: 0 at the first attempt, 1 at the second, and no
        // third attempt.
        EXPECT_EQ(noTwist, (std::vector<double>{0, 1}));
        EXPECT_EQ(s->data.D2, 1);  // the switch stays on
        // The first attempt's failure is never shown; the retry's is.
        EXPECT_EQ(acis_.boxes.size(), 1u) << succeeds;
    }
    // With the switch on there is one attempt.
    attempts = 0;
    noTwist.clear();
    SolidClass* on = Subject(224);
    // Set before the build, so there is nothing left to switch and a second try would only repeat
    // the first.
    on->data.D2 = 1;
    Link(Line("X3", {0, 0, 0}, {1, 0, 0}), on, LINK_SOLID_SECTION);
    Link(Line("X4", {0, 0, 1}, {1, 0, 1}), on, LINK_SOLID_SECTION);
    EXPECT_EQ(Build(*on), 0);
    EXPECT_EQ(attempts, 1);
}

TEST_F(SolidBuilders, APipeAlongALineLightFollowsItsPathAndWaitsWithoutOne) {
    EntData* light = Plain("LL", ENT_LIGHT, LIGHT_LINE);
    SolidClass* pipe = Subject(217);
    Link(light, pipe, LINK_SOLID_PIPE);
    // No path yet: success without a call, the light marked.
    EXPECT_EQ(Build(*pipe), 1);
    EXPECT_TRUE(Spies().calls.empty());
    // The mark asks for the light to be brought up to date, while the pipe, for lack of a path,
    // changes nothing and does not count as failed.
    EXPECT_EQ(light->Flags().NeedsRegen(), 1);
    // The curve is linked to the light and not to the pipe. The second build of the same pipe has
    // to find it by going through the light.
    link_Add(Line("PATH", {0, 0, 0}, {0, 0, 4}), light, LINK_LIGHT_CURVE, 0, 2);
    EXPECT_EQ(Build(*pipe), 1);
    EXPECT_EQ(Spies().calls, std::vector<std::string>{"ACIS_Pipe [PATH] S"});
}

}  // namespace
}  // namespace torvex::test

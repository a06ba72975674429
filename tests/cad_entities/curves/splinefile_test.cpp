// Spline point files: the line grammar, the kinds of point group, the through
// tolerance, scaling from every document unit, over-long lines, law curves and
// law surfaces, and numbers read alike under a comma-decimal locale.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/curves/law.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/splinefile.h"
#include "modeling/files/doc_services.h"
#include "modeling/ports/message_port.h"
#include "tests/acis/acis_fakes.h"
#include "tests/cad_entities/curves/freeform_fixture.h"
#include "tests/support/comma_locale.h"

namespace torvex::test {
namespace {

// Feeds small text files to splinefile_Read and checks the entities that land in the model and the
// status texts sent on the way. SetUp puts in a status sink and a text service, and TearDown takes
// both out again, because they refer to members of the fixture. Read writes the text to a file and
// empties the collected statuses but leaves the model alone, so a test that reads in a loop clears
// the model before each pass. Model and Said then turn the results into something to compare. The
// law formula test at the end needs none of this and calls the parser and evaluator directly.
class SplineFileTest : public FreeformFixture {
  protected:
    void SetUp() override {
        FreeformFixture::SetUp();
        DocServices s;
        s.status = [this](const std::string& text) { statuses.push_back(text); };
        previous_ = DOC_SetServices(s);
        class Texts : public CurveServices {
          public:
            // Answers the id itself, so that tests can look for a message by number and not by its
            // wording.
            std::string GetText(int id) override { return "#" + std::to_string(id); }
        };
        texts_ = std::make_unique<Texts>();
        curve_SetServices(texts_.get());
    }
    void TearDown() override {
        // Withdrawn here because texts_ is destroyed with the fixture, and the services hold only
        // a raw pointer to it.
        curve_SetServices(nullptr);
        DOC_SetServices(previous_);
        // Clears the provider that the unit test installs, also when an assert there ends the test
        // early.
        TXT_SetDisplayPrefsProvider({});
        FreeformFixture::TearDown();
    }
    // Reads the text as a spline file; answers the read's result.
    int16_t Read(const std::string& text) {
        const std::string path = dir_.file("points.spl");
        WriteFileBytes(path, text);
        statuses.clear();
        return splinefile_Read(FileSpec(path.c_str()));
    }
    std::vector<EntData*> Model() {
        std::vector<EntData*> out;
        for (EntListElement* e = model_.GetHead(); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr)
                out.push_back(e->GetEntity());
        return out;
    }
    bool Said(int id) const {
        for (const std::string& s : statuses) {
            // Compares the beginning only, so a status may carry more text after the id.
            if (s.rfind("#" + std::to_string(id), 0) == 0)
                return true;
        }
        return false;
    }

    std::vector<std::string> statuses;

  private:
    DocServices previous_;
    std::unique_ptr<CurveServices> texts_;
};

TEST_F(SplineFileTest, PointsWithoutAKeywordMakeAThroughPointsSpline) {
    // The second point has no z, which then reads as 0. The CR LF line ends must not disturb the
    // numbers.
    ASSERT_EQ(Read("// three points\r\n0 0 0\r\n1.5 2.5\r\n3 1 2\r\n"), 1);
    const auto model = Model();
    ASSERT_EQ(model.size(), 1u);
    auto* spline = dynamic_cast<BSplClass*>(model[0]);
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->IsSubType(), BSPL_THROUGH_POINTS);
    // A through-points spline allocates two more than the points read: 3 give 5 here, and 2 give 4
    // in the cases of Grammar.
    ASSERT_EQ(spline->AllocatedPts(), 5);
    EXPECT_EQ(spline->RefPts(1), Pt3D(1.5, 2.5, 0));
    EXPECT_EQ(spline->Record().r[6], BSPL_FIT_TOLERANCE);
    EXPECT_TRUE(Said(356));
    EXPECT_TRUE(Said(4978));
    EXPECT_TRUE(Said(360));
    EXPECT_FALSE(Said(358));
}

TEST_F(SplineFileTest, Grammar) {
    struct Case {
        const char* text;
        std::vector<std::pair<int32_t, int>> made;  // type and def-point count, in order
        bool nothingLeft;                           // text 358: the last group had no curve
    };
    // The counts show where groups end. A through-points count of 4 means two points, so the
    // points after the lone 1.5 were not read. A count of 5 in the tolerance case means all three
    // points stayed in one group. NEWSPLINE closes a group but keeps its kind, so after POLYLINE
    // both groups are lines, whereas THROUGHSPLINE also changes the kind.
    const Case cases[] = {
        {"NEWSPLINE\n1 1 1\n", {}, true},
        {"x\n1 1\n2 2\n", {{ENT_BSPL, 4}}, false},              // a one-character line is skipped
        {"1 1\n2 2\n1.5\n5 5\n6 6\n", {{ENT_BSPL, 4}}, false},  // one number ends the reading
        {"0 0\n1 1\nNEWSPLINE\n2 2\n3 3\n4 4\n", {{ENT_BSPL, 4}, {ENT_BSPL, 5}}, false},
        {"VECTORSPLINE\n0 0\n1 1\n2 0\n3 1\n", {{ENT_BSPL, 4}}, false},
        {"VECTORSPLINE\n0 0\n1 1\n2 0\n", {}, false},  // three are too few and nothing is said
        {"POLYLINE\n0 0\n1 1\nNEWSPLINE\n2 2\n3 3\n", {{ENT_LINE, 2}, {ENT_LINE, 2}}, false},
        {"POLYLINE\n0 0\n1 1\nTHROUGHSPLINE\n2 2\n3 3\n", {{ENT_LINE, 2}, {ENT_BSPL, 4}}, false},
        {"0 0\n1 1\nTHROUGHTOLERANCE\n0.25\n2 2\n", {{ENT_BSPL, 5}}, false},  // nothing is flushed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        model_.Clear(1);
        ASSERT_EQ(Read(c.text), 1);
        const auto model = Model();
        ASSERT_EQ(model.size(), c.made.size());
        for (std::size_t i = 0; i < model.size(); ++i) {
            EXPECT_EQ(model[i]->Type(), c.made[i].first);
            EXPECT_EQ(model[i]->AllocatedPts(), c.made[i].second);
        }
        EXPECT_EQ(Said(358), c.nothingLeft);
    }
    // Only the file that cannot be opened gives 0; a file that yields no curve still gives 1, as
    // the first case shows.
    EXPECT_EQ(splinefile_Read(FileSpec(dir_.file("missing.spl").c_str())), 0);
}

TEST_F(SplineFileTest, ThroughTolerance) {
    // A tolerance belongs to its group: the 0.02 given after NEWSPLINE must show up in the second
    // curve and leave the first one alone.
    ASSERT_EQ(Read("THROUGHTOLERANCE\n0.001\n0 0\n1 1\n2 0\nNEWSPLINE\nTHROUGHTOLERANCE\n0.02\n0 0\n3 3\n"),
              1);
    const auto model = Model();
    ASSERT_EQ(model.size(), 2u);
    EXPECT_EQ(static_cast<BSplClass*>(model[0])->Record().r[6], BSPL_FIT_TOLERANCE);
    EXPECT_EQ(static_cast<BSplClass*>(model[1])->Record().r[6], 0.02);
}

TEST_F(SplineFileTest, EveryUnitScalesToInches) {
    // Each factor is the number of inches in one unit: 25.4 read as millimetres becomes 1, read as
    // feet 304.8. Feet-and-inches counts plain numbers as feet.
    const std::pair<int16_t, double> units[] = {
        {UNIT_INCH, 1},      {UNIT_FOOT, 12},      {UNIT_FEET_INCH, 12},
        {UNIT_MM, 1 / 25.4}, {UNIT_CM, 1 / 2.54},  {UNIT_M, 1 / 0.0254},
        {UNIT_YARD, 36},     {UNIT_DM, 1 / 0.254}, {UNIT_POINT, 1 / 72.0}};
    for (const auto& [code, scale] : units) {
        SCOPED_TRACE(code);
        // The init capture gives the provider its own copy of the code, since it stays installed
        // beyond this pass of the loop.
        TXT_SetDisplayPrefsProvider([code = code] {
            TXT_DisplayPrefs p;
            p.UnitType = code;
            return p;
        });
        model_.Clear(1);
        ASSERT_EQ(Read("POLYLINE\n25.4 0 0\n0 10 0\n"), 1);
        const auto model = Model();
        ASSERT_EQ(model.size(), 1u);
        ExpectNearPt(model[0]->RefPts(0), Pt3D(25.4 * scale, 0, 0), 1e-12);
        ExpectNearPt(model[0]->RefPts(1), Pt3D(0, 10 * scale, 0), 1e-12);
    }
}

TEST_F(SplineFileTest, OverLongLinesAreSkippedWhole) {
    // 200 characters: the tail must not come back as a point of its own.
    std::string longLine = "1 2 3";
    longLine.append(190, ' ');
    longLine += "7 8 9";
    ASSERT_EQ(Read("POLYLINE\n0 0\n" + longLine + "\n5 5\n"), 1);
    const auto model = Model();
    ASSERT_EQ(model.size(), 1u);
    // Two points rule out both ends of the long line: neither 1 2 3 nor 7 8 9 was taken.
    ASSERT_EQ(model[0]->AllocatedPts(), 2);
    EXPECT_EQ(model[0]->RefPts(1), Pt3D(5, 5, 0));
}

TEST_F(SplineFileTest, CommaDecimalLocaleReadsTheSame) {
    CommaLocale locale;
    if (!locale.Active())
        GTEST_SKIP() << "no comma-decimal locale";
    // A parser that follows the locale would stop at the decimal point and read 1.25 as 1.
    ASSERT_EQ(Read("POLYLINE\n1.25 2.5 -0.125\n3e1 4 5\nTHROUGHTOLERANCE\n0.5\n"), 1);
    const auto model = Model();
    ASSERT_EQ(model.size(), 1u);
    EXPECT_EQ(model[0]->RefPts(0), Pt3D(1.25, 2.5, -0.125));
    EXPECT_EQ(model[0]->RefPts(1), Pt3D(30, 4, 5));
}

TEST_F(SplineFileTest, LawCurve) {
    ASSERT_EQ(
        Read("POLYLINE\n0 0\n1 1\nLAWSPLINE\n0\n6.283185307179586\nvec(2cos(t), 2sin(t), t/10)\n5 5\n6 6\n"),
        1);
    const auto model = Model();
    ASSERT_EQ(model.size(), 3u);  // the polyline, the law curve, and a polyline again
    EXPECT_EQ(model[0]->Type(), ENT_LINE);
    auto* law = dynamic_cast<CurveClass*>(model[1]);
    ASSERT_NE(law, nullptr);
    EXPECT_EQ(law->Type(), ENT_BSPL);
    for (int i = 0; i <= 20; ++i) {
        Pt3D p;
        // The curve's 0 to 1 covers the law's whole range, so each sample must lie at distance 2
        // from the z axis.
        law->Evaluate(1, i / 20.0, &p, nullptr);
        EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 0.001);
    }
    Pt3D end;
    law->Evaluate(1, 1.0, &end, nullptr);
    // At t = 2 pi the law gives (2, 0, 0.628...).
    ExpectNearPt(end, Pt3D(2, 0, 2 * std::numbers::pi / 10), 1e-6);
    EXPECT_EQ(model[2]->Type(), ENT_LINE);
}

TEST_F(SplineFileTest, LawRecordsThatCannotBeReadMakeNothing) {
    class Boxes : public AcisServices, public MessagePort {
      public:
        // Remembers the port in use, or null if there is none, for the destructor to put back.
        Boxes() : previousMessages_(message_PortInstalled() ? &message_Port() : nullptr) {
            message_SetPort(this);
        }
        ~Boxes() override { message_SetPort(previousMessages_); }
        MessagePort* previousMessages_;
        std::vector<std::string> shown;
        int MessageBox(int, const std::string& text, const std::string&) override {
            shown.push_back(text);
            return 0;
        }
    } boxes;
    // Declared after boxes and so destroyed first, while boxes still exists.
    AcisServicesScope scope(&boxes);
    // The records fail on a formula with two components, on a bound that is no number, and on an
    // unknown function. Each must be passed over whole: if the 1 after "zero" were taken as a
    // point line, it would end the reading, as in Grammar, and the third record would never be
    // reached.
    ASSERT_EQ(Read("LAWSPLINE\n0\n1\nvec(t, t)\nLAWSPLINE\nzero\n1\nvec(t,t,t)\nLAWSPLINE\n0\n1\nvec(t, "
                   "nosuchname(t), 0)\n0 0\n1 1\n"),
              1);
    const auto model = Model();
    ASSERT_EQ(model.size(), 1u);  // only the points after the records
    EXPECT_EQ(model[0]->Type(), ENT_BSPL);
    EXPECT_EQ(boxes.shown.size(), 2u);  // the two formulas; a bad number says nothing
}

TEST_F(SplineFileTest, LawSurfaceGoesToTheSurfaceMaker) {
    // Static, so that the lambda can count without a capture; it is set to 0 because a static
    // keeps its value if the test is repeated.
    static int made = 0;
    made = 0;
    const AcisEntityMaker previous = acis_SetEntityMaker(AcisEntityKind::surface, []() -> EntData* {
        ++made;
        return new FakeBodyEntity(ENT_ASURF);
    });
    ASSERT_EQ(Read("LAWSURFACE\n0\n1\n0\n2\nvec(u, v, u*v)\n"), 1);
    // Put back before the asserts below, which leave the test on failure.
    acis_SetEntityMaker(AcisEntityKind::surface, previous);
    const auto model = Model();
    ASSERT_EQ(model.size(), 1u);
    EXPECT_EQ(made, 1);
    auto* surface = dynamic_cast<FakeBodyEntity*>(model[0]);
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(surface->object);
    EXPECT_EQ(surface->object.body->faceCount(), 1);
    EXPECT_EQ(surface->IsSubType(), 225);
}

TEST(LawFormula, RewritesKernelLawText) {
    LawFormula law;
    // Case and blanks do not matter. The names x and t stand for one variable, which is why a
    // single value is passed to the evaluation.
    ASSERT_TRUE(acis_ParseLaw(" VEC( 2x, 3sin(x)^2 , pi*(x+1) ) ", {{"x", "t"}}, &law));
    const double x = 0.5;
    double v[3];
    ASSERT_TRUE(acis_EvaluateLaw(law, &x, 1, v));
    EXPECT_DOUBLE_EQ(v[0], 1.0);
    // The power binds tighter than the implied product: 3 * sin(0.5)^2 is about 0.69, while (3 *
    // sin(0.5))^2 would be about 2.07.
    EXPECT_NEAR(v[1], 3 * std::sin(0.5) * std::sin(0.5), 1e-12);
    EXPECT_NEAR(v[2], std::numbers::pi * 1.5, 1e-12);
    // Refused in turn: two components, no vec around them, and an unclosed parenthesis.
    EXPECT_FALSE(acis_ParseLaw("vec(x, x)", {{"x"}}, &law));
    EXPECT_FALSE(acis_ParseLaw("x, x, x", {{"x"}}, &law));
    EXPECT_FALSE(acis_ParseLaw("vec(x, (x, x)", {{"x"}}, &law));
    // Values are passed in the order of the names, u = 2 and v = -3. In 1e-3u the exponent belongs
    // to the number, which then multiplies u: 0.001 * 2 = 0.002.
    ASSERT_TRUE(acis_ParseLaw("vec(u*v, -v, 1e-3u)", {{"u"}, {"v"}}, &law));
    const double uv[2] = {2, -3};
    ASSERT_TRUE(acis_EvaluateLaw(law, uv, 2, v));
    EXPECT_DOUBLE_EQ(v[0], -6);
    EXPECT_DOUBLE_EQ(v[1], 3);
    EXPECT_DOUBLE_EQ(v[2], 0.002);
}

}  // namespace
}  // namespace torvex::test

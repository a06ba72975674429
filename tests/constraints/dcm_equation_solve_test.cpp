// Equations solved with the geometry of a real sketch: a rectangle whose
// width and height are driving dimensions tied by linear, general and
// conditional equations; the driven dimension's text follows the solve, an
// empty expression holds its dimension, and an expression that does not
// read moves nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "modeling/base/txt_prefs.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/constraints/dcm_equations.h"
#include "modeling/constraints/dcm_solve.h"
#include "tests/constraints/sketch_fixture.h"

namespace torvex::test {
namespace {

class EquationSketch : public SketchFixture {
  protected:
    void SetUp() override {
        SketchFixture::SetUp();
        DcmBuildHooks hooks = dcm_BuildHooks();
        hooks.addEquations = dcm_AddEquations;
        hooks.addDrivingDimensions = dcm_AddDrivingDimensions;
        hooks.afterSolve = dcm_AfterEquationSolve;
        dcm_SetBuildHooks(hooks);
        equation_SetCurrentList(&list_);
    }
    void TearDown() override {
        equation_SetCurrentList(nullptr);
        SketchFixture::TearDown();
    }

    // A rectangle held at the origin: width D1 along X, height D2 along Y.
    void Build(const char* width, const char* height) {
        MakeSketch();
        side_[0] = Line(0.1, -0.1, 3.7, 0.2);
        side_[1] = Line(3.8, 0.1, 4.2, 2.8);
        side_[2] = Line(4.1, 3.2, -0.2, 2.9);
        side_[3] = Line(0.2, 3.1, -0.1, 0.2);
        for (int i = 0; i < 4; ++i)
            Coincident(side_[i], DCM_SEL_END, side_[(i + 1) % 4], DCM_SEL_START);
        Constrain(dcmkind::horizontal, side_[0]);
        Constrain(dcmkind::horizontal, side_[2]);
        Constrain(dcmkind::vertical, side_[1]);
        Constrain(dcmkind::vertical, side_[3]);
        Coincident(side_[0], DCM_SEL_START, axisX_, DCM_SEL_START);
        width_ = Dimension(side_[0], width, "D1");
        height_ = Dimension(side_[1], height, "D2");
    }
    DimenClass* Dimension(LineClass* line, const char* value, const char* name) {
        DimenClass* d = Keep(DrivingDimension(DIM_KIND_LINEAR, value));
        d->SetName(name);
        link_Add(line, d, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
        Constrain(dcmkind::linearDimension, line, d);
        return d;
    }
    DCMEquation* Equation(const char* name, const char* expression, int16_t subkind = DCM_SUB_LENGTH) {
        auto eq = std::make_unique<DCMEquation>(subkind);
        eq->SetName(name);
        eq->SetExpression(expression);
        return list_.Append(std::move(eq));
    }
    double Length(int side) const { return Pt3D_Distance(side_[side]->RefPts(0), side_[side]->RefPts(1)); }
    int16_t Solve() { return dcm_Solve(sketch_, Members()); }

    EquationList list_;
    LineClass* side_[4] = {};
    DimenClass* width_ = nullptr;
    DimenClass* height_ = nullptr;
};

TEST_F(EquationSketch, ALinearEquationDrivesItsDimensionAndTheTextFollows) {
    Build("4", "3");
    Equation("D1", "");
    DCMEquation* d2 = Equation("d2", "2*D1 + 3");
    ASSERT_EQ(Solve(), 1);
    EXPECT_NEAR(Length(0), 4.0, 1e-7);
    EXPECT_NEAR(Length(1), 11.0, 1e-7);
    EXPECT_EQ(height_->GetText(), "11");
    EXPECT_NEAR(d2->value, 11.0, 1e-7);
    ExpectNoRecordsLeft();

    // The width's text changes: the height follows on the next solve.
    width_->SetText("2.5");
    ASSERT_EQ(Solve(), 1);
    EXPECT_NEAR(Length(0), 2.5, 1e-7);
    EXPECT_NEAR(Length(1), 8.0, 1e-7);
    EXPECT_EQ(height_->GetText(), "8");
}

TEST_F(EquationSketch, GeneralAndConditionalEquationsSolve) {
    const struct {
        const char* expression;
        const char* width;
        double height;
    } cases[] = {
        {"D1*D1 - 7", "4", 9.0},
        {"sqrt(D1*D1 + 9)", "4", 5.0},
        {"ifelse(D1>=3; 2; 5)", "4", 2.0},
        {"ifelse(D1>=3; 2; 5)", "2", 5.0},
        {"ifelse(D1==4; D1/2; 1)", "4", 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " width " + c.width);
        list_.Clear();
        Build(c.width, "3");
        Equation("D1", "");
        Equation("D2", c.expression);
        ASSERT_EQ(Solve(), 1);
        EXPECT_NEAR(Length(0), std::atof(c.width), 1e-7);
        EXPECT_NEAR(Length(1), c.height, 1e-6);
        ExpectNoRecordsLeft();
    }
}

TEST_F(EquationSketch, EmptyOrUnreadableExpressionsHoldTheDimensionsValue) {
    for (const char* expression : {"", "2 *", "D1 = 3"}) {
        SCOPED_TRACE(expression);
        list_.Clear();
        Build("4", "3");
        DCMEquation* eq = Equation("D2", expression);
        ASSERT_EQ(Solve(), 1);
        EXPECT_NEAR(Length(1), 3.0, 1e-7);
        EXPECT_EQ(height_->GetText(), "3");
        EXPECT_EQ(eq->Expression(), expression);  // kept as typed
    }
}

TEST_F(EquationSketch, SolvedTextsUseTheDisplayUnit) {
    const TXT_DisplayPrefsProvider before = TXT_GetDisplayPrefsProvider();
    TXT_SetDisplayPrefsProvider([] {
        TXT_DisplayPrefs p;
        p.UnitType = 4;
        return p;
    });
    Build("101.6", "76.2");  // 4 and 3 inches
    Equation("D1", "");
    Equation("D2", "D1/2");
    ASSERT_EQ(Solve(), 1);
    EXPECT_NEAR(Length(1), 2.0, 1e-7);
    EXPECT_EQ(height_->GetText(), "50.8");
    TXT_SetDisplayPrefsProvider(before);
}

}  // namespace
}  // namespace torvex::test

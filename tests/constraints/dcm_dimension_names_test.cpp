// Equations and the dimensions they are named after: default names, renames
// with and without an equation, a deleted dimension's equation taken out and
// put back at its place, a dimension's typed text handed on, and constant
// texts rewritten after a change of the document's unit (angles untouched).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/constraints/dcm_dimension_names.h"
#include "modeling/constraints/dcm_driving.h"
#include "modeling/constraints/dcm_equation.h"

namespace torvex::test {
namespace {

// Tests the naming link between dimensions and equations: nothing but the name, compared without
// case, ties one to the other. The functions under test look up the model list, the current
// equation list and the display unit through process-wide settings, so SetUp points those at the
// fixture's own members and TearDown undoes it. Each test fills the two lists through Dimension
// and Equation, calls a dcm_ or equation_ function, then reads names, expressions and values back
// from the same objects.
class DimensionNames : public ::testing::Test {
  protected:
    void SetUp() override {
        previousList_ = ModelList;
        ModelList = &model_;
        previousPrefs_ = TXT_GetDisplayPrefsProvider();
        SetUnit(1);
        equation_SetCurrentList(&equations_);
    }
    // The globals must let go of the fixture's members before these die. owned_ is declared after
    // model_ and is therefore destroyed first, so model_ is emptied here while the dimensions it
    // points to still exist.
    void TearDown() override {
        equation_SetCurrentList(nullptr);
        TXT_SetDisplayPrefsProvider(previousPrefs_);
        model_.Clear(0);
        ModelList = previousList_;
    }
    // The lambda holds its own copy of unit, so it stays valid after this call returns. A test may
    // call this again midway to change the unit.
    void SetUnit(int16_t unit) {
        TXT_SetDisplayPrefsProvider([unit] {
            TXT_DisplayPrefs p;
            p.UnitType = unit;
            return p;
        });
    }
    // owned_ keeps the dimension alive and model_ gets only a raw pointer, taken before the move
    // empties d. A null name leaves the dimension unnamed, ready for dcm_DefaultDimensionName.
    DimenClass* Dimension(const char* name) {
        auto d = std::make_unique<DimenClass>();
        d->SetKind(DIM_KIND_LINEAR);
        if (name != nullptr)
            d->SetName(name);
        DimenClass* raw = d.get();
        model_.Append(raw);
        owned_.push_back(std::move(d));
        return raw;
    }
    static std::string Name(EntData* e) {
        char buffer[256] = {};
        e->GetName(buffer, sizeof buffer);
        return buffer;
    }
    // The list takes ownership; the returned pointer is for setting kind and value afterwards,
    // which this helper leaves as constructed.
    DCMEquation* Equation(const char* name, const char* expression, int16_t subkind = DCM_SUB_LENGTH) {
        auto eq = std::make_unique<DCMEquation>(subkind);
        eq->SetName(name);
        eq->SetExpression(expression);
        return equations_.Append(std::move(eq));
    }

    EntListClass model_;
    EntListClass* previousList_ = nullptr;
    std::vector<std::unique_ptr<DimenClass>> owned_;
    EquationList equations_;
    TXT_DisplayPrefsProvider previousPrefs_;
};

TEST_F(DimensionNames, ANewDimensionFollowsTheHighestNumber) {
    DimenClass* first = Dimension(nullptr);
    dcm_DefaultDimensionName(first);
    EXPECT_EQ(Name(first), "D1");
    Dimension("D7");
    Dimension("A12");
    Dimension("X");  // one character: no number
    // The number is the highest in the model whatever letter precedes it: A12 beats D7, so the
    // next name is D13 and not D8.
    DimenClass* next = Dimension(nullptr);
    dcm_DefaultDimensionName(next);
    EXPECT_EQ(Name(next), "D13");
}

TEST_F(DimensionNames, RenamesTheDimensionAndItsEquation) {
    DimenClass* d = Dimension("D1");
    // Lower case on purpose: the rename must find this equation from a dimension called D1.
    DCMEquation* eq = Equation("d1", "2");
    EXPECT_EQ(dcm_RenameDimension(d, "Width"), 1);
    EXPECT_EQ(Name(d), "Width");
    EXPECT_EQ(eq->Name(), "Width");
    EXPECT_EQ(equation_FindByName("width", 0), eq);
    // No equation carries the name: the dimension is still renamed.
    DimenClass* alone = Dimension("D2");
    EXPECT_EQ(dcm_RenameDimension(alone, "Height"), 1);
    EXPECT_EQ(Name(alone), "Height");
    EXPECT_EQ(eq->Name(), "Width");
}

std::vector<std::string>& Told() {
    // A static, so the messenger lambda reaches it without a capture. It outlives the test, hence
    // the clear before use.
    static std::vector<std::string> told;
    return told;
}

// A name another equation carries: refused with a message naming it, and
// nothing renamed; a change of case of the dimension's own name is no clash.
TEST_F(DimensionNames, ANameAnotherEquationCarriesIsRefusedAndTold) {
    Told().clear();
    equation_SetMessenger([](const std::string& text, const std::string&) { Told().push_back(text); });
    DimenClass* d = Dimension("D1");
    DCMEquation* mine = Equation("D1", "2");
    DCMEquation* other = Equation("Width", "3");
    EXPECT_EQ(dcm_RenameDimension(d, "width"), 0);
    EXPECT_EQ(Name(d), "D1");
    EXPECT_EQ(mine->Name(), "D1");
    EXPECT_EQ(other->Name(), "Width");
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_NE(Told()[0].find("\"width\""), std::string::npos) << Told()[0];
    EXPECT_EQ(dcm_RenameDimension(d, "d1"), 1);
    EXPECT_EQ(mine->Name(), "d1");
    EXPECT_EQ(Told().size(), 1u);
    // The messenger is global and would otherwise stay installed for later tests.
    equation_SetMessenger(nullptr);
}

TEST_F(DimensionNames, ADeletedDimensionsEquationComesBackAtItsPlace) {
    DimenClass* d = Dimension("D2");
    Equation("D1", "");
    Equation("D2", "2*D1");
    Equation("D3", "");
    RemovedEquation removed = dcm_RemoveDimensionEquation(d);
    ASSERT_TRUE(removed.record);
    // Positions count from zero: D1 is 0, D2 is 1, D3 is 2.
    EXPECT_EQ(removed.position, 1u);
    EXPECT_EQ(equations_.Size(), 2u);
    EXPECT_EQ(equation_FindByName("D2", 0), nullptr);
    // The removed record is moved back into the list, so removed must not be used after this.
    EXPECT_TRUE(dcm_RestoreDimensionEquation(std::move(removed)));
    ASSERT_EQ(equations_.Size(), 3u);
    EXPECT_EQ(equations_.At(1)->Expression(), "2*D1");
    EXPECT_EQ(equation_FindByName("D2", 0), equations_.At(1));
    // A dimension no equation names takes nothing out.
    EXPECT_FALSE(dcm_RemoveDimensionEquation(Dimension("D9")).record);
}

TEST_F(DimensionNames, TypedTextsAndUnitChangesRewriteConstants) {
    DimenClass* d = Dimension("D1");
    DCMEquation* length = Equation("D1", "2.000000");
    length->kind = DCM_EQ_CONSTANT;
    length->value = 2.0;
    DCMEquation* angle = Equation("A1", "30.000000", DCM_SUB_ANGLE);
    angle->kind = DCM_EQ_CONSTANT;
    angle->value = 30.0;
    DCMEquation* linear = Equation("D2", "2*D1");
    linear->kind = DCM_EQ_LINEAR;

    // Without the typed-value flag the text is not an equation's.
    d->SetText("3");
    // The result is 1 although the value was not taken, so it does not tell whether anything
    // changed; it is 0 below, where no list is current.
    EXPECT_EQ(equation_UpdateFromDimension(d), 1);
    EXPECT_EQ(length->value, 2.0);
    d->Style.DimFlags |= DIMFLAG_TYPED_VALUE;
    EXPECT_EQ(equation_UpdateFromDimension(d), 1);
    EXPECT_EQ(length->Expression(), "3");
    EXPECT_EQ(length->value, 3.0);

    // Back to 2, since the typed text above left 3 in the equation.
    length->SetExpression("2.000000");
    length->value = 2.0;
    SetUnit(4);
    dcm_RewriteEquationUnits();
    // The stored 2.0 is in inches and unit 4 shows millimetres: 2 * 25.4 = 50.8, written with six
    // decimals. The angle is skipped for its subkind, D2 because it is not a constant.
    EXPECT_EQ(length->Expression(), "50.800000");
    EXPECT_EQ(angle->Expression(), "30.000000");
    EXPECT_EQ(linear->Expression(), "2*D1");

    equation_SetCurrentList(nullptr);
    EXPECT_EQ(equation_UpdateFromDimension(d), 0);
}

TEST_F(DimensionNames, DimensionsTurnReferenceAndDrivingAgain) {
    DimenClass* d = Dimension("D1");
    d->SetText("5");
    d->Style.DimFlags |= DIMFLAG_TYPED_VALUE;
    DCMEquation* eq = Equation("D1", "");
    // No sketch or constraint is linked here, so the answer comes from the dimension itself.
    ASSERT_TRUE(sketch_IsDrivingDimension(d));

    sketch_MakeDimensionReference(d);
    EXPECT_FALSE(sketch_IsDrivingDimension(d));
    EXPECT_EQ(d->GetText(), "(#)");
    Color8 c;
    d->GetColor(&c);
    EXPECT_EQ(c.blue, 0);
    // The equation stays in the list as a reference and is only flagged, which lets the switch
    // back clear the flag.
    EXPECT_EQ(eq->notDriving, 1);

    sketch_MakeDimensionDriving(d);
    EXPECT_TRUE(sketch_IsDrivingDimension(d));
    // Only the placeholder's absence is checked, not which text replaces it.
    EXPECT_NE(d->GetText(), "(#)");
    d->GetColor(&c);
    EXPECT_EQ(c.blue, 255);
    EXPECT_EQ(eq->notDriving, 0);
    EXPECT_FALSE(sketch_IsDrivingDimension(nullptr));
}

}  // namespace
}  // namespace torvex::test

// Equations solved with the geometry of a real sketch: a rectangle whose
// width and height are driving dimensions tied by linear, general and
// conditional equations; the driven dimension's text follows the solve, an
// empty expression holds its dimension, and an expression that does not
// read moves nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/constraints/dcm_colours.h"
#include "modeling/constraints/dcm_delete.h"
#include "modeling/constraints/dcm_dimension_names.h"
#include "modeling/constraints/dcm_driving.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/constraints/dcm_equations.h"
#include "modeling/constraints/dcm_solve.h"
#include "modeling/undo/undolist.h"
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
        if (height != nullptr)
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

std::vector<std::string>& Told() {
    static std::vector<std::string> told;
    return told;
}
void Remember(const std::string& text, const std::string&) {
    Told().push_back(text);
}

// An expression that does not read holds its dimension and is kept as typed;
// the user is told its name once, however many solves follow, and again when
// it is changed and still does not read.
TEST_F(EquationSketch, EmptyOrUnreadableExpressionsHoldTheDimensionsValue) {
    equation_SetMessenger(&Remember);
    for (const char* expression : {"", "2 *", "D1 = 3"}) {
        SCOPED_TRACE(expression);
        Told().clear();
        list_.Clear();
        Build("4", "3");
        DCMEquation* eq = Equation("D2", expression);
        ASSERT_EQ(Solve(), 1);
        ASSERT_EQ(Solve(), 1);
        EXPECT_NEAR(Length(1), 3.0, 1e-7);
        EXPECT_EQ(height_->GetText(), "3");
        EXPECT_EQ(eq->Expression(), expression);  // kept as typed
        if (*expression == '\0') {
            EXPECT_TRUE(Told().empty());
        } else {
            ASSERT_EQ(Told().size(), 1u);
            EXPECT_NE(Told()[0].find("\"D2\""), std::string::npos) << Told()[0];
            eq->SetExpression(std::string(expression) + " +");
            ASSERT_EQ(Solve(), 1);
            EXPECT_EQ(Told().size(), 2u);
        }
    }
    equation_SetMessenger(nullptr);
}

// Two equations that contradict each other (D1 = D2 + 1, D2 = D1 + 1): the
// user is told, the dimensions they drive show over-defined and keep their
// texts, and the rest of the sketch still solves.
TEST_F(EquationSketch, ContradictingEquationsAreToldAndTheirDimensionsTurnOverDefined) {
    equation_SetMessenger(&Remember);
    Told().clear();
    Build("4", "3");
    // The rectangle starts out of square: its constraints must still pull it straight.
    side_[2]->SetPts(1, -0.2, 2.6, 0.0);
    Equation("D1", "D2 + 1");
    Equation("D2", "D1 + 1");
    Solve();
    ASSERT_FALSE(Told().empty());
    bool named = false;
    for (const std::string& t : Told())
        named = named || t.find("\"D1\"") != std::string::npos || t.find("\"D2\"") != std::string::npos;
    EXPECT_TRUE(named) << Told()[0];
    const Color8 over = dcmprefs_GetColour(DCM_COLOUR_OVER);
    const auto isOver = [&](EntData* d) {
        Color8 c;
        d->GetColor(&c);
        return c.red == over.red && c.green == over.green && c.blue == over.blue;
    };
    EXPECT_TRUE(isOver(width_) || isOver(height_));
    EXPECT_EQ(width_->GetText(), "4");
    EXPECT_EQ(height_->GetText(), "3");
    // Horizontal and vertical sides still hold.
    EXPECT_NEAR(side_[0]->RefPts(0).y, side_[0]->RefPts(1).y, 1e-7);
    EXPECT_NEAR(side_[2]->RefPts(0).y, side_[2]->RefPts(1).y, 1e-7);
    EXPECT_NEAR(side_[1]->RefPts(0).x, side_[1]->RefPts(1).x, 1e-7);
    // A second solve tells nothing new.
    const size_t told = Told().size();
    Solve();
    EXPECT_EQ(Told().size(), told);
    equation_SetMessenger(nullptr);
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

namespace torvex::test {
namespace {

EntData* g_activeSketch = nullptr;
int g_asked = 0;
size_t g_namedWithQuestion = 0;
bool g_answer = false;

class PlacingDimensions : public EquationSketch {
  protected:
    void SetUp() override {
        EquationSketch::SetUp();
        previousModel_ = ModelList;
        ModelList = &model_;
        DcmDrivingServices services;
        services.activeSketch = [] { return g_activeSketch; };
        services.askKeepDriving = [](EntData*, const std::vector<EntData*>& contradicting) {
            ++g_asked;
            g_namedWithQuestion = contradicting.size();
            return g_answer;
        };
        sketch_SetDrivingServices(services);
        g_asked = 0;
        g_answer = false;
    }
    void TearDown() override {
        sketch_SetDrivingServices({});
        g_activeSketch = nullptr;
        // The constraint entities the placing made are the model list's own.
        std::vector<EntData*> made;
        for (EntListElement* e = model_.GetHead(); e != nullptr; e = e->Next())
            if (dynamic_cast<DCMClass*>(e->GetEntity()) != nullptr &&
                e->GetEntity()->Flags().hiddenState == 1)
                made.push_back(e->GetEntity());
        for (EntData* e : made)
            link_RemoveAll(e, 0, 0);
        EquationSketch::TearDown();
        model_.Clear(0);
        for (EntData* e : made)
            delete e;
        ModelList = previousModel_;
    }
    // A dimension placed on geometry, as the dimension tools leave it.
    DimenClass* Placed(uint8_t kind, EntData* g1, EntData* g2 = nullptr) {
        DimenClass* d = Keep(std::make_unique<DimenClass>());
        d->SetKind(kind);
        model_.Append(d);
        link_Add(g1, d, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
        if (g2 != nullptr)
            link_Add(g2, d, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
        return d;
    }
    static DCMClass* ConstraintOf(EntData* d) {
        EntData* c = nullptr;
        return link_FindChild(d->LinkHead(), LINK_CONSTRAINTS, 1, &c) ? dynamic_cast<DCMClass*>(c) : nullptr;
    }
    static int Parents(EntData* c) {
        int n = 0;
        for (EntData* p = nullptr; link_FindParent(c->LinkHead(), LINK_CONSTRAINTS, n + 1, &p);)
            ++n;
        return n;
    }

    EntListClass model_;  // borrowing: the fixture owns what it made
    EntListClass* previousModel_ = nullptr;
};

TEST_F(PlacingDimensions, ADimensionOnSketchGeometryDrivesAndGetsItsEquation) {
    Build("4", nullptr);
    model_.Append(width_);
    g_activeSketch = sketch_;
    Equation("D1", "");
    // The height is free: a dimension on it drives at what it measures.
    DimenClass* d = Placed(DIM_KIND_LINEAR, side_[1]);
    d->SetPtsArray({side_[1]->RefPts(0), side_[1]->RefPts(1), side_[1]->RefPts(1) + Pt3D(1, 0, 0)});
    const double measured = d->GetDrivingValue(nullptr, false);
    ASSERT_GT(measured, 2.0);
    sketch_AddDrivingDimension(d, sketch_);
    DCMClass* c = ConstraintOf(d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Kind(), dcmkind::linearDimension);
    EXPECT_EQ(Parents(c), 2);
    EXPECT_EQ(c->Flags().hiddenState, 1);
    EXPECT_TRUE(sketch_IsDrivingDimension(d));
    DCMEquation* eq = equation_FindByName("D2", sketch_->GetId());
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->owner, sketch_->GetId());
    EXPECT_EQ(eq->notDriving, 0);
    EXPECT_EQ(eq->kind, DCM_EQ_CONSTANT);
    EXPECT_EQ(g_asked, 0);  // driving at what it measured, the sketch still solves
    EXPECT_NEAR(Length(1), measured, 1e-6);

    // An angular dimension between two sides gets three constraint parents.
    DimenClass* a = Placed(DIM_KIND_ANGULAR, side_[0], side_[1]);
    sketch_AddDrivingDimension(a, sketch_);
    ASSERT_NE(ConstraintOf(a), nullptr);
    EXPECT_EQ(ConstraintOf(a)->Kind(), dcmkind::angularDimension);
    EXPECT_EQ(Parents(ConstraintOf(a)), 3);
    ASSERT_NE(equation_FindByName("D3", 0), nullptr);
    EXPECT_EQ(equation_FindByName("D3", 0)->subkind, DCM_SUB_ANGLE);
}

// The equation a placed dimension adds belongs to the placing command: Undo
// takes it out of the list, Redo puts it back at its place, and so on.
TEST_F(PlacingDimensions, ThePlacedDimensionsEquationIsUndoneAndRedoneWithItsCommand) {
    Build("4", nullptr);
    model_.Append(width_);
    g_activeSketch = sketch_;
    Equation("D1", "");
    Equation("after", "");
    UndoList history;
    undo_SetCurrent(&history);
    DimenClass* d = Placed(DIM_KIND_LINEAR, side_[1]);
    d->SetPtsArray({side_[1]->RefPts(0), side_[1]->RefPts(1), side_[1]->RefPts(1) + Pt3D(1, 0, 0)});
    {
        UndoCommandScope command("place");
        sketch_AddDrivingDimension(d, sketch_);
    }
    ASSERT_EQ(list_.Size(), 3u);
    DCMEquation* eq = equation_FindByName("D2", sketch_->GetId());
    ASSERT_NE(eq, nullptr);
    eq->SetExpression("D1 / 2");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        history.PerformUndo(0);
        EXPECT_EQ(list_.Size(), 2u);
        EXPECT_EQ(equation_FindByName("D2", 0), nullptr);
        history.PerformRedo();
        ASSERT_EQ(list_.Size(), 3u);
        EXPECT_EQ(list_.At(2)->Name(), "D2");
        EXPECT_EQ(list_.At(2)->Expression(), "D1 / 2");
    }
    history.PerformUndo(0);
    undo_SetCurrent(nullptr);
    history.Clear();
    EXPECT_EQ(list_.Size(), 2u);
}

TEST_F(PlacingDimensions, ADimensionOnlyOnASolidOrOnOtherGeometryIsAReference) {
    MakeSketch();
    g_activeSketch = sketch_;
    SolidClass* body = Keep(std::make_unique<SolidClass>());
    DimenClass* onSolid = Placed(DIM_KIND_LINEAR, body);
    sketch_AddDrivingDimension(onSolid, sketch_);
    EXPECT_EQ(ConstraintOf(onSolid), nullptr);
    EXPECT_FALSE(sketch_IsDrivingDimension(onSolid));
    EXPECT_EQ(onSolid->GetText(), "(#)");
    DCMEquation* eq = equation_FindByName("D1", 0);
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->notDriving, 1);

    // A radius dimension on a line has nothing to drive: chosen before it is made driving.
    DimenClass* radius = Placed('\\', Line(0, 0, 1, 0));
    sketch_AddDrivingDimension(radius, sketch_);
    EXPECT_EQ(ConstraintOf(radius), nullptr);
    EXPECT_FALSE(sketch_IsDrivingDimension(radius));
}

TEST_F(PlacingDimensions, AnEllipseRadiusHalfwayChoosesTheYRadius) {
    MakeSketch();
    EllipseClass* e = Member(
        Keep(std::make_unique<EllipseClass>(At(0, 0), frame_.x, frame_.normal, 4.0, 0.5, 0.0, 360.0, 2)));
    e->SetXRadius(4.0);
    e->SetYRadius(2.0);
    ASSERT_EQ(e->GetYRadius(), 2.0);
    DimenClass* d = Placed('\\', e);
    d->SetPtsArray({At(0, 0), At(3, 0)});  // 3: halfway between the radii 4 and 2
    sketch_AddDrivingDimension(d, sketch_);
    ASSERT_NE(ConstraintOf(d), nullptr);
    EXPECT_EQ(ConstraintOf(d)->Kind(), dcmkind::ellipseYRadius);
}

TEST_F(PlacingDimensions, AFailedSolveAsksAndTurnsTheDimensionToAReference) {
    Build("4", "3");
    g_activeSketch = sketch_;
    Equation("D1", "");
    Equation("D2", "");
    // The bottom side is already 4 wide: a second width of 6 contradicts it.
    DimenClass* d = Placed(DIM_KIND_LINEAR, side_[2]);
    d->SetText("6");
    d->Style.DimFlags |= DIMFLAG_TYPED_VALUE;
    DCMClass* c = Constrain(dcmkind::linearDimension, side_[2], d);
    EXPECT_EQ(sketch_ApplyDimensionChange(d), 1);
    EXPECT_EQ(g_asked, 1);
    EXPECT_GE(g_namedWithQuestion, 1u) << "the question names no conflicting constraint";
    EXPECT_FALSE(sketch_IsDrivingDimension(d));
    EXPECT_EQ(d->GetText(), "(#)");
    EXPECT_EQ(c->Flags().DeleteState(), ENT_DELETED);
    EXPECT_NEAR(Length(0), 4.0, 1e-7);  // the rest of the sketch still solves

    // Kept driving on request: nothing changes.
    d->SetText("6");
    d->Style.DimFlags |= DIMFLAG_TYPED_VALUE;
    c->Flags().SetDeleteState(0);
    g_answer = true;
    EXPECT_EQ(sketch_ApplyDimensionChange(d), 1);
    EXPECT_EQ(g_asked, 2);
    EXPECT_TRUE(sketch_IsDrivingDimension(d));
    EXPECT_EQ(c->Flags().DeleteState(), 0);

    // Without an active sketch nothing is solved.
    g_activeSketch = nullptr;
    EXPECT_EQ(sketch_ApplyDimensionChange(d), 0);
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

using DeleteStates = EquationSketch;
using SyncTexts = EquationSketch;

TEST_F(SyncTexts, TheSketchsEquationsWriteTheirValuesIntoItsDimensions) {
    Build("4", "3");
    DCMEquation* mine = Equation("d1", "");
    mine->owner = sketch_->GetId();
    mine->value = 2.5;
    DCMEquation* other = Equation("D2", "");
    other->owner = sketch_->GetId() + 1000;  // another sketch's
    other->value = 9.0;
    sketch_SyncDimensionTexts(sketch_);
    EXPECT_EQ(width_->GetText(), "2.5");
    EXPECT_EQ(height_->GetText(), "3");
    // A reference dimension gives its equation what it measures.
    sketch_MakeDimensionReference(width_);
    mine->value = -1;
    sketch_SyncDimensionTexts(sketch_);
    EXPECT_EQ(mine->value, width_->GetMeasuredValue());
    EXPECT_EQ(width_->GetText(), "(#)");
}

TEST_F(DeleteStates, ASketchMarksItsNonLiveMembersAndRevivesExactlyThose) {
    MakeSketch();
    LineClass* live = Line(0, 0, 1, 0);
    LineClass* gone = Line(0, 1, 1, 1);
    gone->Flags().SetDeleteState(ENT_DELETED);
    DCMClass* onLive = Constrain(dcmkind::horizontal, live);
    DCMClass* deleted = Constrain(dcmkind::vertical, live);
    deleted->Flags().SetDeleteState(ENT_DELETED);

    EXPECT_EQ(dcm_PropagateDeleteState(sketch_, ENT_DELETED, false), 1);
    EXPECT_EQ(live->Flags().DeleteState(), 0);
    EXPECT_EQ(onLive->Flags().DeleteState(), 0);
    EXPECT_EQ(gone->Flags().DeleteState(), DCM_STATE_SKETCH_MEMBER);
    EXPECT_EQ(deleted->Flags().DeleteState(), DCM_STATE_SKETCH_MEMBER);

    EXPECT_EQ(dcm_PropagateDeleteState(sketch_, 0, false), 1);
    EXPECT_EQ(gone->Flags().DeleteState(), 0);
    EXPECT_EQ(deleted->Flags().DeleteState(), 0);
    EXPECT_EQ(live->Flags().DeleteState(), 0);
}

TEST_F(DeleteStates, ADeletedDimensionTakesItsConstraintAndEquationAndBringsThemBack) {
    Build("4", "3");
    Equation("D1", "");
    Equation("D2", "2*D1 + 3");
    EntData* c = nullptr;
    ASSERT_TRUE(link_FindChild(height_->LinkHead(), LINK_CONSTRAINTS, 1, &c));
    dcm_PropagateDeleteState(height_, ENT_DELETED, false);
    EXPECT_EQ(c->Flags().DeleteState(), ENT_DELETED);
    EXPECT_EQ(equation_FindByName("D2", 0), nullptr);
    EXPECT_EQ(list_.Size(), 1u);
    // Undo brings the dimension back: its equation returns to its place.
    c->Flags().SetDeleteState(0);
    dcm_PropagateDeleteState(height_, 0, false);
    ASSERT_EQ(list_.Size(), 2u);
    EXPECT_EQ(list_.At(1)->Expression(), "2*D1 + 3");
    ASSERT_EQ(Solve(), 1);
    EXPECT_NEAR(Length(1), 11.0, 1e-7);
}

TEST_F(DeleteStates, ACurveTakesItsConstraintsAndDimensionsAndToolsDeleteConstraints) {
    Build("4", "3");
    dcm_PropagateDeleteState(side_[0], ENT_DELETED, false);
    EXPECT_EQ(width_->Flags().DeleteState(), ENT_DELETED);
    kelList left;
    dcm_CollectConstraints(side_[0], dcmkind::any, &left, true, false);
    EXPECT_EQ(left.GetCount(), 0);

    dcm_DeleteEntityConstraints(side_[2], false);
    kelList temporary;
    dcm_CollectConstraints(side_[2], dcmkind::any, &temporary, true, true);
    ASSERT_GT(temporary.GetCount(), 0);
    for (int32_t i = 0; i < temporary.GetCount(); ++i)
        EXPECT_EQ(static_cast<EntData*>(temporary.GetAt(i))->Flags().DeleteState(), 1);

    dcm_DeleteConstraintsOfKind(side_[1], dcmkind::vertical, false);
    kelList vertical, any;
    dcm_CollectConstraints(side_[1], dcmkind::vertical, &vertical, true, false);
    dcm_CollectConstraints(side_[1], dcmkind::any, &any, true, false);
    EXPECT_EQ(vertical.GetCount(), 0);
    EXPECT_GT(any.GetCount(), 0);  // the others stay
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

using TypedValues = PlacingDimensions;

// A lone circle's diameter dimension placed in the sketch drives it: typed
// values move the circle, the text and the equation agree with the geometry.
TEST_F(TypedValues, ALoneCirclesDiameterTakesTypedValues) {
    MakeSketch();
    g_activeSketch = sketch_;
    auto* circle = Member(Keep(std::make_unique<CircleClass>(At(1, 1), 1.0, frame_.normal)));
    circle->Update();
    DimenClass* d = Placed('^', circle);
    d->SetPtsArray({At(1, 1) + Pt3D(0.7071, 0.7071, 0)});
    sketch_AddDrivingDimension(d, sketch_);
    ASSERT_TRUE(sketch_IsDrivingDimension(d));
    EXPECT_EQ(g_asked, 0);
    for (const char* typed : {"1.5", "3"}) {
        SCOPED_TRACE(typed);
        d->SetText(typed);
        // The dimension's equation takes the typed diameter, as Modify Value hands it on.
        EXPECT_EQ(equation_UpdateFromDimension(d), 1);
        std::vector<EntData*> contradicting;
        EXPECT_EQ(sketch_ApplyTypedValue(d, &contradicting), 1);
        EXPECT_TRUE(contradicting.empty());
        EXPECT_NEAR(circle->GetRadius() * 2.0, std::atof(typed), 1e-6);
    }
    EXPECT_EQ(g_asked, 0);
    // A dimension that only measures takes no value, and a solve leaves the
    // circle as it is (its constraint drives nothing).
    sketch_MakeDimensionReference(d);
    std::vector<EntData*> none;
    EXPECT_EQ(sketch_ApplyTypedValue(d, &none), 0);
    EXPECT_EQ(Solve(), 1);
    EXPECT_NEAR(circle->GetRadius(), 1.5, 1e-6);

    // Made driving again (its constraint deleted as a reference): the same
    // constraint comes back, the name and the one equation stay, and it drives.
    DCMClass* c = ConstraintOf(d);
    ASSERT_NE(c, nullptr);
    c->Flags().SetDeleteState(ENT_DELETED);
    const size_t equations = list_.Size();
    sketch_AddDrivingDimension(d, sketch_);
    EXPECT_TRUE(sketch_IsDrivingDimension(d));
    EXPECT_EQ(ConstraintOf(d), c);
    EXPECT_EQ(c->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(list_.Size(), equations);
    EXPECT_STREQ(d->Name(), "D1");
    d->SetText("2");
    EXPECT_EQ(equation_UpdateFromDimension(d), 1);
    EXPECT_EQ(sketch_ApplyTypedValue(d, &none), 1);
    EXPECT_NEAR(circle->GetRadius(), 1.0, 1e-6);
}

// A second diameter of the same circle typed to another size contradicts
// the first: refused, naming the dimension it meets.
TEST_F(TypedValues, AContradictingValueIsRefusedAndItsConstraintsNamed) {
    MakeSketch();
    g_activeSketch = sketch_;
    auto* circle = Member(Keep(std::make_unique<CircleClass>(At(1, 1), 1.0, frame_.normal)));
    circle->Update();
    DimenClass* first = Placed('^', circle);
    first->SetPtsArray({At(1, 1) + Pt3D(0.7071, 0.7071, 0)});
    sketch_AddDrivingDimension(first, sketch_);
    // The second repeats the first: kept driving when asked.
    g_answer = true;
    DimenClass* second = Placed('^', circle);
    second->SetPtsArray({At(1, 1) + Pt3D(-0.7071, 0.7071, 0)});
    sketch_AddDrivingDimension(second, sketch_);
    ASSERT_TRUE(sketch_IsDrivingDimension(second));
    std::vector<EntData*> contradicting;
    second->SetText("5");
    EXPECT_EQ(sketch_ApplyTypedValue(second, &contradicting), 0);
    ASSERT_FALSE(contradicting.empty());
    const std::string names =
        sketch_NameConstraints(contradicting, [](int32_t id) { return "kind " + std::to_string(id); });
    EXPECT_NE(names.find("D1"), std::string::npos) << names;
}

}  // namespace
}  // namespace torvex::test

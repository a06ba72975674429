// The ellipse and conic tools in the running program (Qt offscreen), driven
// as a user drives them: the "Ellipse:" palette's items pressed, clicks at
// world points of a fixed view, typed values, Control held, Undo; the saved
// document read back and its shapes compared.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/editbar/editbar.h"
#include "modeling/ports/message_port.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/ellipse_tools.h"
#include "modeling/undo/undolist.h"
#include "platform/win/winapp.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class MessageSpy : public MessagePort {
  public:
    int MessageBox(int, const std::string& text, const std::string&) override {
        texts.push_back(text);
        return 1;
    }
    std::vector<std::string> texts;
};

class EllipseTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        previous_ = message_PortInstalled() ? &message_Port() : nullptr;
        message_SetPort(&messages_);
        ASSERT_NE(ellipse_Palette(), nullptr);
        // Points land where the user clicks: no grid, alignment lines or
        // point snaps move them (curves snap through CurveSnap where asked).
        for (int16_t i = 0; i < SNAP_FILTER_COUNT; ++i)
            gSCData->SetSnapFilter(i, 0, 0);
    }
    void TearDown() override {
        message_SetPort(previous_);
        DrawingSessionTest::TearDown();
    }
    template <typename Kind>
    static std::vector<Kind*> Live() {
        std::vector<Kind*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            auto* kind = dynamic_cast<Kind*>(e->GetEntity());
            if (kind != nullptr && kind->Flags().DeleteState() == ENT_LIVE)
                out.push_back(kind);
        }
        return out;
    }
    MessageSpy messages_;
    MessagePort* previous_ = nullptr;
};

void ExpectNear(const Pt3D& a, const Pt3D& b, double tolerance = 1e-9) {
    EXPECT_NEAR(Pt3D_Distance(a, b), 0.0, tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

// Center (0, 0)-(3, 2) and Diag (0, 0)-(4, 2): subtypes 6 and 1 with their
// radii, one command each named "Ellipse"; a second point on the centre's X
// axis line is refused, so the rubber band keeps its last shape.
TEST_F(EllipseTools, CenterAndDiagEllipses) {
    DrawingSession s = Session();
    s.Palette(ELLIPSE_PALETTE_ID, ELLIPSE_ITEM_CENTER).Click({0, 0, 0}).Click({3, 2, 0});
    s.Click({10, 0, 0}).Move({13, 2, 0}).Click({14, 0, 0});
    s.Palette(ELLIPSE_PALETTE_ID, ELLIPSE_ITEM_DIAG).Click({0, 10, 0}).Click({4, 12, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].type, ENT_ELLIPSE);
    EXPECT_EQ(rows[0].subType, ELLIPSE_CENTER_CORNER);
    EXPECT_EQ(rows[2].subType, ELLIPSE_DIAGONAL);
    const std::vector<EllipseClass*> e = Live<EllipseClass>();
    ExpectNear(e[0]->GetCenter(), {0, 0, 0});
    EXPECT_NEAR(e[0]->GetXRadius(), 3.0, 1e-9);
    EXPECT_NEAR(e[0]->GetYRadius(), 2.0, 1e-9);
    // The position on the axis line gave no shape: the one at (13, 2) stays.
    EXPECT_NEAR(e[1]->GetXRadius(), 3.0, 1e-9);
    EXPECT_NEAR(e[1]->GetYRadius(), 2.0, 1e-9);
    ExpectNear(e[2]->GetCenter(), {2, 11, 0});
    EXPECT_NEAR(e[2]->GetXRadius(), 2.0, 1e-9);
    EXPECT_NEAR(e[2]->GetYRadius(), 1.0, 1e-9);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Ellipse", "Ellipse", "Ellipse"}));
    EXPECT_TRUE(messages_.texts.empty());
}

// Collinear 3-Pts points build no ellipse: the failure message; the 3-Pts
// and Major ellipses of points that make one are one command each.
TEST_F(EllipseTools, CollinearThreePointsMakeNoEllipse) {
    DrawingSession s = Session();
    s.Palette(ELLIPSE_PALETTE_ID, ELLIPSE_ITEM_THREE).Click({0, 0, 0}).Click({2, 0, 0}).Click({4, 0, 0});
    s.Click({0, 10, 0}).Click({0, 11, 0}).Click({2, 11, 0});
    s.Palette(ELLIPSE_PALETTE_ID, ELLIPSE_ITEM_MAJOR)
        .Click({10, 10, 0})
        .Click({14, 10, 0})
        .Click({14, 12, 0});
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(messages_.texts.size(), 1u);
    EXPECT_EQ(messages_.texts[0], IString_Text(ELLIPSE_TEXT_NONE));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].subType, ELLIPSE_THREE_POINTS);
    EXPECT_EQ(rows[1].subType, ELLIPSE_PARALLELOGRAM);
    const std::vector<EllipseClass*> e = Live<EllipseClass>();
    // The centre (0, 10), a point on the curve (0, 11) and a corner (2, 11).
    ExpectNear(e[0]->GetCenter(), {0, 10, 0});
    ExpectNear(e[1]->GetCenter(), {12, 11, 0});
}

// The bar: a typed centre moves the ellipse attached to it (one command,
// undone as one); radii typed with none attached make a Center ellipse; a
// zero radius is refused with a beep.
TEST_F(EllipseTools, TheBarMovesAndMakesEllipses) {
    DrawingSession s = Session();
    s.Palette(ELLIPSE_PALETTE_ID, ELLIPSE_ITEM_CENTER)
        .Click({0, 0, 0})
        .Click({3, 2, 0})
        .Type(0, "5")
        .SaveAs();
    ASSERT_TRUE(Run(s));
    std::vector<EllipseClass*> e = Live<EllipseClass>();
    ASSERT_EQ(e.size(), 1u);
    ExpectNear(e[0]->GetCenter(), {5, 0, 0});
    EXPECT_NEAR(e[0]->GetXRadius(), 3.0, 1e-9);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Ellipse", "Ellipse"}));
    undo_GetCurrent()->PerformUndo(0);
    ExpectNear(e[0]->GetCenter(), {0, 0, 0});

    EditBar_ReleaseEntity(false);
    EditBarTexts texts;
    const char* values[7] = {"1", "1", "0", "4", "0", "1.5", "90"};
    for (size_t i = 0; i < 7; ++i)
        texts[i] = values[i];
    ASSERT_EQ(ellipse_BarApply(texts, nullptr, 3, 0), 1);
    e = Live<EllipseClass>();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1]->Flags().subType, ELLIPSE_CENTER_CORNER);
    ExpectNear(e[1]->GetCenter(), {1, 1, 0});
    EXPECT_NEAR(e[1]->GetXRadius(), 4.0, 1e-9);
    EXPECT_NEAR(e[1]->GetYRadius(), 1.5, 1e-9);

    const unsigned long beeps = qwin_BeepCount();
    texts[5] = "0";
    EXPECT_EQ(ellipse_BarApply(texts, nullptr, 5, 0), 0);
    EXPECT_EQ(qwin_BeepCount(), beeps + 1);
    EXPECT_EQ(Live<EllipseClass>().size(), 2u);
}

// Control held after an ellipse: three clicks drop three copies with their
// first def point at the clicks, each its own command; releasing Control
// ends the repeat.
TEST_F(EllipseTools, ControlRepeatsTheLastShape) {
    const Pt3D at[3] = {{5, 5, 0}, {-6, 3, 0}, {8, -4, 0}};
    DrawingSession s = Session();
    s.Palette(ELLIPSE_PALETTE_ID, ELLIPSE_ITEM_CENTER).Click({0, 0, 0}).Click({3, 2, 0});
    s.ControlDown().Click(at[0]).Click(at[1]).Click(at[2]).ControlUp();
    s.Click({20, 20, 0}).Click({22, 21, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 5u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(rows[i + 1].points.size(), 2u);
        EXPECT_EQ(rows[i + 1].points[0], at[i]);
        EXPECT_EQ(rows[i + 1].points[1], at[i] + Pt3D(3, 2, 0));
    }
    EXPECT_EQ(rows[4].points, (std::vector<Pt3D>{{20, 20, 0}, {22, 21, 0}})) << "a plain ellipse again";
    EXPECT_EQ(UndoNames().size(), 5u);
}

// Millimetre documents start the radii at 20 and 10 mm.
TEST_F(EllipseTools, MetricRadiiStartAtTwentyAndTenMillimetres) {
    TXT_DisplayPrefs prefs;
    prefs.UnitType = UNIT_MM;
    TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    ellipse_InitDefaults();
    TXT_SetDisplayPrefsProvider({});
    EXPECT_NEAR(ellipse_State().xRadius, 20.0 / 25.4, 1e-12);
    EXPECT_NEAR(ellipse_State().yRadius, 10.0 / 25.4, 1e-12);
}

// The polar angle of a parameter angle on an ellipse of radii 2 and 1.
TEST_F(EllipseTools, TheParameterAngleGivesThePolarAngle) {
    EllipseClass ellipse(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 2.0, 0.5, 0.0, 360.0, 0);
    ASSERT_NEAR(ellipse.GetXRadius(), 2.0, 1e-12);
    ASSERT_NEAR(ellipse.GetYRadius(), 1.0, 1e-12);
    double angle = 0.0;
    EXPECT_EQ(ellipse_AngleFromParam(ellipse, 90.0, &angle), 1);
    EXPECT_NEAR(angle, 90.0, 1e-9);
    EXPECT_EQ(ellipse_AngleFromParam(ellipse, 45.0, &angle), 1);
    EXPECT_NEAR(angle, std::atan2(std::sqrt(2.0) / 2.0, std::sqrt(2.0)) * 180.0 / M_PI, 1e-9);
    EXPECT_NEAR(angle, 26.565051177, 1e-6);
    // The Y radius the larger: the point lies off the segment, the angle stays.
    EllipseClass tall(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 1.0, 2.0, 0.0, 360.0, 0);
    EXPECT_EQ(ellipse_AngleFromParam(tall, 45.0, &angle), 0);
    EXPECT_EQ(angle, 45.0);
}

// Conics: Conic-2 (0, 0)-(1, 1) at rho 0.707 has its apex at (1, 0); ends
// along X or on the other end's tangent are refused; the shoulder of a
// Conic-3 at rho 0.75; the rho bar clamps; a typed rho moves a Conic-4's
// shoulder in one command; collinear Conic-4 points make nothing.
TEST_F(EllipseTools, ConicsFromTwoThreeAndFourPoints) {
    EXPECT_TRUE(conic_TwoPointValid({1, 0, 0}, {0, 0, 0}, {1, 1, 0}));
    EXPECT_FALSE(conic_TwoPointValid({1, 0, 0}, {0, 0, 0}, {1, 0, 0}));
    EXPECT_FALSE(conic_TwoPointValid({1, 0, 0}, {0, 0, 0}, {0, 1, 0}));

    ellipse_State().rho = 0.707;
    DrawingSession s = Session();
    s.Palette(ELLIPSE_PALETTE_ID, ELLIPSE_ITEM_CONIC2).Click({0, 0, 0}).Click({1, 1, 0});
    s.Click({5, 0, 0}).Wait(700).Click({6, 0, 0});
    s.Palette(ELLIPSE_PALETTE_ID, ELLIPSE_ITEM_CONIC3)
        .Type(0, "0.75")
        .Click({0, 5, 0})
        .Click({2, 5, 0})
        .Click({1, 6, 0});
    s.Palette(ELLIPSE_PALETTE_ID, ELLIPSE_ITEM_CONIC4).Click({0, 10, 0}).Click({4, 10, 0}).Click({2, 12, 0});
    s.Click({2, 11, 0}).Type(0, "0.6");
    s.Click({10, 10, 0}).Click({12, 10, 0}).Click({14, 10, 0}).Click({12, 11, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<ConicClass*> c = Live<ConicClass>();
    ASSERT_EQ(c.size(), 3u);
    ExpectNear(c[0]->GetSlopeControl(), {1, 0, 0});
    EXPECT_EQ(c[1]->Flags().subType, CONIC_THREE_POINTS);
    ExpectNear(c[1]->GetShoulder(), {1, 5.5, 0});
    EXPECT_EQ(c[2]->Flags().subType, CONIC_FOUR_POINTS);
    ASSERT_EQ(c[2]->NumDefPts(), 4);
    ExpectNear(c[2]->RefPts(3), conic_ShoulderPoint(0.6, {0, 10, 0}, {4, 10, 0}, {2, 12, 0}));
    EXPECT_NEAR(c[2]->GetRho(), 0.6, 1e-9);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Conic", "Conic", "Conic", "Change Rho"}));
    // The refused Conic-2 end (along X) and the collinear Conic-4.
    ASSERT_EQ(messages_.texts.size(), 2u);
    EXPECT_EQ(messages_.texts[0], IString_Text(CONIC_TEXT_NONE));
    EXPECT_EQ(Saved().size(), 3u);
    undo_GetCurrent()->PerformUndo(0);
    ExpectNear(c[2]->RefPts(3), {2, 11, 0});

    EditBarTexts texts;
    texts[0] = "0.3";
    conic_RhoBarApply(texts, nullptr, 0, 1);
    EXPECT_EQ(ellipse_State().rho, 0.501);
    texts[0] = "1.2";
    conic_RhoBarApply(texts, nullptr, 0, 1);
    EXPECT_EQ(ellipse_State().rho, 0.999);
    texts[0] = "abc";
    conic_RhoBarApply(texts, nullptr, 0, 1);
    EXPECT_EQ(ellipse_State().rho, 0.999) << "a text that is no number keeps it";
}

}  // namespace
}  // namespace torvex::test

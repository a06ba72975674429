// The curve pages of the Edit Object window in the program's wiring (Qt
// offscreen), on real curves of the model, driven as the user drives them:
// fields typed, the Apply button pressed. What a user relies on:
//   - each page takes only a selection wholly of its kind (points of
//     subtypes 0 and 53; full circles and arcs apart), never geometry a
//     drawing view generated;
//   - one value per field, blank where the objects differ by 1e-8 or more;
//     only what was typed is written, to every object, each keeping its own
//     values elsewhere; a blank field takes any number typed into it, 0
//     included; lengths show in the document's unit;
//   - a line's length and angle typed together both apply; coordinates
//     typed with them do not, and the status line says so;
//   - sizes of 0 or below, taper angles of 90 degrees or more and words are
//     refused with a message or a beep, the rest of the Apply goes on;
//   - a page over a driven curve cannot apply; Apply then Undo gives every
//     def point back bit for bit; an Apply with nothing typed records
//     nothing, points sharing a marker style included.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "modeling/acis/session/session.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/dialogs/properties/entedit_circles.h"
#include "modeling/dialogs/properties/entedit_conic.h"
#include "modeling/dialogs/properties/entedit_curve_fields.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_helix.h"
#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/entedit_pointline.h"
#include "modeling/editbar/editbar.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/shell_services.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/properties/entedit_fixture.h"

namespace torvex::test {
namespace {

class StatusSpy : public StatusPort {
  public:
    void ui_ShowStatus(int16_t, int16_t, const char* text) override {
        if (text != nullptr && *text != '\0')
            texts.emplace_back(text);
    }
    std::vector<std::string> texts;
};

class CurvePages : public EntEditFixture {
  protected:
    void SetUp() override {
        EntEditFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Helices are built by the kernel.
        ASSERT_EQ(ACIS_ModellerStart(), 1);
        status_SetPort(&status_);
        ShowWithFourDecimals();
    }
    void TearDown() override {
        EntEdit_Show(0);
        status_SetPort(nullptr);
        ACIS_ModellerStop();
        EntEditFixture::TearDown();
    }

    // The ids of the kind pages that hold objects.
    static std::vector<int32_t> KindPages() {
        std::vector<int32_t> ids;
        for (kelEntEditCtlPage* page : Window()->Pages())
            if (page->IsKindPage() && page->HasObjects())
                ids.push_back(page->GetPageId());
        return ids;
    }
    static kelEntEditCtlPage* Page(int32_t pageId) {
        for (kelEntEditCtlPage* page : Window()->Pages())
            if (page->GetPageId() == pageId)
                return page;
        return nullptr;
    }
    static kelControl* Control(int32_t id) { return Window()->FindControl(id); }
    static std::string Shown(int32_t id) {
        char text[64] = {};
        Control(id)->GetText(text, sizeof text);
        return text;
    }
    // Text set into an edit field as the page reads it.
    static void Put(int32_t id, const char* text) { Control(id)->SetText(text); }
    // Text typed into a numeric field as the user types it.
    static void Type(int32_t id, const QString& text) {
        auto* line = qobject_cast<QLineEdit*>(qwin_Widget(Control(id)->GetHwnd()));
        ASSERT_NE(line, nullptr);
        SetFocus(Control(id)->GetHwnd());
        line->selectAll();
        QTest::keyClicks(line, text);
        Drain();
    }
    // Every pending message dispatched, as the getter does.
    static void Drain() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            MSG m;
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
    }
    // How often the status line said the text.
    int Said(uint32_t id) const {
        int n = 0;
        for (const std::string& t : status_.texts)
            n += t == IString_Text(id) ? 1 : 0;
        return n;
    }
    static double ShownNumber(int32_t id) { return std::stod(Shown(id)); }
    static void Press(int32_t id) {
        kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
        kelDialog::SendEvent(Window(), id, &pushed);
    }
    static void Apply() { Press(ENTEDIT_APPLY); }
    static bool ApplyEnabled() { return IsWindowEnabled(Control(ENTEDIT_APPLY)->GetHwnd()) != 0; }

    PointClass* AddPoint(const Pt3D& at, uint8_t subType = POINT_PLAIN) {
        auto* point = new PointClass(at);
        point->SetSubType(subType);
        EXPECT_TRUE(ModelList->Append(point));
        return point;
    }
    // An arc of centre, start and end points (kind 6) in the XY plane.
    CircleClass* AddArc(const Pt3D& centre, const Pt3D& start, const Pt3D& end) {
        auto* arc = new CircleClass(CIRCLE_ARC_CENTER_ENDS, Pt3D(), centre, start, end, Pt3D(0, 0, 1));
        EXPECT_TRUE(ModelList->Append(arc));
        return arc;
    }
    CircleClass* AddCircleOfKind(uint8_t kind, const Pt3D& centre, double radius) {
        const Pt3D b = centre + Pt3D(radius, 0, 0);
        const Pt3D c = centre + Pt3D(0, radius, 0);
        const Pt3D a = centre + Pt3D(-radius, 0, 0);
        auto* circle = new CircleClass(kind, a, centre, b, c, Pt3D(0, 0, 1));
        EXPECT_TRUE(ModelList->Append(circle));
        return circle;
    }
    EllipseClass* AddEllipse(const Pt3D& centre, double xRadius) {
        auto* ellipse = new EllipseClass(centre, Pt3D(1, 0, 0), Pt3D(0, 0, 1), xRadius, 0.5, 0, 360, 0);
        EXPECT_TRUE(ModelList->Append(ellipse));
        return ellipse;
    }
    ConicClass* AddConic(const Pt3D& p0, const Pt3D& p1, double rho) {
        const Pt3D points[3] = {p0, p1, (p0 + p1) * 0.5 + Pt3D(0, 2, 0)};
        ConicClass* conic = conic_MakeFrom3Points(points, rho);
        EXPECT_NE(conic, nullptr);
        if (conic != nullptr) {
            EXPECT_TRUE(ModelList->Append(conic));
        }
        return conic;
    }
    // A helix on the Z axis from the origin: pitch, diameter, height, right-handed.
    ACurveClass* AddHelix(double pitch, double diameter, double height, bool right = true) {
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(0, 0, height > 0 ? height : 5), Pt3D(diameter / 2, 0, 0)};
        auto* helix = new ACurveClass();
        helix->SetSubType(ACURVE_HELIX);
        helix->Data().r[0] = pitch;
        helix->Data().r[1] = diameter;
        helix->Data().r[3] = height;
        helix->Data().s1 = right ? 1 : 0;
        helix->AssignPts(pts, 3);
        EXPECT_TRUE(ModelList->Append(helix));
        EXPECT_NE(helix->Update(), 0) << "a helix is built";
        return helix;
    }

    StatusSpy status_;
};

// Which kind page takes a selection: only one wholly of its kind, never
// geometry of a drawing view.
TEST_F(CurvePages, EachPageTakesOnlyASelectionWhollyOfItsKind) {
    PointClass* plain = AddPoint({0, 0, 0});
    PointClass* gl = AddPoint({1, 0, 0}, POINT_GL_PLAIN);
    PointClass* button = AddPoint({2, 0, 0}, POINT_NEXT_LAYER_BUTTON);
    LineClass* a = AddLine({0, 0, 0}, {1, 0, 0});
    LineClass* b = AddLine({0, 1, 0}, {1, 1, 0});
    CircleClass* full = AddCircle({5, 5, 0}, 1);
    CircleClass* diameter = AddCircleOfKind(CIRCLE_DIAMETER, {8, 5, 0}, 1);
    CircleClass* arc = AddArc({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EllipseClass* ellipse = AddEllipse({0, 9, 0}, 2);
    ConicClass* conic = AddConic({0, 0, 0}, {4, 0, 0}, 0.7);
    ACurveClass* helix = AddHelix(1, 2, 5);
    auto* view = new AuxViewClass();
    ASSERT_TRUE(ModelList->Append(view));
    LineClass* generated = AddLine({0, 0, 0}, {2, 0, 0});
    generated->Flags().ownerViewId = view->GetId();
    link_Add(view, generated, LINK_AUXVIEW_CHILD, 0, LINK_STATE_NORMAL);

    struct Case {
        const char* what;
        std::vector<EntData*> selection;
        std::vector<int32_t> pages;
    };
    const Case cases[] = {
        {"a plain point", {plain}, {11}},
        {"a point drawn through OpenGL", {gl}, {11}},
        {"a layer button", {button}, {}},
        {"points with a layer button", {plain, gl, button}, {}},
        {"a point and a line", {plain, a}, {}},
        {"two lines", {a, b}, {12}},
        {"full circles of two kinds", {full, diameter}, {13}},
        {"an arc", {arc}, {14}},
        {"a circle and an arc", {full, arc}, {}},
        {"an ellipse", {ellipse}, {15}},
        {"a conic", {conic}, {48}},
        {"a helix", {helix}, {59}},
        {"a line a drawing view generated", {generated}, {}},
        {"lines with one a drawing view generated", {a, generated}, {}},
    };
    for (const Case& c : cases) {
        Select(c.selection);
        EXPECT_EQ(KindPages(), c.pages) << c.what;
    }
    link_RemoveAll(generated, 0, 0);
}

// Merged values: equal within 1e-8 shows one value, more blank; only a typed
// coordinate moves, each object keeping its others; lengths in millimetres.
TEST_F(CurvePages, FieldsMergeTheObjectsAndOnlyTypedValuesAreWritten) {
    PointClass* p = AddPoint({1, 2, 3});
    PointClass* q = AddPoint({4, 5, 3});
    PointClass* r = AddPoint({7, 8, 3});
    Select({p, q, r});
    EXPECT_EQ(Shown(POINTPAGE_X), "");
    EXPECT_EQ(Shown(POINTPAGE_Y), "");
    EXPECT_FALSE(Shown(POINTPAGE_Z).empty()) << "the shared Z shows";
    Put(POINTPAGE_Z, "9");
    Apply();
    EXPECT_EQ(p->RefPts(0), Pt3D(1, 2, 9));
    EXPECT_EQ(q->RefPts(0), Pt3D(4, 5, 9));
    EXPECT_EQ(r->RefPts(0), Pt3D(7, 8, 9));

    CircleClass* c1 = AddCircle({0, 0, 0}, 1.0);
    CircleClass* c2 = AddCircle({5, 0, 0}, 1.0000000025);
    CircleClass* c3 = AddCircle({9, 0, 0}, 1.00005);
    Select({c1, c2});
    EXPECT_EQ(Shown(CIRCLEPAGE_DIAMETER), "2.0") << "2 and 2.000000005 show one diameter";
    Select({c1, c3});
    EXPECT_EQ(Shown(CIRCLEPAGE_DIAMETER), "") << "2 and 2.0001 show none";
    const int16_t before = UndoCount();
    const double r3 = c3->GetRadius();
    Apply();
    EXPECT_EQ(UndoCount(), before) << "a blank field left blank writes nothing";
    EXPECT_EQ(c3->GetRadius(), r3);

    // A blank field takes any number, 0 included.
    CircleClass* arcA = AddArc({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    CircleClass* arcB = AddArc({5, 0, 0}, {5, 1, 0}, {4, 0, 0});
    Select({arcA, arcB});
    EXPECT_EQ(Shown(ARCPAGE_START_ANGLE), "");
    Put(ARCPAGE_START_ANGLE, "0");
    Apply();
    EXPECT_NEAR(arcA->GetStartAngle(), 0.0, 1e-9);
    EXPECT_NEAR(arcB->GetStartAngle(), 0.0, 1e-9) << "0 typed into a blank start angle is written";

    // Only the end angle typed: the arcs keep their sizes and starts.
    const Pt3D startA = arcA->GetStartPoint(), startB = arcB->GetStartPoint();
    Select({arcA, arcB});
    Put(ARCPAGE_END_ANGLE, "120");
    Apply();
    for (CircleClass* arc : {arcA, arcB}) {
        EXPECT_NEAR(arc->GetEndAngle(), 120.0, 1e-9);
        EXPECT_NEAR(arc->GetRadius(), 1.0, 1e-9);
        EXPECT_NEAR(arc->GetStartAngle(), 0.0, 1e-9);
    }
    EXPECT_NEAR(Pt3D_Distance(arcA->GetStartPoint(), startA), 0.0, 1e-9);
    EXPECT_NEAR(Pt3D_Distance(arcB->GetStartPoint(), startB), 0.0, 1e-9);

    // A 1-inch line in a millimetre document.
    prefs_.UnitType = UNIT_MM;
    LineClass* inch = AddLine({0, 0, 0}, {1, 0, 0});
    Select({inch});
    EXPECT_NEAR(ShownNumber(LINEPAGE_LENGTH), 25.4, 1e-9);
    EXPECT_NEAR(ShownNumber(LINEPAGE_END_X), 25.4, 1e-9);
    Put(LINEPAGE_LENGTH, "50.8");
    Apply();
    EXPECT_NEAR(inch->RefPts(1).x, 2.0, 1e-12) << "typed millimetres are stored as inches";
}

// Ellipses: a typed Y diameter halves into each Y radius, every other value
// of each ellipse stays its own.
TEST_F(CurvePages, EllipsesTakeOnlyTheTypedDiameter) {
    EllipseClass* a = AddEllipse({0, 0, 0}, 2);
    EllipseClass* b = AddEllipse({9, 0, 0}, 3);
    Select({a, b});
    EXPECT_EQ(Shown(ELLIPSEPAGE_X_DIAMETER), "") << "X diameters 4 and 6 differ";
    EXPECT_FALSE(Shown(ELLIPSEPAGE_CENTER_X + 1).empty()) << "the shared centre Y shows";
    Put(ELLIPSEPAGE_Y_DIAMETER, "5");
    Apply();
    EXPECT_NEAR(a->GetYRadius(), 2.5, 1e-9);
    EXPECT_NEAR(b->GetYRadius(), 2.5, 1e-9);
    EXPECT_NEAR(a->GetXRadius(), 2.0, 1e-9);
    EXPECT_NEAR(b->GetXRadius(), 3.0, 1e-9);
    EXPECT_EQ(a->GetCenter(), Pt3D(0, 0, 0));
    EXPECT_EQ(b->GetCenter(), Pt3D(9, 0, 0));
}

// A line's length and angle typed together both apply, length first;
// coordinates typed with either are left out and the status line says so.
TEST_F(CurvePages, ALineTakesLengthAndAngleTogetherButNoCoordinatesWithThem) {
    LineClass* line = AddLine({1, 1, 0}, {2, 1, 0});
    Select({line});
    Put(LINEPAGE_LENGTH, "4");
    Put(LINEPAGE_ANGLE, "30");
    Put(LINEPAGE_END_X, "17");
    Apply();
    EXPECT_NEAR(line->RefPts(1).x, 1 + 4 * std::cos(M_PI / 6), 1e-9);
    EXPECT_NEAR(line->RefPts(1).y, 1 + 4 * std::sin(M_PI / 6), 1e-9);
    EXPECT_EQ(line->RefPts(0), Pt3D(1, 1, 0));
    EXPECT_EQ(Said(CURVEPAGE_TEXT_COORDINATES), 1);

    // Coordinates alone apply.
    Select({line});
    Put(LINEPAGE_END_X, "7");
    Apply();
    EXPECT_DOUBLE_EQ(line->RefPts(1).x, 7.0);

    // A line that keeps its mid point grows and turns about it.
    LineClass* mid = AddLine({0, 0, 0}, {2, 0, 0});
    mid->SetSubType(LINE_MIDPOINT);
    mid->Update();
    Select({mid});
    Put(LINEPAGE_LENGTH, "6");
    Put(LINEPAGE_ANGLE, "90");
    Apply();
    EXPECT_NEAR(Pt3D_Distance(mid->RefPts(0), Pt3D(1, -3, 0)), 0.0, 1e-9);
    EXPECT_NEAR(Pt3D_Distance(mid->RefPts(1), Pt3D(1, 3, 0)), 0.0, 1e-9);
}

// Rho goes through the conic's own check; each coordinate of its def points
// is a value of its own.
TEST_F(CurvePages, ConicRhoIsKeptInItsRangeAndCoordinatesMoveOneByOne) {
    ConicClass* a = AddConic({0, 0, 0}, {4, 0, 0}, 0.6);
    ConicClass* b = AddConic({0, 1, 0}, {4, 0, 0}, 0.8);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    struct Case {
        const char* typed;
        double rho;
    };
    for (const Case& c : {Case{"0.3", 0.501}, Case{"1.2", 0.999}, Case{"0.7", 0.7}}) {
        Select({a, b});
        Put(CONICPAGE_RHO, c.typed);
        Apply();
        EXPECT_NEAR(a->GetRho(), c.rho, 1e-12) << c.typed;
        EXPECT_NEAR(b->GetRho(), c.rho, 1e-12) << c.typed;
    }
    Select({a, b});
    EXPECT_EQ(Shown(CONICPAGE_P0_X + 1), "") << "the Y of point 0 differs";
    Put(CONICPAGE_P0_X + 1, "0");
    Put(CONICPAGE_P0_X, "-1");
    Apply();
    EXPECT_EQ(a->RefPts(0), Pt3D(-1, 0, 0));
    EXPECT_EQ(b->RefPts(0), Pt3D(-1, 0, 0)) << "0 typed into the blank Y is written";
}

// The helix page: blank pitches take a typed one; a height of 0 keeps the
// axis; tapers of 90 degrees are refused; mixed handedness stays until clicked.
TEST_F(CurvePages, HelixValuesFollowTheirRules) {
    ACurveClass* one = AddHelix(1, 4, 6, true);
    ACurveClass* two = AddHelix(2, 4, 6, false);
    Select({one, two});
    auto* page = dynamic_cast<kelHelixEditPage*>(Page(59));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Shown(HELIXPAGE_PITCH), "");
    EXPECT_TRUE(page->Handedness()->IsIndeterminate());
    const int16_t before = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), before) << "nothing typed: nothing recorded";
    EXPECT_EQ(one->Data().s1, 1);
    EXPECT_EQ(two->Data().s1, 0) << "a mixed handedness is left as it is";

    Type(HELIXPAGE_PITCH, "3");
    Type(HELIXPAGE_TAPER, "-89.9");
    Apply();
    EXPECT_DOUBLE_EQ(one->Data().r[0], 3.0);
    EXPECT_DOUBLE_EQ(two->Data().r[0], 3.0);
    EXPECT_DOUBLE_EQ(one->Data().r[2], -89.9) << "a taper just inside 90 degrees is taken";

    for (const char* taper : {"90", "-90"}) {
        status_.texts.clear();
        Select({one, two});
        Type(HELIXPAGE_TAPER, taper);
        Apply();
        EXPECT_DOUBLE_EQ(one->Data().r[2], -89.9) << taper;
        EXPECT_EQ(Said(CURVEPAGE_TEXT_TAPER), 1) << taper;
    }

    // A click on the third state chooses: never the third state again.
    Select({one, two});
    ASSERT_TRUE(page->Handedness()->IsIndeterminate());
    kelEvent clicked(KEL_CHECK_CLICKED, KEL_GROUP_CHECKBTN);
    page->HandleEvent(HELIXPAGE_RIGHT_HANDED, &clicked);
    EXPECT_FALSE(page->Handedness()->IsIndeterminate());
    page->Handedness()->SetCheck(1);
    Apply();
    EXPECT_EQ(one->Data().s1, 1);
    EXPECT_EQ(two->Data().s1, 1);

    // A height of 0 writes R4 and keeps the axis end.
    const Pt3D end = one->RefPts(1);
    Select({one});
    Type(HELIXPAGE_HEIGHT, "0");
    Type(HELIXPAGE_PITCH, "0.5");
    Apply();
    EXPECT_EQ(one->Data().r[3], 0.0);
    EXPECT_EQ(one->RefPts(1), end);
    // A positive height of a helix with a height moves the axis end.
    Select({two});
    Type(HELIXPAGE_HEIGHT, "3");
    Apply();
    EXPECT_DOUBLE_EQ(two->Data().r[3], 3.0);
    EXPECT_NEAR(two->RefPts(1).z, 3.0, 1e-12);
}

// Sizes of 0 or below are refused with a message, words with a beep; the
// other fields of the Apply are written and the history stays whole.
TEST_F(CurvePages, BadInputIsRefusedAndTheRestApplies) {
    CircleClass* circle = AddCircle({0, 0, 0}, 1);
    for (const char* size : {"0", "-2"}) {
        status_.texts.clear();
        Select({circle});
        Put(CIRCLEPAGE_DIAMETER, size);
        Put(CIRCLEPAGE_CENTER_X, "3");
        Apply();
        EXPECT_EQ(circle->GetRadius(), 1.0) << size;
        EXPECT_EQ(circle->GetCenter().x, 3.0) << "the centre typed with it applies: " << size;
        EXPECT_EQ(Said(CURVEPAGE_TEXT_DIAMETER), 1) << size;
        Put(CIRCLEPAGE_CENTER_X, "0");
        Apply();
    }
    CircleClass* arc = AddArc({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EllipseClass* ellipse = AddEllipse({0, 0, 0}, 2);
    ACurveClass* helix = AddHelix(1, 2, 5);
    struct Case {
        EntData* object;
        int32_t field;
        bool typed;  // a numeric field typed by keys
    };
    for (const Case& c : {Case{arc, ARCPAGE_DIAMETER, false}, Case{ellipse, ELLIPSEPAGE_X_DIAMETER, false},
                          Case{helix, HELIXPAGE_DIAMETER, true}}) {
        status_.texts.clear();
        const int16_t before = UndoCount();
        Select({c.object});
        if (c.typed)
            Type(c.field, "-2");
        else
            Put(c.field, "-2");
        Apply();
        EXPECT_EQ(UndoCount(), before) << c.field;
        EXPECT_EQ(Said(CURVEPAGE_TEXT_DIAMETER), 1) << c.field;
    }
    EXPECT_EQ(arc->GetRadius(), 1.0);
    EXPECT_EQ(ellipse->GetXRadius(), 2.0);
    EXPECT_EQ(helix->Data().r[1], 2.0);

    LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
    const int16_t before = UndoCount();
    status_.texts.clear();
    for (const char* length : {"0", "-1", "four"}) {
        beeps_.beeps = 0;
        Select({line});
        Put(LINEPAGE_LENGTH, length);
        Apply();
        EXPECT_EQ(line->RefPts(1), Pt3D(1, 0, 0)) << length;
        EXPECT_EQ(beeps_.beeps, 1) << length;
        EXPECT_EQ(UndoCount(), before) << length;
    }
    EXPECT_EQ(Said(CURVEPAGE_TEXT_LENGTH), 2) << "0 and -1 are refused with the message, words only beep";
}

// The sketch behind a circle whose size a driving dimension holds: it takes
// the diameter as a typed value (sizing the circle) or refuses it.
class HoldingSketchPort : public DimConstraintPort {
  public:
    EntData* FindOwnerSolid(EntData* entity) override { return entity == held ? sketch : nullptr; }
    int16_t ApplyCurveDiameter(EntData* curve, double diameter, std::string* why) override {
        if (curve != held)
            return -1;
        asked.push_back(diameter);
        static_cast<CircleClass*>(curve)->SetRadius(diameter / 2.0);
        if (takes)
            return 1;
        *why = "The value cannot be kept: it conflicts with D1.";
        return 0;
    }
    EntData* held = nullptr;
    EntData* sketch = nullptr;
    bool takes = true;
    std::vector<double> asked;
};

// A new diameter for a circle a sketch's dimension holds goes to the sketch,
// as a value typed there does; a value the sketch refuses takes the whole
// Apply back, with the sketch's reason in a box, and leaves the history as
// it was.
TEST_F(CurvePages, ADiameterASketchHoldsIsTheSketchsToTakeOrRefuse) {
    CircleClass* hole = AddCircle({0, 0, 0}, 1);
    LineClass* sketch = AddLine({0, 5, 0}, {1, 5, 0});
    HoldingSketchPort port;
    port.held = hole;
    port.sketch = sketch;
    dim_SetConstraintPort(&port);
    for (const bool takes : {false, true}) {
        SCOPED_TRACE(takes ? "taken" : "refused");
        port.takes = takes;
        port.asked.clear();
        Boxes().clear();
        const int16_t before = UndoCount();
        Select({hole});
        Put(CIRCLEPAGE_DIAMETER, "3");
        Put(CIRCLEPAGE_CENTER_X, "2");
        Apply();
        ASSERT_EQ(port.asked.size(), 1u);
        EXPECT_NEAR(port.asked[0], UNIT_FromDisplay(3, -1), 1e-12);
        EXPECT_EQ(hole->GetRadius(), takes ? port.asked[0] / 2.0 : 1.0);
        EXPECT_EQ(hole->GetCenter().x, takes ? 2.0 : 0.0);
        EXPECT_EQ(UndoCount(), takes ? before + 1 : before);
        ASSERT_EQ(Boxes().size(), takes ? 0u : 1u);
        if (!takes)
            EXPECT_EQ(Boxes()[0], "The value cannot be kept: it conflicts with D1.");
    }
    dim_SetConstraintPort(nullptr);
}

// A driven curve: the page cannot apply, Apply stays off on its tab and
// nothing changes.
TEST_F(CurvePages, APageOverADrivenCircleCannotApply) {
    LineClass* driver = AddLine({0, 5, 0}, {1, 5, 0});
    CircleClass* free = AddCircle({0, 0, 0}, 1);
    CircleClass* driven = AddCircle({5, 0, 0}, 1);
    link_Add(driver, driven, LINK_SPATIAL, 0, LINK_STATE_NORMAL);
    Select({free, driven});
    EXPECT_EQ(KindPages(), std::vector<int32_t>{13});
    EXPECT_FALSE(Page(13)->CanApply());
    EXPECT_FALSE(ApplyEnabled()) << "Apply is off on the circle tab";
    Put(CIRCLEPAGE_DIAMETER, "6");
    Apply();
    EXPECT_EQ(free->GetRadius(), 1.0);
    EXPECT_EQ(driven->GetRadius(), 1.0);
    link_RemoveAll(driven, 0, 0);
}

// Apply then Undo gives every def point back bit for bit; nothing typed
// records nothing, also for points that share a marker style, whose style
// changes only when another is picked.
TEST_F(CurvePages, UndoGivesEveryPointBackAndAnEmptyApplyRecordsNothing) {
    CircleClass* a = AddCircleOfKind(CIRCLE_THREE_POINTS, {0.1, 0.2, 0.3}, 1.0 / 3.0);
    CircleClass* b = AddCircleOfKind(CIRCLE_THREE_POINTS, {5.7, 0.9, 0.3}, 2.0 / 7.0);
    auto points = [](EntData* e) {
        std::vector<Pt3D> out;
        for (int32_t i = 0; i < e->AllocatedPts(); ++i)
            out.push_back(e->RefPts(i));
        return out;
    };
    const std::vector<Pt3D> pa = points(a), pb = points(b);
    Select({a, b});
    const int16_t before = UndoCount();
    Put(CIRCLEPAGE_DIAMETER, "1.2345678");
    Put(CIRCLEPAGE_CENTER_X + 1, "-3.3");
    Apply();
    ASSERT_EQ(UndoCount(), before + 1);
    EXPECT_NE(points(a), pa);
    undo_Undo(0);
    const std::vector<Pt3D> ua = points(a), ub = points(b);
    ASSERT_EQ(ua.size(), pa.size());
    EXPECT_EQ(std::memcmp(ua.data(), pa.data(), sizeof(Pt3D) * pa.size()), 0);
    ASSERT_EQ(ub.size(), pb.size());
    EXPECT_EQ(std::memcmp(ub.data(), pb.data(), sizeof(Pt3D) * pb.size()), 0);

    PointClass* p = AddPoint({0, 0, 0});
    PointClass* q = AddPoint({1, 0, 0});
    p->Pen().SetArrowStartStyle(POINT_STYLE_CIRCLE);
    q->Pen().SetArrowStartStyle(POINT_STYLE_CIRCLE);
    Select({p, q});
    auto* list = dynamic_cast<kelDropDownControl*>(Control(POINTPAGE_STYLE));
    ASSERT_NE(list, nullptr);
    int32_t item = -1;
    ASSERT_TRUE(list->GetCurSel(&item, nullptr, 0));
    EXPECT_EQ(item, 2) << "the shared circle marker shows";
    const int16_t now = UndoCount();
    Apply();
    EXPECT_EQ(UndoCount(), now) << "a shared style alone is no change";
    Select({p, q});
    list->SetCurSel(3);
    Apply();
    EXPECT_EQ(UndoCount(), now + 1);
    EXPECT_EQ(p->MarkerStyle(), POINT_STYLE_SQUARE);
    EXPECT_EQ(q->MarkerStyle(), POINT_STYLE_SQUARE);
    undo_Undo(0);
    EXPECT_EQ(p->MarkerStyle(), POINT_STYLE_CIRCLE) << "undo gives the style back";
}

// A circle the select tool shows alone in the edit bar: once Apply has
// changed it, the bar shows its new diameter, not the one it had.
TEST_F(CurvePages, TheEditBarShowsTheCircleItHoldsAsApplied) {
    ShellServices& shell = shell_Services();
    shell.StatusBarCreateLower();
    ASSERT_NE(gEditBarWindow, -1);
    shell.EditBarCreate();
    ASSERT_NE(editbar_Get(), nullptr);
    globals->CurrentTool = APP_TOOL_SELECT;
    globals->CurrentSubTool = 0;
    CircleClass* circle = AddCircle({0, 0, 0}, 1);
    Select({circle});
    ASSERT_EQ(EditBar_GetEntity(false), circle) << "the circle selected alone is not on the bar";
    EXPECT_NEAR(editbar_Get()->StoredValue(3), 2.0, 1e-9);
    Put(CIRCLEPAGE_DIAMETER, "3");
    Apply();
    ASSERT_NEAR(circle->GetRadius(), UNIT_FromDisplay(3, -1) / 2, 1e-9);
    EXPECT_EQ(EditBar_GetEntity(false), circle);
    EXPECT_NEAR(editbar_Get()->StoredValue(3), UNIT_FromDisplay(3, -1), 1e-9)
        << "the bar kept the old diameter";
    shell.EditBarDelete();
}

}  // namespace
}  // namespace torvex::test

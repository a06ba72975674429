// The circle, arc and ellipse pages (see entedit_circles.h).
#include "modeling/dialogs/properties/entedit_circles.h"

#include <string>

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/dialogs/properties/entedit_curve_fields.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/math/num.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Lets the user edit the size, angles and points of one or more selected circles, arcs or ellipses
// at once. Accept takes the objects a page can edit and gathers their values, Manage shows a
// common value or an empty field where they differ, and Apply reads the fields and changes just
// what was typed. The three pages share the helpers above them: Gather and the Show functions work
// on a CurvePageValue, TypedPoint on a MixedValue. Apply compares typed input with the values
// Manage left behind, so the order is Accept, Manage, Apply, and Reset starts a new gathering.
constexpr int32_t kCirclePageId = 13;
constexpr int32_t kArcPageId = 14;
constexpr int32_t kEllipsePageId = 15;
constexpr uint32_t kKindTitle = 3989;
// Given to both conversions, so a length is read back in the unit it was shown in.
constexpr int16_t kDocumentUnit = -1;
constexpr int16_t kFieldWidth = 16;
constexpr uint32_t kAngleFormat = 6;

constexpr uint32_t kTextY = 135, kTextZ = 136, kTextDiameter = 378, kTextCentreX = 2365;
constexpr uint32_t kTextStartAngle = 2117, kTextEndAngle = 2118, kTextStartX = 2366, kTextEndX = 2367;
constexpr uint32_t kTextXDiameter = 2368, kTextYDiameter = 2369;
constexpr uint32_t kTextSketchRefused = 6397;

uint32_t KindFlags(int16_t general) {
    return general != 0 ? ENTEDIT_GENERAL_PAGE : 0;
}

// The first object sets the value; a later one that differs by 1e-8 or more
// makes it vary.
void Gather(CurvePageValue* v, double value, bool first) {
    // Later values are compared with the first one, not with their neighbour, so small differences
    // cannot add up unseen. Diameters 10, 10 and 12 keep value 10 and set varies, which then stays
    // set until Reset.
    if (first)
        v->value = value;
    else if (v->varies == 0 && NUM_Differ8(value, v->value))
        v->varies = 1;
}

// Turns v->value from the stored length into the display unit in place: 1 inch becomes 25.4 when
// millimetres are shown. DiameterTyped later compares the typed number with this converted value.
// It must run just once for each gathering, as a second run would convert the value again.
void ShowLength(kelDialog* dialog, int32_t id, CurvePageValue* v) {
    if (v->varies != 0) {
        dialog->SetItemText(id, "");
        // The gathered value belongs to the first object only, so it is dropped along with the
        // text; varies still tells the reader of the field why it is empty.
        v->value = 0.0;
        return;
    }
    v->value = UNIT_ToDisplay(v->value, kDocumentUnit);
    dialog->SetItemDouble(id, v->value, 0, kFieldWidth);
}

void ShowAngle(kelDialog* dialog, int32_t id, CurvePageValue* v) {
    if (v->varies != 0) {
        dialog->SetItemText(id, "");
        v->value = 0.0;
        return;
    }
    // Angles are shown as gathered, without the conversion lengths need, so v->value stays
    // comparable with what AngleTyped reads.
    dialog->SetItemAngle(id, v->value, kAngleFormat);
}

// A typed diameter in inches; one of 0 or below is refused with a message.
bool DiameterTyped(kelEntEditCtlPage* page, int32_t id, const CurvePageValue& v, double* inches) {
    double typed = 0.0;
    // The shown value and the varies flag go along so that an untouched field can be told from a
    // typed one. False here means there is no new diameter, and no message is raised by this
    // function.
    if (!CurvePage_NumberTyped(page->FindControl(id), v.varies != 0, v.value, &typed))
        return false;
    *inches = UNIT_FromDisplay(typed, kDocumentUnit);
    // The test is made on the converted length. A typed -5 fails the first half, and a positive
    // length so small that NUM_IsZero counts it as zero fails the second.
    if (*inches > 0.0 && !NUM_IsZero(*inches))
        return true;
    CurvePage_Refuse(CURVEPAGE_TEXT_DIAMETER);
    // The caller sees the same false as for an untouched field, so Apply still carries out the
    // other changes on the page.
    return false;
}

// A new diameter for a circle or arc: when a driving dimension of its sketch
// holds its size, the dimension takes the value and the sketch is solved, as
// a value typed in the sketch is; otherwise the curve itself is sized. False
// when the sketch cannot take the value: the page fails the Apply.
bool SizeCurve(kelEntEditCtlPage* page, CircleClass* curve, double diameter) {
    std::string why;
    // A negative answer means that no driving dimension holds the size, 0 that the sketch refused
    // the value, and a positive one that a dimension took it and the sketch has to be solved.
    const int16_t driven = dim_ConstraintPort().ApplyCurveDiameter(curve, diameter, &why);
    if (driven < 0) {
        // The pages work in diameters and the curve in radii: a typed 10 sets a radius of 5.
        curve->SetRadius(diameter / 2.0);
        return true;
    }
    // A refusal leaves sketch null on purpose, so it ends in the same failure branch as a missing
    // owner or an Update that returns 0.
    EntData* sketch = driven != 0 ? sketch_FindOwnerSolid(curve) : nullptr;
    if (sketch == nullptr || sketch->Update() == 0) {
        // The reason given by the port is preferred; the general text is used when it gave none.
        page->FailApply(why.empty() ? IString_Text(kTextSketchRefused) : why);
        return false;
    }
    // Reached only after the sketch was solved, so what is linked to the sketch follows its new
    // shape. The curve itself is propagated by the caller.
    link_Propagate(0, sketch);
    return true;
}

bool AngleTyped(kelEntEditCtlPage* page, int32_t id, const CurvePageValue& v, double* degrees) {
    return CurvePage_AngleTyped(page->FindControl(id), v.varies != 0, v.value, degrees);
}

// The three fields of a point collector (X label, then Y and Z).
void AddPointFields(kelEntEditCtlPage* page, MixedValue* mv, uint32_t xLabel, const kelRect labels[3],
                    int32_t firstId, const kelRect fields[3]) {
    const uint32_t texts[3] = {xLabel, kTextY, kTextZ};
    kelEditControl* made[3];
    // The ids are counted up from firstId, so the X, Y and Z ids of a point must be consecutive.
    for (int i = 0; i < 3; ++i)
        made[i] = CurvePage_AddField(page, texts[i], labels[i], firstId + i, fields[i]);
    // The collector holds its three controls from here on; MixedValue_Show and MixedValue_Read are
    // later given nothing but the collector.
    mv->xControl = made[0];
    mv->yControl = made[1];
    mv->zControl = made[2];
}

// The entity's own point with the coordinates the user changed replaced.
struct TypedPoint {
    Pt3D value;
    // A flag of 1 keeps the entity's own coordinate and 0 replaces it. They start at 1, so a point
    // that was never read changes nothing.
    int16_t xSame = 1, ySame = 1, zSame = 1;
    bool changed = false;

    void Read(MixedValue* mv) { changed = MixedValue_Read(mv, &value, &xSame, &ySame, &zSame); }
    // Works on a copy of the entity's point. With only Y typed as 7, a centre at (1, 2, 3) becomes
    // (1, 7, 3) and one at (4, 5, 6) becomes (4, 7, 6), so several objects can share one
    // coordinate and keep the others.
    Pt3D Over(Pt3D own) const {
        if (xSame == 0)
            own.x = value.x;
        if (ySame == 0)
            own.y = value.y;
        if (zSame == 0)
            own.z = value.z;
        return own;
    }
};

// Full circles and arcs are the same entity type and class, so the subtype decides which page
// takes one. A kind belongs in this list or in IsArcKind, not in both; a kind in neither is taken
// by neither page.
bool IsFullCircleKind(uint8_t kind) {
    return kind == CIRCLE_CENTER_RADIUS || kind == CIRCLE_CENTER_POINT || kind == CIRCLE_THREE_POINTS ||
           kind == CIRCLE_DIAMETER;
}

bool IsArcKind(uint8_t kind) {
    return kind == CIRCLE_ARC_THREE_POINTS || kind == CIRCLE_ARC_CENTER_SWEEP ||
           kind == CIRCLE_ARC_CENTER_ENDS || kind == CIRCLE_ARC_THREE_POINTS_2 || kind == CIRCLE_ARC_ANGLES ||
           kind == CIRCLE_ARC_TANGENT;
}

}  // namespace

// ---- circles ----

kelCircleEditPage::kelCircleEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kCirclePageId, IString_Text(kKindTitle).c_str(), KindFlags(general)) {
    // The collector is initialised before AddPointFields stores the controls in it.
    MixedValue_Init(&center_, 0);
    CurvePage_AddField(this, kTextDiameter, kelRect(8, 9, 62, 22), CIRCLEPAGE_DIAMETER,
                       kelRect(68, 4, 194, 27));
    const kelRect labels[3] = {kelRect(8, 64, 62, 77), kelRect(50, 90, 62, 103), kelRect(50, 116, 62, 129)};
    const kelRect fields[3] = {kelRect(68, 61, 194, 84), kelRect(68, 87, 194, 110),
                               kelRect(68, 113, 194, 136)};
    AddPointFields(this, &center_, kTextCentreX, labels, CIRCLEPAGE_CENTER_X, fields);
}

kelCircleEditPage::~kelCircleEditPage() = default;

// Accept makes the same test for each object, so the type, the subtype and the view geometry rule
// are kept in one place.
bool kelCircleEditPage::TakesEntity(EntData* entity) const {
    return entity->Type() == ENT_CIRCLE && IsFullCircleKind(entity->Flags().subType) &&
           !CurvePage_IsViewGeometry(entity);
}

bool kelCircleEditPage::Accept(EntData* object) {
    // A null object is a question, not an error: the caller learns whether the page is still
    // accepting.
    if (object == nullptr)
        return IsAccepting();
    auto* circle = dynamic_cast<CircleClass*>(object);
    if (IsAccepting() && circle != nullptr && TakesEntity(object)) {
        // Whether this is the first object is asked before Take hands it to the page; asked
        // afterwards, the first diameter would be compared with an unset value instead of being
        // stored.
        Gather(&diameter_, 2.0 * circle->GetRadius(), Objects().empty());
        MixedValue_Add(&center_, circle->GetCenter());
        Take(object);
        return true;
    }
    if (IsAccepting())
        Refuse();
    // The state is asked for again because Refuse has run in between.
    return IsAccepting();
}

void kelCircleEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    // A fresh value is needed because Gather sets varies and never clears it.
    diameter_ = CurvePageValue{};
    MixedValue_Clear(&center_);
}

void kelCircleEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    // The base class manages the page first, then the gathered values are put into its fields.
    ShowLength(OwnerDialog(), CIRCLEPAGE_DIAMETER, &diameter_);
    MixedValue_Show(&center_);
}

void kelCircleEditPage::Apply() {
    double diameter = 0.0;
    // The input is read once, before any circle changes, so every object gets the same values and
    // a refused diameter gives one message, not one for each circle.
    const bool sized = DiameterTyped(this, CIRCLEPAGE_DIAMETER, diameter_, &diameter);
    TypedPoint center;
    center.Read(&center_);
    // Leaving here keeps an Apply without changes from recording undo data or updating links.
    if (!sized && !center.changed)
        return;
    for (EntData* object : LiveObjects()) {
        auto* circle = dynamic_cast<CircleClass*>(object);
        if (circle == nullptr)
            continue;
        // The undo record is made before the first change, so it holds the circle as it was.
        circle->Undo(UNDO_MISC_DATA, 0);
        // When the sketch refuses the size, FailApply has already been called. The loop stops, so
        // this circle's centre and the remaining objects are not touched.
        if (sized && !SizeCurve(this, circle, diameter))
            return;
        // The centre is asked for after the sizing, since solving a sketch can move the circle;
        // coordinates that were not typed then follow the solved position.
        if (center.changed)
            circle->MoveCenterTo(center.Over(circle->GetCenter()));
        // Comes after both changes, so linked objects are updated once, from the finished circle.
        link_Propagate(1, circle);
    }
}

// ---- arcs ----

kelArcEditPage::kelArcEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kArcPageId, IString_Text(kKindTitle).c_str(), KindFlags(general)) {
    MixedValue_Init(&start_, 0);
    MixedValue_Init(&end_, 0);
    CurvePage_AddField(this, kTextDiameter, kelRect(2, 6, 62, 19), ARCPAGE_DIAMETER, kelRect(68, 1, 194, 24));
    CurvePage_AddField(this, kTextStartAngle, kelRect(2, 30, 62, 43), ARCPAGE_START_ANGLE,
                       kelRect(68, 27, 194, 50));
    CurvePage_AddField(this, kTextEndAngle, kelRect(2, 53, 62, 66), ARCPAGE_END_ANGLE,
                       kelRect(68, 50, 194, 73));
    const kelRect startLabels[3] = {kelRect(2, 79, 62, 92), kelRect(2, 102, 62, 115),
                                    kelRect(2, 126, 62, 139)};
    const kelRect startFields[3] = {kelRect(68, 76, 194, 99), kelRect(68, 99, 194, 122),
                                    kelRect(68, 122, 194, 145)};
    AddPointFields(this, &start_, kTextStartX, startLabels, ARCPAGE_START_X, startFields);
    const kelRect endLabels[3] = {kelRect(2, 151, 62, 164), kelRect(2, 174, 62, 187),
                                  kelRect(2, 197, 62, 210)};
    const kelRect endFields[3] = {kelRect(68, 148, 194, 171), kelRect(68, 171, 194, 194),
                                  kelRect(68, 193, 194, 216)};
    AddPointFields(this, &end_, kTextEndX, endLabels, ARCPAGE_END_X, endFields);
}

kelArcEditPage::~kelArcEditPage() = default;

// The counterpart of the circle page's test: the same entity type, but the arc kinds.
bool kelArcEditPage::TakesEntity(EntData* entity) const {
    return entity->Type() == ENT_CIRCLE && IsArcKind(entity->Flags().subType) &&
           !CurvePage_IsViewGeometry(entity);
}

bool kelArcEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    auto* arc = dynamic_cast<CircleClass*>(object);
    if (IsAccepting() && arc != nullptr && TakesEntity(object)) {
        // Asked once, before Take, and used for all three values, so that they start from the same
        // arc.
        const bool first = Objects().empty();
        Gather(&diameter_, 2.0 * arc->GetRadius(), first);
        Gather(&startAngle_, arc->GetStartAngle(), first);
        Gather(&endAngle_, arc->GetEndAngle(), first);
        MixedValue_Add(&start_, arc->GetStartPoint());
        MixedValue_Add(&end_, arc->GetEndPoint());
        Take(object);
        return true;
    }
    if (IsAccepting())
        Refuse();
    return IsAccepting();
}

void kelArcEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    // All three are reset together, since one left varying would show as an empty field for the
    // next selection.
    diameter_ = startAngle_ = endAngle_ = CurvePageValue{};
    MixedValue_Clear(&start_);
    MixedValue_Clear(&end_);
}

void kelArcEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    kelDialog* dialog = OwnerDialog();
    // The diameter is converted to the display unit here, while the two angles keep the values
    // gathered from the arcs.
    ShowLength(dialog, ARCPAGE_DIAMETER, &diameter_);
    ShowAngle(dialog, ARCPAGE_START_ANGLE, &startAngle_);
    ShowAngle(dialog, ARCPAGE_END_ANGLE, &endAngle_);
    MixedValue_Show(&start_);
    MixedValue_Show(&end_);
}

void kelArcEditPage::Apply() {
    double diameter = 0.0, startAngle = 0.0, endAngle = 0.0;
    // Each field is read in its own statement and not in one joined condition, so an unchanged or
    // refused entry does not keep the later ones from being read.
    const bool sized = DiameterTyped(this, ARCPAGE_DIAMETER, diameter_, &diameter);
    const bool started = AngleTyped(this, ARCPAGE_START_ANGLE, startAngle_, &startAngle);
    const bool ended = AngleTyped(this, ARCPAGE_END_ANGLE, endAngle_, &endAngle);
    TypedPoint start, end;
    start.Read(&start_);
    end.Read(&end_);
    if (!sized && !started && !ended && !start.changed && !end.changed)
        return;
    for (EntData* object : LiveObjects()) {
        auto* arc = dynamic_cast<CircleClass*>(object);
        if (arc == nullptr)
            continue;
        arc->Undo(UNDO_MISC_DATA, 0);
        // The size goes first because it can hand the change to the sketch, whose solving may move
        // the arc. The angles and points typed are then set on the solved arc.
        if (sized && !SizeCurve(this, arc, diameter))
            return;
        if (started)
            arc->SetStartAngle(startAngle);
        if (ended)
            arc->SetEndAngle(endAngle);
        // Points come after the angles, so a typed coordinate has the last word. Those not typed
        // come from the arc as it stands now: with only the start X typed, Y and Z already reflect
        // the new size and angles.
        if (start.changed)
            arc->SetStartPoint(start.Over(arc->GetStartPoint()));
        // The end point is fetched after the start point is set, so its untyped coordinates
        // include whatever that step changed.
        if (end.changed)
            arc->SetEndPoint(end.Over(arc->GetEndPoint()));
        link_Propagate(1, arc);
    }
}

// ---- ellipses ----

kelEllipseEditPage::kelEllipseEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kEllipsePageId, IString_Text(kKindTitle).c_str(), KindFlags(general)) {
    MixedValue_Init(&center_, 0);
    CurvePage_AddField(this, kTextXDiameter, kelRect(2, 9, 64, 22), ELLIPSEPAGE_X_DIAMETER,
                       kelRect(68, 6, 194, 29));
    CurvePage_AddField(this, kTextYDiameter, kelRect(2, 35, 64, 48), ELLIPSEPAGE_Y_DIAMETER,
                       kelRect(68, 32, 194, 55));
    CurvePage_AddField(this, kTextStartAngle, kelRect(4, 68, 61, 81), ELLIPSEPAGE_START_ANGLE,
                       kelRect(67, 64, 192, 87));
    CurvePage_AddField(this, kTextEndAngle, kelRect(4, 93, 61, 106), ELLIPSEPAGE_END_ANGLE,
                       kelRect(67, 90, 192, 113));
    const kelRect labels[3] = {kelRect(7, 126, 61, 139), kelRect(49, 152, 61, 165),
                               kelRect(49, 178, 61, 191)};
    const kelRect fields[3] = {kelRect(67, 123, 192, 145), kelRect(67, 149, 192, 171),
                               kelRect(67, 175, 192, 197)};
    AddPointFields(this, &center_, kTextCentreX, labels, ELLIPSEPAGE_CENTER_X, fields);
}

kelEllipseEditPage::~kelEllipseEditPage() = default;

bool kelEllipseEditPage::TakesEntity(EntData* entity) const {
    // No subtype is tested, so full and partial ellipses share this page and both show the angle
    // fields.
    return entity->Type() == ENT_ELLIPSE && !CurvePage_IsViewGeometry(entity);
}

bool kelEllipseEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    auto* ellipse = dynamic_cast<EllipseClass*>(object);
    if (IsAccepting() && ellipse != nullptr && TakesEntity(object)) {
        const bool first = Objects().empty();
        // Radii are doubled here and halved again in Apply: an X radius of 3 shows as 6 in inches,
        // and typing 8 sets it to 4.
        Gather(&xDiameter_, 2.0 * ellipse->GetXRadius(), first);
        Gather(&yDiameter_, 2.0 * ellipse->GetYRadius(), first);
        Gather(&startAngle_, ellipse->GetStartAngle(), first);
        Gather(&endAngle_, ellipse->GetEndAngle(), first);
        MixedValue_Add(&center_, ellipse->GetCenter());
        Take(object);
        return true;
    }
    if (IsAccepting())
        Refuse();
    return IsAccepting();
}

void kelEllipseEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    // The four values and the centre are cleared together, so nothing from the earlier selection
    // mixes with the next.
    xDiameter_ = yDiameter_ = startAngle_ = endAngle_ = CurvePageValue{};
    MixedValue_Clear(&center_);
}

void kelEllipseEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    kelDialog* dialog = OwnerDialog();
    ShowLength(dialog, ELLIPSEPAGE_X_DIAMETER, &xDiameter_);
    ShowLength(dialog, ELLIPSEPAGE_Y_DIAMETER, &yDiameter_);
    ShowAngle(dialog, ELLIPSEPAGE_START_ANGLE, &startAngle_);
    ShowAngle(dialog, ELLIPSEPAGE_END_ANGLE, &endAngle_);
    MixedValue_Show(&center_);
}

void kelEllipseEditPage::Apply() {
    double xDiameter = 0.0, yDiameter = 0.0, startAngle = 0.0, endAngle = 0.0;
    // The two diameters are checked separately, so a refused X diameter does not keep a good Y
    // diameter from being applied.
    const bool xSized = DiameterTyped(this, ELLIPSEPAGE_X_DIAMETER, xDiameter_, &xDiameter);
    const bool ySized = DiameterTyped(this, ELLIPSEPAGE_Y_DIAMETER, yDiameter_, &yDiameter);
    const bool started = AngleTyped(this, ELLIPSEPAGE_START_ANGLE, startAngle_, &startAngle);
    const bool ended = AngleTyped(this, ELLIPSEPAGE_END_ANGLE, endAngle_, &endAngle);
    TypedPoint center;
    center.Read(&center_);
    if (!xSized && !ySized && !started && !ended && !center.changed)
        return;
    for (EntData* object : LiveObjects()) {
        auto* ellipse = dynamic_cast<EllipseClass*>(object);
        if (ellipse == nullptr)
            continue;
        ellipse->Undo(UNDO_MISC_DATA, 0);
        // The radii are set on the ellipse directly, without the dimension step of SizeCurve, so
        // no refusal can end this loop early.
        if (xSized)
            ellipse->SetXRadius(xDiameter / 2.0);
        if (ySized)
            ellipse->SetYRadius(yDiameter / 2.0);
        if (started)
            ellipse->SetStartAngle(startAngle);
        if (ended)
            ellipse->SetEndAngle(endAngle);
        // Over is given the centre the ellipse has after the other changes, and replaces only the
        // typed coordinates.
        if (center.changed)
            ellipse->SetCenter(center.Over(ellipse->GetCenter()));
        link_Propagate(1, ellipse);
    }
}

// The three makers return a new page through the base class pointer. A nonzero general sets
// ENTEDIT_GENERAL_PAGE on it through KindFlags.
kelEntEditCtlPage* entedit_MakeCirclePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelCircleEditPage(dialog, general);
}
kelEntEditCtlPage* entedit_MakeArcPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelArcEditPage(dialog, general);
}
kelEntEditCtlPage* entedit_MakeEllipsePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelEllipseEditPage(dialog, general);
}

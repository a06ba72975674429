// The spline pages (see entedit_splines.h).
#include "modeling/dialogs/properties/entedit_splines.h"

#include <tuple>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/dialogs/properties/entedit_curve_fields.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/math/num.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Edits splines of three subtypes: one page sets the end tangents of any number of splines and the
// points of a single one, and two pages sharing kelPointSplinePage edit the points of exactly one.
// Accept gathers, Manage fills the controls, HandleEvent reacts to clicks and list selection, and
// Apply writes back what differs from the stored values. The flags in start_ and end_ mean "the
// splines differ" while gathering and "not changed" in Apply, so Reset has to clear them before
// the next selection. Point editing is left to points_, which is loaded in Manage and committed in
// Apply.
constexpr int32_t kSplinePageId = 16, kBezSplinePageId = 79, kVectorSplPageId = 56;
constexpr uint32_t kKindTitle = 3989;
constexpr uint32_t kTextTangents = 2371, kTextStartFixed = 2372, kTextEndFixed = 2373;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kAngleFormat = 6;
// The angle stored while the splines' angles differ: any other typed angle is a change.
constexpr double kNoAngle = 99999.0;
// Expects a string and two long values, in this order.
constexpr const char* kTitleFormat = "%s %ld / %ld";

uint32_t KindFlags(int16_t general) {
    return general != 0 ? ENTEDIT_GENERAL_PAGE : 0;
}

const EntEditPointListLayout kSplineLayout{
    kelRect(0, 46, 194, 217),   kelRect(68, 66, 80, 79),   kelRect(85, 63, 190, 85),
    kelRect(68, 89, 80, 102),   kelRect(85, 85, 190, 108), kelRect(68, 111, 80, 124),
    kelRect(85, 108, 190, 131), kelRect(2, 132, 190, 213),
};
// The same arrangement as kSplineLayout moved up by 45, the room the tangent group takes there.
// The frame and the last rectangle keep their bottoms at 217 and 213, so both gain that height:
// the last one runs from 87 instead of 132.
const EntEditPointListLayout kWholePageLayout{
    kelRect(0, 1, 194, 217),  kelRect(68, 21, 80, 34), kelRect(85, 18, 190, 40), kelRect(68, 44, 80, 57),
    kelRect(85, 40, 190, 63), kelRect(68, 66, 80, 79), kelRect(85, 63, 190, 86), kelRect(2, 87, 190, 213),
};

// The final cast is what allows the static_cast to BSplClass in Accept and Manage. Without it an
// entity with a matching type code but another class would be read as a spline.
bool IsSpline(EntData* entity, uint8_t subType) {
    return entity != nullptr && entity->Type() == ENT_BSPL && entity->Flags().subType == subType &&
           !CurvePage_IsViewGeometry(entity) && dynamic_cast<BSplClass*>(entity) != nullptr;
}

}  // namespace

// ---- through fit points ----

kelSplineEditPage::kelSplineEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kSplinePageId, IString_Text(kKindTitle).c_str(), KindFlags(general)) {
    EntEdit_AddGroupFrame(this, -1, kTextTangents, kelRect(0, 1, 194, 45));
    startCheck_ = new kelCheckBtnControl(dialog, SPLINEPAGE_START_FIXED, KEL_CHECK_THREE_STATE | kTabStop,
                                         IString_Text(kTextStartFixed).c_str(), kelRect(3, 21, 49, 37));
    AddControl(startCheck_, false);
    AddControl(new kelEditControl(dialog, SPLINEPAGE_START_ANGLE, 0, "", kelRect(51, 17, 99, 40)), false);
    endCheck_ = new kelCheckBtnControl(dialog, SPLINEPAGE_END_FIXED, KEL_CHECK_THREE_STATE | kTabStop,
                                       IString_Text(kTextEndFixed).c_str(), kelRect(103, 21, 140, 37));
    AddControl(endCheck_, false);
    AddControl(new kelEditControl(dialog, SPLINEPAGE_END_ANGLE, 0, "", kelRect(142, 17, 190, 40)), false);
    points_.Build(this, SPLINEPAGE_POINTS, kSplineLayout, kTitleFormat);
}

kelSplineEditPage::~kelSplineEditPage() = default;

bool kelSplineEditPage::TakesEntity(EntData* entity) const {
    return IsSpline(entity, BSPL_THROUGH_POINTS);
}

bool kelSplineEditPage::Accept(EntData* object) {
    if (object == nullptr || points_.List() == nullptr)
        return IsAccepting();
    // One entity that fails the test makes the page refuse, even after other splines were taken.
    if (IsAccepting() && TakesEntity(object)) {
        auto* spline = static_cast<BSplClass*>(object);
        const double startAngle = spline->StartSlopeAngle();
        const double endAngle = spline->EndSlopeAngle();
        const int16_t startFixed = spline->SlopeStatus(0) == 1 ? 1 : 0;
        const int16_t endFixed = spline->SlopeStatus(1) == 1 ? 1 : 0;
        // The first spline supplies the reference values, and later ones only raise flags against
        // it. With a fixed start at 30 degrees and then a free start at 30 degrees,
        // start_.fixedFlag becomes 1 and start_.angleFlag stays 0. The test must come before Take,
        // while the list is still empty for the first spline.
        if (Objects().empty()) {
            start_.angle = startAngle;
            end_.angle = endAngle;
            start_.fixed = startFixed;
            end_.fixed = endFixed;
        } else {
            if (start_.angleFlag == 0 && NUM_Differ8(startAngle, start_.angle))
                start_.angleFlag = 1;
            if (end_.angleFlag == 0 && NUM_Differ8(endAngle, end_.angle))
                end_.angleFlag = 1;
            if (start_.fixedFlag == 0 && startFixed != start_.fixed)
                start_.fixedFlag = 1;
            if (end_.fixedFlag == 0 && endFixed != end_.fixed)
                end_.fixedFlag = 1;
        }
        Take(object);
        return true;
    }
    if (IsAccepting())
        Refuse();
    return IsAccepting();
}

void kelSplineEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    points_.Reset();
    // Accept only raises these flags and ReadEnd leaves them at 1 for unchanged values, so stale
    // ones would show the next selection as differing. The angles and states need no reset, as the
    // first accepted spline overwrites them.
    start_.angleFlag = start_.fixedFlag = 0;
    end_.angleFlag = end_.fixedFlag = 0;
}

void kelSplineEditPage::Activate(bool active, bool setFocus) {
    kelEntEditCtlPage::Activate(active, setFocus);
    // Points are listed for a single spline only. The hiding follows the base call so that it has
    // the last word on these controls.
    if (active && HasObjects() && Objects().size() != 1)
        points_.ShowControls(false);
}

// The angle field of one end: empty while the angles differ, enabled exactly
// when the tangent is fixed for every spline.
void kelSplineEditPage::ShowTangent(const End& end, int32_t angleId, int16_t state) {
    // The state is passed separately from end.fixed because after a click the box already shows
    // the new state, while end.fixed keeps the old one for ReadEnd to compare with.
    kelDialog* dialog = OwnerDialog();
    if (end.angleFlag != 0)
        dialog->SetItemText(angleId, "");
    else
        dialog->SetItemAngle(angleId, end.angle, kAngleFormat);
    if (end.fixedFlag != 0)
        dialog->DisableItem(angleId);
    else
        dialog->EnableItem(angleId, state == 1);
}

void kelSplineEditPage::Manage() {
    if (points_.List() == nullptr)
        return;
    kelEntEditCtlPage::Manage();
    // Each tuple holds a pointer to its end, so the assignments in the loop change start_ and end_
    // themselves although the tuple is copied.
    for (auto [end, box, angleId] : {std::tuple{&start_, startCheck_, SPLINEPAGE_START_ANGLE},
                                     std::tuple{&end_, endCheck_, SPLINEPAGE_END_ANGLE}}) {
        if (end->fixedFlag != 0) {
            box->SetIndeterminate();
            // -1 equals neither 0 nor 1, so ReadEnd takes a checked or an unchecked box as a
            // change.
            end->fixed = -1;
        } else {
            box->SetCheck(end->fixed);
        }
        if (end->angleFlag != 0)
            end->angle = kNoAngle;
        // The placeholder angle is never displayed: angleFlag is still set here, so ShowTangent
        // empties the field instead.
        ShowTangent(*end, angleId, end->fixed);
    }
    const std::vector<EntData*>& objects = Objects();
    if (objects.size() != 1)
        return;
    // The last two definition points are left out of the list: a spline with 7 of them shows 5
    // rows.
    const int32_t fitPoints = objects[0]->NumDefPts() - 2;
    if (!points_.LoadPoints(objects[0], fitPoints, fitPoints))
        return;
    points_.FillPointList();
    points_.SelectFirstRow();
}

// A click never leaves the box in its third state: the splines now share
// the state shown.
void kelSplineEditPage::OnCheck(End* end, kelCheckBtnControl* box, int32_t angleId) {
    int16_t state = 0;
    if (box->IsIndeterminate())
        box->Uncheck();
    else
        state = box->IsChecked() ? 1 : 0;
    // Only the flag is cleared. Writing the new state into end->fixed here would make ReadEnd find
    // box and value equal and drop the change.
    end->fixedFlag = 0;
    ShowTangent(*end, angleId, state);
    // A newly fixed tangent needs an angle, so the field gets the focus with its text selected and
    // typing replaces it.
    if (state == 1) {
        if (auto* field = dynamic_cast<kelEditControl*>(FindControl(angleId))) {
            field->SetFocus(1);
            field->SelectAll();
        }
    }
}

void kelSplineEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == SPLINEPAGE_START_FIXED && event->code == KEL_CHECK_CLICKED) {
        OnCheck(&start_, startCheck_, SPLINEPAGE_START_ANGLE);
    } else if (controlId == SPLINEPAGE_END_FIXED && event->code == KEL_CHECK_CLICKED) {
        OnCheck(&end_, endCheck_, SPLINEPAGE_END_ANGLE);
    } else if (controlId == SPLINEPAGE_POINTS.list && event->code == KEL_LIST_SELCHANGE) {
        points_.ShowCurrentPoint();
        event->result = 1;
    }
}

// Reads one end's box and angle: the flags end 0 for what changed, 1 otherwise.
void kelSplineEditPage::ReadEnd(End* end, kelCheckBtnControl* box, int32_t angleId) {
    // Starts as unchanged and is cleared only for a definite state that differs from the stored
    // one. Splines that differed have fixed at -1, so checking the box gives fixed 1 and flag 0. A
    // box still in its third state matches neither branch.
    end->fixedFlag = 1;
    if (box->IsChecked() && end->fixed != 1) {
        end->fixed = 1;
        end->fixedFlag = 0;
    } else if (box->IsUnchecked() && end->fixed != 0) {
        end->fixed = 0;
        end->fixedFlag = 0;
    }
    double angle = 0.0;
    end->angleFlag = 1;
    // The comparison is with the angle stored by Accept, Manage or the previous Apply. Storing the
    // new one keeps a repeated Apply from writing it again.
    if (EditPage_AngleChanged(FindControl(angleId), end->angle, &angle)) {
        end->angle = angle;
        end->angleFlag = 0;
    }
}

void kelSplineEditPage::Apply() {
    ReadEnd(&start_, startCheck_, SPLINEPAGE_START_ANGLE);
    ReadEnd(&end_, endCheck_, SPLINEPAGE_END_ANGLE);
    // Commit comes before PointsChanged, so that the comparison and WritePoints work on the
    // committed points.
    points_.Commit();
    const std::vector<EntData*> live = LiveObjects();
    // Both counts must be 1, because the list holds the points of one spline and must not be
    // written into another, nor when the selected one is no longer live.
    const bool moved = Objects().size() == 1 && live.size() == 1 && points_.PointsChanged(live[0]);
    // With all four flags at 1 and no point moved, nothing is recorded for undo.
    if (start_.fixedFlag != 0 && start_.angleFlag != 0 && end_.fixedFlag != 0 && end_.angleFlag != 0 &&
        !moved)
        return;
    for (EntData* object : live) {
        auto* spline = dynamic_cast<BSplClass*>(object);
        if (spline == nullptr)
            continue;
        // One record ahead of all the setters covers the tangents and the points of this spline.
        spline->Undo(UNDO_MISC_DATA, 0);
        if (start_.fixedFlag == 0)
            spline->SetSlopeStatus(0, start_.fixed != 0 ? 1 : 0);
        if (start_.angleFlag == 0)
            spline->SetStartSlopeAngle(start_.angle);
        if (end_.fixedFlag == 0)
            spline->SetSlopeStatus(1, end_.fixed != 0 ? 1 : 0);
        if (end_.angleFlag == 0)
            spline->SetEndSlopeAngle(end_.angle);
        if (moved)
            points_.WritePoints(spline);
        link_Propagate(1, spline);
    }
}

// ---- one spline, point by point ----

kelPointSplinePage::kelPointSplinePage(kelEntEditDlgC* dialog, int16_t general, int32_t pageId,
                                       uint8_t subType, const EntEditPointListIds& ids)
    : kelEntEditCtlPage(dialog, pageId, IString_Text(kKindTitle).c_str(), KindFlags(general)),
      subType_(subType) {
    // The point controls take the whole page, as these splines have no tangent group above them.
    points_.Build(this, ids, kWholePageLayout, kTitleFormat);
}

kelPointSplinePage::~kelPointSplinePage() = default;

bool kelPointSplinePage::TakesEntity(EntData* entity) const {
    return IsSpline(entity, subType_);
}

// The page holds a spline only when it was the one entity offered.
bool kelPointSplinePage::Accept(EntData* object) {
    if (object == nullptr || points_.List() == nullptr)
        return IsAccepting();
    // A second spline fails the empty test and falls through to Refuse, so a selection of two
    // drops the page although the first was taken.
    if (IsAccepting() && Objects().empty() && TakesEntity(object)) {
        Take(object);
        return true;
    }
    if (IsAccepting())
        Refuse();
    return IsAccepting();
}

void kelPointSplinePage::Reset() {
    kelEntEditCtlPage::Reset();
    points_.Reset();
}

void kelPointSplinePage::Manage() {
    if (points_.List() == nullptr)
        return;
    kelEntEditCtlPage::Manage();
    const std::vector<EntData*>& objects = Objects();
    if (objects.size() != 1)
        return;
    // The derived page decides the number of rows. The cast relies on TakesEntity having checked
    // the class when the spline was accepted.
    const int32_t rows = ListedRows(*static_cast<BSplClass*>(objects[0]));
    if (!points_.LoadPoints(objects[0], rows, rows))
        return;
    points_.FillPointList();
    points_.SelectFirstRow();
}

// Selecting a row is the one event handled here; it shows that point's values and marks the event
// as handled.
void kelPointSplinePage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event != nullptr && controlId == points_.Ids().list && event->code == KEL_LIST_SELCHANGE) {
        points_.ShowCurrentPoint();
        event->result = 1;
    }
}

void kelPointSplinePage::Apply() {
    points_.Commit();
    const std::vector<EntData*> live = LiveObjects();
    // The page may still be holding a spline that is no longer live, so both lists are checked
    // before live[0] is read; the || order keeps an empty list from being indexed.
    if (Objects().size() != 1 || live.size() != 1 || !points_.PointsChanged(live[0]))
        return;
    EntData* spline = live[0];
    // The kind of undo record comes from the derived page and is made before the points are
    // written. Links are propagated only when WritePoints reports success.
    spline->Undo(UndoAction(), 0);
    if (points_.WritePoints(spline))
        link_Propagate(1, spline);
}

kelBezSplineEditPage::kelBezSplineEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelPointSplinePage(dialog, general, kBezSplinePageId, BSPL_HANDLES, BEZSPLINEPAGE_POINTS) {}

// The on-curve points, and their handles too while the control points show.
int32_t kelBezSplineEditPage::ListedRows(const BSplClass& spline) const {
    const int32_t n = spline.NumDefPts();
    // With 8 definition points, 8 rows are listed while the lowest display bit is set and 4 when
    // it is clear.
    return (spline.Flags().displayOptions & 1) != 0 ? n : n / 2;
}

int kelBezSplineEditPage::UndoAction() const {
    return UNDO_MISC_DATA;
}

// Differs from the handle page only in its ids, its subtype, the row count and the undo action;
// gathering, showing and applying are those of kelPointSplinePage.
kelVectorSplEditPage::kelVectorSplEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelPointSplinePage(dialog, general, kVectorSplPageId, BSPL_CONTROL_POINTS, VECTORSPLPAGE_POINTS) {}

// All definition points are listed, whatever the display options say.
int32_t kelVectorSplEditPage::ListedRows(const BSplClass& spline) const {
    return spline.NumDefPts();
}

int kelVectorSplEditPage::UndoAction() const {
    return UNDO_PTS;
}

// Each of the three factories returns a new page as its base type and keeps no pointer to it.
kelEntEditCtlPage* entedit_MakeSplinePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSplineEditPage(dialog, general);
}
kelEntEditCtlPage* entedit_MakeBezSplinePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelBezSplineEditPage(dialog, general);
}
kelEntEditCtlPage* entedit_MakeVectorSplPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelVectorSplEditPage(dialog, general);
}

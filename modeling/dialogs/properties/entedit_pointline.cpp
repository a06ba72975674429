// The point and line pages (see entedit_pointline.h).
#include "modeling/dialogs/properties/entedit_pointline.h"

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/dialogs/properties/entedit_curve_fields.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/math/num.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/undo/hook/undo.h"

namespace {

constexpr int32_t kPointPageId = 11;
constexpr int32_t kLinePageId = 12;
constexpr uint32_t kKindTitle = 3989;
constexpr int16_t kDocumentUnit = -1;
constexpr int16_t kFieldWidth = 16;
constexpr uint32_t kAngleFormat = 6;
// The angle stored for a blank (varying) angle field.
constexpr double kNoAngle = 999999.0;

// Label texts.
constexpr uint32_t kTextX = 134, kTextY = 135, kTextZ = 136;
constexpr uint32_t kTextMarker = 2357;
constexpr uint32_t kTextMarkers[] = {2358, 2359, 2360, 2361};
constexpr uint32_t kTextLength = 70, kTextAngle = 623, kTextStartX = 2363, kTextEndX = 2364;

// The marker styles the list offers, in item order.
constexpr int kFirstStyle = POINT_STYLE_PLUS;
// Must match the number of texts in kTextMarkers, since the item index is also the distance of a
// style from kFirstStyle.
constexpr int kStyleCount = 4;

// Without the general bit the page is a kind page, and CanApply then refuses while it holds a
// locked curve.
uint32_t KindFlags(int16_t general) {
    return general != 0 ? ENTEDIT_GENERAL_PAGE : 0;
}

// Point out with the coordinates the user changed replaced.
Pt3D Replaced(Pt3D own, const Pt3D& typed, int16_t xSame, int16_t ySame, int16_t zSame) {
    // Zero means the user typed this coordinate, as MixedValue_Read reports it. A point (1, 2, 3)
    // with only y typed as 5 gives (1, 5, 3), so points that differ in x and z keep their own.
    if (xSame == 0)
        own.x = typed.x;
    if (ySame == 0)
        own.y = typed.y;
    if (zSame == 0)
        own.z = typed.z;
    return own;
}

}  // namespace

// ---- points ----

kelPointEditPage::kelPointEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kPointPageId, IString_Text(kKindTitle).c_str(), KindFlags(general)) {
    // Has to come before the three assignments below, because it sets the controls to null. Mode 0
    // makes the coordinates lengths, converted between inches and the display unit.
    MixedValue_Init(&point_, 0);
    point_.xControl =
        CurvePage_AddField(this, kTextX, kelRect(50, 4, 62, 17), POINTPAGE_X, kelRect(68, 1, 194, 24));
    point_.yControl =
        CurvePage_AddField(this, kTextY, kelRect(50, 30, 62, 43), POINTPAGE_Y, kelRect(68, 27, 194, 50));
    point_.zControl =
        CurvePage_AddField(this, kTextZ, kelRect(50, 56, 62, 69), POINTPAGE_Z, kelRect(68, 53, 194, 76));
    CurvePage_AddLabel(this, kTextMarker, kelRect(3, 82, 65, 95));
    style_ = new kelDropDownControl(dialog, POINTPAGE_STYLE, 0x10000000, kelRect(68, 79, 194, 220));
    AddControl(style_, false);
    // The order in which the texts are added fixes the item numbers that Manage and Apply turn
    // into styles.
    for (uint32_t text : kTextMarkers)
        style_->AddString(IString_Text(text).c_str());
}

kelPointEditPage::~kelPointEditPage() = default;

// Reads the entity without a null test; Accept has dealt with null before calling.
bool kelPointEditPage::TakesEntity(EntData* entity) const {
    if (entity->Type() != ENT_POINT || CurvePage_IsViewGeometry(entity))
        return false;
    const uint8_t kind = entity->Flags().subType;
    return kind == POINT_PLAIN || kind == POINT_GL_PLAIN;
}

bool kelPointEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    if (IsAccepting() && TakesEntity(object)) {
        const int16_t style = static_cast<int16_t>(object->Pen().GetArrowStartStyle());
        // The first point sets the style the others are compared with. One that differs marks the
        // style as varying until the next Reset.
        if (Objects().empty())
            markerStyle_ = style;
        else if (styleVaries_ == 0 && style != markerStyle_)
            styleVaries_ = 1;
        // The point is added to the collected values and to the object list together, so the count
        // in point_ matches the number of objects held.
        MixedValue_Add(&point_, object->RefPts(0));
        Take(object);
        return true;
    }
    // A point page drops out on the first object it does not take, and the answer below is then
    // false.
    if (IsAccepting())
        Refuse();
    return IsAccepting();
}

void kelPointEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    // Clears the count as well, so the first point of the next selection sets the value anew
    // instead of being compared with an old one. The controls are kept.
    MixedValue_Clear(&point_);
    styleVaries_ = 0;
    markerStyle_ = 0;
    shownItem_ = -1;
}

void kelPointEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (!MixedValue_Show(&point_))
        return;
    if (styleVaries_ != 0) {
        style_->SelectString(nullptr);
        markerStyle_ = 0;
        // No item number stands for differing styles, so picking any item, the first included,
        // counts as a change in Apply.
        shownItem_ = -1;
        return;
    }
    // A style outside the list shows as item 0: kFirstStyle + 2 gives item 2, but kFirstStyle + 9
    // gives 0. Because shownItem_ is then 0 as well, leaving the list alone is no pick, and the
    // unlisted style survives an Apply.
    const int index = markerStyle_ - kFirstStyle;
    shownItem_ = index >= 1 && index < kStyleCount ? index : 0;
    style_->SetCurSel(shownItem_);
}

// Coordinates and marker style are judged separately, so moving points does not rewrite their
// styles and picking a style does not move them.
void kelPointEditPage::Apply() {
    Pt3D typed;
    int16_t xSame = 1, ySame = 1, zSame = 1;
    const bool moved = MixedValue_Read(&point_, &typed, &xSame, &ySame, &zSame);
    // The style is the user's change only when another item was picked than
    // the one shown: points sharing a style are not rewritten by every Apply.
    int32_t item = -1;
    const bool picked = style_->GetCurSel(&item, nullptr, 0) && item != shownItem_;
    int16_t style = markerStyle_;
    // The reverse of the mapping in Manage: item 2 gives kFirstStyle + 2. An item outside the list
    // falls back to the first style.
    if (picked)
        style = static_cast<int16_t>(item >= 0 && item < kStyleCount ? kFirstStyle + item : kFirstStyle);
    // Nothing has been recorded yet, so an Apply without a change leaves no undo entry.
    if (!moved && !picked)
        return;
    for (EntData* point : LiveObjects()) {
        point->Undo(UNDO_MISC_DATA, 0);
        // The marker style lives in the pen of the header.
        if (picked)
            point->Undo(UNDO_FLAGS, 0);
        if (moved) {
            // Starts from each point's own coordinates, so only the typed ones become equal across
            // the selection.
            const Pt3D p = Replaced(point->RefPts(0), typed, xSame, ySame, zSame);
            point->SetPts(0, p.x, p.y, p.z);
        }
        if (picked)
            point->Pen().SetArrowStartStyle(style);
        // Comes after both changes, so dependents see the finished point and are told once.
        link_Propagate(1, point);
    }
}

// ---- lines ----

kelLineEditPage::kelLineEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kLinePageId, IString_Text(kKindTitle).c_str(), KindFlags(general)) {
    // Both are initialised before any field is made, since this nulls the controls assigned
    // further down.
    MixedValue_Init(&start_, 0);
    MixedValue_Init(&end_, 0);
    // The length and angle controls are not kept; Manage and Apply find them by id. The six
    // coordinate controls are kept in start_ and end_.
    CurvePage_AddField(this, kTextLength, kelRect(2, 5, 82, 18), LINEPAGE_LENGTH, kelRect(87, 2, 194, 23));
    CurvePage_AddField(this, kTextAngle, kelRect(2, 33, 82, 46), LINEPAGE_ANGLE, kelRect(87, 30, 194, 51));
    start_.xControl =
        CurvePage_AddField(this, kTextStartX, kelRect(2, 61, 82, 74), 302, kelRect(87, 58, 194, 79));
    start_.yControl =
        CurvePage_AddField(this, kTextY, kelRect(2, 84, 82, 97), 303, kelRect(87, 81, 194, 102));
    start_.zControl =
        CurvePage_AddField(this, kTextZ, kelRect(2, 107, 82, 120), 304, kelRect(87, 104, 194, 125));
    end_.xControl =
        CurvePage_AddField(this, kTextEndX, kelRect(2, 135, 82, 148), 305, kelRect(87, 132, 194, 153));
    end_.yControl =
        CurvePage_AddField(this, kTextY, kelRect(2, 158, 82, 171), 306, kelRect(87, 155, 194, 176));
    end_.zControl =
        CurvePage_AddField(this, kTextZ, kelRect(2, 181, 82, 194), 307, kelRect(87, 178, 194, 199));
}

kelLineEditPage::~kelLineEditPage() = default;

bool kelLineEditPage::TakesEntity(EntData* entity) const {
    return entity->Type() == ENT_LINE && !CurvePage_IsViewGeometry(entity);
}

bool kelLineEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    // The cast gives null for anything that is not a line, and the test below then sends it to
    // Refuse.
    auto* line = dynamic_cast<LineClass*>(object);
    if (IsAccepting() && line != nullptr && TakesEntity(object)) {
        const double length = line->TotalLength();
        const double angle = line->GetAngle();
        // Length and angle are compared with those of the first line, each with its own flag.
        // Parallel lines of different lengths thus show a common angle beside a blank length.
        if (Objects().empty()) {
            length_ = length;
            angle_ = angle;
        } else {
            if (lengthVaries_ == 0 && NUM_Differ8(length, length_))
                lengthVaries_ = 1;
            if (angleVaries_ == 0 && NUM_Differ36(angle, angle_))
                angleVaries_ = 1;
        }
        MixedValue_Add(&start_, line->RefPts(0));
        MixedValue_Add(&end_, line->RefPts(1));
        Take(object);
        return true;
    }
    if (IsAccepting())
        Refuse();
    return IsAccepting();
}

void kelLineEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    // Both ends are cleared along with the object list; a count left over would have the next
    // first line compared with one from the old selection.
    MixedValue_Clear(&start_);
    MixedValue_Clear(&end_);
    lengthVaries_ = angleVaries_ = 0;
    length_ = angle_ = 0.0;
}

void kelLineEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    kelDialog* dialog = OwnerDialog();
    if (lengthVaries_ != 0) {
        dialog->SetItemText(LINEPAGE_LENGTH, "");
        // The number means nothing while lengthVaries_ is set; Apply passes that flag along with
        // it.
        length_ = 0.0;
    } else {
        // The stored length changes from inches to the display unit, because Apply compares it
        // with the field. Accept has to set it afresh before this runs again, or it would be
        // converted twice.
        length_ = UNIT_ToDisplay(length_, kDocumentUnit);
        dialog->SetItemDouble(LINEPAGE_LENGTH, length_, 0, kFieldWidth);
    }
    if (angleVaries_ != 0) {
        dialog->SetItemText(LINEPAGE_ANGLE, "");
        angle_ = kNoAngle;
    } else {
        dialog->SetItemAngle(LINEPAGE_ANGLE, angle_, kAngleFormat);
    }
    // Each call converts its point in place, so this too relies on values newly collected since
    // the last Reset.
    if (MixedValue_Show(&start_))
        MixedValue_Show(&end_);
}

void kelLineEditPage::Apply() {
    double typed = 0.0;
    // Stays false when the typed length is refused, so an angle or coordinates typed in the same
    // Apply are still considered.
    bool lengthChanged = false;
    double length = 0.0;
    if (CurvePage_NumberTyped(FindControl(LINEPAGE_LENGTH), lengthVaries_ != 0, length_, &typed)) {
        // Converted first, so the test for a length above zero is made in inches, the unit the
        // line keeps.
        length = UNIT_FromDisplay(typed, kDocumentUnit);
        // A line has a length above 0; a line collapsed onto its start is refused.
        if (length > 0.0 && !NUM_IsZero(length))
            lengthChanged = true;
        else
            CurvePage_Refuse(CURVEPAGE_TEXT_LENGTH);
    }
    double angle = 0.0;
    const bool angleChanged =
        CurvePage_AngleTyped(FindControl(LINEPAGE_ANGLE), angleVaries_ != 0, angle_, &angle);
    Pt3D start, end;
    int16_t sx = 1, sy = 1, sz = 1, ex = 1, ey = 1, ez = 1;
    // Both ends are read into variables before they are combined. With the calls joined directly
    // by ||, a moved start would keep the end fields from being read.
    const bool startMoved = MixedValue_Read(&start_, &start, &sx, &sy, &sz);
    const bool endMoved = MixedValue_Read(&end_, &end, &ex, &ey, &ez);
    const bool moved = startMoved || endMoved;
    // A length or an angle says where the end goes: coordinates typed with
    // them would contradict them, so they are left out and the user told.
    if (moved && (lengthChanged || angleChanged))
        CurvePage_Refuse(CURVEPAGE_TEXT_COORDINATES);
    // Reached after all fields are read, and before the batch scope opens or anything is recorded.
    if (!lengthChanged && !angleChanged && !moved)
        return;
    // The whole batch enables the Regenerate command once.
    LinkRegenPhaseScope batch(1);
    for (EntData* object : LiveObjects()) {
        auto* line = dynamic_cast<LineClass*>(object);
        if (line == nullptr)
            continue;
        // One record made before the first setter covers a length and an angle, or both ends,
        // changed together.
        line->Undo(UNDO_MISC_DATA, 0);
        // Length and angle take precedence over coordinates. If both were typed, both are set on
        // the same line; typed coordinates are used only in the other branch.
        if (lengthChanged || angleChanged) {
            if (lengthChanged)
                line->SetLength(length);
            if (angleChanged)
                line->SetAngle(angle);
        } else {
            if (startMoved) {
                const Pt3D p = Replaced(line->RefPts(0), start, sx, sy, sz);
                line->SetPts(0, p.x, p.y, p.z);
            }
            // Each end is written only if one of its own fields changed. Typing an end z of 4 for
            // several lines gives each that z, while its end x and y and its start stay as they
            // were.
            if (endMoved) {
                const Pt3D p = Replaced(line->RefPts(1), end, ex, ey, ez);
                line->SetPts(1, p.x, p.y, p.z);
            }
        }
        // Sent once per line after all its changes, inside the batch scope opened above.
        link_Propagate(1, line);
    }
}

// The caller gets a page allocated with new; a nonzero general makes it a general page through
// KindFlags.
kelEntEditCtlPage* entedit_MakePointPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelPointEditPage(dialog, general);
}

kelEntEditCtlPage* entedit_MakeLinePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelLineEditPage(dialog, general);
}

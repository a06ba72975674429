// The polygon page (see entedit_polygon.h).
#include "modeling/dialogs/properties/entedit_polygon.h"

#include <cmath>
#include <initializer_list>

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/dialogs/properties/entedit_curve_fields.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/math/num.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Edits the outline and fill switches of the selected polygons and the sizes, counts or vertices
// that belong to their common kind. Accept gathers the values object by object, Manage converts
// them to what the fields show, and Activate leaves visible only the controls of the kind in
// kind_. Apply then compares the controls with the shown values, decides what was changed, and
// writes just that in one pass over the live objects. The cached values therefore change meaning
// on the way: inches while gathering, the display unit once Manage has run.
constexpr int32_t kPolygonPageId = 17;
constexpr uint32_t kKindTitle = 3989;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kLabelRight = 0x4;
constexpr int16_t kDocumentUnit = -1;
constexpr int16_t kFieldWidth = 16;
constexpr int16_t kTextSize = 64;

constexpr uint32_t kTextOutline = 2377, kTextFill = 2378, kTextOff = 2379, kTextOn = 2380;
constexpr uint32_t kTextSize_ = 378, kTextSides = 2381, kTextRegularKind = 2382;
constexpr uint32_t kTextCircumscribed = 2383, kTextInscribed = 2384;
constexpr uint32_t kTextStarPoints = 5760, kTextStarSize1 = 5761, kTextStarSize2 = 5762;
constexpr uint32_t kTextWidth = 70, kTextHeight = 2203;

// The labels of these groups carry ids of their own, such as 555 to 557 here, so that Activate can
// hide them together with their fields. The outline and fill labels use -1 because this page does
// not switch them.
constexpr int32_t kRegularIds[] = {552, 553, 554, 555, 556, 557};
constexpr int32_t kStarIds[] = {570, 571, 572, 573, 574, 575};
constexpr int32_t kRectangleIds[] = {558, 559, 560, 561};

const EntEditPointListLayout kVertexLayout{
    kelRect(0, 48, 194, 217),   kelRect(26, 67, 38, 80),   kelRect(44, 64, 190, 86),
    kelRect(26, 90, 38, 103),   kelRect(44, 86, 190, 109), kelRect(26, 112, 38, 125),
    kelRect(44, 109, 190, 132), kelRect(2, 133, 190, 214),
};

bool IsRegular(uint8_t kind) {
    return kind == POLY_INSCRIBED || kind == POLY_CIRCUMSCRIBED;
}
bool IsRectangle(uint8_t kind) {
    // This relies on the rectangle kinds having consecutive values; a kind placed between the two
    // ends would be treated as a rectangle.
    return kind >= POLY_RECT_CENTRE && kind <= POLY_RECT_ROT_CORNER;
}

void AddLabel(kelEntEditCtlPage* page, int32_t id, uint32_t textId, const kelRect& rect) {
    page->AddControl(
        new kelTextControl(page->OwnerDialog(), id, kLabelRight, IString_Text(textId).c_str(), rect), false);
}
void AddField(kelEntEditCtlPage* page, int32_t id, const kelRect& rect) {
    page->AddControl(new kelEditControl(page->OwnerDialog(), id, 0, "", rect), false);
}
kelDropDownControl* AddList(kelEntEditCtlPage* page, int32_t id, const kelRect& rect,
                            std::initializer_list<uint32_t> items) {
    auto* list = new kelDropDownControl(page->OwnerDialog(), id, kTabStop, rect);
    page->AddControl(list, false);
    // The order of the texts fixes the item numbers the page works with: in the on/off lists item
    // 0 is off and item 1 is on.
    for (uint32_t text : items)
        list->AddString(IString_Text(text).c_str());
    return list;
}

// The first polygon sets the value; a later one that differs makes it vary.
void Gather(kelPolygonEditPage::Value* v, double value, bool first, bool exact) {
    // Sizes 2, 2 and 3 leave the value at 2 with varies set, and nothing here clears it again;
    // Reset does. Counts and switches are compared exactly, lengths with NUM_Differ8 so that
    // rounding noise does not blank a field.
    if (first)
        v->value = value;
    else if (v->varies == 0 && (exact ? value != v->value : NUM_Differ8(value, v->value)))
        v->varies = 1;
}

void ShowLength(kelDialog* dialog, int32_t id, kelPolygonEditPage::Value* v) {
    if (v->varies != 0) {
        dialog->SetItemText(id, "");
        v->value = 0.0;
        return;
    }
    // Converted in place, so that SizeTyped can compare typed text with the number on display. A
    // second call without gathering anew would convert the value twice.
    v->value = UNIT_ToDisplay(v->value, kDocumentUnit);
    dialog->SetItemDouble(id, v->value, 0, kFieldWidth);
}

void ShowCount(kelDialog* dialog, int32_t id, kelPolygonEditPage::Value* v) {
    if (v->varies != 0) {
        dialog->SetItemText(id, "");
        v->value = -1;
        return;
    }
    dialog->SetItemShort(id, static_cast<int16_t>(v->value));
}

// A typed size in inches; 0 and below are refused with a message.
bool SizeTyped(kelEntEditCtlPage* page, int32_t id, const kelPolygonEditPage::Value& v, double* inches) {
    // False means that there is nothing to write, whether the field was left alone or its number
    // was refused; inches is not set then.
    double typed = 0.0;
    if (!CurvePage_NumberTyped(page->FindControl(id), v.varies != 0, v.value, &typed))
        return false;
    // The second test also turns away positive numbers so small that they count as zero.
    if (typed > 0.0 && !NUM_IsZero(typed)) {
        *inches = UNIT_FromDisplay(typed, kDocumentUnit);
        return true;
    }
    CurvePage_Refuse(POLYPAGE_TEXT_SIZE);
    return false;
}

// A typed whole number from low to high that differs from the shown one;
// one outside is refused with the message, words with a beep. Read as 32
// bits, so that a large number is refused rather than wrapped.
bool CountTyped(kelDialog* dialog, int32_t id, const kelPolygonEditPage::Value& v, int32_t low, int32_t high,
                uint32_t refusal, int32_t* out) {
    char text[kTextSize] = {};
    dialog->GetItemText(id, text, kTextSize);
    // A blank field is how differing counts are shown, so leaving it blank means no change and
    // gets no beep. It needs its own test because GetItemLong reports it no differently from words
    // here.
    bool blank = true;
    for (const char* p = text; *p != '\0'; ++p)
        blank = blank && (*p == ' ' || *p == '\t');
    if (blank)
        return false;
    int32_t typed = 0;
    if (dialog->GetItemLong(id, &typed) == 0) {
        beep_Port().win_Beep();
        return false;
    }
    // When the counts differ there is no shown number to compare with, so typing 6 writes 6 to all
    // of them. Because this comes before the range check, a shown count outside the limits is not
    // refused as long as it is left alone.
    if (v.varies == 0 && typed == static_cast<int32_t>(v.value))
        return false;
    if (typed < low || typed > high) {
        CurvePage_Refuse(refusal);
        return false;
    }
    *out = typed;
    return true;
}

// Moves def point index along its direction from def point 0 to the distance.
void PlaceAt(PolyClass* polygon, int32_t index, double distance) {
    // With the centre at (1, 1) and the point at (4, 5), the direction (3, 4) has length 5. A
    // distance of 10 stretches it to (6, 8) and puts the point at (7, 9), so the rotation of the
    // polygon is kept.
    const Pt3D centre = polygon->RefPts(0);
    Pt3D along;
    Pt3D_WithLength(&along, polygon->RefPts(index) - centre, distance);
    const Pt3D p = centre + along;
    polygon->SetPts(index, p.x, p.y, p.z);
}

// A drop-down's on/off choice that differs from the cached one.
bool SwitchChosen(kelDropDownControl* list, kelPolygonEditPage::Value* v) {
    // An item of -1 is the state Manage sets for differing polygons; if it is still there the user
    // made no choice.
    int32_t item = -1;
    if (list == nullptr || !list->GetCurSel(&item, nullptr, 0) || item < 0)
        return false;
    const double on = item == 1 ? 1 : 0;
    if (on == v->value)
        return false;
    // The choice becomes the cached value, which Apply reads when writing and which makes the same
    // item count as unchanged the next time.
    v->value = on;
    v->varies = 0;
    return true;
}

}  // namespace

// The star, regular and rectangle groups and the vertex list are all created here on overlapping
// rectangles. Which of them can be seen is settled later, in Activate, once the kind is known.
kelPolygonEditPage::kelPolygonEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kPolygonPageId, IString_Text(kKindTitle).c_str(),
                        general != 0 ? ENTEDIT_GENERAL_PAGE : 0) {
    AddLabel(this, -1, kTextOutline, kelRect(1, 8, 62, 21));
    outlineList_ = AddList(this, POLYPAGE_OUTLINE, kelRect(68, 4, 194, 84), {kTextOff, kTextOn});
    AddLabel(this, -1, kTextFill, kelRect(1, 29, 62, 42));
    fillList_ = AddList(this, POLYPAGE_FILL, kelRect(68, 26, 194, 105), {kTextOff, kTextOn});
    AddLabel(this, 573, kTextStarSize1, kelRect(1, 58, 62, 71));
    AddField(this, POLYPAGE_STAR_SIZE1, kelRect(68, 55, 194, 77));
    AddLabel(this, 574, kTextStarSize2, kelRect(1, 82, 62, 95));
    AddField(this, POLYPAGE_STAR_SIZE2, kelRect(68, 79, 194, 102));
    AddLabel(this, 575, kTextStarPoints, kelRect(1, 106, 62, 119));
    AddField(this, POLYPAGE_STAR_POINTS, kelRect(68, 103, 194, 125));
    AddLabel(this, 555, kTextSize_, kelRect(1, 58, 62, 71));
    AddField(this, POLYPAGE_SIZE, kelRect(68, 55, 194, 77));
    AddLabel(this, 556, kTextSides, kelRect(1, 82, 62, 95));
    AddField(this, POLYPAGE_SIDES, kelRect(68, 79, 194, 102));
    AddLabel(this, 557, kTextRegularKind, kelRect(1, 106, 62, 119));
    kindList_ = AddList(this, POLYPAGE_REGULAR_KIND, kelRect(68, 103, 194, 215),
                        {kTextCircumscribed, kTextInscribed});
    AddLabel(this, 560, kTextWidth, kelRect(1, 58, 62, 71));
    AddField(this, POLYPAGE_WIDTH, kelRect(68, 55, 194, 77));
    AddLabel(this, 561, kTextHeight, kelRect(1, 82, 62, 95));
    AddField(this, POLYPAGE_HEIGHT, kelRect(68, 79, 194, 102));
    points_.Build(this, POLYPAGE_POINTS, kVertexLayout, "%s %ld / %ld");
}

kelPolygonEditPage::~kelPolygonEditPage() = default;

bool kelPolygonEditPage::TakesEntity(EntData* entity) const {
    // Accept casts to PolyClass statically afterwards, and this dynamic_cast is what makes that
    // valid.
    return entity->Type() == ENT_POLY && !CurvePage_IsViewGeometry(entity) &&
           dynamic_cast<PolyClass*>(entity) != nullptr;
}

bool kelPolygonEditPage::OneFreePolygon() const {
    // The vertex list holds the points of one object, so several free polygons together offer only
    // the outline and fill switches.
    return kind_ == POLY_FREE && Objects().size() == 1;
}

bool kelPolygonEditPage::Accept(EntData* object) {
    if (object == nullptr || points_.List() == nullptr)
        return IsAccepting();
    // One object of another sort refuses the whole selection; later ones then fall through without
    // calling Refuse again.
    if (!IsAccepting() || !TakesEntity(object)) {
        if (IsAccepting())
            Refuse();
        return IsAccepting();
    }
    auto* polygon = static_cast<PolyClass*>(object);
    const PolyBlock& block = polygon->Block();
    // Has to be read before Take at the end adds the object, or no polygon would count as the
    // first and the values would never be set.
    const bool first = Objects().empty();
    Gather(&outline_, block.outline != 0 ? 1 : 0, first, true);
    Gather(&fill_, block.fillPattern != 0 ? 1 : 0, first, true);
    const uint8_t subType = polygon->IsSubType();
    // Kinds are compared one by one, so an inscribed polygon next to a circumscribed one is a
    // mixed selection too.
    if (first)
        kind_ = subType;
    else if (kind_ != subType)
        kind_ = POLYPAGE_MIXED_KIND;
    // The size is a diameter, twice the distance from def point 0 to def point 1: a distance of
    // 1.5 gives 3. The count check protects the read of point 1.
    if (IsRegular(kind_) && polygon->NumDefPts() >= 2) {
        Gather(&sides_, static_cast<int16_t>(block.countOrShape), first, true);
        Gather(&size_, 2.0 * Pt3D_Distance(polygon->RefPts(0), polygon->RefPts(1)), first, false);
    } else if (kind_ == POLY_STAR && polygon->NumDefPts() >= 3) {
        Gather(&starPoints_, static_cast<int16_t>(block.countOrShape), first, true);
        Gather(&star1_, 2.0 * Pt3D_Distance(polygon->RefPts(0), polygon->RefPts(1)), first, false);
        Gather(&star2_, 2.0 * Pt3D_Distance(polygon->RefPts(0), polygon->RefPts(2)), first, false);
    } else if (IsRectangle(kind_)) {
        // Sizes show as magnitudes; each rectangle keeps the sign of its own.
        Gather(&width_, std::fabs(block.width), first, false);
        Gather(&height_, std::fabs(block.height), first, false);
    }
    Take(object);
    return true;
}

void kelPolygonEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    points_.Reset();
    // Only the flags need clearing, since the first polygon accepted next overwrites the values it
    // uses.
    for (Value* v : {&outline_, &fill_, &size_, &sides_, &star1_, &star2_, &starPoints_, &width_, &height_})
        v->varies = 0;
}

void kelPolygonEditPage::Activate(bool active, bool setFocus) {
    kelEntEditCtlPage::Activate(active, setFocus);
    // Without objects kind_ describes no selection, so the visibility is left as the base class
    // set it.
    if (!active || !HasObjects())
        return;
    kelDialog* dialog = OwnerDialog();
    for (int32_t id : kRegularIds)
        dialog->ShowItem(id, IsRegular(kind_));
    for (int32_t id : kStarIds)
        dialog->ShowItem(id, kind_ == POLY_STAR);
    for (int32_t id : kRectangleIds)
        dialog->ShowItem(id, IsRectangle(kind_));
    points_.ShowControls(OneFreePolygon());
    // Regular polygons, stars and mixed selections keep the focus the base class chose; -1 also
    // keeps FindControl from being called.
    int32_t focus = -1;
    if (IsRectangle(kind_))
        focus = POLYPAGE_WIDTH;
    else if (OneFreePolygon())
        focus = POLYPAGE_POINTS.x;
    if (auto* field = dynamic_cast<kelEditControl*>(focus >= 0 ? FindControl(focus) : nullptr)) {
        field->SetFocus(1);
        field->SelectAll();
    }
}

void kelPolygonEditPage::Manage() {
    if (points_.List() == nullptr)
        return;
    kelEntEditCtlPage::Manage();
    kelDialog* dialog = OwnerDialog();
    for (auto [list, v] : {std::pair{outlineList_, &outline_}, std::pair{fillList_, &fill_}}) {
        if (v->varies != 0) {
            list->SetCurSel(-1);
            // 99 is neither 0 nor 1, so SwitchChosen takes either item as a change when the
            // polygons differed.
            v->value = 99;
        } else {
            list->SetCurSel(v->value != 0 ? 1 : 0);
        }
    }
    if (OneFreePolygon()) {
        EntData* polygon = Objects()[0];
        // The last def point repeats the first to close the outline and gets no row: 5 def points
        // give 4 rows and a title that counts 4.
        const int32_t vertices = polygon->NumDefPts() - 1;
        if (points_.LoadPoints(polygon, vertices, vertices)) {
            points_.FillPointList();
            points_.SelectFirstRow();
        }
    } else if (IsRegular(kind_)) {
        ShowLength(dialog, POLYPAGE_SIZE, &size_);
        ShowCount(dialog, POLYPAGE_SIDES, &sides_);
        // The item numbers follow the order in the constructor, circumscribed first; Apply
        // translates them back the same way.
        kindList_->SetCurSel(kind_ == POLY_INSCRIBED ? 1 : 0);
    } else if (IsRectangle(kind_)) {
        ShowLength(dialog, POLYPAGE_WIDTH, &width_);
        ShowLength(dialog, POLYPAGE_HEIGHT, &height_);
    } else if (kind_ == POLY_STAR) {
        ShowLength(dialog, POLYPAGE_STAR_SIZE1, &star1_);
        ShowLength(dialog, POLYPAGE_STAR_SIZE2, &star2_);
        ShowCount(dialog, POLYPAGE_STAR_POINTS, &starPoints_);
    }
}

void kelPolygonEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event != nullptr && controlId == POLYPAGE_POINTS.list && event->code == KEL_LIST_SELCHANGE) {
        points_.ShowCurrentPoint();
        event->result = 1;
    }
}

void kelPolygonEditPage::Apply() {
    kelDialog* dialog = OwnerDialog();
    bool changed = false;
    // Both calls are made before their results are joined. Inside a single || a changed outline
    // would skip the second call and lose the fill choice.
    const bool outlined = SwitchChosen(outlineList_, &outline_);
    const bool filled = SwitchChosen(fillList_, &fill_);
    changed = outlined || filled;

    bool sized = false, counted = false, rekinded = false, widened = false, heightened = false;
    bool star1 = false, star2 = false, starCounted = false, moved = false;
    double size = 0.0, width = 0.0, height = 0.0, s1 = 0.0, s2 = 0.0;
    int32_t count = 0, starCount = 0;
    uint8_t newKind = kind_;
    // Taken once, so that the check for moved points and the writing pass work on the same
    // objects.
    const std::vector<EntData*> live = LiveObjects();
    if (kind_ == POLY_FREE) {
        // Ends the marker and reads the last typed vertex into its row; PointsChanged would miss
        // that edit if it came first.
        points_.Commit();
        moved = OneFreePolygon() && live.size() == 1 && points_.PointsChanged(live[0]);
    } else if (IsRegular(kind_)) {
        // The fields are judged separately, so a refused size does not keep a valid number of
        // sides from being written.
        sized = SizeTyped(this, POLYPAGE_SIZE, size_, &size);
        counted = CountTyped(dialog, POLYPAGE_SIDES, sides_, POLY_MIN_SIDES, POLY_MAX_SIDES,
                             POLYPAGE_TEXT_SIDES, &count);
        int32_t item = -1;
        if (kindList_->GetCurSel(&item, nullptr, 0) && item >= 0) {
            newKind = item == 0 ? POLY_CIRCUMSCRIBED : POLY_INSCRIBED;
            rekinded = newKind != kind_;
        }
    } else if (kind_ == POLY_STAR) {
        star1 = SizeTyped(this, POLYPAGE_STAR_SIZE1, star1_, &s1);
        star2 = SizeTyped(this, POLYPAGE_STAR_SIZE2, star2_, &s2);
        starCounted = CountTyped(dialog, POLYPAGE_STAR_POINTS, starPoints_, POLY_MIN_SIDES,
                                 POLY_MAX_STAR_POINTS, POLYPAGE_TEXT_STAR_POINTS, &starCount);
    } else if (IsRectangle(kind_)) {
        widened = SizeTyped(this, POLYPAGE_WIDTH, width_, &width);
        heightened = SizeTyped(this, POLYPAGE_HEIGHT, height_, &height);
    }
    changed = changed || sized || counted || rekinded || widened || heightened || star1 || star2 ||
              starCounted || moved;
    // Returning here means that an Apply without changes makes no undo record and propagates
    // nothing to links.
    if (!changed)
        return;
    for (EntData* object : live) {
        auto* polygon = dynamic_cast<PolyClass*>(object);
        if (polygon == nullptr)
            continue;
        // Recorded before the first write below, so that undo gets back the old state.
        polygon->Undo(UNDO_MISC_DATA, 0);
        PolyBlock& block = polygon->Block();
        if (outlined)
            block.outline = outline_.value != 0 ? 1 : 0;
        if (filled)
            block.fillPattern = fill_.value != 0 ? 1 : 0;
        // PlaceAt expects a radius, while the field holds a diameter: a typed size of 3 puts point
        // 1 at 1.5 from the centre.
        if (sized)
            PlaceAt(polygon, 1, size / 2.0);
        if (counted)
            block.countOrShape = count;
        if (rekinded)
            polygon->SetSubType(newKind);
        // The field showed a magnitude, so the sign comes from the polygon: a typed 3 turns a
        // width of -2 into -3. A width of 0 has no side to keep and becomes positive.
        if (widened)
            polygon->SetWidth(std::copysign(width, block.width != 0.0 ? block.width : 1.0));
        if (heightened)
            polygon->SetHeight(std::copysign(height, block.height != 0.0 ? block.height : 1.0));
        if (star1)
            PlaceAt(polygon, 1, s1 / 2.0);
        // Def point 2 carries the second radius of a star, as point 1 carries the first; both are
        // measured from point 0.
        if (star2)
            PlaceAt(polygon, 2, s2 / 2.0);
        if (starCounted)
            block.countOrShape = starCount;
        // Passing the last index makes a moved first vertex take its closing copy along.
        if (moved)
            points_.WritePoints(polygon, polygon->NumDefPts() - 1);
        // Called after the writes to this polygon, so that what is linked to it follows the
        // finished shape.
        link_Propagate(1, polygon);
    }
}

kelEntEditCtlPage* entedit_MakePolygonPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelPolygonEditPage(dialog, general);
}

// The hole page (see solid_hole_page.h).
#include "modeling/dialogs/properties/solid/solid_hole_page.h"

#include "modeling/base/istring.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_pointlist.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Edits one stored hole: Accept copies its options and main measurements into the page, and
// Activate selects the matching list items. The change handlers, run by Manage and again when one
// of the four lists changes, then enable, fill or clear the dependent fields. The option members
// keep the stored state, while the user's choices stay in the controls until Apply compares the
// two and writes the differences through WriteSolids. A handler returns at once while its list has
// no selection, so the lists must be selected before Manage can have an effect.
constexpr int32_t kHolePageId = 36;
// The three kinds must stay consecutive with plain first and sunk last, because IsHole tests them
// as one range, 212 to 214.
constexpr uint8_t kPlain = 212, kBored = 213, kSunk = 214;
constexpr uint32_t kLabelRight = 0x4;
constexpr uint32_t kDropDownFlags = 0x10000004;
constexpr uint32_t kTextPlain = 1229, kTextBored = 1230, kTextSunk = 1231;
constexpr uint32_t kTextThroughAll = 2310, kTextThroughNext = 2311, kTextUpToFace = 2312;
constexpr uint32_t kTextSecondEnd = 5858, kTextNone = 5900, kTextOnSolid = 5897, kTextAtPoints = 5898;
constexpr uint32_t kTextHole = 1312, kTextDepth = 1218, kTextDiameter = 378, kTextDraft = 1030;
constexpr uint32_t kTextOffset = 1551, kTextAngle = 623;
// The defaults a kind switch offers, from the hole as stored.
constexpr double kBoreDiameterShare = 1.1;
constexpr double kBoreDepthShare = 0.2;
constexpr double kSinkAngle = 45.0;
// Lengths and diameters go through the hole's getters and setters with kDisplay, angles with
// kDegrees. A getter and its setter must get the same flag, or a value would be shown in one unit
// and written back in another.
constexpr bool kDisplay = true;
constexpr bool kDegrees = false;

// Replaces all items, so a caller that refills a list in use has to select again, as
// OnLocationChanged does. The second number of each pair is the item data the handlers read; the
// order of items is free, and the kind list indeed shows 214 before 213.
void Fill(kelDropDownControl* list, std::initializer_list<std::pair<uint32_t, int32_t>> items) {
    list->ResetContent();
    for (const auto& [text, data] : items)
        list->AddItem(IString_Text(text).c_str(), data);
}

}  // namespace

kelSolHoleEditPage::kelSolHoleEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kHolePageId, flags) {
    kelDialog* d = OwnerDialog();
    // Labels that stay the same get the id -1; only those later disabled or retitled need an id of
    // their own.
    auto label = [&](int32_t id, uint32_t text, const kelRect& r) {
        AddControl(new kelTextControl(d, id, kLabelRight, IString_Text(text).c_str(), r), false);
    };
    auto dropDown = [&](int32_t id, const kelRect& r) {
        auto* list = new kelDropDownControl(d, id, kDropDownFlags, r);
        AddControl(list, false);
        return list;
    };
    // Adds the edit control first and then binds the row field to the same id, so that page code
    // works with the row field and not with the control.
    auto field = [&](SolidRowField* f, int32_t id, const kelRect& r, bool angle = false) {
        AddControl(new kelEditControl(d, id, 0, "", r), false);
        f->Bind(this, id, angle);
    };
    label(-1, HOLEPAGE_TEXT_KIND, kelRect(1, 4, 81, 17));
    kindList_ = dropDown(HOLEPAGE_KIND, kelRect(87, 1, 215, 184));
    Fill(kindList_, {{kTextPlain, kPlain}, {kTextSunk, kSunk}, {kTextBored, kBored}});
    label(-1, HOLEPAGE_TEXT_END1, kelRect(1, 28, 81, 41));
    end1List_ = dropDown(HOLEPAGE_END1, kelRect(87, 25, 215, 208));
    // Only a starting content: Accept fills the list again for the location of the hole it takes.
    FillEnd1(0);
    label(-1, kTextSecondEnd, kelRect(1, 52, 81, 65));
    end2List_ = dropDown(HOLEPAGE_END2, kelRect(87, 49, 215, 232));
    Fill(end2List_, {{kTextNone, 0}, {kTextThroughAll, 1}, {kTextThroughNext, 2}, {kTextUpToFace, 3}});
    label(-1, HOLEPAGE_TEXT_LOCATION, kelRect(1, 76, 81, 89));
    locationList_ = dropDown(HOLEPAGE_LOCATION, kelRect(87, 73, 215, 256));
    Fill(locationList_, {{kTextOnSolid, 0}, {kTextAtPoints, 1}});
    EntEdit_AddGroupFrame(this, -1, kTextHole, kelRect(1, 94, 215, 236));
    label(HOLEPAGE_DEPTH_LABEL, kTextDepth, kelRect(5, 114, 81, 127));
    field(&depth_, HOLEPAGE_DEPTH, kelRect(87, 110, 211, 133));
    label(HOLEPAGE_DEPTH2_LABEL, HOLEPAGE_TEXT_DEPTH2, kelRect(5, 138, 81, 151));
    field(&depth2_, HOLEPAGE_DEPTH2, kelRect(87, 134, 211, 157));
    label(-1, kTextDiameter, kelRect(5, 164, 81, 177));
    field(&diameter_, HOLEPAGE_DIAMETER, kelRect(87, 159, 211, 181));
    label(-1, kTextDraft, kelRect(5, 186, 81, 199));
    field(&angle_, HOLEPAGE_ANGLE, kelRect(87, 183, 211, 206), true);
    label(HOLEPAGE_OFFSET_LABEL, kTextOffset, kelRect(5, 210, 81, 223));
    field(&offset_, HOLEPAGE_OFFSET, kelRect(87, 207, 211, 230));
    EntEdit_AddGroupFrame(this, HOLEPAGE_SECOND_GROUP, kTextBored, kelRect(1, 238, 215, 306));
    label(HOLEPAGE_DIAMETER2_LABEL, kTextDiameter, kelRect(5, 257, 81, 270));
    field(&diameter2_, HOLEPAGE_DIAMETER2, kelRect(87, 254, 211, 277));
    label(HOLEPAGE_SECOND_LABEL, kTextDepth, kelRect(5, 282, 81, 295));
    field(&second_, HOLEPAGE_SECOND, kelRect(87, 279, 211, 302));
}

kelSolHoleEditPage::~kelSolHoleEditPage() = default;

// A hole's subtype on a solid that is no hole object (one made by hand, or a
// damaged record) is not a hole the page can read.
bool kelSolHoleEditPage::IsHole(const EntData* object) {
    return SolidPage_IsSubType(object, kPlain, kSunk) && dynamic_cast<const HoleClass*>(object) != nullptr;
}

// Null unless exactly one object is held, which each handler uses as its guard. The downcast to
// HoleClass is unchecked and relies on Accept taking nothing that fails IsHole.
HoleClass* kelSolHoleEditPage::Hole() const {
    if (Objects().size() != 1)
        return nullptr;
    return static_cast<HoleClass*>(dynamic_cast<SolidClass*>(Objects()[0]));
}

// Item data 2 means "up to face" in the short list but "through next" in the long one, where "up
// to face" is 3. Code that carries a choice between the lists, or between a list and the stored
// option, has to translate it.
void kelSolHoleEditPage::FillEnd1(int32_t location) {
    if (location == 1)
        Fill(end1List_, {{HOLEPAGE_TEXT_BLIND, 0}, {kTextThroughAll, 1}, {kTextUpToFace, 2}});
    else
        Fill(end1List_,
             {{HOLEPAGE_TEXT_BLIND, 0}, {kTextThroughAll, 1}, {kTextThroughNext, 2}, {kTextUpToFace, 3}});
}

// On failure *data is left as the caller set it, so a caller that ignores the result works with
// its own initial value.
bool kelSolHoleEditPage::Selected(kelDropDownControl* list, int32_t* data) {
    intptr_t value = 0;
    if (list == nullptr || !list->GetSelData(&value, nullptr))
        return false;
    *data = static_cast<int32_t>(value);
    return true;
}

void kelSolHoleEditPage::EnableItems(std::initializer_list<int32_t> ids, bool on) {
    for (int32_t id : ids)
        OwnerDialog()->EnableItem(id, on);
}

// A second object is passed on as not of the kind even if it is a hole, so AcceptSolid refuses it
// and the page drops out: this page edits one hole only. The second group is not loaded here,
// because its meaning depends on the kind; OnKindChanged fills it.
bool kelSolHoleEditPage::Accept(EntData* object) {
    const bool first = Objects().empty();
    return AcceptSolid(object, IsHole(object) && first, [this](SolidClass& s, bool) {
        const auto& hole = static_cast<const HoleClass&>(s);
        kind_ = hole.GetHoleKind();
        end1_ = hole.GetOptionB();
        end2_ = hole.GetOptionA();
        location_ = hole.GetOptionC();
        FillEnd1(location_);
        diameter_.SetValue(hole.GetDiameter(kDisplay));
        depth_.SetValue(hole.GetLength1(kDisplay));
        depth2_.SetValue(hole.GetLength3(kDisplay));
        angle_.SetValue(hole.GetAngle1(kDegrees));
        offset_.SetValue(hole.GetLength2(kDisplay));
    });
}

// The base runs first because it hides empty fields, and the two ShowItem calls at the end have to
// undo that for the second group.
void kelSolHoleEditPage::Activate(bool active, bool setFocus) {
    kelSolidEditPage::Activate(active, setFocus);
    if (!active || Hole() == nullptr)
        return;
    kindList_->SelectByData(kind_, nullptr);
    // The option is stored as 3 for "up to face" at either location, but the short list has that
    // item as 2. A hole at points with option 3 therefore selects item 2; on a solid, 3 selects
    // item 3.
    end1List_->SelectByData(location_ == 1 && end1_ == 3 ? 2 : end1_, nullptr);
    end2List_->SelectByData(end2_, nullptr);
    locationList_->SelectByData(location_, nullptr);
    // Empty fields are hidden by the activation; the second group stays in sight, disabled.
    OwnerDialog()->ShowItem(HOLEPAGE_DIAMETER2, true);
    OwnerDialog()->ShowItem(HOLEPAGE_SECOND, true);
}

// The handlers read the lists, not the stored options, so they bring the fields in line with
// whatever is selected now. The location comes last, since it refills the first end list that
// OnEnd1Changed reads.
void kelSolHoleEditPage::Manage() {
    kelSolidEditPage::Manage();
    OnKindChanged();
    OnEnd1Changed();
    OnEnd2Changed();
    OnLocationChanged();
}

// Handles selection changes of the page's own four lists only; for any other event the result is
// left untouched.
void kelSolHoleEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr || event->code != KEL_LIST_SELCHANGE)
        return;
    switch (controlId) {
        case HOLEPAGE_KIND:
            OnKindChanged();
            break;
        case HOLEPAGE_END1:
            OnEnd1Changed();
            break;
        case HOLEPAGE_END2:
            OnEnd2Changed();
            break;
        case HOLEPAGE_LOCATION:
            OnLocationChanged();
            break;
        default:
            return;
    }
    event->result = 1;
}

// Compares the chosen kind k with the stored kind_ to decide between stored and offered values.
// For a stored plain hole of diameter 10 and depth 50, choosing bored offers a bore of diameter 11
// and depth 10, and choosing sunk offers 11 and 45 degrees.
void kelSolHoleEditPage::OnKindChanged() {
    HoleClass* hole = Hole();
    int32_t k = 0;
    if (hole == nullptr || !Selected(kindList_, &k))
        return;
    kelDialog* dialog = OwnerDialog();
    const std::initializer_list<int32_t> group = {HOLEPAGE_SECOND_GROUP, HOLEPAGE_DIAMETER2_LABEL,
                                                  HOLEPAGE_DIAMETER2, HOLEPAGE_SECOND_LABEL, HOLEPAGE_SECOND};
    if (k == kPlain) {
        // A plain hole writes nothing of the second group: what a visit to
        // another kind left in the fields is dropped.
        diameter2_.Clear();
        second_.Clear();
        EnableItems(group, false);
        return;
    }
    if (k != kBored && k != kSunk)
        return;
    const bool sunk = k == kSunk;
    dialog->SetItemText(HOLEPAGE_SECOND_GROUP, IString_Text(sunk ? kTextSunk : kTextBored).c_str());
    dialog->SetItemText(HOLEPAGE_SECOND_LABEL, IString_Text(sunk ? kTextAngle : kTextDepth).c_str());
    EnableItems(group, true);
    // One field serves as depth or angle, so its mode has to be set before a value is put into it.
    second_.SetAngleMode(sunk);
    // Bored and sunk holes share the second diameter, so a switch between those two keeps the
    // stored one; only a stored plain hole needs an offer.
    if (kind_ == kPlain)
        diameter2_.ShowOver(0.0, kBoreDiameterShare * hole->GetDiameter(kDisplay));
    else
        diameter2_.SetValue(hole->GetSecondDiameter(kDisplay));
    // The second value is a depth for one kind and an angle for the other, so unlike the diameter
    // it is taken from the hole only when the chosen kind is the stored one.
    if (kind_ == k)
        second_.SetValue(sunk ? hole->GetSecondAngle(kDegrees) : hole->GetSecondDepth(kDisplay));
    else
        second_.ShowOver(0.0, sunk ? kSinkAngle : kBoreDepthShare * hole->GetLength1(kDisplay));
}

// Only a blind end, item 0, has a depth to type. Going back to it shows the stored depth again, so
// a number typed before the switch is lost.
void kelSolHoleEditPage::OnEnd1Changed() {
    HoleClass* hole = Hole();
    int32_t e = 0;
    if (hole == nullptr || !Selected(end1List_, &e) || e < 0 || e > 3)
        return;
    EnableItems({HOLEPAGE_DEPTH_LABEL, HOLEPAGE_DEPTH}, e == 0);
    if (e == 0)
        depth_.SetValue(hole->GetLength1(kDisplay));
    else
        depth_.Clear();
}

void kelSolHoleEditPage::OnEnd2Changed() {
    HoleClass* hole = Hole();
    int32_t e = 0;
    if (hole == nullptr || !Selected(end2List_, &e) || e < 0 || e > 3)
        return;
    EnableItems({HOLEPAGE_DEPTH2_LABEL, HOLEPAGE_DEPTH2}, e == 0);
    if (e == 0)
        depth2_.SetValue(hole->GetLength3(kDisplay));
    else
        depth2_.Clear();
}

// Item 0 is blind in both first end lists, so refilling the list does not upset the depth field
// that OnEnd1Changed has set up.
void kelSolHoleEditPage::OnLocationChanged() {
    HoleClass* hole = Hole();
    int32_t l = 0;
    if (hole == nullptr || !Selected(locationList_, &l) || (l != 0 && l != 1))
        return;
    int32_t d = 0;
    Selected(end1List_, &d);
    EnableItems({HOLEPAGE_OFFSET_LABEL, HOLEPAGE_OFFSET}, l == 1);
    if (l == 1) {
        offset_.SetValue(hole->GetLength2(kDisplay));
        if (d == 3)
            d = 2;
    } else {
        offset_.Clear();
        if (location_ != 0 && d == 2)
            d = 3;
    }
    FillEnd1(l);
    end1List_->SelectByData(d, nullptr);
}

// Writes nothing at all if the hole is no longer live or if one of the four lists has no
// selection.
void kelSolHoleEditPage::Apply() {
    if (Hole() == nullptr || LiveObjects().size() != 1)
        return;
    int32_t k = 0, e1 = 0, e2 = 0, l = 0;
    if (!Selected(kindList_, &k) || !Selected(end1List_, &e1) || !Selected(end2List_, &e2) ||
        !Selected(locationList_, &l))
        return;
    // A field's answer taken once, before writing starts: whether it has a value to write, and
    // which.
    struct Typed {
        bool on = false;
        double value = 0.0;
    };
    auto read = [](const SolidRowField& f) {
        Typed t;
        t.on = f.Changed(&t.value);
        return t;
    };
    const Typed diameter = read(diameter_), depth = read(depth_), depth2 = read(depth2_),
                angle = read(angle_), diameter2 = read(diameter2_), offset = read(offset_),
                second = read(second_);
    // Copied to locals so that the lambda captures plain values and does not reach back into the
    // page while it writes.
    const int32_t end1 = end1_, end2 = end2_, location = location_;
    WriteSolids([=](SolidClass& s) {
        auto& hole = static_cast<HoleClass&>(s);
        hole.SetHoleKind(k);
        if (diameter.on)
            hole.SetDiameter(diameter.value, kDisplay);
        if (depth.on)
            hole.SetLength1(depth.value, kDisplay);
        if (depth2.on)
            hole.SetLength3(depth2.value, kDisplay);
        if (angle.on)
            hole.SetAngle1(angle.value, kDegrees);
        if (diameter2.on)
            hole.SetSecondDiameter(diameter2.value, kDisplay);
        if (offset.on)
            hole.SetLength2(offset.value, kDisplay);
        // The chosen kind, not the stored one, tells whether the second field holds a depth or an
        // angle.
        if (second.on && k == kBored)
            hole.SetSecondDepth(second.value, kDisplay);
        else if (second.on && k == kSunk)
            hole.SetSecondAngle(second.value, kDegrees);
        // Placed at points, the third item of the first end list is "up to face".
        const bool upToFace = l == 1 && e1 == 2;
        // For a hole stored at points with option 3 the list reads 2, so this branch runs even
        // when the user changed nothing; it writes 2, then 3, and ends on the stored value.
        if (e1 != end1) {
            hole.SetOptionB(e1);
            if (upToFace)
                hole.SetOptionB(3);
        }
        if (e2 != end2)
            hole.SetOptionA(e2);
        // Equal numbers can differ in meaning once the location changes: a stored 2 is "through
        // next" on a solid, but item 2 at points is "up to face". The comparison above sees 2 and
        // 2 and skips the write, so the 3 has to be set here as well.
        if (l != location) {
            hole.SetOptionC(l);
            if (upToFace)
                hole.SetOptionB(3);
        }
    });
}

kelEntEditCtlPage* entedit_MakeHolePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolHoleEditPage(dialog, SolidPage_Flags(general));
}

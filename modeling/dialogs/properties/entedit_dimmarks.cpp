// The balloon, centre-mark, section-mark and frame pages (see entedit_dimmarks.h).
#include "modeling/dialogs/properties/entedit_dimmarks.h"

#include <cstring>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/cmark.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/secdim.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/math/num.h"
#include "modeling/tools/dimensions/dimtool_gdt.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Runs four property pages that gather values from the offered dimensions, show them in fields and
// write edits back. Objects enter through Accept one at a time: the first fills the page, later
// ones are merged in or flagged as differing. Manage then puts the gathered state on screen,
// HandleEvent notes picks and clicks, and Apply compares the fields with the gathered values and
// writes the differences to the live objects. This state stays in page members between calls, so
// Reset has to clear the flags before a new selection is offered, and Manage has to follow the
// last Accept because it prepares what Apply compares against.
constexpr int32_t kBalloonPageId = 72;
constexpr int32_t kCenterPageId = 73;
constexpr int32_t kSectionPageId = 76;
constexpr int32_t kGdtPageId = 86;
constexpr uint32_t kKindTitle = 3989;
constexpr int16_t kDocumentUnit = -1;
constexpr int16_t kKindNameSize = 33;
// Must stay equal to the 256 written out for the text_ and second_ members in the header: they are
// filled through PieceText and memcpy with this size, so a larger value here would run past them.
constexpr std::size_t kTextSize = 256;

constexpr uint32_t kTextKind = 2202, kTextSize_ = 2203, kTextText = 2204, kTextSecond = 2205;
constexpr uint32_t kTextLeader = 2206, kTextScaleWithText = 4064;
constexpr uint32_t kTextCenterSize = 2197, kTextSectionText = 439, kTextFirstOffset = 2403;
constexpr uint32_t kTextDirection = 2201, kTextAlternate = 6653;
constexpr uint32_t kTextUnits = 2407, kTextDimZeros = 5040, kTextTolZeros = 5041;
constexpr uint32_t kTextLeading = 5042, kTextTrailing = 5043, kTextEditFrame = 2435;

// The balloon kinds in the order of the kind list.
constexpr uint8_t kBalloonKinds[] = {'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[', 'g'};

// Any non-zero general sets the flag, not just 1.
uint32_t KindFlags(int16_t general) {
    return general != 0 ? ENTEDIT_GENERAL_PAGE : 0;
}

// The type is tested before dim_Of is called, and a true result guarantees that dim_Of(entity) is
// not null. The Accept methods rely on this when they dereference it.
bool IsDimensionOfKinds(const EntData* entity, const char* kinds) {
    if (entity == nullptr || entity->Type() != ENT_DIMENSION || dim_Of(entity) == nullptr)
        return false;
    const uint8_t kind = DimPage_Kind(entity);
    // The zero test is needed because strchr also finds the terminating null of its string: a kind
    // of 0 would otherwise match every list.
    return kind != 0 && std::strchr(kinds, static_cast<char>(kind)) != nullptr;
}

// The split kinds carry two texts, piece 0 and piece 1; the other balloon kinds keep only piece 0.
bool IsSplit(uint8_t kind) {
    return kind == 'Z' || kind == '[';
}

// The text of a piece, empty when it has none (at most 255 characters).
void PieceText(const DimenClass& d, int i, char* out) {
    // Terminating first means the caller can read the buffer as an empty string even when the
    // piece is missing.
    out[0] = '\0';
    if (const TextClass* piece = d.GetPiece(i))
        STR_CopyN(out, piece->TextData(), kTextSize);
}

// A text field's text, at most 255 characters; false when it cannot be read.
bool ReadField(kelDialog* dialog, int32_t id, char* out) {
    // The buffer is valid even on failure, which matters in the balloon Apply: it may write the
    // second text without looking at this function's result.
    out[0] = '\0';
    kelControl* field = dialog->FindControl(id);
    if (field == nullptr)
        return false;
    field->GetText(out, static_cast<int16_t>(kTextSize));
    return true;
}

// A balloon's size is its FirstOffset, stored without a drawing-view scale:
// every kind is one DimenClass, so the balloon class's accessors are not at hand.
double BalloonSize(const DimenClass& d) {
    return d.Style.FirstOffset;
}

void SetBalloonSize(DimenClass& d, double inches) {
    d.Style.FirstOffset = inches;
}

// The frame page shows the four zero switches of the dimension page, after
// its scale-with-text box.
constexpr int kFirstZeroSwitch = 1;

// A check box clicked out of its third state: it never goes back to it.
void LeaveThirdState(kelCheckBtnControl* box, kelEvent* event) {
    // An undecided box becomes unchecked on its first click; a box that is already definite is
    // left as it is.
    if (box->IsIndeterminate())
        box->Uncheck();
    // The event is optional: the section page passes null and leaves the event's result untouched.
    if (event != nullptr)
        event->result = 1;
}

// The box's definite state against the stored value: true, with the value
// updated, when the box changes it; a box in its third state changes nothing.
bool BoxChanges(kelCheckBtnControl* box, int16_t* value) {
    // With a stored 0 and a checked box this stores 1 and returns true; a second call then returns
    // false, so repeating Apply without a new click reports no change.
    if (box->IsChecked() && *value != 1) {
        *value = 1;
        return true;
    }
    if (box->IsUnchecked() && *value != 0) {
        *value = 0;
        return true;
    }
    return false;
}

}  // namespace

// ---- balloons ----

kelDimBalloonEditPage::kelDimBalloonEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kBalloonPageId, IString_Text(kKindTitle).c_str(), KindFlags(general)) {
    DimPage_AddLabel(this, kTextKind, kelRect(4, 6, 65, 19), 3300);
    kinds_ = new kelDropDownControl(dialog, BALLOONPAGE_KIND, 0x10000000u, kelRect(70, 2, 195, 262));
    AddControl(kinds_, false);
    // The list holds names only. Selection goes from kind to name in Manage and from name back to
    // kind in OnKindPicked, so reordering kBalloonKinds changes the display order and nothing
    // else.
    for (uint8_t kind : kBalloonKinds)
        kinds_->AddString(dim_GetKindName(kind).c_str());
    // This label has a control id of its own because UpdateFieldStates enables and disables it
    // together with the size field.
    DimPage_AddLabel(this, kTextSize_, kelRect(4, 28, 65, 41), BALLOONPAGE_SIZE_LABEL);
    size_ = DimPage_AddNumber(this, BALLOONPAGE_SIZE, kelRect(70, 24, 133, 45));
    DimPage_AddLabel(this, kTextLeader, kelRect(4, 50, 65, 63), 3308);
    leader_ = DimPage_AddNumber(this, BALLOONPAGE_LEADER, kelRect(70, 46, 133, 67));
    DimPage_AddLabel(this, kTextText, kelRect(4, 72, 65, 85), 3304);
    // No pointer is kept to the two text fields: Manage fills them and Apply reads them through
    // the dialog by control id, so the ids here and there must agree.
    AddControl(new kelEditControl(dialog, BALLOONPAGE_TEXT, 0, "", kelRect(70, 68, 196, 89)), false);
    DimPage_AddLabel(this, kTextSecond, kelRect(4, 94, 65, 107), BALLOONPAGE_SECOND_LABEL);
    AddControl(new kelEditControl(dialog, BALLOONPAGE_SECOND_TEXT, 0, "", kelRect(70, 90, 196, 111)), false);
    scale_ =
        DimPage_AddBox(this, BALLOONPAGE_SCALE_WITH_TEXT, kTextScaleWithText, kelRect(23, 116, 194, 129));
}

kelDimBalloonEditPage::~kelDimBalloonEditPage() = default;

bool kelDimBalloonEditPage::IsBalloon(const EntData* entity) {
    return IsDimensionOfKinds(entity, "TUVWXYZ[g");
}

void kelDimBalloonEditPage::UpdateFieldStates() {
    kelDialog* dialog = OwnerDialog();
    dialog->EnableItem(BALLOONPAGE_SIZE_LABEL, notAllG_ != 0);
    dialog->EnableItem(BALLOONPAGE_SIZE, notAllG_ != 0);
    dialog->ShowItem(BALLOONPAGE_SECOND_LABEL, twoPart_ != 0);
    dialog->ShowItem(BALLOONPAGE_SECOND_TEXT, twoPart_ != 0);
}

// A null object is only a question whether the page still accepts. A foreign object makes the page
// refuse the whole selection, and objects offered after that are turned away without being
// examined.
bool kelDimBalloonEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    if (!IsAccepting() || !IsBalloon(object)) {
        if (IsAccepting())
            Refuse();
        return IsAccepting();
    }
    const DimenClass& d = *dim_Of(object);
    const uint8_t kind = d.Kind();
    const int16_t scale = d.GetScaleWithText() ? 1 : 0;
    // An empty object list identifies the first balloon, whose values become the reference for the
    // later ones. This is why Take comes last: called earlier, it would send the first balloon
    // into the merging branch.
    if (Objects().empty()) {
        kind_ = kind;
        size_->SetValue(UNIT_ToDisplay(BalloonSize(d), kDocumentUnit));
        leader_->SetValue(UNIT_ToDisplay(d.GetArrowLeader(1), kDocumentUnit));
        PieceText(d, 0, text_);
        if (IsSplit(kind)) {
            twoPart_ = 1;
            PieceText(d, 1, second_);
        }
        scaleField_.value = scale;
    } else {
        // kind_ keeps the first balloon's kind while objects are collected, so later ones are
        // compared with that one; Manage replaces it if they differ.
        if (kind != kind_)
            kindsDiffer_ = 1;
        size_->AddValue(UNIT_ToDisplay(BalloonSize(d), kDocumentUnit));
        leader_->AddValue(UNIT_ToDisplay(d.GetArrowLeader(1), kDocumentUnit));
        char text[kTextSize];
        if (textDiffers_ == 0 && d.GetPiece(0) != nullptr) {
            PieceText(d, 0, text);
            // Case is ignored here, so "Abc" and "ABC" count as the same text and the first
            // spelling is shown. Apply compares the typed text exactly, so correcting only the
            // case still counts as a change.
            if (!STR_EqualNoCase(text, text_, -1))
                textDiffers_ = 1;
        }
        if (IsSplit(kind)) {
            if (secondDiffers_ == 0 && d.GetPiece(1) != nullptr) {
                PieceText(d, 1, text);
                // The first split balloon in a mixed selection has nothing to be compared with, so
                // its text is taken over. For kinds T, Z with "A" and [ with "B", T leaves
                // twoPart_ at 0, Z copies "A", and [ finds the difference.
                if (twoPart_ == 0)
                    std::memcpy(second_, text, kTextSize);
                else if (!STR_EqualNoCase(text, second_, -1))
                    secondDiffers_ = 1;
            }
            // Set only after the test above, which needs to know whether an earlier balloon was
            // split.
            twoPart_ = 1;
        }
        if (scaleField_.flag == 0 && scale != scaleField_.value)
            scaleField_.flag = 1;
    }
    // One balloon of another kind is enough to enable the size field; Apply still passes over the
    // "g" balloons when it writes a typed size.
    if (kind != 'g')
        notAllG_ = 1;
    Take(object);
    return true;
}

void kelDimBalloonEditPage::Activate(bool active, bool setFocus) {
    kelEntEditCtlPage::Activate(active, setFocus);
    // The size and second-text states are set again after the base class has done its part,
    // because they depend on the selection and on the picked kind.
    if (active)
        UpdateFieldStates();
}

void kelDimBalloonEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (!HasObjects())
        return;
    if (kindsDiffer_ != 0) {
        kinds_->SetCurSel(-1);
        // The value 255 is not in kBalloonKinds, so whichever kind the user picks from the blank
        // list differs from kind_ and counts as a change.
        kind_ = BALLOONPAGE_NO_KIND;
    } else {
        kinds_->SelectString(dim_GetKindName(kind_).c_str());
    }
    kelDialog* dialog = OwnerDialog();
    // The stored text is blanked along with the field. Apply compares the field with text_, so a
    // field left blank over differing texts is no change, while anything typed into it is.
    if (textDiffers_ != 0)
        text_[0] = '\0';
    dialog->SetItemText(BALLOONPAGE_TEXT, text_);
    if (secondDiffers_ != 0)
        second_[0] = '\0';
    dialog->SetItemText(BALLOONPAGE_SECOND_TEXT, second_);
    DimPage_ShowCheck(scale_, &scaleField_);
    UpdateFieldStates();
}

// Records the pick without touching the balloons; Apply writes it later. From here on the page
// describes the selection as it will be, with all balloons of the picked kind.
void kelDimBalloonEditPage::OnKindPicked() {
    char name[kKindNameSize] = {};
    if (!kinds_->GetSelText(name, kKindNameSize))
        return;
    // A name without a kind gives 0 and is ignored, as is picking the current kind. Going from T
    // to U and back to T leaves kindPicked_ set, but Apply then skips the balloons that are
    // already T.
    const uint8_t kind = dim_KindFromName(name);
    if (kind == 0 || kind == kind_)
        return;
    kind_ = kind;
    kindPicked_ = 1;
    // These two overwrite what Accept gathered: picking "g" disables the size field even if other
    // kinds were selected, and picking "Z" brings up the second text.
    twoPart_ = IsSplit(kind) ? 1 : 0;
    notAllG_ = kind != 'g' ? 1 : 0;
    UpdateFieldStates();
}

void kelDimBalloonEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == BALLOONPAGE_KIND && event->code == KEL_LIST_SELCHANGE)
        OnKindPicked();
    else if (controlId == BALLOONPAGE_SCALE_WITH_TEXT && event->code == KEL_CHECK_CLICKED)
        DimPage_CheckClicked(scale_, &scaleField_, event);
}

// Clears the differing and picked flags as well as the values. A kindPicked_ left over from an
// earlier selection would make Apply convert the next one.
void kelDimBalloonEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    kindsDiffer_ = kindPicked_ = 0;
    kind_ = BALLOONPAGE_NO_KIND;
    notAllG_ = textDiffers_ = secondDiffers_ = twoPart_ = 0;
    scaleField_ = DimPageSwitch{};
    text_[0] = second_[0] = '\0';
}

// Works out first which fields changed, then visits the objects and writes a value only where it
// differs from the object's own. The kind goes first because the size and the second piece depend
// on it.
void kelDimBalloonEditPage::Apply() {
    kelDialog* dialog = OwnerDialog();
    const bool kindChanged = kindPicked_ != 0;
    double size = 0.0, leader = 0.0;
    const bool sizeChanged = DimPage_LengthTyped(size_, &size);
    const bool leaderChanged = DimPage_LeaderTyped(leader_, &leader);
    char text[kTextSize], second[kTextSize];
    const bool textChanged = ReadField(dialog, BALLOONPAGE_TEXT, text) && !STR_Equal(text, text_, -1);
    const bool secondChanged =
        ReadField(dialog, BALLOONPAGE_SECOND_TEXT, second) && !STR_Equal(second, second_, -1);
    // The flag has two uses: Accept raises it when balloons disagree, and here it asks for the
    // value to be written. Manage, which hands the switch to DimPage_ShowCheck, comes between the
    // two.
    const bool scaleChanged = scaleField_.flag != 0;
    // Leaving here when nothing changed keeps an untouched page from adding undo records.
    if (!kindChanged && !sizeChanged && !leaderChanged && !textChanged && !secondChanged && !scaleChanged)
        return;
    for (EntData* object : LiveObjects()) {
        DimenClass* d = dim_Of(object);
        if (d == nullptr)
            continue;
        // Has to precede the first write, since the undo record must hold the balloon's old state.
        d->Undo(UNDO_MISC_DATA, 0);
        bool wrote = false;
        // kind_ can be the no-kind value 255, but not when kindPicked_ is set, because a pick
        // always stores a real kind.
        if (kindChanged && d->Kind() != kind_) {
            d->SetSubType(kind_);
            wrote = true;
        }
        // Read again after the change of kind, so the steps below follow the new one. A T turned
        // into Z gains its second piece in this same pass, and a Z turned into T loses it.
        const uint8_t kind = d->Kind();
        // Leader notes are skipped because their size comes from the text width below. The lengths
        // are compared in display units, the form in which the user sees them.
        if (kind != 'g' && sizeChanged &&
            NUM_Differ8(UNIT_ToDisplay(size, kDocumentUnit),
                        UNIT_ToDisplay(BalloonSize(*d), kDocumentUnit))) {
            SetBalloonSize(*d, size);
            wrote = true;
        }
        if (leaderChanged && NUM_Differ8(UNIT_ToDisplay(leader, kDocumentUnit),
                                         UNIT_ToDisplay(d->GetArrowLeader(1), kDocumentUnit))) {
            d->SetArrowLeader(leader, 1);
            wrote = true;
        }
        const TextClass* piece = d->GetPiece(0);
        if (textChanged && piece != nullptr && !STR_Equal(piece->TextData(), text, -1)) {
            d->SetPiece(0, text);
            wrote = true;
        }
        // A leader note is as wide as its text.
        if (kind == 'g' && (piece = d->GetPiece(0)) != nullptr) {
            SetBalloonSize(*d, piece->GetTextWidth());
            wrote = true;
        }
        if (IsSplit(kind)) {
            const TextClass* lower = d->GetPiece(1);
            // A balloon that has just become split has no second piece, so it receives the field's
            // content even if the user typed nothing there.
            if (lower == nullptr) {
                d->SetPiece(1, second);
                wrote = true;
            } else if (secondChanged && !STR_EqualNoCase(lower->TextData(), second, -1)) {
                d->SetPiece(1, second);
                wrote = true;
            }
        } else if (d->GetPiece(1) != nullptr) {
            d->DeletePiece(1);
        }
        // The stored state is reduced to 0 or 1 so that it can be compared with the switch value.
        if (scaleChanged && (d->GetScaleWithText() ? 1 : 0) != scaleField_.value) {
            d->SetScaleWithText(scaleField_.value != 0);
            wrote = true;
        }
        if (wrote)
            link_Propagate(1, d);
    }
}

// ---- centre marks ----

kelDimCenterEditPage::kelDimCenterEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kCenterPageId, IString_Text(kKindTitle).c_str(), KindFlags(general)) {
    DimPage_AddLabel(this, kTextCenterSize, kelRect(8, 9, 92, 22), 3350);
    size_ = DimPage_AddNumber(this, CENTERPAGE_SIZE, kelRect(98, 6, 194, 29));
}

kelDimCenterEditPage::~kelDimCenterEditPage() = default;

bool kelDimCenterEditPage::IsCenterMark(const EntData* entity) {
    return IsDimensionOfKinds(entity, "R");
}

// Follows the balloon page's Accept, with the size as the only value to gather; the number control
// itself keeps track of it, so the page has no state of its own to reset.
bool kelDimCenterEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    if (!IsAccepting() || !IsCenterMark(object)) {
        if (IsAccepting())
            Refuse();
        return IsAccepting();
    }
    // The last argument 1 matches the one given to cmark_SetSize in Apply; the two must stay the
    // same for the value shown to be the value written.
    const double size = UNIT_ToDisplay(cmark_GetSize(*dim_Of(object), 1), kDocumentUnit);
    if (Objects().empty())
        size_->SetValue(size);
    else
        size_->AddValue(size);
    Take(object);
    return true;
}

// A typed size goes to every live mark without comparing it with the mark's own, so marks that
// already have that size are recorded and propagated as well.
void kelDimCenterEditPage::Apply() {
    double size = 0.0;
    if (!DimPage_LengthTyped(size_, &size))
        return;
    for (EntData* object : LiveObjects()) {
        DimenClass* d = dim_Of(object);
        if (d == nullptr)
            continue;
        d->Undo(UNDO_MISC_DATA, 0);
        cmark_SetSize(*d, size, 1);
        link_Propagate(1, d);
    }
}

// ---- section marks ----

kelDimSectionEditPage::kelDimSectionEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kSectionPageId, IString_Text(kKindTitle).c_str(), KindFlags(general)) {
    DimPage_AddLabel(this, kTextSectionText, kelRect(8, 9, 70, 22));
    AddControl(new kelEditControl(dialog, SECTIONPAGE_TEXT, 0, "", kelRect(76, 6, 194, 29)), false);
    DimPage_AddLabel(this, kTextFirstOffset, kelRect(8, 29, 70, 52));
    offset_ = DimPage_AddNumber(this, SECTIONPAGE_FIRST_OFFSET, kelRect(76, 29, 194, 52));
    directionBox_ = DimPage_AddBox(this, SECTIONPAGE_DIRECTION, kTextDirection, kelRect(8, 59, 102, 82));
    alternateBox_ = DimPage_AddBox(this, SECTIONPAGE_ALTERNATE, kTextAlternate, kelRect(8, 79, 102, 102));
    scaleBox_ =
        DimPage_AddBox(this, SECTIONPAGE_SCALE_WITH_TEXT, kTextScaleWithText, kelRect(8, 99, 194, 122));
}

kelDimSectionEditPage::~kelDimSectionEditPage() = default;

bool kelDimSectionEditPage::IsSectionMark(const EntData* entity) {
    return IsDimensionOfKinds(entity, "cdje");
}

// Finds a box by control id; an id that is not one of the three boxes gives null.
kelCheckBtnControl* kelDimSectionEditPage::Box(int32_t id) const {
    switch (id) {
        case SECTIONPAGE_DIRECTION:
            return directionBox_;
        case SECTIONPAGE_ALTERNATE:
            return alternateBox_;
        case SECTIONPAGE_SCALE_WITH_TEXT:
            return scaleBox_;
        default:
            return nullptr;
    }
}

bool kelDimSectionEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    if (!IsAccepting() || !IsSectionMark(object)) {
        if (IsAccepting())
            Refuse();
        return IsAccepting();
    }
    const DimenClass& d = *dim_Of(object);
    // The direction is the marker's reversed flag; the alternate form its marker style.
    const int16_t direction = secdim_IsReversed(d) ? 1 : 0;
    // Any non-zero marker style counts as the alternate form, so styles 1 and 2 both show a
    // checked box.
    const int16_t alternate = d.Style.MarkerStyle != 0 ? 1 : 0;
    const int16_t scale = d.GetScaleWithText() ? 1 : 0;
    const double offset = UNIT_ToDisplay(d.GetFirstOffset(0), kDocumentUnit);
    if (Objects().empty()) {
        // Only the first mark's text is kept. Texts are not compared, because the text can be
        // edited for a single mark only.
        d.GetText(text_, sizeof text_);
        direction_.value = direction;
        alternate_.value = alternate;
        scaleField_.value = scale;
        offset_->SetValue(offset);
    } else {
        // Set by the second mark; from then on the text field is disabled and Apply leaves the
        // texts alone, even if they are all equal.
        several_ = 1;
        if (direction_.flag == 0 && direction != direction_.value)
            direction_.flag = 1;
        if (alternate_.flag == 0 && alternate != alternate_.value)
            alternate_.flag = 1;
        if (scaleField_.flag == 0 && scale != scaleField_.value)
            scaleField_.flag = 1;
        offset_->AddValue(offset);
    }
    Take(object);
    return true;
}

void kelDimSectionEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (!HasObjects())
        return;
    kelDialog* dialog = OwnerDialog();
    dialog->EnableItem(SECTIONPAGE_TEXT, several_ == 0);
    dialog->SetItemText(SECTIONPAGE_TEXT, several_ == 0 ? text_ : "");
    DimPage_ShowCheck(directionBox_, &direction_);
    DimPage_ShowCheck(alternateBox_, &alternate_);
    DimPage_ShowCheck(scaleBox_, &scaleField_);
}

void kelDimSectionEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr || event->code != KEL_CHECK_CLICKED)
        return;
    // These two boxes are read directly by Apply through BoxChanges, so a click only has to take
    // them out of the third state. The scale box instead records its click in scaleField_.
    if (controlId == SECTIONPAGE_DIRECTION || controlId == SECTIONPAGE_ALTERNATE)
        LeaveThirdState(Box(controlId), nullptr);
    else if (controlId == SECTIONPAGE_SCALE_WITH_TEXT)
        DimPage_CheckClicked(scaleBox_, &scaleField_, event);
}

// text_ is not cleared here, since Accept overwrites it with the first mark it takes.
void kelDimSectionEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    several_ = 0;
    direction_ = alternate_ = scaleField_ = DimPageSwitch{};
}

void kelDimSectionEditPage::Apply() {
    bool textChanged = false;
    if (several_ == 0) {
        char typed[kTextSize];
        if (ReadField(OwnerDialog(), SECTIONPAGE_TEXT, typed) && !STR_Equal(typed, text_, -1)) {
            // Remembering the typed text as the new reference means that a second Apply without
            // further typing finds no change.
            std::memcpy(text_, typed, kTextSize);
            textChanged = true;
        }
    }
    // The stored values of differing marks are -1: any definite box changes them.
    const bool directionChanged = BoxChanges(directionBox_, &direction_.value);
    // BoxChanges also updates the stored value that the loop below writes, so both calls have to
    // run before the early return; folding them into its condition could skip one.
    const bool alternateChanged = BoxChanges(alternateBox_, &alternate_.value);
    double offset = 0.0;
    const bool offsetChanged = DimPage_LengthTyped(offset_, &offset);
    const bool scaleChanged = scaleField_.flag != 0;
    if (!textChanged && !directionChanged && !alternateChanged && !offsetChanged && !scaleChanged)
        return;
    for (EntData* object : LiveObjects()) {
        DimenClass* d = dim_Of(object);
        if (d == nullptr)
            continue;
        d->Undo(UNDO_MISC_DATA, 0);
        bool wrote = false;
        if (textChanged) {
            d->SetText(text_);
            wrote = true;
        }
        if (directionChanged && (secdim_IsReversed(*d) ? 1 : 0) != direction_.value) {
            secdim_SetReversed(*d, direction_.value);
            wrote = true;
        }
        // The style is compared as 0 or 1. A mark with style 2 already matches a checked box and
        // keeps its 2; unchecking the box sets it to 0.
        if (alternateChanged && (d->Style.MarkerStyle != 0 ? 1 : 0) != alternate_.value) {
            d->Style.MarkerStyle = alternate_.value;
            wrote = true;
        }
        if (offsetChanged && d->GetFirstOffset(0) != offset) {
            d->SetFirstOffset(offset, 0);
            wrote = true;
        }
        if (scaleChanged && (d->GetScaleWithText() ? 1 : 0) != scaleField_.value) {
            d->SetScaleWithText(scaleField_.value != 0);
            wrote = true;
        }
        // One propagation after all fields are written lets the linked objects follow the finished
        // mark rather than each step.
        if (wrote)
            link_Propagate(1, d);
    }
}

// ---- feature-control frames ----

kelDimGDTEditPage::kelDimGDTEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kGdtPageId, IString_Text(kKindTitle).c_str(), KindFlags(general)) {
    DimPage_AddLabel(this, kTextLeader, kelRect(4, 9, 65, 22), 4000);
    leader_ = DimPage_AddNumber(this, GDTPAGE_LEADER, kelRect(70, 5, 133, 26));
    DimPage_AddLabel(this, kTextUnits, kelRect(4, 31, 65, 44), 4002);
    units_ = DimPage_AddUnits(this, GDTPAGE_UNITS, kelRect(70, 27, 196, 224));
    DimPage_AddLabel(this, kTextDimZeros, kelRect(4, 53, 63, 66), 4004);
    boxes_[0] = DimPage_AddBox(this, GDTPAGE_DIM_LEADING, kTextLeading, kelRect(68, 53, 132, 67));
    boxes_[1] = DimPage_AddBox(this, GDTPAGE_DIM_TRAILING, kTextTrailing, kelRect(133, 53, 196, 67));
    DimPage_AddLabel(this, kTextTolZeros, kelRect(4, 68, 63, 81), 4007);
    boxes_[2] = DimPage_AddBox(this, GDTPAGE_TOL_LEADING, kTextLeading, kelRect(68, 68, 132, 82));
    boxes_[3] = DimPage_AddBox(this, GDTPAGE_TOL_TRAILING, kTextTrailing, kelRect(133, 68, 196, 82));
    // The button is kept as a member because Activate enables it according to the number of frames
    // selected.
    editFrame_ = new kelPushBtnControl(dialog, GDTPAGE_EDIT_FRAME, 0, IString_Text(kTextEditFrame).c_str(),
                                       kelRect(70, 127, 164, 149));
    AddControl(editFrame_, false);
}

kelDimGDTEditPage::~kelDimGDTEditPage() = default;

bool kelDimGDTEditPage::IsGDTFrame(const EntData* entity) {
    // dim_Of can be dereferenced here because the first test has already ruled out null. The
    // record test lets Accept copy *d.GdtFrame without checking again.
    return IsDimensionOfKinds(entity, "h") && dim_Of(entity)->GdtFrame != nullptr;
}

kelCheckBtnControl* kelDimGDTEditPage::Switch(int32_t id) const {
    for (int i = 0; i < kSwitches; ++i)
        if (boxes_[i] != nullptr && boxes_[i]->GetId() == id)
            return boxes_[i];
    return nullptr;
}

bool kelDimGDTEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    if (!IsAccepting() || !IsGDTFrame(object)) {
        if (IsAccepting())
            Refuse();
        return IsAccepting();
    }
    const DimenClass& d = *dim_Of(object);
    const double leader = UNIT_ToDisplay(d.GetArrowLeader(1), kDocumentUnit);
    if (Objects().empty()) {
        // A copy of the first frame's record, which the dialog starts from. Later frames do not
        // change it, since the record can be edited for a single frame only.
        frame_ = *d.GdtFrame;
        leader_->SetValue(leader);
        unitsCode_ = d.GetUnits(false);
        // The box index is shifted by one to give the dimension page's switch number: boxes 0 to 3
        // stand for switches 1 to 4, so the leading box for tolerances, index 2, reads switch 3.
        // Apply uses the same shift.
        for (int i = 0; i < kSwitches; ++i)
            switches_[i].value = DimPage_SwitchOf(d, kFirstZeroSwitch + i);
    } else {
        leader_->AddValue(leader);
        if (unitsVary_ == 0 && d.GetUnits(false) != unitsCode_)
            unitsVary_ = 1;
        for (int i = 0; i < kSwitches; ++i)
            if (switches_[i].flag == 0 && DimPage_SwitchOf(d, kFirstZeroSwitch + i) != switches_[i].value)
                switches_[i].flag = 1;
    }
    Take(object);
    return true;
}

void kelDimGDTEditPage::Activate(bool active, bool setFocus) {
    kelEntEditCtlPage::Activate(active, setFocus);
    // Enabled for exactly one frame; with two or more, frame_ would describe only the first of
    // them.
    if (active)
        editFrame_->Enable(Objects().size() == 1 ? 1 : 0);
}

void kelDimGDTEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (!HasObjects())
        return;
    DimPage_ShowUnits(units_, unitsVary_ != 0, &unitsCode_);
    for (int i = 0; i < kSwitches; ++i)
        DimPage_ShowCheck(boxes_[i], &switches_[i]);
}

void kelDimGDTEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GDTPAGE_EDIT_FRAME) {
        if (event->code == KEL_BTN_PRESSED)
            EditFrame(event);
        return;
    }
    for (int i = 0; i < kSwitches; ++i)
        if (boxes_[i] != nullptr && boxes_[i]->GetId() == controlId && event->code == KEL_CHECK_CLICKED)
            DimPage_CheckClicked(boxes_[i], &switches_[i], event);
}

// Runs the dialog on a copy, and on confirmation stores the copy and has the window apply its
// pages, which leads back to this page's Apply.
void kelDimGDTEditPage::EditFrame(kelEvent* event) {
    if (event != nullptr)
        event->result = 1;
    // Repeats the button's condition, as this method is public and can be called without the
    // button.
    if (Objects().size() != 1)
        return;
    // The cast may give null. The dialog still opens then, and a confirmed record waits in frame_
    // until Apply is called some other way.
    auto* window = dynamic_cast<kelEntEditDlgC*>(OwnerDialog());
    // The dialog edits a copy: a cancelled one leaves the page's record alone.
    GdtFrameRecord copy = frame_;
    // The window is disabled while the dialog is open so that the selection cannot be changed
    // beneath it; it is enabled again below whether the dialog was confirmed or cancelled.
    if (window != nullptr)
        window->Disable();
    const bool confirmed = dimtool_GdtDialog().EditNewFrame(&copy);
    if (confirmed) {
        frame_ = copy;
        // The record and this flag must be in place before ApplyPages, since Apply reads both to
        // decide what to write.
        recordChanged_ = 1;
        if (window != nullptr)
            window->ApplyPages();
    }
    if (window != nullptr)
        window->Enable(1);
}

// frame_ and unitsCode_ keep their old values; the first frame accepted replaces them both.
void kelDimGDTEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    recordChanged_ = 0;
    unitsVary_ = 0;
    for (DimPageSwitch& s : switches_)
        s = DimPageSwitch{};
}

void kelDimGDTEditPage::Apply() {
    const bool recordChanged = recordChanged_ != 0;
    double leader = 0.0;
    const bool leaderChanged = DimPage_LeaderTyped(leader_, &leader);
    int16_t units = -1;
    const bool unitsChanged = DimPage_UnitsPicked(units_, unitsCode_, &units);
    // A confirmed record counts as a change by itself, so it is written even when no field was
    // touched.
    bool any = recordChanged || leaderChanged || unitsChanged;
    for (const DimPageSwitch& s : switches_)
        any = any || s.flag != 0;
    if (!any)
        return;
    for (EntData* object : LiveObjects()) {
        DimenClass* d = dim_Of(object);
        if (d == nullptr)
            continue;
        d->Undo(UNDO_MISC_DATA, 0);
        bool wrote = false;
        if (leaderChanged && NUM_Differ8(UNIT_ToDisplay(leader, kDocumentUnit),
                                         UNIT_ToDisplay(d->GetArrowLeader(1), kDocumentUnit))) {
            d->SetArrowLeader(leader, 1);
            wrote = true;
        }
        if (unitsChanged) {
            d->SetUnits(units);
            wrote = true;
        }
        // Only switches marked as changed are written, and only on frames where they differ, so
        // the other zero switches of a mixed selection keep their own values.
        for (int i = 0; i < kSwitches; ++i)
            if (switches_[i].flag != 0 && DimPage_SwitchOf(*d, kFirstZeroSwitch + i) != switches_[i].value) {
                DimPage_SetSwitch(*d, kFirstZeroSwitch + i, switches_[i].value);
                wrote = true;
            }
        if (recordChanged && d->GdtFrame != nullptr) {
            *d->GdtFrame = frame_;
            // The dimension holds its tolerance mode apart from the record, so it is set from the
            // new record to keep the two in step.
            d->SetToleranceMode(frame_.TolType);
            wrote = true;
        }
        if (wrote)
            link_Propagate(1, d);
    }
    // Prevents a later Apply from writing the same record again. The early return above needs no
    // such step, as it is reached only when the flag is already 0.
    recordChanged_ = 0;
}

// This maker and the three below return the base type, so callers can create the pages without
// depending on their classes.
kelEntEditCtlPage* entedit_MakeBalloonPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelDimBalloonEditPage(dialog, general);
}
kelEntEditCtlPage* entedit_MakeCenterMarkPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelDimCenterEditPage(dialog, general);
}
kelEntEditCtlPage* entedit_MakeSectionMarkPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelDimSectionEditPage(dialog, general);
}
kelEntEditCtlPage* entedit_MakeGDTFramePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelDimGDTEditPage(dialog, general);
}

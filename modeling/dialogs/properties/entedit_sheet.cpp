// The hatch, symbol and picture pages (see entedit_sheet.h).
#include "modeling/dialogs/properties/entedit_sheet.h"

#include "modeling/base/istring.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/dialogs/properties/entedit_curve_fields.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/math/num.h"
#include "modeling/ports/crosshatch_port.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Gathers the values of a selection into the controls of three property pages and writes the
// edited ones back to hatches, symbols or pictures. Accept is offered one object at a time: the
// first one sets the shown value, later ones are merged into it, and a misfit makes the page
// refuse. Apply reads and checks its fields before it touches an object, then records undo, sets
// the new values and calls link_Propagate for each live one. The hatch and symbol pages leave the
// merging to their number controls; the picture page does it itself in fitValue_ and fitFlag_.
constexpr int32_t kHatchPageId = 75;
constexpr int32_t kSymbolPageId = 65;
constexpr int32_t kImagePageId = 64;
constexpr uint32_t kKindTitle = 3989;
constexpr uint32_t kTextScale = 6652, kTextRotation = 2229, kTextAngle = 623, kTextFit = 2207;
constexpr uint32_t kTabStop = 0x10000000u;

uint32_t KindFlags(int16_t general) {
    return general != 0 ? ENTEDIT_GENERAL_PAGE : 0;
}

// The common start of Accept: true when the page takes the object (accepting
// and of the type); otherwise the page drops out.
bool Takes(kelEntEditCtlPage* page, EntData* object, int32_t type) {
    // A match here covers only the type code. Callers still test their own cast and refuse the
    // page themselves when it yields null.
    if (page->IsAccepting() && object->Type() == type)
        return true;
    if (page->IsAccepting())
        page->Refuse();
    return false;
}

}  // namespace

// ---- hatches ----

kelHatchEditPage::kelHatchEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kHatchPageId, IString_Text(kKindTitle).c_str(), KindFlags(general)) {
    DimPage_AddLabel(this, kTextScale, kelRect(5, 7, 62, 20), 3450);
    scale_ = DimPage_AddNumber(this, HATCHPAGE_SCALE, kelRect(68, 2, 194, 25));
    DimPage_AddLabel(this, kTextRotation, kelRect(5, 33, 62, 46), 3452);
    rotation_ = DimPage_AddNumber(this, HATCHPAGE_ROTATION, kelRect(68, 28, 194, 51));
    rotation_->SetIsAngle(true);
}

kelHatchEditPage::~kelHatchEditPage() = default;

// A null object only asks whether the page is still accepting; nothing is gathered for it.
bool kelHatchEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    auto* hatch = dynamic_cast<HatchClass*>(object);
    if (!Takes(this, object, ENT_HATCH) || hatch == nullptr) {
        // Covers an object whose type code matched but whose cast failed, a case Takes lets
        // through.
        if (IsAccepting())
            Refuse();
        return IsAccepting();
    }
    // Has to run before Take, because an empty list is what marks the first hatch. The scale is
    // read with the same argument, true, that Apply uses to compare and set it, so the shown and
    // written values are the same measure.
    if (Objects().empty()) {
        scale_->SetValue(hatch->GetScale(true));
        rotation_->SetValue(hatch->GetRotation());
    } else {
        scale_->AddValue(hatch->GetScale(true));
        rotation_->AddValue(hatch->GetRotation());
    }
    Take(object);
    return true;
}

void kelHatchEditPage::Apply() {
    double scale = 0.0, rotation = 0.0;
    // Unreadable text is ruled out before GetChangedValue is asked, so such an entry counts as no
    // change.
    bool scaled = !DimPage_Unreadable(scale_) && scale_->GetChangedValue(&scale);
    // A scale of 0 or below has no spacing to draw lines at.
    if (scaled && !(scale > 0.0 && !NUM_IsZero(scale))) {
        // Only the scale is dropped. With -2 typed as the scale and a new rotation, scale > 0.0
        // fails, scaled turns false and the rotation is still written. The negated test also
        // refuses NaN.
        CurvePage_Refuse(SHEETPAGE_TEXT_HATCH_SCALE);
        scaled = false;
    }
    const bool rotated = !DimPage_Unreadable(rotation_) && rotation_->GetChangedValue(&rotation);
    // Leaving here keeps an Apply without changes from recording undo or refreshing the crosshatch
    // dialog.
    if (!scaled && !rotated)
        return;
    for (EntData* object : LiveObjects()) {
        auto* hatch = dynamic_cast<HatchClass*>(object);
        if (hatch == nullptr)
            continue;
        // Undo precedes the setters so that it records the values from before the edit.
        hatch->Undo(UNDO_MISC_DATA, 0);
        // Hatches already at the typed scale are passed over: with hatches at 1 and 2 and 2 typed,
        // only the first gets SetScale, though both are recorded and propagated.
        if (scaled && NUM_Differ8(hatch->GetScale(true), scale))
            hatch->SetScale(scale, true);
        if (rotated)
            hatch->SetRotation(rotation);
        link_Propagate(1, hatch);
    }
    // The crosshatch dialog, when open, shows the hatches as they are now.
    crosshatch_DialogPort().CrossHatch_Refresh();
}

// ---- symbols ----

kelSymbolEditPage::kelSymbolEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kSymbolPageId, IString_Text(kKindTitle).c_str(), KindFlags(general)) {
    DimPage_AddLabel(this, kTextScale, kelRect(4, 29, 61, 42));
    scale_ = DimPage_AddNumber(this, SYMBOLPAGE_SCALE, kelRect(67, 25, 195, 48));
    DimPage_AddLabel(this, kTextAngle, kelRect(8, 61, 62, 74));
    angle_ = DimPage_AddNumber(this, SYMBOLPAGE_ANGLE, kelRect(68, 58, 194, 81));
    angle_->SetIsAngle(true);
}

kelSymbolEditPage::~kelSymbolEditPage() = default;

void kelSymbolEditPage::Activate(bool active, bool setFocus) {
    kelEntEditCtlPage::Activate(active, setFocus);
}

void kelSymbolEditPage::Manage() {
    kelEntEditCtlPage::Manage();
}

void kelSymbolEditPage::Reset() {
    kelEntEditCtlPage::Reset();
}

// Both number fields are read by Apply, so their events need no reaction; the event's result is
// left as it came.
void kelSymbolEditPage::HandleEvent(int32_t /*controlId*/, kelEvent* /*event*/) {}

bool kelSymbolEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    auto* symbol = symbol_Of(object);
    if (!Takes(this, object, ENT_SYMBOL) || symbol == nullptr) {
        if (IsAccepting())
            Refuse();
        return IsAccepting();
    }
    // The first symbol starts the fields and later ones are added to them, so this test must stay
    // ahead of Take.
    if (Objects().empty()) {
        scale_->SetValue(symbol->GetScale());
        angle_->SetValue(symbol->GetRotation());
    } else {
        scale_->AddValue(symbol->GetScale());
        angle_->AddValue(symbol->GetRotation());
    }
    Take(object);
    return true;
}

void kelSymbolEditPage::Apply() {
    double scale = 0.0, angle = 0.0;
    bool scaled = !DimPage_Unreadable(scale_) && scale_->GetChangedValue(&scale);
    // A scale of 0 collapses the symbol to a point.
    if (scaled && NUM_IsZero(scale)) {
        // Unlike for hatches, a negative scale passes: -1 is not zero and is written. After a
        // refused 0 a changed angle still goes through.
        CurvePage_Refuse(SHEETPAGE_TEXT_SYMBOL_SCALE);
        scaled = false;
    }
    const bool turned = !DimPage_Unreadable(angle_) && angle_->GetChangedValue(&angle);
    if (!scaled && !turned)
        return;
    for (EntData* object : LiveObjects()) {
        SymbolClass* symbol = symbol_Of(object);
        if (symbol == nullptr)
            continue;
        symbol->Undo(UNDO_MISC_DATA, 0);
        if (scaled)
            symbol->SetScale(scale);
        if (turned)
            symbol->SetRotation(angle);
        link_Propagate(1, symbol);
    }
}

// ---- pictures ----

kelImageEditPage::kelImageEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kImagePageId, IString_Text(kKindTitle).c_str(), KindFlags(general)) {
    fit_ = new kelCheckBtnControl(dialog, IMAGEPAGE_FIT, kTabStop | KEL_CHECK_THREE_STATE,
                                  IString_Text(kTextFit).c_str(), kelRect(14, 21, 190, 37));
    AddControl(fit_, false);
}

kelImageEditPage::~kelImageEditPage() = default;

void kelImageEditPage::Activate(bool active, bool setFocus) {
    kelEntEditCtlPage::Activate(active, setFocus);
}

bool kelImageEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    auto* picture = dynamic_cast<PictClass*>(object);
    if (!Takes(this, object, ENT_PICT) || picture == nullptr) {
        if (IsAccepting())
            Refuse();
        return IsAccepting();
    }
    // Reduced to 0 or 1 so that any nonzero WorldScaled result compares equal to a stored 1.
    const int16_t fit = picture->WorldScaled() != 0 ? 1 : 0;
    // Later pictures are compared with the first one. The flag is only raised here, so one
    // difference holds until Reset.
    if (Objects().empty())
        fitValue_ = fit;
    else if (fit != fitValue_)
        fitFlag_ = 1;
    Take(object);
    return true;
}

void kelImageEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (!HasObjects())
        return;
    if (fitFlag_ != 0) {
        fit_->SetIndeterminate();
        // 255 equals neither 0 nor 1, so Apply takes either definite state of the box as a change.
        fitValue_ = 255;
    } else {
        fit_->SetCheck(fitValue_ != 0 ? 1 : 0);
    }
}

void kelImageEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (controlId != IMAGEPAGE_FIT || event == nullptr || event->code != KEL_CHECK_CLICKED)
        return;
    // A click can bring a three-state box to its third state. It is turned into unchecked, so a
    // click leaves a value that Apply can write.
    if (fit_->IsIndeterminate())
        fit_->Uncheck();
    event->result = 1;
}

void kelImageEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    // Accept never lowers the flag, and Apply leaves it at 1 when nothing changed, so it must be
    // cleared before the next gathering. fitValue_ needs no clearing: the first accepted picture
    // overwrites it.
    fitFlag_ = 0;
}

// Compares the box with fitValue_ and stores the new state there, so a second Apply finds no
// change. For pictures that differ fitValue_ is 255: checking the box makes it 1, clears the flag
// and sets every live picture. A box left in its third state matches neither branch and nothing is
// written.
void kelImageEditPage::Apply() {
    fitFlag_ = 1;
    if (fit_->IsChecked() && fitValue_ != 1) {
        fitValue_ = 1;
        fitFlag_ = 0;
    } else if (fit_->IsUnchecked() && fitValue_ != 0) {
        fitValue_ = 0;
        fitFlag_ = 0;
    }
    if (fitFlag_ != 0)
        return;
    for (EntData* object : LiveObjects()) {
        auto* picture = dynamic_cast<PictClass*>(object);
        if (picture == nullptr)
            continue;
        picture->Undo(UNDO_MISC_DATA, 0);
        // Only 0 or 1 reaches this cast, since a cleared flag means one of the branches above has
        // just stored the value.
        picture->SetWorldScaled(static_cast<uint8_t>(fitValue_));
        link_Propagate(1, picture);
    }
}

// The page is created with new and handed out as its base type; nothing here keeps or deletes it.
kelEntEditCtlPage* entedit_MakeHatchPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelHatchEditPage(dialog, general);
}
kelEntEditCtlPage* entedit_MakeSymbolPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSymbolEditPage(dialog, general);
}
kelEntEditCtlPage* entedit_MakeImagePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelImageEditPage(dialog, general);
}

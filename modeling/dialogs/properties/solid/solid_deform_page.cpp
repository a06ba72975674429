// The deform page (see solid_deform_page.h).
#include "modeling/dialogs/properties/solid/solid_deform_page.h"

#include <cmath>
#include <cstdio>

#include "modeling/acis/features/deformable_faces.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/math/num.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int32_t kDeformPageId = 70;
constexpr uint8_t kDeformSubtype = 244;
constexpr uint32_t kTabStop = 0x10000000u;
constexpr uint32_t kTextPressure = 7700, kTextStretch = 7701, kTextBend = 7702, kTextRefinement = 7703;
constexpr uint32_t kTextFirstChoice = 7704;
constexpr uint32_t kTextRefusalTitle = 1628;
constexpr int16_t kMaxMode = 4;

}  // namespace

int32_t Deform_ChoiceFromSolid(int16_t fixed, int16_t kind) {
    if (fixed != 0)
        return DEFORMPAGE_FIXED_CHOICE;
    if (kind >= 1 && kind <= kMaxMode)
        return DEFORMPAGE_FIXED_CHOICE + kind;
    return DEFORMPAGE_FIRST_CHOICE;
}

void Deform_ChoiceToSolid(int32_t radioId, int16_t* fixed, int16_t* kind) {
    *fixed = radioId == DEFORMPAGE_FIXED_CHOICE ? 1 : 0;
    const int32_t mode = radioId - DEFORMPAGE_FIXED_CHOICE;
    *kind = mode >= 1 && mode <= kMaxMode ? static_cast<int16_t>(mode) : 0;
}

int32_t Deform_MaxRefinement() {
    // The builder splits a face into round(13 r / 100 + 2) spans.
    int32_t r = 0;
    while (std::floor((r + 1) * 13.0 / 100.0 + 2.5) <= GEI_DEFORM_MAX_SPANS)
        ++r;
    return r;
}

kelSolDeformEditPage::kelSolDeformEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kDeformPageId, flags) {
    // Each label carries the id just below its field's.
    AddLabelledField({kTextPressure, 2, 4, 77, 17, DEFORMPAGE_PRESSURE, 82, 1, 162, 24},
                     DEFORMPAGE_PRESSURE - 1);
    const uint32_t labels[3] = {kTextStretch, kTextBend, kTextRefinement};
    const int32_t fields[3] = {DEFORMPAGE_STRETCH, DEFORMPAGE_BEND, DEFORMPAGE_REFINEMENT};
    for (int i = 0; i < 3; ++i) {
        const int16_t top = static_cast<int16_t>(26 + 25 * i);
        const int32_t field = fields[i];
        AddLabelledField({labels[i], 2, static_cast<int16_t>(top + 3), 77, static_cast<int16_t>(top + 16),
                          field, 82, top, 132, static_cast<int16_t>(top + 23)},
                         field - 1);
        rows_[i].Build(this, field, kelRect(134, top, 194, top + 23));
    }
    for (int i = 0; i < DEFORMPAGE_CHOICES; ++i) {
        const int top = 109 + 16 * i;
        choices_[i] = new kelRadioBtnControl(OwnerDialog(), DEFORMPAGE_FIRST_CHOICE + i, kTabStop,
                                             IString_Text(kTextFirstChoice + i).c_str(),
                                             kelRect(2, top, 194, top + 13));
        AddControl(choices_[i], false);
        choiceSet_.Add(choices_[i]);
    }
}

kelSolDeformEditPage::~kelSolDeformEditPage() = default;

bool kelSolDeformEditPage::IsDeform(const EntData* object) {
    return SolidPage_IsSubType(object, kDeformSubtype, kDeformSubtype);
}

bool kelSolDeformEditPage::Accept(EntData* object) {
    return AcceptSolid(object, IsDeform(object), [this](SolidClass& s, bool first) {
        pressure_.Gather(s.data.D1, first);
        stretch_.Gather(s.data.D2, first);
        bend_.Gather(s.data.D3, first);
        refinement_.Gather(s.data.S3, first);
        choiceSet_.AddValue(Deform_ChoiceFromSolid(s.data.S2, s.data.S4));
    });
}

void kelSolDeformEditPage::Manage() {
    kelSolidEditPage::Manage();
    ShowValue(DEFORMPAGE_PRESSURE, &pressure_, SolidValueForm::kRatio);
    ShowValue(DEFORMPAGE_STRETCH, &stretch_, SolidValueForm::kRatio);
    ShowValue(DEFORMPAGE_BEND, &bend_, SolidValueForm::kRatio);
    ShowValue(DEFORMPAGE_REFINEMENT, &refinement_, SolidValueForm::kRatio);
    ShowChoice();
    for (EntEditSliderPair& row : rows_)
        row.Follow(OwnerDialog(), 0.0);
}

void kelSolDeformEditPage::ShowChoice() {
    for (kelRadioBtnControl* button : choices_)
        choiceSet_.SyncButton(button);
}

void kelSolDeformEditPage::Reset() {
    kelSolidEditPage::Reset();
    pressure_ = stretch_ = bend_ = refinement_ = SolidPageValue{};
}

void kelSolDeformEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    for (EntEditSliderPair& row : rows_)
        if (row.HandleEvent(OwnerDialog(), controlId, event, true,
                            [&](double value) { OwnerDialog()->SetItemDouble(row.field, value, 0, 16); }))
            return;
    if (event->code == KEL_RADIO_CLICKED && controlId >= DEFORMPAGE_FIRST_CHOICE &&
        controlId < DEFORMPAGE_FIRST_CHOICE + DEFORMPAGE_CHOICES) {
        choiceSet_.ButtonClicked(choices_[controlId - DEFORMPAGE_FIRST_CHOICE]);
        ShowChoice();
        event->result = 1;
    }
}

void kelSolDeformEditPage::Apply() {
    bool changed = ReadValue(DEFORMPAGE_PRESSURE, &pressure_, SolidValueForm::kRatio, false);
    // A negative resistance is not written.
    for (SolidPageValue* resistance : {&stretch_, &bend_}) {
        const int32_t id = resistance == &stretch_ ? DEFORMPAGE_STRETCH : DEFORMPAGE_BEND;
        if (ReadValue(id, resistance, SolidValueForm::kRatio, false) && resistance->value < 0.0)
            resistance->keep = 1;
        changed |= resistance->Changed();
    }
    // The refinement is read wide and truncated, then refused outside what
    // the solid keeps and the builder splits.
    if (ReadValue(DEFORMPAGE_REFINEMENT, &refinement_, SolidValueForm::kRatio, false)) {
        const double r = std::trunc(refinement_.value);
        if (r < 0.0 || r > Deform_MaxRefinement()) {
            refinement_.keep = 1;
            char text[256] = {};
            std::snprintf(text, sizeof text, IString_Text(DEFORMPAGE_TEXT_REFINEMENT_REFUSED).c_str(),
                          static_cast<int>(Deform_MaxRefinement()));
            msgbox_Show(1, text, IString_Text(kTextRefusalTitle).c_str());
        } else {
            refinement_.value = r;
            changed = true;
        }
    }
    int32_t choice = 0;
    const bool chose = choiceSet_.GetChange(&choice);
    int16_t fixed = 0, mode = 0;
    Deform_ChoiceToSolid(choice, &fixed, &mode);
    if (!changed && !chose)
        return;
    WriteSolids([&](SolidClass& s) {
        s.data.D1 = pressure_.Over(s.data.D1);
        s.data.D2 = stretch_.Over(s.data.D2);
        s.data.D3 = bend_.Over(s.data.D3);
        s.data.S3 = static_cast<int16_t>(refinement_.Over(s.data.S3));
        if (chose) {
            s.data.S2 = fixed;
            s.data.S4 = mode;
        }
    });
}

kelEntEditCtlPage* entedit_MakeDeformPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolDeformEditPage(dialog, SolidPage_Flags(general));
}

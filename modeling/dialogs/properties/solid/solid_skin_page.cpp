// The skinned-solid page (see solid_skin_page.h).
#include "modeling/dialogs/properties/solid/solid_skin_page.h"

#include <cmath>

#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int32_t kSkinPageId = 100;
constexpr uint8_t kSkinSubtype = 224;
constexpr int16_t kClosedSkin = 2;
constexpr double kDraftOffset = 360.0;
constexpr double kDraftOnAbove = 180.0;
constexpr uint32_t kTextBoxes[] = {7716, 7717, 7718, 7719, 7720, 7721, 7722};
constexpr int32_t kBoxIds[] = {SKINPAGE_CLOSED,   SKINPAGE_SIMPLIFY, SKINPAGE_ALIGN, SKINPAGE_ARC_LENGTH,
                               SKINPAGE_NO_TWIST, SKINPAGE_NORMAL,   SKINPAGE_DRAFT};
constexpr int32_t kDraftFields[] = {SKINPAGE_START_ANGLE, SKINPAGE_START_MAGNITUDE, SKINPAGE_END_ANGLE,
                                    SKINPAGE_END_MAGNITUDE};

bool DraftOn(const SolidData& d) {
    return std::fabs(d.D5) > kDraftOnAbove || std::fabs(d.D6) > kDraftOnAbove;
}

int16_t Flag(double stored) {
    return static_cast<int16_t>(std::trunc(stored));
}

}  // namespace

kelSolSkinEditPage::kelSolSkinEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kSkinPageId, flags) {
    for (int i = 0; i < kSwitches; ++i) {
        const int16_t top = static_cast<int16_t>(3 + 15 * i);
        switches_[i] = {kBoxIds[i],
                        DimPage_AddBox(this, kBoxIds[i], kTextBoxes[i], kelRect(4, top, 194, top + 15)), 0,
                        0};
    }
    static const SolidPageField kSkinDraftRows[] = {
        {2117, 14, 108, 94, 129, SKINPAGE_START_ANGLE, 104, 108, 184, 129},
        {7723, 14, 129, 94, 150, SKINPAGE_START_MAGNITUDE, 104, 129, 184, 150},
        {2118, 14, 150, 94, 171, SKINPAGE_END_ANGLE, 104, 150, 184, 171},
        {7724, 14, 171, 94, 192, SKINPAGE_END_MAGNITUDE, 104, 171, 184, 192},
    };
    // Each field's label carries the id just below the field's.
    for (const SolidPageField& row : kSkinDraftRows)
        AddLabelledField(row, row.id - 1);
}

kelSolSkinEditPage::~kelSolSkinEditPage() = default;

bool kelSolSkinEditPage::IsSkin(const EntData* object) {
    return SolidPage_IsSubType(object, kSkinSubtype, kSkinSubtype);
}

bool kelSolSkinEditPage::HasGuides(EntData* skin) {
    if (skin == nullptr)
        return false;
    if (auto* s = dynamic_cast<SolidClass*>(skin); s != nullptr && s->data.S1 != 0)
        return true;
    EntData* guide = nullptr;
    return link_FindParent(skin->LinkHead(), LINK_SOLID_GUIDECURVE, 1, &guide) && guide != nullptr;
}

int16_t kelSolSkinEditPage::SkinSwitch(const SolidClass& s, int index) {
    const SolidData& d = s.data;
    switch (index) {
        case kClosed:
            return d.S2;
        case kSimplify:
            return Flag(d.D4);
        case kAlign:
            return Flag(d.D3);
        case kArcLength:
            return Flag(d.D1);
        case kNoTwist:
            return Flag(d.D2);
        case kNormal:
            return Flag(d.D8);
        default:
            return DraftOn(d) ? 1 : 0;
    }
}

bool kelSolSkinEditPage::Accept(EntData* object) {
    return AcceptSolid(object, IsSkin(object), [this](SolidClass& s, bool first) {
        const bool guided = HasGuides(&s);
        // What only skins without guides have is gathered from those alone.
        const bool firstUnguided = unguided_ == 0;
        for (int i = 0; i < kSwitches; ++i) {
            const bool unguidedOnly = i == kClosed || i == kArcLength || i == kNoTwist || i == kDraft;
            if (unguidedOnly && guided)
                continue;
            Switch& sw = switches_[i];
            const int16_t value = SkinSwitch(s, i);
            if (unguidedOnly ? firstUnguided : first) {
                sw.value = value;
                sw.mixed = 0;
            } else if (sw.mixed == 0 && sw.value != value) {
                sw.mixed = 1;
            }
        }
        if (!guided) {
            const bool on = DraftOn(s.data);
            startAngle_.Gather(on ? s.data.D5 - kDraftOffset : 0.0, firstUnguided);
            endAngle_.Gather(on ? s.data.D6 - kDraftOffset : 0.0, firstUnguided);
            startMagnitude_.Gather(on ? s.data.YAxis.x : 1.0, firstUnguided);
            endMagnitude_.Gather(on ? s.data.YAxis.y : 1.0, firstUnguided);
        }
        ++(guided ? guided_ : unguided_);
    });
}

void kelSolSkinEditPage::Activate(bool active, bool setFocus) {
    kelSolidEditPage::Activate(active, setFocus);
    if (active)
        OwnerDialog()->ShowItem(SKINPAGE_CLOSED, !AllGuided());
}

void kelSolSkinEditPage::Manage() {
    kelSolidEditPage::Manage();
    for (Switch& sw : switches_) {
        if (sw.mixed != 0) {
            sw.box->SetIndeterminate();
            sw.value = -1;
        } else {
            sw.box->SetCheck(sw.value != 0 ? 1 : 0);
        }
    }
    ShowValue(SKINPAGE_START_ANGLE, &startAngle_, SolidValueForm::kRatio);
    ShowValue(SKINPAGE_END_ANGLE, &endAngle_, SolidValueForm::kRatio);
    ShowValue(SKINPAGE_START_MAGNITUDE, &startMagnitude_, SolidValueForm::kRatio);
    ShowValue(SKINPAGE_END_MAGNITUDE, &endMagnitude_, SolidValueForm::kRatio);
    // Guided skins alone have no draft: the box and the fields stay shut.
    OwnerDialog()->EnableItem(SKINPAGE_DRAFT, unguided_ != 0 && !switches_[kNormal].box->IsChecked());
    EnableDraftFields(unguided_ != 0 && switches_[kDraft].value == 1);
    EnableTwistBoxes();
}

void kelSolSkinEditPage::Reset() {
    kelSolidEditPage::Reset();
    for (Switch& sw : switches_)
        sw.mixed = sw.value = 0;
    startAngle_ = endAngle_ = startMagnitude_ = endMagnitude_ = SolidPageValue{};
    guided_ = unguided_ = 0;
}

kelSolSkinEditPage::Switch* kelSolSkinEditPage::SwitchOf(int32_t id) {
    for (Switch& sw : switches_)
        if (sw.id == id)
            return &sw;
    return nullptr;
}

void kelSolSkinEditPage::EnableDraftFields(bool on) {
    const bool open = on && !switches_[kNormal].box->IsChecked();
    for (int32_t id : kDraftFields)
        OwnerDialog()->EnableItem(id, open);
}

void kelSolSkinEditPage::EnableTwistBoxes() {
    // A closed skin without guides decides its own parametrisation.
    const bool open = !(switches_[kClosed].box->IsChecked() && guided_ == 0) && unguided_ != 0;
    OwnerDialog()->EnableItem(SKINPAGE_ARC_LENGTH, open);
    OwnerDialog()->EnableItem(SKINPAGE_NO_TWIST, open);
}

void kelSolSkinEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr || event->code != KEL_CHECK_CLICKED)
        return;
    Switch* sw = SwitchOf(controlId);
    if (sw == nullptr)
        return;
    // The third state only ever shows values that differ.
    if (sw->box->IsIndeterminate())
        sw->box->Uncheck();
    switch (controlId) {
        case SKINPAGE_CLOSED:
            EnableTwistBoxes();
            break;
        case SKINPAGE_NORMAL:
            OwnerDialog()->EnableItem(SKINPAGE_DRAFT, unguided_ != 0 && !sw->box->IsChecked());
            EnableDraftFields(switches_[kDraft].box->IsChecked());
            break;
        case SKINPAGE_DRAFT:
            EnableDraftFields(sw->box->IsChecked());
            break;
        default:
            break;
    }
    event->result = 1;
}

bool kelSolSkinEditPage::ReadSwitch(Switch* sw) {
    if (sw->box->IsIndeterminate())
        return false;
    const bool checked = sw->box->IsChecked();
    const bool wasChecked = sw->id == SKINPAGE_CLOSED ? sw->value != 0 && sw->value != -1 : sw->value == 1;
    const bool wasClear = sw->value == 0;
    const bool changed = checked ? !wasChecked : !wasClear;
    if (changed)
        sw->value = checked ? 1 : 0;
    return changed;
}

void kelSolSkinEditPage::Apply() {
    bool changedSwitch[kSwitches] = {};
    bool any = false;
    for (int i = 0; i < kSwitches; ++i) {
        if (i == kClosed && AllGuided())
            continue;
        changedSwitch[i] = ReadSwitch(&switches_[i]);
        any |= changedSwitch[i];
    }
    const bool draftOn = switches_[kDraft].box->IsChecked();
    bool typed = false;
    for (SolidPageValue* v : {&startAngle_, &endAngle_, &startMagnitude_, &endMagnitude_}) {
        const int32_t id = v == &startAngle_       ? SKINPAGE_START_ANGLE
                           : v == &endAngle_       ? SKINPAGE_END_ANGLE
                           : v == &startMagnitude_ ? SKINPAGE_START_MAGNITUDE
                                                   : SKINPAGE_END_MAGNITUDE;
        typed |= ReadValue(id, v, SolidValueForm::kRatio, false);
    }
    // Draft values typed while the draft box is off have nowhere to go.
    if (!draftOn)
        typed = false;
    if (!any && !typed)
        return;
    const auto state = [this](int i) { return switches_[i].box->IsChecked() ? 1.0 : 0.0; };
    WriteSolids([&](SolidClass& s) {
        SolidData& d = s.data;
        if (changedSwitch[kAlign])
            d.D3 = state(kAlign);
        if (changedSwitch[kSimplify])
            d.D4 = state(kSimplify);
        if (changedSwitch[kNormal])
            d.D8 = state(kNormal);
        if (HasGuides(&s))
            return;
        if (changedSwitch[kClosed]) {
            if (switches_[kClosed].box->IsChecked() && d.S2 == 0)
                d.S2 = kClosedSkin;
            else if (!switches_[kClosed].box->IsChecked() && d.S2 != 0)
                d.S2 = 0;
        }
        if (changedSwitch[kArcLength])
            d.D1 = state(kArcLength);
        if (changedSwitch[kNoTwist])
            d.D2 = state(kNoTwist);
        const bool wasOn = DraftOn(d);
        if (changedSwitch[kDraft] && !draftOn) {
            // Off: the angles go, the magnitudes stay for a later use.
            d.D5 = d.D6 = 0.0;
        } else if (draftOn && (changedSwitch[kDraft] || typed)) {
            d.D5 = startAngle_.Over(wasOn ? d.D5 - kDraftOffset : 0.0) + kDraftOffset;
            d.D6 = endAngle_.Over(wasOn ? d.D6 - kDraftOffset : 0.0) + kDraftOffset;
            d.YAxis.x = startMagnitude_.Over(wasOn ? d.YAxis.x : 1.0);
            d.YAxis.y = endMagnitude_.Over(wasOn ? d.YAxis.y : 1.0);
        }
    });
}

kelEntEditCtlPage* entedit_MakeSkinPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolSkinEditPage(dialog, SolidPage_Flags(general));
}

// The light page (see entedit_light.h).
#include "modeling/dialogs/properties/render/entedit_light.h"

#include <cstring>

#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/display/light/light.h"
#include "modeling/math/num.h"
#include "modeling/selcmds/reverse.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/filesdropdown.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"

namespace {

constexpr int32_t kLightPageId = 55;
constexpr uint32_t kKindTitle = 3989;
constexpr uint32_t kTabStop = 0x10000000u;
constexpr uint32_t kTextKind = 6730, kTextIntensity = 6731, kTextFalloff = 6732, kTextOn = 6733;
constexpr uint32_t kTextShadows = 6734, kTextCone = 6735, kTextDelta = 6736, kTextBeam = 6737;
constexpr uint32_t kTextProjector = 6738, kTextScattering = 6739, kTextShape = 6740, kTextFlip = 6741;
constexpr int kNameSize = 33;
// Lies outside the kinds and the 0 or 1 of the switches, so one int16_t can hold either a real
// value or "the lights differ". Write tests for it, so that it does not end up in a light.
constexpr int16_t kVaries = -1;

// A value of -1 (varies) counts as set.
bool Set(int16_t value) {
    return value != 0;
}

// Asks the light itself and not the page's kind switch: in a mixed selection the spot numbers
// apply to some lights only.
bool IsSpot(const LightClass& light) {
    return light.Kind() == LIGHT_SPOT;
}

bool HasFile(const LightClass& light) {
    return light.Data().imageFile[0] != '\0';
}

// Names match without regard to case. The lengths are compared first, so the count of size + 1
// takes in the terminator of both strings and reads past neither.
bool SameFile(const char* a, const std::string& b) {
    return std::strlen(a) == b.size() && STR_EqualNoCase(a, b.c_str(), static_cast<int>(b.size()) + 1);
}

// The field's number when the user changed it; words typed there beep and
// change nothing.
bool Changed(kelFloatControl* field, double* value) {
    *value = field->GetCurrentValue();
    // The current number is stored before this test, so the caller has a figure for
    // LightPage_Limit even when the result is false.
    if (DimPage_Unreadable(field))
        return false;
    return field->GetChangedValue(value);
}

}  // namespace

// Brings the spot numbers into range: cone between 0 and 180 with both ends excluded, delta from 0
// to half the cone, beam from 0 to 10. A typed cone of 200 with a delta of 120 gives 179 and 89.5.
LightSpotNumbers LightPage_Limit(const LightSpotNumbers& typed) {
    LightSpotNumbers out = typed;
    if (out.cone >= 180.0)
        out.cone = 179.0;
    else if (out.cone <= 0.0)
        out.cone = 2.0;
    // Uses the cone already limited above, so the order of the two steps matters. A cone of 0
    // becomes 2, and a delta of 5 is then cut to 1; a delta of exactly half the cone stays.
    if (out.delta > out.cone / 2.0)
        out.delta = out.cone / 2.0;
    else if (out.delta < 0.0)
        out.delta = 0.0;
    if (out.beam > 10.0)
        out.beam = 10.0;
    else if (out.beam < 0.0)
        out.beam = 0.0;
    return out;
}

kelLightEditPage::kelLightEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kLightPageId, IString_Text(kKindTitle).c_str(),
                        general != 0 ? ENTEDIT_GENERAL_PAGE : 0) {
    // The labels of intensity, the spot numbers and the projector leave room
    // for their texts in the desktop's font; the fields follow them.
    on_ = DimPage_AddBox(this, LIGHTPAGE_ON, kTextOn, kelRect(9, 6, 89, 19));
    AddControl(new kelPushBtnControl(dialog, LIGHTPAGE_FLIP, kTabStop, IString_Text(kTextFlip).c_str(),
                                     kelRect(109, 0, 194, 23)),
               false);
    DimPage_AddLabel(this, kTextKind, kelRect(4, 29, 34, 42), LIGHTPAGE_KIND_LABEL);
    kinds_ = new kelDropDownControl(dialog, LIGHTPAGE_KIND, kTabStop, kelRect(39, 25, 97, 155));
    AddControl(kinds_, false);
    DimPage_AddLabel(this, kTextIntensity, kelRect(100, 29, 160, 42), LIGHTPAGE_INTENSITY_LABEL);
    intensity_ = DimPage_AddNumber(this, LIGHTPAGE_INTENSITY, kelRect(164, 25, 210, 46));
    DimPage_AddLabel(this, kTextFalloff, kelRect(4, 52, 65, 65), LIGHTPAGE_FALLOFF_LABEL);
    falloffs_ = new kelDropDownControl(dialog, LIGHTPAGE_FALLOFF, kTabStop, kelRect(70, 48, 195, 178));
    AddControl(falloffs_, false);
    shadows_ = DimPage_AddBox(this, LIGHTPAGE_SHADOWS, kTextShadows, kelRect(9, 75, 107, 88));
    softnesses_ = new kelDropDownControl(dialog, LIGHTPAGE_SOFTNESS, kTabStop, kelRect(112, 71, 195, 201));
    AddControl(softnesses_, false);
    scattering_ = DimPage_AddBox(this, LIGHTPAGE_SCATTERING, kTextScattering, kelRect(9, 98, 195, 111));
    // This box shares its place with the cone label and field below. UpdateControls keeps them
    // apart: the box shows for line and area lights, the cone row only when a spot is present.
    shape_ = DimPage_AddBox(this, LIGHTPAGE_SHAPE, kTextShape, kelRect(9, 129, 195, 142));
    DimPage_AddLabel(this, kTextCone, kelRect(4, 126, 80, 139), LIGHTPAGE_CONE_LABEL);
    cone_ = DimPage_AddNumber(this, LIGHTPAGE_CONE, kelRect(85, 122, 127, 143));
    DimPage_AddLabel(this, kTextDelta, kelRect(4, 149, 80, 162), LIGHTPAGE_DELTA_LABEL);
    delta_ = DimPage_AddNumber(this, LIGHTPAGE_DELTA, kelRect(85, 145, 127, 166));
    DimPage_AddLabel(this, kTextBeam, kelRect(4, 172, 80, 185), LIGHTPAGE_BEAM_LABEL);
    beam_ = DimPage_AddNumber(this, LIGHTPAGE_BEAM, kelRect(85, 168, 127, 189));
    projector_ = DimPage_AddBox(this, LIGHTPAGE_PROJECTOR, kTextProjector, kelRect(9, 195, 85, 208));
    pictures_ =
        new kelFilesDropDownControl(dialog, LIGHTPAGE_PROJECTOR_FILE, kTabStop, kelRect(90, 191, 215, 321),
                                    nullptr, 0, 0, LIGHTPAGE_PICTURE_FOLDER, "");
    AddControl(pictures_, false);

    cone_->SetIsAngle(true);
    delta_->SetIsAngle(true);
    // A value without a name is skipped, so a position in this list need not equal the falloff
    // value. Falloffs are therefore selected and read back by name, not by index.
    for (int value = 1; value <= 5; ++value)
        if (const char* name = light_FalloffName(value, nullptr, 0))
            falloffs_->AddString(name);
    // Stops at the first value without a name, so entry n stands for softness n + 1. Manage relies
    // on this when it selects by position.
    for (int value = 1; light_SoftnessName(value, nullptr, 0) != nullptr; ++value)
        softnesses_->AddString(light_SoftnessName(value, nullptr, 0));
}

kelLightEditPage::~kelLightEditPage() = default;

// Reads one switch from a light by its index in switches_, which lets Accept gather and compare
// them all in one loop. An index without a case of its own gives the scattering, so a new switch
// needs a case here.
int16_t kelLightEditPage::ValueOf(const LightClass& light, int which) {
    const LightData& d = light.Data();
    switch (which) {
        case kKind:
            return light.Kind();
        case kFalloff:
            return d.falloff;
        case kOn:
            return d.on;
        case kShape:
            return d.emitterVisible;
        case kShadows:
            return d.shadows;
        case kSoftness:
            return d.shadowSoftness;
        default:
            return d.scattering;
    }
}

bool kelLightEditPage::Accept(EntData* object) {
    // A null object adds nothing and only asks whether the page still takes the selection.
    if (object == nullptr)
        return IsAccepting();
    auto* light = dynamic_cast<LightClass*>(object);
    if (!IsAccepting() || object->Type() != ENT_LIGHT || light == nullptr) {
        if (IsAccepting())
            Refuse();
        return IsAccepting();
    }
    const LightData& d = light->Data();
    // The first light supplies the values, later ones are compared with them. The list must still
    // be without the current light here, which is why Take comes last.
    if (Objects().empty()) {
        for (int i = 0; i < kSwitches; ++i)
            switches_[i].value = ValueOf(*light, i);
        intensity_->SetValue(d.intensity);
        if (IsSpot(*light)) {
            cone_->SetValue(d.coneAngle);
            delta_->SetValue(d.coneDeltaAngle);
            beam_->SetValue(d.beamDistribution);
            projectorFile_ = d.imageFile;
            projectorUse_.value = HasFile(*light) ? 1 : 0;
            spotPresent_ = 1;
        }
    } else {
        // A raised flag means "differs" until Manage runs. Once it is raised the switch is not
        // compared again, so its value may be overwritten with kVaries below without disturbing
        // the result.
        for (int i = 0; i < kSwitches; ++i)
            if (switches_[i].flag == 0 && ValueOf(*light, i) != switches_[i].value)
                switches_[i].flag = 1;
        intensity_->AddValue(d.intensity);
        if (switches_[kOn].flag != 0)
            switches_[kOn].value = kVaries;
        if (switches_[kShadows].flag != 0)
            switches_[kShadows].value = kVaries;
        if (IsSpot(*light)) {
            cone_->AddValue(d.coneAngle);
            delta_->AddValue(d.coneDeltaAngle);
            beam_->AddValue(d.beamDistribution);
            // The projector is compared among spots only. When the selection began with other
            // kinds, the first spot met supplies the file and the use instead, so a point light
            // followed by one spot does not count as a difference.
            if (spotPresent_ != 0) {
                if (projectorFileFlag_ == 0 && !SameFile(d.imageFile, projectorFile_))
                    projectorFileFlag_ = 1;
                if (projectorUse_.flag == 0 && projectorUse_.value != (HasFile(*light) ? 1 : 0))
                    projectorUse_.flag = 1;
            } else {
                projectorFile_ = d.imageFile;
                projectorUse_.value = HasFile(*light) ? 1 : 0;
            }
            spotPresent_ = 1;
        }
    }
    Take(object);
    return true;
}

// The kind and the other switches start as varying with no change noted. Clearing spotPresent_
// matters too: Accept would otherwise compare the next selection's spots with a file from the last
// one.
void kelLightEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    for (DimPageSwitch& s : switches_)
        s = DimPageSwitch{0, kVaries};
    projectorUse_ = DimPageSwitch{};
    projectorFileFlag_ = 0;
    projectorFile_.clear();
    spotPresent_ = 0;
}

// Shows a gathered switch in its box. A differing one takes the third state and its value becomes
// kVaries, since the first light's value no longer speaks for all.
void kelLightEditPage::ShowBox(kelCheckBtnControl* box, DimPageSwitch* field) {
    if (field->flag != 0) {
        box->SetIndeterminate();
        field->value = kVaries;
    } else {
        box->SetCheck(field->value != 0 ? 1 : 0);
    }
}

// Turns what Accept gathered into what the controls show. It has to run after the last light is
// taken, because it clears the flags that Accept sets.
void kelLightEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    ShowBox(on_, &switches_[kOn]);
    ShowBox(shape_, &switches_[kShape]);
    if (switches_[kKind].flag != 0)
        switches_[kKind].value = kVaries;
    DimPageSwitch& falloff = switches_[kFalloff];
    if (falloff.flag != 0) {
        falloffs_->SetCurSel(-1);
        falloff.value = kVaries;
    } else {
        const char* name = light_FalloffName(falloff.value, nullptr, 0);
        if (name == nullptr || !falloffs_->SelectString(name))
            falloffs_->SetCurSel(-1);
    }
    ShowBox(shadows_, &switches_[kShadows]);
    DimPageSwitch& softness = switches_[kSoftness];
    if (softness.flag != 0) {
        softnesses_->SetCurSel(-1);
        softness.value = kVaries;
    } else if (softness.value < 1 || softness.value > softnesses_->GetCount()) {
        // A softness without a name shows the first one; it is written only
        // when the user picks one.
        softness.value = 1;
        softnesses_->SetCurSel(0);
    } else {
        // The list counts from 0 and softness from 1: softness 3 is entry 2.
        softnesses_->SetCurSel(softness.value - 1);
    }
    ShowBox(scattering_, &switches_[kScattering]);
    ShowBox(projector_, &projectorUse_);
    if (projectorFileFlag_ != 0) {
        pictures_->SetCurSel(-1);
        // With the name emptied, picking any named file counts as a change in HandleEvent, even
        // the one the first spot already uses.
        projectorFile_.clear();
    } else if (projectorFile_.empty() || !pictures_->SelectString(projectorFile_.c_str())) {
        pictures_->SetCurSel(KEL_FILES_NO_FILE_ITEM);
    }
    // From here on a flag means that the user changed the value. Left standing, a flag for
    // differing lights would be taken by Apply as an edit.
    for (DimPageSwitch& s : switches_)
        s.flag = 0;
    projectorUse_.flag = 0;
    projectorFileFlag_ = 0;
}

void kelLightEditPage::Activate(bool active, bool setFocus) {
    kelEntEditCtlPage::Activate(active, setFocus);
    if (active && HasObjects())
        UpdateControls();
}

// Brings visibility, enabling and the kind list in line with the switches. It reads the switch
// values and not the controls, so HandleEvent must store a new value before calling it. A varying
// switch counts as on.
void kelLightEditPage::UpdateControls() {
    kelDialog* dialog = OwnerDialog();
    const int16_t kind = switches_[kKind].value;
    const bool on = Set(switches_[kOn].value);
    // False when the kinds differ, as the value is then kVaries. Such a selection has the shape
    // box hidden and the kind list open.
    const bool emitter = kind == LIGHT_LINE || kind == LIGHT_AREA;
    dialog->ShowItem(LIGHTPAGE_SHAPE, emitter);
    if (emitter) {
        dialog->EnableItem(LIGHTPAGE_SHAPE, on);
        shape_->SetCheck(switches_[kShape].value);
    }
    dialog->ShowItem(LIGHTPAGE_FLIP, kind == LIGHT_DISTANT || kind == LIGHT_SPOT || kind == LIGHT_AREA);
    for (int32_t id : {LIGHTPAGE_KIND_LABEL, LIGHTPAGE_KIND, LIGHTPAGE_INTENSITY_LABEL, LIGHTPAGE_INTENSITY})
        dialog->EnableItem(id, on);
    // A distant light shows falloff 1 whatever its switch holds. The switch itself is left alone,
    // so changing the kind from distant to point brings the stored falloff back into view.
    const char* falloff =
        light_FalloffName(kind == LIGHT_DISTANT ? 1 : switches_[kFalloff].value, nullptr, 0);
    if (falloff == nullptr || !falloffs_->SelectString(falloff))
        falloffs_->SetCurSel(-1);
    dialog->EnableItem(LIGHTPAGE_FALLOFF_LABEL, on && kind != LIGHT_DISTANT);
    dialog->EnableItem(LIGHTPAGE_FALLOFF, on && kind != LIGHT_DISTANT);
    const bool shadows = Set(switches_[kShadows].value);
    dialog->EnableItem(LIGHTPAGE_SHADOWS, on);
    dialog->EnableItem(LIGHTPAGE_SOFTNESS, on && shadows);
    dialog->EnableItem(LIGHTPAGE_SCATTERING, on && shadows);
    scattering_->SetCheck(switches_[kScattering].value);
    for (int32_t id : {LIGHTPAGE_CONE_LABEL, LIGHTPAGE_CONE, LIGHTPAGE_DELTA_LABEL, LIGHTPAGE_DELTA,
                       LIGHTPAGE_BEAM_LABEL, LIGHTPAGE_BEAM, LIGHTPAGE_PROJECTOR, LIGHTPAGE_PROJECTOR_FILE}) {
        dialog->ShowItem(id, spotPresent_ != 0);
        // The picture list also needs the projector box ticked or in its third state; the other
        // spot controls follow the light's on switch alone.
        dialog->EnableItem(id, on && (id != LIGHTPAGE_PROJECTOR_FILE || Set(projectorUse_.value)));
    }
    // Refilled on each call because the entries depend on the kind: distant, point and spot are
    // offered, while line or area is added only to name the light at hand. The list is then
    // disabled, so such a light cannot be given another kind here.
    kinds_->ResetContent();
    for (int value : {LIGHT_DISTANT, LIGHT_POINT, LIGHT_SPOT})
        kinds_->AddString(light_KindName(value, nullptr, 0));
    if (emitter)
        kinds_->AddString(light_KindName(kind, nullptr, 0));
    dialog->EnableItem(LIGHTPAGE_KIND, on && !emitter);
    const char* name = kind == kVaries ? nullptr : light_KindName(kind, nullptr, 0);
    // An ambient light shows no entry, as does a selection of differing kinds.
    if (name == nullptr || kind == LIGHT_AMBIENT || !kinds_->SelectString(name))
        kinds_->SetCurSel(-1);
}

void kelLightEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // Serves for kind, falloff and softness names as well as file names, so it must hold at least
    // kNameSize characters.
    char text[LIGHT_IMAGE_SIZE] = {};
    if (event->code == KEL_LIST_SELCHANGE) {
        switch (controlId) {
            case LIGHTPAGE_KIND: {
                if (!kinds_->GetSelText(text, kNameSize))
                    return;
                const int kind = light_KindFromName(text);
                // Picking the kind already shown is no change. When the kinds differ the stored
                // value is -1, so any known kind passes and will be written to all the lights.
                if (kind < 0 || kind == switches_[kKind].value)
                    return;
                switches_[kKind] = DimPageSwitch{1, static_cast<int16_t>(kind)};
                // The spot rows now follow the chosen kind rather than the lights: choosing spot
                // shows them before any light is one, and choosing point hides them.
                spotPresent_ = kind == LIGHT_SPOT ? 1 : 0;
                UpdateControls();
                return;
            }
            case LIGHTPAGE_FALLOFF:
            case LIGHTPAGE_SOFTNESS: {
                const bool falloff = controlId == LIGHTPAGE_FALLOFF;
                kelDropDownControl* list = falloff ? falloffs_ : softnesses_;
                if (!list->GetSelText(text, kNameSize))
                    return;
                const int value = falloff ? light_FalloffFromName(text) : light_SoftnessFromName(text);
                DimPageSwitch& field = switches_[falloff ? kFalloff : kSoftness];
                if (value == 0 || value == field.value)
                    return;
                field = DimPageSwitch{1, static_cast<int16_t>(value)};
                // Only a softness pick refreshes the page; no enabling or visibility depends on
                // the falloff.
                if (!falloff)
                    UpdateControls();
                return;
            }
            case LIGHTPAGE_PROJECTOR_FILE:
                if (pictures_->GetSelFileName(text, LIGHT_IMAGE_SIZE) && !SameFile(text, projectorFile_)) {
                    projectorFile_ = text;
                    projectorFileFlag_ = 1;
                }
                return;
            default:
                return;
        }
    }
    if (event->code == KEL_CHECK_CLICKED) {
        struct Box {
            int32_t id;
            kelCheckBtnControl* box;
            DimPageSwitch* field;
            // Set for the boxes whose state enables other controls. Scattering and shape govern
            // nothing else, so a click on them needs no refresh.
            bool refresh;
        };
        const Box boxes[] = {
            {LIGHTPAGE_ON, on_, &switches_[kOn], true},
            {LIGHTPAGE_SHADOWS, shadows_, &switches_[kShadows], true},
            {LIGHTPAGE_PROJECTOR, projector_, &projectorUse_, true},
            {LIGHTPAGE_SCATTERING, scattering_, &switches_[kScattering], false},
            {LIGHTPAGE_SHAPE, shape_, &switches_[kShape], false},
        };
        for (const Box& b : boxes) {
            if (b.id != controlId)
                continue;
            DimPage_CheckClicked(b.box, b.field, event);
            // Marks the click as the user's change, which Apply looks for. It comes before the
            // refresh, which reads the value only.
            b.field->flag = 1;
            if (b.refresh)
                UpdateControls();
            return;
        }
        return;
    }
    if (event->code == KEL_BTN_PRESSED && controlId == LIGHTPAGE_FLIP) {
        Flip();
        event->result = 1;
    }
}

// The reverse command refreshes the window, which empties and refills this
// page's list: the light to repaint is taken before and drawn only when the
// page holds it again afterwards.
void kelLightEditPage::Flip() {
    if (Objects().empty())
        return;
    EntData* last = Objects().back();
    rev_ReverseCommand();
    // Holds is asked first: the pointer may no longer be in the page's list, and only a light
    // found there is dereferenced.
    if (Holds(last) && last->Flags().DeleteState() == ENT_LIVE)
        last->DrawAs(0);
}

// Puts the user's changes into one light and returns true when at least one value really differed.
// The caller must have recorded undo beforehand, as the light is altered in place.
bool kelLightEditPage::Write(LightClass& light, const LightSpotNumbers& spot, const bool spotChanged[3],
                             bool intensityChanged, double intensity) {
    LightData& d = light.Data();
    bool wrote = false;
    const DimPageSwitch& kind = switches_[kKind];
    // The kind goes first because the IsSpot test further down sees the new one. A point light
    // turned into a spot gets the typed cone in the same pass, while a spot turned into a point
    // light gets no spot numbers.
    if (kind.flag != 0 && kind.value >= 0 && light.Kind() != kind.value) {
        light.SetSubType(static_cast<uint8_t>(kind.value));
        wrote = true;
    }
    if (intensityChanged && NUM_Differ8(d.intensity, intensity)) {
        d.intensity = intensity;
        wrote = true;
    }
    const DimPageSwitch& falloff = switches_[kFalloff];
    // The call stands left of the "or" so that it is made even when wrote is already true; turned
    // round, an earlier change would suppress it.
    if (falloff.flag != 0 && falloff.value != d.falloff)
        wrote = light.SetFalloff(falloff.value) != 0 || wrote;
    int16_t* const fields[] = {&d.on, &d.emitterVisible, &d.shadows, &d.shadowSoftness, &d.scattering};
    // Runs in step with fields above: entry i of one belongs to entry i of the other, so a switch
    // must be added to both at the same place and the loop's count raised.
    const int order[] = {kOn, kShape, kShadows, kSoftness, kScattering};
    for (int i = 0; i < 5; ++i) {
        const DimPageSwitch& s = switches_[order[i]];
        // A switch that is flagged but still holds kVaries leaves each light its own value.
        if (s.flag != 0 && s.value != kVaries && *fields[i] != s.value) {
            *fields[i] = s.value;
            wrote = true;
        }
    }
    if (!IsSpot(light))
        return wrote;
    // These three arrays share the order cone, delta, beam with the spotChanged array that Apply
    // builds.
    double* const numbers[] = {&d.coneAngle, &d.coneDeltaAngle, &d.beamDistribution};
    const double typed[] = {spot.cone, spot.delta, spot.beam};
    for (int i = 0; i < 3; ++i)
        if (spotChanged[i] && NUM_Differ8(*numbers[i], typed[i])) {
            *numbers[i] = typed[i];
            wrote = true;
        }
    if (projectorFileFlag_ == 0 && projectorUse_.flag == 0)
        return wrote;
    // The use switch decides first: with the box cleared, the light loses its file and a picked
    // name is ignored.
    if (projectorUse_.value == 0) {
        if (HasFile(light)) {
            light.SetImageFile("");
            wrote = true;
        }
    } else if ((projectorUse_.value == 1 || HasFile(light)) && projectorFileFlag_ != 0 &&
               !SameFile(d.imageFile, projectorFile_)) {
        light.SetImageFile(projectorFile_.c_str());
        wrote = true;
    }
    return wrote;
}

// Reads the fields once, limits the spot numbers and then writes the same values to each live
// light. With nothing changed it leaves before any undo is recorded.
void kelLightEditPage::Apply() {
    double intensity = 0.0;
    LightSpotNumbers spot;
    const bool intensityChanged = Changed(intensity_, &intensity);
    // All three fields are read, changed or not, because limiting the delta needs the cone's
    // number even when only the delta was typed.
    const bool spotChanged[3] = {Changed(cone_, &spot.cone), Changed(delta_, &spot.delta),
                                 Changed(beam_, &spot.beam)};
    // Limits after the reading and before the loop, so every light gets the same limited numbers.
    // The changed flags stay as they were, so a number the user did not edit is not written.
    spot = LightPage_Limit(spot);
    bool any = intensityChanged || spotChanged[0] || spotChanged[1] || spotChanged[2] ||
               projectorUse_.flag != 0 || projectorFileFlag_ != 0;
    for (const DimPageSwitch& s : switches_)
        any = any || s.flag != 0;
    if (!any)
        return;
    for (EntData* object : LiveObjects()) {
        auto* light = dynamic_cast<LightClass*>(object);
        if (light == nullptr)
            continue;
        // Recorded before Write alters the light, since afterwards the old numbers would be gone.
        // It is done for each light, including one that Write then finds equal.
        light->Undo(UNDO_MISC_DATA, 0);
        // The record's undo keeps the numbers, not the kind, which lives in
        // the entity's header.
        const DimPageSwitch& kind = switches_[kKind];
        // The same test as in Write, so the header is recorded exactly when the kind is about to
        // be replaced.
        if (kind.flag != 0 && kind.value >= 0 && light->Kind() != kind.value)
            light->Undo(UNDO_FLAGS, 0);
        // Linked objects are told only of lights that really changed.
        if (Write(*light, spot, spotChanged, intensityChanged, intensity))
            link_Propagate(1, light);
    }
}

// Returns a page made with new; releasing it is up to the receiver.
kelEntEditCtlPage* entedit_MakeLightPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelLightEditPage(dialog, general);
}

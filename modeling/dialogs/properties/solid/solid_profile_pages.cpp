// The profile feature pages (see solid_profile_pages.h).
#include "modeling/dialogs/properties/solid/solid_profile_pages.h"

#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/properties/solid/solid_slab_page.h"
#include "modeling/dialogs/properties/solid/solid_value_page.h"
#include "modeling/math/num.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/control.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

constexpr int32_t kCutoutPageId = 40, kAddonPageId = 41, kExtrudePageId = 43, kPipePageId = 45;
constexpr uint8_t kExtrusion = 4, kThin = 241, kPipe = 217, kCutout = 218, kAddon = 219;

constexpr uint32_t kTextLength = 236, kTextDraft = 1030, kTextX = 7506, kTextY = 151, kTextZ = 152;
constexpr uint32_t kTextWall = 1054;
constexpr uint32_t kTextSide = 7507;
// The wall's sides: both, one, the other.
constexpr uint32_t kTextSides[] = {7508, 7509, 7510};
constexpr uint32_t kTextOuter = 7511, kTextInner = 7512, kTextPipeWall = 7513;
// The MixedValue mode of plain numbers.
constexpr int16_t kPlainNumbers = 1;
constexpr int16_t kStatusNote = 4;
constexpr uint32_t kTabStop = 0x10000000;
// Shorter than this, a length or a direction is none.
constexpr double kNone = 1e-8;

Pt3D Direction(const SolidClass& s) {
    return Pt3D(s.data.D5, s.data.D6, s.data.D7);
}

// Stored as a unit vector, with no negative zero for a field to show as "-0".
void StoreDirection(SolidClass& s, Pt3D unit) {
    unit.Normalize();
    s.data.D5 = unit.x + 0.0;
    s.data.D6 = unit.y + 0.0;
    s.data.D7 = unit.z + 0.0;
}

Pt3D Unit(Pt3D v) {
    v.Normalize();
    return Pt3D(v.x + 0.0, v.y + 0.0, v.z + 0.0);
}

}  // namespace

// ---- cutout and add-on ----

kelSolDirectedFeaturePage::kelSolDirectedFeaturePage(kelEntEditDlgC* dialog, uint32_t flags, int32_t pageId,
                                                     int32_t firstId, uint8_t subType,
                                                     bool directionAsLengths)
    : kelSolidEditPage(dialog, pageId, flags),
      firstId_(firstId),
      subType_(subType),
      asLengths_(directionAsLengths) {
    const SolidPageField fields[] = {
        {kTextLength, 2, 4, 62, 17, firstId, 67, 1, 195, 24},
        {kTextDraft, 2, 37, 62, 50, firstId + 1, 67, 34, 195, 57},
        {kTextX, 2, 70, 62, 83, firstId + 2, 67, 67, 195, 89},
        {kTextY, 2, 94, 62, 107, firstId + 3, 67, 91, 195, 114},
        {kTextZ, 2, 118, 62, 131, firstId + 4, 67, 115, 195, 138},
    };
    AddFields(fields);
    SolidPage_BindPoint(this, &direction_, asLengths_ ? 0 : kPlainNumbers, firstId + 2, firstId + 3,
                        firstId + 4);
}

kelSolDirectedFeaturePage::~kelSolDirectedFeaturePage() = default;

Pt3D kelSolDirectedFeaturePage::ShownDirection(const SolidClass& s) const {
    return asLengths_ ? Direction(s) : Unit(Direction(s));
}

bool kelSolDirectedFeaturePage::Accept(EntData* object) {
    // One feature only: a second object of any kind hides the page.
    const bool ofKind = Objects().empty() && SolidPage_IsSubType(object, subType_, subType_);
    return AcceptSolid(object, ofKind, [this](SolidClass& s, bool first) {
        length_.Gather(s.data.D1, first);
        angle_.Gather(s.data.D2, first);
        MixedValue_Add(&direction_, ShownDirection(s));
    });
}

void kelSolDirectedFeaturePage::Manage() {
    kelSolidEditPage::Manage();
    ShowValue(firstId_, &length_, SolidValueForm::kLength);
    ShowValue(firstId_ + 1, &angle_, SolidValueForm::kAngle);
    MixedValue_Show(&direction_);
}

void kelSolDirectedFeaturePage::Reset() {
    kelSolidEditPage::Reset();
    length_ = angle_ = SolidPageValue{};
    MixedValue_Clear(&direction_);
}

void kelSolDirectedFeaturePage::Apply() {
    if (LiveObjects().size() != 1)
        return;
    const bool lengthened =
        ReadValue(firstId_, &length_, SolidValueForm::kLength, true, SOLIDPAGE_TEXT_SOLIDS);
    const bool angled = ReadValue(firstId_ + 1, &angle_, SolidValueForm::kAngle, false);
    SolidPagePoint direction;
    direction.Read(&direction_);
    if (direction.changed) {
        const auto* feature = dynamic_cast<const SolidClass*>(LiveObjects()[0]);
        const Pt3D typed = feature != nullptr ? direction.Over(ShownDirection(*feature)) : Pt3D();
        if (typed.Length() < kNone) {
            RefuseValue(SOLIDPAGE_TEXT_NO_DIRECTION, SOLIDPAGE_TEXT_SOLIDS);
            direction.changed = false;
        }
    }
    if (!lengthened && !angled && !direction.changed)
        return;
    WriteSolids([this, direction](SolidClass& s) {
        s.data.D1 = length_.Over(s.data.D1);
        s.data.D2 = angle_.Over(s.data.D2);
        if (direction.changed)
            StoreDirection(s, direction.Over(ShownDirection(s)));
    });
}

kelSolCutoutEditPage::kelSolCutoutEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolDirectedFeaturePage(dialog, flags, kCutoutPageId, CUTOUTPAGE_LENGTH, kCutout, false) {}
kelSolCutoutEditPage::~kelSolCutoutEditPage() = default;
bool kelSolCutoutEditPage::IsCutout(const EntData* object) {
    return SolidPage_IsSubType(object, kCutout, kCutout);
}

kelSolAddonEditPage::kelSolAddonEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolDirectedFeaturePage(dialog, flags, kAddonPageId, ADDONPAGE_LENGTH, kAddon, true) {}
kelSolAddonEditPage::~kelSolAddonEditPage() = default;
bool kelSolAddonEditPage::IsAddon(const EntData* object) {
    return SolidPage_IsSubType(object, kAddon, kAddon);
}

// ---- extrusion ----

namespace {

// What of an extrusion the page edits, by its subtype and method: a plain
// extrusion has a length and a draft, and a direction unless it runs half
// each way along the profile's normal (method 4); one made from typed values
// (method 0) runs along its direction like those of methods 1 to 3. A thin
// extrusion (method 0) has a direction and a wall.
struct ExtrusionParts {
    bool length = false, angle = false, direction = false, wall = false;
};
ExtrusionParts PartsOf(const SolidClass& s) {
    const int16_t method = s.data.S2;
    if (s.IsSubType() == kThin)
        return method == 0 ? ExtrusionParts{true, false, true, true} : ExtrusionParts{};
    if (method >= 0 && method <= 3)
        return {true, true, true, false};
    if (method == 4)
        return {true, true, false, false};
    return {};
}

}  // namespace

kelSolExtrudeEditPage::kelSolExtrudeEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kExtrudePageId, flags) {
    static const SolidPageField kFields[] = {
        {kTextLength, 2, 6, 72, 19, EXTRUDEPAGE_LENGTH, 77, 3, 195, 24},
        {kTextDraft, 2, 32, 72, 45, EXTRUDEPAGE_ANGLE, 77, 29, 195, 50},
        {kTextX, 2, 58, 72, 71, EXTRUDEPAGE_X, 77, 55, 195, 76},
        {kTextY, 2, 80, 72, 93, EXTRUDEPAGE_Y, 77, 77, 195, 98},
        {kTextZ, 2, 102, 72, 115, EXTRUDEPAGE_Z, 77, 99, 195, 120},
        {kTextWall, 2, 128, 72, 141, EXTRUDEPAGE_THICKNESS, 77, 125, 195, 146},
    };
    // Each field's label, shown and hidden with it, comes just before it.
    for (const SolidPageField& f : kFields) {
        AddField(f);
        labels_.push_back(ControlAt(GetControlCount() - 2));
    }
    kelDialog* owner = OwnerDialog();
    sideLabel_ =
        new kelTextControl(owner, -1, 0x4, IString_Text(kTextSide).c_str(), kelRect(2, 154, 72, 167));
    AddControl(sideLabel_, false);
    sideList_ = new kelDropDownControl(owner, EXTRUDEPAGE_SIDE, kTabStop, kelRect(77, 151, 195, 271));
    AddControl(sideList_, false);
    // Item i is side i + 1.
    for (uint32_t text : kTextSides)
        sideList_->AddString(IString_Text(text).c_str());
    SolidPage_BindPoint(this, &direction_, kPlainNumbers, EXTRUDEPAGE_X, EXTRUDEPAGE_Y, EXTRUDEPAGE_Z);
}

kelSolExtrudeEditPage::~kelSolExtrudeEditPage() = default;

bool kelSolExtrudeEditPage::IsExtrusion(const EntData* object) {
    return SolidPage_IsSubType(object, kExtrusion, kExtrusion) || SolidPage_IsSubType(object, kThin, kThin);
}

bool kelSolExtrudeEditPage::Accept(EntData* object) {
    return AcceptSolid(object, IsExtrusion(object), [this](SolidClass& s, bool) {
        const ExtrusionParts parts = PartsOf(s);
        length_.Gather(s.data.D1);
        if (parts.angle)
            angle_.Gather(s.data.D2);
        if (parts.direction)
            MixedValue_Add(&direction_, Unit(Direction(s)));
        if (parts.wall) {
            thickness_.Gather(s.data.D2);
            if (side_ == kNoSide)
                side_ = s.data.S1;
            else if (side_ != s.data.S1)
                side_ = kSidesDiffer;
        }
    });
}

void kelSolExtrudeEditPage::ShowField(kelControl* label, int32_t fieldId, bool shown) {
    for (kelControl* c : {label, FindControl(fieldId)})
        if (c != nullptr)
            c->SetVisible(shown ? 1 : 0);
}

void kelSolExtrudeEditPage::Activate(bool active, bool setFocus) {
    kelSolidEditPage::Activate(active, setFocus);
    if (!active)
        return;
    const bool directed = direction_.count > 0;
    ShowField(labels_[0], EXTRUDEPAGE_LENGTH, length_.seen);
    ShowField(labels_[1], EXTRUDEPAGE_ANGLE, angle_.seen);
    ShowField(labels_[2], EXTRUDEPAGE_X, directed);
    ShowField(labels_[3], EXTRUDEPAGE_Y, directed);
    ShowField(labels_[4], EXTRUDEPAGE_Z, directed);
    ShowField(labels_[5], EXTRUDEPAGE_THICKNESS, thickness_.seen);
    ShowField(sideLabel_, EXTRUDEPAGE_SIDE, thickness_.seen);
}

void kelSolExtrudeEditPage::Manage() {
    kelSolidEditPage::Manage();
    if (length_.seen)
        ShowValue(EXTRUDEPAGE_LENGTH, &length_.v, SolidValueForm::kLength);
    if (angle_.seen)
        ShowValue(EXTRUDEPAGE_ANGLE, &angle_.v, SolidValueForm::kAngle);
    if (thickness_.seen)
        ShowValue(EXTRUDEPAGE_THICKNESS, &thickness_.v, SolidValueForm::kLength);
    MixedValue_Show(&direction_);
    sideList_->SetCurSel(side_ >= 1 && side_ <= 3 ? side_ - 1 : -1);
}

void kelSolExtrudeEditPage::Reset() {
    kelSolidEditPage::Reset();
    length_ = angle_ = thickness_ = Gathered{};
    MixedValue_Clear(&direction_);
    side_ = kNoSide;
    if (sideList_ != nullptr)
        sideList_->SetCurSel(-1);
}

void kelSolExtrudeEditPage::Apply() {
    bool lengthened = ReadValue(EXTRUDEPAGE_LENGTH, &length_.v, SolidValueForm::kLength, false);
    bool turned = false;
    if (lengthened && std::fabs(length_.v.value) < kNone) {
        RefuseValue(EXTRUDEPAGE_TEXT_NO_LENGTH, SOLIDPAGE_TEXT_SOLIDS);
        length_.v.keep = 1;
        lengthened = false;
    } else if (lengthened && length_.v.value < 0.0) {
        length_.v.value = -length_.v.value;
        turned = true;
    }
    const bool angled = ReadValue(EXTRUDEPAGE_ANGLE, &angle_.v, SolidValueForm::kAngle, false);
    if (angled && kelSolSlabEditPage::IsUprightAngle(angle_.v.value)) {
        RefuseValue(EXTRUDEPAGE_TEXT_UPRIGHT, SOLIDPAGE_TEXT_SOLIDS);
        return;
    }
    SolidPagePoint direction;
    direction.Read(&direction_);
    const bool thickened = ReadValue(EXTRUDEPAGE_THICKNESS, &thickness_.v, SolidValueForm::kLength, false);
    int32_t item = -1;
    const bool sided = sideList_->GetCurSel(&item, nullptr, 0) && item >= 0 && item + 1 != side_;
    const int16_t chosen = static_cast<int16_t>(item + 1);
    if (!lengthened && !angled && !direction.changed && !thickened && !sided)
        return;
    noDirection_ = false;
    const int changed = WriteSolids([this, direction, turned, sided, chosen](SolidClass& s) {
        const ExtrusionParts parts = PartsOf(s);
        if (parts.length && length_.v.Changed() && NUM_Differ8(s.data.D1, length_.v.value))
            s.data.D1 = length_.v.value;
        if (parts.angle && angle_.v.Changed() && NUM_Differ8(s.data.D2, angle_.v.value))
            s.data.D2 = angle_.v.value;
        if (parts.direction) {
            Pt3D unit = Unit(Direction(s));
            bool moved = false;
            if (direction.changed) {
                const Pt3D typed = direction.Over(unit);
                if (typed.Length() < kNone) {
                    noDirection_ = true;
                } else if (typed != unit) {
                    unit = typed;
                    moved = true;
                }
            }
            if (turned && length_.v.Changed()) {
                unit = unit * -1.0;
                moved = true;
            }
            if (moved)
                StoreDirection(s, unit);
        }
        if (parts.wall) {
            if (thickness_.v.Changed() && NUM_Differ8(s.data.D2, thickness_.v.value))
                s.data.D2 = thickness_.v.value;
            if (sided && chosen >= 1 && chosen <= 3)
                s.data.S1 = chosen;
        }
    });
    if (noDirection_)
        RefuseValue(SOLIDPAGE_TEXT_NO_DIRECTION, SOLIDPAGE_TEXT_SOLIDS);
    if (turned && changed > 0)
        status_Port().ui_ShowStatus(kStatusNote, 0, IString_Text(EXTRUDEPAGE_TEXT_TURNED).c_str());
}

// ---- pipe ----

kelSolPipeEditPage::kelSolPipeEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kPipePageId, flags) {
    static const SolidPageField kFields[] = {
        {kTextOuter, 2, 4, 62, 17, PIPEPAGE_OUTER, 67, 1, 195, 24},
        {kTextInner, 2, 37, 62, 50, PIPEPAGE_INNER, 67, 34, 195, 57},
        {kTextPipeWall, 2, 62, 62, 75, PIPEPAGE_WALL, 67, 59, 195, 81},
    };
    AddFields(kFields);
}

kelSolPipeEditPage::~kelSolPipeEditPage() = default;

bool kelSolPipeEditPage::IsPipe(const EntData* object) {
    return SolidPage_IsSubType(object, kPipe, kPipe);
}

bool kelSolPipeEditPage::Accept(EntData* object) {
    return AcceptSolid(object, IsPipe(object), [this](SolidClass& s, bool first) {
        outer_.Gather(s.data.D1, first);
        inner_.Gather(s.data.D2, first);
        wall_.Gather(s.data.D1 - s.data.D2, first);
    });
}

void kelSolPipeEditPage::Manage() {
    kelSolidEditPage::Manage();
    ShowValue(PIPEPAGE_OUTER, &outer_, SolidValueForm::kDiameter);
    ShowValue(PIPEPAGE_INNER, &inner_, SolidValueForm::kDiameter);
    ShowValue(PIPEPAGE_WALL, &wall_, SolidValueForm::kLength);
}

void kelSolPipeEditPage::Reset() {
    kelSolidEditPage::Reset();
    outer_ = inner_ = wall_ = SolidPageValue{};
}

void kelSolPipeEditPage::Apply() {
    const bool outer = ReadValue(PIPEPAGE_OUTER, &outer_, SolidValueForm::kDiameter, false);
    const bool inner = ReadValue(PIPEPAGE_INNER, &inner_, SolidValueForm::kDiameter, false);
    const bool wall = ReadValue(PIPEPAGE_WALL, &wall_, SolidValueForm::kLength, false);
    if (!outer && !inner && !wall)
        return;
    // Values no pipe can have end the Apply without a word.
    if ((outer && outer_.value < kNone) || (inner && inner_.value < 0.0) ||
        (outer && inner && inner_.value > outer_.value) || (wall && wall_.value < kNone))
        return;
    WriteSolids([this](SolidClass& s) {
        if (outer_.Changed() && NUM_Differ8(s.data.D1, outer_.value))
            s.data.D1 = outer_.value;
        if (inner_.Changed() && NUM_Differ8(s.data.D2, inner_.value)) {
            // An inner diameter typed decides the hole; not below the outer one, it is ignored.
            if (s.data.D1 > inner_.value && NUM_Differ8(s.data.D1, inner_.value))
                s.data.D2 = inner_.value;
        } else if (wall_.Changed() && NUM_Differ8(s.data.D1 - s.data.D2, wall_.value)) {
            s.data.D2 = wall_.value > s.data.D1 ? 0.0 : s.data.D1 - wall_.value;
        }
    });
}

kelEntEditCtlPage* entedit_MakeCutoutPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolCutoutEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeAddonPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolAddonEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeExtrudePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolExtrudeEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakePipePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolPipeEditPage(dialog, SolidPage_Flags(general));
}

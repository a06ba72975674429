// The rib page (see solid_rib_page.h).
#include "modeling/dialogs/properties/solid/solid_rib_page.h"

#include <string>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int32_t kRibPageId = 92;
constexpr uint8_t kRibSubtype = 227;
constexpr uint32_t kTabStop = 0x10000000u;
constexpr uint32_t kTextThickness = 1054, kTextAngle = 1030, kTextKind = 7714, kTextExtend = 5339;
constexpr uint32_t kTextDirX = 7715, kTextDirY = 151, kTextDirZ = 152;
constexpr uint32_t kTextKinds[] = {5333, 5334, 5335};
constexpr int32_t kTwoThicknessItem = 1;
// What a blank angle field stands for: any typed angle differs from it.
constexpr double kVariesAngle = 9999.99;

bool TwoThicknesses(int16_t kind) {
    return kind == static_cast<int16_t>(RibKind::kTwoThicknesses);
}

}  // namespace

kelSolRibEditPage::kelSolRibEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kRibPageId, flags) {
    kelDialog* d = OwnerDialog();
    const std::string thickness = IString_Text(kTextThickness);
    DimPage_AddStatic(this, 0x4, (thickness + " 1").c_str(), kelRect(2, 4, 69, 17));
    AddControl(new kelEditControl(d, RIBPAGE_THICKNESS, 0, "", kelRect(73, 1, 195, 24)), false);
    DimPage_AddStatic(this, 0x4, (thickness + " 2").c_str(), kelRect(2, 33, 69, 46));
    AddControl(new kelEditControl(d, RIBPAGE_SECOND_THICKNESS, 0, "", kelRect(73, 30, 195, 53)), false);
    AddField({kTextAngle, 2, 62, 69, 75, RIBPAGE_ANGLE, 73, 59, 195, 82});
    DimPage_AddLabel(this, kTextKind, kelRect(2, 91, 69, 104));
    kind_ = new kelDropDownControl(d, RIBPAGE_KIND, kTabStop, kelRect(73, 88, 195, 157));
    AddControl(kind_, false);
    for (uint32_t text : kTextKinds)
        kind_->AddString(IString_Text(text).c_str());
    extend_ = new kelCheckBtnControl(d, RIBPAGE_EXTEND, kTabStop, IString_Text(kTextExtend).c_str(),
                                     kelRect(73, 113, 195, 136));
    AddControl(extend_, false);
    static const SolidPageField kRibDirectionRows[] = {
        {kTextDirX, 2, 141, 69, 154, RIBPAGE_DIR_X, 73, 138, 195, 161},
        {kTextDirY, 2, 166, 69, 179, RIBPAGE_DIR_Y, 73, 163, 195, 186},
        {kTextDirZ, 2, 191, 69, 204, RIBPAGE_DIR_Z, 73, 188, 195, 211},
    };
    AddFields(kRibDirectionRows);
}

kelSolRibEditPage::~kelSolRibEditPage() = default;

bool kelSolRibEditPage::IsRib(const EntData* object) {
    return SolidPage_IsSubType(object, kRibSubtype, kRibSubtype);
}

bool kelSolRibEditPage::Accept(EntData* object) {
    return AcceptSolid(object, IsRib(object), [this](SolidClass& s, bool first) {
        const bool two = TwoThicknesses(s.data.S1);
        thickness_.Gather(s.data.D1, first);
        // A rib of another kind would take its first thickness as its second.
        second_.Gather(two ? s.data.D2 : s.data.D1, first);
        angle_.Gather(two ? s.data.D3 : s.data.D2, first);
        direction_[0].Gather(s.data.XAxis.x, first);
        direction_[1].Gather(s.data.XAxis.y, first);
        direction_[2].Gather(s.data.XAxis.z, first);
        // The kind and the switch show the last rib taken.
        const int16_t kind = s.data.S1;
        kindAtGather_ = kind >= 1 && kind <= 3 ? kind - 1 : -1;
        extendAtGather_ = s.data.S3 == 1 ? 1 : 0;
    });
}

void kelSolRibEditPage::Manage() {
    kelSolidEditPage::Manage();
    ShowValue(RIBPAGE_THICKNESS, &thickness_, SolidValueForm::kLength);
    ShowValue(RIBPAGE_SECOND_THICKNESS, &second_, SolidValueForm::kLength);
    ShowValue(RIBPAGE_ANGLE, &angle_, SolidValueForm::kAngle, kVariesAngle);
    const int32_t ids[3] = {RIBPAGE_DIR_X, RIBPAGE_DIR_Y, RIBPAGE_DIR_Z};
    for (int i = 0; i < 3; ++i)
        ShowValue(ids[i], &direction_[i], SolidValueForm::kRatio);
    if (kindAtGather_ >= 0)
        kind_->SetCurSel(kindAtGather_);
    else
        kind_->SelectString(nullptr);
    extend_->SetCheck(static_cast<int16_t>(extendAtGather_));
    OwnerDialog()->EnableItem(RIBPAGE_SECOND_THICKNESS, kindAtGather_ == kTwoThicknessItem);
}

void kelSolRibEditPage::Reset() {
    kelSolidEditPage::Reset();
    thickness_ = second_ = angle_ = SolidPageValue{};
    for (SolidPageValue& v : direction_)
        v = SolidPageValue{};
    kindAtGather_ = -1;
    extendAtGather_ = 0;
}

void kelSolRibEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event != nullptr && controlId == RIBPAGE_KIND && event->code == KEL_LIST_SELCHANGE) {
        OnKindChanged();
        event->result = 1;
    }
}

void kelSolRibEditPage::OnKindChanged() {
    int32_t item = -1;
    if (!kind_->GetCurSel(&item, nullptr, 0) || item < 0 || item > 2)
        return;
    OwnerDialog()->EnableItem(RIBPAGE_SECOND_THICKNESS, item == kTwoThicknessItem);
}

void kelSolRibEditPage::Apply() {
    bool changed = ReadValue(RIBPAGE_THICKNESS, &thickness_, SolidValueForm::kLength);
    // The second thickness is read only where it is open (kind 2 chosen).
    int32_t item = -1;
    if (!kind_->GetCurSel(&item, nullptr, 0))
        item = -1;
    if (item == kTwoThicknessItem)
        changed |= ReadValue(RIBPAGE_SECOND_THICKNESS, &second_, SolidValueForm::kLength);
    else
        second_.keep = 1;
    changed |= ReadValue(RIBPAGE_ANGLE, &angle_, SolidValueForm::kAngle, false);
    const int32_t ids[3] = {RIBPAGE_DIR_X, RIBPAGE_DIR_Y, RIBPAGE_DIR_Z};
    for (int i = 0; i < 3; ++i)
        changed |= ReadValue(ids[i], &direction_[i], SolidValueForm::kRatio, false);
    const bool kindChanged = item >= 0 && item <= 2 && item != kindAtGather_;
    const int16_t newKind = static_cast<int16_t>(item + 1);
    const int16_t extend = extend_->IsChecked() ? 1 : 0;
    const bool extendChanged = extend != extendAtGather_;
    if (!changed && !kindChanged && !extendChanged)
        return;
    WriteSolids([&](SolidClass& s) {
        SolidData& d = s.data;
        d.D1 = thickness_.Over(d.D1);
        if (kindChanged && d.S1 != newKind) {
            const double angle = TwoThicknesses(d.S1) ? d.D3 : d.D2;
            if (TwoThicknesses(newKind)) {
                d.D2 = d.D1;
                d.D3 = angle;
            } else {
                d.D2 = angle;
            }
            d.S1 = newKind;
        }
        if (extendChanged)
            d.S3 = extend;
        if (TwoThicknesses(d.S1)) {
            d.D2 = second_.Over(d.D2);
            d.D3 = angle_.Over(d.D3);
        } else {
            d.D2 = angle_.Over(d.D2);
        }
        d.XAxis =
            Pt3D(direction_[0].Over(d.XAxis.x), direction_[1].Over(d.XAxis.y), direction_[2].Over(d.XAxis.z));
    });
}

kelEntEditCtlPage* entedit_MakeRibPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolRibEditPage(dialog, SolidPage_Flags(general));
}

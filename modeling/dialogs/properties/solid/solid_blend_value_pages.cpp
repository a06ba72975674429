// The two-value and one-value blend pages (see solid_blend_value_pages.h).
#include "modeling/dialogs/properties/solid/solid_blend_value_pages.h"

#include <vector>

#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/math/num.h"

namespace {

constexpr int32_t kTwoValuePageId = 57;
constexpr int32_t kOneValuePageId = 58;
constexpr int32_t kTwoValueKind = 0x100;
constexpr int32_t kOneValueKinds[] = {0x100004, 0x100008, 0x100010, 0x100020, 0x100040, 0x300008};

int32_t BlendKind(const EntData* object) {
    const auto* solid =
        object != nullptr && object->Type() == ENT_SOLID ? dynamic_cast<const SolidClass*>(object) : nullptr;
    return solid != nullptr ? Solid_GetBlendKind(*solid, nullptr, nullptr) : 0;
}

const BlendEdgeRec* FirstRecord(const SolidClass& s) {
    return s.data.BlendEdges && !s.data.BlendEdges->empty() ? &s.data.BlendEdges->front() : nullptr;
}

}  // namespace

kelSolBlend2ValueEditPage::kelSolBlend2ValueEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kTwoValuePageId, flags) {
    static const SolidPageField kFields[] = {
        {BLENDVALUE_TEXT_FIRST, 8, 21, 61, 37, BLEND2PAGE_FIRST, 74, 18, 190, 41},
        {BLENDVALUE_TEXT_SECOND, 8, 47, 61, 63, BLEND2PAGE_SECOND, 74, 44, 190, 67},
    };
    AddFields(kFields);
}

kelSolBlend2ValueEditPage::~kelSolBlend2ValueEditPage() = default;

bool kelSolBlend2ValueEditPage::IsTwoValueBlend(const EntData* object) {
    return BlendKind(object) == kTwoValueKind;
}

bool kelSolBlend2ValueEditPage::Accept(EntData* object) {
    // A feature without edge records is left out without hiding the page.
    if (object != nullptr && IsAccepting() && IsTwoValueBlend(object) &&
        FirstRecord(*static_cast<const SolidClass*>(object)) == nullptr)
        return IsAccepting();
    return AcceptSolid(object, IsTwoValueBlend(object), [this](SolidClass& s, bool first) {
        const BlendEdgeRec* r = FirstRecord(s);
        first_.Gather(r->Value1, first);
        second_.Gather(r->Value2, first);
    });
}

void kelSolBlend2ValueEditPage::Manage() {
    kelSolidEditPage::Manage();
    ShowValue(BLEND2PAGE_FIRST, &first_, SolidValueForm::kLength);
    ShowValue(BLEND2PAGE_SECOND, &second_, SolidValueForm::kLength);
}

void kelSolBlend2ValueEditPage::Reset() {
    kelSolidEditPage::Reset();
    first_ = second_ = SolidPageValue{};
}

void kelSolBlend2ValueEditPage::Apply() {
    const bool one = ReadValue(BLEND2PAGE_FIRST, &first_, SolidValueForm::kLength, false);
    const bool two = ReadValue(BLEND2PAGE_SECOND, &second_, SolidValueForm::kLength, false);
    if (!one && !two)
        return;
    WriteSolids([this, one, two](SolidClass& s) {
        bool changed = false;
        if (one && NUM_Differ8(s.data.D1, first_.value)) {
            s.data.D1 = first_.value;
            changed = true;
        }
        if (two && NUM_Differ8(s.data.D2, second_.value)) {
            s.data.D2 = second_.value;
            changed = true;
        }
        if (!changed || !s.data.BlendEdges)
            return;
        auto& blend = static_cast<BlendSolidClass&>(s);
        std::vector<int32_t> edges;
        for (const BlendEdgeRec& r : *s.data.BlendEdges)
            edges.push_back(r.EdgeId);
        for (int32_t edge : edges) {
            int32_t ref3 = -1, ref4 = -1;
            double v1 = 0.0, v2 = 0.0;
            int16_t kind = 0;
            if (!blend.GetEdgeBlend2(edge, &ref3, &ref4, &v1, &v2, &kind))
                continue;
            blend.SetEdgeBlend2(edge, ref3, ref4, one ? s.data.D1 : v1, two ? s.data.D2 : v2, kind);
        }
    });
}

kelSolBlend1ValueEditPage::kelSolBlend1ValueEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kOneValuePageId, flags) {
    static const SolidPageField kFields[] = {
        {BLENDVALUE_TEXT_FIRST, 8, 21, 61, 37, BLEND1PAGE_VALUE, 74, 18, 190, 41},
    };
    AddFields(kFields);
}

kelSolBlend1ValueEditPage::~kelSolBlend1ValueEditPage() = default;

bool kelSolBlend1ValueEditPage::IsOneValueBlend(const EntData* object) {
    const int32_t kind = BlendKind(object);
    for (int32_t k : kOneValueKinds)
        if (kind == k)
            return true;
    return false;
}

bool kelSolBlend1ValueEditPage::Accept(EntData* object) {
    return AcceptSolid(object, IsOneValueBlend(object),
                       [this](SolidClass& s, bool first) { value_.Gather(s.data.D1, first); });
}

void kelSolBlend1ValueEditPage::Manage() {
    kelSolidEditPage::Manage();
    ShowValue(BLEND1PAGE_VALUE, &value_, SolidValueForm::kLength);
}

void kelSolBlend1ValueEditPage::Reset() {
    kelSolidEditPage::Reset();
    value_ = SolidPageValue{};
}

void kelSolBlend1ValueEditPage::Apply() {
    if (!ReadValue(BLEND1PAGE_VALUE, &value_, SolidValueForm::kLength, false))
        return;
    WriteSolids([this](SolidClass& s) { s.data.D1 = value_.value; });
}

kelEntEditCtlPage* entedit_MakeBlend2ValuePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolBlend2ValueEditPage(dialog, SolidPage_Flags(general));
}

kelEntEditCtlPage* entedit_MakeBlend1ValuePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolBlend1ValueEditPage(dialog, SolidPage_Flags(general));
}

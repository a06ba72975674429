// The solid pages of plain values (see solid_value_page.h).
#include "modeling/dialogs/properties/solid/solid_value_page.h"

#include <cmath>
#include <limits>

#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/math/num.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

// What the base shows and reads for a row's form (a count reads as a plain number).
SolidValueForm BaseForm(SolidRowForm form) {
    switch (form) {
        case SolidRowForm::kLength:
            return SolidValueForm::kLength;
        case SolidRowForm::kDiameter:
            return SolidValueForm::kDiameter;
        case SolidRowForm::kAngle:
            return SolidValueForm::kAngle;
        case SolidRowForm::kPlain:
        case SolidRowForm::kCount:
            break;
    }
    return SolidValueForm::kRatio;
}

// Only the member pointer that fits the row's form is set; the other stays null and must not be
// followed. A 16-bit count converts to double exactly, so one value type serves both kinds of row.
double Own(const SolidClass& s, const SolidValueRow& row) {
    return row.form == SolidRowForm::kCount ? static_cast<double>(s.data.*row.count) : s.data.*row.value;
}

}  // namespace

bool SolidValuePage_IsKind(const SolidValuePageTable& table, const EntData* object) {
    return SolidPage_IsSubType(object, table.firstSubType, table.lastSubType);
}

// The page keeps a reference to the table, not a copy, so the table and its rows must outlive the
// page. Entry i of values_ belongs to row i throughout.
kelSolidValuePage::kelSolidValuePage(kelEntEditDlgC* dialog, uint32_t flags, const SolidValuePageTable& table)
    : kelSolidEditPage(dialog, table.pageId, flags), table_(table), values_(table.rowCount) {
    for (std::size_t i = 0; i < table_.rowCount; ++i)
        AddField(table_.rows[i].field);
}

kelSolidValuePage::~kelSolidValuePage() = default;

bool kelSolidValuePage::OfKind(const EntData* object) const {
    return SolidValuePage_IsKind(table_, object);
}

bool kelSolidValuePage::Accept(EntData* object) {
    return AcceptSolid(object, OfKind(object), [this](SolidClass& s, bool first) {
        for (std::size_t i = 0; i < table_.rowCount; ++i)
            values_[i].Gather(Own(s, table_.rows[i]), first);
    });
}

void kelSolidValuePage::Manage() {
    kelSolidEditPage::Manage();
    for (std::size_t i = 0; i < table_.rowCount; ++i) {
        const SolidValueRow& row = table_.rows[i];
        SolidPageValue& v = values_[i];
        // A count the solids share is shown as an integer; the cast is exact because the value
        // came from a 16-bit field. Where the solids differ, the row falls through to ShowValue,
        // which leaves it blank.
        if (row.form == SolidRowForm::kCount && v.varies == 0) {
            OwnerDialog()->SetItemLong(row.field.id, static_cast<int32_t>(v.value));
            continue;
        }
        ShowValue(row.field.id, &v, BaseForm(row.form));
    }
}

void kelSolidValuePage::Reset() {
    kelSolidEditPage::Reset();
    for (SolidPageValue& v : values_)
        v = SolidPageValue{};
}

// Returns true only for a row that Apply should write. A refusal sets keep again, so Changed() is
// false for that row while the other rows can still be written.
bool kelSolidValuePage::ReadRow(std::size_t i) {
    const SolidValueRow& row = table_.rows[i];
    SolidPageValue* v = &values_[i];
    if (!ReadValue(row.field.id, v, BaseForm(row.form), false))
        return false;
    if (row.form == SolidRowForm::kCount) {
        // Read wide and truncated toward zero; what a 16-bit field cannot
        // hold is refused instead of wrapping round.
        const double whole = std::trunc(v->value);
        // The test works on the truncated number: 32767.9 becomes 32767 and passes, 32768 is
        // refused. The narrowing cast in Apply relies on this range.
        if (whole < std::numeric_limits<int16_t>::min() || whole > std::numeric_limits<int16_t>::max()) {
            RefuseValue(SOLIDPAGE_TEXT_BAD_COUNT, SOLIDPAGE_TEXT_SOLIDS);
            v->keep = 1;
            return false;
        }
        v->value = whole;
    }
    // CheckRow sees a count after truncation, 12 for a typed 12.7. An override that refuses must
    // give its own message, since only the flag is restored here.
    if (!CheckRow(i, v)) {
        v->keep = 1;
        return false;
    }
    return true;
}

void kelSolidValuePage::Apply() {
    bool any = false;
    // ReadRow stands first in the expression so that each row is read; with the operands swapped,
    // the first changed row would cut off reading the rest.
    for (std::size_t i = 0; i < table_.rowCount; ++i)
        any = ReadRow(i) || any;
    if (!any)
        return;
    const bool always = table_.write == SolidRowWrite::kAlways;
    WriteSolids([this, always](SolidClass& s) {
        for (std::size_t i = 0; i < table_.rowCount; ++i) {
            const SolidValueRow& row = table_.rows[i];
            const SolidPageValue& v = values_[i];
            if (!v.Changed())
                continue;
            if (row.form == SolidRowForm::kCount) {
                int16_t& own = s.data.*row.count;
                const auto typed = static_cast<int16_t>(v.value);
                if (always || own != typed)
                    own = typed;
            } else {
                double& own = s.data.*row.value;
                // In compare-first mode a typed 5.000000001 leaves a stored 5 alone, as the
                // difference is below 1e-8.
                if (always || NUM_Differ8(own, v.value))
                    own = v.value;
            }
        }
        // Runs for each solid handed to this callback, even if no row altered it, and after the
        // rows, so an override finds the new values in place.
        WriteMore(s);
    });
    // Solids that held the values already are rebuilt too.
    if (table_.mark == SolidRowMark::kEvery)
        for (EntData* object : LiveObjects())
            link_Propagate(1, object);
}

// The feature-control dialog's coded drop-down lists (see gdt_dropdowns.h).
#include "modeling/dialogs/drafting/gdt_dropdowns.h"

#include <utility>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/dimensions/gdt_frame.h"

namespace {

// Builds drop-down lists in which the row number is the stored value: row 0 is blank and the codes
// follow from row 1. The derived classes supply only a table of symbols or text ids, so the order
// of a table defines the values saved in records. SetValue remembers the value given and the row
// shown for it, and GetValue compares against that row to tell a changed list from an untouched
// one.
constexpr int16_t kSymbolSize = 18;
constexpr int16_t kSymbolStyle = 1;

}  // namespace

// With a count of 3, value 2 gives row 2, while -1, 0 and 4 all give the blank row 0.
int32_t gdt_EntryOfValue(int32_t value, int32_t count) {
    return value >= 1 && value <= count ? value : 0;
}

// The blank row reads as -1, so a given 0 would not survive the round trip by itself; GetValue
// covers that case.
int32_t gdt_ValueOfEntry(int32_t entry) {
    return entry <= 0 ? -1 : entry;
}

// The base is initialised before the members, so the empty() tests see the tables before they are
// moved from. A list without symbols passes no font.
GdtCodedDropDown::GdtCodedDropDown(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect,
                                   std::vector<int> symbols, std::vector<uint32_t> texts)
    : kelDropDownControl(dialog, id, flags, rect, symbols.empty() ? nullptr : gdt_GetFontName(nullptr, 0),
                         symbols.empty() ? int16_t{0} : kSymbolSize,
                         symbols.empty() ? int16_t{0} : kSymbolStyle),
      symbols_(std::move(symbols)),
      texts_(std::move(texts)) {
    Fill();
}

GdtCodedDropDown::~GdtCodedDropDown() = default;

void GdtCodedDropDown::Fill() {
    // Without a window nothing is added and the flag stays clear, so SetValue can try again later;
    // once filled, rows are never added twice.
    if (filled_ || GetHwnd() == nullptr)
        return;
    filled_ = true;
    AddString("");
    for (int symbol : symbols_) {
        const char* text = gdt_SymbolText(symbol);
        // A symbol without text still takes a row, which keeps the later rows on their values.
        AddString(text != nullptr ? text : "");
    }
    for (uint32_t text : texts_)
        AddString(IString_Text(text).c_str());
    SetCurSel(0);
}

void GdtCodedDropDown::SetValue(int32_t value) {
    Fill();
    given_ = value;
    shownEntry_ = gdt_EntryOfValue(value, CodeCount());
    // If the row cannot be selected, the blank one is shown and remembered, but the given value is
    // kept.
    if (!SetCurSel(shownEntry_)) {
        shownEntry_ = 0;
        SetCurSel(0);
    }
}

int32_t GdtCodedDropDown::GetValue() {
    int32_t entry = 0;
    if (!GetCurSel(&entry, nullptr, 0))
        entry = 0;
    // An untouched list keeps the value it was given, even one no entry shows.
    if (entry == shownEntry_)
        return given_;
    return gdt_ValueOfEntry(entry);
}

// Symbol 20 is stored as 1 and symbol 33 as 14.
DDGeomCharac::DDGeomCharac(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect)
    : GdtCodedDropDown(dialog, id, flags, rect, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33}) {}
DDGeomCharac::~DDGeomCharac() = default;

DDTolShape::DDTolShape(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect)
    : GdtCodedDropDown(dialog, id, flags, rect, {GDT_SYM_DIAMETER}) {}
DDTolShape::~DDTolShape() = default;

DDTolModMatCond::DDTolModMatCond(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect)
    : GdtCodedDropDown(dialog, id, flags, rect, {GDT_SYM_MAXMC, GDT_SYM_LEASTMC, GDT_SYM_RFS}) {}
DDTolModMatCond::~DDTolModMatCond() = default;

DDTolModOther::DDTolModOther(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect)
    : GdtCodedDropDown(dialog, id, flags, rect, {GDT_SYM_FREESTATE, GDT_SYM_STATTOL, GDT_SYM_TANGENT}) {}
DDTolModOther::~DDTolModOther() = default;

DDProjTolZone::DDProjTolZone(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect)
    : GdtCodedDropDown(dialog, id, flags, rect, {GDT_SYM_PROJZONE}) {}
DDProjTolZone::~DDProjTolZone() = default;

// Symbols are out of numeric order on purpose of position: 3 is value 1, 34 is value 6 and 35 is
// value 11. Inserting one in the middle would shift the meaning of saved values.
DDFeature::DDFeature(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect)
    : GdtCodedDropDown(dialog, id, flags, rect, {3, 6, 8, 4, 7, 34, 2, 19, 18, 36, 35}) {}
DDFeature::~DDFeature() = default;

// Text rows only, with values 1 to 4.
DDMinMaxAvg::DDMinMaxAvg(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect)
    : GdtCodedDropDown(dialog, id, flags, rect, {}, {3699, 3700, 3701, 4620}) {}
DDMinMaxAvg::~DDMinMaxAvg() = default;

// Its two rows carry the same values as the first two of DDTolModOther.
DDTolType::DDTolType(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect)
    : GdtCodedDropDown(dialog, id, flags, rect, {GDT_SYM_FREESTATE, GDT_SYM_STATTOL}) {}
DDTolType::~DDTolType() = default;

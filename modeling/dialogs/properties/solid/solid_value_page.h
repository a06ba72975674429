// The solid pages whose fields are plain values of the solid's parameter
// block: a page is one table of rows, each a labelled field bound to one
// field of SolidData and the form it is shown in, and the page's rules for
// writing (compare first or write always) and for marking the solids for
// regeneration (only those written, or every solid the page holds).
//
// Gathering, showing and reading back follow the solid page base: a field is
// blank where the solids differ and then takes any number typed into it; a
// field showing a value takes only a number that differs from it as shown.
// A count is shown as a whole number and read wide: what is typed is
// truncated toward zero, and a number outside the 16-bit range is refused
// with a message rather than wrapped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "modeling/dialogs/properties/solid/solid_page.h"

struct SolidData;

// Refusals of a count too large for the solid to keep, and of a direction of
// no length.
inline constexpr uint32_t SOLIDPAGE_TEXT_BAD_COUNT = 7519;
inline constexpr uint32_t SOLIDPAGE_TEXT_NO_DIRECTION = 7520;
// The title of the solid tools' messages.
inline constexpr uint32_t SOLIDPAGE_TEXT_SOLIDS = 1038;

// How a row shows its value.
enum class SolidRowForm : uint8_t {
    kLength,    // in the display unit
    kDiameter,  // a radius, doubled, in the display unit
    kAngle,     // degrees in the user's angle format
    kPlain,     // as stored (degrees shown as a plain number too)
    kCount,     // a 16-bit whole number
};

// Whether a changed value is written only to solids whose own value differs
// from it by 1e-8 or more, or to every solid.
enum class SolidRowWrite : uint8_t { kWhenDiffers, kAlways };
// Whether only the solids written are marked for regeneration, or every
// solid the page holds.
enum class SolidRowMark : uint8_t { kWritten, kEvery };

struct SolidValueRow {
    SolidPageField field;
    SolidRowForm form;
    double SolidData::*value = nullptr;   // the field of every form but kCount
    int16_t SolidData::*count = nullptr;  // the field of a kCount row
};

struct SolidValuePageTable {
    int32_t pageId;
    uint8_t firstSubType, lastSubType;
    const SolidValueRow* rows;
    std::size_t rowCount;
    SolidRowWrite write;
    SolidRowMark mark;
};

template <std::size_t N>
constexpr SolidValuePageTable SolidValueTable(int32_t pageId, uint8_t firstSubType, uint8_t lastSubType,
                                              const SolidValueRow (&rows)[N], SolidRowWrite write,
                                              SolidRowMark mark) {
    return {pageId, firstSubType, lastSubType, rows, N, write, mark};
}

class kelSolidValuePage : public kelSolidEditPage {
  public:
    kelSolidValuePage(kelEntEditDlgC* dialog, uint32_t flags, const SolidValuePageTable& table);
    ~kelSolidValuePage() override;

    // A solid of one of the table's subtypes.
    bool OfKind(const EntData* object) const;
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  protected:
    // A value read back that the page may still refuse (its keep flag set
    // again, after a message): true to write it.
    virtual bool CheckRow(std::size_t /*row*/, SolidPageValue* /*v*/) { return true; }
    // After the rows were written into the solid: what the page writes besides.
    virtual void WriteMore(SolidClass& /*solid*/) const {}
    const SolidValuePageTable& Table() const { return table_; }
    const SolidPageValue& Value(std::size_t row) const { return values_[row]; }

  private:
    bool ReadRow(std::size_t row);

    const SolidValuePageTable& table_;
    std::vector<SolidPageValue> values_;
};

// The kind test of a page table.
bool SolidValuePage_IsKind(const SolidValuePageTable& table, const EntData* object);

// What the Mass Properties dialog works on, apart from its window: the rows of
// the given solids (a total row first when there are several), the material
// database, the display unit and the grams-or-ounces choice with the unit
// texts they give; writing the densities and materials back as one undoable
// command; and the report file of every row.
//
// The report is plain text with LF line ends, its numbers always with a
// decimal point whatever the user's locale. One block per row, the total
// first: 59 hyphens, the heading with the row's name, 59 hyphens, then the
// labelled values ("%*.*s:%12.5lf %s"), the labels right-aligned in the width
// of the longest label plus 3; two empty lines, after the centre of mass and
// after the products, and a total's block ends with them. A mass line ends with "  @ <density> <unit>
// [category] name" when the row has one known material and a density above 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/dialogs/analysis/massprop.h"
#include "modeling/dialogs/analysis/materialdb.h"

class EntData;

// The report files' type in the save request (log files).
inline constexpr short MASSPROP_REPORT_FILE_TYPE = 30;

class kelMassProp3DDlgC {
  public:
    // Rows for the solids, computed at once; the materials from the user's
    // file (a message when it is damaged). The unit is the document's.
    explicit kelMassProp3DDlgC(const std::vector<EntData*>& solids);
    ~kelMassProp3DDlgC();
    kelMassProp3DDlgC(const kelMassProp3DDlgC&) = delete;
    kelMassProp3DDlgC& operator=(const kelMassProp3DDlgC&) = delete;

    int32_t RowCount() const { return rows_.GetCount(); }
    MassPropNode* Row(int32_t i) const { return rows_.GetAt(i); }
    kelMaterialDB& Materials() { return *materials_; }

    int16_t GetUnit() const { return unit_; }
    void SetUnit(int16_t unit);
    bool GetGramsOunces() const { return gramsOunces_ != 0; }
    void SetGramsOunces(bool on) { gramsOunces_ = on ? 1 : 0; }

    // 1, or with grams or ounces 1000 (metric unit) or 16.
    double MassFactor() const;
    std::string MassUnitName() const;
    std::string DensityUnitName() const;
    std::string InertiaUnitName() const;

    // Writes every changed solid row's density and material to its root solid
    // in one undo command; false, and no command, when no row changed.
    bool ApplyRows();

    // Asks for a report file and writes it; false when the user cancels or
    // the file cannot be written.
    bool SaveReport();
    // Writes every row's block to the file at the path; false when it cannot
    // be written.
    bool WriteReport(const std::string& path);
    // One row's block.
    void WriteRowReport(std::FILE* stream, const MassPropNode& row);

  private:
    std::unique_ptr<kelMaterialDB> materials_;
    kelPtrList<MassPropNode> rows_;
    int16_t unit_ = 1;
    int16_t gramsOunces_ = 0;
};

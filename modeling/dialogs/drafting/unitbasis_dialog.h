// The Unit Basis dialog (kelUnitBasisDlgC): whether a row's tolerance holds
// for the whole feature, per unit length or per unit area, and the lengths it
// is based on, shown and read in the document's unit. It edits a copy and
// writes the entry back only on OK, which is enabled exactly while every
// length the kind uses reads as a number.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/dimensions/gdt_frame.h"
#include "modeling/ui/dialog/dialog.h"

class kelEditControl;
class kelRadioBtnControl;

inline constexpr int32_t UNITBASIS_NONE = 102;
inline constexpr int32_t UNITBASIS_LENGTH = 103;
inline constexpr int32_t UNITBASIS_AREA = 104;
inline constexpr int32_t UNITBASIS_TOLERANCE = 105;
inline constexpr int32_t UNITBASIS_SLASH = 106;
inline constexpr int32_t UNITBASIS_LENGTH1 = 107;
inline constexpr int32_t UNITBASIS_TIMES = 108;
inline constexpr int32_t UNITBASIS_LENGTH2 = 109;
inline constexpr int32_t UNITBASIS_OK = 97;
inline constexpr int32_t UNITBASIS_CANCEL = 99;

class kelUnitBasisDlgC : public kelDialog {
  public:
    // tolerance: the row's tolerance as typed (document unit), only shown;
    // entry: the row's unit basis (not owned).
    kelUnitBasisDlgC(kelUserObj* owner, double tolerance, GdtUnitBasis* entry, int32_t helpValue,
                     uint32_t flags);
    ~kelUnitBasisDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    void ShowFields();
    // Reads the used fields into the working entry; OK follows the result.
    void ReadFields();

    const GdtUnitBasis& Working() const { return working_; }

  private:
    void FocusField(kelEditControl* field);

    kelRadioBtnControl* kinds_[3] = {};
    kelEditControl* length1_ = nullptr;
    kelEditControl* length2_ = nullptr;
    double tolerance_;
    GdtUnitBasis* entry_;
    GdtUnitBasis working_;
};

// The Datum Reference dialog (kelDatumRefDlgC): the three datum references
// of one tolerance row, each empty, one datum or a common pair (A-B), with
// the letters and material condition of each datum. It edits a copy and
// writes the three entries back only on OK, which stays disabled while a
// used entry (up to the first empty one) holds letters outside the datum
// set (gdt_IsDatumText). The close box cancels; there is no Cancel button.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/dimensions/gdt_frame.h"
#include "modeling/ui/dialog/dialog.h"

class DDTolModMatCond;
class kelEditControl;
class kelRadioBtnControl;

inline constexpr int32_t DATUMREF_FIRST = 102;
inline constexpr int32_t DATUMREF_SECOND = 103;
inline constexpr int32_t DATUMREF_THIRD = 104;
inline constexpr int32_t DATUMREF_KIND_NONE = 106;
inline constexpr int32_t DATUMREF_KIND_ONE = 107;
inline constexpr int32_t DATUMREF_KIND_PAIR = 108;
inline constexpr int32_t DATUMREF_LETTERS1 = 109;
inline constexpr int32_t DATUMREF_COND1 = 110;
inline constexpr int32_t DATUMREF_DASH = 111;
inline constexpr int32_t DATUMREF_LETTERS2 = 112;
inline constexpr int32_t DATUMREF_COND2 = 113;
inline constexpr int32_t DATUMREF_OK = 97;

class kelDatumRefDlgC : public kelDialog {
  public:
    // entries: the first of three consecutive references (not owned).
    kelDatumRefDlgC(kelUserObj* owner, GdtDatumRef* entries, int32_t helpValue, uint32_t flags);
    ~kelDatumRefDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    void ShowKind();
    void ShowFields();
    void UpdateOkButton();

    const GdtDatumRef& Working(int i) const { return working_[i]; }
    int16_t Current() const { return current_; }

  private:
    kelRadioBtnControl* refs_[3] = {};
    kelRadioBtnControl* kinds_[3] = {};
    kelEditControl* letters1_ = nullptr;
    DDTolModMatCond* cond1_ = nullptr;
    kelEditControl* letters2_ = nullptr;
    DDTolModMatCond* cond2_ = nullptr;
    GdtDatumRef* entries_;
    GdtDatumRef working_[3];
    int16_t current_ = 0;
};

// The "Object Counts" dialog (kelObjectCountDlgC): how many entities of each
// kind the model holds and what their display data costs in memory, for one
// of five selections of the model list chosen in a drop-down list. Each
// selection is counted with one walk of the model the first time it is shown
// and kept for the rest of the opening. The last selection is remembered
// under "CntMode" in the dialog settings file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"

class EntData;
class kelControl;
class kelDropDownControl;

// Control ids.
inline constexpr int32_t OBJCOUNT_MODES = 101;
inline constexpr int32_t OBJCOUNT_FIRST_LABEL = 103;  // row k: label 103 + 2k, count 104 + 2k
inline constexpr int32_t OBJCOUNT_FREE_MEMORY = 144;
inline constexpr int32_t OBJCOUNT_FACET_MEMORY = 146;
inline constexpr int32_t OBJCOUNT_POINT_MEMORY = 148;

inline constexpr int32_t OBJCOUNT_ROWS = 19;
inline constexpr int32_t OBJCOUNT_MODE_COUNT = 5;

// The row of an entity type code among the 19 category rows; -1 for a code
// that no row counts.
int32_t objcount_Category(int32_t typeCode);

// A memory figure as the dialog shows it: "%5.1f" of the value with its unit
// (Bytes below 1 K, K below 2 M, M below 2 G, else G), then the item count in
// parentheses when it is above 0.
std::string objcount_BytesText(int64_t bytes, int64_t items);
// Sets the control's text to objcount_BytesText.
void objcount_SetBytesText(kelControl* control, int64_t bytes, int64_t items);

// The counts of one selection. Byte figures are 64-bit, so that a large
// model's display memory or the machine's free memory never wraps.
struct ObjectCountRow {
    bool counted = false;
    std::array<int64_t, OBJCOUNT_ROWS> categories{};
    int64_t freeMemory = 0;
    int64_t facetBytes = 0;
    int64_t pointBytes = 0;
    int64_t facets = 0;
    int64_t points = 0;
};

// Adds the display points of every curve of the list: 12 bytes each.
template <class Curves>
void objcount_AddCurvePoints(const Curves& curves, int64_t* bytes, int64_t* count) {
    for (const auto& curve : curves) {
        if (curve == nullptr)
            continue;
        *bytes += static_cast<int64_t>(curve->NumDPoints()) * 12;
        *count += curve->NumDPoints();
    }
}

class kelObjectCountDlgC : public kelDialog {
  public:
    kelObjectCountDlgC(int32_t helpValue, uint32_t flags);
    ~kelObjectCountDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    void FillModeList();
    // The item text of a mode (empty for an index outside 0..4).
    static std::string ModeName(int32_t index);
    // Follows the mode list: a newly chosen mode is counted (once) and shown.
    void Refresh();
    void CountObjects();
    bool InMode(const EntData* entity) const;
    void ShowCounts();
    void ShowRow(kelControl* value, kelControl* label, int64_t count);

    int32_t CurrentMode() const { return mode_; }
    const ObjectCountRow& Row(int32_t mode) const { return rows_.at(static_cast<std::size_t>(mode)); }
    // How many times the model list was walked since the dialog was made.
    int32_t Walks() const { return walks_; }

  private:
    void OnOK();

    kelDropDownControl* modes_ = nullptr;
    int32_t mode_ = -1;
    std::array<ObjectCountRow, OBJCOUNT_MODE_COUNT> rows_{};
    int32_t walks_ = 0;
};

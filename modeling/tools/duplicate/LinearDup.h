// The Linear Duplicate dialog (kelLinearDupDlgC): the rectangular array of
// the Linear duplicate tool, set up as positions along a column vector and
// rows at a spacing, each typed per step or as the total from the first to
// the last, and whether the copies are linked instances.
//
// The settings live in the section "Linear Duplicate" of "txDialogs.ini";
// the values the opener passes are only the start of a vector whose key is
// absent. After OK the members hold the per-step values in inches. The
// column vector and the row spacing are numeric input sets, so either can
// also be picked in a drawing window while the dialog is open.
#pragma once

#include <cstdint>
#include <memory>

#include "modeling/math/pt3d.h"
#include "modeling/ui/dialog/dialog.h"

class kelInputSetLength;

// Control ids.
inline constexpr int32_t LINDUP_COLS = 103;
inline constexpr int32_t LINDUP_COL_X = 105;
inline constexpr int32_t LINDUP_COL_Y = 107;
inline constexpr int32_t LINDUP_COL_Z = 109;
inline constexpr int32_t LINDUP_COL_TOTAL = 110;
inline constexpr int32_t LINDUP_COL_STEP = 111;
inline constexpr int32_t LINDUP_ROWS = 114;
inline constexpr int32_t LINDUP_ROW_SPACING = 116;
inline constexpr int32_t LINDUP_ROW_DIR_X = 117;
inline constexpr int32_t LINDUP_ROW_DIR_Y = 118;
inline constexpr int32_t LINDUP_ROW_DIR_Z = 119;
inline constexpr int32_t LINDUP_ROW_TOTAL = 120;
inline constexpr int32_t LINDUP_ROW_STEP = 121;
inline constexpr int32_t LINDUP_INSTANCES = 122;
// The dialog's name (its settings section) and texts.
inline constexpr const char* LINDUP_NAME = "Linear Duplicate";
inline constexpr uint32_t LINDUP_TEXT_TITLE = 2740;
inline constexpr uint32_t LINDUP_TEXT_OUT_OF_PLANE = 2996;

class kelLinearDupDlgC : public kelDialog {
  public:
    kelLinearDupDlgC(uint32_t numCols, const Pt3D& colDelta, uint32_t numRows, const Pt3D& rowDelta,
                     int16_t instances, int32_t helpValue, uint32_t flags);
    ~kelLinearDupDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // Enables or disables the instance check box.
    void EnableInstances(bool enable);
    // Whether OK may be pressed (counts and numbers readable, two positions at least).
    bool CanAccept();

    // Read by the tool after OK.
    uint32_t numCols;
    uint32_t numRows;
    Pt3D colDelta;
    Pt3D rowDelta;
    int16_t instances;

  private:
    void OnInit();
    void OnOK(kelEvent* event);
    // A count field typed by the user: the count read, OK and the field's
    // group enabled by it.
    void CountChanged(int32_t field, uint32_t* count, int32_t firstOfGroup, int32_t lastOfGroup);
    void UpdateOk();
    bool Checked(int32_t id);
    void SetChecked(int32_t id, bool on);

    std::unique_ptr<kelInputSetLength> columnSet_;
    std::unique_ptr<kelInputSetLength> rowSet_;
};

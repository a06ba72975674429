// The "Standards Settings" dialog (kelDimensionStdDlgC): the dimension
// standards of the program's list (dim_Standards), the system standards and
// the user's own, with the spacing, zero suppression, tolerance text size and
// leader setting of the chosen one around a picture that labels each
// distance. Save As stores the shown values as a new or an existing user
// standard under a typed name, Redefine stores them into the chosen user
// standard, Delete removes it; every change goes straight into the list and
// "StdDimen.ini". There is no OK: the dialog only reads the style record it
// is given, and always ends with 0.
//
// Number fields write back only when the user changed them, so an untouched
// value keeps the copied standard's full precision.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"

struct DimStyleRecord;

// Control ids.
inline constexpr int32_t DIMSTD_LIST = 101;
inline constexpr int32_t DIMSTD_TEXT_OFFSET = 102;
inline constexpr int32_t DIMSTD_EXTENSION_OVER = 106;
inline constexpr int32_t DIMSTD_NEXT_OFFSET = 107;
inline constexpr int32_t DIMSTD_FIRST_OFFSET = 108;
inline constexpr int32_t DIMSTD_ARROW_LEADER = 111;
inline constexpr int32_t DIMSTD_EXTENSION_GAP = 112;
inline constexpr int32_t DIMSTD_SCALE_WITH_TEXT = 113;
inline constexpr int32_t DIMSTD_DIM_LEADING = 114;
inline constexpr int32_t DIMSTD_DIM_TRAILING = 115;
inline constexpr int32_t DIMSTD_TOL_LEADING = 116;
inline constexpr int32_t DIMSTD_TOL_TRAILING = 117;
inline constexpr int32_t DIMSTD_TOL_PERCENT = 118;
inline constexpr int32_t DIMSTD_DELETE = 119;
inline constexpr int32_t DIMSTD_REDEFINE = 120;
inline constexpr int32_t DIMSTD_SAVE_AS = 121;
inline constexpr int32_t DIMSTD_NO_LEADER = 122;
inline constexpr int32_t DIMSTD_LEADER = 123;

// The pictures: the labelled distances, then arrows outside without and with
// the line between the extension lines.
inline constexpr int16_t DIMSTD_BITMAP_DISTANCES = 10050;
inline constexpr int16_t DIMSTD_BITMAP_NO_LEADER = 10051;
inline constexpr int16_t DIMSTD_BITMAP_LEADER = 10052;

// A typed standard name made fit to be a section of the settings file:
// surrounding blanks trimmed; false for an empty name and for one with "[",
// "]", "=", a leading ";" or a control character.
bool DimStd_CleanName(const char* typed, std::string* name);

class kelDimensionStdDlgC : public kelDialog {
  public:
    // The style record read (kept by the caller), the help value and flags.
    kelDimensionStdDlgC(const DimStyleRecord* style, int32_t helpValue, uint32_t flags);
    ~kelDimensionStdDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // Writes the changed number fields (inches; the percentage as a
    // fraction, 1.0 for zero or less) and every box into the record.
    void ReadFields(DimStyleRecord* style);

  private:
    void FillStdList(int32_t select);
    void ShowSelectedStd();
    void ShowStd(int index);
    bool SelectedCode(uint16_t* code, int32_t* listIndex);
    bool AskYesNo(uint32_t caption, uint32_t text);
    void Changed();
    void Delete();
    void SaveAs();
    void Redefine();
    // Cancel, or Close once a standard changed: the dialog always ends with 0.
    void Finish();

    const DimStyleRecord* style_;
};

// Dimension > Standards: the dialog over the style record.
void DimensionStd_Run(const DimStyleRecord* style);

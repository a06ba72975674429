// The "Mass Properties" dialog: the rows of the given solids (a total row
// first when there are several), the material database, the display unit and
// the grams-or-ounces choice with the unit texts they give; writing the
// densities and materials back as one undoable command, with the centroid
// points and principal-axis lines OK creates; and the report file of every
// row. The window's controls and events are in massprop_dialog.cpp.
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

#include "modeling/base/iniutils.h"
#include "modeling/base/kellist.h"
#include "modeling/dialogs/analysis/massprop.h"
#include "modeling/dialogs/analysis/materialdb.h"
#include "modeling/ui/dialog/dialog.h"

class EntData;

// The report files' type in the save request (log files).
inline constexpr short MASSPROP_REPORT_FILE_TYPE = 30;

// Control ids of the dialog.
inline constexpr int32_t MASSPROP_SOLIDS = 101;
inline constexpr int32_t MASSPROP_MATERIALS = 102;
inline constexpr int32_t MASSPROP_MASS = 103;
inline constexpr int32_t MASSPROP_VOLUME = 105;
inline constexpr int32_t MASSPROP_DENSITY = 108;
inline constexpr int32_t MASSPROP_CENTROID_X =
    109;  // 109..135: seven rows of three values, each after its caption's id
inline constexpr int32_t MASSPROP_PRINCIPAL_FIRST = 120;  // 120..135 shown for a solid row only
inline constexpr int32_t MASSPROP_PRINCIPAL_LAST = 135;
inline constexpr int32_t MASSPROP_UNITS = 136;
inline constexpr int32_t MASSPROP_GRAMS_OUNCES = 137;
inline constexpr int32_t MASSPROP_MAKE_REPORT = 138;
inline constexpr int32_t MASSPROP_MAKE_POINTS = 139;
inline constexpr int32_t MASSPROP_MAKE_AXES = 140;
inline constexpr int32_t MASSPROP_ADD_MATERIAL = 141;
inline constexpr int32_t MASSPROP_DELETE_MATERIAL = 142;

class kelMassProp3DDlgC : public kelDialog {
  public:
    // Rows for the solids, computed at once; the materials from the user's
    // file (a message when it is damaged); the controls. The unit is the
    // document's.
    explicit kelMassProp3DDlgC(const std::vector<EntData*>& solids, int32_t helpValue = 0,
                               uint32_t flags = DLG_MODAL);
    // The same with the kernel's records the caller already has, one per
    // solid in their order: no body is computed again. Records of another
    // count are not used.
    kelMassProp3DDlgC(const std::vector<EntData*>& solids, const std::vector<MassPropRecord>& records,
                      int32_t helpValue = 0, uint32_t flags = DLG_MODAL);
    // Saves the placement; freeing the rows switches every highlight off, so
    // the solids are shown and selected as before however the dialog ends.
    ~kelMassProp3DDlgC() override;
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

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void OnInit();
    void FillSolidList();
    void FillMaterialList();
    // Shows the current row: its highlight, density, material and values.
    void SelectRow(bool refreshLabels);
    void ShowValues(bool refreshLabels);
    // Gives the current row the current material's density and id (none: 0, -1).
    void ApplyMaterial(bool refreshLabels);
    void OnSolidSelected();
    void OnMaterialSelected();
    void OnDensityEdited();
    void OnUnitsSelected();
    void OnGramsOuncesClicked();
    void OnAddMaterial();
    void OnDeleteMaterial();
    // Writes the changed rows and creates the asked points and axis lines,
    // all in one undo command (none when nothing changes), then the report.
    void OnOK();
    void OnCancel();

    MassPropNode* CurrentRow() const { return current_; }
    MaterialRecord* CurrentMaterial() const { return material_; }

  private:
    // The checked state of a check box.
    bool Checked(int32_t id);
    IniFile& Settings();
    // A value field in the display precision.
    void ShowNumber(int32_t id, double value);

    MassPropNode* current_ = nullptr;
    MassPropNode* highlighted_ = nullptr;
    MaterialRecord* material_ = nullptr;
    std::string densityCaption_;
    std::unique_ptr<kelMaterialDB> materials_;
    // The settings file, held open while the dialog lives: a unit or mass
    // choice is in it at once for every reader, and the file is written when
    // the dialog closes, not at every click.
    std::unique_ptr<IniFile> settings_;
    kelPtrList<MassPropNode> rows_;
    int16_t unit_ = 1;
    int16_t gramsOunces_ = 0;
};

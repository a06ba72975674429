// The Planar Area Properties dialog: the perimeter, area, centroid, principal
// second moments and principal axes of one planar entity in the document's
// unit; on OK a point at the centroid and the two axis lines (one inch each,
// red along the first axis, blue along the second) in one undo command, and
// the eight-line report written to a file the user chooses.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/acis/queries/measure.h"
#include "modeling/ui/dialog/dialog.h"

class EntData;

inline constexpr int32_t PLANAR_PERIMETER = 102;
inline constexpr int32_t PLANAR_LENGTH_UNIT = 103;
inline constexpr int32_t PLANAR_AREA = 104;
inline constexpr int32_t PLANAR_AREA_UNIT = 105;
inline constexpr int32_t PLANAR_CENTROID = 107;  // 107..109
inline constexpr int32_t PLANAR_MOMENTS = 111;   // 111, 112
inline constexpr int32_t PLANAR_MOMENT_UNIT = 113;
inline constexpr int32_t PLANAR_AXIS_X = 115;  // 115..117
inline constexpr int32_t PLANAR_AXIS_Y = 119;  // 119..121
inline constexpr int32_t PLANAR_MAKE_REPORT = 122;
inline constexpr int32_t PLANAR_MAKE_POINT = 123;
inline constexpr int32_t PLANAR_MAKE_AXES = 124;

class kelMassProp2DDlgC : public kelDialog {
  public:
    // The entity, the record (display units) and the unit's plural name are
    // the caller's and must outlive the dialog.
    kelMassProp2DDlgC(EntData* entity, const PlanarProperties* record, const char* unitName,
                      int32_t helpValue = 0, uint32_t flags = DLG_MODAL);
    // Saves the placement.
    ~kelMassProp2DDlgC() override;
    kelMassProp2DDlgC(const kelMassProp2DDlgC&) = delete;
    kelMassProp2DDlgC& operator=(const kelMassProp2DDlgC&) = delete;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // The report's eight lines, LF ended, to the file at the path (made or
    // emptied); false when it cannot be written.
    bool WriteReport(const std::string& path) const;

  private:
    void OnInit();
    void OnOK();
    bool Checked(int32_t id);

    const PlanarProperties* record_;
    const char* unitName_;
    EntData* entity_;
};

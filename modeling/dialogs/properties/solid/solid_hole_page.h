// The hole page of the Edit Object window: the kind of one hole (plain,
// counterbored, countersunk), how it ends in each direction, how it is
// located, and its diameters, depths and angles. The choices depend on each
// other: the kind decides the second group (the bore or sink diameter and
// its depth or angle), each end kind whether its depth can be typed, and
// the location whether the offset can be typed and which first end kinds
// are offered (placed at points, "up to next" is not).
//
// Switching to another kind offers defaults for the second group measured
// from the hole as stored (a bore 1.1 times the diameter and 0.2 times the
// depth deep, a sink of 45 degrees), and these are written unless the user
// edits them; switching back to the stored kind shows the stored values.
// Choosing the plain kind leaves the second group as it is stored.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "modeling/dialogs/properties/solid/solid_page.h"
#include "modeling/dialogs/properties/solid/solid_row_field.h"

class kelEntEditDlgC;
class kelDropDownControl;
class HoleClass;

inline constexpr int32_t HOLEPAGE_KIND = 1500;
inline constexpr int32_t HOLEPAGE_END1 = 1501;
inline constexpr int32_t HOLEPAGE_END2 = 1502;
inline constexpr int32_t HOLEPAGE_LOCATION = 1503;
inline constexpr int32_t HOLEPAGE_DEPTH_LABEL = 1504;
inline constexpr int32_t HOLEPAGE_DEPTH = 1505;
inline constexpr int32_t HOLEPAGE_DEPTH2_LABEL = 1506;
inline constexpr int32_t HOLEPAGE_DEPTH2 = 1507;
inline constexpr int32_t HOLEPAGE_DIAMETER = 1508;
inline constexpr int32_t HOLEPAGE_ANGLE = 1509;
inline constexpr int32_t HOLEPAGE_SECOND_GROUP = 1510;
inline constexpr int32_t HOLEPAGE_DIAMETER2_LABEL = 1511;
inline constexpr int32_t HOLEPAGE_DIAMETER2 = 1512;
inline constexpr int32_t HOLEPAGE_SECOND_LABEL = 1513;
inline constexpr int32_t HOLEPAGE_SECOND = 1514;
inline constexpr int32_t HOLEPAGE_OFFSET_LABEL = 1516;
inline constexpr int32_t HOLEPAGE_OFFSET = 1517;

inline constexpr uint32_t HOLEPAGE_TEXT_KIND = 7616;
inline constexpr uint32_t HOLEPAGE_TEXT_END1 = 7617;
inline constexpr uint32_t HOLEPAGE_TEXT_LOCATION = 7618;
inline constexpr uint32_t HOLEPAGE_TEXT_BLIND = 7619;
inline constexpr uint32_t HOLEPAGE_TEXT_DEPTH2 = 7621;

class kelSolHoleEditPage : public kelSolidEditPage {
  public:
    kelSolHoleEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolHoleEditPage() override;
    static bool IsHole(const EntData* object);

    bool Accept(EntData* object) override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

    void OnKindChanged();
    void OnEnd1Changed();
    void OnEnd2Changed();
    void OnLocationChanged();

  private:
    HoleClass* Hole() const;
    // The first end kinds a location offers (three items when placed at points).
    void FillEnd1(int32_t location);
    // The selected item's data; false without a selection.
    static bool Selected(kelDropDownControl* list, int32_t* data);
    void EnableItems(std::initializer_list<int32_t> ids, bool on);

    int32_t kind_ = 0, end1_ = 0, end2_ = 0, location_ = 0;
    kelDropDownControl* kindList_ = nullptr;
    kelDropDownControl* end1List_ = nullptr;
    kelDropDownControl* end2List_ = nullptr;
    kelDropDownControl* locationList_ = nullptr;
    SolidRowField depth_, depth2_, diameter_, angle_, offset_, diameter2_, second_;
};

kelEntEditCtlPage* entedit_MakeHolePage(kelEntEditDlgC* dialog, int16_t general);

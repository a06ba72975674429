// The feature-control page of the Feature Control dialog: the frame style
// (none, one row, two rows, composite), each offered beside a picture of it,
// and the two tolerance rows in the order a frame reads: characteristic, zone
// shape, tolerance, unit basis, material condition, other modifier, projected
// zone with its height, and the datum references. Unit basis and datums are
// edited in their own dialogs from buttons in the row, on the dialog's copy
// of the record.
#pragma once

#include <cstdint>

#include "modeling/dialogs/drafting/gdt_dialog.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/rect/kelrect.h"

class GdtCodedDropDown;
class kelEditControl;

// Control ids; the first of each pair belongs to row 1, the second to row 2.
inline constexpr int32_t GDTFRAME_NONE = 304;
inline constexpr int32_t GDTFRAME_ONE = 305;
inline constexpr int32_t GDTFRAME_ONE_PICTURE = 306;
inline constexpr int32_t GDTFRAME_TWO = 307;
inline constexpr int32_t GDTFRAME_TWO_PICTURE = 308;
inline constexpr int32_t GDTFRAME_COMPOSITE = 309;
inline constexpr int32_t GDTFRAME_COMPOSITE_PICTURE = 310;
inline constexpr int32_t GDTFRAME_CHARAC = 311;
inline constexpr int32_t GDTFRAME_SHAPE = 313;
inline constexpr int32_t GDTFRAME_TOLERANCE = 315;
inline constexpr int32_t GDTFRAME_UNIT_BASIS = 317;
inline constexpr int32_t GDTFRAME_MATCOND = 319;
inline constexpr int32_t GDTFRAME_OTHER = 321;
inline constexpr int32_t GDTFRAME_PROJZONE = 323;
inline constexpr int32_t GDTFRAME_HEIGHT = 325;
inline constexpr int32_t GDTFRAME_DATUMS = 327;
// The cursor shown over the unit-basis and datum buttons.
inline constexpr int16_t GDTFRAME_BUTTON_CURSOR = 123;

// The picture of a frame style beside its radio button; a push checks that
// radio and passes on to the page, which sets the style.
class kelFrameBtnControl : public kelDrawnBtnControl {
  public:
    kelFrameBtnControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect, int32_t radioId);
    ~kelFrameBtnControl() override;
    void HandleEvent(kelDialog* dialog, kelEvent* event) override;
    int32_t RadioId() const { return radioId_; }

  private:
    int32_t radioId_;
};

class kelGDTFeatureControlCtlPage : public kelGDTCtlPage {
  public:
    kelGDTFeatureControlCtlPage(kelDialog* dialog, uint32_t flags);
    ~kelGDTFeatureControlCtlPage() override;

    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Notify(int32_t controlId, kelEvent* event) override;
    bool Validate(int32_t* failingId) override;

    void LayoutRows();
    void EnableZoneHeights();

  private:
    void SetStyle(int16_t style);
    void EditUnitBasis(int row, const kelEvent& event);
    void EditDatums(int row, const kelEvent& event);
    // The buttons' pictures: the unit basis's summary, the datums' first letters in three cells.
    void DrawUnitBasis(int row, const kelRect& rect) const;
    void DrawDatums(int row, const kelRect& rect) const;

    kelRadioBtnControl* styles_[4] = {};
    GdtCodedDropDown* charac_[2] = {};
    GdtCodedDropDown* shape_[2] = {};
    kelEditControl* tolerance_[2] = {};
    GdtCodedDropDown* matCond_[2] = {};
    GdtCodedDropDown* other_[2] = {};
    GdtCodedDropDown* projZone_[2] = {};
    kelEditControl* height_[2] = {};
    kelRect charBox_;
    int16_t halfRow_ = 0;
};

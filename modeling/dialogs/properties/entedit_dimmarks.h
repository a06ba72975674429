// The pages of the Edit Object window for the dimension families that are
// not measurements: balloons, centre marks, section marks and
// feature-control frames. Each follows the dimension page: it takes a
// selection only when every object offered is of its family, shows one value
// per field (blank, no entry or the third state where they differ) and
// writes only what the user changed, recording every object for undo first.
//
// kelDimBalloonEditPage edits the balloon kind, its size, leader, text and
// the second text of the split kinds "Z" and "["; a picked kind holds until
// the next distribution, whichever tabs the user visits. A leader note
// ("g") sizes itself to its text, so its size field is disabled.
// kelDimCenterEditPage edits the size of centre marks; kelDimSectionEditPage
// the text, first offset, direction, alternate form and scale-with-text
// switch of section marks. kelDimGDTEditPage edits the leader, units and
// zero switches of frames and, for one frame, opens the feature-control
// dialog on a copy of the frame's record: confirming it writes the record
// with the window's other pending changes in one Apply. A frame without its
// record is never taken.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/dimensions/gdt_frame.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/dialogs/properties/entedit_page.h"

class kelPushBtnControl;

// Control ids.
inline constexpr int32_t BALLOONPAGE_KIND = 3301;
inline constexpr int32_t BALLOONPAGE_SIZE_LABEL = 3302;
inline constexpr int32_t BALLOONPAGE_SIZE = 3303;
inline constexpr int32_t BALLOONPAGE_TEXT = 3305;
inline constexpr int32_t BALLOONPAGE_SECOND_LABEL = 3306;
inline constexpr int32_t BALLOONPAGE_SECOND_TEXT = 3307;
inline constexpr int32_t BALLOONPAGE_LEADER = 3309;
inline constexpr int32_t BALLOONPAGE_SCALE_WITH_TEXT = 3310;
inline constexpr int32_t CENTERPAGE_SIZE = 3351;
inline constexpr int32_t SECTIONPAGE_TEXT = 3500;
inline constexpr int32_t SECTIONPAGE_DIRECTION = 3501;
inline constexpr int32_t SECTIONPAGE_FIRST_OFFSET = 3502;
inline constexpr int32_t SECTIONPAGE_SCALE_WITH_TEXT = 3503;
inline constexpr int32_t SECTIONPAGE_ALTERNATE = 3504;
inline constexpr int32_t GDTPAGE_LEADER = 4001;
inline constexpr int32_t GDTPAGE_UNITS = 4003;
inline constexpr int32_t GDTPAGE_DIM_LEADING = 4005;
inline constexpr int32_t GDTPAGE_DIM_TRAILING = 4006;
inline constexpr int32_t GDTPAGE_TOL_LEADING = 4008;
inline constexpr int32_t GDTPAGE_TOL_TRAILING = 4009;
inline constexpr int32_t GDTPAGE_EDIT_FRAME = 4010;

// The kind byte while the balloons show no kind.
inline constexpr uint8_t BALLOONPAGE_NO_KIND = 255;

class kelDimBalloonEditPage : public kelEntEditCtlPage {
  public:
    kelDimBalloonEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelDimBalloonEditPage() override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool Accept(EntData* object) override;
    void Apply() override;

    static bool IsBalloon(const EntData* entity);
    // The size field is enabled only while a balloon (or the pick) is not a
    // leader note; the second text is shown only for the split kinds.
    void UpdateFieldStates();
    kelDropDownControl* Kinds() const { return kinds_; }
    kelCheckBtnControl* ScaleBox() const { return scale_; }

  private:
    void OnKindPicked();

    int16_t kindsDiffer_ = 0;
    uint8_t kind_ = BALLOONPAGE_NO_KIND;
    int16_t kindPicked_ = 0;
    int16_t notAllG_ = 0;
    int16_t textDiffers_ = 0;
    char text_[256] = {};
    int16_t secondDiffers_ = 0;
    char second_[256] = {};
    int16_t twoPart_ = 0;
    DimPageSwitch scaleField_;
    kelDropDownControl* kinds_ = nullptr;
    kelFloatControl* size_ = nullptr;
    kelFloatControl* leader_ = nullptr;
    kelCheckBtnControl* scale_ = nullptr;
};

class kelDimCenterEditPage : public kelEntEditCtlPage {
  public:
    kelDimCenterEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelDimCenterEditPage() override;
    bool Accept(EntData* object) override;
    void Apply() override;

    static bool IsCenterMark(const EntData* entity);

  private:
    kelFloatControl* size_ = nullptr;
};

class kelDimSectionEditPage : public kelEntEditCtlPage {
  public:
    kelDimSectionEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelDimSectionEditPage() override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool Accept(EntData* object) override;
    void Apply() override;

    static bool IsSectionMark(const EntData* entity);
    kelCheckBtnControl* Box(int32_t id) const;

  private:
    int16_t several_ = 0;
    char text_[256] = {};
    DimPageSwitch direction_;
    DimPageSwitch alternate_;
    DimPageSwitch scaleField_;
    kelCheckBtnControl* directionBox_ = nullptr;
    kelFloatControl* offset_ = nullptr;
    kelCheckBtnControl* scaleBox_ = nullptr;
    kelCheckBtnControl* alternateBox_ = nullptr;
};

class kelDimGDTEditPage : public kelEntEditCtlPage {
  public:
    kelDimGDTEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelDimGDTEditPage() override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool Accept(EntData* object) override;
    void Apply() override;

    // A feature-control frame that carries its record.
    static bool IsGDTFrame(const EntData* entity);
    // The handler of the frame button: the feature-control dialog on a copy
    // of the frame's record; its confirmation applies the window at once.
    void EditFrame(kelEvent* event);
    kelCheckBtnControl* Switch(int32_t id) const;

  private:
    static constexpr int kSwitches = 4;

    int16_t recordChanged_ = 0;
    GdtFrameRecord frame_;
    int16_t unitsVary_ = 0;
    int16_t unitsCode_ = -1;
    DimPageSwitch switches_[kSwitches];
    kelFloatControl* leader_ = nullptr;
    kelDropDownControl* units_ = nullptr;
    kelCheckBtnControl* boxes_[kSwitches] = {};
    kelPushBtnControl* editFrame_ = nullptr;
};

kelEntEditCtlPage* entedit_MakeBalloonPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeCenterMarkPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeSectionMarkPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeGDTFramePage(kelEntEditDlgC* dialog, int16_t general);

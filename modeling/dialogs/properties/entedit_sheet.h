// The pages of the Edit Object window for sheet primitives: hatches, symbol
// instances and pictures.
//
// kelHatchEditPage edits the pattern scale (as stored, without a drawing
// view's scale) and the rotation of hatches; kelSymbolEditPage the uniform
// scale and the angle of symbols (a typed scale is given to all three axes);
// kelImageEditPage whether pictures are stretched over their frame. Each
// takes a selection only when every object offered is of its kind, shows one
// value per field (blank or the third state where they differ) and writes
// only what the user changed, recording every object for undo first. A
// hatch scale of 0 or below and a symbol scale of 0 are refused with a
// message: the other fields of the Apply still apply. After hatches changed,
// the crosshatch dialog is refreshed from the selection when it is open.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/entedit_page.h"

class kelCheckBtnControl;
class kelEntEditDlgC;
class kelFloatControl;

// Control ids.
inline constexpr int32_t HATCHPAGE_SCALE = 3451;
inline constexpr int32_t HATCHPAGE_ROTATION = 3453;
inline constexpr int32_t SYMBOLPAGE_SCALE = 2950;
inline constexpr int32_t SYMBOLPAGE_ANGLE = 2951;
inline constexpr int32_t IMAGEPAGE_FIT = 2901;

// Status-line texts of refused scales.
inline constexpr uint32_t SHEETPAGE_TEXT_HATCH_SCALE = 6650;
inline constexpr uint32_t SHEETPAGE_TEXT_SYMBOL_SCALE = 6651;

class kelHatchEditPage : public kelEntEditCtlPage {
  public:
    kelHatchEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelHatchEditPage() override;
    bool Accept(EntData* object) override;
    void Apply() override;

    kelFloatControl* Scale() const { return scale_; }

  private:
    kelFloatControl* scale_ = nullptr;
    kelFloatControl* rotation_ = nullptr;
};

class kelSymbolEditPage : public kelEntEditCtlPage {
  public:
    kelSymbolEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelSymbolEditPage() override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool Accept(EntData* object) override;
    void Apply() override;

  private:
    kelFloatControl* scale_ = nullptr;
    kelFloatControl* angle_ = nullptr;
};

class kelImageEditPage : public kelEntEditCtlPage {
  public:
    kelImageEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelImageEditPage() override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool Accept(EntData* object) override;
    void Apply() override;

    kelCheckBtnControl* FitBox() const { return fit_; }

  private:
    int16_t fitValue_ = 0;  // 1 or 0; 255 once shown as differing
    int16_t fitFlag_ = 0;   // gathering: the pictures differ; Apply: not changed
    kelCheckBtnControl* fit_ = nullptr;
};

kelEntEditCtlPage* entedit_MakeHatchPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeSymbolPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeImagePage(kelEntEditDlgC* dialog, int16_t general);

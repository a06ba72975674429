// The pages of the Edit Object window that edit one number of one kind of
// object: the scale of drawing views, the offset of assemblies and the
// value of offset constraints.
//
// Each field shows the objects' value (blank when they differ) and writes
// only what the user typed. The view scale is plain; the two offsets are
// lengths, kept in inches and shown in the display unit. A view scale of
// 0 is refused with a message and no view changes; the window's other
// pages still apply. An assembly whose relation keeps no offset (kind 5)
// keeps its page hidden. An offset constraint that changes marks its
// sketch solid too, so the sketch is solved again with the new value.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/solid/solid_page.h"

class kelFloatControl;

// Field ids.
inline constexpr int32_t AUXVIEWPAGE_SCALE = 3551;
inline constexpr int32_t ASSEMBLYPAGE_OFFSET = 3401;
inline constexpr int32_t DCMOFFSETPAGE_VALUE = 4240;
// The refusal of a zero scale and its caption.
inline constexpr uint32_t ONEVALUE_TEXT_ZERO_SCALE = 7402;
inline constexpr uint32_t ONEVALUE_TEXT_SCALE_TITLE = 7403;
// The relation kind of an assembly that keeps no offset.
inline constexpr int16_t ASSEMBLY_KIND_NO_OFFSET = 5;
// The constraint kind of an offset.
inline constexpr int16_t DCM_KIND_OFFSET = 23;

class kelAuxViewEditPage : public kelEntEditCtlPage {
  public:
    kelAuxViewEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelAuxViewEditPage() override;
    bool Accept(EntData* object) override;
    void Apply() override;

  private:
    kelFloatControl* scale_ = nullptr;
};

class kelAssemblyEditPage : public kelSolidEditPage {
  public:
    kelAssemblyEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelAssemblyEditPage() override;
    bool Accept(EntData* object) override;
    void Apply() override;

  private:
    kelFloatControl* offset_ = nullptr;
};

class kelDcmOffsetEditPage : public kelSolidEditPage {
  public:
    kelDcmOffsetEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelDcmOffsetEditPage() override;
    bool Accept(EntData* object) override;
    void Apply() override;

  private:
    kelFloatControl* value_ = nullptr;
};

kelEntEditCtlPage* entedit_MakeAuxViewPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeAssemblyPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeDcmOffsetPage(kelEntEditDlgC* dialog, int16_t general);

// The solid pages of the Edit Object window that edit points: the face
// move, whose move runs from its defining point 0 to point 1, and the
// ellipsoid, with its centre and the lengths of its three axes.
//
// The face move is edited alone. Its distance is shown in the display
// unit, and its direction as a unit vector whose components are shown as
// lengths (in a millimetre document a component of 1 shows as 25.4). Apply
// moves point 1 to point 0 plus the direction, with the components left
// untouched kept, scaled to the distance.
//
// The ellipsoid page takes every ellipsoid, however it was made (each is
// written back in its own form). An axis length whose half is below 0.0001
// is refused with a message, that axis keeping each ellipsoid's own while
// the other values are written.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/solid/solid_page.h"

class kelEntEditDlgC;

// Field ids.
inline constexpr int32_t MOVEPAGE_DISTANCE = 3050;
inline constexpr int32_t MOVEPAGE_X = 3051;              // then Y and Z
inline constexpr int32_t ELLIPSOIDPAGE_CENTER_X = 3750;  // then Y and Z
inline constexpr int32_t ELLIPSOIDPAGE_AXIS = 3753;      // then the second and third

class kelSolFaceMoveEditPage : public kelSolidEditPage {
  public:
    kelSolFaceMoveEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolFaceMoveEditPage() override;
    static bool IsFaceMove(const EntData* object);
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    SolidPageValue distance_;
    MixedValue direction_;
};

class kelSolEllipsoidEditPage : public kelSolidEditPage {
  public:
    kelSolEllipsoidEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolEllipsoidEditPage() override;
    static bool IsEllipsoid(const EntData* object);
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void Apply() override;

  private:
    SolidPageValue axes_[3];  // the semi-axes
    MixedValue centre_;
};

kelEntEditCtlPage* entedit_MakeFaceMovePage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeEllipsoidPage(kelEntEditDlgC* dialog, int16_t general);

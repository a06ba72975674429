// The "Construction Line" dialog (kelConstLineDlgC): construction lines
// placed by typing an angle, an offset and a point of the active work plane.
// Each Create adds one magenta construction line across the view as one
// undo step and leaves the dialog open; Close ends it. The values start at
// zero every time the dialog is built.
//
// The point and the offset are typed in the document's unit in work-plane
// coordinates; they are converted to inches before they are mapped through
// the work plane, whose origin is in inches.
#pragma once

#include <cstdint>
#include <memory>

#include "modeling/math/pt3d.h"
#include "modeling/ui/dialog/dialog.h"

class CPClass;
class kelInputSetAngle;
class kelInputSetLength;
class kelInputSetXYZ;

// Control ids.
inline constexpr int32_t CONSTLINE_ANGLE = 102;
inline constexpr int32_t CONSTLINE_DISTANCE = 104;
inline constexpr int32_t CONSTLINE_X = 106;
inline constexpr int32_t CONSTLINE_Y = 108;
inline constexpr int32_t CONSTLINE_CREATE = 97;

// The two points of the line the values give, in world inches: the point
// mapped through the plane (null: the world axes) and moved by the offset
// to the left of the direction seen from the plane's normal, and the point
// 1 inch further along the direction. x, y and distance are in inches.
void ConstLine_Points(const CPClass* plane, double angleDegrees, double distance, double x, double y,
                      Pt3D* first, Pt3D* second);

class kelConstLineDlgC : public kelDialog {
  public:
    kelConstLineDlgC(int32_t helpValue, uint32_t flags);
    ~kelConstLineDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // One construction line from the fields as they stand, in one undo step
    // named by text 316; false (nothing added, the history untouched) when
    // no line could be made.
    bool CreateLine();

  private:
    std::unique_ptr<kelInputSetAngle> angleSet_;
    std::unique_ptr<kelInputSetLength> lengthSet_;
    std::unique_ptr<kelInputSetXYZ> pointSet_;
};

// Layout > Construction Line: runs the dialog modally.
void ConstLine_Run();

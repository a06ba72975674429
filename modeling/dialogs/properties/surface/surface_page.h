// What every surface page of the Edit Object window shares: the kind test,
// the frame of gathering and of writing, three-state switches, and the one
// table that says which field of a surface's record each page edits.
//
// A surface page derives from kelEntEditCtlPage itself and is offered the
// selected entity as it is (a picked face is not replaced by anything). It
// takes a selection only when every object is of its kind: the first object
// of another kind makes it drop out until the next distribution.
//
// Values follow the solid pages' rules (SolidPageValue, SolidPagePoint,
// SolidPage_ShowValue and SolidPage_ReadValue): a value that differs among the
// objects shows blank and is written only when the user types a number; a
// shown value counts as changed only when the typed number differs from it as
// shown; of a point or a vector only the components the user typed are
// written, each object keeping its own others. A switch shows checked,
// clear, or indeterminate when the objects differ; an indeterminate box
// writes nothing, and a click on it clears it.
//
// Apply's frame (SurfPage_WriteEach): when nothing changed nothing is
// recorded; otherwise each live object is recorded for undo, written, and
// marked with its dependents for the window's one regeneration, which takes
// the whole command back when a surface cannot be rebuilt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "modeling/dialogs/properties/solid/solid_page.h"

class ASurfClass;
class EntData;
class kelCheckBtnControl;
class kelEditControl;
class kelEvent;
class kelFloatControl;

// The surface construction fields the pages edit, as the surface builders
// read them (modeling/cad_entities/surfaces/geometry/surf_builders.h), and
// of the plane (modeling/cad_entities/planes/plane.h):
//   plane (type 2, 10) def point 0 the centre; fields.normal; firstAngle and
//                      secondAngle, turned through SurfClass::SetAngles
//   revolved (12, 24)  Param[0] the angle in degrees; def points 0 and 1 the axis
//   extruded (28)      Param[0] the length; FirstAxis the direction
//   tube (20, 32)      Param[0] the radius (the page shows the diameter)
//   tangent blend (25) Param[0], Param[1] the tangent factors at the first and
//                      the last section; IntParam1, IntParam2 the end switches
//                      (shown checked unless 1); ShortParam1, ShortParam2 the
//                      two options (shown checked when set, -1 not chosen)
//   law cover (64)     Param[0], Param[1]
//   draft (27)         Param[0] the length; Param[2] the angle in degrees
// The polygon covers (15, 26, 56, 59, 65) edit no field of their own.
inline constexpr int SURFPAGE_PARAM_ANGLE = 0;
inline constexpr int SURFPAGE_PARAM_LENGTH = 0;
inline constexpr int SURFPAGE_PARAM_RADIUS = 0;
inline constexpr int SURFPAGE_PARAM_FIRST = 0;
inline constexpr int SURFPAGE_PARAM_SECOND = 1;
inline constexpr int SURFPAGE_PARAM_DRAFT_LENGTH = 0;
inline constexpr int SURFPAGE_PARAM_DRAFT_ANGLE = 2;

// The refusal of a direction (a plane's normal, a sweep's direction) too
// short to give a direction, under the sizes title.
inline constexpr uint32_t SURFPAGE_TEXT_ZERO_DIRECTION = 7811;

// A switch of several objects: the first object's value, whether a later one
// differs; during Apply whether to leave each object's own.
struct SurfPageSwitch {
    int16_t value = 0;
    int16_t varies = 0;
    int16_t keep = 1;

    void Gather(int16_t v, bool first);
    // Indeterminate when it varies (the value becomes -1), else checked
    // exactly when checked is true.
    void Show(kelCheckBtnControl* box, bool checked);
    // The box read back: checked (value 1) or clear (value 0) counts as a
    // change when the value was not that already; indeterminate changes
    // nothing. True when the value is to be written.
    bool Read(const kelCheckBtnControl* box);
    bool Changed() const { return keep == 0; }
};

// The three-state rule: a click on an indeterminate box clears it. True when
// the event was such a click on one of the boxes (marked handled).
bool SurfPage_ClickThreeState(kelCheckBtnControl* box, kelEvent* event);

// The kind test and the first step of Accept: the object when the page is
// accepting and the object is of the type with one of the subtypes; null
// otherwise (an object of another kind makes the page drop out).
EntData* SurfPage_Offered(kelEntEditCtlPage* page, EntData* object, uint8_t type,
                          std::initializer_list<uint8_t> subtypes);
// For a surface page: the surface (type 15) offered, or null.
ASurfClass* SurfPage_OfferedSurface(kelEntEditCtlPage* page, EntData* object,
                                    std::initializer_list<uint8_t> subtypes);

// Controls of a page, rectangles in page pixels (left, top, right, bottom);
// labels, numeric fields and three-state boxes are the annotation pages'
// (DimPage_AddLabel, DimPage_AddNumber, DimPage_AddBox).
// A label (its control id -1 unless given) and an empty edit field; the
// fields of a layout table in order.
kelEditControl* SurfPage_AddField(kelEntEditCtlPage* page, const SolidPageField& field,
                                  int32_t labelControl = -1);
template <std::size_t N>
void SurfPage_AddFields(kelEntEditCtlPage* page, const SolidPageField (&fields)[N]) {
    for (const SolidPageField& f : fields)
        SurfPage_AddField(page, f);
}
// A label and a numeric field that gathers its objects' values itself.
kelFloatControl* SurfPage_AddNumber(kelEntEditCtlPage* page, const SolidPageField& field);
// A MixedValue of the mode bound to three consecutive fields of the page.
void SurfPage_BindTriple(kelEntEditCtlPage* page, MixedValue* mv, int16_t mode, int32_t firstId);

// A numeric field's value shown for the first object, added for later ones.
void SurfPage_GatherNumber(kelFloatControl* field, double value, bool first);
// A numeric field read back: true with the typed value when the user changed
// it, else false with the value it showed.
bool SurfPage_ReadNumber(const kelFloatControl* field, double* value);

// Apply's frame: for each live object in order, its undo record, then the
// write; the object and its dependents are marked for regeneration when the
// write answers true. The number of objects marked.
int SurfPage_WriteEach(kelEntEditCtlPage* page, const std::function<bool(EntData&)>& write);

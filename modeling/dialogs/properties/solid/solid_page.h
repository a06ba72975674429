// The base of every solid page of the Edit Object window and the rules
// they share for taking, gathering, showing, checking and writing values.
//
// A solid page is offered the object a selection entry stands for: a face
// the user picked on a body is the feature that made the face, so a
// feature reached through several picked faces is taken once. A page takes
// a selection only when every object is of its kind; one other object
// keeps it hidden until the next distribution.
//
// Each edited number is a SolidPageValue: while gathering the first
// object's value and whether a later one differs by 1e-8 or more; after
// showing, the field's value in its shown form (a length in the display
// unit, a radius doubled to a diameter); during Apply, whether to leave
// each object's own value and the new value in inches. A field shown blank
// takes any number typed into it, so typing the value one of several
// objects had still writes it to all of them; a field showing a value
// takes only a number that differs from it as shown, so an untouched
// rounded value never overwrites the stored one. A size whose magnitude is
// below 0.0001 is refused with a message, and the page's other values are
// still written.
//
// Apply writes each solid through the solids' typed change
// (soltool_ApplyTypedChange) inside the window's one undo command: a solid
// the values would not change records nothing; a changed one is recorded,
// written and marked with its dependents for the window's regeneration,
// which takes the whole command back when a solid cannot be rebuilt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "modeling/dialogs/properties/entedit_page.h"

class EntData;
class Selection;
class SolidClass;
class kelEditControl;
class kelEntEditDlgC;

// The tab text of every solid page, the refusals of a size too small and of
// a negative one, and the title of the boxes that tell them: the window's own.
inline constexpr uint32_t SOLIDPAGE_TEXT_TITLE = 3989;
inline constexpr uint32_t SOLIDPAGE_TEXT_TOO_SMALL = 4652;
inline constexpr uint32_t SOLIDPAGE_TEXT_NEGATIVE_SIZE = 2412;
inline constexpr uint32_t SOLIDPAGE_TEXT_SIZES = 1628;
// The labels the primitive pages share.
inline constexpr uint32_t SOLIDPAGE_TEXT_HEIGHT = 6830;
inline constexpr uint32_t SOLIDPAGE_TEXT_RATIO = 6831;
inline constexpr uint32_t SOLIDPAGE_TEXT_TOP_DIAMETER = 6832;
inline constexpr uint32_t SOLIDPAGE_TEXT_BASE_DIAMETER = 6833;
inline constexpr uint32_t SOLIDPAGE_TEXT_DIAMETER = 378;
// Sizes below this magnitude are refused.
inline constexpr double SOLIDPAGE_MIN_SIZE = 0.0001;

// What a field shows of a value kept in inches or degrees.
enum class SolidValueForm : uint8_t {
    kLength,    // in the display unit
    kDiameter,  // a radius, doubled and in the display unit
    kRatio,     // as stored
    kAngle,     // degrees in the user's angle format
};

struct SolidPageValue {
    double value = 0.0;
    int16_t varies = 0;  // gathering: a later object differs
    int16_t keep = 1;    // Apply: 1 leaves each object's own value

    // The first object's value, or a later one that may make it vary.
    void Gather(double v, bool first);
    // Written by this Apply.
    bool Changed() const { return keep == 0; }
    // The page's value where it changed, else the object's own.
    double Over(double own) const { return keep == 0 ? value : own; }
};

// A labelled field of a page's layout table (rectangles in page pixels:
// left, top, right, bottom).
struct SolidPageField {
    uint32_t labelText;
    int16_t labelLeft, labelTop, labelRight, labelBottom;
    int32_t id;
    int16_t left, top, right, bottom;
    int32_t labelId = -1;
};

// A point edited through a MixedValue: the coordinates the user changed
// replace an object's own.
struct SolidPagePoint {
    Pt3D value;
    int16_t xSame = 1, ySame = 1, zSame = 1;
    bool changed = false;

    void Read(MixedValue* mv) { changed = MixedValue_Read(mv, &value, &xSame, &ySame, &zSame); }
    Pt3D Over(Pt3D own) const;
};

class kelSolidEditPage : public kelEntEditCtlPage {
  public:
    kelSolidEditPage(kelEntEditDlgC* dialog, int32_t pageId, uint32_t flags);
    ~kelSolidEditPage() override;

    // The entry's object as the window resolves it (a picked face's
    // feature); false when it is already held, else what Accept answers.
    bool TryAdd(Selection* selection, int32_t index) override;
    // The base refuses every object.
    bool Accept(EntData* object) override;

    // Says why a typed value was not written (message box of kind 1).
    static void RefuseValue(uint32_t message, uint32_t title);

  protected:
    // Accept's frame for a kind page: null answers the accepting flag; a
    // solid of the kind while accepting is gathered (first: the list was
    // empty) and taken; anything else makes the page drop out.
    bool AcceptSolid(EntData* object, bool ofKind, const std::function<void(SolidClass&, bool)>& gather);

    // A right-aligned label (control id -1 unless given) and an empty edit
    // field, rectangles in page pixels.
    kelEditControl* AddField(const SolidPageField& field);
    // The same with the label's control id given apart from the row.
    kelEditControl* AddLabelledField(const SolidPageField& field, int32_t labelControlId);
    // The fields of a layout table, in order.
    template <std::size_t N>
    void AddFields(const SolidPageField (&fields)[N]) {
        for (const SolidPageField& f : fields)
            AddField(f);
    }

    // Shows the value in the field: blank (the value becomes variesValue)
    // when it varies, else in its shown form, converted in place.
    void ShowValue(int32_t fieldId, SolidPageValue* v, SolidValueForm form, double variesValue = 0.0);
    // Reads the field back: when the user typed a new number the value
    // becomes it in inches (a diameter halved) or degrees and keep 0. With
    // checkSize a magnitude below SOLIDPAGE_MIN_SIZE is refused (message
    // under the title) and keep stays 1. True when the value is to be written.
    bool ReadValue(int32_t fieldId, SolidPageValue* v, SolidValueForm form, bool checkSize = true,
                   uint32_t refusalTitle = SOLIDPAGE_TEXT_SIZES);

    // Writes every live solid of the page through the typed change, the
    // write reading the solid's own values and replacing the changed ones;
    // the number of solids changed.
    int WriteSolids(const std::function<void(SolidClass&)>& write);
};

// Binds the collector in the mode (0 lengths, else plain numbers) to the
// page's three fields of the ids.
void SolidPage_BindPoint(kelSolidEditPage* page, MixedValue* mv, int16_t mode, int32_t xId, int32_t yId,
                         int32_t zId);
// The page flags a page factory builds with (the row's general flag).
uint32_t SolidPage_Flags(int16_t general);
// A solid (type code 4) whose subtype is from first to last.
bool SolidPage_IsSubType(const EntData* object, uint8_t first, uint8_t last);

// ShowValue and ReadValue for any page of the window (the surface pages
// show and read their numbers by the same rules).
void SolidPage_ShowValue(kelEntEditCtlPage* page, int32_t fieldId, SolidPageValue* v, SolidValueForm form,
                         double variesValue = 0.0);
bool SolidPage_ReadValue(kelEntEditCtlPage* page, int32_t fieldId, SolidPageValue* v, SolidValueForm form,
                         bool checkSize = true, uint32_t refusalTitle = SOLIDPAGE_TEXT_SIZES);

// The "Draw View Properties" dialog (kelAuxPropsDlgC): one drawing view's name,
// scale, frame corners, line width, how its model is shown (a shading mode and
// a hidden-line mode), its display switches and the pen styles of the five
// kinds of edges hidden-line removal yields.
//
// The dialog owns no entity and changes nothing by itself: the opener writes
// the view's values into the public fields (and the name through
// SetViewName), runs it modally and after OK reads them back. Lengths are
// held in inches and shown in the document's unit; a number field the user
// leaves alone gives back the caller's value exactly.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

struct AuxViewProps;

// Control ids.
inline constexpr int32_t AUXPROPS_NAME = 102;
inline constexpr int32_t AUXPROPS_DRAW_MODE = 104;
inline constexpr int32_t AUXPROPS_SHADING = 106;
inline constexpr int32_t AUXPROPS_HIDDEN_LINES = 108;
inline constexpr int32_t AUXPROPS_SCALE = 110;
inline constexpr int32_t AUXPROPS_LINE_WIDTH = 112;
inline constexpr int32_t AUXPROPS_FIRST_X = 115;
inline constexpr int32_t AUXPROPS_SECOND_X = 117;
inline constexpr int32_t AUXPROPS_FIRST_Y = 119;
inline constexpr int32_t AUXPROPS_SECOND_Y = 121;
inline constexpr int32_t AUXPROPS_NO_BACKGROUND = 122;
inline constexpr int32_t AUXPROPS_DRAW_FRAME = 123;
inline constexpr int32_t AUXPROPS_DRAW_NAME = 124;
inline constexpr int32_t AUXPROPS_DRAW_SCALE = 125;
inline constexpr int32_t AUXPROPS_SECTION_HATCH = 126;
inline constexpr int32_t AUXPROPS_SECTION_CUT_AWAY = 127;
inline constexpr int32_t AUXPROPS_FLATTEN = 128;
inline constexpr int32_t AUXPROPS_HOLD = 129;
inline constexpr int32_t AUXPROPS_HIDDEN_SETTING = 130;
// The five pen-style drop-downs, 131 to 135, and their labels, 136 to 140.
inline constexpr int32_t AUXPROPS_PEN_FIRST = 131;
inline constexpr int32_t AUXPROPS_PEN_LABEL_FIRST = 136;
inline constexpr int32_t AUXPROPS_PEN_GROUP = 141;

// The longest view name, in characters.
inline constexpr int AUXPROPS_NAME_LIMIT = 254;

class kelAuxPropsDlgC : public kelDialog {
  public:
    // The help value and the dialog flags (the drawing-view command passes 0
    // and DLG_MODAL).
    kelAuxPropsDlgC(int32_t helpValue, uint32_t flags);
    ~kelAuxPropsDlgC() override;

    // Copies at most 254 characters of the text (null: none) into the name.
    void SetViewName(const char* text);
    // Copies the name into the buffer (at most length - 1 characters, always
    // terminated) and answers it; with no buffer or no length, the dialog's
    // own name text.
    const char* GetViewName(char* buffer, int length) const;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // ---- the exchanged values ----
    double scale = 1.0;
    int16_t nameEditable = 1;
    // Inches, in the window's own view coordinates.
    double firstCornerX = 0.0, secondCornerX = 0.0, firstCornerY = 0.0, secondCornerY = 0.0;
    // Check boxes 122 to 125: the view drawn without its background, its
    // frame, its name and its scale text drawn.
    int16_t noBackground = 0, drawFrame = 0, drawName = 0, drawScale = 0;
    // Check boxes 128 to 130: the hidden lines flattened onto the view plane,
    // the regeneration held, the hidden-line setting. A flag the user leaves
    // as it was keeps its value (a hold of 2 stays 2).
    int16_t flatten = 0, holdRegeneration = 0, hiddenLineSetting = 0;
    // The item data of drop-downs 104, 106 and 108.
    int32_t drawMode = 0, shadingMode = 0, hiddenLineMode = 0;
    // Inches on the sheet.
    double lineWidth = 0.0;
    // Shows check boxes 126 and 127, a section view's two switches: its cut
    // regions hatched, what lies behind the cut left out.
    int16_t showSectionSwitches = 0;
    int16_t sectionHatch = 0, sectionCutAway = 0;
    // The pen-style indexes of drop-downs 131 to 135.
    int32_t pens[5] = {0, 0, 0, 0, 0};

  private:
    void Initialise(kelEvent* event);
    // OK: stores the boxes, the name and the changed numbers; false (the
    // dialog stays open) for an empty editable name or a scale that is no
    // positive number.
    bool Accept();
    // OK needs a shading or a hidden-line mode, and every number field to read.
    void UpdateOk();
    // The pen group is live only for hidden-line removal (item 2223 of 108).
    void UpdatePenGroup();
    void ModeChosen(int32_t controlId);

    char viewName_[AUXPROPS_NAME_LIMIT + 1] = {};
    bool numbersRead_ = true;
    bool penLocked_[5] = {false, false, false, false, false};
};

// Runs the dialog on a drawing view's values as the view menu offers them for
// a view of the kind: the name is editable but for section views, the two
// section switches show only for a plain section view, a detail view has its
// flatten and hidden-line switches and its pens greyed, and a view without
// its two corner points has its corners greyed. True with the edited values
// after OK; false, the values as they were, after Cancel.
bool auxprops_Run(AuxViewProps* values, uint8_t kind);

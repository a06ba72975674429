// The Detail tool of the Sheet Tools palette: an enlarged view of a circular region of a
// drawing view. The user picks the view, the circle's centre and a point on the circle
// (the circle follows the pointer in XOR), then drags the new view to its place. Each
// detail is one undo step holding the view and its circle mark on the parent. The bar
// shows the label and the detail scale (a factor on the parent's scale); typing a new
// scale changes the detail made last.
#pragma once

#include <string>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class AuxViewClass;
class DimenClass;
class InputEvent;

// Texts of the tool.
inline constexpr uint32_t AUXVIEW_TEXT_DETAIL_CIRCLE_POINT = 3394;
inline constexpr uint32_t AUXVIEW_TEXT_LABEL = 3418;
inline constexpr uint32_t AUXVIEW_TEXT_PICK_DETAIL_VIEW = 3419;
inline constexpr uint32_t AUXVIEW_TEXT_DETAIL_CENTRE = 3420;
inline constexpr uint32_t AUXVIEW_TEXT_DETAIL_UNDO = 3421;
inline constexpr uint32_t AUXVIEW_TEXT_DETAIL_SCALE = 4961;
inline constexpr uint32_t AUXVIEW_TEXT_DETAIL_NO_RADIUS = 6264;
inline constexpr uint32_t AUXVIEW_TEXT_DETAIL_OUTSIDE = 6265;
inline constexpr uint32_t AUXVIEW_TEXT_DETAIL_CAPTION = 6268;

// The tool's remembered values: the detail scale lasts as long as the program runs.
struct AuxDetailState {
    std::string label;
    AuxViewClass* lastView = nullptr;
    double scale = 2.0;
};
AuxDetailState& auxview_DetailState();

// The tool, run by the palette's loop until the user leaves it.
void auxview_DetailTool();
// The point input's feedback: after the centre, the circle through the pointer across the
// current view, in XOR; the previous circle is erased first, a pointer at the same radius
// draws nothing. 0 only without a record.
int16_t auxview_DetailFeedback(InputEvent* record, Pt3D point, int16_t phase);

// A detail view of the active drawing view for the circle (centre, a point on it; model
// points in the parent's camera plane): a kind-1 copy at the detail scale times the
// parent's, its window the enlarged square about the circle, its frame on the sheet
// around the same place, labelled, linked to the parent, with its mark. Null without an
// active view or when the copy cannot be made. Nothing is appended or recorded here
// except the mark.
AuxViewClass* auxview_NewDetailView(const Pt3D points[2]);
// The detail circle mark on the parent for the view: appended to the model list and
// recorded as new in the open undo command. Null when it cannot be made.
DimenClass* auxview_NewDetailMark(const Pt3D points[2], AuxViewClass& parent, AuxViewClass& view);

// Why the circle (centre, point on it) cannot make a detail of the parent: the text of
// the message (a circle of no size, a centre outside the parent's frame), 0 when it can.
uint32_t auxview_DetailCircleProblem(AuxViewClass& parent, const Pt3D points[2]);

// The bar: the label (text) and the detail scale (number), with the tool's callback.
void auxview_DetailBarSetup();
// The bar's callback: takes the label (renaming the last view and its mark on Enter
// when the label was the field edited); a typed scale that is a positive number becomes
// the detail scale and, on Enter (live 0), the scale of the last detail view; any other
// typed scale beeps and leaves the scale (and the bar's value) as they were.
int16_t auxview_DetailBarChanged(const EditBarTexts& texts, const uint8_t* kinds, int16_t changedField,
                                 int16_t live);

// The Auxiliary tool of the Sheet Tools palette: a view that looks at the model square to
// a fold line drawn in a model-to-sheet (or auxiliary) view. The user picks the view and
// the fold line's two ends, then drags the new view along the direction the fold line
// fixes. Each view is one undo step holding it and its view-direction mark on the parent.
// The bar shows the label, which renames the view made last.
#pragma once

#include <string>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class AuxViewClass;
class DimenClass;

inline constexpr uint32_t AUXVIEW_TEXT_PICK_AUX_VIEW = 4568;
inline constexpr uint32_t AUXVIEW_TEXT_FOLD_LINE = 4569;
inline constexpr uint32_t AUXVIEW_TEXT_AUX_UNDO = 4570;
inline constexpr uint32_t AUXVIEW_TEXT_AUX_LABEL = 5103;
inline constexpr uint32_t AUXVIEW_TEXT_FOLD_NO_LENGTH = 6266;
inline constexpr uint32_t AUXVIEW_TEXT_AUX_FAILED = 6267;
inline constexpr uint32_t AUXVIEW_TEXT_AUX_CAPTION = 6269;

struct AuxAuxiliaryState {
    std::string label;
    AuxViewClass* lastView = nullptr;
};
AuxAuxiliaryState& auxview_AuxiliaryState();

// The tool, run by the palette's loop until the user leaves it.
void auxview_AuxiliaryTool();

// The text of the message when the fold line cannot fold a view (it has no length), else 0.
uint32_t auxview_FoldLineProblem(const Pt3D fold[2]);
// A kind-4 copy of the active drawing view with the fold line as its points 2 and 3,
// linked to the parent and labelled; null without an active view or when the copy
// cannot be made. Not appended to the model.
AuxViewClass* auxview_NewAuxiliaryView(const Pt3D fold[2]);
// The placement code of the new view (see auxview_ConstrainPoint): a fold line along the
// parent's x axis gives (1, 0, 0) (the view moves only up and down), one along its y
// axis (0, 1, 0) (only sideways); any other the direction across the fold line in the
// parent's view plane.
Pt3D auxview_FoldDirection(AuxViewClass& parent, const Pt3D fold[2]);
// The view-direction mark ('e') on the parent: the fold line's midpoint with the fold
// vector on each side, labelled at both ends, appended and recorded as new. Null when it
// cannot be made.
DimenClass* auxview_NewAuxiliaryMark(AuxViewClass& parent, AuxViewClass& view);
// Takes a view that could not be made back out of the link graph and frees it with the
// entities it generated.
void auxview_DiscardView(AuxViewClass* view);

void auxview_AuxBarSetup();
// Takes the label; on Enter (live 0) renames the last view and both labels of its mark.
int16_t auxview_AuxBarChanged(const EditBarTexts& texts, const uint8_t* kinds, int16_t changedField,
                              int16_t live);

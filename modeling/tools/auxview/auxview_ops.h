// Operations on a drawing view from its menu and the paste command: the properties the
// Draw View Properties dialog edits and how they are applied, a change of orientation,
// and pasting the clipboard into the view.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "modeling/math/matrix3d.h"

class AuxViewClass;
class EntListClass;

// What the properties dialog shows and gives back.
struct AuxViewProps {
    std::string name;
    double scale = 1.0;
    int16_t opaque = 0, showFrame = 0, showLabel = 0, showScale = 0;
    double hiddenPatternScale = 0;
    int16_t sectionOptionA = 0, sectionOptionB = 0, hiddenLineOption = 0;
    int16_t regenHold = 0, hiddenLineParameter = 0;
    int32_t drawMode = 7, shadeMode = 7, hiddenLineMode = 0;
    std::array<int32_t, 5> edgePens{};  // 1 shows "none" (255)
    // The frame's corners in the window's own view: first corner x, second corner x,
    // first corner y, second corner y. Only when the view has its two corner points and
    // the window has a view.
    bool hasFrame = false;
    std::array<double, 4> frame{};
};

// The dialog's values of a view (7 shown as 36, pen 255 as 1).
AuxViewProps auxview_PropsOf(const AuxViewClass& view);

// What applying the dialog did.
struct AuxViewPropsResult {
    bool updated = false;    // the view was regenerated
    bool fullUpdate = true;  // with its update flag kept (false: cleared for the update)
};
// Applies edited values inside one undo step. A changed regeneration hold on its own
// does not regenerate the view; with other edits it does. Moved frame corners shift the
// view's window by the same amounts and become its corner points.
AuxViewPropsResult auxview_ApplyProps(AuxViewClass& view, const AuxViewProps& edited);

// Turns the view to the Change View dialog's list index, inside one undo step recording
// the view's data first; names it, regenerates it and centres its window. False (nothing
// recorded) for an auxiliary view or an index that gives no orientation.
bool auxview_ChangeOrientationTo(AuxViewClass& view, int16_t index);

// Turns the view by the View Properties dialog on its camera (the Change View dialog's
// button), inside one undo step recording the view's data as it was before the dialog;
// the camera's up direction becomes y when it looks along z, else z. False (nothing
// recorded, the camera as it was) when cancelled or for an auxiliary view.
bool auxview_ChangeOrientationByProperties(AuxViewClass& view);

// Pastes the clipboard's entities into the view: solids and surfaces found in the model
// become what a model-to-sheet view shows; every other entity is copied under transform
// into the view. The view is regenerated when something was pasted. Answers how many
// entities were taken.
int auxview_PasteIntoView(AuxViewClass& view, EntListClass& clip, const Matrix3D& transform);

// ---- the view menu's items ----
// Each records the view's data (or its deletion) in one undo step before the change.
void auxview_EditProperties(AuxViewClass& view);
void auxview_DeleteViewAndContents(AuxViewClass& view);
void auxview_AlignWithView(AuxViewClass& view);
void auxview_CentreContents(AuxViewClass& view);
void auxview_ChangeOrientation(AuxViewClass& view);
void auxview_AutoFrameView(AuxViewClass& view);
// New sheet entities in model space for everything the view shows; the view and its
// generated curves are deleted. One undo brings the view back.
void auxview_Explode(AuxViewClass& view);
void auxview_ScaleToFitView(AuxViewClass& view);

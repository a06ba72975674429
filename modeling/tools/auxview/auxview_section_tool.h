// The Section tool of the drawing-views palette: the user picks a model-to-sheet view,
// gives a cutting line in it (vertical or horizontal through one point, or through two
// points, as the data-entry bar's three pictures choose), and drags the new section view
// out along the direction the line fixes. Each view comes with its cutting-line mark on
// the parent (a section marker labelled at both ends) in one undo step.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/math/pt3d.h"

class AuxViewClass;
class DimenClass;

// Cutting-line modes, kept as the remembered "LastSectionSelect".
inline constexpr int16_t AUXVIEW_CUT_VERTICAL = 0;
inline constexpr int16_t AUXVIEW_CUT_HORIZONTAL = 1;
inline constexpr int16_t AUXVIEW_CUT_TWO_POINTS = 2;

// Bar pictures of the three modes, in mode order.
inline constexpr int16_t AUXVIEW_PICTURE_CUT_VERTICAL = 5041;
inline constexpr int16_t AUXVIEW_PICTURE_CUT_HORIZONTAL = 173;
inline constexpr int16_t AUXVIEW_PICTURE_CUT_TWO_POINTS = 174;
// The bar's label field, after the three pictures.
inline constexpr uint8_t AUXVIEW_SECTION_LABEL_FIELD = 3;

// Texts of the tool.
inline constexpr uint32_t AUXVIEW_TEXT_SECTION_LABEL = 3418;
inline constexpr uint32_t AUXVIEW_TEXT_CUT_VERTICAL_PROMPT = 3422;
inline constexpr uint32_t AUXVIEW_TEXT_CUT_HORIZONTAL_PROMPT = 3423;
inline constexpr uint32_t AUXVIEW_TEXT_CUT_TWO_POINTS_PROMPT = 3424;
inline constexpr uint32_t AUXVIEW_TEXT_PICK_SECTION_PARENT = 3425;
inline constexpr uint32_t AUXVIEW_TEXT_SECTION_UNDO = 3426;
inline constexpr uint32_t AUXVIEW_TEXT_CUT_VERTICAL_HELP = 3427;
inline constexpr uint32_t AUXVIEW_TEXT_CUT_HORIZONTAL_HELP = 3428;
inline constexpr uint32_t AUXVIEW_TEXT_CUT_TWO_POINTS_HELP = 3429;
inline constexpr uint32_t AUXVIEW_TEXT_CUT_MISSES = 6244;

// The tool: runs passes with the remembered mode until the user leaves it, the mode
// following the bar's pictures. Answers the last section view made (null: none).
AuxViewClass* auxview_SectionTool();
// The cutting line for the mode: one point (modes 0 and 1) or two. False when the user
// left or the mode is none of the three.
bool auxview_PickCuttingLine(int16_t mode, Pt3D points[2]);
// Whether the cutting plane of the mode through the points (across the parent's viewing
// direction) meets a body the parent shows.
bool auxview_CuttingLineMeetsModel(AuxViewClass& parent, int16_t mode, const Pt3D points[2]);
// A new section view (kind 2) of the parent, not yet in the model: a copy of the parent
// with the cutting line as its points 2 and 3 (modes 0 and 1 make the second point from
// the first along the parent's screen y or x axis), labelled `label`. The parent's screen
// axes in world space come back. Null when it cannot be made.
AuxViewClass* auxview_NewSectionView(AuxViewClass& parent, int16_t mode, Pt3D points[2],
                                     const std::string& label, Pt3D* xAxis, Pt3D* yAxis);
// The cutting-line mark of a section view on its parent: across what the parent shows
// (modes 0 and 1) or along the two points (mode 2), lengthened by a tenth at each end,
// labelled at both ends, appended to the model list, recorded as new and linked to the
// view as its mark. Null when it cannot be made.
DimenClass* auxview_NewSectionMark(AuxViewClass& parent, AuxViewClass& view, int16_t mode, const Pt3D& xAxis,
                                   const Pt3D& yAxis, const std::string& label);
// The direction a new section view is placed along (see auxview_ConstrainPoint): mode 0
// level with the parent (0, 1, 0), mode 1 in line with it (1, 0, 0), mode 2 across the
// cutting line as the parent shows it.
Pt3D auxview_SectionPlacement(AuxViewClass& parent, int16_t mode, const Pt3D points[2]);
// One made view: the view and its mark in one undo step; the view framed, aligned with
// the parent and made active. The view must not be in the model yet. True when the view
// was updated (it then has its mark).
// Its first half: the view joins the model in a new open undo step, framed round what it
// cuts and aligned with the parent; true when it was updated. The second half closes the
// step: when shown, the view aligned again where it was placed, its mark made and the view
// made active.
bool auxview_ShowSectionView(AuxViewClass& parent, AuxViewClass& view);
void auxview_FinishSectionView(AuxViewClass& parent, AuxViewClass& view, bool shown, int16_t mode,
                               const Pt3D& xAxis, const Pt3D& yAxis, const std::string& label);
bool auxview_CommitSectionView(AuxViewClass& parent, AuxViewClass& view, int16_t mode, const Pt3D& xAxis,
                               const Pt3D& yAxis, const std::string& label);

// The creators every dimension tool builds its dimensions with: radius,
// diameter and linear dimensions from the tools' default style in the work
// plane, linked to what they measure, regenerated, added to the model list,
// optionally recorded as one undo command, drawn and attached to the
// typed-value bar. A dimension whose first regeneration fails is discarded
// before it reaches the model list, so no tool keeps a dimension it could not
// lay out.
//
// Also the creation sequence the other tools share (dimtool_CommitNew), the
// links to the smart tool's picks and the prompts of the linear kinds.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/math/pt3d.h"

class DimenClass;
class EntData;

// The radial kinds the tools make.
inline constexpr uint8_t DIMTOOL_RADIAL_IN = '\\';
inline constexpr uint8_t DIMTOOL_RADIAL_OUT = ']';
inline constexpr uint8_t DIMTOOL_DIAMETER_IN = '^';
inline constexpr uint8_t DIMTOOL_DIAMETER_OUT = '_';

// Undo names (text ids) of the creators.
inline constexpr uint32_t DIMTOOL_UNDO_DIAMETER = 457;
inline constexpr uint32_t DIMTOOL_UNDO_RADIUS = 461;
inline constexpr uint32_t DIMTOOL_UNDO_LINEAR = 463;

// The current work plane's axes (world X and Y without one).
Pt3D dimtool_PlaneX();
Pt3D dimtool_PlaneY();

// Regenerates the new dimension; when that fails, drops its drawing-view
// links, deletes it and answers false. Otherwise appends it to the model list
// (with undoName != 0 as one undo command recording its creation, in which
// it joins the sketch in sketch mode), draws it
// and attaches it to the typed-value bar. The dimension is the model list's
// from then on.
bool dimtool_CommitNew(DimenClass* dimension, uint32_t undoName);
// In sketch mode a new dimension joins the sketch as a driving dimension of
// what it measures, inside the command that records its creation (unless the
// drawing's menu switched new dimensions to plain ones).
void dimtool_JoinSketch(DimenClass* dimension);

// A radius or diameter dimension of the kind with the text pattern, one
// definition point at the pick point, linked to the curve (and the links
// dropped again for a solid's edge); undoName 0 records no undo.
DimenClass* dimtool_MakeRadial(EntData* curve, const Pt3D& point, uint8_t kind, const std::string& text,
                               uint32_t undoName);
// kind '^' (Diameter In) / '\\' (Radial in), one definition point at the pick
// point, linked to the curve; null when nothing could be made.
DimenClass* dimtool_NewDiameterDim(EntData* curve, const Pt3D& point, bool withUndo);
DimenClass* dimtool_NewRadiusDim(EntData* curve, const Pt3D& point, bool withUndo);
// A linear dimension of the kind through count (2 or 3) points, linked to
// the smart tool's picks when any are set; offset != 0 becomes its
// FirstOffset. Null when its regeneration failed (it is then discarded).
DimenClass* dimtool_NewLinearDim(uint8_t kind, bool withUndo, const Pt3D* points, int count, double offset);

// What a pick links a dimension to: a curve, a point entity or a surface.
bool dimtool_Linkable(const EntData* entity);
// Links the dimension to the smart tool's pick curves (see the .cpp) and
// clears them.
void dimtool_LinkToPicks(DimenClass& dimension, uint8_t linkType);
// which 1 the first pick, 2 the second, 3 the first as the whole curve.
void dimtool_LinkToPick(DimenClass& dimension, int which, uint8_t linkType);
// Layout points 4 and 5 of an angular dimension set to the point; 1.
int dimtool_SetTextPoints(Pt3D* layoutPoints, const Pt3D& point);
// 'M', 'N', 'O': the cursor and prompt of the kind's first point.
void dimtool_ShowLinearKindPrompt(uint8_t kind);

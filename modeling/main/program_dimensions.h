// The dimensions' part of the program's wiring: item 8 of the Tools palette
// runs the dimension tools of the "Dimen:" palette; the document reader makes
// every entity of type 33 as a plain dimension; the list of dimension
// standards is built in the start-up step of the "Dimen:" palette (after the
// string table and the font table, whose names it needs) and freed in that
// program's removal at shut-down, so it stands for the whole session: documents
// name standards through it, whatever palettes the user has opened. The
// entity services (program_views.cpp) answer the dimension font with the
// font of the tools' default style, the redraw (program_redraw.cpp) asks
// whether a dimension is lettered in the stroke font, and the importers'
// makers (program_entapi_makers.cpp) where a dimension's text stands. The
// select tool asks whether a press falls on a dimension's text
// (program_selecttool.cpp), the eye dropper copies a dimension's style
// (program_selcmds.cpp) and the undo history updates a dimension whose
// points it gave back (program_views.cpp). The snap caches
// (program_snap.cpp) read a center mark's centre and arm ends. The same start-up
// step loads the defaults of new dimensions from the preferences; the Dimension
// menu's commands go to the dimension tools, which also follow a change of the
// document's unit and, after every read, give the typed values read the
// document's unit; the Edit commands refresh the menu's marks
// (program_clipboard.cpp).
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;

void program_InstallDimensions();
void program_RemoveDimensions();

// EntServices::DimensionFontId: the font id of new dimensions.
int16_t program_DimensionFontId();

// RedrawServices::DimensionUsesModelFont: a dimension whose main text is in
// the stroke font, and a center mark (it has no text).
bool program_DimensionUsesModelFont(const EntData& entity);
// EntApiMakers::DimensionAnchor: the anchor of the dimension's first piece;
// false for another entity or a dimension without pieces.
bool program_DimensionAnchor(const EntData& entity, Pt3D* position);

// SelectToolServices::DimensionHit: whether the screen point lies inside the
// dimension's text box; a dimension standing at its last points after losing
// an attachment says so in the status line.
bool program_DimensionHit(EntData& dimension, int16_t x, int16_t y);
// SelCmdServices::CopyDimStyle: the source's style onto the destination (its
// plane and offset kept), recorded in the open undo command; false when
// either is no dimension.
bool program_CopyDimStyle(const EntData& source, EntData& destination);
// UndoServices::SurfaceAfterChange for dimensions: the dimension updated
// after its points came back; false for another entity.
bool program_DimensionAfterUndo(EntData& entity);
// SnapCacheSources::IsCenterMark: whether the entity is a center mark.
bool program_DimensionIsCenterMark(const EntData& entity);
// SnapCacheSources::CenterMarkPoints: a center mark's centre and the ends of
// its four arms (display points 0 and 9 to 12); false for another entity or
// a mark without a point.
bool program_CenterMarkPoints(EntData& entity, Pt3D* center, Pt3D arms[4]);
// SelectToolServices::AttachToBar for dimensions: the typed-value bar shows
// the lone selected dimension's text and edits it (Modify Value).
void program_DimensionAttachToBar(EntData& entity);

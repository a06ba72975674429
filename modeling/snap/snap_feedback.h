// The texts and targets of the snap feedback (SCData's drawing is declared in
// scdata.h): which hint text a snap kind or an alignment angle shows, and the
// pen-style code of an alignment line.
//
// The feedback is drawn with the not-XOR pen (and the labels' inverting
// glyphs), so drawing the same thing twice gives every pixel back. It goes into
// the current drawing window: onto its backing image, which OpenGL frames are
// copied into as well, or, for a window whose OpenGL surface shows itself over
// the window, onto that surface's XOR overlay.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/snap/snap_kinds.h"

// String ids of the hint texts.
inline constexpr uint32_t SNAP_TEXT_ON_FACE = 3130;

// The hint of a kind: its string id (0 for a kind without a text) and whether
// it is drawn bold. ALIGN_ANGLE takes its id from the angle (0 when the angle
// has no text of its own).
uint32_t snap_HintTextId(SnapKind kind, double angle, bool* bold);
// The text itself: the language text of the id, or for an angle without one
// "align %*.*lf" with width 3 and precision 0 ("align  75").
std::string snap_HintText(SnapKind kind, double angle, bool* bold);
// Whether feedback in the current drawing window outlives a repaint: it does
// on the overlay of an OpenGL surface shown over the window, which a new frame
// does not touch; on the window's image a repaint wipes it.
bool snap_FeedbackPersists();
// The dotted style of a line with the view-plane direction (ux, uy): 1000
// vertical, 1001 horizontal, 1002 mostly horizontal, 1003 mostly vertical.
int16_t snap_LineStyle(double ux, double uy);

// The free functions of the screen mapping: the two pixel clamps, re-fitting
// every view to the current window, and the scroll-bar positions that say
// where the window view's window lies within the model. The conversions
// themselves are members of ViewClass (view.h).
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

// The first clamp of every conversion to pixels is view_ClampPixel (view.h).
// The second clamp of ViewToScreen: to [-16000, 16000], or [-32700, 32700]
// while the output-pass byte of the application state is set.
int16_t view_ClampToScreen(int16_t pixel);

// The size of the current drawing window (400 x 400 when the window table does not know it).
void view_CurrentWindowSize(int16_t* width, int16_t* height);
// RefitToCurrentWindow for every view entity of ViewList (deleted and hidden
// ones included); nothing without a view list.
void view_RefitAllViews();

// The x and y extents of the shown model in the current view's space; (0, 0)
// to (0, 0) in x and y for an empty model.
void view_GetModelExtentsXY(Pt3D* min, Pt3D* max);
// Where a window [windowMin, windowMax] lies within the model's [modelMin,
// modelMax] along one axis, from 0 to 1 (0.5 when the sizes agree).
double view_ScrollFraction(double windowMin, double windowMax, double modelMin, double modelMax);
// The positions (0..100) of the horizontal and vertical bars for gWindowView;
// 50 and 50 without a window view.
void view_ScrollPositions(int16_t* horizontal, int16_t* vertical);
// Sets both scroll bars of the current window (range 0..100).
void view_UpdateScrollBars();

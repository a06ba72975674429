// Inside the window layer: helpers shared by the native control classes.
// Nothing outside platform/win includes this header.
#pragma once

#include <cstdint>

#include "platform/win/winwindow.h"

class QPainter;
class QRect;
class QWidget;

namespace qwin {

// The parent widget of a child control being created (null for a top-level one).
QWidget* ControlParentWidget(const CREATESTRUCT& cs);
// The window's style bits (GWL_STYLE).
uint32_t StyleOf(HWND hwnd);
// Registers a control class with double clicks, its procedure and its factory.
void RegisterControlClass(const char* name, WNDPROC proc, WinWidgetFactory factory);
// Draws one owner-drawn item: the control's parent gets WM_DRAWITEM with a
// memory context over an image the size of the control's widget, the item at
// `item` in the control's client coordinates; that part of the image is then
// painted at `target` (the painter's coordinates, of the same size).
void PaintOwnerDrawn(QPainter& painter, HWND hwnd, UINT ctlType, UINT itemId, UINT state, const QRect& item,
                     const QRect& target, uintptr_t itemData);
// The list and combo box classes (winlistctl.cpp) and the tab strip, scroll
// bar and trackbar classes (winbarctl.cpp).
void RegisterListControls();
// The line list of text records (winlinelist.cpp).
void RegisterLineListControl();
void RegisterBarControls();

}  // namespace qwin

// Building blocks for window classes with their own widget factory.
#pragma once

#include <Qt>

#include "platform/win/wintypes.h"

class QWidget;

// A surface widget: it shows its window's backing image and nothing else.
QWidget* qwin_MakeSurface(QWidget* parent, Qt::WindowFlags flags);
// Keeps a top-level widget above its owner window without making it the
// owner's Qt child (a Qt child would be disabled with its owner).
void qwin_SetOwner(QWidget* widget, HWND owner);

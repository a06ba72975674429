// The program's own icon on its windows: the bitmap resource
// APP_ICON_RESOURCE with its key colour made transparent becomes the
// application's window icon, which the frame, the drawing windows and the
// dialogs carry (none of them sets one of its own).
#pragma once

#include <QImage>

// The icon's picture with the colour of its top-left pixel made transparent;
// a null image when the resource is missing.
QImage program_IconImage();
// Makes it the application's window icon; false (nothing changed) when the
// resource is missing or there is no application object.
bool program_InstallIcon();

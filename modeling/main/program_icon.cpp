// The program's icon (see program_icon.h).
#include "modeling/main/program_icon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include "modeling/shell/app_state.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_qt.h"

// Makes the window icon from a bitmap resource by clearing the pixels that match its top-left one;
// a missing bitmap or application object ends the work early, with no icon set.
QImage program_IconImage() {
    QImage image = win2d_QImage(win_LoadBitmapResource(APP_ICON_RESOURCE));
    if (image.isNull())
        return image;
    image = image.convertToFormat(QImage::Format_ARGB32);
    // The alpha byte is masked out of the comparison, so 0xFFC0C0C0 is compared as 0xC0C0C0.
    // Matching pixels inside the picture are cleared too, not just the background around it.
    const QRgb key = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = 0;
    }
    return image;
}

bool program_InstallIcon() {
    // Pixmaps need the application (tests of the wiring without one have no windows).
    if (QGuiApplication::instance() == nullptr)
        return false;
    const QImage image = program_IconImage();
    if (image.isNull())
        return false;
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
    return true;
}

// The pointer's cursor read from the X server (see cursor_image.h).
#include "tests/desktop/cursor_image.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace torvex::desktop {

CursorImage ReadCursorImage(const std::string& display) {
    CursorImage out;
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return out;
    int eventBase = 0, errorBase = 0;
    if (XFixesQueryExtension(connection, &eventBase, &errorBase)) {
        if (XFixesCursorImage* image = XFixesGetCursorImage(connection)) {
            out.width = image->width;
            out.height = image->height;
            // Xlib hands the 32-bit pixels over in unsigned longs.
            const size_t count = static_cast<size_t>(image->width) * image->height;
            out.pixels.reserve(count);
            for (size_t i = 0; i < count; ++i)
                out.pixels.push_back(static_cast<uint32_t>(image->pixels[i]));
            XFree(image);
        }
    }
    XCloseDisplay(connection);
    return out;
}

}  // namespace torvex::desktop

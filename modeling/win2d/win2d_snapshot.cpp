// Window snapshots: packed bitmaps and bitmap files.
#include "modeling/win2d/win2d_snapshot.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include "modeling/win2d/win2d_qt.h"
#include "platform/filesys/tempbeside.h"
#include "platform/win/winwindow.h"

Win2dImage win_CaptureWindow(HWND window) {
    QWidget* widget = IsWindow(window) ? qwin_Widget(window) : nullptr;
    if (widget == nullptr)
        return Win2dImage();
    return win2d_MakeImage(widget->grab().toImage().convertToFormat(QImage::Format_ARGB32));
}

bool win_WindowToDib(HWND window, PackedDib* out) {
    const Win2dImage picture = win_CaptureWindow(window);
    return !picture.IsNull() && win_BitmapToDib(picture, 0, out);
}

int16_t win_SaveWindowBitmap(const std::string& path, HWND window) {
    PackedDib dib;
    if (!win_WindowToDib(window, &dib))
        return 0;
    return win_WriteBitmapFile(path, dib);
}

bool win_BitmapToDib(const Win2dImage& bitmap, int compression, PackedDib* out) {
    if (compression != 0)
        return false;
    return win2d_EncodeDib(bitmap, out);
}

int16_t win_WriteBitmapFile(const std::string& path, const PackedDib& dib) {
    if (path.empty() || dib.info.empty())
        return 0;
    std::vector<uint8_t> bytes = win2d_DibFileHeader(dib);
    bytes.insert(bytes.end(), dib.info.begin(), dib.info.end());
    bytes.insert(bytes.end(), dib.rows.begin(), dib.rows.end());
    return FILE_WriteReplacing(path, bytes.data(), bytes.size()) ? 1 : 0;
}

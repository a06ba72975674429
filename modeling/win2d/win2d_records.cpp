// Bitmap records, bitmap copies and clipboard images.
#include "modeling/win2d/win2d_records.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdlib>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_dib.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/windows/winevents.h"

namespace {

// The largest record read: a record claiming more is taken as damaged rather
// than allocated.
constexpr uint32_t kMaxRecord = 1u << 30;

// Borrowed pointer: nothing here copies or deletes the object, so it has to stay alive until
// another one, or null, is installed.
PasteServices* gPasteServices = nullptr;

// QGuiApplication::clipboard() needs an application object, so a program without one gets null
// here and each caller tests for it.
QClipboard* Clipboard() {
    return QGuiApplication::instance() != nullptr ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

bool win_WriteBitmapRecord(std::FILE* stream, signed char mode, const Win2dImage& bitmap) {
    PackedDib dib;
    // Encoding comes before the first write, so a bitmap that cannot be encoded leaves the stream
    // untouched.
    if (stream == nullptr || !win2d_EncodeDib(bitmap, &dib))
        return false;
    const std::vector<uint8_t> header = win2d_DibFileHeader(dib);
    // The order of the three runs is fixed: the reader takes the file header first and works out
    // the lengths of the other two from it.
    FIO_WriteRaw(stream, mode, header.data(), header.size());
    FIO_WriteRaw(stream, mode, dib.info.data(), dib.info.size());
    FIO_WriteRaw(stream, mode, dib.rows.data(), dib.rows.size());
    return true;
}

bool win_ReadBitmapRecord(std::FILE* stream, signed char mode, Win2dImage* out) {
    if (stream == nullptr || out == nullptr)
        return false;
    uint8_t fileHeader[DIB_FILE_HEADER_SIZE];
    if (FIO_ReadRaw(stream, mode, fileHeader, sizeof fileHeader) != static_cast<long>(sizeof fileHeader))
        return false;
    DibFileHeader header;
    if (!win2d_ParseDibFileHeader(fileHeader, &header) || header.size > kMaxRecord)
        return false;
    // The info run fills the gap between the 14-byte file header and the pixel offset: offset 54
    // gives 40 bytes. This length and the next need 14 <= offset <= size, so they are computed
    // only after the header check.
    std::vector<uint8_t> info(header.offset - DIB_FILE_HEADER_SIZE);
    if (FIO_ReadRaw(stream, mode, info.data(), info.size()) != static_cast<long>(info.size()))
        return false;
    std::vector<uint8_t> pixels(header.size - header.offset);
    // A record whose size equals its offset has no pixel bytes; the read is skipped and the
    // decoder judges the empty run.
    if (!pixels.empty() &&
        FIO_ReadRaw(stream, mode, pixels.data(), pixels.size()) != static_cast<long>(pixels.size()))
        return false;
    return win2d_DecodeDib(info.data(), info.size(), pixels.data(), pixels.size(), out);
}

Win2dImage win_CopyBitmap(const Win2dImage& bitmap, int width, int height) {
    if (bitmap.IsNull() || width < 1 || height < 1)
        return Win2dImage();
    // A size beyond the bitmap is not cut down: QImage::copy gives the area outside the source the
    // pixel value 0. The conversion follows so that the result has 32-bit pixels whatever the
    // source format.
    return win2d_MakeImage(
        win2d_QImage(bitmap).copy(0, 0, width, height).convertToFormat(QImage::Format_ARGB32));
}

void win_CopyRectToClipboard(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    Win2dDC* dc = win2d_GetCurrentDC();
    QClipboard* clipboard = Clipboard();
    if (dc == nullptr || !dc->CanDraw() || clipboard == nullptr)
        return;
    // The corners are not sorted: x1 = 10 and x2 = 4 copy six columns from 10 to 15, not 4 to 9.
    // The copy owns its pixels, so later drawing on the port does not alter the clipboard's
    // picture.
    const QImage picture = win2d_DCImage(*dc)->copy(x1, y1, std::abs(x2 - x1), std::abs(y2 - y1));
    if (!picture.isNull())
        clipboard->setImage(picture);
}

bool win_ClipboardHasBitmap() {
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr)
        return false;
    const QMimeData* data = clipboard->mimeData();
    return data != nullptr && data->hasImage();
}

PasteServices& win_PasteServices() {
    // Built on the first call and kept for the program's life, so the returned reference is valid
    // even when nothing is installed.
    static PasteServices standIn;
    return gPasteServices != nullptr ? *gPasteServices : standIn;
}

void win_SetPasteServices(PasteServices* services) {
    gPasteServices = services;
}

int16_t win_PasteClipboardBitmap(int16_t mode, EntData** out, bool add) {
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr)
        return 0;
    const Win2dImage bitmap = win2d_MakeImage(win_ClipboardHasBitmap() ? clipboard->image() : QImage());
    // The early returns below all answer with this value, so 1 means that the clipboard held an
    // image, not that a picture was placed.
    const int16_t result = bitmap.IsNull() ? 0 : 1;
    PasteServices& services = win_PasteServices();

    // The first corner: the world origin (mode 5), else the mouse position of
    // the next event.
    int x = 0, y = 0;
    Pt3D first(0, 0, 0);
    if (mode == 5) {
        services.WorldToScreen(first, &x, &y);
    } else if (mode != 1) {
        int16_t ex = 0, ey = 0, buttons = 0, window = -1;
        uint8_t key = 0;
        // The event is taken before the checks below, so these modes wait for and use up one event
        // even when there is no image or out is null.
        win_GetNextEvent(&ex, &ey, &key, &buttons, &window, WIN_WAIT);
        x = ex;
        y = ey;
        services.ScreenToWorld(x, y, &first);
    }
    if (mode == 1 || out == nullptr || bitmap.IsNull())
        return result;

    int w = 0, h = 0;
    EntData* picture = services.MakePicture(bitmap, &w, &h);
    if (picture == nullptr)
        return result;
    // Each corner starts as first, so it has a value even where ScreenToWorld leaves its output
    // alone. With x = 100, y = 50 and a 20 x 10 picture, the corners come from pixels (100, 50),
    // (120, 60), (100, 60) and (120, 50); the second is the diagonal one.
    Pt3D corners[4] = {first, first, first, first};
    services.ScreenToWorld(x + w, y + h, &corners[1]);
    services.ScreenToWorld(x, y + h, &corners[2]);
    services.ScreenToWorld(x + w, y, &corners[3]);
    services.PlacePicture(picture, corners, 4);
    // Refused by the list, the picture is gone and nothing is placed; without
    // add the caller owns it.
    if (add && !services.AddToModel(picture))
        return result;
    *out = picture;
    return 1;
}

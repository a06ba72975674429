// Bitmap records inside native documents, bitmap copies, and bitmaps on the
// system clipboard.
//
// A bitmap record is a bitmap in the Windows file layout (win2d_dib.h) written
// as raw bytes at the stream's position, whatever the stream's encoding, in
// three raw runs: the file header, the info header with its colour table, and
// the pixel rows. Reading takes the same three runs, their lengths from the file
// header, and checks the record before it takes anything from it; afterwards
// the stream stands at the record's end.
#pragma once

#include <QImage>
#include <cstdint>
#include <cstdio>

// Writes the record of the bitmap (its depth as win2d_EncodeDib chooses it);
// false, with nothing written, for a null bitmap.
bool win_WriteBitmapRecord(std::FILE* stream, signed char mode, const QImage& bitmap);
// Reads a record into a 32-bit bitmap. False for a record without "BM" (the
// stream then stands 14 bytes further), for a damaged record (headers, depth,
// colours, offsets, sizes) and for a stream that ends inside the record.
bool win_ReadBitmapRecord(std::FILE* stream, signed char mode, QImage* out);

// A new bitmap holding the top-left width x height pixels of the bitmap; null
// for a null bitmap or a size below 1.
QImage win_CopyBitmap(const QImage& bitmap, int width, int height);

// Puts the rectangle of |x2 - x1| x |y2 - y1| pixels of the current port from
// (x1, y1) onto the clipboard as an image; nothing without a port.
void win_CopyRectToClipboard(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Whether the clipboard holds an image.
bool win_ClipboardHasBitmap();

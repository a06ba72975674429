// Device-independent bitmaps: moving window pictures between devices, and
// reading ".bmp" files with their colour table.
//
// A device-independent bitmap is a QImage in one of the depths a bitmap block
// can hold (1, 4 or 8 bits with a colour table, 16, 24 or 32 bits). The
// header routines read the block form of Windows bitmaps (a 40-byte
// information header or a 12-byte core header, the colour table, the rows)
// as it lies in a ".bmp" file behind its 14-byte file header.
//
// Pictures are taken from a window's backing picture, which holds what the
// window drew (windows covering it are not captured), and printed onto the
// current page's drawing context. Printers take pictures whole: the band
// arithmetic of banding printers is kept for one band equal to the
// destination.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win/wintypes.h"

class Win2dDC;

// Results of dib_Print and dib_PrintBand.
inline constexpr int DIB_PRINT_DONE = 0;
inline constexpr int DIB_PRINT_NOT_LOCKED = 3;
inline constexpr int DIB_PRINT_NO_CONTEXT = 6;
inline constexpr int DIB_PRINT_BAND_FAILED = 9;
inline constexpr int DIB_PRINT_NO_BLOCK = 20;
inline constexpr int DIB_PRINT_NO_BITS = 21;

// ---- the block form ----
// The entries of the colour table: an information header's used-colours count
// when not 0, else 2, 16 or 256 for 1, 4 or 8 bits a pixel and none for other
// depths (either header). 0 for a block too short for its header.
uint32_t dib_NumColors(const uint8_t* block, std::size_t size);
// The table's bytes: 4 an entry after an information header, 3 after a core header.
std::size_t dib_ColorTableSize(const uint8_t* block, std::size_t size);
// The offset of the pixel rows in the block: header size + table size.
std::size_t dib_BitsOffset(const uint8_t* block, std::size_t size);
// The depth a device bitmap of that many bits a pixel (planes x bits) gets in
// a bitmap: 1, 4, 8, 16, 24 or 32, rounded up (above 24: 32).
int dib_RoundDepth(int bits);

// ---- pictures ----
// The window's picture inside the client rectangle, clipped to the picture
// (left and top below 0 become 0, right and bottom at most its size); null
// for a dead window or an empty rectangle.
QImage bmp_CaptureWindowRect(HWND window, const RECT& rect);
// The same as a 32-bit bitmap.
QImage dib_FromWindowRect(HWND window, const RECT& rect);
// A picture in the depth its bitmap form gets (dib_RoundDepth of its depth);
// with a colour table, pictures of 8 bits and less use it.
QImage dib_FromBitmap(const QImage& bitmap, const std::vector<uint32_t>* palette);

// Prints the picture stretched into the destination (left, top, right,
// bottom) of a printer page's context: 20 no picture, 6 no context, 21 a
// picture without pixels, else the band's result.
int dib_Print(Win2dDC* dc, const QImage* picture, const RECT& destination);
// The part of the picture one band of the destination shows, in the
// picture's own rows (top first); empty when the band misses the destination.
QRect dib_BandSource(const RECT& destination, const RECT& band, int width, int height, RECT* part);
// Draws one band: nothing for a clear graphics flag; 9 when drawing failed.
int dib_PrintBand(Win2dDC* dc, const RECT& destination, const RECT& band, bool text, bool graphics,
                  const QImage& picture);
// Draws the picture stretched into (x, y, width, height) of the context.
void dib_DrawBitmap(Win2dDC* dc, int x, int y, int width, int height, const QImage& bitmap);

// ---- files ----
// Reads a ".bmp" file: "BM", then every size of its headers and colour table
// checked against the file, then the picture through the program's BMP
// reader. The colour table goes to palette when asked (empty for pictures
// without one). False, outputs untouched, for anything refused.
bool bmp_ReadFile(std::vector<uint32_t>* palette, QImage* bitmap, const char* name);
// The colour table of a block as colours (0xAARRGGBB, opaque); empty when the
// header names none or the table does not fit the block.
std::vector<uint32_t> pal_FromDib(const uint8_t* block, std::size_t size);

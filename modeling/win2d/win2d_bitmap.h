// Bitmaps of the 2D drawing layer: the program's bitmap resources and drawing
// a bitmap into the current port by kind.
//
// A bitmap is a Win2dImage (any format; it is read as 32-bit pixels). Bitmap
// resources are pictures the program ships, found by their 16-bit id as
// "Bitmaps/<id>.bmp" under the program data folder and read with the program's
// BMP reader.
//
// win2d_DrawBitmap kinds (rectangle left, top, right, bottom; c the centre flag):
//
//   kind  bitmap                  placement                                   drawing
//   1     resource (-id: centred) stretched, or centred at natural size (c)  copied
//   2     handle                  as kind 1                                   copied
//   3     resource (-id: c set)   centred at natural size when c and it fits  copied
//   4     resource                natural size, bottom-left corner at (l, t)  inverted (twice removes it)
//   16    resource                as kind 1                                   transparent, key = top-left
//   pixel 18    resource                as kind 1, 2-pixel border cut off           transparent, key RGB(217,
//   217, 243) 19    handle                  centred at natural size, border cut off     transparent, key
//   RGB(217, 217, 243) 216   handle                  as kind 1                                   as kind 16
//
// Transparent kinds leave the destination where the bitmap has the key colour
// and leave the layer's current colour black. While printing, copied kinds go
// to the printing service instead. Scaling picks the nearest source pixel.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/win2d/win2d_image.h"

class BmpImage;

// The program's bitmap resource with that id (a null image when there is none),
// also stored into out when given.
Win2dImage win_LoadBitmapResource(int32_t id, Win2dImage* out = nullptr);
// A BMP file read by the program's reader as a 32-bit image; null when the
// reader holds no picture.
Win2dImage win2d_ImageFromBmp(const BmpImage& bmp);
// Width and height of a bitmap; false (outputs unchanged) for a null bitmap.
bool win_GetBitmapSize(const Win2dImage* bitmap, int* width, int* height);

// Draws a bitmap resource (kinds 1, 3, 4, 16, 18) into the rectangle; ids 0, 1
// and -1 draw nothing.
void win2d_DrawBitmap(int16_t kind, int16_t left, int16_t top, int16_t right, int16_t bottom, int32_t id,
                      uint8_t centre);
// Draws a bitmap the caller keeps (kinds 2, 19, 216) into the rectangle.
void win2d_DrawBitmap(int16_t kind, int16_t left, int16_t top, int16_t right, int16_t bottom,
                      const Win2dImage* bitmap, uint8_t centre);
// The transparent key colour as a plain colour reference: kind 16 the bitmap's
// top-left pixel, any other kind RGB(217, 217, 243).
uint32_t win2d_BitmapKeyColor(int16_t kind, const Win2dImage& bitmap);

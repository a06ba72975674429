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

#include <cstdint>
#include <cstdio>

#include "modeling/math/pt3d.h"
#include "modeling/win2d/win2d_image.h"

class EntData;

// Writes the record of the bitmap (its depth as win2d_EncodeDib chooses it);
// false, with nothing written, for a null bitmap.
bool win_WriteBitmapRecord(std::FILE* stream, signed char mode, const Win2dImage& bitmap);
// Reads a record into a 32-bit bitmap. False for a record without "BM" (the
// stream then stands 14 bytes further), for a damaged record (headers, depth,
// colours, offsets, sizes) and for a stream that ends inside the record.
bool win_ReadBitmapRecord(std::FILE* stream, signed char mode, Win2dImage* out);

// A new bitmap holding the top-left width x height pixels of the bitmap; null
// for a null bitmap or a size below 1.
Win2dImage win_CopyBitmap(const Win2dImage& bitmap, int width, int height);

// Puts the rectangle of |x2 - x1| x |y2 - y1| pixels of the current port from
// (x1, y1) onto the clipboard as an image; nothing without a port.
void win_CopyRectToClipboard(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Whether the clipboard holds an image.
bool win_ClipboardHasBitmap();

// What pasting a picture needs of the subsystems above: picture entities and
// the current view. The program installs the real ones; the stand-in makes no
// picture and knows no view. The entity class sits above this layer, so a
// picture passes through here only as a pointer: the services make it, place
// it and either give it to the model list or hand it to the caller, who
// deletes it; this layer never deletes or reads one.
class PasteServices {
  public:
    virtual ~PasteServices() = default;
    // A new picture entity made from the bitmap, with its width and height in
    // pixels; null when the picture could not be made.
    virtual EntData* MakePicture(const Win2dImage& /*bitmap*/, int* /*width*/, int* /*height*/) {
        return nullptr;
    }
    // The world point under a client pixel of the current view; false without a view.
    virtual bool ScreenToWorld(int /*x*/, int /*y*/, Pt3D* /*world*/) { return false; }
    // The client pixel of a world point in the current view; false without a view.
    virtual bool WorldToScreen(const Pt3D& /*world*/, int* /*x*/, int* /*y*/) { return false; }
    // Gives the picture its corners in world coordinates (the first, the far
    // one, then the other two); the stand-in leaves it as it was made.
    virtual void PlacePicture(EntData* /*picture*/, const Pt3D* /*corners*/, int /*count*/) {}
    // Appends the picture to the model list (which takes it) and draws it;
    // false when the list refused it: the picture is then deleted here. The
    // stand-in makes no picture, so it is never given one; services that make
    // pictures answer this too.
    virtual bool AddToModel(EntData* /*picture*/) { return false; }
};
PasteServices& win_PasteServices();
// The caller keeps ownership; null restores the stand-in.
void win_SetPasteServices(PasteServices* services);

// Pastes the clipboard's image as a picture. Mode 1 only answers whether the
// clipboard holds an image; mode 5 places the picture's first corner at the
// world origin; every other mode waits for the next event (through the event
// getter) and places it at that event's mouse position. The picture's corners
// are the world points of (x, y), (x + w, y + h), (x, y + h) and (x + w, y) for
// a picture of w x h pixels; with add it goes into the model list and is
// drawn. out (may be null: nothing is placed) gets the picture only when one
// was placed; without add the caller owns it and deletes it. Answers 1 when the
// clipboard holds an image.
int16_t win_PasteClipboardBitmap(int16_t mode, EntData** out, bool add);

// The pictures' part of the program's wiring: documents read picture records
// (type 26) as PictClass entities; the handles ask a picture whether it marks
// its second corner (HandleSources, installed here). The Select tool's
// services (program_selecttool.cpp), the input services (program_input.cpp),
// the clipboard services (program_clipboard.cpp) and the paste services
// (program_toolkit.cpp) answer their picture questions from the functions
// below, since each of those interfaces has one provider. The picture
// placement (pict_PlacePicture) is reached by the text palette's picture item
// (program_texttools.cpp).
#pragma once

#include <cstdint>
#include <memory>

#include "modeling/win2d/win2d_image.h"

class EntData;

void program_InstallPictures();
void program_RemovePictures();

// Whether the pixel lies inside the picture's rectangle on screen (false for
// an entity that is not a picture).
bool program_PictureHit(EntData& picture, int16_t x, int16_t y);
// The picture's display kind (1 its image, 2 its icon); 0 for another entity.
int16_t program_PictureState(EntData* picture);
void program_SetPictureState(EntData* picture, int16_t state);
// Whether the clipboard holds a bitmap to paste as a picture.
bool program_ClipboardHasBitmap();
// The picture placed from the clipboard's bitmap at the next click, already
// in the model list; null when none was placed.
EntData* program_PasteClipboardBitmap();
// A picture of the bitmap with its size in pixels; null when the bitmap makes
// no picture (empty, or above 2048 pixels a side).
std::unique_ptr<EntData> program_PictureFromBitmap(const Win2dImage& bitmap, int* width, int* height);

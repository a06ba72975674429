// The placement of a picture from an image file: the one call through which
// the text palette's picture item and the file import place pictures.
#pragma once

#include <cstdint>

class FileSpec;

// Placement modes: any readable picture file, or (the text palette's) only a
// file that passes the picture-file check, placed showing its icon.
inline constexpr int16_t PICT_PLACE_ANY = 1;
inline constexpr int16_t PICT_PLACE_CHECKED = 2;

// Asks for one point (status text 642), loads the file (status text 643) and
// places a new picture with its top-left corner there, at its pixel size
// scaled by the view's zoom, as one undo command. 1 when a picture was
// placed; 0 when the point was cancelled, the file could not be read or made
// into a picture (a message says so) or there is no view or model: nothing is
// placed and the undo history is as it was.
int16_t pict_PlacePicture(int16_t mode, const FileSpec& spec);

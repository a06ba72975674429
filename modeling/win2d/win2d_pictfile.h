// Picture files as bitmaps of the 2D drawing layer: the check that a file is
// a picture this program can read, and its loading into a bitmap, both
// through the image files of platform/render (FreeImage).
#pragma once

#include <string>

#include "modeling/win2d/win2d_image.h"

class FileSpec;

// Whether the file exists and holds a picture of a format the image files
// read (judged by its contents).
bool win_CheckPictureFile(const FileSpec& spec);

// The picture of the file as a 32-bit bitmap, with its width and height in
// pixels; 0, outputs unchanged and *message (may be null) saying why, when
// the file cannot be read.
int win_LoadPictureBitmap(const FileSpec& spec, int* width, int* height, Win2dImage* bitmap,
                          std::string* message = nullptr);

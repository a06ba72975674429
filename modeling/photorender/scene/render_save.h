// What the renderer can write and the save of its pictures: the output file
// types by their file-type codes (the still pictures of the picture library,
// the kit's own LightWorks and PostScript images, the movies) asked of the
// layer that writes each, and the save of the last window render into one of
// the picture types.
//
// A type is offered to the user only when this says it can be written, so a
// render or a save never fails after its work because of the format.
#pragma once

#include <cstdint>
#include <string>

class PictClass;

// The picture library's format of a picture file type (19 BMP, 20 TGA, 21
// TIF, 22 and 68 JPEG, 69 PNG, ..., 88 and 89 LBM); -1 for any other code.
int ren_ImageFormatOfType(uint16_t fileType);

// Whether the type can be written here: picture types when the picture
// library writes their format; 23 (LightWorks image) when PNG can be written;
// 12 (Encapsulated PostScript) when the kit has a PostScript writer; the
// QuickTime movies 39, 40, 41 and 65 when a movie writer is installed; the
// QuickTime VR movies 28 and 29 never (no writer for them exists here).
bool ren_CanWriteFileType(uint16_t fileType);

// Writes the picture's pixels to path as the picture type, straight from the
// picture's own pixel buffer. False with a message for a type that cannot be
// written (ren_CanWriteFileType), a picture without pixels, or a write that
// failed; the target is then left as it was.
bool ren_SavePicture(const PictClass& picture, uint16_t fileType, const std::string& path,
                     std::string* message);

// The last window render of the main render world saved as ren_SavePicture
// saves it; false with a message when there is none.
bool ren_SaveLastImage(uint16_t fileType, const std::string& path, std::string* message);

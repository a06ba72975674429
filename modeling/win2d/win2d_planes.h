// Colour planes: a picture of width x height pixels as three byte arrays R, G
// and B (rows from the top, pixels from the left), each kept raw or compressed
// by runs, the form in which picture entities store their pixels.
//
// A compressed plane is a sequence of pairs (count 1..255, value), each standing
// for count copies of value. Compression never makes a plane longer: when the
// pairs would take more bytes than the raw plane, the raw plane is kept and its
// length is reported negative. So a plane's length tells its form: positive
// compressed, negative raw, 0 empty.
//
// Decoding checks every plane against the picture's size: a raw plane must hold
// exactly width x height bytes and the runs of a compressed one must add up to
// exactly that; any other plane is refused, so a damaged picture never writes
// outside its pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "modeling/win2d/win2d_image.h"

// One plane and its length as described above.
struct ColorPlane {
    std::vector<uint8_t> bytes;
    int32_t length = 0;
};

// The three planes of a picture.
struct ColorPlanes {
    ColorPlane r, g, b;
};

// The stored pixels of a picture entity (three bytes R, G, B a pixel), offered
// when its bitmap cannot be read.
struct PicturePixels {
    int width = 0;
    int height = 0;
    const uint8_t* rgb = nullptr;
};

// Compresses a raw plane in place: the pairs when they take no more bytes than
// the plane (the answer is their byte count), else the plane unchanged (the
// answer is minus its length); an empty plane answers 0.
int32_t win_CompressPlane(std::vector<uint8_t>& plane);

// Writes the pixelCount values of a plane into every third byte of out, from
// byte channel (0 R, 1 G, 2 B); out holds pixelCount x 3 bytes. False, with out
// partly written, when the plane does not hold exactly pixelCount values.
bool win_ExpandPlane(int channel, uint8_t* out, std::size_t pixelCount, const uint8_t* plane, int32_t length);

// The planes of a bitmap (a null or empty bitmap: of the picture's pixels when
// given), each compressed when asked, else raw with length width x height.
// False when there is neither.
bool win_BitmapToPlanes(const Win2dImage* bitmap, ColorPlanes* out, const PicturePixels* picture,
                        bool compress);

// A width x height bitmap made from the planes (decoded when decode is set; a
// black picture otherwise), with kind 4. False, outputs unchanged, for a size
// below 1 or above 2^28 pixels or a plane that does not fit the size.
bool win_PlanesToBitmap(const ColorPlanes& planes, int width, int height, Win2dImage* out, int16_t* kind,
                        bool decode);

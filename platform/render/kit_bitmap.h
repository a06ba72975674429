// The kit's image as a device-independent bitmap, the form movie frames take:
// 24-bit RGB, rows from the top.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/kit_ops.h"

struct LiBitmapInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 24;
    int32_t stride = 0;  // bytes from one row to the next
};

// Copies the image's pixels into *pixels as described by *info. 0 on success;
// 1, outputs cleared, for a bad handle or unallocated data.
int32_t LiImageToMSDIB(LiHandle image, LiBitmapInfo* info, std::vector<uint8_t>* pixels);

// The rendering kit's image reader over hostile bytes. As a libFuzzer target
// (configure with clang, -DTORVEX_FUZZ=ON and
// TORVEX_SANITIZE=address,undefined,fuzzer-no-link) any bytes either become one image
// whose pixels fill its size or are refused with no image made. As a test,
// headers that claim more pixels than their bytes hold, and other cut files,
// are refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/kit_ops.h"
#include "platform/render/ren_image.h"

namespace {

// The reader's answer for the bytes, checked: true when an image was made.
bool CheckOneInput(const uint8_t* data, size_t size) {
    const LiHandle image = LiImageReadBytes(data, size);
    if (image == 0)
        return false;
    const RenImage* pixels = LiImagePixels(image);
    if (pixels == nullptr || pixels->Pixels().size() != static_cast<size_t>(pixels->Width()) *
                                                            static_cast<size_t>(pixels->Height()) * 4)
        __builtin_trap();
    LiImageDestroy(image);
    return true;
}

}  // namespace

#ifdef TORVEX_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckOneInput(data, size);
    return 0;
}
#else
#include <gtest/gtest.h>

namespace {

void Put(std::string* s, uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k)
        s->push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

// A BMP header of an uncompressed 24-bit width x height picture followed by
// only `pixelBytes` bytes of pixels.
std::string Bmp(uint32_t width, uint32_t height, size_t pixelBytes) {
    std::string s = "BM";
    Put(&s, 54 + static_cast<uint32_t>(pixelBytes), 4);
    Put(&s, 0, 4);
    Put(&s, 54, 4);
    Put(&s, 40, 4);
    Put(&s, width, 4);
    Put(&s, height, 4);
    Put(&s, 1, 2);
    Put(&s, 24, 2);
    for (int k = 0; k < 6; ++k)
        Put(&s, 0, 4);
    s.append(pixelBytes, '\x40');
    return s;
}

// A TGA header of a 24-bit picture and its pixel bytes: uncompressed (image
// type 2) or run-length (10), with an image ID of idBytes claimed before them.
std::string Tga(uint16_t width, uint16_t height, size_t pixelBytes, uint8_t type = 2, uint8_t idBytes = 0) {
    std::string s(1, static_cast<char>(idBytes));
    s.push_back(0);
    s.push_back(static_cast<char>(type));
    s.append(9, '\0');
    Put(&s, width, 2);
    Put(&s, height, 2);
    s.push_back(24);
    s.push_back(0);
    s.append(pixelBytes, '\x40');
    return s;
}

TEST(KitImageFuzz, CutAndOverclaimingFilesAreRefused) {
    LiSystemStart();
    struct Case {
        const char* name;
        std::string bytes;
        bool reads;
    } cases[] = {
        {"whole BMP", Bmp(4, 2, 24), true},
        {"BMP a row short", Bmp(4, 2, 12), false},
        {"BMP claiming 30000 x 30000", Bmp(30000, 30000, 64), false},
        {"BMP whose rows of bytes pass 64 bits", Bmp(0x7FFFFFFF, 0x7FFFFFFF, 64), false},
        {"whole TGA", Tga(4, 2, 24), true},
        {"TGA a row short", Tga(4, 2, 12), false},
        {"TGA claiming 65535 x 65535", Tga(65535, 65535, 64), false},
        {"whole run-length TGA", Tga(4, 2, 0, 10) + std::string("\x87\x40\x40\x40", 4), true},
        {"run-length TGA whose image ID runs past its end", Tga(42, 2, 11, 10, 64), false},
        {"TGA whose image ID runs past its end", Tga(4, 2, 24, 2, 64), false},
        {"PNG signature alone", std::string("\x89PNG\r\n\x1a\n", 8), false},
        {"JPEG start alone", std::string("\xFF\xD8\xFF\xE0", 4), false},
        {"TIFF header alone", std::string("II*\0\x08\0\0\0", 8), false},
        {"nothing", std::string(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckOneInput(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.reads)
            << c.name;
    LiSystemTerminate();
}

}  // namespace
#endif

// The fuzz target of the hatch library's reading: a byte buffer is written
// as the library file and loaded; a pattern is then looked up in it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "modeling/drafting/hatching/hatch_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz_hatchlib_" + std::to_string(::getpid()) + ".ini"))
            .string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ItemList root;
    (void)HatchLib_Load(&root, path.c_str(), false);
    (void)HatchLib_FindPattern(&root, HATCH_CURRENT_PATTERN, nullptr);
    return 0;
}

// Libraries loaded when their first command runs, not with the program.
//
// A library that few sessions use and that is costly to load (its code, the
// libraries it brings, their relocation before main) is opened here on first
// use and then stays loaded for the rest of the process:
//   - a system library with a small C interface (Embree, FFmpeg, FreeImage)
//     is opened by its soname with `firstuse::OpenSystem` and its entry points
//     are bound by name with `firstuse::Bind`;
//   - our own code over a C++ library (the STEP and IGES translators, the
//     self-check over CppUnit) is built as a CMake MODULE written beside the
//     library that loads it, opened with `firstuse::OpenBeside`, and hands
//     over one table of entry points through its one exported function.
// Either way the program does not link the library, so nothing of it is
// loaded before its command runs; a library that cannot be opened makes the
// command fail with the reason, not the start.
#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <string>

namespace firstuse {

// An opened library: its handle, or null and why it could not be opened.
struct Library {
    void* handle = nullptr;
    std::string error;
    bool Open() const { return handle != nullptr; }
};

namespace detail {

inline Library Open(const std::string& path) {
    Library library;
    library.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library.handle == nullptr) {
        const char* why = dlerror();
        library.error = why != nullptr ? why : path;
    }
    return library;
}

}  // namespace detail

// Opens a system library by its soname (the major version the program was
// built against: "libembree3.so.3").
inline Library OpenSystem(const char* soname) {
    return detail::Open(soname);
}

// Opens a module built into the folder of the library that holds `anchor`
// (any function of the loading library): the build writes every library to
// one folder, and the program loads its own code from nowhere else.
inline Library OpenBeside(const void* anchor, const char* fileName) {
    Dl_info info{};
    if (dladdr(anchor, &info) == 0 || info.dli_fname == nullptr) {
        Library library;
        library.error = "the library loading " + std::string(fileName) + " was not found";
        return library;
    }
    return detail::Open((std::filesystem::path(info.dli_fname).parent_path() / fileName).string());
}

// Binds one entry point of an opened library; false when it lacks it.
template <typename Function>
bool Bind(const Library& library, const char* name, Function* out) {
    *out = library.handle != nullptr ? reinterpret_cast<Function>(dlsym(library.handle, name)) : nullptr;
    return *out != nullptr;
}

// The table a module hands over through its exported function `symbol`
// (a `const Table* (*)()`), or null with *error set.
template <typename Table>
const Table* ModuleTable(const Library& library, const char* symbol, std::string* error) {
    if (!library.Open()) {
        *error = library.error;
        return nullptr;
    }
    const Table* (*entries)() = nullptr;
    const Table* table = Bind(library, symbol, &entries) ? entries() : nullptr;
    if (table == nullptr)
        *error = std::string("the module has no table ") + symbol;
    return table;
}

}  // namespace firstuse

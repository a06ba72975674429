// The binary native file's start: writing the tag, finding it again behind a
// kernel text block or a foreign prefix, and the program-wide save generation and
// read version.
#include "modeling/base/nativetag.h"

#include "modeling/base/fio.h"

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

FioTypeSizes g_FioTypeSizes;

namespace {

constexpr unsigned char kTypeSizes[FIO_TYPESIZE_LENGTH] = {1, 2, 4, 4, 8, 4, 4};

short g_saveGeneration = FILE_SAVE_GENERATION_CURRENT;
double g_readVersion = 0.0;

bool IsTag(const char* bytes) {
    return std::memcmp(bytes, FIO_TAG_CURRENT, FIO_TAG_LENGTH) == 0 ||
           std::memcmp(bytes, FIO_TAG_OLD, FIO_TAG_LENGTH) == 0;
}

// Reads one line (without its LF) from the current position. Answers false at
// the end of the file with nothing read.
bool ReadLine(FILE* file, std::string& line) {
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n') {
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
    return any;
}

bool IsWholeNumberNotNegative(const std::string& field) {
    if (field.empty()) {
        return false;
    }
    long value = 0;
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    return ec == std::errc() && ptr == end && value >= 0;
}

// The kernel text's own header line: at least four blank-separated fields, of
// which the first three are whole numbers that are not negative.
bool IsKernelTextHeader(const std::string& line) {
    std::vector<std::string> fields;
    std::string current;
    for (char ch : line) {
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            if (!current.empty()) {
                fields.push_back(current);
                current.clear();
            }
        } else {
            current.push_back(ch);
        }
    }
    if (!current.empty()) {
        fields.push_back(current);
    }
    return fields.size() >= 4 && IsWholeNumberNotNegative(fields[0]) && IsWholeNumberNotNegative(fields[1]) &&
           IsWholeNumberNotNegative(fields[2]);
}

// Whether a kernel text header line starts at the current position; the file is
// left where it was.
bool StartsWithKernelTextHeader(FILE* file) {
    const long start = std::ftell(file);
    if (start < 0) {
        return false;
    }
    std::string line;
    const bool header = ReadLine(file, line) && IsKernelTextHeader(line);
    std::fseek(file, start, SEEK_SET);
    return header;
}

// Looks for a tag followed by the type-size bytes from the current position on.
// This is how a file whose kernel text was cut short (the kernel failed while
// writing it, so no marker line follows) is still read: the tag that the writer
// put after the partial text carries this 15-byte signature. Answers the offset
// of the tag, or -1.
long FindTagSignature(FILE* file) {
    unsigned char current[FIO_TAG_LENGTH + FIO_TYPESIZE_LENGTH];
    unsigned char old[sizeof current];
    std::memcpy(current, FIO_TAG_CURRENT, FIO_TAG_LENGTH);
    std::memcpy(old, FIO_TAG_OLD, FIO_TAG_LENGTH);
    std::memcpy(current + FIO_TAG_LENGTH, kTypeSizes, FIO_TYPESIZE_LENGTH);
    std::memcpy(old + FIO_TAG_LENGTH, kTypeSizes, FIO_TYPESIZE_LENGTH);
    constexpr std::size_t kSig = sizeof current;

    long base = std::ftell(file);  // file offset of window[0]
    if (base < 0) {
        return -1;
    }
    std::vector<unsigned char> window;
    std::vector<unsigned char> chunk(1 << 16);
    for (;;) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
        if (got == 0) {
            return -1;
        }
        window.insert(window.end(), chunk.begin(), chunk.begin() + static_cast<long>(got));
        for (std::size_t i = 0; i + kSig <= window.size(); ++i) {
            if (std::memcmp(&window[i], current, kSig) == 0 || std::memcmp(&window[i], old, kSig) == 0) {
                return base + static_cast<long>(i);
            }
        }
        // Keep the last kSig - 1 bytes: a signature may straddle two chunks.
        if (window.size() >= kSig) {
            const std::size_t drop = window.size() - (kSig - 1);
            window.erase(window.begin(), window.begin() + static_cast<long>(drop));
            base += static_cast<long>(drop);
        }
    }
}

// One attempt at the current position: the tag itself, the tag after a complete
// kernel text block, or the tag after a kernel text block without its marker.
int FindTagHere(FILE* file, FioTypeSizes* sizes) {
    if (FIO_ReadTag(file, sizes)) {
        return 1;
    }
    const long start = std::ftell(file);
    if (start < 0) {
        return 0;
    }
    if (FIO_SkipAcisText(file)) {
        if (FIO_ReadTag(file, sizes)) {
            return 1;
        }
        std::fseek(file, start, SEEK_SET);
    }
    if (StartsWithKernelTextHeader(file)) {
        const long tagAt = FindTagSignature(file);
        if (tagAt >= 0 && std::fseek(file, tagAt, SEEK_SET) == 0 && FIO_ReadTag(file, sizes)) {
            return 1;
        }
        std::fseek(file, start, SEEK_SET);
    }
    return 0;
}

}  // namespace

FILE* FIO_TagOpen(const char* path, bool write) {
    if (path == nullptr) {
        return nullptr;
    }
    FILE* file = std::fopen(path, write ? "wb+" : "rb");
    if (file == nullptr) {
        return nullptr;
    }
    const bool ok = write ? FIO_WriteTag(file) : FIO_FindTag(file, &g_FioTypeSizes) == 1;
    if (!ok) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

bool FIO_WriteTag(FILE* file) {
    if (file == nullptr) {
        return false;
    }
    const char* tag = FILE_GetSaveVersion() > 7 ? FIO_TAG_CURRENT : FIO_TAG_OLD;
    return std::fwrite(tag, 1, FIO_TAG_LENGTH, file) == static_cast<std::size_t>(FIO_TAG_LENGTH) &&
           std::fwrite(kTypeSizes, 1, FIO_TYPESIZE_LENGTH, file) ==
               static_cast<std::size_t>(FIO_TYPESIZE_LENGTH);
}

int FIO_FindTag(FILE* file, FioTypeSizes* sizes) {
    if (file == nullptr) {
        return 0;
    }
    if (FindTagHere(file, sizes)) {
        return 1;
    }
    if (std::fseek(file, FIO_FOREIGN_PREFIX, SEEK_SET) == 0 && FindTagHere(file, sizes)) {
        return 1;
    }
    return 0;
}

int FIO_ReadTag(FILE* file, FioTypeSizes* sizes) {
    if (file == nullptr) {
        return 0;
    }
    const long start = std::ftell(file);
    if (start < 0) {
        return 0;
    }
    char tag[FIO_TAG_LENGTH];
    unsigned char typeSizes[FIO_TYPESIZE_LENGTH];
    if (std::fread(tag, 1, FIO_TAG_LENGTH, file) == static_cast<std::size_t>(FIO_TAG_LENGTH) && IsTag(tag) &&
        std::fread(typeSizes, 1, FIO_TYPESIZE_LENGTH, file) ==
            static_cast<std::size_t>(FIO_TYPESIZE_LENGTH)) {
        if (sizes != nullptr) {
            std::memcpy(sizes->bytes, typeSizes, FIO_TYPESIZE_LENGTH);
        }
        return 1;
    }
    std::clearerr(file);
    std::fseek(file, start, SEEK_SET);
    return 0;
}

int FIO_SkipAcisText(FILE* file) {
    if (file == nullptr) {
        return 0;
    }
    const long start = std::ftell(file);
    if (start < 0) {
        return 0;
    }
    std::string line;
    if (!ReadLine(file, line) || !IsKernelTextHeader(line)) {
        std::clearerr(file);
        std::fseek(file, start, SEEK_SET);
        return 0;
    }
    // Every later line is a candidate for the marker, which may stand anywhere in it.
    while (ReadLine(file, line)) {
        if (line.find(FIO_KERNEL_TEXT_END) != std::string::npos) {
            return 1;
        }
    }
    std::clearerr(file);
    std::fseek(file, start, SEEK_SET);
    return 0;
}

int FIO_TagClose(FILE* file) {
    if (file == nullptr) {
        return 0;
    }
    return std::fclose(file) == 0 ? 1 : 0;
}

void FILE_SetSaveVersion(short generation) {
    g_saveGeneration = generation;
}

short FILE_GetSaveVersion() {
    return g_saveGeneration;
}

short FILE_SaveVersionForNativeOption(int option) {
    return option >= 0 && option <= 5 ? static_cast<short>(10 - option) : FILE_SAVE_GENERATION_CURRENT;
}

short FILE_SaveVersionForSolidsOption(int option) {
    return option >= 0 && option <= 4 ? static_cast<short>(4 - option) : FILE_SAVE_GENERATION_CURRENT;
}

double FILE_GetReadVersion() {
    return g_readVersion;
}

void FILE_SetReadVersion(double version) {
    g_readVersion = version;
}

bool _WriteRawBlock(FILE* stream, long n, const void* bytes) {
    if (n > 0) {
        FIO_WriteRaw(stream, FIO_MODE_PLAIN, bytes, static_cast<std::size_t>(n));
    }
    return true;
}

bool _ReadRawBlock(FILE* stream, long n, void* bytes) {
    if (n <= 0) {
        return n == 0;
    }
    return FIO_ReadRaw(stream, FIO_MODE_PLAIN, bytes, static_cast<std::size_t>(n)) == n;
}

bool DOC_AfterSave(const FileSpec&) {
    return false;
}

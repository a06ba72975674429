// The typed field stream: modes, opening and closing, the binary byte layer,
// typed fields by mode, counted strings, byte runs, raw data, records, blocks,
// the native document header and the small collection records.
#include "modeling/base/fio.h"

#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "modeling/base/fio_buffer.h"
#include "modeling/base/lasterror.h"
#include "modeling/base/msglog.h"

namespace {

bool IsText(signed char mode) {
    return mode == 1 || mode == 10;
}
bool IsBinary(signed char mode) {
    return mode == 2 || mode == 11;
}
bool HasFields(signed char mode) {
    return IsText(mode) || IsBinary(mode);
}
bool HasBlocks(signed char mode) {
    return mode == 1 || mode == 2;
}
bool HasBinaryRaw(signed char mode) {
    return mode == 2 || mode == 4 || mode == 11;
}

constexpr char kLineEnd[] = "\r\n";

// ---- Binary words, most significant byte first --------------------------------
// A document is hundreds of small fields per entity, so the words go straight
// into the FILE's buffer when they fit (fio_buffer.h) and otherwise through the
// unlocked calls: a stream is only ever used by one thread at a time, and the
// locking calls cost more than the copying.

// The width is a template argument so that each word compiles to a byte swap
// and one store.
template <int bytes>
void WriteWord(FILE* file, uint64_t value) {
    if (!file)
        return;
    unsigned char data[8];
    for (int i = 0; i < bytes; ++i)
        data[i] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - i)));
    const std::size_t n = static_cast<std::size_t>(bytes);
    if (FIO_PutBuffered(file, data, n))
        return;
    if (fwrite_unlocked(data, 1, n, file) != n)
        FIO_MarkFailed(file, FIO_ERR_WRITE, "a write to the file failed");
}

template <int bytes>
uint64_t ReadWord(FILE* file) {
    if (!file)
        return 0;
    uint64_t value = 0;
    unsigned char data[8];
    if (FIO_TakeBuffered(file, data, static_cast<std::size_t>(bytes))) {
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | data[i];
        return value;
    }
    for (int i = 0; i < bytes; ++i) {
        const int c = getc_unlocked(file);
        if (c == EOF) {
            FIO_MarkFailed(file, FIO_ERR_TRUNCATED, "input ends inside binary data");
            return 0;
        }
        value = value << 8 | static_cast<unsigned char>(c);
    }
    return value;
}

// ---- Header state ---------------------------------------------------------------

struct HeaderState {
    double version = 84.1;
    std::string user;
    FILE* countFile = nullptr;  // the file whose header was written last
    long countPosition = -1;
    int32_t countRead = 0;
    std::string platformRead;
    std::time_t (*clock)() = nullptr;
};

HeaderState& Header() {
    static HeaderState state;
    return state;
}

constexpr int kSlotWidths[6] = {8, 10, 24, 32, 10, 12};
constexpr int kCountSlot = 5;

// The C library's ctime layout without its newline, always in English.
std::string CreationTime(std::time_t now) {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    if (!localtime_r(&now, &local))
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", days[local.tm_wday % 7],
                  months[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_year + 1900);
    return text;
}

std::string RightAligned(long value, int width) {
    char digits[32];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    std::string text(digits, result.ptr);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

// A header slot: the text and a zero byte, zero padded (binary); the text and a
// line end (text). Text longer than the slot is cut to it.
void WriteSlot(FILE* file, signed char mode, std::string text, int width) {
    if (static_cast<int>(text.size()) > width)
        text.resize(width);
    if (IsText(mode)) {
        FIO_TextPut(file, text.data(), text.size());
        FIO_TextPut(file, kLineEnd, 2);
    } else {
        text.resize(width, '\0');
        FIO_BinWrite(file, text.data(), text.size());
    }
}

bool ReadSlot(FILE* file, signed char mode, std::string& text, int width) {
    if (IsText(mode)) {
        if (!FIO_TextReadLine(file, text)) {
            FIO_MarkFailed(file, FIO_ERR_TRUNCATED, "input ends inside the file header");
            return false;
        }
        if (static_cast<int>(text.size()) > width) {
            FIO_MarkFailed(file, FIO_ERR_MALFORMED, "a file header line is longer than its slot");
            return false;
        }
        return true;
    }
    text.assign(width, '\0');
    if (FIO_BinRead(file, text.data(), width) != width)
        return false;
    text.resize(strnlen(text.data(), width));  // bytes after the zero byte carry no meaning
    return true;
}

// Parses a whole trimmed decimal integer; false when the text is not one.
bool ParseLong(std::string_view text, long& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Consumes one line end (CR LF, LF CR, LF or CR); false when none is next.
bool ReadLineEnd(FILE* file) {
    int c = std::getc(file);
    if (c != '\r' && c != '\n') {
        if (c != EOF)
            std::ungetc(c, file);
        return false;
    }
    int next = std::getc(file);
    bool pair = (c == '\r' && next == '\n') || (c == '\n' && next == '\r');
    if (!pair && next != EOF)
        std::ungetc(next, file);
    return true;
}

// Writes the counted layout of n bytes of text.
void WriteCounted(FILE* file, signed char mode, const char* text, std::size_t n) {
    if (!file || !HasFields(mode))
        return;
    if (n > FIO_MAX_STRING) {
        FIO_MarkFailed(file, FIO_ERR_LIMIT, "a string longer than 32,767 characters cannot be written");
        return;
    }
    FIO_WriteShort(file, mode, static_cast<int16_t>(n));
    if (n == 0)
        return;
    if (IsText(mode)) {
        // The text goes verbatim, so it may hold blanks, line ends or any byte;
        // the reader takes exactly the counted bytes.
        FIO_TextPut(file, text, n);
        FIO_TextPut(file, kLineEnd, 2);
    } else {
        FIO_BinWrite(file, text, n);
        FIO_BinWriteByte(file, 0);
    }
}

// Reads a counted string whole; false (with a fault recorded) when it cannot.
bool ReadCounted(FILE* file, signed char mode, std::string& text) {
    text.clear();
    if (!file || !HasFields(mode))
        return false;
    int16_t count = FIO_ReadShort(file, mode);
    if (FIO_Failed(file))
        return false;
    if (count < 0) {
        FIO_MarkFailed(file, FIO_ERR_MALFORMED, "a string has a negative length");
        return false;
    }
    if (count == 0)
        return true;
    // The count's separating blank went with the count; the text is exactly the
    // counted bytes, then a line end (text) or a zero byte (binary).
    text.resize(count);
    if (std::fread(text.data(), 1, text.size(), file) != text.size()) {
        text.clear();
        FIO_MarkFailed(file, FIO_ERR_TRUNCATED, "input ends inside a string");
        return false;
    }
    if (IsText(mode)) {
        if (!ReadLineEnd(file)) {
            text.clear();
            FIO_MarkFailed(file, FIO_ERR_MALFORMED, "a string is longer than its length says");
            return false;
        }
    } else if (FIO_BinReadByte(file) != 0) {
        text.clear();
        if (!FIO_Failed(file))
            FIO_MarkFailed(file, FIO_ERR_MALFORMED, "a string lacks its zero byte");
        return false;
    }
    return true;
}

// ---- Byte runs in the text encoding -------------------------------------------------
// A run is one line, so a run holding a line break would end early and shift
// every later field. Such a run (and one holding the escape byte itself) is
// written as the escape byte, then its bytes with CR, LF and the escape byte
// each spelt as the escape byte and a letter. Every other run is written as
// it stands, so files without such names read exactly as before; only a line
// that starts with the escape byte is decoded.

constexpr char kRunEscape = '\x1B';

bool NeedsEscapes(std::string_view run) {
    return run.find_first_of(std::string_view("\r\n\x1B", 3)) != std::string_view::npos;
}

std::string EscapeRun(std::string_view run) {
    std::string out(1, kRunEscape);
    out.reserve(run.size() + 8);
    for (char c : run) {
        const char letter = c == '\r' ? 'r' : c == '\n' ? 'n' : c == kRunEscape ? 'e' : '\0';
        if (letter != '\0')
            out.push_back(kRunEscape);
        out.push_back(letter != '\0' ? letter : c);
    }
    return out;
}

// Decodes an escaped line in place; false when an escape is broken.
bool UnescapeRun(std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] != kRunEscape) {
            out.push_back(line[i]);
            continue;
        }
        if (++i == line.size())
            return false;
        switch (line[i]) {
            case 'r':
                out.push_back('\r');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'e':
                out.push_back(kRunEscape);
                break;
            default:
                return false;
        }
    }
    line.swap(out);
    return true;
}

// Writes size bytes over the bytes that start back bytes before the current
// position, when all of them are still in the stream's write buffer: a block
// is mostly far smaller than the buffer, and a seek back to its length slot
// would hand the buffer to the system on every block. False (nothing done)
// when the bytes are not all pending; the caller then seeks.
bool PatchPending(FILE* file, long back, const char* data, std::size_t size) {
#if defined(__GLIBC__)
    if (__fwriting(file) == 0 || back < static_cast<long>(size))
        return false;
    const std::size_t pending = __fpending(file);
    if (static_cast<unsigned long>(back) > pending ||
        file->_IO_write_ptr - file->_IO_write_base != static_cast<std::ptrdiff_t>(pending))
        return false;
    std::memcpy(file->_IO_write_ptr - back, data, size);
    return true;
#else
    (void)file, (void)back, (void)data, (void)size;
    return false;
#endif
}

// The slot of the block at the current position: its length, and the position
// of the slot in start. 0 with a fault when it is missing or impossible.
int32_t ReadBlockSlot(FILE* file, signed char mode, long& start) {
    start = 0;
    if (!file || !HasBlocks(mode))
        return 0;
    long length = 0;
    long minimum = 4;
    if (mode == 1) {
        // The slot is the last eleven characters of the line; inside a record a
        // value separator may stand before it on the same line.
        long lineStart = std::ftell(file);
        std::string line;
        if (!FIO_TextReadLine(file, line)) {
            FIO_MarkFailed(file, FIO_ERR_TRUNCATED, "input ends where a block length was expected");
            return 0;
        }
        if (line.size() < 11 || !ParseLong(line, length)) {
            FIO_MarkFailed(file, FIO_ERR_MALFORMED, "a block length is not a number");
            return 0;
        }
        start = lineStart + static_cast<long>(line.size()) - 11;
        minimum = 12;  // eleven characters and a line end of one or two bytes
    } else {
        start = std::ftell(file);
        length = FIO_ReadLong(file, mode);
        if (FIO_Failed(file))
            return 0;
    }
    if (length < minimum || start < 0 || !FIO_FitsInFile(file, start, length)) {
        FIO_MarkFailed(file, FIO_ERR_MALFORMED, "a block length runs outside the file");
        return 0;
    }
    return static_cast<int32_t>(length);
}

}  // namespace

// A document being written goes through a write buffer large enough to hold
// several records: a block's length slot is then nearly always still in the
// buffer when the block ends and is patched in place, where a slot already
// handed to the system costs two seeks, each of which writes out the buffer.
// setvbuf only takes the size with a buffer of the caller's, which must
// outlive the stream: it is kept here by stream until the stream is closed.
constexpr std::size_t kDocumentWriteBuffer = 256 * 1024;

std::mutex& BufferLock() {
    static std::mutex lock;
    return lock;
}

std::unordered_map<FILE*, std::unique_ptr<char[]>>& Buffers() {
    static std::unordered_map<FILE*, std::unique_ptr<char[]>> buffers;
    return buffers;
}

// Gives a stream just opened (nothing read or written yet) the large buffer.
// Without the memory the stream keeps the system's buffer.
void GiveWriteBuffer(FILE* file) {
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kDocumentWriteBuffer]);
    if (!buffer || std::setvbuf(file, buffer.get(), _IOFBF, kDocumentWriteBuffer) != 0)
        return;
    std::lock_guard guard(BufferLock());
    Buffers()[file] = std::move(buffer);
}

// The stream's buffer, out of the table: taken before the stream is closed,
// it is freed once the stream no longer uses it, and a stream opened at the
// same address meanwhile cannot lose its own.
std::unique_ptr<char[]> TakeWriteBuffer(FILE* file) {
    std::lock_guard guard(BufferLock());
    auto it = Buffers().find(file);
    if (it == Buffers().end())
        return nullptr;
    std::unique_ptr<char[]> buffer = std::move(it->second);
    Buffers().erase(it);
    return buffer;
}

// Frees the buffer left by a closed stream whose address a new stream has
// taken (a stream closed without FIO_Close).
void DropWriteBuffer(FILE* file) {
    TakeWriteBuffer(file);
}

// ---- Opening and closing ----------------------------------------------------

FILE* FIO_Open(signed char mode, int operation, const char* path, double* versionOut, bool withHeader) {
    if (!path || (operation != FIO_OP_READ && operation != FIO_OP_WRITE))
        return nullptr;
    bool write = operation == FIO_OP_WRITE;
    FILE* file = nullptr;
    bool header = false;
    switch (mode) {
        case 1:
            file = std::fopen(path, write ? "w+" : "r");
            if (file && write) {
                DropWriteBuffer(file);
                GiveWriteBuffer(file);
            }
            header = withHeader;
            break;
        case 2:
            if (write) {
                // As FIO_TagOpen, with the large buffer set before the tag goes out.
                file = std::fopen(path, "wb+");
                if (file) {
                    DropWriteBuffer(file);
                    GiveWriteBuffer(file);
                    if (!FIO_WriteTag(file)) {
                        const std::unique_ptr<char[]> buffer = TakeWriteBuffer(file);
                        std::fclose(file);
                        return nullptr;
                    }
                }
            } else {
                file = FIO_TagOpen(path, write);
            }
            header = true;
            break;
        case 4:
        case 11:
        case 16:
            file = std::fopen(path, write ? "wb" : "rb");
            break;
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 12:
        case 13:
        case 15:
            file = std::fopen(path, write ? "w" : "r");
            break;
        default:
            return nullptr;
    }
    if (!file)
        return nullptr;
    if (!write && mode != 2) {
        // A document read takes its records through the same large buffer: a
        // record's kernel block then costs no read of the system's own.
        // (A binary document's tag is read as it opens; its stream keeps the
        // system's buffer.)
        DropWriteBuffer(file);
        GiveWriteBuffer(file);
    }
    FIO_ForgetStream(file);  // a new FILE may sit where a closed one was
    if (!write) {
        // A stream opened for reading does not know its file offset until it
        // has seeked once: until then every ftell asks the system. Readers
        // take the position for each record, so the offset is settled here.
        const long here = std::ftell(file);
        if (here >= 0)
            std::fseek(file, here, SEEK_SET);
    }
    if (header) {
        bool ok = write ? FIO_WriteHeader(file, mode) : FIO_ReadHeader(file, mode, versionOut);
        if (!ok || FIO_Failed(file)) {
            FIO_ForgetStream(file);
            const std::unique_ptr<char[]> buffer = TakeWriteBuffer(file);
            std::fclose(file);
            return nullptr;
        }
    }
    return file;
}

FILE* FIO_OpenWriteStream(FILE* file, signed char mode) {
    if (!file)
        return nullptr;
    if (mode != FIO_MODE_BINARY_DOC || !FIO_WriteTag(file)) {
        std::fclose(file);
        return nullptr;
    }
    FIO_ForgetStream(file);  // a new FILE may sit where a closed one was
    if (!FIO_WriteHeader(file, mode) || FIO_Failed(file)) {
        FIO_ForgetStream(file);
        std::fclose(file);
        return nullptr;
    }
    return file;
}

bool FIO_Close(FILE* file, signed char mode) {
    if (!file)
        return true;
    bool known = mode == 1 || mode == 2 || mode == 4 || (mode >= 6 && mode <= 13) || mode == 15 || mode == 16;
    if (!known)
        return true;
    bool ok = !FIO_Failed(file);
    FIO_ForgetStream(file);
    if (Header().countFile == file)
        Header().countFile = nullptr;
    const std::unique_ptr<char[]> buffer = TakeWriteBuffer(file);
    if (std::fclose(file) != 0) {
        SYS_SetLastError(SYS_ERR_WRITE);
        LOGGER_Error("Typed field stream: closing the file failed", __FILE__, __LINE__);
        ok = false;
    }
    return ok;
}

// ---- Header -----------------------------------------------------------------------

void FIO_SetHeaderVersion(double value) {
    Header().version = value;
}

void FIO_SetHeaderUser(const char* name) {
    Header().user = name ? std::string(name, strnlen(name, 24)) : std::string();
}

void FIO_SetHeaderClock(std::time_t (*clock)()) {
    Header().clock = clock;
}

int32_t FIO_GetHeaderCount() {
    return Header().countRead;
}
std::string FIO_GetHeaderPlatform() {
    return Header().platformRead;
}

bool FIO_WriteHeader(FILE* file, signed char mode) {
    if (!file || !HasFields(mode))
        return false;
    HeaderState& header = Header();
    char version[32];
    auto result =
        std::to_chars(version, version + sizeof version, header.version / 10, std::chars_format::fixed, 2);
    std::string versionText(version, result.ptr);
    if (versionText.size() < 4)
        versionText.insert(0, 4 - versionText.size(), ' ');
    std::time_t now = header.clock ? header.clock() : std::time(nullptr);
    WriteSlot(file, mode, versionText, kSlotWidths[0]);
    WriteSlot(file, mode, "Solids", kSlotWidths[1]);
    WriteSlot(file, mode, header.user, kSlotWidths[2]);
    WriteSlot(file, mode, CreationTime(now), kSlotWidths[3]);
    WriteSlot(file, mode, "Win32", kSlotWidths[4]);
    header.countFile = file;
    header.countPosition = std::ftell(file);
    WriteSlot(file, mode, std::string(11, ' '), kSlotWidths[kCountSlot]);
    return !FIO_Failed(file);
}

bool FIO_ReadHeader(FILE* file, signed char mode, double* versionOut) {
    if (!file || !HasFields(mode))
        return false;
    std::string slots[6];
    for (int i = 0; i < 6; ++i) {
        if (!ReadSlot(file, mode, slots[i], kSlotWidths[i]))
            return false;
    }
    HeaderState& header = Header();
    long count = 0;
    std::string_view countText = slots[kCountSlot];
    if (countText.find_first_not_of(" \t") == std::string_view::npos) {
        count = 0;  // a count slot that was never patched
    } else if (!ParseLong(countText, count) || count < INT32_MIN || count > INT32_MAX) {
        FIO_MarkFailed(file, FIO_ERR_MALFORMED, "the file header's count is not a number");
        return false;
    }
    header.countRead = static_cast<int32_t>(count);
    header.platformRead = slots[4];
    if (versionOut && !(slots[0].size() > 1 && slots[0][1] == 'n')) {
        std::string_view text = slots[0];
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        double version = 0;
        auto result = std::from_chars(text.data(), text.data() + text.size(), version);
        if (result.ec != std::errc() || text.empty()) {
            FIO_MarkFailed(file, FIO_ERR_MALFORMED, "the file header's version is not a number");
            return false;
        }
        *versionOut = version;
    }
    return true;
}

bool FIO_PatchHeaderCount(FILE* file, signed char mode, int32_t value) {
    HeaderState& header = Header();
    if (!file || !HasFields(mode) || header.countFile != file || header.countPosition < 0)
        return false;
    long here = std::ftell(file);
    if (here < 0 || std::fseek(file, header.countPosition, SEEK_SET) != 0) {
        FIO_MarkFailed(file, FIO_ERR_WRITE, "moving to the file header's count failed");
        return false;
    }
    WriteSlot(file, mode, RightAligned(value, 11), kSlotWidths[kCountSlot]);
    if (std::fseek(file, here, SEEK_SET) != 0) {
        FIO_MarkFailed(file, FIO_ERR_WRITE, "returning from the file header's count failed");
    }
    return !FIO_Failed(file);
}

// ---- Binary byte layer ----------------------------------------------------------

unsigned char FIO_BinReadByte(FILE* file) {
    if (!file)
        return 0;
    int c = getc_unlocked(file);
    if (c == EOF) {
        FIO_MarkFailed(file, FIO_ERR_TRUNCATED, "input ends inside a binary value");
        return 0;
    }
    return static_cast<unsigned char>(c);
}

void FIO_BinWriteByte(FILE* file, unsigned char value) {
    if (!file)
        return;
    if (putc_unlocked(value, file) == EOF)
        FIO_MarkFailed(file, FIO_ERR_WRITE, "a write to the file failed");
}

long FIO_BinRead(FILE* file, void* buffer, std::size_t length) {
    if (!file || !buffer)
        return -1;
    if (length == 0)
        return 0;
    if (FIO_TakeBuffered(file, buffer, length))
        return static_cast<long>(length);
    std::size_t read = fread_unlocked(buffer, 1, length, file);
    if (read < length)
        FIO_MarkFailed(file, FIO_ERR_TRUNCATED, "input ends inside binary data");
    return read == 0 ? -1 : static_cast<long>(read);
}

void FIO_BinWrite(FILE* file, const void* data, std::size_t length) {
    if (!file || !data || length == 0)
        return;
    if (FIO_PutBuffered(file, data, length))
        return;
    if (fwrite_unlocked(data, 1, length, file) != length) {
        FIO_MarkFailed(file, FIO_ERR_WRITE, "a write to the file failed");
    }
}

// ---- Typed fields -------------------------------------------------------------------

void FIO_WriteBool(FILE* file, signed char mode, bool value) {
    FIO_WriteChar(file, mode, value ? 'T' : 'F');
}
bool FIO_ReadBool(FILE* file, signed char mode) {
    return FIO_ReadChar(file, mode) == 'T';
}

void FIO_WriteChar(FILE* file, signed char mode, unsigned char value) {
    if (IsText(mode))
        FIO_TextWriteChar(file, value);
    if (IsBinary(mode))
        FIO_BinWriteByte(file, value);
}
unsigned char FIO_ReadChar(FILE* file, signed char mode) {
    if (IsText(mode))
        return FIO_TextReadChar(file);
    if (IsBinary(mode))
        return FIO_BinReadByte(file);
    return 0;
}

void FIO_WriteShort(FILE* file, signed char mode, int16_t value) {
    if (IsText(mode))
        FIO_TextWriteShort(file, value);
    if (IsBinary(mode))
        WriteWord<2>(file, static_cast<uint16_t>(value));
}
int16_t FIO_ReadShort(FILE* file, signed char mode) {
    if (IsText(mode))
        return FIO_TextReadShort(file);
    if (IsBinary(mode))
        return static_cast<int16_t>(ReadWord<2>(file));
    return 0;
}

void FIO_WriteInt(FILE* file, signed char mode, int32_t value) {
    if (IsText(mode))
        FIO_TextWriteInt(file, value);
    if (IsBinary(mode))
        WriteWord<4>(file, static_cast<uint32_t>(value));
}
int32_t FIO_ReadInt(FILE* file, signed char mode) {
    if (IsText(mode))
        return FIO_TextReadInt(file);
    if (IsBinary(mode))
        return static_cast<int32_t>(ReadWord<4>(file));
    return 0;
}

void FIO_WriteLong(FILE* file, signed char mode, int32_t value) {
    if (IsText(mode))
        FIO_TextWriteLong(file, value);
    if (IsBinary(mode))
        WriteWord<4>(file, static_cast<uint32_t>(value));
}
int32_t FIO_ReadLong(FILE* file, signed char mode) {
    if (IsText(mode))
        return FIO_TextReadLong(file);
    if (IsBinary(mode))
        return static_cast<int32_t>(ReadWord<4>(file));
    return 0;
}

void FIO_WriteHex(FILE* file, signed char mode, uint32_t value) {
    if (IsText(mode))
        FIO_TextWriteHex(file, value);
    if (IsBinary(mode))
        WriteWord<4>(file, value);
}
uint32_t FIO_ReadHex(FILE* file, signed char mode) {
    if (IsText(mode))
        return FIO_TextReadHex(file);
    if (IsBinary(mode))
        return static_cast<uint32_t>(ReadWord<4>(file));
    return 0;
}

int FIO_SkipZeroHexes(FILE* file, signed char mode, int count) {
    if (!file || count <= 0 || !HasFields(mode))
        return 0;
    // The field as written: in text its digits and the separator that follows
    // a value (a blank inside a record, a line end outside one).
    static constexpr char kZeroBinary[4] = {0, 0, 0, 0};
    static constexpr char kZeroInRecord[] = "00000000 ";
    static constexpr char kZeroOnLine[] = "00000000\r\n";
    const char* form = kZeroBinary;
    std::size_t size = sizeof kZeroBinary;
    if (IsText(mode)) {
        const bool inRecord = FIO_GetRecordLevel(file) > 0;
        form = inRecord ? kZeroInRecord : kZeroOnLine;
        size = inRecord ? sizeof kZeroInRecord - 1 : sizeof kZeroOnLine - 1;
    }
    return FIO_SkipBufferedRepeats(file, form, size, count);
}

void FIO_WriteFloat(FILE* file, signed char mode, float value) {
    if (IsText(mode))
        FIO_TextWriteFloat(file, value);
    if (IsBinary(mode))
        WriteWord<4>(file, std::bit_cast<uint32_t>(value));
}
float FIO_ReadFloat(FILE* file, signed char mode) {
    if (IsText(mode))
        return FIO_TextReadFloat(file);
    if (IsBinary(mode))
        return std::bit_cast<float>(static_cast<uint32_t>(ReadWord<4>(file)));
    return 0;
}

void FIO_WriteDouble(FILE* file, signed char mode, double value) {
    if (IsText(mode))
        FIO_TextWriteDouble(file, value);
    if (IsBinary(mode))
        WriteWord<8>(file, std::bit_cast<uint64_t>(value));
}
double FIO_ReadDouble(FILE* file, signed char mode) {
    if (IsText(mode))
        return FIO_TextReadDouble(file);
    if (IsBinary(mode))
        return std::bit_cast<double>(ReadWord<8>(file));
    return 0;
}

// ---- Counted strings, byte runs, raw data ------------------------------------------

void FIO_WriteString(FILE* file, signed char mode, const char* text) {
    WriteCounted(file, mode, text, text ? std::strlen(text) : 0);
}

void FIO_WriteStdString(FILE* file, signed char mode, const std::string& text) {
    WriteCounted(file, mode, text.data(), text.size());
}

void FIO_ReadString(FILE* file, signed char mode, char* dest, std::size_t size) {
    std::string text;
    ReadCounted(file, mode, text);
    if (!dest || size == 0)
        return;
    std::size_t kept = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(dest, text.data(), kept);
    dest[kept] = '\0';
}

std::string FIO_ReadStdString(FILE* file, signed char mode) {
    std::string text;
    ReadCounted(file, mode, text);
    return text;
}

void FIO_WriteBytes(FILE* file, signed char mode, const void* data, std::size_t length) {
    if (!file || !data || length == 0)
        return;
    if (IsText(mode)) {
        const char* text = static_cast<const char*>(data);
        const std::string_view run(text, strnlen(text, length));
        if (NeedsEscapes(run)) {
            const std::string escaped = EscapeRun(run);
            FIO_TextPut(file, escaped.data(), escaped.size());
        } else {
            FIO_TextPut(file, run.data(), run.size());
        }
        FIO_TextPut(file, kLineEnd, 2);
    } else if (IsBinary(mode)) {
        FIO_BinWrite(file, data, length);
    }
}

long FIO_ReadBytes(FILE* file, signed char mode, void* buffer, std::size_t length) {
    if (!file || !buffer || !HasFields(mode))
        return -1;
    if (IsBinary(mode))
        return FIO_BinRead(file, buffer, length);
    if (length == 0)
        return 0;
    // The run was written as its bytes up to the first zero byte and a line end:
    // at most length characters, terminated only when shorter, as in binary.
    std::string line;
    if (!FIO_TextReadLine(file, line)) {
        FIO_MarkFailed(file, FIO_ERR_TRUNCATED, "input ends where a byte run was expected");
        return -1;
    }
    if (!line.empty() && line.front() == kRunEscape && !UnescapeRun(line)) {
        FIO_MarkFailed(file, FIO_ERR_MALFORMED, "a byte run holds a broken escape");
        return -1;
    }
    if (line.size() > length) {
        FIO_MarkFailed(file, FIO_ERR_MALFORMED, "a byte run is longer than its field");
        line.resize(length);
    }
    std::memcpy(buffer, line.data(), line.size());
    if (line.size() < length)
        static_cast<char*>(buffer)[line.size()] = '\0';
    return static_cast<long>(line.size());
}

void FIO_WriteRaw(FILE* file, signed char mode, const void* data, std::size_t length) {
    if (IsText(mode))
        FIO_TextWriteHexBytes(file, data, length);
    if (HasBinaryRaw(mode))
        FIO_BinWrite(file, data, length);
}

long FIO_ReadRaw(FILE* file, signed char mode, void* buffer, std::size_t length) {
    if (!file || !buffer)
        return 0;
    if (IsText(mode))
        return static_cast<long>(FIO_TextReadHexBytes(file, buffer, length));
    if (HasBinaryRaw(mode))
        return FIO_BinRead(file, buffer, length);
    return 0;
}

// ---- Records and blocks ---------------------------------------------------------------

void FIO_WriteRecordStart(FILE* file, signed char mode, const char* label) {
    if (IsText(mode))
        FIO_TextWriteRecordStart(file, label);
}
void FIO_WriteRecordEnd(FILE* file, signed char mode) {
    if (IsText(mode))
        FIO_TextWriteRecordEnd(file);
}
void FIO_ReadRecordStart(FILE* file, signed char mode) {
    if (IsText(mode))
        FIO_TextReadRecordStart(file);
}
void FIO_ReadRecordEnd(FILE* file, signed char mode) {
    if (IsText(mode))
        FIO_TextReadRecordEnd(file);
}

long FIO_BeginBlock(FILE* file, signed char mode) {
    if (!file)
        return 0;
    long start = std::ftell(file);
    if (start < 0) {
        FIO_MarkFailed(file, FIO_ERR_WRITE, "the file position is unknown at a block start");
        return 0;
    }
    if (mode == 1) {
        FIO_TextPut(file, "           ", 11);
        FIO_TextPut(file, kLineEnd, 2);
    } else if (mode == 2) {
        FIO_WriteLong(file, mode, 0);
    }
    return start;
}

void FIO_EndBlock(FILE* file, signed char mode, long start) {
    if (!file || !HasBlocks(mode))
        return;
    long end = std::ftell(file);
    long length = end - start;
    if (end < 0 || start < 0 || length < (mode == 1 ? 13 : 4) || length > INT32_MAX) {
        FIO_MarkFailed(file, FIO_ERR_LIMIT, "a block's length cannot be written");
        return;
    }
    // The slot's bytes, exactly as BeginBlock reserved room for them.
    char slot[13];
    std::size_t slotSize = 0;
    if (mode == 1) {
        std::memset(slot, ' ', 11);
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, length);
        const std::size_t count = static_cast<std::size_t>(result.ptr - digits);
        std::memcpy(slot + 11 - count, digits, count);
        std::memcpy(slot + 11, kLineEnd, 2);
        slotSize = 13;
    } else {
        for (int i = 0; i < 4; ++i)
            slot[i] = static_cast<char>(static_cast<uint32_t>(length) >> (8 * (3 - i)));
        slotSize = 4;
    }
    if (PatchPending(file, length, slot, slotSize))
        return;
    if (std::fseek(file, start, SEEK_SET) != 0) {
        FIO_MarkFailed(file, FIO_ERR_WRITE, "moving to a block's length failed");
        return;
    }
    if (mode == 1)
        FIO_TextPut(file, slot, slotSize);
    else
        FIO_BinWrite(file, slot, slotSize);
    if (std::fseek(file, end, SEEK_SET) != 0) {
        FIO_MarkFailed(file, FIO_ERR_WRITE, "returning from a block's length failed");
    }
}

int32_t FIO_ReadBlockLength(FILE* file, signed char mode) {
    long start = 0;
    return ReadBlockSlot(file, mode, start);
}

bool FIO_SkipBlock(FILE* file, signed char mode) {
    long start = 0;
    int32_t length = ReadBlockSlot(file, mode, start);
    if (length == 0) {
        if (file && HasBlocks(mode) && !FIO_Failed(file)) {
            FIO_MarkFailed(file, FIO_ERR_MALFORMED, "no block where one was expected");
        }
        return false;
    }
    if (std::fseek(file, start + length, SEEK_SET) != 0) {
        FIO_MarkFailed(file, FIO_ERR_MALFORMED, "a block cannot be skipped");
        return false;
    }
    return true;
}

bool FIO_SkipBlockFrom(FILE* file, signed char mode, long blockStart, int level) {
    if (!file || !HasBlocks(mode) || blockStart < 0 || std::fseek(file, blockStart, SEEK_SET) != 0)
        return false;
    if (!FIO_SkipBlock(file, mode))
        return false;
    FIO_SetRecordLevel(file, level);
    return true;
}

bool FIO_ReadBlockHead(FILE* file, signed char mode, FIO_BlockHead* head) {
    if (!file || !head)
        return false;
    head->start = std::ftell(file);
    head->level = FIO_GetRecordLevel(file);
    head->length = FIO_ReadBlockLength(file, mode);
    head->version = FIO_ReadBlockVersion(file, mode);
    return !FIO_Failed(file);
}

long FIO_BlockEnd(FILE* file, const FIO_BlockHead& head) {
    if (head.length > 0)
        return head.start + head.length;
    struct stat st {};
    if (file == nullptr || fstat(fileno(file), &st) != 0)
        return -1;
    return static_cast<long>(st.st_size);
}

int16_t FIO_ReadBlockVersion(FILE* file, signed char mode) {
    if (file && mode == 1 && !FIO_Failed(file) && FIO_GetRecordLevel(file) == 0) {
        // Kept bytes are hexadecimal pairs, 40 a line, starting with the record's
        // own version, most significant byte first. A decimal version (a Short)
        // is never written with a leading zero, has at most five digits and no
        // letter: a line of pairs that starts with '0', holds a letter or runs
        // longer than a Short can is kept bytes, whatever version they start
        // with (0x1234, or 0xFFFD for -3, included).
        const long here = std::ftell(file);
        std::string line;
        const bool read = here >= 0 && FIO_TextReadLine(file, line) != 0;
        if (read && line.size() >= 4 && line.size() % 2 == 0 &&
            line.find_first_not_of("0123456789ABCDEF") == std::string::npos &&
            (line.front() == '0' || line.size() > 5 || line.find_first_of("ABCDEF") != std::string::npos))
            return 0;
        if (here < 0 || std::fseek(file, here, SEEK_SET) != 0) {
            FIO_MarkFailed(file, FIO_ERR_MALFORMED, "a record's version cannot be read");
            return 0;
        }
    }
    return FIO_ReadShort(file, mode);
}

// ---- Other operations -----------------------------------------------------------------

int FIO_Seek(FILE* file, long offset) {
    if (!file)
        return -1;
    return std::fseek(file, offset, SEEK_SET);
}

int FIO_Seek(FILE* file, signed char /*mode*/, long offset) {
    return FIO_Seek(file, offset);
}

int FIO_Flush(FILE* file) {
    if (!file)
        return -1;
    if (int result = std::fflush(file); result != 0) {
        FIO_MarkFailed(file, FIO_ERR_WRITE, "flushing the file failed");
        return result;
    }
    // Devices and pipes cannot be synced; that is not a failure of the data.
    if (fsync(fileno(file)) != 0 && errno != EINVAL && errno != EROFS) {
        FIO_MarkFailed(file, FIO_ERR_WRITE, "writing the file to disk failed");
        return -1;
    }
    return 0;
}

long FIO_GetFileSize(const char* path) {
    if (!path || !*path)
        return 0;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return -1;
    long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    std::fclose(file);
    return size;
}

// ---- Collections ----------------------------------------------------------------------

void FIO_WritePdfPage(FILE* file, signed char mode, const PdfPageSetup& page) {
    FIO_WriteShort(file, mode, 1);
    for (double value : page.values)
        FIO_WriteDouble(file, mode, value);
    FIO_WriteBool(file, mode, page.flag1);
    FIO_WriteBool(file, mode, page.flag2);
    FIO_WriteInt(file, mode, page.number);
}

bool FIO_ReadPdfPage(FILE* file, signed char mode, PdfPageSetup& page) {
    const int16_t version = FIO_ReadShort(file, mode);
    if (FIO_Failed(file))
        return false;
    // The record carries no length, so one of another version cannot be stepped
    // over: reading on would take its fields for whatever follows it.
    if (version != 1) {
        FIO_MarkFailed(file, FIO_ERR_MALFORMED, "a PDF page record has a version this program cannot read");
        return false;
    }
    for (double& value : page.values)
        value = FIO_ReadDouble(file, mode);
    page.flag1 = FIO_ReadBool(file, mode);
    page.flag2 = FIO_ReadBool(file, mode);
    page.number = FIO_ReadInt(file, mode);
    return !FIO_Failed(file);
}

void FIO_WritePdfPages(FILE* file, signed char mode, const std::vector<PdfPageSetup>& pages) {
    FIO_WriteInt(file, mode, static_cast<int32_t>(pages.size()));
    for (const PdfPageSetup& page : pages)
        FIO_WritePdfPage(file, mode, page);
}

namespace {
// A count read for a list; negative counts are damage, not empty lists.
int32_t ReadCount(FILE* file, signed char mode) {
    int32_t count = FIO_ReadInt(file, mode);
    if (count < 0) {
        FIO_MarkFailed(file, FIO_ERR_MALFORMED, "a list has a negative count");
        return 0;
    }
    return count;
}
}  // namespace

void FIO_ReadPdfPages(FILE* file, signed char mode, std::vector<PdfPageSetup>& pages) {
    int32_t count = ReadCount(file, mode);
    // A damaged count must not spin through billions of failed reads.
    for (int32_t i = 0; i < count && !FIO_Failed(file); ++i) {
        PdfPageSetup page;
        FIO_ReadPdfPage(file, mode, page);
        if (!FIO_Failed(file))
            pages.push_back(page);
    }
}

void FIO_WriteIdSet(FILE* file, signed char mode, const IdSet& ids) {
    FIO_WriteInt(file, mode, static_cast<int32_t>(ids.size()));
    for (uint16_t id : ids)
        FIO_WriteLong(file, mode, id);
}

void FIO_ReadIdSet(FILE* file, signed char mode, IdSet& ids) {
    int32_t count = ReadCount(file, mode);
    for (int32_t i = 0; i < count && !FIO_Failed(file); ++i) {
        int32_t id = FIO_ReadLong(file, mode);
        if (!FIO_Failed(file))
            ids.insert(static_cast<uint16_t>(id));
    }
}

void FIO_WriteIdSetList(FILE* file, signed char mode, const std::vector<IdSet>& sets) {
    FIO_WriteInt(file, mode, static_cast<int32_t>(sets.size()));
    for (const IdSet& ids : sets)
        FIO_WriteIdSet(file, mode, ids);
}

void FIO_ReadIdSetList(FILE* file, signed char mode, std::vector<IdSet>& sets) {
    int32_t count = ReadCount(file, mode);
    for (int32_t i = 0; i < count && !FIO_Failed(file); ++i) {
        IdSet ids;
        FIO_ReadIdSet(file, mode, ids);
        if (!FIO_Failed(file))
            sets.push_back(std::move(ids));
    }
}

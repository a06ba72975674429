// Text tokens of the typed field stream (see fio_text.h for the forms).
#include "modeling/base/fio_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>
#include <type_traits>

#include "modeling/base/fio_buffer.h"
#include "modeling/base/fio_state.h"

namespace {

constexpr char kLineEnd[] = "\r\n";
// A value token longer than this cannot come from the writer: the widest is a
// 26-character double. The cap keeps a damaged file from growing a token
// without bound.
constexpr std::size_t kMaxToken = 400;

bool IsSpace(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool Put(FILE* file, std::string_view text) {
    return FIO_TextPut(file, text.data(), text.size());
}

// Writes a value's text and its separator.
void PutValue(FILE* file, std::string_view text) {
    if (!file)
        return;
    Put(file, text);
    FIO_TextWriteSeparator(file);
}

// A decimal integer's text in a small buffer, with no allocation.
struct IntegerText {
    char digits[24];
    std::size_t length;
    operator std::string_view() const { return std::string_view(digits, length); }
};

template <typename T>
IntegerText FormatInteger(T value) {
    IntegerText text;
    auto result = std::to_chars(text.digits, text.digits + sizeof text.digits, value);
    text.length = static_cast<std::size_t>(result.ptr - text.digits);
    return text;
}

// Whether text parses back to exactly value (NaN: to a NaN of the same sign).
template <typename T>
bool ReadsBack(std::string_view text, T value) {
    T back{};
    std::string_view trimmed = Trim(text);
    auto result = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), back);
    if (result.ec != std::errc() || result.ptr != trimmed.data() + trimmed.size())
        return false;
    if (std::isnan(value))
        return std::isnan(back) && std::signbit(back) == std::signbit(value);
    return std::bit_cast<std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>(back) ==
           std::bit_cast<std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>(value);
}

// The fixed form "%<width>.<precision>f" of value (printed as a double) when it
// fits the width and reads back to the same bits as T; else the shortest text
// that reads back exactly, right-aligned in the width. Written into out (at
// least 400 bytes); gives the length.
template <typename T>
std::size_t FormatReal(char* out, T value, int width, int precision) {
    char buffer[400];
    auto fixed = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                               std::chars_format::fixed, precision);
    std::size_t length = 0;
    // A value with at most precision binary digits after the point (an
    // integer, a half, a sixteenth) has at most precision decimal digits
    // after it: its fixed form is exact and reads back without trying.
    const double scaled = std::ldexp(static_cast<double>(value), precision);
    const bool exact = std::isfinite(scaled) && scaled == std::trunc(scaled);
    if (fixed.ec == std::errc() && fixed.ptr - buffer <= width &&
        (exact || ReadsBack<T>(std::string_view(buffer, fixed.ptr - buffer), value))) {
        length = static_cast<std::size_t>(fixed.ptr - buffer);
    } else {
        auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value);
        length = static_cast<std::size_t>(shortest.ptr - buffer);
    }
    const std::size_t pad = static_cast<int>(length) < width ? width - length : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, buffer, length);
    return pad + length;
}

// The text of a real as FormatReal gives it, remembered for the values a
// thread wrote last. Documents repeat few distinct values many times (every
// dimension of a style carries the same gaps, offsets and heights; zeros and
// unit axes are everywhere), and the fixed form with its read-back check is
// the dearest step of a text save. The text depends on the value's bits
// alone (width and precision are fixed per type), so a remembered one is the
// same text byte for byte.
template <typename T, int width, int precision>
std::size_t FormatRealRemembered(char* out, T value) {
    using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    struct Entry {
        Bits bits;
        uint8_t length;  // 0: empty
        char text[39];
    };
    static constexpr std::size_t kEntries = 256;
    // Made on a thread's first write: a table held in thread-local storage
    // itself would be laid out and cleared in every thread the process
    // starts, the renderer's and the toolkit's many among them, though only
    // the threads that save ever write a real.
    thread_local std::unique_ptr<Entry[]> entries;
    if (!entries)
        entries = std::make_unique<Entry[]>(kEntries);
    const Bits bits = std::bit_cast<Bits>(value);
    const uint64_t mixed = static_cast<uint64_t>(bits) * 0x9E3779B97F4A7C15ull;
    Entry& entry = entries[mixed >> 56];
    if (entry.length != 0 && entry.bits == bits) {
        std::memcpy(out, entry.text, entry.length);
        return entry.length;
    }
    const std::size_t length = FormatReal<T>(out, value, width, precision);
    if (length < sizeof entry.text) {
        entry.bits = bits;
        entry.length = static_cast<uint8_t>(length);
        std::memcpy(entry.text, out, length);
    }
    return length;
}

enum class Scan { Ok, End, Bad };

// The next value's text: straight from the file inside a record (white space
// skipped, the file left after the value and its blank), else one line. value
// views the text: in token, or (a line) in the stream's read buffer or a
// line kept by the thread, valid until the next read.
Scan ReadToken(FILE* file, std::string& token, std::string_view* value) {
    token.clear();
    *value = {};
    if (!file)
        return Scan::End;
    if (FIO_GetRecordLevel(file) > 0) {
        int c = getc_unlocked(file);
        while (c != EOF && IsSpace(c))
            c = getc_unlocked(file);
        if (c == EOF)
            return Scan::End;
        while (c != EOF && !IsSpace(c)) {
            if (token.size() >= kMaxToken)
                return Scan::Bad;
            token.push_back(static_cast<char>(c));
            FIO_TakeBufferedRun(file, token, kMaxToken - token.size(), IsSpace);
            c = getc_unlocked(file);
        }
        // The blank that separates values goes with the value, so whatever is
        // read next (a string's text, a byte run) starts on its own first byte.
        if (c != EOF && c != ' ')
            std::ungetc(c, file);
        *value = token;
        return Scan::Ok;
    }
    // A line that the read buffer holds whole is taken from there, uncopied.
    std::string_view whole;
    if (!FIO_TakeBufferedLine(file, &whole)) {
        thread_local std::string line;
        if (!FIO_TextReadLine(file, line))
            return Scan::End;
        whole = line;
    }
    // The value is the line's first word after its blanks. Whatever follows
    // it after a blank (a second value written on the same line) is not read,
    // and the line is consumed whole, so the next value comes from the next
    // line.
    const std::size_t n = whole.size();
    std::size_t first = 0;
    while (first < n && IsSpace(static_cast<unsigned char>(whole[first])))
        ++first;
    std::size_t last = first;
    while (last < n && !IsSpace(static_cast<unsigned char>(whole[last])))
        ++last;
    if (first == last || last - first > kMaxToken)
        return Scan::Bad;
    *value = whole.substr(first, last - first);
    return Scan::Ok;
}

void ReportScan(FILE* file, Scan scan, const char* what) {
    std::string reason = scan == Scan::End ? "input ends where " : "malformed text where ";
    reason += what;
    reason += " was expected";
    FIO_MarkFailed(file, scan == Scan::End ? FIO_ERR_TRUNCATED : FIO_ERR_MALFORMED, reason.c_str());
}

// Reads one number token in the C locale's form (a leading '+' allowed) that
// the whole token spells and that `accept` takes; 0 and a fault otherwise.
template <typename T, typename Accept>
T ReadNumber(FILE* file, const char* what, Accept accept) {
    if (!file)
        return 0;
    // Reused from call to call: a double's text is too long for a string's
    // own small buffer, and a document reads millions of them.
    thread_local std::string token;
    std::string_view text;
    Scan scan = ReadToken(file, token, &text);
    if (scan == Scan::Ok) {
        const char* first = text.data();
        const char* last = first + text.size();
        if (first != last && *first == '+')
            ++first;
        T value = 0;
        auto result = std::from_chars(first, last, value);
        if (result.ec == std::errc() && result.ptr == last && accept(value))
            return value;
        scan = Scan::Bad;
    }
    ReportScan(file, scan, what);
    return 0;
}

// A decimal integer within [low, high].
long long ReadInteger(FILE* file, long long low, long long high, const char* what) {
    return ReadNumber<long long>(file, what, [low, high](long long v) { return v >= low && v <= high; });
}

template <typename T>
T ReadReal(FILE* file, const char* what) {
    return ReadNumber<T>(file, what, [](T) { return true; });
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

FILE* FIO_TextOpen(const char* path, int kind) {
    if (!path)
        return nullptr;
    FILE* file = std::fopen(path, kind == 4 ? "r" : "w+");
    if (file)
        FIO_ForgetStream(file);
    return file;
}

int FIO_TextClose(FILE* file) {
    if (!file)
        return 0;
    FIO_ForgetStream(file);
    return std::fclose(file);
}

bool FIO_TextPut(FILE* file, const void* data, std::size_t n) {
    if (!file)
        return false;
    if (n == 0 || FIO_PutBuffered(file, data, n))
        return true;
    if (fwrite_unlocked(data, 1, n, file) == n)
        return true;
    FIO_MarkFailed(file, FIO_ERR_WRITE, "a write to the file failed");
    return false;
}

void FIO_TextWriteSeparator(FILE* file) {
    if (!file)
        return;
    Put(file, FIO_GetRecordLevel(file) > 0 ? std::string_view(" ") : std::string_view(kLineEnd));
}

void FIO_TextWriteChar(FILE* file, unsigned char value) {
    PutValue(file, FormatInteger(static_cast<int>(static_cast<signed char>(value))));
}
void FIO_TextWriteShort(FILE* file, int16_t value) {
    PutValue(file, FormatInteger(value));
}
void FIO_TextWriteInt(FILE* file, int32_t value) {
    PutValue(file, FormatInteger(value));
}
void FIO_TextWriteLong(FILE* file, int32_t value) {
    PutValue(file, FormatInteger(value));
}

void FIO_TextWriteHex(FILE* file, uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    char text[8];
    for (int i = 7; i >= 0; --i, value >>= 4)
        text[i] = digits[value & 0xF];
    PutValue(file, std::string_view(text, 8));
}

void FIO_TextWriteFloat(FILE* file, float value) {
    char text[420];
    PutValue(file, std::string_view(text, FormatRealRemembered<float, 18, 8>(text, value)));
}
void FIO_TextWriteDouble(FILE* file, double value) {
    char text[420];
    PutValue(file, std::string_view(text, FormatRealRemembered<double, 26, 16>(text, value)));
}

unsigned char FIO_TextReadChar(FILE* file) {
    // Written as a signed 8-bit number; an unsigned spelling is taken too.
    return static_cast<unsigned char>(ReadInteger(file, -128, 255, "a Char") & 0xFF);
}
int16_t FIO_TextReadShort(FILE* file) {
    return static_cast<int16_t>(ReadInteger(file, INT16_MIN, INT16_MAX, "a Short"));
}
int32_t FIO_TextReadInt(FILE* file) {
    return static_cast<int32_t>(ReadInteger(file, INT32_MIN, INT32_MAX, "an Int"));
}
int32_t FIO_TextReadLong(FILE* file) {
    return static_cast<int32_t>(ReadInteger(file, INT32_MIN, INT32_MAX, "a Long"));
}

uint32_t FIO_TextReadHex(FILE* file) {
    if (!file)
        return 0;
    thread_local std::string token;
    std::string_view text;
    Scan scan = ReadToken(file, token, &text);
    if (scan == Scan::Ok) {
        uint32_t value = 0;
        auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
        if (result.ec == std::errc() && result.ptr == text.data() + text.size())
            return value;
        scan = Scan::Bad;
    }
    ReportScan(file, scan, "a Hex word");
    return 0;
}

float FIO_TextReadFloat(FILE* file) {
    return ReadReal<float>(file, "a Float");
}
double FIO_TextReadDouble(FILE* file) {
    return ReadReal<double>(file, "a Double");
}

int FIO_TextReadLine(FILE* file, std::string& line) {
    line.clear();
    if (!file)
        return 0;
    int c = getc_unlocked(file);
    if (c == EOF)
        return 0;
    while (c != EOF && c != '\r' && c != '\n') {
        line.push_back(static_cast<char>(c));
        FIO_TakeBufferedRun(file, line, line.max_size(), [](int b) { return b == '\r' || b == '\n'; });
        c = getc_unlocked(file);
    }
    if (c != EOF) {
        // CR LF and LF CR are one line end each.
        int next = getc_unlocked(file);
        bool pair = (c == '\r' && next == '\n') || (c == '\n' && next == '\r');
        if (!pair && next != EOF)
            std::ungetc(next, file);
    }
    return 1;
}

int FIO_TextReadLine(FILE* file, char* buffer, std::size_t n) {
    if (!file || !buffer)
        return 0;
    std::string line;
    int read = FIO_TextReadLine(file, line);
    std::size_t kept = line.size() < n ? line.size() : n;
    std::memcpy(buffer, line.data(), kept);
    buffer[kept] = '\0';
    return read;
}

int FIO_TextWriteLine(FILE* file, const char* data, std::size_t n) {
    if (!file || !data || n == 0)
        return 0;
    std::size_t length = strnlen(data, n);
    if (!FIO_TextPut(file, data, length) || !Put(file, kLineEnd))
        return -1;
    return static_cast<int>(length + 2);
}

long FIO_TextReadBytes(FILE* file, char* buffer, std::size_t n) {
    if (!file || !buffer || n == 0)
        return -1;
    if (!FIO_TextReadLine(file, buffer, n))
        return -1;
    return static_cast<long>(std::strlen(buffer));
}

void FIO_TextWriteHexBytes(FILE* file, const void* data, std::size_t n) {
    if (!file || !data || n == 0)
        return;
    static const char digits[] = "0123456789ABCDEF";
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    std::string line;
    std::size_t i = 0;
    for (;;) {
        std::size_t count = n - i >= 40 ? 40 : n - i;
        line.clear();
        for (std::size_t k = 0; k < count; ++k, ++i) {
            line.push_back(digits[bytes[i] >> 4]);
            line.push_back(digits[bytes[i] & 0xF]);
        }
        line += kLineEnd;
        if (!Put(file, line))
            return;
        if (count < 40)
            return;  // the last, short (possibly empty) line is written
    }
}

std::size_t FIO_TextReadHexBytes(FILE* file, void* buffer, std::size_t n) {
    if (!file || !buffer || n == 0)
        return 0;
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    std::size_t stored = 0;
    std::string line;
    // Each line holds min(40, remaining) pairs; after a multiple of 40 bytes an
    // empty line follows, read here as well so the next value starts after the run.
    for (;;) {
        std::size_t expected = n - stored >= 40 ? 40 : n - stored;
        if (!FIO_TextReadLine(file, line)) {
            FIO_MarkFailed(file, FIO_ERR_TRUNCATED, "input ends inside hexadecimal data");
            return stored;
        }
        std::string_view pairs = Trim(line);
        if (pairs.size() != 2 * expected) {
            FIO_MarkFailed(file, FIO_ERR_MALFORMED, "a line of hexadecimal data has the wrong length");
            return stored;
        }
        for (std::size_t k = 0; k < expected; ++k) {
            int high = HexDigit(pairs[2 * k]);
            int low = HexDigit(pairs[2 * k + 1]);
            if (high < 0 || low < 0) {
                FIO_MarkFailed(file, FIO_ERR_MALFORMED,
                               "hexadecimal data holds a character that is not a digit");
                return stored;
            }
            bytes[stored++] = static_cast<unsigned char>(high << 4 | low);
        }
        if (expected < 40)
            return stored;
    }
}

void FIO_TextWriteRecordStart(FILE* file, const char* label) {
    if (!file)
        return;
    int level = FIO_GetRecordLevel(file);
    thread_local std::string text;  // reused: marks come several to an entity
    text = kLineEnd;
    text.append(2 * level, ' ');
    text += "# ";
    text += label ? label : "#";
    text += kLineEnd;
    text.append(2 * level, ' ');
    Put(file, text);
    FIO_SetRecordLevel(file, level + 1);
}

void FIO_TextWriteRecordEnd(FILE* file) {
    if (!file)
        return;
    int level = FIO_GetRecordLevel(file);
    if (level == 0) {
        FIO_MarkFailed(file, FIO_ERR_LIMIT, "a record end was written outside any record");
        return;
    }
    FIO_SetRecordLevel(file, --level);
    thread_local std::string text;
    text = kLineEnd;
    text.append(2 * level, ' ');
    text += "#";
    text += kLineEnd;
    Put(file, text);
}

void FIO_TextReadRecordStart(FILE* file) {
    if (!file)
        return;
    thread_local std::string line;
    // The rest of the current line, then the label line (its label is not checked).
    if (!FIO_TextReadLine(file, line) || !FIO_TextReadLine(file, line)) {
        FIO_MarkFailed(file, FIO_ERR_TRUNCATED, "input ends where a record start was expected");
    } else if (Trim(line).empty() || Trim(line).front() != '#') {
        FIO_MarkFailed(file, FIO_ERR_MALFORMED, "no record start where one was expected");
    }
    // The indent written after the label line belongs to the mark as well.
    int level = FIO_GetRecordLevel(file);
    for (int i = 0; i < 2 * level; ++i) {
        int c = getc_unlocked(file);
        if (c != ' ') {
            if (c != EOF)
                std::ungetc(c, file);
            break;
        }
    }
    FIO_SetRecordLevel(file, level + 1);
}

void FIO_TextReadRecordEnd(FILE* file) {
    if (!file)
        return;
    thread_local std::string line;
    bool read = FIO_TextReadLine(file, line);
    int level = FIO_GetRecordLevel(file);
    if (level == 0) {
        FIO_MarkFailed(file, FIO_ERR_MALFORMED, "a record end was read outside any record");
        return;
    }
    FIO_SetRecordLevel(file, level - 1);
    if (!read || !FIO_TextReadLine(file, line)) {
        FIO_MarkFailed(file, FIO_ERR_TRUNCATED, "input ends where a record end was expected");
    } else if (Trim(line) != "#") {
        FIO_MarkFailed(file, FIO_ERR_MALFORMED, "no record end where one was expected");
    }
}

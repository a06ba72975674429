// The crash report's text output (see crash_writer.h).
#include "modeling/crash/crash_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

// Collects text and numbers in a fixed buffer and passes it to write(2) in blocks. Char, Dec, Hex
// and Line all end in Text, which calls Need before each copy; Need flushes first when the new
// piece would take the pending bytes past kFlushAt. A piece has at most 1,024 bytes, so it fits
// once the buffer is empty. crash_FormatTime stands apart and fills its caller's buffer.
void CrashWriter::Need(std::size_t bytes) {
    if (pending_ + bytes > kFlushAt)
        Flush();
}

void CrashWriter::Flush() {
    std::size_t done = 0;
    while (done < pending_) {
        // write may take only part of the block, so the loop goes on from done; a call interrupted
        // by a signal (EINTR) is repeated.
        const ssize_t n = ::write(fd_, buffer_ + done, pending_ - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok_ = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // The bytes are dropped after a failure too, which makes room again; ok_ then stays false.
    pending_ = 0;
}

CrashWriter& CrashWriter::Text(const char* text, std::size_t length) {
    while (length > 0) {
        // Long texts go out in pieces of at most 1,024 bytes.
        const std::size_t piece = length < 1024 ? length : 1024;
        Need(piece);
        std::memcpy(buffer_ + pending_, text, piece);
        pending_ += piece;
        text += piece;
        length -= piece;
    }
    return *this;
}

CrashWriter& CrashWriter::Text(const char* text) {
    return text != nullptr ? Text(text, std::strlen(text)) : *this;
}

CrashWriter& CrashWriter::Char(char c) {
    return Text(&c, 1);
}

CrashWriter& CrashWriter::Dec(int64_t value, int width, bool left) {
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also covers the smallest int64_t, whose magnitude 2^63 has
    // no signed form.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        digits[n++] = '-';
    char out[48];
    int length = 0;
    // Dec(-42, 6) has n = 3 and pad = 3, so three spaces precede -42.
    const int pad = width > n ? width - n : 0;
    if (!left)
        for (int i = 0; i < pad && length < 24; ++i)
            out[length++] = ' ';
    while (n > 0)
        out[length++] = digits[--n];
    if (left)
        for (int i = 0; i < pad && length < 47; ++i)
            out[length++] = ' ';
    return Text(out, static_cast<std::size_t>(length));
}

CrashWriter& CrashWriter::Hex(uint64_t value, int digits) {
    static const char hex[] = "0123456789abcdef";
    char out[16];
    int n = 0;
    do {
        // Digits fill out from its end: Hex(0x1f, 4) stores f, 1, 0, 0 and gives 001f.
        out[15 - n++] = hex[value & 0xF];
        value >>= 4;
    } while (value != 0 && n < 16);
    while (n < digits && n < 16)
        out[15 - n++] = '0';
    return Text(out + 16 - n, static_cast<std::size_t>(n));
}

CrashWriter& CrashWriter::Line() {
    return Text("\r\n", 2);
}

void crash_FormatTime(int64_t seconds, int64_t offset, char* buffer) {
    int64_t t = seconds + offset;
    int64_t days = t / 86400;
    int64_t rest = t % 86400;
    // Division truncates towards zero, so times before 1970 need this step: t = -3600 becomes day
    // -1 and rest 82800, that is 12/31/1969 23:00:00.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    const int64_t fields[6] = {month, day, year, rest / 3600, rest / 60 % 60, rest % 60};
    const char separators[6] = {'/', '/', ' ', ':', ':', '\0'};
    char* p = buffer;
    for (int i = 0; i < 6; ++i) {
        char digits[24];
        int n = 0;
        int64_t v = fields[i];
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0 && n < 20);
        // Only the time fields get a leading zero, as in 1/1/1970 00:00:00.
        if (i >= 3 && n < 2)
            digits[n++] = '0';
        while (n > 0)
            *p++ = digits[--n];
        *p++ = separators[i];
    }
}

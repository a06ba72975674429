// CrashWriter: the crash report's text output, usable inside a signal handler.
//
// It formats with its own appenders (texts, decimal and hexadecimal numbers,
// padded fields) into a fixed 8,192-byte buffer and writes the buffer to a
// descriptor with write(2) when more than 7,168 bytes are pending and at the
// end. Nothing allocates, locks or touches the C library's stdio.
#pragma once

#include <cstddef>
#include <cstdint>

class CrashWriter {
  public:
    explicit CrashWriter(int fd) : fd_(fd) {}
    ~CrashWriter() { Flush(); }
    CrashWriter(const CrashWriter&) = delete;
    CrashWriter& operator=(const CrashWriter&) = delete;

    CrashWriter& Text(const char* text);
    CrashWriter& Text(const char* text, std::size_t length);
    CrashWriter& Char(char c);
    // A signed decimal number, right-aligned in width characters (0: as
    // long as it is), or left-aligned when left is set.
    CrashWriter& Dec(int64_t value, int width = 0, bool left = false);
    // Lowercase hexadecimal digits, at least digits of them (zeros in front).
    CrashWriter& Hex(uint64_t value, int digits);
    // "\r\n".
    CrashWriter& Line();
    // Writes what is pending.
    void Flush();
    // Whether every write so far succeeded.
    bool Ok() const { return ok_; }

    static constexpr std::size_t kBufferSize = 8192;
    static constexpr std::size_t kFlushAt = 7168;

  private:
    void Need(std::size_t bytes);

    int fd_;
    char buffer_[kBufferSize];
    std::size_t pending_ = 0;
    bool ok_ = true;
};

// The date and time of seconds since the epoch shifted by an offset in
// seconds, as "month/day/year hh:mm:ss" into a buffer of at least 32 bytes.
void crash_FormatTime(int64_t seconds, int64_t offset, char* buffer);

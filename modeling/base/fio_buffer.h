// Copies between a stream's own buffer and the caller without a library call.
//
// A document is hundreds of small fields per entity; each went through
// fwrite_unlocked or fread_unlocked, whose checks and indirect calls cost
// more than the few bytes they move. When the bytes fit in what the C
// library's buffer has room for (writing) or holds (reading), they are copied
// there directly, as the library's own putc_unlocked and getc_unlocked macros
// do one byte at a time; otherwise the caller takes the library call. Only
// where the library's buffer pointers are known (glibc); elsewhere always the
// library call.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

// True when the n bytes of data were put into the stream's write buffer.
inline bool FIO_PutBuffered(FILE* file, const void* data, std::size_t n) {
#if defined(__GLIBC__)
    if (static_cast<std::size_t>(file->_IO_write_end - file->_IO_write_ptr) < n ||
        file->_IO_write_ptr >= file->_IO_write_end)
        return false;
    std::memcpy(file->_IO_write_ptr, data, n);
    file->_IO_write_ptr += n;
    return true;
#else
    (void)file, (void)data, (void)n;
    return false;
#endif
}

// True when n bytes were taken from the stream's read buffer into buffer.
inline bool FIO_TakeBuffered(FILE* file, void* buffer, std::size_t n) {
#if defined(__GLIBC__)
    if (file->_IO_read_ptr >= file->_IO_read_end ||
        static_cast<std::size_t>(file->_IO_read_end - file->_IO_read_ptr) < n)
        return false;
    std::memcpy(buffer, file->_IO_read_ptr, n);
    file->_IO_read_ptr += n;
    return true;
#else
    (void)file, (void)buffer, (void)n;
    return false;
#endif
}

// True when the stream's read buffer starts with the n bytes of form; they are
// then stepped over. False (nothing read) otherwise, also when the buffer holds
// fewer than n bytes.
inline bool FIO_SkipBuffered(FILE* file, const void* form, std::size_t n) {
#if defined(__GLIBC__)
    if (file->_IO_read_ptr == nullptr || file->_IO_read_ptr >= file->_IO_read_end ||
        static_cast<std::size_t>(file->_IO_read_end - file->_IO_read_ptr) < n ||
        std::memcmp(file->_IO_read_ptr, form, n) != 0)
        return false;
    file->_IO_read_ptr += n;
    return true;
#else
    (void)file, (void)form, (void)n;
    return false;
#endif
}

// Steps over as many copies (at most `most`) of the n bytes of form as the
// stream's read buffer holds one after another from where it stands, and
// gives their count: FIO_SkipBuffered repeated, in one pass over the buffer.
inline int FIO_SkipBufferedRepeats(FILE* file, const char* form, std::size_t n, int most) {
#if defined(__GLIBC__)
    const char* at = file->_IO_read_ptr;
    const char* end = file->_IO_read_end;
    if (at == nullptr || at >= end || n == 0)
        return 0;
    int count = 0;
    while (count < most && static_cast<std::size_t>(end - at) >= n) {
        std::size_t k = 0;
        while (k < n && at[k] == form[k])
            ++k;
        if (k < n)
            break;
        at += n;
        ++count;
    }
    file->_IO_read_ptr = const_cast<char*>(at);
    return count;
#else
    (void)file, (void)form, (void)n, (void)most;
    return 0;
#endif
}

// Appends to text the bytes the stream's read buffer holds before the first
// one that stop(byte) accepts (or the buffer's end, or at most limit bytes) and
// moves past them; gives their count. A value or a line then costs one scan of
// the buffer instead of a library call per byte.
template <typename Stop>
inline std::size_t FIO_TakeBufferedRun(FILE* file, std::string& text, std::size_t limit, Stop stop) {
#if defined(__GLIBC__)
    const char* from = file->_IO_read_ptr;
    const char* end = file->_IO_read_end;
    if (from == nullptr || from >= end)
        return 0;
    if (static_cast<std::size_t>(end - from) > limit)
        end = from + limit;
    const char* at = from;
    while (at < end && !stop(static_cast<unsigned char>(*at)))
        ++at;
    const std::size_t n = static_cast<std::size_t>(at - from);
    text.append(from, n);
    file->_IO_read_ptr += n;
    return n;
#else
    (void)file, (void)text, (void)limit, (void)stop;
    return 0;
#endif
}

// True when the stream's read buffer holds a whole line and its line end (CR
// LF, LF CR, or a lone CR or LF followed by another byte): line then views
// the line's bytes inside the buffer, valid until the next read, and the
// stream has moved past the line end, as FIO_TextReadLine would. False
// (nothing read) otherwise; FIO_TextReadLine then reads the line.
inline bool FIO_TakeBufferedLine(FILE* file, std::string_view* line) {
#if defined(__GLIBC__)
    const char* from = file->_IO_read_ptr;
    const char* end = file->_IO_read_end;
    if (from == nullptr || from >= end)
        return false;
    const char* at = from;
    while (at < end && *at != '\r' && *at != '\n')
        ++at;
    // The byte after the first line-end byte decides whether the end is a pair.
    if (end - at < 2)
        return false;
    const bool pair = (at[0] == '\r' && at[1] == '\n') || (at[0] == '\n' && at[1] == '\r');
    *line = std::string_view(from, static_cast<std::size_t>(at - from));
    file->_IO_read_ptr = const_cast<char*>(at + (pair ? 2 : 1));
    return true;
#else
    (void)file, (void)line;
    return false;
#endif
}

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

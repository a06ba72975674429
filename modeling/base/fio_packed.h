// Runs of fixed-width binary fields, laid out in a local buffer and moved to
// or from the stream at once.
//
// In the binary encoding a Char is one byte, a Short two, a Long and a Hex
// four and a Double eight, most significant byte first, with nothing between
// fields; a run of them is therefore one block of bytes whose layout the
// record code knows. A record of dozens of such fields costs one buffer copy
// instead of a call, a mode test and a buffer check per field. The bytes are
// exactly those FIO_WriteChar, FIO_WriteShort, FIO_WriteLong, FIO_WriteHex
// and FIO_WriteDouble write in modes 2 and 11.
//
// The three classes take the same calls, so that record code writes its
// field order once as a template over them: FIO_PackedWriter lays the fields
// out, FIO_PackedSize only counts their bytes (what a reader must take), and
// FIO_PackedReader takes them apart again.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "modeling/base/fio.h"

namespace fio_packed_detail {

template <int bytes>
inline void Put(unsigned char* at, uint64_t value) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - i)));
}

template <int bytes>
inline uint64_t Take(const unsigned char* at) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | at[i];
    return value;
}

}  // namespace fio_packed_detail

// Counts the bytes of a run of fields.
class FIO_PackedSize {
  public:
    void Char(unsigned char) { size_ += 1; }
    void Short(int16_t) { size_ += 2; }
    void Long(int32_t) { size_ += 4; }
    void Hex(uint32_t) { size_ += 4; }
    void Double(double) { size_ += 8; }
    std::size_t Size() const { return size_; }

  private:
    std::size_t size_ = 0;
};

// Lays fields out and writes them to the stream in one FIO_BinWrite at
// Flush (and whenever the buffer is full, so any run fits).
class FIO_PackedWriter {
  public:
    explicit FIO_PackedWriter(FILE* file) : file_(file) {}
    FIO_PackedWriter(const FIO_PackedWriter&) = delete;
    FIO_PackedWriter& operator=(const FIO_PackedWriter&) = delete;
    ~FIO_PackedWriter() { Flush(); }

    void Char(unsigned char v) { Word<1>(v); }
    void Short(int16_t v) { Word<2>(static_cast<uint16_t>(v)); }
    void Long(int32_t v) { Word<4>(static_cast<uint32_t>(v)); }
    void Hex(uint32_t v) { Word<4>(v); }
    void Double(double v) { Word<8>(std::bit_cast<uint64_t>(v)); }
    // n zero bytes, as n Char(0) would lay out.
    void Zeros(std::size_t n) {
        while (n > 0) {
            if (size_ == kCapacity)
                Flush();
            const std::size_t now = n < kCapacity - size_ ? n : kCapacity - size_;
            std::memset(data_ + size_, 0, now);
            size_ += now;
            n -= now;
        }
    }
    // The n bytes of data as they are, as n Char calls would lay them out.
    void Bytes(const void* data, std::size_t n) {
        const unsigned char* from = static_cast<const unsigned char*>(data);
        while (n > 0) {
            if (size_ == kCapacity)
                Flush();
            const std::size_t now = n < kCapacity - size_ ? n : kCapacity - size_;
            std::memcpy(data_ + size_, from, now);
            size_ += now;
            from += now;
            n -= now;
        }
    }

    // Writes what is laid out so far: the stream is then where the fields
    // given so far end, for a caller that writes to it directly.
    void Flush() {
        if (size_ > 0)
            FIO_BinWrite(file_, data_, size_);
        size_ = 0;
    }

  private:
    static constexpr std::size_t kCapacity = 512;

    template <int bytes>
    void Word(uint64_t value) {
        if (size_ + bytes > kCapacity)
            Flush();
        fio_packed_detail::Put<bytes>(data_ + size_, value);
        size_ += bytes;
    }

    FILE* file_;
    std::size_t size_ = 0;
    unsigned char data_[kCapacity];
};

// Takes a run of size bytes from the stream in one FIO_BinRead and gives its
// fields back in order. A run the stream cannot give whole reads as zeros
// from where it ends, and the stream is then failed (FIO_BinRead's sticky
// error), as the field reads would have left it. Runs longer than the
// buffer are refused whole (zeros and a failed stream).
class FIO_PackedReader {
  public:
    static constexpr std::size_t kCapacity = 512;

    FIO_PackedReader(FILE* file, std::size_t size) {
        if (size > kCapacity) {
            FIO_MarkFailed(file, FIO_ERR_MALFORMED, "a run of binary fields is longer than its buffer");
            return;
        }
        const long got = FIO_BinRead(file, data_, size);
        size_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    FIO_PackedReader(const FIO_PackedReader&) = delete;
    FIO_PackedReader& operator=(const FIO_PackedReader&) = delete;

    unsigned char Char() { return static_cast<unsigned char>(Word<1>()); }
    int16_t Short() { return static_cast<int16_t>(Word<2>()); }
    int32_t Long() { return static_cast<int32_t>(Word<4>()); }
    uint32_t Hex() { return static_cast<uint32_t>(Word<4>()); }
    double Double() { return std::bit_cast<double>(Word<8>()); }

  private:
    template <int bytes>
    uint64_t Word() {
        if (at_ + bytes > size_) {
            at_ = size_;
            return 0;
        }
        const uint64_t value = fio_packed_detail::Take<bytes>(data_ + at_);
        at_ += bytes;
        return value;
    }

    std::size_t size_ = 0;
    std::size_t at_ = 0;
    unsigned char data_[kCapacity];
};

// Facet arrays in the typed field stream (see facet_fields.h).
#include "modeling/cad_entities/entity/facet_fields.h"

#include <algorithm>
#include <bit>

#include "modeling/appstate/record_words.h"
#include "modeling/base/fio.h"

namespace {

// Moves runs of points and facet indices between memory and a stream, in one of two encodings
// chosen by the mode. Binary runs pass through a stack buffer as 32-bit big-endian words, while
// other modes go value by value through the field calls. No count is stored here, so a reader must
// already know how many entries follow. The size functions and the fit check let a caller test
// such a count against the room left before reading.
bool IsText(signed char mode) {
    return mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_TEXT;
}

int64_t NumberBytes(signed char mode) {
    return IsText(mode) ? 2 : 4;
}

// The binary encoding's 32-bit big-endian words, gathered into runs of
// kRunBytes on the stack (a face of a few points costs no allocation).
constexpr std::size_t kRunBytes = 1 << 14;

// Collects words and hands them to the stream when the buffer is full and once more on
// destruction. Stream failures can therefore be judged only after the writer has gone out of
// scope. Copying is barred because two destructors would write the same pending bytes twice.
class WordWriter {
  public:
    WordWriter(FILE* stream, signed char mode) : stream_(stream), mode_(mode) {}
    ~WordWriter() { Flush(); }
    WordWriter(const WordWriter&) = delete;
    WordWriter& operator=(const WordWriter&) = delete;

    void Put(uint32_t w) {
        // The buffer holds 16384 / 4 = 4096 words, so the flush comes just before word 4097 and no
        // word is split between two blocks.
        if (used_ + 4 > kRunBytes)
            Flush();
        record_words::BigEndianWriter{bytes_ + used_}.Word32(w);
        used_ += 4;
    }
    void Put(float f) { Put(std::bit_cast<uint32_t>(f)); }
    void Put(int32_t i) { Put(static_cast<uint32_t>(i)); }

  private:
    void Flush() {
        if (used_ > 0)
            FIO_WriteRaw(stream_, mode_, bytes_, used_);
        used_ = 0;
    }
    FILE* stream_;
    signed char mode_;
    std::size_t used_ = 0;
    unsigned char bytes_[kRunBytes];
};

// Reads the same words back in runs, never past the words announced; a short
// read leaves the stream failed and the rest zero.
class WordReader {
  public:
    WordReader(FILE* stream, signed char mode, int64_t words) : stream_(stream), mode_(mode), left_(words) {}
    WordReader(const WordReader&) = delete;
    WordReader& operator=(const WordReader&) = delete;

    uint32_t Get() {
        if (at_ == held_)
            Fill();
        // After a read that ended inside a word, say 10 bytes, the position stops at 8. This test
        // then yields 0 for each later call without touching the stream again.
        if (at_ + 4 > held_)
            return 0;
        const uint32_t w = record_words::BigEndianCursor{bytes_ + at_}.Word32();
        at_ += 4;
        return w;
    }
    float GetFloat() { return std::bit_cast<float>(Get()); }
    int32_t GetLong() { return static_cast<int32_t>(Get()); }

  private:
    void Fill() {
        // Asking for no more than the words left keeps the stream position right behind the run,
        // where the next field starts.
        const int64_t words = std::min<int64_t>(left_, static_cast<int64_t>(kRunBytes / 4));
        at_ = held_ = 0;
        if (words <= 0)
            return;
        const long got = FIO_ReadRaw(stream_, mode_, bytes_, static_cast<std::size_t>(words) * 4);
        held_ = got > 0 ? static_cast<std::size_t>(got) : 0;
        // Counts the words asked for, not those received, so a failing stream leads to a limited
        // number of refills.
        left_ -= words;
    }
    FILE* stream_;
    signed char mode_;
    int64_t left_;
    std::size_t at_ = 0;
    std::size_t held_ = 0;
    unsigned char bytes_[kRunBytes];
};

}  // namespace

// A lower bound: 12 bytes in binary, 6 in text, where longer numbers take more.
int64_t facet_PointBytes(signed char mode) {
    return 3 * NumberBytes(mode);
}

int64_t facet_IndexBytes(signed char mode) {
    return 8 * NumberBytes(mode);
}

void facet_WritePoints(FILE* stream, signed char mode, const DPt3D* points, std::size_t count) {
    if (points == nullptr || count == 0)
        return;
    if (record_words::IsBinaryMode(mode)) {
        WordWriter out(stream, mode);
        for (std::size_t i = 0; i < count; ++i) {
            out.Put(points[i].x);
            out.Put(points[i].y);
            out.Put(points[i].z);
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        points[i].Write(stream, mode);
}

void facet_WriteIndices(FILE* stream, signed char mode, const FacetRec* facets, std::size_t count) {
    if (facets == nullptr || count == 0)
        return;
    if (record_words::IsBinaryMode(mode)) {
        WordWriter out(stream, mode);
        for (std::size_t i = 0; i < count; ++i) {
            const FacetRec& f = facets[i];
            // This order is the file layout. The text branch below and both branches of
            // facet_ReadIndices must list the fields in the same order.
            for (int32_t index :
                 {f.point0, f.point1, f.point2, f.point3, f.normal0, f.normal1, f.normal2, f.normal3})
                out.Put(index);
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const FacetRec& f = facets[i];
        for (int32_t index :
             {f.point0, f.point1, f.point2, f.point3, f.normal0, f.normal1, f.normal2, f.normal3})
            FIO_WriteLong(stream, mode, index);
    }
}

bool facet_ReadPoints(FILE* stream, signed char mode, DPt3D* points, std::size_t count) {
    if (count == 0)
        return !FIO_Failed(stream);
    if (points == nullptr)
        return false;
    if (record_words::IsBinaryMode(mode)) {
        WordReader in(stream, mode, 3 * static_cast<int64_t>(count));
        for (std::size_t i = 0; i < count; ++i) {
            points[i].x = in.GetFloat();
            points[i].y = in.GetFloat();
            points[i].z = in.GetFloat();
        }
        // The loop has no early exit because the reader supplies zeros once data runs out, so one
        // check at the end is enough.
        return !FIO_Failed(stream);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!points[i].Read(stream, mode)) {
            // Starts at entry i, not i + 1, because the failed read may have filled part of that
            // point. Earlier points keep their values.
            std::fill(points + i, points + count, DPt3D(0, 0, 0));
            return false;
        }
    }
    return !FIO_Failed(stream);
}

bool facet_ReadIndices(FILE* stream, signed char mode, FacetRec* facets, std::size_t count) {
    if (count == 0)
        return !FIO_Failed(stream);
    if (facets == nullptr)
        return false;
    if (record_words::IsBinaryMode(mode)) {
        WordReader in(stream, mode, 8 * static_cast<int64_t>(count));
        for (std::size_t i = 0; i < count; ++i) {
            FacetRec& f = facets[i];
            for (int32_t* field :
                 {&f.point0, &f.point1, &f.point2, &f.point3, &f.normal0, &f.normal1, &f.normal2, &f.normal3})
                *field = in.GetLong();
            f.faceId = 0;
        }
        return !FIO_Failed(stream);
    }
    for (std::size_t i = 0; i < count; ++i) {
        FacetRec& f = facets[i];
        for (int32_t* field :
             {&f.point0, &f.point1, &f.point2, &f.point3, &f.normal0, &f.normal1, &f.normal2, &f.normal3})
            *field = FIO_ReadLong(stream, mode);
        f.faceId = 0;
        // Checked after each facet, since the eight reads before it report nothing themselves and
        // may have left this facet half filled.
        if (FIO_Failed(stream)) {
            std::fill(facets + i, facets + count, FacetRec{0, 0, 0, 0, 0, 0, 0, 0, 0});
            return false;
        }
    }
    return true;
}

bool facet_FitsBefore(FILE* stream, long blockEnd, int64_t bytes) {
    if (bytes < 0 || stream == nullptr)
        return false;
    const long here = std::ftell(stream);
    if (here < 0)
        return false;
    // With the block ending at 1000 and the stream at 900, 100 bytes fit and 101 do not. A
    // position already past the end gives a negative room, so even 0 bytes are refused.
    if (blockEnd >= 0)
        return bytes <= int64_t{blockEnd} - here;
    return FIO_FitsInFile(stream, here, bytes);
}

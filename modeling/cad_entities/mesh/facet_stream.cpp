// The facet stream (see facet_stream.h).
#include "modeling/cad_entities/mesh/facet_stream.h"

#include <algorithm>
#include <bit>
#include <new>

#include "modeling/base/fio.h"

namespace {

bool IsBinary(signed char mode) {
    return mode == FIO_MODE_BINARY_DOC || mode == FIO_MODE_BINARY;
}

// The binary encoding's 32-bit big-endian words, gathered into runs so that a
// large mesh goes to the file in a few large writes rather than one call per value.
class WordWriter {
  public:
    WordWriter(FILE* stream, signed char mode) : stream_(stream), mode_(mode) { bytes_.reserve(kRun); }
    ~WordWriter() { Flush(); }
    void Put(uint32_t w) {
        bytes_.push_back(static_cast<unsigned char>(w >> 24));
        bytes_.push_back(static_cast<unsigned char>(w >> 16));
        bytes_.push_back(static_cast<unsigned char>(w >> 8));
        bytes_.push_back(static_cast<unsigned char>(w));
        if (bytes_.size() >= kRun)
            Flush();
    }
    void Put(float f) { Put(std::bit_cast<uint32_t>(f)); }
    void Put(int32_t i) { Put(static_cast<uint32_t>(i)); }
    void Flush() {
        if (!bytes_.empty())
            FIO_WriteRaw(stream_, mode_, bytes_.data(), bytes_.size());
        bytes_.clear();
    }

  private:
    static constexpr std::size_t kRun = 1 << 16;
    FILE* stream_;
    signed char mode_;
    std::vector<unsigned char> bytes_;
};

// Reads the same words back in runs; a short read leaves the stream failed and
// the rest zero.
class WordReader {
  public:
    WordReader(FILE* stream, signed char mode, int64_t words) : stream_(stream), mode_(mode), left_(words) {}
    uint32_t Get() {
        if (at_ == bytes_.size())
            Fill();
        if (at_ + 4 > bytes_.size())
            return 0;
        const unsigned char* b = bytes_.data() + at_;
        at_ += 4;
        return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
    }
    float GetFloat() { return std::bit_cast<float>(Get()); }
    int32_t GetLong() { return static_cast<int32_t>(Get()); }

  private:
    void Fill() {
        const int64_t words = std::min<int64_t>(left_, kRunWords);
        bytes_.resize(static_cast<std::size_t>(words) * 4);
        at_ = 0;
        if (words <= 0)
            return;
        const long got = FIO_ReadRaw(stream_, mode_, bytes_.data(), bytes_.size());
        bytes_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        left_ -= words;
    }
    static constexpr int64_t kRunWords = 1 << 14;
    FILE* stream_;
    signed char mode_;
    int64_t left_;
    std::vector<unsigned char> bytes_;
    std::size_t at_ = 0;
};

// The narrowest a number can be written: four bytes in binary; in text at least
// one digit and one line-end byte.
int64_t NumberBytes(signed char mode) {
    return mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_TEXT ? 2 : 4;
}

}  // namespace

void facet_WriteArrays(FILE* stream, signed char mode, const std::vector<DPt3D>& points,
                       const std::vector<DPt3D>& normals, const std::vector<FacetRec>& facets) {
    if (facets.empty())
        return;
    if (IsBinary(mode)) {
        WordWriter out(stream, mode);
        for (const std::vector<DPt3D>* array : {&points, &normals}) {
            for (const DPt3D& p : *array) {
                out.Put(p.x);
                out.Put(p.y);
                out.Put(p.z);
            }
        }
        for (const FacetRec& f : facets) {
            for (int32_t index :
                 {f.point0, f.point1, f.point2, f.point3, f.normal0, f.normal1, f.normal2, f.normal3})
                out.Put(index);
        }
        return;
    }
    for (const DPt3D& p : points)
        p.Write(stream, mode);
    for (const DPt3D& n : normals)
        n.Write(stream, mode);
    for (const FacetRec& f : facets) {
        for (int32_t index :
             {f.point0, f.point1, f.point2, f.point3, f.normal0, f.normal1, f.normal2, f.normal3})
            FIO_WriteLong(stream, mode, index);
    }
}

int64_t facet_MinimumBytes(signed char mode, int32_t pointCount, int32_t normalCount, int32_t facetCount) {
    const int64_t n = NumberBytes(mode);
    return 3 * n * (int64_t{pointCount} + normalCount) + 8 * n * int64_t{facetCount};
}

FacetReadResult facet_ReadArrays(FILE* stream, signed char mode, int32_t pointCount, int32_t normalCount,
                                 int32_t facetCount, int64_t available, std::vector<DPt3D>* points,
                                 std::vector<DPt3D>* normals, std::vector<FacetRec>* facets) {
    points->clear();
    normals->clear();
    facets->clear();
    if (pointCount == 0 || normalCount == 0 || facetCount == 0)
        return FacetReadResult::empty;
    // Counts from a file are believed only as far as the bytes behind them go.
    if (pointCount < 0 || normalCount < 0 || facetCount < 0 ||
        facet_MinimumBytes(mode, pointCount, normalCount, facetCount) > available)
        return FacetReadResult::tooLarge;
    try {
        points->resize(static_cast<std::size_t>(pointCount));
        normals->resize(static_cast<std::size_t>(normalCount));
        facets->resize(static_cast<std::size_t>(facetCount));
    } catch (const std::bad_alloc&) {
        points->clear();
        normals->clear();
        facets->clear();
        return FacetReadResult::tooLarge;
    }
    const bool triangles = pointCount == 3;
    if (IsBinary(mode)) {
        WordReader in(stream, mode, 3 * (int64_t{pointCount} + normalCount) + 8 * int64_t{facetCount});
        for (std::vector<DPt3D>* array : {points, normals}) {
            for (DPt3D& p : *array) {
                p.x = in.GetFloat();
                p.y = in.GetFloat();
                p.z = in.GetFloat();
            }
        }
        for (FacetRec& f : *facets) {
            int32_t* fields[8] = {&f.point0,  &f.point1,  &f.point2,  &f.point3,
                                  &f.normal0, &f.normal1, &f.normal2, &f.normal3};
            for (int32_t* field : fields)
                *field = in.GetLong();
            f.faceId = 0;
            if (triangles) {
                f.point3 = -1;
                f.normal3 = -1;
            }
        }
        return FacetReadResult::read;
    }
    for (DPt3D& p : *points)
        p.Read(stream, mode);
    for (DPt3D& n : *normals)
        n.Read(stream, mode);
    for (FacetRec& f : *facets) {
        f.point0 = FIO_ReadLong(stream, mode);
        f.point1 = FIO_ReadLong(stream, mode);
        f.point2 = FIO_ReadLong(stream, mode);
        f.point3 = FIO_ReadLong(stream, mode);
        f.normal0 = FIO_ReadLong(stream, mode);
        f.normal1 = FIO_ReadLong(stream, mode);
        f.normal2 = FIO_ReadLong(stream, mode);
        f.normal3 = FIO_ReadLong(stream, mode);
        f.faceId = 0;
        if (triangles) {
            f.point3 = -1;
            f.normal3 = -1;
        }
        if (FIO_Failed(stream))
            break;
    }
    return FacetReadResult::read;
}

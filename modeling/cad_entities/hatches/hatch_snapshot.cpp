// The undo snapshot of a hatch definition (see hatch_snapshot.h).
#include "modeling/cad_entities/hatches/hatch_snapshot.h"

#include <cstring>

namespace {

constexpr uint32_t kMagic = 0x48544348;  // "HTCH"

// Appends values as their raw in-memory bytes, with no tags or padding between them, so the reader
// must ask for the same types in the same order.
class Writer {
  public:
    template <class T>
    void Put(const T& value) {
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    // Preferred over the template for a Pt3D, so a point goes in coordinate by coordinate.
    void Put(const Pt3D& p) {
        Put(p.x);
        Put(p.y);
        Put(p.z);
    }
    std::vector<unsigned char> bytes;
};

// Walks a block it does not own. left_ is the number of bytes still unread at data_, and a
// negative size counts as empty.
class Reader {
  public:
    Reader(const unsigned char* data, int32_t size) : data_(data), left_(size > 0 ? size : 0) {}
    template <class T>
    bool Get(T* value) {
        // The check comes before the copy, so a short block fails without being read past its end
        // or moving the position.
        if (data_ == nullptr || left_ < sizeof(T))
            return false;
        std::memcpy(value, data_, sizeof(T));
        data_ += sizeof(T);
        left_ -= sizeof(T);
        return true;
    }
    bool Get(Pt3D* p) { return Get(&p->x) && Get(&p->y) && Get(&p->z); }
    std::size_t Left() const { return left_; }

  private:
    const unsigned char* data_;
    std::size_t left_;
};

}  // namespace

// The order here is the format: hatch_ReadSnapshot reads the fields back in exactly this sequence.
std::vector<unsigned char> hatch_WriteSnapshot(const HatchDef& def) {
    Writer w;
    w.Put(kMagic);
    // Lengths and counts are narrowed to 32 bits so that they match the uint32_t variables the
    // reader fills.
    w.Put(static_cast<uint32_t>(def.name.size()));
    w.bytes.insert(w.bytes.end(), def.name.begin(), def.name.end());
    w.Put(def.origin);
    w.Put(def.normal);
    w.Put(def.xAxis);
    w.Put(def.yAxis);
    w.Put(def.scale);
    w.Put(def.rotation);
    w.Put(static_cast<uint32_t>(def.layers.size()));
    for (const HLayer& l : def.layers) {
        for (double d : l.dashes)
            w.Put(d);
        w.Put(l.OrigXOffset);
        w.Put(l.OrigYOffset);
        w.Put(l.LayerRotation);
        w.Put(l.LayerHeight);
        w.Put(l.LineCnt);
        w.Put(l.LineSpacing);
    }
    return w.bytes;
}

bool hatch_ReadSnapshot(const unsigned char* block, int32_t size, HatchDef* out) {
    Reader r(block, size);
    uint32_t magic = 0, nameLength = 0, count = 0;
    // The name length is checked against the bytes left before the resize below: with 20 bytes
    // left, a length of 21 is refused and no string is allocated for it.
    if (!r.Get(&magic) || magic != kMagic || !r.Get(&nameLength) || nameLength > r.Left())
        return false;
    HatchDef def;
    def.name.resize(nameLength);
    for (char& c : def.name)
        if (!r.Get(&c))
            return false;
    if (!r.Get(&def.origin) || !r.Get(&def.normal) || !r.Get(&def.xAxis) || !r.Get(&def.yAxis) ||
        !r.Get(&def.scale) || !r.Get(&def.rotation) || !r.Get(&count))
        return false;
    // The count needs no check of its own, since a count that is too large fails at the first
    // family the block cannot fill.
    for (uint32_t i = 0; i < count; ++i) {
        HLayer l;
        for (double& d : l.dashes)
            if (!r.Get(&d))
                return false;
        if (!r.Get(&l.OrigXOffset) || !r.Get(&l.OrigYOffset) || !r.Get(&l.LayerRotation) ||
            !r.Get(&l.LayerHeight) || !r.Get(&l.LineCnt) || !r.Get(&l.LineSpacing))
            return false;
        def.layers.push_back(l);
    }
    // Leftover bytes mean that the block does not match this layout, so it is refused although
    // every field was read.
    if (r.Left() != 0)
        return false;
    *out = std::move(def);
    return true;
}

// EndpointHash: curve ends on a grid of hashed cells twice the tolerance wide;
// each cell holds a chain of ends threaded through one pool of nodes.
#include "modeling/selection/pickindex/endpoint_hash.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Files both ends of each curve as nodes in a hashed table of grid cells, and keeps the exact ends
// by key so that Remove can find the same cells again. Queries gather nodes from the cells around
// a point, let Meet decide, then sort and drop repeated keys. Chains link nodes by pool index, not
// by pointer, so they survive growth of the pool and of the table.
bool Finite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Cell coordinates far beyond any model stay apart from the real ones but
// never overflow; two such points are still compared exactly by Meet.
int64_t CellCoord(double c) {
    // The limit lies well inside the int64_t range, so the casts are defined and Collect can still
    // add or subtract one.
    constexpr double kLimit = 4.0e18;
    if (c >= kLimit)
        return static_cast<int64_t>(kLimit);
    if (c <= -kLimit)
        return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(c);
}

uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

}  // namespace

std::size_t EndpointHash::HashOf(const Cell& c) {
    // Neighbouring cells differ only in their low bits, and the table index is taken from the low
    // bits of the hash, hence the mixing after each coordinate. Chaining the steps also makes the
    // order of x, y and z count.
    uint64_t h = Mix(static_cast<uint64_t>(c.x));
    h = Mix(h ^ static_cast<uint64_t>(c.y));
    h = Mix(h ^ static_cast<uint64_t>(c.z));
    return static_cast<std::size_t>(h);
}

const EndpointHash::Slot* EndpointHash::FindSlot(const Cell& c) const {
    if (slots_.empty())
        return nullptr;
    const std::size_t mask = slots_.size() - 1;
    // The probe ends because at least half the slots have never been used. Emptied cells keep
    // their used mark, or a search would stop short of cells placed beyond them.
    for (std::size_t i = HashOf(c) & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (!s.used)
            return nullptr;
        if (s.cell == c)
            return &s;
    }
}

void EndpointHash::Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    std::size_t live = 0;
    for (const Slot& s : old)
        live += s.used && s.head != kNone ? 1 : 0;
    std::size_t size = 64;
    // With 64 slots and 32 live cells, 4 * 33 = 132 takes the size to 256. If most cells have been
    // emptied, the new table can be no larger than the old one.
    while (size < 4 * (live + 1))
        size *= 2;
    try {
        slots_.assign(size, Slot{{0, 0, 0}, kNone, false});
    } catch (const std::bad_alloc&) {
        // Puts the old table back before passing the failure on; used_ has not been touched yet,
        // so the two still agree.
        slots_.swap(old);
        throw;
    }
    used_ = 0;
    const std::size_t mask = size - 1;
    for (const Slot& s : old) {
        if (!s.used || s.head == kNone)
            continue;  // emptied cells go
        std::size_t i = HashOf(s.cell) & mask;
        while (slots_[i].used)
            i = (i + 1) & mask;
        slots_[i] = s;
        ++used_;
    }
}

EndpointHash::Slot& EndpointHash::SlotFor(const Cell& c) {
    // An empty table also grows here, since 2 > 0; a table of 64 grows when the 33rd cell is asked
    // for. The returned reference holds only until the table next grows.
    if (2 * (used_ + 1) > slots_.size())
        Grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = HashOf(c) & mask;
    for (;; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (!s.used) {
            s = {c, kNone, true};
            ++used_;
            return s;
        }
        if (s.cell == c)
            return s;
    }
}

EndpointHash::EndpointHash(double tolerance)
    : tolerance_(tolerance > 0.0 && std::isfinite(tolerance) ? tolerance : kDefaultTolerance),
      inv_(0.5 / tolerance_) {}

bool EndpointHash::Meet(const Pt3D& a, const Pt3D& b) const {
    return std::abs(a.x - b.x) < tolerance_ && std::abs(a.y - b.y) < tolerance_ &&
           std::abs(a.z - b.z) < tolerance_;
}

EndpointHash::Cell EndpointHash::CellOf(const Pt3D& p) const {
    // floor comes before the cast because the cast truncates toward zero, which would put -0.3 and
    // 0.3 in the same cell.
    return {CellCoord(std::floor(p.x * inv_)), CellCoord(std::floor(p.y * inv_)),
            CellCoord(std::floor(p.z * inv_))};
}

void EndpointHash::Clear() {
    slots_.clear();
    used_ = 0;
    nodes_.clear();
    // The free chain holds indices into nodes_, so it must be dropped together with the pool.
    free_ = kNone;
    curves_.clear();
    count_ = 0;
}

void EndpointHash::Reserve(std::size_t curves) {
    nodes_.reserve(curves * 2);
    curves_.reserve(curves);
    // Two ends per curve fill at most a quarter of the table: 100 curves ask for 800 slots and get
    // 1024, of which they use 200 at most.
    if (slots_.size() < 8 * curves) {
        std::size_t size = 64;
        while (size < 8 * curves)
            size *= 2;
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(size, Slot{{0, 0, 0}, kNone, false});
        used_ = 0;
        for (const Slot& s : old) {
            if (s.used && s.head != kNone)
                SlotFor(s.cell).head = s.head;
        }
    }
}

void EndpointHash::Place(uint32_t key, const Pt3D& p) {
    if (!Finite(p))
        return;
    if (free_ == kNone) {
        nodes_.push_back({kNone, kNone, p});
        free_ = static_cast<uint32_t>(nodes_.size() - 1);
    }
    Slot& slot = SlotFor(CellOf(p));
    const uint32_t node = free_;
    // The node leaves the free chain only after SlotFor, which may throw, has returned; after a
    // failure it is still there for the next call.
    free_ = nodes_[node].next;
    nodes_[node] = {key, slot.head, p};
    slot.head = node;
}

void EndpointHash::Unplace(uint32_t key, const Pt3D& p) {
    if (!Finite(p))
        return;
    auto* slot = const_cast<Slot*>(FindSlot(CellOf(p)));
    if (slot == nullptr)
        return;
    // link addresses the field that holds the node's index, be it the slot's head or a previous
    // node's next, so the first node needs no case of its own.
    for (uint32_t* link = &slot->head; *link != kNone; link = &nodes_[*link].next) {
        const uint32_t node = *link;
        // Only the key is compared. A curve with both ends in one cell has two nodes there, and
        // Remove's two calls take one each.
        if (nodes_[node].key == key) {
            *link = nodes_[node].next;
            nodes_[node].next = free_;
            free_ = node;
            return;  // one node per end
        }
    }
}

bool EndpointHash::Add(uint32_t key, const Pt3D& start, const Pt3D& end) {
    // The old nodes must go while curves_ still holds the old ends, which are the only way to
    // their cells.
    Remove(key);
    try {
        if (key >= curves_.size())
            curves_.resize(static_cast<std::size_t>(key) + 1);
        // The curve is marked present and counted before its ends are placed, so that the Remove
        // in the handler can undo a half-finished Add; Unplace tolerates an end that was not
        // placed.
        curves_[key] = {start, end, true};
        ++count_;
        Place(key, start);
        Place(key, end);
    } catch (const std::bad_alloc&) {
        Remove(key);
        return false;
    }
    return true;
}

bool EndpointHash::Remove(uint32_t key) {
    if (!Contains(key))
        return false;
    Curve& c = curves_[key];
    Unplace(key, c.start);
    Unplace(key, c.end);
    c.present = false;
    --count_;
    return true;
}

void EndpointHash::Collect(const Pt3D& p, std::vector<uint32_t>& out) const {
    if (!Finite(p))
        return;
    // The cell of p and, in each axis, the neighbour on the side p is nearer to;
    // both neighbours when p lies so near the middle of its cell that rounding
    // in the scaling could put a meeting end on either side.
    const double f[3] = {p.x * inv_, p.y * inv_, p.z * inv_};
    int64_t base[3];
    int64_t offsets[3][3];
    int counts[3];
    for (int a = 0; a < 3; ++a) {
        const double fl = std::floor(f[a]);
        const double part = f[a] - fl;
        // The margin grows with the coordinate, as the rounding error does. With tolerance 1e-6
        // and x = 3.2e-6, f is 1.6 and part 0.6, so cells 1 and 2 are searched; ends meeting x lie
        // between 1.1 and 2.1 in this scale.
        const double margin = 1e-3 + std::abs(f[a]) * 1e-15;
        base[a] = CellCoord(fl);
        counts[a] = 0;
        offsets[a][counts[a]++] = 0;
        if (part < 0.5 + margin)
            offsets[a][counts[a]++] = -1;
        if (part >= 0.5 - margin)
            offsets[a][counts[a]++] = 1;
    }
    for (int iz = 0; iz < counts[2]; ++iz) {
        for (int iy = 0; iy < counts[1]; ++iy) {
            for (int ix = 0; ix < counts[0]; ++ix) {
                const Cell cell{base[0] + offsets[0][ix], base[1] + offsets[1][iy], base[2] + offsets[2][iz]};
                const Slot* slot = FindSlot(cell);
                if (slot == nullptr)
                    continue;
                for (uint32_t node = slot->head; node != kNone; node = nodes_[node].next) {
                    if (Meet(nodes_[node].point, p))
                        out.push_back(nodes_[node].key);
                }
            }
        }
    }
}
void EndpointHash::Near(const Pt3D& p, std::vector<uint32_t>& out) const {
    out.clear();
    Collect(p, out);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void EndpointHash::Connected(const Pt3D& start, const Pt3D& end, std::vector<uint32_t>& out) const {
    out.clear();
    Collect(start, out);
    Collect(end, out);
    // A curve that meets the given one at both ends was collected twice; std::unique drops only
    // adjacent repeats, so the sort must come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

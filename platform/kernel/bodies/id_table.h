// A table keyed by id, for the id rules that look ids up once per face or edge of a
// body (tens of thousands after a patterned Boolean).
//
// The ids of one body mostly come from one counter run, so they fill a compact range:
// those are kept in a direct array indexed by id (its first and last ids taken from the
// array the table is made for), which the rules walk almost in order. Ids outside the
// range (derived ids, ids from other bodies) go into a flat hash table with linear
// probing, grown by doubling. Neither allocates per id, which matters after a big
// operation has left the heap fragmented. The key -1 ("no id") is never stored; it
// marks a free entry. For the kernel's own sources only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/kernel/bodies/core.h"

namespace tvk {

class IdTable {
  public:
    // What the table keeps with each id.
    struct Entry {
        Id key = kNoId;
        int32_t first = -1;   // the first position the id was noted at
        int32_t second = -1;  // the second, -1 while there is none
    };

    // A table for the ids of `ids` (which it does not note) and about `extra` more.
    IdTable(const std::vector<Id>& ids, size_t extra) {
        int64_t lo = INT64_MAX, hi = INT64_MIN;
        for (Id id : ids) {
            if (id == kNoId)
                continue;
            lo = std::min<int64_t>(lo, id);
            hi = std::max<int64_t>(hi, id);
        }
        // A range up to four times the count (and a little more) is worth an array.
        if (lo <= hi && hi - lo < 4 * static_cast<int64_t>(ids.size()) + 64) {
            base_ = lo;
            dense_.resize(static_cast<size_t>(hi - lo + 1));
        } else {
            extra += ids.size();
        }
        size_t capacity = 16;
        while (capacity < 2 * extra)
            capacity *= 2;
        resize(capacity);
    }

    // The entry of an id, or null.
    Entry* find(Id key) {
        if (key == kNoId)
            return nullptr;
        if (Entry* d = denseSlot(key))
            return d->key == key ? d : nullptr;
        for (size_t i = home(key);; i = (i + 1) & mask()) {
            if (slots_[i].key == key)
                return &slots_[i];
            if (slots_[i].key == kNoId)
                return nullptr;
        }
    }
    bool contains(Id key) { return find(key) != nullptr; }

    // Notes that `key` stands at `position`: the first note of an id sets its first
    // position, the second its second; later ones change nothing. Returns the entry.
    // The key must not be -1.
    Entry& note(Id key, int32_t position) {
        Entry* e = denseSlot(key);
        if (e == nullptr) {
            if (2 * (size_ + 1) > slots_.size())
                grow();
            size_t i = home(key);
            while (slots_[i].key != kNoId && slots_[i].key != key)
                i = (i + 1) & mask();
            e = &slots_[i];
            if (e->key == kNoId)
                ++size_;
        }
        if (e->key == kNoId) {
            e->key = key;
            e->first = position;
        } else if (e->second < 0 && position != e->first) {
            e->second = position;
        }
        return *e;
    }

  private:
    Entry* denseSlot(Id key) {
        const int64_t at = static_cast<int64_t>(key) - base_;
        return at >= 0 && at < static_cast<int64_t>(dense_.size()) ? &dense_[static_cast<size_t>(at)]
                                                                   : nullptr;
    }
    size_t mask() const { return slots_.size() - 1; }
    size_t home(Id key) const {
        // Fibonacci hashing spreads the runs of ids a step of 100000 apart.
        return static_cast<size_t>(
            (static_cast<uint64_t>(static_cast<uint32_t>(key)) * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void resize(size_t capacity) {
        slots_.assign(capacity, Entry{});
        shift_ = 64;
        for (size_t c = capacity; c > 1; c /= 2)
            --shift_;
    }
    void grow() {
        std::vector<Entry> old;
        old.swap(slots_);
        resize(old.size() * 2);
        size_ = 0;
        for (const Entry& e : old) {
            if (e.key == kNoId)
                continue;
            size_t i = home(e.key);
            while (slots_[i].key != kNoId)
                i = (i + 1) & mask();
            slots_[i] = e;
            ++size_;
        }
    }

    int64_t base_ = 0;
    std::vector<Entry> dense_;  // the entry of id base_ + i at i
    std::vector<Entry> slots_;  // the hashed entries: a power of two of them
    int shift_ = 60;            // 64 - log2 of the slot count
    size_t size_ = 0;           // hashed entries in use
};

}  // namespace tvk

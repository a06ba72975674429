// A flat hash table keyed by id, for the id rules that look ids up once per face or
// edge of a body (tens of thousands after a patterned Boolean).
//
// One contiguous array, open addressing with linear probing, grown by doubling: no
// allocation per id, which matters after a big operation has left the heap
// fragmented. The key -1 ("no id") is never stored; it marks a free slot. For the
// kernel's own sources only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kernel/core.h"

namespace tvk {

class IdTable {
  public:
    // What the table keeps with each id.
    struct Entry {
        Id key = kNoId;
        int32_t first = -1;   // the first position the id was noted at
        int32_t second = -1;  // the second, -1 while there is none
    };

    // Room for `expected` ids before the first growth.
    explicit IdTable(size_t expected) {
        size_t capacity = 16;
        while (capacity < 2 * expected)
            capacity *= 2;
        resize(capacity);
    }

    // The entry of an id, or null.
    Entry* find(Id key) {
        if (key == kNoId)
            return nullptr;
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
        if (2 * (size_ + 1) > slots_.size())
            grow();
        size_t i = home(key);
        while (slots_[i].key != kNoId && slots_[i].key != key)
            i = (i + 1) & mask();
        Entry& e = slots_[i];
        if (e.key == kNoId) {
            e.key = key;
            e.first = position;
            ++size_;
        } else if (e.second < 0 && position != e.first) {
            e.second = position;
        }
        return e;
    }

  private:
    size_t mask() const { return slots_.size() - 1; }
    size_t home(Id key) const {
        // Fibonacci hashing spreads the runs of consecutive ids that counters hand out.
        return static_cast<size_t>((static_cast<uint64_t>(static_cast<uint32_t>(key)) * 0x9E3779B97F4A7C15ull) >>
                                   shift_);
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

    std::vector<Entry> slots_;  // a power of two of them
    int shift_ = 60;            // 64 - log2 of the slot count
    size_t size_ = 0;
};

}  // namespace tvk

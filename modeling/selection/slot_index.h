// SlotIndex: the selection set's hash index from an entity to the slots of its
// records in SelList, in selection order. An open-addressing table with
// linear probing (removals shift the following entries back, so no tombstones
// build up) of 16-byte entries: the entity, its first slot and, for the rare
// entity with several records, the number of a list of its further slots. No
// allocation per entity, so Select All over a million entities stays linear
// and cache-friendly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class EntData;

class SlotIndex {
  public:
    // Adds a slot of entity, keeping its slots in ascending order.
    void Add(const EntData* entity, uint32_t slot);
    // Adds slot as the only slot of an entity that has none and answers true;
    // an entity with slots is left as it is (false).
    bool AddIfAbsent(const EntData* entity, uint32_t slot);
    // Removes a slot of entity; false when the entity has no such slot.
    bool Remove(const EntData* entity, uint32_t slot);
    // The slots of entity in ascending order (appended to out); false when it has none.
    bool Slots(const EntData* entity, std::vector<uint32_t>* out) const;
    // The first slot of entity, and whether it has further ones; false when it has none.
    bool First(const EntData* entity, uint32_t* first, bool* more) const;
    bool Contains(const EntData* entity) const;
    void Clear();
    size_t Size() const { return size_; }

  private:
    struct Entry {
        const EntData* key = nullptr;
        uint32_t first = 0;
        uint32_t more = 0;  // 0: none; else 1 + the index of the list in more_
    };
    size_t Home(const EntData* key) const;
    // The entry of key, or the empty entry where it would go.
    size_t Locate(const EntData* key) const;
    void Rehash(size_t buckets);
    void EraseAt(size_t hole);
    uint32_t NewList();

    std::vector<Entry> table_;
    size_t size_ = 0;
    size_t mask_ = 0;
    unsigned shift_ = 64;                      // 64 - log2(buckets)
    std::vector<std::vector<uint32_t>> more_;  // further slots of entities with several records
    std::vector<uint32_t> freeLists_;          // lists of more_ not in use
};

// The selection set's hash index (see slot_index.h).
#include "modeling/selection/slot_index.h"

#include <algorithm>

// A null key marks an empty entry: a record without an entity is indexed
// under a key of its own that no entity can have.
namespace {

const EntData* KeyOf(const EntData* entity) {
    return entity != nullptr ? entity : reinterpret_cast<const EntData*>(uintptr_t{8});
}

size_t BucketsFor(size_t count) {
    size_t buckets = 16;
    while (buckets < 2 * count)
        buckets *= 2;
    return buckets;
}

}  // namespace

size_t SlotIndex::Home(const EntData* key) const {
    // Fibonacci hashing of the address (entities are at least 8-byte aligned):
    // the top bits of the product spread evenly spaced addresses over the table.
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key) >> 3);
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
}

size_t SlotIndex::Locate(const EntData* key) const {
    size_t i = Home(key);
    while (table_[i].key != nullptr && table_[i].key != key)
        i = (i + 1) & mask_;
    return i;
}

uint32_t SlotIndex::NewList() {
    if (!freeLists_.empty()) {
        const uint32_t list = freeLists_.back();
        freeLists_.pop_back();
        return list;
    }
    more_.emplace_back();
    return static_cast<uint32_t>(more_.size());
}

void SlotIndex::Add(const EntData* entity, uint32_t slot) {
    const EntData* key = KeyOf(entity);
    if (2 * (size_ + 1) > table_.size())
        Rehash(BucketsFor(size_ + 1));
    Entry& e = table_[Locate(key)];
    if (e.key == nullptr) {
        e.key = key;
        e.first = slot;
        e.more = 0;
        ++size_;
        return;
    }
    if (e.more == 0)
        e.more = NewList();
    std::vector<uint32_t>& more = more_[e.more - 1];
    // A record replaced in place may sit before the entity's others.
    if (slot < e.first)
        std::swap(slot, e.first);
    more.insert(std::lower_bound(more.begin(), more.end(), slot), slot);
}

bool SlotIndex::AddIfAbsent(const EntData* entity, uint32_t slot) {
    const EntData* key = KeyOf(entity);
    if (2 * (size_ + 1) > table_.size())
        Rehash(BucketsFor(size_ + 1));
    Entry& e = table_[Locate(key)];
    if (e.key != nullptr)
        return false;
    e.key = key;
    e.first = slot;
    e.more = 0;
    ++size_;
    return true;
}

bool SlotIndex::Remove(const EntData* entity, uint32_t slot) {
    if (size_ == 0)
        return false;
    const size_t at = Locate(KeyOf(entity));
    Entry& e = table_[at];
    if (e.key == nullptr)
        return false;
    std::vector<uint32_t>* more = e.more != 0 ? &more_[e.more - 1] : nullptr;
    if (e.first == slot) {
        if (more == nullptr || more->empty()) {
            EraseAt(at);
            return true;
        }
        e.first = more->front();
        more->erase(more->begin());
        return true;
    }
    if (more == nullptr)
        return false;
    const auto it = std::lower_bound(more->begin(), more->end(), slot);
    if (it == more->end() || *it != slot)
        return false;
    more->erase(it);
    return true;
}

bool SlotIndex::Slots(const EntData* entity, std::vector<uint32_t>* out) const {
    if (size_ == 0)
        return false;
    const Entry& e = table_[Locate(KeyOf(entity))];
    if (e.key == nullptr)
        return false;
    out->push_back(e.first);
    if (e.more != 0)
        out->insert(out->end(), more_[e.more - 1].begin(), more_[e.more - 1].end());
    return true;
}

bool SlotIndex::First(const EntData* entity, uint32_t* first, bool* more) const {
    if (size_ == 0)
        return false;
    const Entry& e = table_[Locate(KeyOf(entity))];
    if (e.key == nullptr)
        return false;
    *first = e.first;
    *more = e.more != 0 && !more_[e.more - 1].empty();
    return true;
}

bool SlotIndex::Contains(const EntData* entity) const {
    return size_ != 0 && table_[Locate(KeyOf(entity))].key != nullptr;
}

void SlotIndex::EraseAt(size_t hole) {
    if (table_[hole].more != 0) {
        more_[table_[hole].more - 1].clear();
        freeLists_.push_back(table_[hole].more);
    }
    // Backward-shift deletion: each later entry of the probe run whose home
    // lies outside (hole, next] moves into the hole, so lookups need no tombstones.
    size_t next = (hole + 1) & mask_;
    while (table_[next].key != nullptr) {
        const size_t home = Home(table_[next].key);
        const bool movable = hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
        if (movable) {
            table_[hole] = table_[next];
            hole = next;
        }
        next = (next + 1) & mask_;
    }
    table_[hole] = Entry();
    --size_;
}

void SlotIndex::Clear() {
    // A table far larger than what it held is given back: emptying it again
    // and again (an index filled a few times over a short list after one long
    // one) would otherwise cost the long list's size every time.
    if (size_ != 0 && table_.size() > 4 * BucketsFor(size_)) {
        std::vector<Entry>().swap(table_);
        Rehash(BucketsFor(size_));
    } else if (size_ != 0) {
        std::fill(table_.begin(), table_.end(), Entry());
    }
    size_ = 0;
    more_.clear();
    freeLists_.clear();
}

void SlotIndex::Rehash(size_t buckets) {
    std::vector<Entry> old(buckets);
    old.swap(table_);
    mask_ = buckets - 1;
    shift_ = 64;
    for (size_t b = buckets; b > 1; b >>= 1)
        --shift_;
    for (const Entry& e : old) {
        if (e.key != nullptr)
            table_[Locate(e.key)] = e;
    }
}

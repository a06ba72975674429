// The text pieces a dimension owns, by slot.
//
// A dimension has 55 slots with fixed roles, but nearly every one uses a few
// of them (a value, perhaps two deviations, a prefix and a suffix); only a
// feature-control frame fills many. A table of 55 owning pointers made every
// dimension 440 bytes larger, most of them zeros that each save, copy and
// read walked. The store keeps only the slots in use, as (slot, piece) pairs
// in slot order: the first few inside the dimension, more on the heap.
//
// Walking the store visits the pieces in slot order; Put and Remove may move
// entries, so the walk must not change the store.
#pragma once

#include <cstddef>
#include <cstdint>

class TextClass;

class DimPieceStore {
  public:
    struct Entry {
        TextClass* piece;
        int slot;
    };

    DimPieceStore() = default;
    DimPieceStore(const DimPieceStore&) = delete;
    DimPieceStore& operator=(const DimPieceStore&) = delete;
    DimPieceStore(DimPieceStore&& other) noexcept;
    // The pieces held before are deleted.
    DimPieceStore& operator=(DimPieceStore&& other) noexcept;
    ~DimPieceStore();

    // The piece in the slot, or null.
    TextClass* Get(int slot) const;
    // Puts the piece (owned from now on) into the slot, deleting the one
    // there; null empties the slot. When no room can be had the piece is
    // deleted and false answered (the slot is then empty).
    bool Put(int slot, TextClass* piece);
    // Deletes every piece.
    void Clear();
    bool Empty() const { return size_ == 0; }
    std::size_t Size() const { return size_; }

    // The pieces in slot order, never null.
    class Iterator {
      public:
        explicit Iterator(const Entry* at) : at_(at) {}
        TextClass* operator*() const { return at_->piece; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

      private:
        const Entry* at_;
    };
    Iterator begin() const { return Iterator(data_); }
    Iterator end() const { return Iterator(data_ + size_); }

    // The entries with their slots, in slot order.
    struct Entries {
        const Entry* first;
        const Entry* last;
        const Entry* begin() const { return first; }
        const Entry* end() const { return last; }
    };
    Entries Slots() const { return Entries{data_, data_ + size_}; }

  private:
    // Room for one more entry; false when it cannot be had.
    bool Grow();
    void Release();
    bool Inline() const { return data_ == inline_; }

    static constexpr std::size_t kInline = 6;
    // Only the first size_ entries are ever read.
    Entry inline_[kInline];
    Entry* data_ = inline_;
    uint8_t size_ = 0;
    uint8_t capacity_ = kInline;
};

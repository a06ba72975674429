// The store of a dimension's text pieces: (slot, piece) pairs in slot order,
// the first few inside the dimension.
#include "modeling/cad_entities/dimensions/dim_pieces.h"

#include <algorithm>
#include <new>

#include "modeling/cad_entities/text/text.h"

DimPieceStore::DimPieceStore(DimPieceStore&& other) noexcept {
    *this = static_cast<DimPieceStore&&>(other);
}

DimPieceStore& DimPieceStore::operator=(DimPieceStore&& other) noexcept {
    if (this == &other)
        return *this;
    Release();
    if (other.Inline()) {
        std::copy(other.data_, other.data_ + other.size_, inline_);
        data_ = inline_;
        capacity_ = kInline;
    } else {
        data_ = other.data_;
        capacity_ = other.capacity_;
    }
    size_ = other.size_;
    other.data_ = other.inline_;
    other.size_ = 0;
    other.capacity_ = kInline;
    return *this;
}

DimPieceStore::~DimPieceStore() {
    Release();
}

void DimPieceStore::Release() {
    for (uint8_t k = 0; k < size_; ++k)
        delete data_[k].piece;
    if (!Inline())
        delete[] data_;
    data_ = inline_;
    size_ = 0;
    capacity_ = kInline;
}

void DimPieceStore::Clear() {
    Release();
}

TextClass* DimPieceStore::Get(int slot) const {
    for (const Entry& e : Slots()) {
        if (e.slot == slot)
            return e.piece;
        if (e.slot > slot)
            break;
    }
    return nullptr;
}

bool DimPieceStore::Grow() {
    if (size_ < capacity_)
        return true;
    // A dimension has at most 55 slots: at most two steps past the inline room.
    const std::size_t wanted = std::min<std::size_t>(std::size_t{capacity_} * 3, 255);
    if (wanted <= size_)
        return false;
    Entry* grown = new (std::nothrow) Entry[wanted];
    if (grown == nullptr)
        return false;
    std::copy(data_, data_ + size_, grown);
    if (!Inline())
        delete[] data_;
    data_ = grown;
    capacity_ = static_cast<uint8_t>(wanted);
    return true;
}

bool DimPieceStore::Put(int slot, TextClass* piece) {
    // Where the slot is or would be, in slot order; pieces mostly come in
    // ascending slots, so the end is tried first.
    std::size_t at = size_;
    while (at > 0 && data_[at - 1].slot >= slot)
        --at;
    const bool present = at < size_ && data_[at].slot == slot;
    if (present) {
        if (data_[at].piece == piece)
            return true;
        delete data_[at].piece;
        if (piece != nullptr) {
            data_[at].piece = piece;
            return true;
        }
        std::copy(data_ + at + 1, data_ + size_, data_ + at);
        --size_;
        return true;
    }
    if (piece == nullptr)
        return true;
    if (!Grow()) {
        delete piece;
        return false;
    }
    std::copy_backward(data_ + at, data_ + size_, data_ + size_ + 1);
    data_[at] = Entry{piece, slot};
    ++size_;
    return true;
}

// kelList: the growable array of raw slots (see kellist.h).
#include "modeling/base/kellist.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "modeling/base/mem.h"

namespace {

// Keeps equally sized raw slots in one heap block, with count_ used slots followed by spare_ free
// ones. The block is allocated by the first Add, so until then spare_ is only the planned size;
// later Adds use up the spare slots and reallocate when none is left. Removal turns used slots
// back into spare ones without giving memory back. Fill and GetAt hide the difference between
// stored pointers and stored values, while the other methods move slots as plain bytes.
constexpr int32_t kDefaultStep = 10;
constexpr int32_t kMaxSlots = std::numeric_limits<int32_t>::max();

// The byte size of `slots` slots, or false when it cannot be represented.
bool BlockBytes(int32_t slots, int32_t elementSize, std::size_t* bytes) {
    if (slots < 0 || elementSize < 0) {
        return false;
    }
    const auto s = static_cast<std::size_t>(slots);
    const auto e = static_cast<std::size_t>(elementSize);
    // Dividing the limit rather than multiplying keeps the test itself from overflowing; a zero e
    // is kept out of the division.
    if (e != 0 && s > std::numeric_limits<std::size_t>::max() / e) {
        return false;
    }
    *bytes = s * e;
    return true;
}

}  // namespace

kelList::kelList()
    : mode_(1),
      growStep_(kDefaultStep),
      elementSize_(static_cast<int32_t>(sizeof(void*))),
      count_(0),
      spare_(kDefaultStep),
      buffer_(nullptr) {}

// A negative growStep is a factor and gives no size for the first block, so that block gets 10
// slots. With -2, filling those 10 adds 10 * 2 = 20 more, for a capacity of 30.
kelList::kelList(int32_t elementSize, int32_t growStep)
    : mode_(0),
      growStep_(growStep != 0 ? growStep : kDefaultStep),
      elementSize_(elementSize),
      count_(0),
      spare_(growStep > 0 ? growStep : kDefaultStep),
      buffer_(nullptr) {}

// The members must form a valid empty list before Assign runs, because Assign frees buffer_. If
// the copy cannot be allocated, the list stays empty and its first Add asks for as many slots as
// other has in all.
kelList::kelList(const kelList& other)
    : mode_(other.mode_),
      growStep_(other.growStep_),
      elementSize_(other.elementSize_),
      count_(0),
      spare_(other.count_ + other.spare_),
      buffer_(nullptr) {
    Assign(other);
}

kelList::~kelList() {
    MEM_Free(buffer_);
    buffer_ = nullptr;
    count_ = 0;
    spare_ = 0;
}

kelList& kelList::Assign(const kelList& other) {
    // The copy is made before the old buffer goes, so that assigning a list to
    // itself (or failing to allocate) never loses the elements.
    unsigned char* copy = nullptr;
    std::size_t bytes = 0;
    if (other.buffer_ != nullptr && BlockBytes(other.count_ + other.spare_, other.elementSize_, &bytes) &&
        bytes > 0) {
        copy = static_cast<unsigned char*>(MEM_Alloc(bytes));
        if (copy == nullptr) {
            return *this;
        }
        std::memcpy(copy, other.buffer_, bytes);
    }
    MEM_Free(buffer_);
    mode_ = other.mode_;
    elementSize_ = other.elementSize_;
    growStep_ = other.growStep_;
    spare_ = other.spare_;
    count_ = other.count_;
    buffer_ = copy;
    return *this;
}

unsigned char* kelList::Slot(int32_t i) const {
    return buffer_ + static_cast<std::size_t>(i) * static_cast<std::size_t>(elementSize_);
}

void* kelList::GetAt(int32_t i) const {
    if (buffer_ == nullptr || i < 0 || i >= count_) {
        return nullptr;
    }
    if (IsPointerList()) {
        void* stored;
        // The slot is raw bytes, so the pointer is copied out rather than read through a cast. A
        // stored null looks to the caller just like an index out of range.
        std::memcpy(&stored, Slot(i), sizeof stored);
        return stored;
    }
    return Slot(i);
}

void kelList::Fill(int32_t i, const void* element) {
    unsigned char* slot = Slot(i);
    if (IsPointerList()) {
        // The address of the parameter is passed, so the slot receives the pointer itself and null
        // is a valid entry.
        std::memcpy(slot, &element, sizeof element);
    } else if (element != nullptr) {
        // memmove permits source and target to overlap, as in SetAt(i, GetAt(i)).
        std::memmove(slot, element, static_cast<std::size_t>(elementSize_));
    } else {
        std::memset(slot, 0, static_cast<std::size_t>(elementSize_));
    }
}

bool kelList::SetAt(int32_t i, const void* element) {
    if (buffer_ == nullptr || i < 0 || i >= count_) {
        return false;
    }
    Fill(i, element);
    return true;
}

void* kelList::GetData(int32_t* elementSize) const {
    if (elementSize != nullptr) {
        *elementSize = elementSize_;
    }
    return buffer_;
}

bool kelList::Add(const void* element, int32_t* index) {
    if (buffer_ == nullptr) {
        std::size_t bytes = 0;
        const int32_t first = spare_ > 0 ? spare_ : kDefaultStep;
        if (!BlockBytes(first, elementSize_, &bytes)) {
            return false;
        }
        auto* block = static_cast<unsigned char*>(MEM_Alloc(bytes));
        if (block == nullptr) {
            return false;
        }
        std::memset(block, 0, bytes);
        buffer_ = block;
        spare_ = first;
    } else if (spare_ == 0) {
        // The product is taken in 64 bits because count times factor can exceed int32_t. With
        // count_ 30 and step -2 the list grows by 60 to 90 slots. The result is raised to at least
        // 1, then capped so the total fits int32_t; at that limit grow becomes 0 and the Add is
        // refused.
        int64_t grow = growStep_ > 0 ? growStep_ : int64_t{count_} * -int64_t{growStep_};
        grow = std::max<int64_t>(grow, 1);
        grow = std::min<int64_t>(grow, int64_t{kMaxSlots} - count_);
        std::size_t bytes = 0;
        if (grow <= 0 || !BlockBytes(static_cast<int32_t>(count_ + grow), elementSize_, &bytes)) {
            return false;
        }
        // An element taken from this list's own slots (Add(GetAt(i))) would be
        // left behind by a moving realloc: remember where it sits in the block.
        const auto base = reinterpret_cast<std::uintptr_t>(buffer_);
        const auto at = reinterpret_cast<std::uintptr_t>(element);
        const std::size_t used = static_cast<std::size_t>(count_) * static_cast<std::size_t>(elementSize_);
        // Only a by-value list needs this: in a pointer list element is the value to store, not a
        // place to read from. The addresses are kept as integers because the old block may be gone
        // once the realloc returns.
        const bool inside = !IsPointerList() && element != nullptr && at >= base && at - base < used;
        // Realloc keeps the old block when it fails, so the list is unchanged.
        auto* block = static_cast<unsigned char*>(MEM_Realloc(buffer_, bytes));
        if (block == nullptr) {
            return false;
        }
        buffer_ = block;
        if (inside) {
            element = block + (at - base);
        }
        spare_ = static_cast<int32_t>(grow);
    }
    ++count_;
    --spare_;
    if (index != nullptr) {
        *index = count_ - 1;
    }
    Fill(count_ - 1, element);
    return true;
}

bool kelList::RemoveAt(int32_t i) {
    if (buffer_ == nullptr || i < 0 || i >= count_) {
        return false;
    }
    const auto size = static_cast<std::size_t>(elementSize_);
    // The ranges overlap, hence memmove. Removing slot 1 of 5 moves 5 - 1 - 1 = 3 slots down;
    // removing the last moves none. The order of the rest is kept.
    std::memmove(Slot(i), Slot(i + 1), static_cast<std::size_t>(count_ - i - 1) * size);
    --count_;
    ++spare_;
    return true;
}

bool kelList::Find(const void* element, int32_t* index) const {
    if (buffer_ == nullptr || (element == nullptr && !IsPointerList())) {
        return false;
    }
    for (int32_t i = 0; i < count_; ++i) {
        const bool equal = IsPointerList()
                               ? GetAt(i) == element
                               : std::memcmp(Slot(i), element, static_cast<std::size_t>(elementSize_)) == 0;
        if (equal) {
            if (index != nullptr) {
                *index = i;
            }
            return true;
        }
    }
    return false;
}

bool kelList::Remove(const void* element) {
    int32_t index = 0;
    // A null is refused here even for a pointer list, where Find itself would locate a stored
    // null; RemoveAt with its index can still take such an entry out.
    return element != nullptr && Find(element, &index) && RemoveAt(index);
}

void kelList::RemoveAll(int clear, int fill) {
    // Adding the used slots first makes spare_ the full capacity, so the memset below covers the
    // whole block.
    spare_ += count_;
    count_ = 0;
    std::size_t bytes = 0;
    if (clear != 0 && buffer_ != nullptr && BlockBytes(spare_, elementSize_, &bytes)) {
        std::memset(buffer_, fill, bytes);
    }
}

bool kelList::SetGrowStep(int32_t step) {
    if (step == 0) {
        return false;
    }
    // Once a block exists spare_ counts real free slots and must not be changed here; a negative
    // step leaves the planned first size alone.
    if (buffer_ == nullptr && step > 0) {
        spare_ = step;
    }
    growStep_ = step;
    return true;
}

void kelList::Sort(int (*compare)(const void*, const void*)) {
    if (count_ >= 2 && buffer_ != nullptr && compare != nullptr) {
        // Whole slots change places, so an index or slot address obtained earlier may now lead to
        // another element.
        std::qsort(buffer_, static_cast<std::size_t>(count_), static_cast<std::size_t>(elementSize_),
                   compare);
    }
}

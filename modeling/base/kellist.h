// kelList: the program's general-purpose growable array.
//
// A contiguous block of equally sized slots that holds either pointers (a
// pointer list) or elements by value (a by-value list). It grows by a step that
// is either a number of slots or, when negative (-k), k times the current count,
// and never shrinks until it is destroyed or assigned. Many classes derive from
// it and walk or sort its slots directly through GetData.
//
// Slots are raw bytes: elements are copied and compared byte for byte, so they
// must be trivially copyable (the typed front ends below check it). A pointer
// list owns only its slots, never the objects they point to. Pointer slots are
// sizeof(void*) wide.
#pragma once

#include <cstdint>
#include <type_traits>

#include "modeling/base/check.h"

class kelList {
  public:
    // A pointer list: grow step 10, first block of 10 slots.
    kelList();
    // A by-value list of elementSize-byte slots. A grow step of 0 means 10; the
    // first block holds growStep slots when it is positive, 10 otherwise.
    kelList(int32_t elementSize, int32_t growStep);
    kelList(const kelList& other);
    kelList& operator=(const kelList& other) { return Assign(other); }
    virtual ~kelList();

    // Becomes a copy of other: kind, sizes, step and the whole buffer (a pointer
    // list copies the pointers, not the objects). Safe when other is this list.
    // When the copy cannot be allocated this list stays as it was (the last-error
    // code is set).
    kelList& Assign(const kelList& other);

    int32_t GetCount() const { return count_; }
    // The pointer in slot i (pointer list) or the address of slot i (by-value
    // list); null out of range. A slot address holds until the next Add or Assign.
    void* GetAt(int32_t i) const;
    // Stores element in slot i: the pointer itself, or elementSize bytes copied
    // from it (zeros for null). False out of range.
    bool SetAt(int32_t i, const void* element);
    // The slots (null before the first Add) and, when asked, the slot size.
    void* GetData(int32_t* elementSize = nullptr) const;

    // Appends a slot filled as SetAt fills it, writing its index when asked.
    // False, with the list unchanged, when the buffer cannot be grown.
    bool Add(const void* element, int32_t* index = nullptr);
    // Moves the slots after i down by one. False out of range.
    bool RemoveAt(int32_t i);
    // The first slot equal to element (the same pointer, or the same bytes).
    // False when there is none, or for a null element in a by-value list; the
    // index is written only on success.
    bool Find(const void* element, int32_t* index = nullptr) const;
    // Removes the first slot equal to element. False for null or when not found.
    bool Remove(const void* element);
    // Empties the list and keeps the buffer; with clear non-zero every slot of
    // the buffer, spare ones too, is set to the byte fill.
    void RemoveAll(int clear = 0, int fill = 0);
    // False for 0, which changes nothing. A positive step before the first Add
    // also sets the size of the first block.
    bool SetGrowStep(int32_t step);
    // Sorts the used slots; compare gets the addresses of two slots (in a
    // pointer list, of two stored pointers). Equal elements may change order.
    void Sort(int (*compare)(const void*, const void*));

    bool IsPointerList() const { return mode_ == 1; }
    int32_t GetElementSize() const { return elementSize_; }
    int32_t GetGrowStep() const { return growStep_; }
    // Slots in use plus free slots (before the first Add: the first block's size).
    int32_t GetCapacity() const { return count_ + spare_; }

  protected:
    int16_t mode_;         // 1: pointer list; 0: by-value list
    int32_t growStep_;     // slots to add, or -k: k times the count; never 0
    int32_t elementSize_;  // bytes per slot
    int32_t count_;        // slots in use
    int32_t spare_;        // free slots after the used ones
    unsigned char* buffer_;

  private:
    unsigned char* Slot(int32_t i) const;
    void Fill(int32_t i, const void* element);
};

// A by-value list of T. The slots are byte-copied and byte-compared, so T must
// be trivially copyable; Find and Remove compare padding bytes too, so give
// compared types no padding.
//
// Every typed access relies on the slots being sizeof(T) bytes wide. The list
// could be given other slots through the untyped kelList::Assign; an access
// then fails its check (logged) and is refused (false, null, an empty range)
// instead of reading or writing past a slot.
template <class T>
class kelValueList : public kelList {
    static_assert(std::is_trivially_copyable_v<T>, "kelList slots are copied byte for byte");
    static_assert(sizeof(T) <= 0x7fffffff, "slot size must fit its 32-bit field");

  public:
    explicit kelValueList(int32_t growStep = 10) : kelList(static_cast<int32_t>(sizeof(T)), growStep) {}

    bool Add(const T& value, int32_t* index = nullptr) { return SlotsFit() && kelList::Add(&value, index); }
    T* GetAt(int32_t i) const { return SlotsFit() ? static_cast<T*>(kelList::GetAt(i)) : nullptr; }
    bool SetAt(int32_t i, const T& value) { return SlotsFit() && kelList::SetAt(i, &value); }
    bool Find(const T& value, int32_t* index = nullptr) const {
        return SlotsFit() && kelList::Find(&value, index);
    }
    bool Remove(const T& value) { return SlotsFit() && kelList::Remove(&value); }

    T* begin() const { return SlotsFit() ? static_cast<T*>(GetData()) : nullptr; }
    T* end() const { return SlotsFit() ? begin() + GetCount() : nullptr; }

  private:
    bool SlotsFit() const {
        return TVX_CHECK(mode_ == 0 && elementSize_ == static_cast<int32_t>(sizeof(T)),
                         "a typed list's slots are not the size of its element type");
    }
};

// A pointer list of T*. It never frees what it points to.
template <class T>
class kelPtrList : public kelList {
  public:
    bool Add(T* item, int32_t* index = nullptr) { return kelList::Add(item, index); }
    T* GetAt(int32_t i) const { return static_cast<T*>(kelList::GetAt(i)); }
    bool SetAt(int32_t i, T* item) { return kelList::SetAt(i, item); }
    bool Find(const T* item, int32_t* index = nullptr) const { return kelList::Find(item, index); }
    bool Remove(const T* item) { return kelList::Remove(item); }
};

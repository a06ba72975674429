// A byte of the application state saved, set for the length of a scope and
// given back when the scope ends, however it ends (an early return, a failure
// of the kernel): tracking clears the byte that kernel-calling code clears
// around its work, and the face pass the kernel's interrupt byte.
#pragma once

#include <cstdint>

class SavedByte {
  public:
    // Saves *byte and sets it to `during`; a null byte does nothing.
    SavedByte(uint8_t* byte, uint8_t during) : byte_(byte) {
        if (byte_ != nullptr) {
            saved_ = *byte_;
            *byte_ = during;
        }
    }
    ~SavedByte() {
        if (byte_ != nullptr)
            *byte_ = saved_;
    }
    SavedByte(const SavedByte&) = delete;
    SavedByte& operator=(const SavedByte&) = delete;

  private:
    uint8_t* byte_;
    uint8_t saved_ = 0;
};

// Always-on checks of the invariants that tables and indices rely on.
//
// TVX_CHECK(condition, message) tests a condition that only a fault in the
// program can make false: a slot size that must match its element type, an item
// that must sit in one list only, a table entry that must be unique. Unlike
// assert() it is never compiled out, release builds included. A failed check
// writes an error line to the application log naming the condition, the message
// and the place, and the macro yields false, so the guarded code refuses the
// operation instead of writing through the broken invariant:
//
//     if (!TVX_CHECK(item->owner == nullptr, "the item already sits in a list"))
//         return false;
//
// Failures of user input or of geometry are not checks: they are results that
// reach the user as messages.
#pragma once

#include <cstdint>

namespace tvx {

// Logs one failed check and answers false. Used by TVX_CHECK.
bool CheckFailed(const char* condition, const char* message, const char* file, int line);

// Checks failed since the program started (tests compare it before and after).
int64_t CheckFailureCount();

}  // namespace tvx

#define TVX_CHECK(condition, message) \
    (static_cast<bool>(condition) || ::tvx::CheckFailed(#condition, (message), __FILE__, __LINE__))

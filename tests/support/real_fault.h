// A real access fault for the tests of the crash handler: a store through a
// null pointer, which the processor refuses (a raised signal would be one the
// program sent itself, and is reported differently). The store is left out of
// the sanitizers' checks so that a sanitized run reaches the fault and the
// program's own handler, as an ordinary run does.
#pragma once

namespace torvex::test {

__attribute__((noinline, no_sanitize_address, no_sanitize_undefined)) inline void StoreThroughNull() {
    // The pointer itself is volatile, so the compiler cannot see that it is null
    // and drop the store (or the call) as undefined.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

}  // namespace torvex::test

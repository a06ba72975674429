// What the importer functions' files share: the status edge that turns every
// failure (an exception of a lower layer or of an allocation included) into
// -1, and the small rules of their arguments.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "modeling/cad_entities/entity/entdata.h"

namespace entapi_detail {

inline constexpr int32_t kOk = 0;
inline constexpr int32_t kFail = -1;
inline constexpr int32_t kNothing = 1;

// Runs body, which answers the status, and stores it. Nothing escapes: a
// throwing body answers -1, and whatever it held in owning pointers is freed
// on the way out, so no half-made entity is left behind.
template <typename Body>
int32_t Run(int32_t* status, Body&& body) noexcept {
    int32_t result = kFail;
    try {
        result = body();
    } catch (...) {
        result = kFail;
    }
    if (status != nullptr)
        *status = result;
    return result;
}

// Hands a finished entity to the caller's out argument.
template <typename T>
int32_t Give(std::unique_ptr<T> entity, EntData** out) {
    *out = entity.release();
    return kOk;
}

// Copies at most size - 1 characters and terminates; nothing for size <= 0.
inline void CopyText(char* buffer, int32_t size, const char* text) {
    if (buffer == nullptr || size <= 0)
        return;
    const std::size_t n = text != nullptr ? std::strlen(text) : 0;
    const std::size_t keep = n < static_cast<std::size_t>(size - 1) ? n : static_cast<std::size_t>(size - 1);
    if (keep > 0)
        std::memcpy(buffer, text, keep);
    buffer[keep] = '\0';
}

// A points argument: given, with at least `minimum` points.
inline bool PointsGiven(const Pt3D* points, int32_t count, int32_t minimum) {
    return points != nullptr && count >= minimum;
}

}  // namespace entapi_detail

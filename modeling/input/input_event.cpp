// The point-input record's block of points and its accessors (see input_event.h).
#include "modeling/input/input_event.h"

#include <cstring>

#include "modeling/base/mem.h"
#include "modeling/base/msglog.h"

namespace {

constexpr const char* kSource = "events";

InputPointRealloc gRealloc = MEM_Realloc;

// The point RefPts hands out for a bad index. Callers may write into it, so
// it is set back to zero before every hand-out.
Pt3D gZeroPoint;

Pt3D* AllocateBlock(Pt3D* old, int32_t points) {
    return static_cast<Pt3D*>(gRealloc(old, static_cast<std::size_t>(points) * sizeof(Pt3D)));
}

}  // namespace

void input_SetPointRealloc(InputPointRealloc realloc) {
    gRealloc = realloc ? realloc : MEM_Realloc;
}

InputEvent::InputEvent() : InputEvent(1, 1) {}

InputEvent::InputEvent(int16_t minPts, int16_t maxPts) : MinPts(minPts), MaxPts(maxPts) {
    const int32_t count = INPUT_INITIAL_ALLOC + 3;
    Pts = AllocateBlock(nullptr, count);
    if (Pts != nullptr) {
        std::memset(static_cast<void*>(Pts), 0, sizeof(Pt3D) * count);
        AllocPts = INPUT_INITIAL_ALLOC;
    }
}

InputEvent::~InputEvent() {
    MEM_Free(Pts);
}

bool InputEvent::GrowTo(int32_t n) {
    if (Pts == nullptr)
        return false;
    int32_t alloc = AllocPts > 0 ? AllocPts : 1;
    while (alloc < n)
        alloc *= 2;
    if (MaxPts < alloc)
        alloc = MaxPts;
    // Nothing to add: n is AllocPts itself, which the spare points hold.
    if (alloc <= AllocPts)
        return true;
    Pt3D* grown = AllocateBlock(Pts, alloc + 3);
    // A failed growth keeps the block and the count it had.
    if (grown == nullptr)
        return false;
    std::memset(static_cast<void*>(grown + AllocPts + 3), 0, sizeof(Pt3D) * (alloc - AllocPts));
    Pts = grown;
    AllocPts = static_cast<int16_t>(alloc);
    return true;
}

bool InputEvent::IndexInRange(int32_t i) {
    if (Pts == nullptr || i < 0 || i >= MaxPts)
        return false;
    if (i < AllocPts)
        return true;
    return GrowTo(i);
}

Pt3D& InputEvent::RefPts(int32_t i) {
    if (!IndexInRange(i)) {
        LOGGER_Error("RefPts: Index Out of Range", kSource, 1553);
        gZeroPoint.Zero();
        return gZeroPoint;
    }
    return Pts[i];
}

Pt3D* InputEvent::AccessPts(int32_t i) {
    if (i == -99)
        i = 0;
    if (!IndexInRange(i)) {
        LOGGER_Error("AccessPts: Index Out of Range", kSource, 1571);
        return nullptr;
    }
    return &Pts[i];
}

Pt3D& InputEvent::GetPts(Pt3D& out, int32_t i) {
    if (!IndexInRange(i)) {
        LOGGER_Error("GetPts: Index Out of Range", kSource, 1590);
        out.Zero();
        return out;
    }
    out = Pts[i];
    return out;
}

void InputEvent::SetPts(int32_t i, double x, double y, double z) {
    if (!IndexInRange(i)) {
        LOGGER_Error("SetPts: Index Out of Range", kSource, 1606);
        return;
    }
    Pts[i].Set(x, y, z);
}

bool InputEvent::AppendPoint() {
    if (Pts == nullptr || NumPts >= MaxPts)
        return false;
    if (AllocPts <= NumPts && !GrowTo(2 * AllocPts))
        return false;
    ++NumPts;
    return true;
}

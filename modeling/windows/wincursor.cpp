// The cursor table (win_ApplyCursor, see winevents.h): 130 cursors of cursors
// made from the program's cursor resources and the system's sizing cursors.
#include <QCursor>
#include <array>
#include <optional>

#include "modeling/windows/winevents.h"
#include "modeling/windows/winservices.h"
#include "platform/win/wininput.h"

namespace {

constexpr int kSlots = 130;

// Built on first use, since a QCursor needs the Qt application object to exist.
const QCursor& Arrow() {
    static const QCursor arrow(Qt::ArrowCursor);
    return arrow;
}

// An empty slot means its cursor is not loaded. lastApplied is a slot number, so it stays valid
// when the table is emptied and filled again.
struct CursorTable {
    std::array<std::optional<QCursor>, kSlots> cursors;
    int16_t lastApplied = -1;
    bool tracking = false;
};

CursorTable& T() {
    static CursorTable t;
    return t;
}

// The resource of a slot, or a negative Qt shape for the system cursors.
int SlotSource(int slot) {
    if (slot == 0)
        return 100;
    if (slot == 1)
        return 256;
    if (slot >= 2 && slot <= 8)
        return 126 + slot;
    if (slot == 9)
        return 139;
    if (slot == 10)
        return 257;
    if (slot >= 11 && slot <= 14)
        return 124 + slot;
    if (slot >= 15 && slot <= 18)
        return 497 + slot;
    if (slot == 20 || slot == 21)
        return 120 + slot;
    // Slot 22 gives resource 300 and slot 113 gives 391.
    if (slot >= 22 && slot <= 113)
        return slot + 278;
    if (slot == 114)
        return 142;
    // The sign can mark a system shape because none of the shapes used here is 0.
    if (slot == 115 || slot == 116)
        return -Qt::SizeAllCursor;
    if (slot == 117)
        return -Qt::SizeFDiagCursor;
    if (slot == 118)
        return -Qt::SizeVerCursor;
    if (slot == 119)
        return -Qt::SizeHorCursor;
    if (slot == 120)
        return -Qt::SizeBDiagCursor;
    if (slot >= 121 && slot <= 123)
        return 271 + slot;
    if (slot >= 124 && slot <= 129)
        return 19 + slot;
    return 0;
}

void LoadTable() {
    for (auto& s : T().cursors)
        s.reset();
    for (int i = 0; i < kSlots; ++i) {
        if (i == 19)
            continue;  // shares slot 8's cursor
        int source = SlotSource(i);
        // The arrow stays in the slot when CursorResource leaves c unchanged, as its result is not
        // checked.
        QCursor c(Qt::ArrowCursor);
        if (source < 0)
            c = QCursor(static_cast<Qt::CursorShape>(-source));
        else
            win_Services().CursorResource(source, &c);
        T().cursors[static_cast<size_t>(i)] = c;
    }
    // Must follow the loop, which fills slot 8.
    T().cursors[19] = T().cursors[8];
}

}  // namespace

// Ids 0 to 129 pick a slot; -1 loads the table, -2 empties it and -3 shows the last cursor again.
// Other ids answer 0.
int16_t win_ApplyCursor(int16_t id) {
    CursorTable& t = T();
    if (id >= 0 && id < kSlots) {
        // With tracking off the request still answers 1 but is not remembered, so a later -3 shows
        // the cursor applied before it.
        if (!t.tracking)
            return 1;
        const auto& slot = t.cursors[static_cast<size_t>(id)];
        qwin_SetCursor(slot ? *slot : Arrow());
        t.lastApplied = id;
        return 1;
    }
    switch (id) {
        case -1:
            LoadTable();
            return 1;
        case -2:
            t.cursors[19].reset();
            for (auto& s : t.cursors)
                s.reset();
            return 1;
        case -3:
            // Does not look at tracking, so win_ChildProc can call it just before switching
            // tracking on. An emptied table, or no cursor applied yet, gives the arrow.
            if (t.lastApplied >= 0 && t.lastApplied < kSlots && t.cursors[static_cast<size_t>(t.lastApplied)])
                qwin_SetCursor(*t.cursors[static_cast<size_t>(t.lastApplied)]);
            else
                qwin_SetCursor(Arrow());
            return 1;
        default:
            return 0;
    }
}

void win_SetCursorTracking(bool on) {
    T().tracking = on;
}

// Stays -1 until a slot is first applied with tracking on.
int16_t win_LastCursorId() {
    return T().lastApplied;
}

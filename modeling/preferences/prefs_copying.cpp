// The Copying preferences (see prefs_copying.h).
#include "modeling/preferences/prefs_copying.h"

#include "modeling/base/istring.h"

namespace {

// These strings are the entry names in the user's file, and Load and Save share them, so renaming
// one leaves the value stored under the old name unread.
constexpr const char* kSolidMode = "SolidDragCopyMode";
constexpr const char* kSurfaceMode = "SurfaceDragCopyMode";
constexpr const char* kConfirm = "ConfirmMove";
constexpr const char* kPercent = "MovePercent";
constexpr const char* kMinLength = "MinLength";

// A mode is written as a 16-bit unsigned entry; the modes are 0..2.
void WriteMode(PrefsKeyWriter& keys, const char* key, int32_t current, int32_t* stored) {
    // The writer takes a pointer to a 16-bit value while the group keeps the mode as int32_t, so
    // the call works on a local copy and the saved field moves only when the call returns true.
    uint16_t kept = static_cast<uint16_t>(*stored);
    if (keys.UShort(key, static_cast<uint16_t>(current), &kept))
        *stored = current;
}

}  // namespace

kelCopyingPrefsGroup::kelCopyingPrefsGroup()
    : kelPrefsGroup(1, PREFS_COPYING_GROUP_ID, IString_Text(PREFS_COPYING_TITLE_TEXT, "Copying").c_str(),
                    PREFS_VENDOR) {
    kelCopyingPrefsGroup::Load();
}

void kelCopyingPrefsGroup::Load() {
    PrefsKeyReader keys(*this, PREFS_COPYING_SECTION);
    // Each chained assignment sets the saved copy and the current value together, so loading again
    // discards edits that were not saved.
    SolidDragCopyMode = savedSolidDragCopyMode = keys.UShort(kSolidMode, 0);
    SurfaceDragCopyMode = savedSurfaceDragCopyMode = keys.UShort(kSurfaceMode, 0);
    // Testing against zero before narrowing matters: an entry of 256 would become 0 in a uint8_t,
    // whereas here it counts as 1.
    ConfirmMove = savedConfirmMove = keys.UShort(kConfirm, 0) != 0 ? 1 : 0;
    MovePercent = savedMovePercent = keys.UInt32(kPercent, 0);
    MinLength = savedMinLength = keys.Double(kMinLength, 0.0);
}

void kelCopyingPrefsGroup::Save() {
    PrefsKeyWriter keys(*this, PREFS_COPYING_SECTION);
    WriteMode(keys, kSolidMode, SolidDragCopyMode, &savedSolidDragCopyMode);
    WriteMode(keys, kSurfaceMode, SurfaceDragCopyMode, &savedSurfaceDragCopyMode);
    uint16_t confirm = savedConfirmMove;
    if (keys.UShort(kConfirm, ConfirmMove != 0 ? 1 : 0, &confirm))
        savedConfirmMove = static_cast<uint8_t>(confirm);
    keys.UInt32(kPercent, MovePercent, &savedMovePercent);
    keys.Double(kMinLength, MinLength, &savedMinLength);
}

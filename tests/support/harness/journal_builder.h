// Writes journals by hand: the event and command lines that recording would
// write for clicks, drags, keys and menu commands, with explicit times, so a
// test states its input in a few lines and plays it through the real getter.
//
// Pointer records name one window-table index and client coordinates. Each
// record advances the journal clock by 1 ms; Wait and At move it on, so a
// drag can be held for an exact number of ticks. The records are those the window layer records: a
// key is its key-down, its character and its key-up, and a menu command is
// one 22226 record. After each key press the builder writes the empty record
// that recording writes when the key wait looks for queued repeats of a
// shortcut key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/windows/journal.h"

namespace torvex::test {

class JournalBuilder {
  public:
    explicit JournalBuilder(int32_t window = 0);

    // ---- the clock ----
    // The time of the next record (ms).
    JournalBuilder& At(int32_t ms);
    // Advances the clock.
    JournalBuilder& Wait(int32_t ms);
    // The window the next pointer and key records name.
    JournalBuilder& Window(int32_t window);

    // ---- pointer ----
    // A move with no button held (button: 1 primary, 2 middle, 3 secondary held).
    JournalBuilder& Move(int32_t x, int32_t y, int button = 0);
    JournalBuilder& Press(int32_t x, int32_t y, int button = 1);
    JournalBuilder& Release(int32_t x, int32_t y, int button = 1);
    // Move there, press and release.
    JournalBuilder& Click(int32_t x, int32_t y, int button = 1);
    // Press at the start, moves in `steps` equal pieces that end `heldMs`
    // after the press, release at the end.
    JournalBuilder& Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t heldMs, int steps = 4,
                         int button = 1);

    // ---- keys ----
    // A typed character: key-down of its virtual key, the character, key-up.
    JournalBuilder& Key(char c);
    // A key without a character (arrows, Delete, function keys): down, up.
    JournalBuilder& VirtualKey(int vk);
    JournalBuilder& Enter();
    JournalBuilder& Escape();
    // Holds a key (down only) or lets it go (up only).
    JournalBuilder& KeyDown(int vk);
    JournalBuilder& KeyUp(int vk);

    // ---- data-entry bar ----
    // A choice of item `item` of option list `list` on a data-entry bar field:
    // the press on the field at (x, y) of the status window, the popup's
    // chosen command (list * 256 + item) and the release, in the order that
    // recording writes them. The window of the records after it stays the one
    // before.
    JournalBuilder& BarChoice(int32_t x, int32_t y, int list, int item);

    // ---- records and lines ----
    // Menu command menu * 256 + item.
    JournalBuilder& MenuCommand(int menu, int item);
    // A record as given (its time is taken as it stands).
    JournalBuilder& Record(const JournalEvent& event);
    // An all-zero record.
    JournalBuilder& Empty();
    // A command line ("NODELAY", "NOTE:...", ...).
    JournalBuilder& Command(const std::string& line);

    // The journal's lines with CR LF, as a journal file holds them.
    std::string Text() const;
    // Writes the text to a file; false when it could not be written.
    bool WriteTo(const std::string& path) const;
    // The event records in order (command lines left out), for an in-memory journal.
    std::vector<JournalEvent> Events() const;
    // The lines (without line ends).
    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    JournalBuilder& Add(JournalEvent event);
    JournalEvent Pointer(uint32_t message, int32_t x, int32_t y, uint32_t wParam);
    JournalEvent KeyRecord(uint32_t message, int32_t wParam, int32_t lParam, uint8_t key);

    int32_t window_;
    int32_t now_ = 1000;
    // Which buttons are down (MK_ bits), for the wParam of pointer records.
    uint32_t held_ = 0;
    std::vector<std::string> lines_;
    std::vector<JournalEvent> events_;
};

}  // namespace torvex::test

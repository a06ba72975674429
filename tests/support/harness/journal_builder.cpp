/*
 * Turns chained calls into journal records, kept both as events and as formatted text lines.
 * Pointer and key calls build a record, Add stamps it from the clock, and Record stores it in both
 * lists; empty and menu records go straight to Record and leave the clock alone. The window, the
 * clock and the held buttons carry over from call to call, so the order of calls decides what is
 * written.
 */
#include "tests/support/harness/journal_builder.h"

#include <cctype>
#include <cstdio>

#include "modeling/journal/journal_lines.h"
#include "platform/win/winconst.h"
#include "platform/win/wintypes.h"

namespace torvex::test {
namespace {

constexpr int32_t kKeyDownLParam = 1;
// The window-table index of the status window, which holds the data-entry bar.
constexpr int32_t kStatusWindow = 0;
// Bits 30 and 31 are set, as Windows sets them for a key that was down and is now released; the
// low word is a repeat count of 1.
constexpr int32_t kKeyUpLParam = static_cast<int32_t>(0xC0000001u);

uint32_t DownMessage(int button) {
    return button == 3 ? WM_RBUTTONDOWN : button == 2 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
}

uint32_t UpMessage(int button) {
    return button == 3 ? WM_RBUTTONUP : button == 2 ? WM_MBUTTONUP : WM_LBUTTONUP;
}

// Button 0 gives no bit, so a plain Move adds nothing to the held buttons.
uint32_t ButtonBit(int button) {
    return button == 3 ? MK_RBUTTON : button == 2 ? MK_MBUTTON : button == 1 ? MK_LBUTTON : 0;
}

// The virtual key of a typed character: letters and digits are their upper
// case codes, the rest the codes of the US keyboard's keys.
int VirtualKeyOf(char c) {
    // isalnum and toupper are undefined for negative values other than EOF, which a signed char
    // could give.
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u))
        return std::toupper(u);
    switch (c) {
        case ' ':
            return VK_SPACE;
        case '\r':
            return VK_RETURN;
        case 27:
            return VK_ESCAPE;
        case '.':
            return VK_OEM_PERIOD;
        case '-':
            return VK_OEM_MINUS;
        case '+':
            return VK_OEM_PLUS;
        case '~':
            return VK_OEM_3;
        default:
            return u;
    }
}

}  // namespace

JournalBuilder::JournalBuilder(int32_t window) : window_(window) {}

JournalBuilder& JournalBuilder::At(int32_t ms) {
    now_ = ms;
    return *this;
}

JournalBuilder& JournalBuilder::Wait(int32_t ms) {
    now_ += ms;
    return *this;
}

JournalBuilder& JournalBuilder::Window(int32_t window) {
    window_ = window;
    return *this;
}

JournalEvent JournalBuilder::Pointer(uint32_t message, int32_t x, int32_t y, uint32_t wParam) {
    JournalEvent e;
    e.window = window_;
    e.message = static_cast<int32_t>(message);
    // Packs x into the low word and y into the high one: (300, 200) gives 200 * 65536 + 300 =
    // 13107500.
    e.lParam = static_cast<int32_t>(MAKELPARAM(x, y));
    e.wParam = static_cast<int32_t>(wParam);
    e.x = x;
    e.y = y;
    return e;
}

JournalEvent JournalBuilder::KeyRecord(uint32_t message, int32_t wParam, int32_t lParam, uint8_t key) {
    JournalEvent e;
    e.window = window_;
    e.message = static_cast<int32_t>(message);
    e.wParam = wParam;
    e.lParam = lParam;
    e.key = key;
    return e;
}

JournalBuilder& JournalBuilder::Add(JournalEvent event) {
    event.time = now_;
    ++now_;
    return Record(event);
}

JournalBuilder& JournalBuilder::Move(int32_t x, int32_t y, int button) {
    return Add(Pointer(WM_MOUSEMOVE, x, y, held_ | ButtonBit(button)));
}

JournalBuilder& JournalBuilder::Press(int32_t x, int32_t y, int button) {
    // Set before the record is built, because a button-down message counts its own button as held;
    // Release clears the bit first for the same reason.
    held_ |= ButtonBit(button);
    return Add(Pointer(DownMessage(button), x, y, held_));
}

JournalBuilder& JournalBuilder::Release(int32_t x, int32_t y, int button) {
    held_ &= ~ButtonBit(button);
    return Add(Pointer(UpMessage(button), x, y, held_));
}

JournalBuilder& JournalBuilder::Click(int32_t x, int32_t y, int button) {
    Move(x, y);
    Press(x, y, button);
    return Release(x, y, button);
}

// With heldMs 100 and 4 steps the moves come 25, 50, 75 and 100 ms after the press, and the
// release 1 ms after the last. Multiplying before dividing makes the last move land exactly on
// (x1, y1).
JournalBuilder& JournalBuilder::Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t heldMs,
                                     int steps, int button) {
    if (steps < 1)
        steps = 1;
    Move(x0, y0);
    const int32_t start = now_;
    Press(x0, y0, button);
    for (int i = 1; i <= steps; ++i) {
        now_ = start + heldMs * i / steps;
        Move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    }
    if (now_ <= start + heldMs)
        now_ = start + heldMs;
    return Release(x1, y1, button);
}

JournalBuilder& JournalBuilder::Key(char c) {
    const int vk = VirtualKeyOf(c);
    Add(KeyRecord(WM_KEYDOWN, vk, kKeyDownLParam, 0));
    // The cast through unsigned char keeps a character above 127 from becoming a negative wParam.
    Add(KeyRecord(WM_CHAR, static_cast<unsigned char>(c), kKeyDownLParam, static_cast<uint8_t>(c)));
    Empty();
    return Add(KeyRecord(WM_KEYUP, vk, kKeyUpLParam, 0));
}

JournalBuilder& JournalBuilder::VirtualKey(int vk) {
    Add(KeyRecord(WM_KEYDOWN, vk, kKeyDownLParam, 0));
    Empty();
    return Add(KeyRecord(WM_KEYUP, vk, kKeyUpLParam, 0));
}

JournalBuilder& JournalBuilder::Enter() {
    return Key('\r');
}

JournalBuilder& JournalBuilder::Escape() {
    return Key(27);
}

// held_ follows mouse buttons only, so a Shift or Ctrl held this way does not show in the wParam
// of later pointer records.
JournalBuilder& JournalBuilder::KeyDown(int vk) {
    return Add(KeyRecord(WM_KEYDOWN, vk, kKeyDownLParam, 0));
}

JournalBuilder& JournalBuilder::KeyUp(int vk) {
    return Add(KeyRecord(WM_KEYUP, vk, kKeyUpLParam, 0));
}

JournalBuilder& JournalBuilder::BarChoice(int32_t x, int32_t y, int list, int item) {
    const int32_t window = window_;
    Window(kStatusWindow);
    Move(x, y).Press(x, y);
    // The popup's choice is written as recording writes it: a menu-command
    // record at time 0, which the getter keeps for the popup instead of
    // running it as a command of the menu bar.
    JournalEvent choice;
    choice.lParam = JOURNAL_MENU_COMMAND;
    // Item 3 of list 2 gives 515.
    choice.message = list * 256 + item;
    choice.time = 0;
    // Record, not Add, since Add would overwrite the zero time.
    Record(choice).Release(x, y);
    return Window(window);
}

JournalBuilder& JournalBuilder::MenuCommand(int menu, int item) {
    JournalEvent e;
    e.lParam = JOURNAL_MENU_COMMAND;
    e.message = menu * 256 + item;
    // Not 0, the time that marks a popup's choice in BarChoice.
    e.time = 1;
    return Record(e);
}

JournalBuilder& JournalBuilder::Record(const JournalEvent& event) {
    events_.push_back(event);
    std::string line = journal_FormatEvent(event);
    // Text adds the line ends itself, so one left here would be doubled.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    lines_.push_back(line);
    return *this;
}

JournalBuilder& JournalBuilder::Empty() {
    return Record(JournalEvent{});
}

JournalBuilder& JournalBuilder::Command(const std::string& line) {
    // Goes into the lines only, so line and event indexes differ after a command.
    lines_.push_back(line);
    return *this;
}

std::string JournalBuilder::Text() const {
    std::string text;
    for (const std::string& line : lines_)
        text += line + "\r\n";
    return text;
}

bool JournalBuilder::WriteTo(const std::string& path) const {
    // Binary mode, so that Windows does not turn each CR LF into CR CR LF.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const std::string text = Text();
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose comes first so that the file is closed even after a short write; it can also fail
    // itself when flushing buffered data.
    return std::fclose(f) == 0 && ok;
}

std::vector<JournalEvent> JournalBuilder::Events() const {
    return events_;
}

}  // namespace torvex::test

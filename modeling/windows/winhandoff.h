// The hand-off message 11023: a file that another running copy hands over, or
// a progress report of the outside converter, posted to the frame window.
//
// wParam points at a WinHandOff block (the frame frees it), lParam says where
// it came from. Both texts are ended within their fields whatever the sender
// wrote. A file is opened only when folder and name make an absolute path to
// an existing regular file; the converter's markers count only on the
// converter's own channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

inline constexpr size_t WIN_HANDOFF_FOLDER_SIZE = 261;
inline constexpr size_t WIN_HANDOFF_NAME_SIZE = 257;

struct WinHandOff {
    char folder[WIN_HANDOFF_FOLDER_SIZE] = {};  // a folder, or a converter marker
    char name[WIN_HANDOFF_NAME_SIZE] = {};      // a file name, or the converter's text
};

// Sources (the message's lParam).
inline constexpr LPARAM WIN_HANDOFF_FROM_INSTANCE = 1;
inline constexpr LPARAM WIN_HANDOFF_FROM_CONVERTER = 2;

inline constexpr const char* WIN_CONVERTER_BUSY = "@@ZIZIVED_BUSy@@";
inline constexpr const char* WIN_CONVERTER_DONE = "@@ZIZIVED_DONe@@";

// Posts a hand-off to the frame, the texts cut to their fields. False without a frame.
bool win_PostHandOff(const char* folder, const char* name, LPARAM source);

// The framing of hand-offs over a local socket:
//   bytes 0..3    magic "TVXH"
//   bytes 4..5    version, 1 (big-endian)
//   bytes 6..7    count of records, 0..20 (big-endian)
//   bytes 8..11   length of what follows, count x 518 (big-endian)
//   then count records of 518 bytes: the two fields of WinHandOff.
inline constexpr char HANDOFF_MAGIC[4] = {'T', 'V', 'X', 'H'};
inline constexpr uint16_t HANDOFF_VERSION = 1;
inline constexpr size_t HANDOFF_HEADER_SIZE = 12;
inline constexpr uint16_t HANDOFF_MAX_RECORDS = 20;

// The message that hands over the records in the order given.
std::string handoff_Encode(const std::vector<WinHandOff>& records);
// Checks the header of a message: false while fewer than 12 bytes are there;
// then *expected is the whole message's size, or *reason says why the header
// is refused.
bool handoff_ReadHeader(const std::string& data, size_t* expected, std::string* reason);

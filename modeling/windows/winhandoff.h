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

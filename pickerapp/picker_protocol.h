// The contract between Torvex and its file-dialog helper filpick, the only
// thing the two programs share. Torvex listens on a local socket whose name it
// passes to the helper as `--socket <name>`; the helper makes two exchanges on
// it, each on a connection of its own: it sends one message of exactly
// kPickerBlockSize bytes and reads Torvex's reply of the same size.
//
//   exchange 1: the helper sends an all-zero message; the reply is the request
//               block (mode byte, then filter, title, folder, owner and, for a
//               save, the proposed name, each ended by a NUL).
//   exchange 2: the helper sends the chosen absolute path as a NUL-terminated
//               text padded with zero bytes, or an all-zero message when
//               nothing was chosen; the reply repeats the request block.
//
// Header only: the helper links nothing of Torvex.
#pragma once

#include <cstddef>

inline constexpr std::size_t kPickerBlockSize = 2000;
// The longest answer either side accepts, in bytes without the NUL.
inline constexpr std::size_t kPickerMaxAnswer = 1023;
// The request's mode byte for an open dialog and for a folder dialog (neither
// sends a proposed name; the folder dialog answers an existing folder); any
// other mode asks for a save dialog.
inline constexpr char kPickerModeOpen = 'O';
inline constexpr char kPickerModeFolder = 'F';
inline constexpr char kPickerModeSave = 'S';

// The command-line switch that carries the socket name.
inline constexpr const char kPickerSocketSwitch[] = "--socket";

// Set only by tests: the helper then shows no dialog and answers this text as if
// the user had chosen it (an empty value answers a cancel). When
// kPickerReportVariable names a file too, the helper writes into it how the
// dialog was set up, one "key=value" line per setting.
inline constexpr const char kPickerAnswerVariable[] = "TORVEX_FILPICK_TEST_ANSWER";
inline constexpr const char kPickerReportVariable[] = "TORVEX_FILPICK_TEST_REPORT";

// The lines of a journal file: how an event record is written and read back,
// which command a line holds and how its arguments are cut into fields.
//
// A journal is a text file with one line per record. An event line holds the
// seven numbers window, lParam, message, time, wParam, x and y (two blanks
// after the fifth) and a comment for the reader; any other line is a command
// line, identified by the first keyword it contains in a fixed order, with
// its arguments in fields separated by ':'. Lines and fields are taken whole,
// whatever their length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modeling/windows/journal.h"

// The playback commands, in the order in which a line is searched for them.
enum class JournalCommand {
    None,
    ClearFile,
    WindowNote,
    FontType,
    FontSize,
    Note,
    NoDelay,
    RestoreDelay,
    ToolTip,
    LoadJourn,
    LoadTs,
    Delay,
    DefaultStart,
    Repaint,
};

// The event line of a record, line end (CR LF) included:
// "window lParam message time wParam  x y comment", the comment
// "Keyboard hit, char=c" when key is set, else a single blank.
std::string journal_FormatEvent(const JournalEvent& event);

// The record of a line that begins with seven integers (optionally signed,
// white space between them) and whose next item, if any, is no integer; key
// stays 0. Nothing for any other line, and for numbers outside 32 bits.
std::optional<JournalEvent> journal_ParseEvent(std::string_view line);

// The command of a command line (without its line end): the first keyword of
// the search order that occurs anywhere in it. None for a line of five
// characters or fewer (six with its line end) and for a line without keyword.
JournalCommand journal_CommandOf(std::string_view line);

// The fields of a command line: cut at every ':', empty fields dropped.
std::vector<std::string> journal_Fields(std::string_view line);

// The integers at the start of a field, separated by white space; reading
// stops at the first item that is no integer.
std::vector<int32_t> journal_Numbers(std::string_view field);

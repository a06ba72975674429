// The program's command line: the files it names, and the switches.
//
// The program is started with an argument list. The files to open are read the
// way they always were, from one line of text: the arguments joined by blanks,
// an argument that holds a blank put in double quotes. The tokenizer takes a
// quoted name as it stands; an unquoted one is tried in growing blank-ended
// prefixes until one names an existing plain file, so a path with blanks still
// works when a launcher passed it unquoted.
//
// Switches are whole arguments, compared ignoring case: "HIDE" (also written
// "-HIDE") runs an instance beside a running one, "-SAVETOIGESAS" source target
// converts a document to IGES and quits, "-SETIGESEXPORTPREFS" file takes the
// IGES options of a conversion from an INI file. "-unittest" counts only as the
// whole argument list. A folder named "Hideout" or a path holding the word is
// therefore no switch.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/windows/winhandoff.h"

// One file of the command line or of a hand-off: its folder (ending in '/')
// and its name, each NUL-terminated inside its field (261 and 257 bytes).
using DdeOpenFileRecord = WinHandOff;
inline constexpr size_t DDE_RECORD_SIZE = sizeof(DdeOpenFileRecord);
static_assert(DDE_RECORD_SIZE == 518, "a hand-off record is 518 bytes");

// At most this many files are taken from a command line or handed over.
inline constexpr int16_t CMDLINE_MAX_FILES = HANDOFF_MAX_RECORDS;
// The longest path the tokenizer takes (longer ones are no file).
inline constexpr size_t CMDLINE_MAX_PATH = 260;

// The command line the program was started with.
struct AppCommandLine {
    std::string program;            // the program's path
    std::vector<std::string> args;  // the arguments after it
};

// The files collected from a command line, in command-line order.
struct CmdlineFileList {
    std::array<DdeOpenFileRecord, CMDLINE_MAX_FILES> records{};
    int16_t count = 0;
    // The text at which collection stopped because it names no file (without
    // its surrounding blanks); empty when the line was read to its end or the
    // list is full. The program tells the user that this file was not found.
    std::string unread;
};

// The argument part as one line: the arguments joined by single blanks, each
// one that holds a blank in double quotes.
std::string cmdline_JoinArguments(const std::vector<std::string>& args);
// The arguments that may name files: all but the "HIDE" switches, so that a
// switch before the files never ends their collection.
std::vector<std::string> cmdline_FileArguments(const AppCommandLine& commandLine);

// The files a line names, at most 20 (see the file comment); none for an
// empty line. Collection stops at the first text that is no file.
CmdlineFileList cmdline_CollectFiles(const std::string& line);
// Takes the next file at *cursor into the record and moves the cursor past
// it; false when the text there names no file (the cursor is then unchanged).
bool cmdline_NextFile(const std::string& line, size_t* cursor, DdeOpenFileRecord* record);
// Resolves a candidate against the current folder and splits it into the
// record's folder and name; false when it does not fit the record or has no
// folder or no name. *candidate receives the full path.
bool cmdline_SplitPath(std::string* candidate, DdeOpenFileRecord* record);
// An existing regular file named by a path of at most 260 characters.
bool cmdline_IsPlainFile(const std::string& path);

// Whether an argument is the switch: the word itself, or the word after one
// '-', ignoring case.
bool cmdline_IsSwitch(const std::string& arg, const char* word);
bool cmdline_HasHide(const AppCommandLine& commandLine);
bool cmdline_HasSaveToIges(const AppCommandLine& commandLine);
// The argument list is exactly "-unittest".
bool cmdline_IsUnitTest(const AppCommandLine& commandLine);

// The conversion asked for by the arguments: the INI files whose IGES options
// are taken (in the order given), and the source and target of the conversion
// (source empty when none was asked for). Paths keep their case; relative
// ones are made absolute against the current folder.
struct IgesConversionRequest {
    std::vector<std::string> optionFiles;
    std::string source;
    std::string target;
};
IgesConversionRequest cmdline_ParseIgesConversion(const AppCommandLine& commandLine);

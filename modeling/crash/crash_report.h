// The crash handler: when the program faults (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) or an exception escapes the application main, it writes a
// report and a dump into the temporary folder, saves a recovery copy of the
// open document and starts the configured problem-report program.
//
// The order protects what can still be saved:
//   1. the report "ERRORLOG.TXT" and the dump "CRASH.DMP" are written with
//      async-signal-safe calls only, into descriptors opened at start-up
//      (temporary names, renamed when complete);
//   2. a forked child saves the recovery copy and copies the session log to
//      "AppLog.Log", under a time limit (it may meet the state the fault left
//      behind; the limit ends it if it hangs), and tells the parent the path;
//   3. the report says what became of the save and of the problem-report
//      program, which is started as its own process with the program's file
//      name and the recovery path; when none is configured (or it could not
//      be started), a note left beside the report tells the next start, which
//      tells the user where the report and the recovery copy are;
//   4. a fault signal is raised again with its default action: the program
//      cannot go on after a fault. An exception from the guard lets the
//      guard's tear-down go on.
// The handler runs once per process: a second fault writes nothing. Under a
// debugger (TracerPid) the report and dump are written, nothing is saved or
// started, and the fault passes on.
//
// The report: the exception line (program, exception name, code, module,
// segment and instruction pointer), for a signal another process sent the
// line naming the sender (its process and user), the guard, the system
// block, the access-violation line (a fault's only), the x86-64 registers of the fault's context, the 16
// bytes at the instruction pointer, the stack words up to the stack's base
// (at most 12,288 bytes), the modules mapped into the process
// (/proc/self/maps) and the end line.
//
// The dump "CRASH.DMP" (little-endian):
//   offset 0   "TVXD"             magic
//          4   uint32 1           version
//          8   uint32 signal      0 for an exception of the guard
//         12   uint32 code        the exception code of the report
//         16   uint64 address     the faulting address (0 when none)
//         24   uint32 n           number of registers that follow
//         28   n x uint64         the general registers of the context, in the
//                                 kernel's order (R8..R15, RDI, RSI, RBP, RBX,
//                                 RDX, RAX, RCX, RSP, RIP, EFL, CSGSFS, ERR,
//                                 TRAPNO, OLDMASK, CR2 on x86-64)
//              uint64 stack       the stack pointer
//              uint32 length      the stack bytes that follow
//              length bytes       the raw stack from the stack pointer up
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class CrashWriter;

struct CrashSettings {
    // Where the report, the dump and the log copy go ("" : the program's folder).
    std::string reportFolder;
    // The program's own path.
    std::string programPath;
    // The problem-report program and its first arguments; empty: none configured.
    std::vector<std::string> problemReport;
    // Where the recovery copy of an untitled document goes.
    std::string documentsFolder;
    // The longest the recovery save may take, in seconds.
    unsigned saveTimeLimit = 20;
};

// The report's file names.
inline constexpr const char* CRASH_REPORT_NAME = "ERRORLOG.TXT";
inline constexpr const char* CRASH_DUMP_NAME = "CRASH.DMP";
inline constexpr const char* CRASH_LOG_NAME = "AppLog.Log";
// The note for the next start, left when no problem-report program took the
// report over: its first line the report's path, its second the recovery
// copy's (empty when none was saved).
inline constexpr const char* CRASH_NOTE_NAME = "LastSession.txt";
// The guard's name and the exception code of a C++ exception.
inline constexpr const char* CRASH_GUARD_NAME = "ExceptionAttacher - AfxWinMain";
inline constexpr uint32_t CRASH_CPP_EXCEPTION = 0xE06D7363;

// Installs the signal handlers on an alternate stack and opens the report's
// descriptors; false when they cannot be made (nothing installed then).
// Installing again replaces the settings.
bool crash_Install(const CrashSettings& settings);
// Restores the signal handlers found at installation and removes the unused
// report files; the process goes on without a crash handler.
void crash_Remove();
bool crash_Installed();

// The exception guard's report: 1 when the guard's tear-down is to run, 0
// when the exception is to pass on (a debugger, a second call, no handler).
int crash_Report(const char* what, const char* guard);

// What the note of a session that ended abnormally says.
struct CrashNote {
    std::string report;    // the report's path
    std::string recovery;  // the recovery copy's path; empty when none was saved
};
// Reads the note the last session left in the folder and removes it, so it
// is told once; false when there is none.
bool crash_TakeNote(const std::string& folder, CrashNote* note);
// What the user is told at the next start.
std::string crash_NoteText(const CrashNote& note, const std::string& programName);

// ---- parts, for the report and its tests ----
// The name of an exception code; "an Unknown exception type" for others.
const char* crash_ExceptionName(uint32_t code);
// The exception code of a signal and its si_code (signals without one give
// 0xE0000000 + the signal number, and so do signals that another process or
// the program itself sent: kill, sigqueue, tgkill, raise and abort).
uint32_t crash_SignalCode(int signal, int code);
// Whether a si_code says the signal was sent (SI_USER, SI_QUEUE, SI_TKILL)
// rather than raised by a fault: its si_addr then holds no fault address and
// si_pid and si_uid name the sender.
bool crash_SignalWasSent(int code);
// The signal's name ("SIGSEGV"); "signal" for one the report does not name.
const char* crash_SignalName(int signal);
// The text behind the last '/' (the whole path when there is none).
std::string crash_FileNamePart(const std::string& path);
// The recovery copy's name: "<name up to its last .>_CrashRecovery_" for a
// document with a file, "CrashRecovery_" otherwise, then month (from 0), day,
// hour, minute, second and year - 1900 without padding, "." and the extension.
std::string crash_RecoveryName(const std::string& document, bool hasFile, const std::tm& when,
                               const std::string& extension);
// The name in the folder, or with "_2", "_3", ... before its extension when
// the name is taken: an existing file is never overwritten. Empty when no
// free name was found.
std::string crash_FreePath(const std::string& folder, const std::string& name);
// Saves the current document under its recovery name (its own folder, or the
// documents folder when it has no file yet); the path goes to path. False
// when there is no document or the save failed.
bool crash_SaveRecovery(const std::string& documentsFolder, std::string* path);
// The stack words from sp up to (not past) end, four to a line with their
// characters; a word that cannot be read ends the dump with its message.
void crash_WriteStack(CrashWriter& out, uintptr_t sp, uintptr_t end);
// Reads memory without faulting (through a pipe); false when it is not readable.
bool crash_ReadMemory(uintptr_t address, void* out, std::size_t size);

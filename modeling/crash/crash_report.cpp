// The crash handler (see crash_report.h).
//
// Everything the report needs that cannot be had safely inside a signal
// handler (names, paths, the user, the system's name, the time zone) is
// gathered at installation; the mappings (the modules, the main thread's
// stack) are read from /proc/self/maps when a report is written. The handler
// itself uses only async-signal-safe calls until it forks: open, read, write,
// lseek, ftruncate, rename, fstat, stat, pipe, fork, waitpid, sigaction, raise,
// clock_gettime and getcontext.
#include "modeling/crash/crash_report.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <new>

#include "modeling/crash/crash_writer.h"
#include "modeling/crash/sysinfo.h"
#include "modeling/shell/app_main.h"

namespace {

// SIGABRT is here so that abort(), which an uncaught C++ exception ends in by default, also gives
// a report. A signal's place in this list is also its place in CrashState::previous.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr std::size_t kAltStackSize = 256 * 1024;
// The most stack bytes shown, counted upwards from the stack pointer, in the text report and in
// the dump alike.
constexpr uintptr_t kStackLimit = 12288;
// StartProblemReport adds up to three entries to these: the program file, the recovery path and
// the closing null, so its array has 35 places.
constexpr std::size_t kMaxArguments = 32;

// Filled by crash_Install before the signals are taken over. The handler reads the strings through
// c_str() and so allocates nothing.
struct CrashState {
    bool installed = false;
    CrashSettings settings;
    std::string programName;  // without its extension
    std::string programFile;  // with it
    std::string folder;       // where the report goes, ending with '/'
    std::string reportTemp, reportFinal, dumpTemp, dumpFinal, logCopy, noteTemp, noteFinal;
    // -1 stands for not open in all the descriptors; without a report descriptor RunReport does
    // nothing.
    int reportFd = -1;
    int dumpFd = -1;
    // A pipe used by crash_ReadMemory: end 1 is written from the address under test, end 0 gives
    // the bytes back.
    int probe[2] = {-1, -1};
    std::string user;
    std::string osName, osVersion;
    long processors = 1;
    int processorType = 0;
    int64_t utcOffset = 0;
    struct sigaction previous[kSignalCount];
    // Kept by crash_Remove and used again by the next installation.
    void* altStack = nullptr;
};

CrashState gState;
// Cleared by the first report; a later fault or exception writes nothing.
std::atomic<int> gArmed{1};

// Buffers and the report's writer of the handler, kept off the alternate stack.
char gLine[4096];
// Filled by SaveInChild; the report, the note and the arguments of the report program all read it
// from here.
char gRecoveryPath[4096];
// Raw bytes only: RunReport constructs the writer in them with placement new and ends it by
// calling the destructor.
alignas(CrashWriter) unsigned char gWriterStorage[sizeof(CrashWriter)];

bool EndsWithSlash(const std::string& s) {
    return !s.empty() && s.back() == '/';
}

// ---- /proc/self/maps, read in the handler ------------------------------------------

struct Mapping {
    uintptr_t start = 0, end = 0, offset = 0;
    const char* path = "";
};

// Leaves p on the first character that is no lower-case hex digit: "1f-" gives 31 with p on the
// dash. Capitals end the number, which suits the kernel's lower-case output.
uintptr_t ParseHex(const char*& p) {
    uintptr_t v = 0;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9')
            v = v * 16 + static_cast<uintptr_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v = v * 16 + static_cast<uintptr_t>(c - 'a' + 10);
        else
            return v;
    }
}

// Passes what is left of the current field and the blanks after it. At the end of the text it
// stays put, so a short line cannot lead it past the terminator.
void SkipField(const char*& p) {
    while (*p != '\0' && *p != ' ')
        ++p;
    while (*p == ' ')
        ++p;
}

// "start-end perms offset dev inode path" into a mapping.
bool ParseMapping(const char* line, Mapping* m) {
    const char* p = line;
    m->start = ParseHex(p);
    if (*p++ != '-')
        return false;
    m->end = ParseHex(p);
    // ParseHex has stopped on the blank after the end address, so this call only passes that
    // blank. From here on the order of the calls follows the order of the fields.
    SkipField(p);  // the rest of the range
    SkipField(p);  // permissions
    m->offset = ParseHex(p);
    SkipField(p);
    SkipField(p);  // device
    SkipField(p);  // inode
    // Points into the caller's line buffer, so it lasts only until the next line is read. Blanks
    // inside a path are kept, and an anonymous mapping gives an empty text.
    m->path = p;
    return true;
}

// Calls visit(mapping) for every line of /proc/self/maps; visit answers false to stop.
template <typename Visit>
void ForEachMapping(Visit visit) {
    // Uses open and read because stdio may not be used in a signal handler. The chunk and gLine
    // are shared by all calls, so a visitor must not start another walk.
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    static char chunk[4096];
    std::size_t used = 0;
    bool more = true;
    bool go = true;
    while (go && more) {
        // Reads behind the unfinished line kept from the last round and leaves one byte for the
        // terminator that strchr needs.
        const ssize_t got = ::read(fd, chunk + used, sizeof chunk - 1 - used);
        if (got <= 0)
            more = false;
        else
            used += static_cast<std::size_t>(got);
        chunk[used] = '\0';
        char* line = chunk;
        for (char* nl = std::strchr(line, '\n'); go && nl != nullptr; nl = std::strchr(line, '\n')) {
            *nl = '\0';
            std::size_t length = static_cast<std::size_t>(nl - line);
            if (length >= sizeof gLine)
                length = sizeof gLine - 1;
            std::memcpy(gLine, line, length);
            gLine[length] = '\0';
            Mapping m;
            if (ParseMapping(gLine, &m))
                go = visit(m);
            line = nl + 1;
        }
        // Keep the unfinished line; a line longer than the chunk is dropped.
        used = static_cast<std::size_t>(chunk + used - line);
        // A full chunk without a line end would make the next read ask for 0 bytes and look like
        // the end of the file. Dropping it lets the walk go on.
        if (used == sizeof chunk - 1)
            used = 0;
        // memmove, because the kept rest and its new place may overlap.
        std::memmove(chunk, line, used);
        // The last line may lack its line end, so what is left when the reading stops is parsed as
        // a line too.
        if (!more && used > 0 && go) {
            chunk[used] = '\0';
            Mapping m;
            if (ParseMapping(chunk, &m))
                visit(m);
        }
    }
    ::close(fd);
}

const char* BaseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// The file name of the module holding an address; "Unknown" when none.
void WriteModuleOf(CrashWriter& out, uintptr_t address) {
    // Static to spare the alternate stack. The name is copied because the mapping's path does not
    // outlast the visit.
    static char found[1024];
    found[0] = '\0';
    ForEachMapping([&](const Mapping& m) {
        // The end address is the first one outside the mapping, so address == end belongs to what
        // follows.
        if (address < m.start || address >= m.end)
            return true;
        // Only a real path names a module. An address in "[stack]" or in anonymous memory stops
        // the search with found empty, which prints as "Unknown".
        if (m.path[0] == '/') {
            std::strncpy(found, BaseName(m.path), sizeof found - 1);
            found[sizeof found - 1] = '\0';
        }
        return false;
    });
    out.Text(found[0] != '\0' ? found : "Unknown");
}

// The main thread's stack as the mappings give it now (it grows until the fault);
// empty when they do not name it.
struct StackRange {
    uintptr_t low = 0, high = 0;
};

StackRange MainStack() {
    StackRange range;
    ForEachMapping([&](const Mapping& m) {
        // The kernel gives this label to the main thread's stack. When it is not found both bounds
        // stay 0, and RunReport's range test then fails.
        if (std::strcmp(m.path, "[stack]") != 0)
            return true;
        range.low = m.start;
        range.high = m.end;
        return false;
    });
    return range;
}

// ---- the report's blocks -------------------------------------------------------------

void WriteSystemBlock(CrashWriter& out) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    char when[64];
    // The offset is the one taken at installation, since localtime_r is not async-signal-safe; a
    // change to or from summer time after that is not followed.
    crash_FormatTime(now.tv_sec, gState.utcOffset, when);
    out.Text("Error occurred at ").Text(when).Char('.').Line();
    out.Text(gState.settings.programPath.empty() ? "Unknown" : gState.settings.programPath.c_str())
        .Text(", run by ")
        .Text(gState.user.empty() ? "Unknown" : gState.user.c_str())
        .Char('.')
        .Line();
    out.Text("Operating system:  ")
        .Text(gState.osName.c_str())
        .Text(" (")
        .Text(gState.osVersion.c_str())
        .Text(").");
    out.Line();
    out.Dec(gState.processors).Text(" processor(s), type ").Dec(gState.processorType).Char('.').Line();
    SysMemory memory;
    sys_ReadMemory(&memory);
    // The sizes are unsigned, so a plain difference would wrap when available exceeds total. With
    // 16000 in total and 4000 available, 12000 are used and the line says 75%.
    const uint64_t used = memory.total > memory.available ? memory.total - memory.available : 0;
    out.Dec(memory.total > 0 ? static_cast<int64_t>(used * 100 / memory.total) : 0)
        .Text("% memory in use.")
        .Line();
    // x86-64 processes address 2^47 bytes.
    const uint64_t space = uint64_t{1} << 47;
    const std::pair<const char*, uint64_t> lines[] = {
        {" MBytes physical memory.", memory.total},
        {" MBytes physical memory free.", memory.available},
        {" MBytes paging file.", memory.swapTotal},
        {" MBytes paging file free.", memory.swapFree},
        {" MBytes user address space.", space},
        {" MBytes user address space free.", space > memory.processSize ? space - memory.processSize : 0},
    };
    // Rounds up to whole megabytes: 1 byte shows as 1, 1048577 bytes as 2, and 0 stays 0.
    for (const auto& [text, bytes] : lines)
        out.Dec(static_cast<int64_t>((bytes + 1048575) / 1048576)).Text(text).Line();
}

// When known is false all values are 0. The functions below treat ip 0 as no code address and sp 0
// as no stack pointer.
struct FaultRegisters {
    bool known = false;
    uint64_t r[23] = {};
    uintptr_t ip = 0, sp = 0;
    uint16_t cs = 0, ss = 0;
    uint32_t flags = 0;
    uint64_t error = 0;
};

FaultRegisters RegistersOf(const ucontext_t* uc) {
    FaultRegisters f;
#if defined(__x86_64__)
    if (uc != nullptr) {
        f.known = true;
        // Bounded by both sizes. Keeping the system's order lets the REG_ constants index r
        // directly in WriteRegisters.
        for (int i = 0; i < NGREG && i < 23; ++i)
            f.r[i] = static_cast<uint64_t>(uc->uc_mcontext.gregs[i]);
        f.ip = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
        f.sp = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
        // One 64-bit value packs four 16-bit segments, cs lowest and ss highest:
        // 0x002b000000000033 gives cs 0x33 and ss 0x2b.
        const auto segments = static_cast<uint64_t>(uc->uc_mcontext.gregs[REG_CSGSFS]);
        f.cs = static_cast<uint16_t>(segments & 0xFFFF);
        f.ss = static_cast<uint16_t>(segments >> 48);
        f.flags = static_cast<uint32_t>(uc->uc_mcontext.gregs[REG_EFL]);
        f.error = static_cast<uint64_t>(uc->uc_mcontext.gregs[REG_ERR]);
    }
#else
    (void)uc;
#endif
    return f;
}

// One line of named registers; a name of null ends the line early.
struct NamedRegister {
    const char* name;
    int index;
};

void WriteRegisters(CrashWriter& out, const FaultRegisters& f) {
    out.Line().Text("Context:").Line();
#if defined(__x86_64__)
    if (!f.known) {
        out.Text("not available").Line();
        return;
    }
    // Prints several registers without ending the line, so that the segment registers and flags,
    // taken from their own fields, can share a line with them.
    auto line = [&](std::initializer_list<NamedRegister> registers) {
        for (const NamedRegister& r : registers)
            out.Text(r.name).Text("0x").Hex(f.r[r.index], 16);
    };
    line({{"RDI:    ", REG_RDI}, {"  RSI: ", REG_RSI}, {"  RAX:   ", REG_RAX}});
    out.Line();
    line({{"RBX:    ", REG_RBX}, {"  RCX: ", REG_RCX}, {"  RDX:   ", REG_RDX}});
    out.Line();
    line({{"RIP:    ", REG_RIP}, {"  RBP: ", REG_RBP}});
    out.Text("  SegCs: 0x").Hex(f.cs, 8).Line();
    out.Text("EFlags: 0x").Hex(f.flags, 8);
    line({{"  RSP: ", REG_RSP}});
    out.Text("  SegSs: 0x").Hex(f.ss, 8).Line();
    line({{"R8:     ", REG_R8}, {"  R9:  ", REG_R9}, {"  R10:   ", REG_R10}});
    out.Line();
    line({{"R11:    ", REG_R11}, {"  R12: ", REG_R12}, {"  R13:   ", REG_R13}});
    out.Line();
    line({{"R14:    ", REG_R14}, {"  R15: ", REG_R15}});
    out.Line();
#else
    (void)f;
    out.Text("not available on this processor").Line();
#endif
}

void WriteCodeBytes(CrashWriter& out, uintptr_t ip) {
    out.Line().Text("Bytes at CS:RIP:").Line();
    for (uintptr_t i = 0; i < 16; ++i) {
        uint8_t byte = 0;
        if (ip != 0 && crash_ReadMemory(ip + i, &byte, 1))
            out.Hex(byte, 2).Char(' ');
        else
            out.Text("?? ");
    }
}

// Every ELF file mapped into the process, from its first mapping at offset 0
// over the mappings of the same file that follow it.
void WriteModules(CrashWriter& out) {
    out.Line().Text("Modules:").Line();
    static char path[1024];
    static uintptr_t base = 0, end = 0;
    static int number = 0;
    // The statics keep their values between calls, so they are reset before each walk.
    path[0] = '\0';
    number = 0;
    // Writes the file gathered so far, if there is one. Mapped files that are not ELF, such as
    // data files, are passed over here and take no number.
    auto emit = [&out]() {
        if (path[0] == '\0')
            return;
        char magic[4];
        // The header is read through the probing pipe, so a mapping that cannot be read is skipped
        // instead of faulting inside the handler.
        if (!crash_ReadMemory(base, magic, 4) || std::memcmp(magic,
                                                             "\x7f"
                                                             "ELF",
                                                             4) != 0)
            return;
        struct stat st {};
        // A file that stat no longer finds is still listed, with size 0 and an empty time.
        const bool known = ::stat(path, &st) == 0;
        char when[64] = "";
        if (known)
            crash_FormatTime(st.st_mtime, gState.utcOffset, when);
        out.Text("Module ").Dec(++number).Line();
        out.Text(path).Line();
        out.Text("Image Base: 0x").Hex(base, 16).Text("  Image Size: 0x").Hex(end - base, 8).Line();
        out.Text("File Size:  ")
            .Dec(known ? st.st_size : 0, 10, true)
            .Text("  File Time:  ")
            .Text(when)
            .Line();
        out.Line();
    };
    ForEachMapping([&](const Mapping& m) {
        // A file mapped at 0x1000-0x2000 with offset 0 and at 0x2000-0x5000 with offset 0x1000 is
        // one module of size 0x4000. Offset 0 starts a new module even for the same path, and an
        // anonymous mapping ends the current one.
        const bool sameFile = path[0] != '\0' && std::strcmp(m.path, path) == 0 && m.offset != 0;
        if (sameFile) {
            end = m.end;
            return true;
        }
        emit();
        path[0] = '\0';
        if (m.path[0] == '/' && m.offset == 0) {
            std::strncpy(path, m.path, sizeof path - 1);
            path[sizeof path - 1] = '\0';
            base = m.start;
            end = m.end;
        }
        return true;
    });
    // The last file has no later mapping to trigger its output, so it is written here.
    emit();
}

void WriteDump(int fd, int signal, uint32_t code, uintptr_t address, const FaultRegisters& f) {
    if (fd < 0)
        return;
    ::lseek(fd, 0, SEEK_SET);
    if (::ftruncate(fd, 0) != 0)
        return;
    // A second writer, because the report's own is still in use in gWriterStorage while the dump
    // is written.
    CrashWriter out(fd);
    // Puts the low byte first by shifting, whatever the processor's own order: 0x11223344 goes out
    // as 44 33 22 11. u64 builds on it with the low half first.
    auto u32 = [&](uint32_t v) {
        char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
        out.Text(b, 4);
    };
    auto u64 = [&](uint64_t v) {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    };
    out.Text("TVXD", 4);
    u32(1);
    u32(static_cast<uint32_t>(signal));
    u32(code);
    u64(address);
    // The count goes before the registers, so a reader knows whether 23 values or none follow.
    const uint32_t count = f.known ? 23 : 0;
    u32(count);
    for (uint32_t i = 0; i < count; ++i)
        u64(f.r[i]);
    u64(f.sp);
    // The stack bytes that can be read, up to the limit.
    static uint8_t stack[kStackLimit];
    uint32_t length = 0;
    // Copies in steps of 8 bytes and stops at the first step that cannot be read or would pass the
    // limit. The length is therefore a multiple of 8, at most 12288, and is written before the
    // bytes.
    while (f.sp != 0 && length + 8 <= kStackLimit && crash_ReadMemory(f.sp + length, stack + length, 8))
        length += 8;
    u32(length);
    out.Text(reinterpret_cast<const char*>(stack), length);
}

// Saves the recovery copy and copies the session log in a child process,
// ended when it outlasts the time limit. The recovery path goes to
// gRecoveryPath; answers 1 saved, 0 not saved, -1 out of time.
int SaveInChild(bool save) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return 0;
    // The save runs in a copy of the process, so a second fault or a hang in it ends only the
    // child; the parent can still finish the report.
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return 0;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // With the default actions back, a fault during the save simply ends the child, and the
        // parent reads that as not saved.
        for (int s : kSignals) {
            struct sigaction dfl {};
            dfl.sa_handler = SIG_DFL;
            ::sigaction(s, &dfl, nullptr);
        }
        ::alarm(gState.settings.saveTimeLimit);
        // The log is copied first, so it is kept when the save fails and when none is wanted. The
        // time limit set above covers both steps.
        app_CopySessionLog(gState.logCopy);
        std::string path;
        const bool saved = save && crash_SaveRecovery(gState.settings.documentsFolder, &path);
        // The child's strings are out of the parent's sight, so the path travels through the pipe.
        // The parent reads only after the child has ended; a path is short enough to wait in the
        // pipe's buffer.
        if (saved && ::write(fds[1], path.data(), path.size()) != static_cast<ssize_t>(path.size()))
            ::_exit(1);
        ::_exit(saved ? 0 : 1);
    }
    ::close(fds[1]);
    int status = 0;
    // waitpid can be interrupted by another signal; only that case is tried again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::size_t length = 0;
    // Reads until the end of the pipe, which comes only because the parent closed its own write
    // end above. One byte of the buffer is left for the terminator.
    for (ssize_t got = 1; got > 0 && length < sizeof gRecoveryPath - 1;
         length += static_cast<std::size_t>(got)) {
        got = ::read(fds[0], gRecoveryPath + length, sizeof gRecoveryPath - 1 - length);
        if (got <= 0)
            break;
    }
    ::close(fds[0]);
    gRecoveryPath[length] = '\0';
    // Death by SIGALRM means the time limit; death by any other signal falls through to not saved.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return -1;
    // Saved needs a clean exit and a path that arrived, since the report and the note both print
    // that path.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && length > 0 ? 1 : 0;
}

// Starts the problem-report program as a process of its own; whether it started.
bool StartProblemReport(bool withRecovery) {
    const char* argv[kMaxArguments + 3];
    std::size_t n = 0;
    // Arguments past the 32nd are dropped. A setting of "viewer" and "--crash" runs as: viewer
    // --crash, the program file, and the recovery path if there is one. The caller has checked
    // that the list is not empty.
    for (const std::string& a : gState.settings.problemReport)
        if (n < kMaxArguments)
            argv[n++] = a.c_str();
    argv[n++] = gState.programFile.c_str();
    if (withRecovery)
        argv[n++] = gRecoveryPath;
    argv[n] = nullptr;
    // The grandchild reports a failed exec through a pipe that a successful
    // exec closes.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    // Forks twice: the middle process exits at once and is collected below, so the report program
    // is no child of this one and nobody has to wait for it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (::fork() == 0) {
            ::setsid();
            ::execvp(argv[0], const_cast<char* const*>(argv));
            // Reached only when execvp came back, that is, when it failed.
            const char failed = 1;
            ssize_t ignored = ::write(fds[1], &failed, 1);
            (void)ignored;
            ::_exit(127);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    char failed = 0;
    const ssize_t got = ::read(fds[0], &failed, 1);
    ::close(fds[0]);
    // The read waits until the last write end is closed. A byte means that exec failed; an end
    // without a byte counts as started.
    return got == 0;
}

// The note for the next start: the report's path and the recovery copy's
// (saved 1) or an empty line, written whole before it takes its name.
void WriteNote(bool saved) {
    const int fd = ::open(gState.noteTemp.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    {
        // The inner block ends the writer before the descriptor it writes to is closed.
        CrashWriter note(fd);
        note.Text(gState.reportFinal.c_str()).Char('\n');
        if (saved)
            note.Text(gRecoveryPath);
        // The second line end is written even without a path, so the note has two lines and
        // crash_TakeNote finds an empty recovery line.
        note.Char('\n');
        note.Flush();
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(gState.noteTemp.c_str(), gState.noteFinal.c_str());
}

// The whole report; answers whether the exception was handled (no debugger).
bool RunReport(int signal, const siginfo_t* info, const ucontext_t* uc, const char* what, const char* guard) {
    if (gState.reportFd < 0)
        return false;
    // With a debugger attached the report, the dump and the log copy are still written, but the
    // answer is false and the steps after that are left out.
    const bool debugger = sys_DebuggerAttached();
    // Signal 0 comes from crash_Report and means a C++ exception. Real signals are translated
    // together with their si_code.
    const uint32_t code =
        signal != 0 ? crash_SignalCode(signal, info != nullptr ? info->si_code : 0) : CRASH_CPP_EXCEPTION;
    const FaultRegisters f = RegistersOf(uc);
    // A sent signal's si_addr shares its place with the sender's process id:
    // it is no address.
    const bool sent = signal != 0 && info != nullptr && crash_SignalWasSent(info->si_code);
    const uintptr_t address = info != nullptr && !sent ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;

    ::lseek(gState.reportFd, 0, SEEK_SET);
    if (::ftruncate(gState.reportFd, 0) != 0)
        return false;
    {
        CrashWriter& o = *new (gWriterStorage) CrashWriter(gState.reportFd);
        o.Text(gState.programName.c_str()).Text(" caused ").Text(crash_ExceptionName(code)).Text(" (0x");
        o.Hex(code, 8).Text(") ").Line().Text("in module ");
        WriteModuleOf(o, f.ip);
        o.Text(" at ").Hex(f.cs, 4).Char(':').Hex(f.ip, 16).Char('.').Line().Line();
        if (sent) {
            o.Text("Signal ").Text(crash_SignalName(signal)).Text(" (").Dec(signal).Text(") was sent by ");
            // abort() sends its signal from within the process, so an abort is reported as sent by
            // the program itself.
            if (info->si_pid == ::getpid())
                o.Text("the program itself");
            else
                o.Text("process ").Dec(info->si_pid);
            o.Text(" (user ")
                .Dec(static_cast<int64_t>(info->si_uid))
                .Text("); it is no fault at an address.")
                .Line();
        }
        o.Text("Exception handler called in ").Text(guard).Char('.').Line();
        if (what != nullptr && what[0] != '\0')
            o.Text("Exception: ").Text(what).Line();
        WriteSystemBlock(o);
        // Limited to a real segmentation fault: a SIGSEGV sent by another process has another code
        // and no address to print.
        if (code == 0xC0000005u && info != nullptr && !sent) {
            // Bit 1 of the page fault's error code marks a write.
            o.Text((f.error & 2) != 0 ? "Write to" : "Read from").Text(" location ").Hex(address, 16);
            o.Text(" caused an access violation.").Line();
        }
        WriteRegisters(o, f);
        WriteCodeBytes(o, f.ip);
        uintptr_t sp = f.sp;
        if (sp == 0) {
            int here = 0;
            // Without registers the address of a local stands in, so the block shows the stack
            // this function itself runs on.
            sp = reinterpret_cast<uintptr_t>(&here);
        }
        uintptr_t end = sp + kStackLimit;
        const StackRange mainStack = MainStack();
        // Cuts the block at the top of the main stack: sp 0x7ffd1000 plus 0x3000 is 0x7ffd4000,
        // cut to 0x7ffd2800 if the stack ends there. For other stacks the full length is tried,
        // and crash_WriteStack stops at the first unreadable word.
        if (sp >= mainStack.low && sp < mainStack.high && mainStack.high < end)
            end = mainStack.high;
        crash_WriteStack(o, sp, end);
        WriteModules(o);
        // What is known so far must be in the file before it gets its final name, because the
        // steps that follow are the ones that may fail.
        o.Flush();
        // The report is kept under its own name from here on, whatever follows.
        ::rename(gState.reportTemp.c_str(), gState.reportFinal.c_str());

        WriteDump(gState.dumpFd, signal, code, address, f);
        ::rename(gState.dumpTemp.c_str(), gState.dumpFinal.c_str());

        // Renaming does not affect an open descriptor, so the lines from here on are added to the
        // report under its final name.
        o.Line();
        int saved = 0;
        if (debugger) {
            // Called for the log copy alone; the answer is not needed.
            SaveInChild(false);
            o.Text("A debugger is attached: no recovery copy is saved and no report program is started.")
                .Line();
        } else {
            saved = SaveInChild(true);
            if (saved == 1)
                o.Text("Recovery copy saved as ").Text(gRecoveryPath).Char('.').Line();
            else if (saved < 0)
                o.Text("The recovery copy was not saved within ")
                    .Dec(gState.settings.saveTimeLimit)
                    .Text(" seconds.")
                    .Line();
            else
                o.Text("No recovery copy could be saved.").Line();
            bool started = false;
            if (gState.settings.problemReport.empty()) {
                o.Text("No problem-report program is configured.").Line();
            } else if (StartProblemReport(saved == 1)) {
                started = true;
                o.Text("Problem report started: ")
                    .Text(gState.settings.problemReport[0].c_str())
                    .Char('.')
                    .Line();
            } else {
                o.Text("The problem-report program ")
                    .Text(gState.settings.problemReport[0].c_str())
                    .Text(" could not be started.")
                    .Line();
            }
            // Nobody took the report over: the next start tells the user.
            if (!started) {
                WriteNote(saved == 1);
                o.Text("The next start will tell the user where this report is.").Line();
            }
        }
        // A report without this line was cut off before the handler finished.
        o.Line().Text("===== [end of ").Text(CRASH_REPORT_NAME).Text("] =====").Line();
        // An object made by placement new is not destroyed at the end of its block, so the
        // destructor is called by hand, before the descriptor is synced.
        o.~CrashWriter();
    }
    ::fsync(gState.reportFd);
    return !debugger;
}

void OnFault(int signal, siginfo_t* info, void* context) {
    // The exchange reads and clears the flag in one step, so of two threads that fault together
    // only one writes the report.
    if (gArmed.exchange(0) == 1)
        RunReport(signal, info, static_cast<const ucontext_t*>(context), nullptr, "the fault handler");
    // The program cannot go on after a fault: the signal is raised again with
    // its default action, delivered when this handler returns.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigaction(signal, &dfl, nullptr);
    ::raise(signal);
}

void CloseDescriptors() {
    // Each descriptor is set to -1 after closing, so a second call closes nothing and
    // crash_ReadMemory sees that the pipe is gone.
    for (int* fd : {&gState.reportFd, &gState.dumpFd, &gState.probe[0], &gState.probe[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

// Report files left by copies of the program that are gone.
void RemoveStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    // With the error code form a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        for (const char* stem : {CRASH_REPORT_NAME, CRASH_DUMP_NAME, CRASH_NOTE_NAME}) {
            const std::string prefix = std::string(stem) + ".";
            if (name.compare(0, prefix.size(), prefix) != 0)
                continue;
            const std::string digits = name.substr(prefix.size());
            // Only a name ending in a plain number counts as a temporary. Nine digits at most keep
            // the value within pid_t: 999999999 still fits 32 bits.
            if (digits.empty() || digits.size() > 9 ||
                digits.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const pid_t pid = static_cast<pid_t>(std::stol(digits));
            // Signal 0 delivers nothing and only asks whether the process exists. Any error but
            // ESRCH, such as EPERM for another user's process, leaves the file alone.
            if (::kill(pid, 0) != 0 && errno == ESRCH)
                std::filesystem::remove(entry.path(), ec);
        }
    }
}

int OpenTemporary(const std::string& path) {
    // Readable by the owner only, since reports and dumps hold pieces of the program's memory.
    // O_TRUNC empties a leftover of an earlier process that had the same id.
    return ::open(path.c_str(), O_CREAT | O_RDWR | O_TRUNC | O_CLOEXEC, 0600);
}

}  // namespace

// ---- parts ---------------------------------------------------------------------------

const char* crash_ExceptionName(uint32_t code) {
    switch (code) {
        case 0x40010005:
            return "a Control-C";
        case 0x40010008:
            return "a Control-Break";
        case 0x80000002:
            return "a Datatype Misalignment";
        case 0x80000003:
            return "a Breakpoint";
        case 0xC0000005:
            return "an Access Violation";
        case 0xC0000006:
            return "an In Page Error";
        case 0xC0000017:
            return "a No Memory";
        case 0xC000001D:
            return "an Illegal Instruction";
        case 0xC0000025:
            return "a Noncontinuable Exception";
        case 0xC0000026:
            return "an Invalid Disposition";
        case 0xC000008C:
            return "a Array Bounds Exceeded";
        case 0xC000008D:
            return "a Float Denormal Operand";
        case 0xC000008E:
            return "a Float Divide by Zero";
        case 0xC000008F:
            return "a Float Inexact Result";
        case 0xC0000090:
            return "a Float Invalid Operation";
        case 0xC0000091:
            return "a Float Overflow";
        case 0xC0000092:
            return "a Float Stack Check";
        case 0xC0000093:
            return "a Float Underflow";
        case 0xC0000094:
            return "an Integer Divide by Zero";
        case 0xC0000095:
            return "an Integer Overflow";
        case 0xC0000096:
            return "a Privileged Instruction";
        case 0xC00000FD:
            return "a Stack Overflow";
        case 0xC0000142:
            return "a DLL Initialization Failed";
        case 0xE06D7363:
            return "a Microsoft C++ Exception";
        default:
            return "an Unknown exception type";
    }
}

// These codes mark kill, sigqueue and tgkill, which raise also uses. For them siginfo carries the
// sender and not a fault address.
bool crash_SignalWasSent(int code) {
    return code == SI_USER || code == SI_QUEUE || code == SI_TKILL;
}

// Returns literals because strsignal is not async-signal-safe.
const char* crash_SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
    }
}

// An abort arrives as a sent signal 6 and gives 0xE0000006, which crash_ExceptionName calls an
// unknown type; the report's line about the sender then explains it.
uint32_t crash_SignalCode(int signal, int code) {
    // A sent signal is no fault of the kind its number names.
    if (crash_SignalWasSent(code))
        return 0xE0000000u + static_cast<uint32_t>(signal);
    switch (signal) {
        case SIGSEGV:
            return 0xC0000005;
        case SIGBUS:
            return code == BUS_ADRALN ? 0x80000002 : 0xC0000006;
        case SIGILL:
            return code == ILL_PRVOPC || code == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
        case SIGFPE:
            switch (code) {
                case FPE_INTDIV:
                    return 0xC0000094;
                case FPE_INTOVF:
                    return 0xC0000095;
                case FPE_FLTDIV:
                    return 0xC000008E;
                case FPE_FLTOVF:
                    return 0xC0000091;
                case FPE_FLTUND:
                    return 0xC0000093;
                case FPE_FLTRES:
                    return 0xC000008F;
                case FPE_FLTINV:
                    return 0xC0000090;
                case FPE_FLTSUB:
                    return 0xC000008C;
                // An si_code not listed above is reported as an invalid operation.
                default:
                    return 0xC0000090;
            }
        default:
            return 0xE0000000u + static_cast<uint32_t>(signal);
    }
}

// "/opt/app/prog" gives "prog", a name without a slash is returned whole, and a path ending in a
// slash gives an empty text.
std::string crash_FileNamePart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool crash_ReadMemory(uintptr_t address, void* out, std::size_t size) {
    // Without an installed handler there is no pipe, so nothing can be read. The limit of 4096
    // matches the drain buffer below.
    if (gState.probe[1] < 0 || address == 0 || size == 0 || size > 4096)
        return false;
    // Writing from the address into a pipe fails with EFAULT instead of faulting.
    // The system call is made directly: the address is any word of the stack or
    // code, and a checking library that wraps write() (AddressSanitizer) would
    // treat reading it as a fault of the program's own.
    const ssize_t wrote = ::syscall(SYS_write, gState.probe[1], reinterpret_cast<const void*>(address), size);
    if (wrote != static_cast<ssize_t>(size)) {
        // Bytes of a partial write must be taken out again, or the next call would receive them as
        // its own.
        if (wrote > 0) {
            char drain[4096];
            ssize_t ignored = ::read(gState.probe[0], drain, static_cast<std::size_t>(wrote));
            (void)ignored;
        }
        return false;
    }
    // Taking out exactly what was put in leaves the pipe empty for the next call.
    return ::read(gState.probe[0], out, size) == static_cast<ssize_t>(size);
}

void crash_WriteStack(CrashWriter& out, uintptr_t sp, uintptr_t end) {
    out.Line().Line().Text("Stack:").Line();
    uint32_t words[4];
    int inLine = 0;
    uintptr_t lineStart = sp;
    auto finishLine = [&]() {
        // Each missing word is replaced by nine blanks, the width of eight digits and a space, so
        // the characters of a short last line stay in their column.
        for (int i = inLine; i < 4; ++i)
            out.Text("         ");
        for (int i = 0; i < inLine; ++i)
            for (int b = 0; b < 4; ++b) {
                // The low byte comes first, which is memory order on a little-endian processor:
                // the word 0x44434241 shows as "ABCD". Control characters become dots so they
                // cannot disturb the lines.
                const auto c = static_cast<unsigned char>(words[i] >> (8 * b));
                out.Char(c < 32 || c == 127 ? '.' : static_cast<char>(c));
            }
        out.Line();
        inLine = 0;
    };
    // Bytes that do not fill a whole word before end are left out.
    for (uintptr_t at = sp; at + 4 <= end; at += 4) {
        uint32_t word = 0;
        if (!crash_ReadMemory(at, &word, 4)) {
            // Words already printed get their character column before the message, so nothing that
            // was read is lost.
            if (inLine > 0)
                finishLine();
            out.Text("Exception encountered during stack dump.").Line();
            return;
        }
        if (inLine == 0) {
            lineStart = at;
            out.Text("0x").Hex(lineStart, 16).Text(": ");
        }
        words[inLine++] = word;
        out.Hex(word, 8).Char(' ');
        if (inLine == 4)
            finishLine();
    }
    if (inLine > 0)
        finishLine();
    out.Line();
}

// ---- installation and the guard's report ---------------------------------------------

bool crash_Installed() {
    return gState.installed;
}

bool crash_Install(const CrashSettings& settings) {
    // Without this, installing twice would store OnFault itself as the previous action, and
    // removal could never bring back the original one.
    if (gState.installed)
        crash_Remove();
    CrashState& s = gState;
    s.settings = settings;
    s.programFile = crash_FileNamePart(settings.programPath.empty() ? "Unknown" : settings.programPath);
    const std::size_t dot = s.programFile.find_last_of('.');
    s.programName = dot == std::string::npos ? s.programFile : s.programFile.substr(0, dot);
    s.folder = settings.reportFolder;
    // Without a configured folder the report goes beside the program: "/opt/app/prog" gives
    // "/opt/app/". A path without a slash gives the current folder.
    if (s.folder.empty()) {
        const std::size_t slash = settings.programPath.find_last_of('/');
        s.folder = slash == std::string::npos ? std::string("./") : settings.programPath.substr(0, slash + 1);
    }
    if (!EndsWithSlash(s.folder))
        s.folder += '/';
    // The process id in the temporary names keeps two running copies of the program from writing
    // into each other's files.
    const std::string pid = std::to_string(::getpid());
    s.reportFinal = s.folder + CRASH_REPORT_NAME;
    s.dumpFinal = s.folder + CRASH_DUMP_NAME;
    s.reportTemp = s.reportFinal + "." + pid;
    s.dumpTemp = s.dumpFinal + "." + pid;
    s.logCopy = s.folder + CRASH_LOG_NAME;
    s.noteFinal = s.folder + CRASH_NOTE_NAME;
    s.noteTemp = s.noteFinal + "." + pid;
    std::error_code ec;
    std::filesystem::create_directories(s.folder, ec);
    RemoveStaleTemporaries(s.folder);
    // Opened now, so that a crash needs no new descriptor for the report even if the program has
    // used up its own.
    s.reportFd = OpenTemporary(s.reportTemp);
    s.dumpFd = OpenTemporary(s.dumpTemp);
    // The report file and the pipe are required, the dump is not: WriteDump returns on a negative
    // descriptor. The pipe does not block, so a probe cannot hang the handler.
    if (s.reportFd < 0 || ::pipe2(s.probe, O_CLOEXEC | O_NONBLOCK) != 0) {
        CloseDescriptors();
        ::unlink(s.reportTemp.c_str());
        ::unlink(s.dumpTemp.c_str());
        return false;
    }
    // An unknown user leaves the name empty, which the report prints as "Unknown".
    if (const passwd* pw = ::getpwuid(::getuid()))
        s.user = pw->pw_name;
    int16_t osCode = 0;
    if (!win_GetOSName(&s.osName, &osCode, &s.osVersion)) {
        s.osName = "Unknown";
        s.osVersion = "";
    }
    s.processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    s.processorType = sys_ProcessorType();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) != nullptr)
        s.utcOffset = local.tm_gmtoff;
    if (s.altStack == nullptr)
        s.altStack = ::operator new(kAltStackSize, std::nothrow);
    // After a stack overflow the thread's own stack has no room for a handler. sigaltstack applies
    // to the calling thread only. Without memory for it the handlers are still installed and run
    // on the ordinary stack.
    if (s.altStack != nullptr) {
        stack_t stack{};
        stack.ss_sp = s.altStack;
        stack.ss_size = kAltStackSize;
        ::sigaltstack(&stack, nullptr);
    }
    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction action {};
        action.sa_sigaction = OnFault;
        // SA_SIGINFO brings OnFault the fault's details and registers; SA_ONSTACK makes it use the
        // alternate stack where one is set.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(kSignals[i], &action, &s.previous[i]);
    }
    s.installed = true;
    return true;
}

void crash_Remove() {
    CrashState& s = gState;
    if (!s.installed)
        return;
    // The old actions come back before the descriptors are closed, so a fault in between cannot
    // enter OnFault with its files gone. After a report the temporary names no longer exist, and
    // the renamed files stay.
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &s.previous[i], nullptr);
    CloseDescriptors();
    ::unlink(s.reportTemp.c_str());
    ::unlink(s.dumpTemp.c_str());
    s.installed = false;
}

int crash_Report(const char* what, const char* guard) {
    // Shares the flag with OnFault, so a process writes one report, whichever comes first. Neither
    // removal nor a new installation sets the flag again.
    if (!gState.installed || gArmed.exchange(0) != 1)
        return 0;
    // These are the registers at this call, not at the place of the throw. If they cannot be had,
    // the report is written without them.
    ucontext_t context;
    if (::getcontext(&context) != 0)
        return RunReport(0, nullptr, nullptr, what, guard != nullptr ? guard : "") ? 1 : 0;
    return RunReport(0, nullptr, &context, what, guard != nullptr ? guard : "") ? 1 : 0;
}

// ---- the note for the next start ---------------------------------------------------

bool crash_TakeNote(const std::string& folder, CrashNote* note) {
    std::string path = folder;
    if (!EndsWithSlash(path))
        path += '/';
    path += CRASH_NOTE_NAME;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::string text;
    char buffer[4096];
    // Stops at 64 KiB, so an oversized file in the note's place cannot fill the memory.
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() < 65536;)
        text.append(buffer, got);
    std::fclose(file);
    // Removed before it is examined, so the user is told once and a damaged note does not come
    // back at every start.
    std::remove(path.c_str());
    const std::size_t first = text.find('\n');
    CrashNote read;
    // Without a line end first is npos, and substr then takes the whole text as the report's path.
    read.report = text.substr(0, first);
    if (first != std::string::npos) {
        const std::size_t second = text.find('\n', first + 1);
        // For "/r/report", "/r/copy.tx" and a closing line end this takes "/r/copy.tx". An empty
        // second line leaves recovery empty.
        read.recovery =
            text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    // A note without a report path tells the user nothing and counts as none, though its file is
    // already gone.
    if (read.report.empty())
        return false;
    if (note != nullptr)
        *note = read;
    return true;
}

std::string crash_NoteText(const CrashNote& note, const std::string& programName) {
    std::string text = "The last session of " + programName +
                       " ended abnormally.\n\nA report of what happened is in\n" + note.report + "\n\n";
    // The empty text is what the note's blank second line turns into when no copy was saved.
    if (note.recovery.empty())
        text += "No recovery copy of the open document could be saved.";
    else
        text += "A recovery copy of the open document was saved as\n" + note.recovery;
    return text;
}

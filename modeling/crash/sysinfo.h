// Facts about the computer for the crash report and the support mail: the
// operating system's name and version, the processor's type, the number of
// processors, the memory figures, whether a debugger is attached.
//
// The system's name comes from QSysInfo and its version from uname; the
// memory figures and the debugger test read /proc with plain reads into
// fixed buffers, so the crash handler may call them from a signal handler.
#pragma once

#include <cstdint>
#include <string>

// The system's name ("Debian GNU/Linux 12 (bookworm)"), a code (0: the
// table of Windows versions has no row for it) and the version text
// "major.minor.patch" of the kernel release; false when a buffer is missing
// or the system cannot be asked.
bool win_GetOSName(std::string* name, int16_t* code, std::string* version);

// The processor-type number of the machine (386, 486, 586, 2200 or 8664);
// 0 for machines outside that table.
int sys_ProcessorType();
int sys_ProcessorTypeOf(const char* machine);

// Memory figures of /proc/meminfo and of this process, in bytes; every
// figure not found stays 0.
struct SysMemory {
    uint64_t total = 0;
    uint64_t available = 0;
    uint64_t swapTotal = 0;
    uint64_t swapFree = 0;
    uint64_t processSize = 0;  // VmSize of this process
};
// Reads the figures with open and read only (callable from a signal handler).
bool sys_ReadMemory(SysMemory* memory);
// Physical and available memory; false when /proc/meminfo cannot be read.
bool sys_MemoryFigures(uint64_t* total, uint64_t* available);

// Whether a debugger traces this process (TracerPid of /proc/self/status is
// not 0); callable from a signal handler.
bool sys_DebuggerAttached();

// Finds "key:" in a /proc text and reads the decimal number after it; false
// when the key is absent. Allocates nothing.
bool sys_ProcNumber(const char* text, const char* key, uint64_t* value);

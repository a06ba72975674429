// Facts about the computer (see sysinfo.h).
#include "modeling/crash/sysinfo.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <QString>
#include <QSysInfo>
#include <cstring>

namespace {

// Reads a small /proc file whole into the buffer (terminated); false when it
// cannot be read.
bool ReadProcFile(const char* path, char* buffer, std::size_t size) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::size_t used = 0;
    // One byte is kept back for the terminator, so a longer file is cut at size - 1 bytes.
    while (used + 1 < size) {
        const ssize_t got = ::read(fd, buffer + used, size - 1 - used);
        if (got <= 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    ::close(fd);
    buffer[used] = '\0';
    // A file that yields no bytes counts as a failure, so callers do not parse an empty text.
    return used > 0;
}

}  // namespace

bool sys_ProcNumber(const char* text, const char* key, uint64_t* value) {
    const std::size_t length = std::strlen(key);
    for (const char* line = text; line != nullptr && *line != '\0';) {
        // The key must open the line and the colon must follow it directly: "Mem" does not match
        // "MemTotal:".
        if (std::strncmp(line, key, length) == 0 && line[length] == ':') {
            const char* p = line + length + 1;
            while (*p == ' ' || *p == '\t')
                ++p;
            // A key without a number ends the search; *value is written only on success.
            if (*p < '0' || *p > '9')
                return false;
            uint64_t v = 0;
            // "MemTotal:   16384 kB" gives v = 16384 here and 16777216 after the unit is applied.
            while (*p >= '0' && *p <= '9')
                v = v * 10 + static_cast<uint64_t>(*p++ - '0');
            // /proc gives sizes in kB.
            if (p[0] == ' ' && p[1] == 'k' && p[2] == 'B')
                v *= 1024;
            *value = v;
            return true;
        }
        line = std::strchr(line, '\n');
        if (line != nullptr)
            ++line;
    }
    return false;
}

bool sys_ReadMemory(SysMemory* memory) {
    char text[4096];
    if (memory == nullptr || !ReadProcFile("/proc/meminfo", text, sizeof text))
        return false;
    *memory = SysMemory();
    // Only MemTotal decides the result; the other figures may be missing and then keep the 0 that
    // SysMemory starts with.
    const bool total = sys_ProcNumber(text, "MemTotal", &memory->total);
    sys_ProcNumber(text, "MemAvailable", &memory->available);
    sys_ProcNumber(text, "SwapTotal", &memory->swapTotal);
    sys_ProcNumber(text, "SwapFree", &memory->swapFree);
    // Both 4,096-byte texts lie on the stack together, so a signal handler that calls this needs a
    // stack with room for them.
    char status[4096];
    if (ReadProcFile("/proc/self/status", status, sizeof status))
        sys_ProcNumber(status, "VmSize", &memory->processSize);
    return total;
}

bool sys_MemoryFigures(uint64_t* total, uint64_t* available) {
    // Reading into a local keeps *total and *available untouched on failure.
    SysMemory memory;
    if (!sys_ReadMemory(&memory))
        return false;
    *total = memory.total;
    *available = memory.available;
    return true;
}

bool sys_DebuggerAttached() {
    char status[4096];
    uint64_t tracer = 0;
    // A status file that cannot be read counts as no debugger.
    return ReadProcFile("/proc/self/status", status, sizeof status) &&
           sys_ProcNumber(status, "TracerPid", &tracer) && tracer != 0;
}

int sys_ProcessorTypeOf(const char* machine) {
    if (machine == nullptr)
        return 0;
    if (std::strcmp(machine, "x86_64") == 0)
        return 8664;
    if (std::strcmp(machine, "ia64") == 0)
        return 2200;
    if (std::strcmp(machine, "i386") == 0)
        return 386;
    if (std::strcmp(machine, "i486") == 0)
        return 486;
    // Machine names are compared exactly; i686 shares the number of i586.
    if (std::strcmp(machine, "i586") == 0 || std::strcmp(machine, "i686") == 0)
        return 586;
    return 0;
}

int sys_ProcessorType() {
    struct utsname names {};
    // A failing uname gives 0, the same as a machine outside the table.
    return ::uname(&names) == 0 ? sys_ProcessorTypeOf(names.machine) : 0;
}

bool win_GetOSName(std::string* name, int16_t* code, std::string* version) {
    if (name == nullptr || code == nullptr || version == nullptr)
        return false;
    struct utsname names {};
    // The outputs are written only after uname has succeeded.
    if (::uname(&names) != 0)
        return false;
    *name = QSysInfo::prettyProductName().toStdString();
    if (name->empty())
        *name = names.sysname;
    *code = 0;
    // "6.1.0-18-amd64" gives "6.1.0": the first three numbers of the release.
    unsigned parts[3] = {0, 0, 0};
    const char* p = names.release;
    for (int i = 0; i < 3 && *p != '\0'; ++i) {
        while (*p >= '0' && *p <= '9')
            parts[i] = parts[i] * 10 + static_cast<unsigned>(*p++ - '0');
        // The scan stops at the first number not followed by a dot, and the parts not reached stay
        // 0: "6.8" gives "6.8.0".
        if (*p != '.')
            break;
        ++p;
    }
    *version = std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]);
    return true;
}

// The shared document behind IniFile handles (internal to the INI files).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "modeling/base/ini_document.h"
#include "modeling/base/msglog.h"

struct IniSharedDocument {
    IniDocument m_doc;
    // The path as the first handle gave it.
    std::string m_fn;
    // The file read and written: m_fn, or the file of its folder whose name
    // differs from it only in case when m_fn itself does not exist.
    std::string m_diskPath;
    // Live handles on the document; 0 for a document kept only because its save failed.
    int32_t m_refCount = 1;
    // Changed through a writable handle and not yet saved.
    bool m_changed = false;
    // Changed through any handle since it was read or last saved: until then a
    // write of the value an entry already holds changes nothing on disk.
    bool m_edited = false;
    // The file exists but could not be read whole: it is never written back.
    bool m_damaged = false;
};

namespace Ini {

// The unit name under which the settings files report a caller's fault.
inline constexpr const char* kReportUnit = "modeling/base/iniutils";

struct Argument {
    const void* p;
    const char* name;
};

// Reports every null argument by its name, in order; true when any was null.
inline bool ReportNulls(std::initializer_list<Argument> arguments, int line) {
    bool bad = false;
    for (const Argument& argument : arguments) {
        if (argument.p == nullptr) {
            LOGGER_Error(argument.name, kReportUnit, line);
            bad = true;
        }
    }
    return bad;
}

}  // namespace Ini

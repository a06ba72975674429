// Safe INI writing: temporary file, checked writes, rename (see ini_writer.h).
#include "modeling/base/ini_writer.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "modeling/base/ini_document.h"
#include "modeling/base/lasterror.h"
#include "modeling/base/log.h"
#include "platform/filesys/tempbeside.h"

namespace {

// The file a save replaces: the target of a symbolic link, so that the link stays.
std::string ResolveTarget(const std::string& path) {
    struct stat st;
    // lstat looks at the link itself, where stat would follow it. If the link cannot be resolved,
    // the given path is used.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr) {
            return resolved;
        }
    }
    return path;
}

}  // namespace

IniWriter::IniWriter(std::string fileName) : m_fileName(std::move(fileName)) {}

IniWriter::~IniWriter() {
    Discard();
}

void IniWriter::Discard() {
    m_temp.reset();
}

// The error number is passed by value, so the cleanup in Discard cannot overwrite it before it is
// reported. This method always throws, so callers need no return after it.
void IniWriter::Fail(const std::string& what, int error) {
    Discard();
    const std::string message = what + " '" + m_fileName + "'. System error: " + std::strerror(error);
    SYS_SetLastError(SYS_ERR_WRITE);
    const Log::Source source("IniWriter");
    source.Error(message);
    throw Ini::ini_error(message);
}

void IniWriter::Open(const IniDocument& document) {
    Discard();
    m_text.clear();
    if (m_fileName.empty()) {
        Fail("Can't open file", ENOENT);
    }
    m_target = ResolveTarget(m_fileName);
    // The temporary file is placed next to the resolved target, not next to the link.
    m_temp = std::make_unique<TempBeside>(m_target);
    if (!m_temp->IsOpen()) {
        Fail("Can't open file", errno);
    }
    m_document = &document;
}

void IniWriter::WriteLine(const std::string& line) {
    // Lines only collect in memory; the temporary file receives them in Close.
    m_text += line;
    m_text += "\r\n";
}

void IniWriter::BeginSection(const Section& section) {
    m_section = &section;
    // The document is its own first section and gets no header, so its entries must be written
    // before any named section. Open has to run first to set m_document.
    if (&section != static_cast<const Section*>(m_document)) {
        WriteLine("");
        WriteLine("[" + section.Name() + "]");
    }
}

void IniWriter::WriteValue(const std::string& key, const std::string& value) {
    WriteLine(key + "=" + value);
}

void IniWriter::WriteComment(const std::string& text) {
    WriteLine(";" + text);
}

void IniWriter::EndSection(const Section&) {
    m_section = nullptr;
}

void IniWriter::Close() {
    m_document = nullptr;
    m_section = nullptr;
    if (!m_temp || !m_temp->IsOpen()) {
        Fail("Can't write file", EBADF);
    }
    const char* p = m_text.data();
    std::size_t left = m_text.size();
    while (left > 0) {
        // A write may take fewer bytes than asked, so the loop advances by what was accepted. An
        // interrupted call is simply repeated.
        const ssize_t n = ::write(m_temp->Fd(), p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("Can't write file", errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The target is replaced only after all the text has been written; any earlier failure has
    // already thrown.
    if (!m_temp->Commit()) {
        Fail("Can't replace file", errno);
    }
    m_temp.reset();
    m_text.clear();
}

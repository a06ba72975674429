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

namespace {

// The file a save replaces: the target of a symbolic link, so that the link stays.
std::string ResolveTarget(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr) {
            return resolved;
        }
    }
    return path;
}

// The permissions of the new file: those of the file it replaces, or the
// usual ones for a new file under the process's umask.
mode_t NewFileMode(const std::string& target) {
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        return st.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

IniWriter::IniWriter(std::string fileName) : m_fileName(std::move(fileName)) {}

IniWriter::~IniWriter() {
    Discard();
}

void IniWriter::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempName.empty()) {
        ::unlink(m_tempName.c_str());
        m_tempName.clear();
    }
}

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
    std::string pattern = m_target + ".XXXXXX";
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0) {
        Fail("Can't open file", errno);
    }
    m_tempName = pattern;
    if (::fchmod(m_fd, NewFileMode(m_target)) != 0) {
        Fail("Can't open file", errno);
    }
    m_document = &document;
}

void IniWriter::WriteLine(const std::string& line) {
    m_text += line;
    m_text += "\r\n";
}

void IniWriter::BeginSection(const Section& section) {
    m_section = &section;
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
    if (m_fd < 0) {
        Fail("Can't write file", EBADF);
    }
    const char* p = m_text.data();
    std::size_t left = m_text.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("Can't write file", errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) {
        Fail("Can't write file", errno);
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        Fail("Can't write file", errno);
    }
    if (::rename(m_tempName.c_str(), m_target.c_str()) != 0) {
        Fail("Can't replace file", errno);
    }
    m_tempName.clear();
    m_text.clear();
}

// Temporary files beside their target (see tempbeside.h).
#include "modeling/base/tempbeside.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "modeling/base/filemgr.h"

namespace {

constexpr char kInfix[] = ".tmp";
constexpr size_t kRandomChars = 6;  // mkstemp's XXXXXX

// The folder of a path ("." for a bare name) and its last component.
void SplitPath(const std::string& path, std::string* folder, std::string* name) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        *folder = ".";
        *name = path;
    } else {
        *folder = slash == 0 ? "/" : path.substr(0, slash);
        *name = path.substr(slash + 1);
    }
}

// Whether `entry` is a temporary of the target named `name`: the name, ".tmp" and
// six of mkstemp's letters and digits.
bool IsTemporaryOf(const std::string& entry, const std::string& name) {
    const std::string prefix = name + kInfix;
    if (entry.size() != prefix.size() + kRandomChars || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// The permissions of the file a save replaces, or those a new file would get.
mode_t NewFileMode(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

void TempBeside::RemoveStale(const std::string& target) {
    std::string folder, name;
    SplitPath(target, &folder, &name);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsTemporaryOf(entry->d_name, name))
            candidates.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& candidate : candidates) {
        const std::string path = folder + "/" + candidate;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat held {
        }, named{};
        // Nobody holds it: its writer is gone. Removed only while it is still the
        // file under that name, so a new writer's temporary is never touched.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.c_str(), &named) == 0 && SameFile(held, named))
            ::unlink(path.c_str());
        ::close(fd);
    }
}

TempBeside::TempBeside(std::string target) : target_(std::move(target)) {
    if (target_.empty()) {
        errno = ENOENT;
        return;
    }
    RemoveStale(target_);
    const mode_t mode = NewFileMode(target_);
    // A cleaner of another process may take a temporary in the moment between its
    // making and its locking; the lock is checked to hold the file still named so.
    for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
        std::string pattern = target_ + kInfix + std::string(kRandomChars, 'X');
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return;
        const int lockFd = ::open(pattern.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat held {
        }, named{};
        const bool locked = lockFd >= 0 && ::flock(lockFd, LOCK_EX) == 0 && ::fstat(lockFd, &held) == 0 &&
                            ::lstat(pattern.c_str(), &named) == 0 && SameFile(held, named);
        if (!locked) {
            if (lockFd >= 0)
                ::close(lockFd);
            ::close(fd);
            continue;
        }
        if (::fchmod(fd, mode) != 0) {
            const int error = errno;
            ::unlink(pattern.c_str());
            ::close(lockFd);
            ::close(fd);
            errno = error;
            return;
        }
        fd_ = fd;
        lockFd_ = lockFd;
        path_ = std::move(pattern);
    }
}

TempBeside::~TempBeside() {
    Discard();
}

void TempBeside::Discard() {
    const int error = errno;
    if (!path_.empty())
        ::unlink(path_.c_str());
    if (fd_ >= 0)
        ::close(fd_);
    if (lockFd_ >= 0)
        ::close(lockFd_);
    fd_ = lockFd_ = -1;
    path_.clear();
    errno = error;
}

bool TempBeside::Commit(bool replace) {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    // A file system that cannot sync (a pipe, a read-only mount) has nothing to lose.
    bool ok = ::fsync(fd_) == 0 || errno == EINVAL || errno == EROFS;
    const int fd = fd_;
    fd_ = -1;
    ok = ::close(fd) == 0 && ok;
    ok = ok && (replace ? ::rename(path_.c_str(), target_.c_str()) == 0 : FILE_RenameFile(path_, target_));
    if (!ok) {
        Discard();
        return false;
    }
    path_.clear();  // it is the target now
    ::close(lockFd_);
    lockFd_ = -1;
    return true;
}

bool FILE_WriteReplacing(const std::string& target, const std::string& bytes) {
    TempBeside temp(target);
    if (!temp.IsOpen())
        return false;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(temp.Fd(), p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return temp.Commit();
}

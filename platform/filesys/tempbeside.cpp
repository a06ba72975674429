// Temporary files beside their target (see tempbeside.h).
#include "platform/filesys/tempbeside.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr char kInfix[] = ".tmp";
constexpr size_t kRandomChars = 6;  // mkstemp's XXXXXX
constexpr int kMaxLinks = 40;       // the system's own bound on a chain of links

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

// Whether `entry` is a temporary of the target named `name`: the name, ".tmp",
// six of mkstemp's letters and digits and the suffix.
bool IsTemporaryOf(const std::string& entry, const std::string& name, const std::string& suffix) {
    const std::string prefix = name + kInfix;
    if (entry.size() != prefix.size() + kRandomChars + suffix.size() ||
        entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (size_t i = prefix.size(); i < prefix.size() + kRandomChars; ++i) {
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

bool TempBeside::WrittenFile(const std::string& path, std::string* file) {
    std::string at = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *file = at;
            return true;
        }
        // The size lstat gives may be 0 (links of the proc file system) or stale:
        // the buffer grows until the whole text fits.
        std::string named(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = 0;
        while ((n = ::readlink(at.c_str(), named.data(), named.size())) >= 0 &&
               static_cast<size_t>(n) >= named.size() && named.size() < (1u << 20))
            named.resize(2 * named.size());
        if (n < 0)
            return false;
        if (static_cast<size_t>(n) >= named.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        named.resize(static_cast<size_t>(n));
        if (named.empty() || named[0] != '/') {
            std::string folder, name;
            SplitPath(at, &folder, &name);
            named = (folder == "/" ? std::string("/") : folder + "/") + named;
        }
        at = std::move(named);
    }
    errno = ELOOP;
    return false;
}

void TempBeside::RemoveStale(const std::string& target, const std::string& suffix) {
    std::string folder, name;
    SplitPath(target, &folder, &name);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsTemporaryOf(entry->d_name, name, suffix))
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

TempBeside::TempBeside(std::string target, std::string suffix) : suffix_(std::move(suffix)) {
    if (target.empty()) {
        errno = ENOENT;
        return;
    }
    // A link is written through: renaming over the link itself would put a plain
    // file in its place and leave the file it names as it was.
    if (!WrittenFile(target, &target_))
        return;
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // A folder, a device, a pipe or a socket: a rename would replace the
        // node with a plain file (a device node, as root), so nothing is written.
        errno = S_ISDIR(st.st_mode) ? EISDIR : EPERM;
        return;
    }
    RemoveStale(target_, suffix_);
    const mode_t mode = NewFileMode(target_);
    // A cleaner of another process may take a temporary in the moment between its
    // making and its locking; the lock is checked to hold the file still named so.
    for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
        std::string pattern = target_ + kInfix + std::string(kRandomChars, 'X') + suffix_;
        const int fd = ::mkostemps(pattern.data(), static_cast<int>(suffix_.size()), O_CLOEXEC);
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

std::string TempBeside::Keep() {
    if (path_.empty())
        return {};
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    // The kept name takes ".part" where the temporary has ".tmp": out of the
    // pattern the clean-up removes, as unique as the temporary's name.
    std::string kept = path_;
    kept.replace(target_.size(), sizeof kInfix - 1, ".part");
    if (!FILE_RenameNoReplace(path_, kept))
        kept = path_;
    path_.clear();
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
    return kept;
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
    ok = ok &&
         (replace ? ::rename(path_.c_str(), target_.c_str()) == 0 : FILE_RenameNoReplace(path_, target_));
    if (!ok) {
        Discard();
        return false;
    }
    path_.clear();  // it is the target now
    ::close(lockFd_);
    lockFd_ = -1;
    return true;
}

TempBesideStream::TempBesideStream(std::string target) : temp_(std::move(target)) {
    if (!temp_.IsOpen())
        return;
    const int fd = ::dup(temp_.Fd());
    stream_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (stream_ == nullptr && fd >= 0)
        ::close(fd);
}

TempBesideStream::~TempBesideStream() {
    if (stream_ != nullptr)
        std::fclose(stream_);
}

bool TempBesideStream::Commit() {
    if (stream_ == nullptr) {
        errno = EBADF;
        return false;
    }
    const bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    const int error = errno;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!written || !closed) {
        errno = written ? errno : (error != 0 ? error : EIO);
        temp_.Discard();
        return false;
    }
    return temp_.Commit();
}

bool FILE_WriteReplacing(const std::string& target, const std::string& bytes) {
    return FILE_WriteReplacing(target, bytes.data(), bytes.size());
}

bool FILE_WriteReplacing(const std::string& target, const void* data, std::size_t size) {
    TempBeside temp(target);
    if (!temp.IsOpen())
        return false;
    const char* p = static_cast<const char*>(data);
    size_t left = size;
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

bool FILE_RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a hard link fails on an
    // existing target just the same.
    if (::link(from.c_str(), to.c_str()) == 0)
        return ::unlink(from.c_str()) == 0;
    if (errno == EEXIST)
        return false;
    struct stat st {};
    return ::lstat(to.c_str(), &st) != 0 && errno == ENOENT && ::rename(from.c_str(), to.c_str()) == 0;
}

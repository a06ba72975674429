// The windowed write stream behind the document writer (see the header).
#include "modeling/files/doc_spillfile.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Backs a C stream with a memory window over the end of a file. The stdio callbacks forward to a
// SpillFile, whose Write sends bytes before the window straight to the file and copies the rest
// into memory. Once the window exceeds this limit, FlushWindow writes it out and moves its start
// forward. A failed write sets failed_, which makes later writes and the final close fail too.
constexpr std::size_t kWindowLimit = 8u << 20;  // bytes kept before they go to the file

// The window holds the bytes from windowStart_ on; everything before that has already gone to the
// file, and windowStart_ never moves back. The object takes over the descriptor but has no
// destructor to close it, so Close must run once before the delete.
class SpillFile {
  public:
    explicit SpillFile(int fd) : fd_(fd) {}

    ssize_t Write(const char* data, std::size_t n) {
        if (failed_)
            return -1;
        std::size_t done = 0;
        // A part before the window goes straight to the file.
        if (pos_ < windowStart_) {
            // With windowStart_ 100, pos_ 96 and n 10, 4 bytes go to the file at 96 and the other
            // 6 land at window offset 0.
            const std::size_t direct =
                std::min<std::size_t>(n, static_cast<std::size_t>(windowStart_ - pos_));
            if (!WriteAt(data, direct, pos_))
                return -1;
            pos_ += static_cast<off_t>(direct);
            done = direct;
        }
        if (done < n) {
            const std::size_t offset = static_cast<std::size_t>(pos_ - windowStart_);
            const std::size_t count = n - done;
            try {
                // After a seek past the end the resize fills the gap with zeros: size 10, offset
                // 20 and count 4 give size 24, with bytes 10 to 19 zero.
                if (window_.size() < offset + count)
                    window_.resize(offset + count);
            } catch (const std::bad_alloc&) {
                failed_ = true;
                return -1;
            }
            std::memcpy(window_.data() + offset, data + done, count);
            pos_ += static_cast<off_t>(count);
        }
        // Written at the end and past the limit: the window goes to the file.
        if (window_.size() > kWindowLimit && pos_ == windowStart_ + static_cast<off_t>(window_.size())) {
            if (!FlushWindow())
                return -1;
        }
        return static_cast<ssize_t>(n);
    }

    // Only the position moves, without any file access. A refused seek leaves both pos_ and
    // *offset as they were.
    int Seek(off_t* offset, int whence) {
        off_t base = 0;
        if (whence == SEEK_CUR)
            base = pos_;
        else if (whence == SEEK_END)
            base = std::max(fileEnd_, windowStart_ + static_cast<off_t>(window_.size()));
        else if (whence != SEEK_SET)
            return -1;
        const off_t target = base + *offset;
        if (target < 0)
            return -1;
        pos_ = target;
        *offset = target;
        return 0;
    }

    int Close() {
        bool ok = !failed_ && FlushWindow();
        // The call stands left of && so that it runs even when ok is already false; the other way
        // round, a failed write would skip the close and leak the descriptor.
        ok = fsync(fd_) == 0 && ok;
        ok = close(fd_) == 0 && ok;
        return ok ? 0 : -1;
    }

  private:
    // Loops because pwrite may take only part: if 60 of 100 bytes at 0 are written, the next round
    // writes 40 at 60. A result of 0 counts as failure, or the loop might never end.
    bool WriteAt(const char* data, std::size_t n, off_t at) {
        while (n > 0) {
            const ssize_t written = pwrite(fd_, data, n, at);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                failed_ = true;
                return false;
            }
            data += written;
            n -= static_cast<std::size_t>(written);
            at += written;
        }
        return true;
    }

    bool FlushWindow() {
        if (!window_.empty() && !WriteAt(window_.data(), window_.size(), windowStart_))
            return false;
        windowStart_ += static_cast<off_t>(window_.size());
        fileEnd_ = std::max(fileEnd_, windowStart_);
        window_.clear();
        // A position beyond the new start keeps the gap in the window.
        if (pos_ > windowStart_)
            window_.resize(static_cast<std::size_t>(pos_ - windowStart_));
        return true;
    }

    int fd_;
    std::vector<char> window_;
    off_t windowStart_ = 0;
    off_t fileEnd_ = 0;
    off_t pos_ = 0;
    bool failed_ = false;
};

ssize_t CookieRead(void*, char*, size_t) {
    return -1;  // the document writer never reads back
}
ssize_t CookieWrite(void* cookie, const char* data, size_t n) {
    return static_cast<SpillFile*>(cookie)->Write(data, n);
}
int CookieSeek(void* cookie, off64_t* offset, int whence) {
    off_t value = static_cast<off_t>(*offset);
    const int result = static_cast<SpillFile*>(cookie)->Seek(&value, whence);
    *offset = value;
    return result;
}
int CookieClose(void* cookie) {
    auto* file = static_cast<SpillFile*>(cookie);
    const int result = file->Close();
    // The stream owns the SpillFile, and fclose ends it here, whether or not Close succeeded.
    delete file;
    return result;
}

}  // namespace

FILE* DOC_OpenSpillFile(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    auto* spill = new (std::nothrow) SpillFile(fd);
    if (spill == nullptr) {
        close(fd);
        return nullptr;
    }
    cookie_io_functions_t functions{CookieRead, CookieWrite, CookieSeek, CookieClose};
    FILE* file = fopencookie(spill, "w+", functions);
    // Without a stream no close callback will run, so the descriptor and the object are released
    // here.
    if (file == nullptr) {
        spill->Close();
        delete spill;
        return nullptr;
    }
    // One thread writes a document: no stream locking per field.
    __fsetlocking(file, FSETLOCKING_BYCALLER);
    return file;
}

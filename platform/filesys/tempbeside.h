// Files written through a temporary file beside their target.
//
// A save writes the new content under a unique temporary name in the target's
// folder ("<target>.tmpXXXXXX") and renames it over the target in one step only
// when the content is whole, so the name the user knows always holds a complete
// file, old or new.
//
// While a temporary is being written its writer holds an advisory lock on it.
// A temporary of a target's pattern that no process holds was left by a writer
// that was killed mid-write: the next save of that target removes it.
//
// The new file gets the permissions of the file it replaces, or, for a new file,
// the usual ones (0666 less the process's umask), never mkstemp's 0600.
//
// A target that is a symbolic link is written through: the file the link names
// (at the end of a chain of links, relative ones taken from the folder of the
// link) is replaced, its folder holds the temporary, and the link stays a link.
// A target that is not a regular file (a folder, a device, a pipe, a socket) is
// refused before anything is written: a rename would replace the device node or
// the pipe with a plain file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class TempBeside {
  public:
    // Removes stale temporaries of `target`, then makes a new, empty, locked
    // temporary beside it. IsOpen tells whether that worked (errno then says why
    // not: EPERM for a target that is not a regular file, ELOOP for links that
    // do not end). `suffix` ends the temporary's name, for writers that choose a
    // format by the name's extension (".mp4").
    explicit TempBeside(std::string target, std::string suffix = {});
    // Removes the temporary unless it was committed.
    ~TempBeside();
    TempBeside(const TempBeside&) = delete;
    TempBeside& operator=(const TempBeside&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The descriptor to write through, open until Commit or Discard; -1 when none.
    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    // The file the commit replaces: the target, or the file its links name.
    const std::string& Target() const { return target_; }

    // Has the system write the temporary to disk, closes it and renames it over
    // the target (with `replace` false only when no file has the target's name).
    // False (errno set, the temporary removed, the target untouched) when any step
    // fails.
    bool Commit(bool replace = true);
    // Closes and removes the temporary.
    void Discard();
    // Closes the temporary and leaves what it holds on disk, under a name
    // beside the target that no later save takes for a stale temporary (a
    // recording kept after a failed write); that name, or "" when there was
    // nothing to keep.
    std::string Keep();

    // Removes the temporaries of `target`'s pattern that no writer holds.
    static void RemoveStale(const std::string& target, const std::string& suffix = {});
    // The file a write of `path` replaces: the path itself, or the file at the
    // end of its chain of symbolic links. False (errno ELOOP) for a chain that
    // does not end.
    static bool WrittenFile(const std::string& path, std::string* file);

  private:
    std::string target_;
    std::string suffix_;
    std::string path_;
    int fd_ = -1;      // written through
    int lockFd_ = -1;  // holds the lock until the temporary is renamed or removed
};

// A stdio stream over a temporary beside the target, for writers that print
// their file: Commit closes the stream and renames the temporary over the
// target only when no write of the stream failed.
class TempBesideStream {
  public:
    explicit TempBesideStream(std::string target);
    ~TempBesideStream();
    TempBesideStream(const TempBesideStream&) = delete;
    TempBesideStream& operator=(const TempBesideStream&) = delete;

    // Null when the temporary could not be made (errno says why).
    std::FILE* Stream() const { return stream_; }
    // False (errno set, the target untouched) when a write, the close or the
    // rename failed.
    bool Commit();

  private:
    TempBeside temp_;
    std::FILE* stream_ = nullptr;
};

// Writes `bytes` through a temporary beside `target` and renames it over the
// target; false (errno set) when any step failed, the target then untouched.
bool FILE_WriteReplacing(const std::string& target, const std::string& bytes);
bool FILE_WriteReplacing(const std::string& target, const void* data, std::size_t size);
// Renames `from` to `to` only when no file has the name `to`, in one step where
// the file system can; false (errno set) otherwise.
bool FILE_RenameNoReplace(const std::string& from, const std::string& to);

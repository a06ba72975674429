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
#pragma once

#include <string>

class TempBeside {
  public:
    // Removes stale temporaries of `target`, then makes a new, empty, locked
    // temporary beside it. IsOpen tells whether that worked (errno then says why not).
    explicit TempBeside(std::string target);
    // Removes the temporary unless it was committed.
    ~TempBeside();
    TempBeside(const TempBeside&) = delete;
    TempBeside& operator=(const TempBeside&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The descriptor to write through, open until Commit or Discard; -1 when none.
    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    const std::string& Target() const { return target_; }

    // Has the system write the temporary to disk, closes it and renames it over
    // the target (with `replace` false only when no file has the target's name).
    // False (errno set, the temporary removed, the target untouched) when any step
    // fails.
    bool Commit(bool replace = true);
    // Closes and removes the temporary.
    void Discard();

    // Removes the temporaries of `target`'s pattern that no writer holds.
    static void RemoveStale(const std::string& target);

  private:
    std::string target_;
    std::string path_;
    int fd_ = -1;      // written through
    int lockFd_ = -1;  // holds the lock until the temporary is renamed or removed
};

// Writes `bytes` through a temporary beside `target` and renames it over the
// target; false (errno set) when any step failed, the target then untouched.
bool FILE_WriteReplacing(const std::string& target, const std::string& bytes);

// One running instance per user, and the hand-off of files to it.
//
// The first instance holds a lock file in the user's private runtime folder
// (XDG_RUNTIME_DIR, or Qt's user-only fallback) for as long as it runs; a lock
// whose owner process has died is taken over by the next start. Beside it the
// first instance listens on a local socket, reachable by the same user only,
// named after the user id. A second start that is not hidden sends its files
// there, last file first, and ends; without files it asks the first instance
// to bring its frame forward.
//
// A message on the socket is framed as winhandoff.h says:
//   bytes 0..3    magic "TVXH"
//   bytes 4..5    version, 1 (big-endian)
//   bytes 6..7    count of records, 0..20 (big-endian); 0 asks for activation
//   bytes 8..11   length of what follows, count x 518 (big-endian)
//   then count records of 518 bytes: the folder (261 bytes) and the name
//   (257 bytes), each NUL-terminated inside its field.
// The server answers one line: "ok", or "refused: " and the reason. It
// refuses the whole message when the peer is another user, the frame or a
// size is wrong, a field is not terminated, a folder is not absolute, a name
// is empty or holds a '/', or a path is not an existing regular file; each
// refusal is logged, nothing of the message is opened, and the server goes on
// serving. Accepted records are handed on in the order received, so the files
// open in reverse order of the sender's command line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/shell/cmdline.h"

class QLockFile;
class QLocalServer;

// How long a sender waits for its answer, and a server for a whole message.
inline constexpr int HANDOFF_TIMEOUT_MS = 10000;

// The paths of the lock file ("Torvex-<uid>.lock") and of the socket
// ("Torvex-<uid>.socket"), in the user's private runtime folder; empty when
// that folder is missing or open to others.
struct InstanceNames {
    std::string lockPath;
    std::string socketPath;
};
InstanceNames instance_Names();

// The lock of the first instance. Acquire answers true when this process now
// holds it (taking over a lock left by a dead process), false when another
// live process holds it. Without a private runtime folder no lock can be kept:
// the instance then counts as the first and says so in the log.
class InstanceLock {
  public:
    explicit InstanceLock(std::string path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool Acquire();
    void Release();
    bool Held() const { return held_; }

  private:
    std::string path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

// What a complete message asks for; empty reason when it may be served.
struct HandOffRequest {
    std::vector<DdeOpenFileRecord> records;
    std::string reason;  // the refusal, without the "refused: " prefix
};
// Checks a whole message (header and records, as handoff_ReadHeader accepted)
// and each record: the records with an empty reason, or the reason.
HandOffRequest handoff_CheckMessage(const std::string& data);
// The checks of one record; empty when it names an existing regular file.
std::string handoff_CheckRecord(const DdeOpenFileRecord& record);

// What the server does with an accepted message.
struct HandOffSink {
    std::function<void(const DdeOpenFileRecord& record)> open;
    std::function<void()> activate;
};

// The first instance's listening end. Served from whatever loop pumps Qt
// events (the event getter); every connection is checked and answered there.
class HandOffServer {
  public:
    HandOffServer();
    ~HandOffServer();
    HandOffServer(const HandOffServer&) = delete;
    HandOffServer& operator=(const HandOffServer&) = delete;

    // Listens at the path (a stale socket file of a dead instance is removed
    // first). False when the socket cannot be made.
    bool Listen(const std::string& socketPath, HandOffSink sink);
    void Close();
    bool Listening() const;
    // Messages served and refused so far.
    int Served() const { return served_; }
    int Refused() const { return refused_; }

  private:
    class Connection;
    void Accept();
    void Finish(Connection* connection, const std::string& answer, bool refused);

    std::unique_ptr<QLocalServer> server_;
    HandOffSink sink_;
    std::vector<std::unique_ptr<Connection>> connections_;
    int served_ = 0;
    int refused_ = 0;
};

// The second instance's side: sends the records (the message as given) and
// waits for the answer line. False when no first instance could be reached;
// *answer then holds why.
bool handoff_Send(const std::string& socketPath, const std::vector<DdeOpenFileRecord>& records,
                  std::string* answer, int timeoutMs = HANDOFF_TIMEOUT_MS);

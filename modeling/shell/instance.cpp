// The single instance and the hand-off of files (see instance.h).
#include "modeling/shell/instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "modeling/base/msglog.h"
#include "platform/win/winapp.h"

namespace {

// Keeps one instance per user and passes files from a later start to the first one over a local
// socket. The first instance must hold the InstanceLock before it calls HandOffServer::Listen,
// because Listen removes the socket file it finds. The later start calls handoff_Send; Accept
// checks the peer, gathers the bytes and has the whole message checked, and Finish sends a
// one-line answer. Only an accepted message reaches the sink, as files to open or, without
// records, as an activation. The server runs on event-loop signals, while the sender blocks with
// timeouts.
constexpr const char* kSource = "KEL-MAIN";
// The lock file and the hand-off socket carry the program's name, so a user
// who looks in the runtime folder knows whose they are.
constexpr const char* kLockName = "Torvex";
constexpr const char* kServiceName = "Torvex";

// The text of a field up to its NUL; false when the field holds none.
template <size_t N>
bool FieldText(const char (&field)[N], std::string* text) {
    // The search is bounded by the field, so a record without a NUL is not read past its end.
    const void* end = std::memchr(field, '\0', N);
    if (!end)
        return false;
    text->assign(field, static_cast<const char*>(end));
    return true;
}

// The kernel supplies these credentials, not the message. A closed socket or a failed query counts
// as another user.
bool PeerIsThisUser(QLocalSocket* socket) {
    ucred peer{};
    socklen_t length = sizeof peer;
    const qintptr fd = socket->socketDescriptor();
    return fd >= 0 && getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           peer.uid == geteuid();
}

}  // namespace

InstanceNames instance_Names() {
    InstanceNames names;
    const std::string folder = qwin_PrivateRuntimeFolder();
    if (folder.empty())
        return names;
    // User id 1000 gives Torvex-1000.lock and Torvex-1000.socket, so each user has a separate
    // pair.
    const std::string uid = std::to_string(geteuid());
    names.lockPath = folder + kLockName + "-" + uid + ".lock";
    names.socketPath = folder + kServiceName + "-" + uid + ".socket";
    return names;
}

// ---- the lock ----

InstanceLock::InstanceLock(std::string path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() {
    Release();
}

// True means the caller may go on as the first instance, not that a lock is held: without a path
// nothing is locked and held_ stays false.
bool InstanceLock::Acquire() {
    if (held_)
        return true;
    if (path_.empty()) {
        LOGGER_Warning("No private runtime folder: the single-instance lock is not kept", kSource, __LINE__);
        return true;
    }
    lock_ = std::make_unique<QLockFile>(QFile::decodeName(QByteArray::fromStdString(path_)));
    // A lock counts as stale only when its process is gone, never by its age:
    // the first instance may run for days.
    lock_->setStaleLockTime(0);
    held_ = lock_->tryLock(0);
    if (!held_)
        lock_.reset();
    return held_;
}

void InstanceLock::Release() {
    if (lock_)
        lock_->unlock();
    lock_.reset();
    held_ = false;
}

// ---- the message ----

std::string handoff_CheckRecord(const DdeOpenFileRecord& record) {
    std::string folder, name;
    if (!FieldText(record.folder, &folder) || !FieldText(record.name, &name))
        return "unterminated field";
    // A relative folder would be resolved against this process's current folder instead of the
    // sender's.
    if (folder.empty() || folder[0] != '/')
        return "relative folder";
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return "bad name: a name holds no separator";
    if (folder.back() != '/')
        folder += '/';
    const std::string path = folder + name;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return "no such file: " + path;
    if (!S_ISREG(st.st_mode))
        return "not a plain file: " + path;
    return std::string();
}

// A non-empty reason means refused, with no records. No reason and no records is a valid message.
HandOffRequest handoff_CheckMessage(const std::string& data) {
    HandOffRequest request;
    size_t expected = 0;
    if (!handoff_ReadHeader(data, &expected, &request.reason)) {
        request.reason = "short header";
        return request;
    }
    if (!request.reason.empty())
        return request;
    if (data.size() < expected) {
        request.reason = "short record";
        return request;
    }
    if (data.size() > expected) {
        request.reason = "long message: " + std::to_string(data.size() - expected) +
                         " bytes past the length the header announces";
        return request;
    }
    // With three records, expected is the header size plus 3 x 518 = 1554 bytes, which gives a
    // count of 3.
    const size_t count = (expected - HANDOFF_HEADER_SIZE) / DDE_RECORD_SIZE;
    for (size_t i = 0; i < count; ++i) {
        DdeOpenFileRecord record;
        std::memcpy(&record, data.data() + HANDOFF_HEADER_SIZE + i * DDE_RECORD_SIZE, DDE_RECORD_SIZE);
        std::string reason = handoff_CheckRecord(record);
        if (!reason.empty()) {
            // One bad record refuses the whole message, including the records already taken.
            request.records.clear();
            request.reason = "record " + std::to_string(i + 1) + ": " + reason;
            return request;
        }
        request.records.push_back(record);
    }
    return request;
}

// ---- the server ----

class HandOffServer::Connection {
  public:
    explicit Connection(QLocalSocket* peer) : socket(peer) { timer.setSingleShot(true); }
    ~Connection() {
        timer.stop();
        if (socket) {
            // Signals are cut first, since abort could emit disconnected and run the handler that
            // erases this connection a second time. deleteLater is needed because that handler,
            // itself called by the socket, may be what is destroying the connection.
            socket->disconnect();
            socket->abort();
            socket->deleteLater();
        }
    }
    QLocalSocket* socket;
    std::string data;
    // 0 until the header has been read, then the length of the whole message with its header.
    size_t expected = 0;
    bool answered = false;
    // Ends a connection that does not complete its message in time.
    QTimer timer;
};

HandOffServer::HandOffServer() = default;

HandOffServer::~HandOffServer() {
    Close();
}

bool HandOffServer::Listen(const std::string& socketPath, HandOffSink sink) {
    Close();
    sink_ = std::move(sink);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = QFile::decodeName(QByteArray::fromStdString(socketPath));
    // The caller holds the instance lock, so a socket file left there belongs
    // to a dead instance.
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) {
        LOGGER_Error(
            ("Hand-off: cannot listen at " + socketPath + ": " + server_->errorString().toStdString())
                .c_str(),
            kSource, __LINE__);
        server_.reset();
        return false;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] { Accept(); });
    return true;
}

void HandOffServer::Close() {
    // The connections go before the server: it is the parent of their sockets and would delete
    // them, leaving dangling pointers for ~Connection.
    connections_.clear();
    if (server_)
        server_->close();
    server_.reset();
}

bool HandOffServer::Listening() const {
    return server_ && server_->isListening();
}

void HandOffServer::Accept() {
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket* socket = server_->nextPendingConnection();
        connections_.push_back(std::make_unique<Connection>(socket));
        Connection* c = connections_.back().get();
        if (!PeerIsThisUser(socket)) {
            Finish(c, "refused: another user", true);
            continue;
        }
        // Runs for each arriving piece. If a one-record message comes as 300 bytes and then the
        // rest, the first call only stores its piece and the second one answers.
        auto read = [this, c] {
            if (c->answered)
                return;
            c->data += c->socket->readAll().toStdString();
            if (c->expected == 0) {
                std::string reason;
                if (!handoff_ReadHeader(c->data, &c->expected, &reason))
                    return;
                if (!reason.empty()) {
                    Finish(c, "refused: " + reason, true);
                    return;
                }
            }
            if (c->data.size() < c->expected)
                return;
            // A frame is taken whole or not at all: bytes past the length its
            // header announces refuse it (handoff_CheckMessage), never dropped.
            HandOffRequest request = handoff_CheckMessage(c->data);
            if (!request.reason.empty()) {
                Finish(c, "refused: " + request.reason, true);
                return;
            }
            // Answering before the sink runs spares the sender the wait while files open. The
            // connection may be gone after Finish, so c is not used from here on.
            Finish(c, "ok", false);
            if (request.records.empty()) {
                if (sink_.activate)
                    sink_.activate();
            } else if (sink_.open) {
                for (const DdeOpenFileRecord& r : request.records)
                    sink_.open(r);
            }
        };
        QObject::connect(socket, &QLocalSocket::readyRead, socket, read);
        QObject::connect(&c->timer, &QTimer::timeout, &c->timer, [this, c] {
            if (!c->answered)
                Finish(c, "refused: incomplete message", true);
        });
        // The timer starts first because read can complete the message and release c. The direct
        // call picks up bytes that arrived before readyRead was connected.
        c->timer.start(HANDOFF_TIMEOUT_MS);
        read();
    }
}

void HandOffServer::Finish(Connection* c, const std::string& answer, bool refused) {
    // Set before anything else, so that later data or a timeout cannot answer a second time.
    c->answered = true;
    c->timer.stop();
    if (refused) {
        ++refused_;
        LOGGER_Warning(("Hand-off " + answer).c_str(), kSource, __LINE__);
    } else {
        ++served_;
    }
    QLocalSocket* socket = c->socket;
    socket->write((answer + "\n").c_str());
    socket->flush();
    // The connection is forgotten once the peer has read the answer and gone.
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, c] {
        for (auto it = connections_.begin(); it != connections_.end(); ++it)
            if (it->get() == c) {
                // This destroys the connection and invalidates the iterator, hence the immediate
                // return.
                connections_.erase(it);
                return;
            }
    });
    // This stays last: disconnected may be emitted inside the call and free c. Bytes still waiting
    // are written before the socket closes.
    socket->disconnectFromServer();
}

// ---- the sender ----

bool handoff_Send(const std::string& socketPath, const std::vector<DdeOpenFileRecord>& records,
                  std::string* answer, int timeoutMs) {
    QLocalSocket socket;
    const QString name = QFile::decodeName(QByteArray::fromStdString(socketPath));
    // The first instance listens a moment after it took its lock: a start in
    // between tries again for a short while.
    QElapsedTimer since;
    since.start();
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(timeoutMs))
            break;
        // With a timeoutMs of 5000, failed attempts repeat until 2000 ms have passed; with 500,
        // until 500 ms have.
        if (since.elapsed() > std::min(2000, timeoutMs)) {
            *answer = "could not connect: " + socket.errorString().toStdString();
            return false;
        }
        QThread::msleep(50);
    }
    const std::string message = handoff_Encode(records);
    socket.write(message.data(), static_cast<qint64>(message.size()));
    if (!socket.waitForBytesWritten(timeoutMs)) {
        *answer = "could not send: " + socket.errorString().toStdString();
        return false;
    }
    std::string line;
    // The answer may come in pieces, so reading goes on to the newline that Finish appends; a
    // timeout or a closed connection ends it with what has come.
    while (line.find('\n') == std::string::npos) {
        if (!socket.waitForReadyRead(timeoutMs) && socket.bytesAvailable() == 0)
            break;
        line += socket.readAll().toStdString();
    }
    *answer = line.substr(0, line.find('\n'));
    // True means only that an answer came, which may be a refusal, so the caller must look at the
    // text.
    return !answer->empty();
}

// The server side of a file-dialog request: a private local socket, the helper
// process, and the wait that serves the program's paints until the helper has
// answered, failed or run out of time.
#include "modeling/filedialogs/filedlg_server.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "modeling/base/msglog.h"
#include "modeling/filedialogs/filedlg_services.h"
#include "pickerapp/picker_protocol.h"
#include "platform/win/winapp.h"

namespace {

constexpr char kSource[] = "filedialogs/filedlg_server";
// Once the helper has ended, what it sent before is already on its way; this
// long the server goes on reading before it takes the request as failed.
constexpr int kHelperEndGraceMs = 500;
// The longest single wait between two looks at the clock.
constexpr int kWaitSliceMs = 100;

FileDlgLimits& Limits() {
    static FileDlgLimits limits;
    return limits;
}

FileDlgListenHook& ListenHook() {
    static FileDlgListenHook hook;
    return hook;
}

// One request at a time: a request started from inside another's wait (a
// timer, a nested loop) is refused rather than run over the first one's state.
bool g_requestRunning = false;

void LogWarning(const std::string& text) {
    LOGGER_Warning(("File dialog: " + text).c_str(), kSource, __LINE__);
}

// The user's runtime folder when it is a folder of the user's own that
// nobody else may enter, ending with '/'; empty otherwise.
std::string RandomSocketName() {
    QRandomGenerator* random = QRandomGenerator::system();
    char name[64];
    std::snprintf(name, sizeof name, "torvex-filpick-%016llx%016llx",
                  static_cast<unsigned long long>(random->generate64()),
                  static_cast<unsigned long long>(random->generate64()));
    return name;
}

// One request's exchanges with its helper.
class Session {
  public:
    Session(QLocalServer& server, std::string block, const FileDlgLimits& limits)
        : server_(server), block_(std::move(block)), limits_(limits) {}

    // Starts the helper and serves it until it has answered or failed.
    // True when the helper answered; the answer is then in answer().
    bool Run(const std::string& program, const std::string& socketName) {
        QObject::connect(&server_, &QLocalServer::newConnection, &context_, [this] { AcceptPending(); });
        helper_.setProgram(QFile::decodeName(QByteArray::fromStdString(program)));
        helper_.setArguments({QString::fromLatin1(kPickerSocketSwitch),
                              QFile::decodeName(QByteArray::fromStdString(socketName))});
        helper_.setProcessChannelMode(QProcess::ForwardedChannels);
        helper_.setStandardInputFile(QProcess::nullDevice());
        QObject::connect(&helper_, &QProcess::finished, &context_, [this] {
            if (helperEndedAt_ < 0) {
                helperEndedAt_ = clock_.elapsed();
            }
        });
        clock_.start();
        helper_.start();
        if (!helper_.waitForStarted(limits_.connectMs)) {
            Fail("the helper program " + program + " could not be started");
            return false;
        }
        helperPid_ = helper_.processId();
        deadline_ = clock_.elapsed() + limits_.connectMs;
        deadlineReason_ = "the helper did not connect in time";
        while (state_ == State::Running) {
            const qint64 now = clock_.elapsed();
            if (helperEndedAt_ >= 0 && now >= helperEndedAt_ + kHelperEndGraceMs) {
                Fail("the helper ended before its answer");
                break;
            }
            if (deadline_ >= 0 && now >= deadline_) {
                Fail(deadlineReason_);
                break;
            }
            qint64 wait = kWaitSliceMs;
            if (deadline_ >= 0) {
                wait = std::min(wait, deadline_ - now);
            }
            FILEDLG_WaitServingPaints(static_cast<int>(std::max<qint64>(wait, 1)));
        }
        EndHelper();
        return state_ == State::Answered;
    }

    const std::string& answer() const { return answer_; }

  private:
    enum class State { Running, Answered, Failed };

    void Fail(const std::string& reason) {
        if (state_ != State::Running) {
            return;
        }
        state_ = State::Failed;
        LogWarning(reason + "; the request is taken as a cancel");
        if (current_ != nullptr) {
            current_->abort();
            current_ = nullptr;
        }
    }

    // Whether the connection's peer is the helper: the same user, the helper's
    // process. The server's private folder keeps other users out already; this
    // keeps out the user's other processes.
    bool FromHelper(QLocalSocket* socket, ucred* peer) const {
        socklen_t length = sizeof *peer;
        const qintptr fd = socket->socketDescriptor();
        return fd >= 0 && getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, peer, &length) == 0 &&
               peer->uid == geteuid() && peer->pid == helperPid_;
    }

    void AcceptPending() {
        while (server_.hasPendingConnections()) {
            QLocalSocket* socket = server_.nextPendingConnection();
            if (state_ != State::Running) {
                socket->abort();
                continue;
            }
            ucred peer{};
            if (!FromHelper(socket, &peer)) {
                LOGGER_Warning(("File dialog: refused a connection from process " + std::to_string(peer.pid) +
                                " of user " + std::to_string(peer.uid))
                                   .c_str(),
                               kSource, __LINE__);
                socket->abort();
                continue;
            }
            if (current_ != nullptr || exchanges_ >= 2) {
                socket->abort();
                Fail("the helper opened more connections than its two exchanges");
                return;
            }
            current_ = socket;
            received_.clear();
            deadline_ = clock_.elapsed() + limits_.exchangeMs;
            deadlineReason_ = "the helper's message did not arrive in time";
            QObject::connect(socket, &QLocalSocket::readyRead, &context_, [this, socket] { Read(socket); });
            QObject::connect(socket, &QLocalSocket::disconnected, &context_, [this, socket] {
                if (socket == current_) {
                    Read(socket);
                    if (socket == current_) {
                        Fail("the helper closed a connection before its message was complete");
                    }
                }
            });
            Read(socket);
        }
    }

    void Read(QLocalSocket* socket) {
        if (socket != current_ || state_ != State::Running) {
            return;
        }
        received_ += socket->readAll();
        if (received_.size() > static_cast<qsizetype>(kPickerBlockSize)) {
            Fail("the helper sent a message longer than " + std::to_string(kPickerBlockSize) + " bytes");
            return;
        }
        if (received_.size() < static_cast<qsizetype>(kPickerBlockSize)) {
            return;
        }
        const std::string message = received_.toStdString();
        if (exchanges_ == 0 && !FILEDLG_IsFirstMessage(message)) {
            Fail("the helper's first message is not all zero");
            return;
        }
        if (exchanges_ == 1 && !FILEDLG_ReadAnswer(message, &answer_)) {
            Fail("the helper's answer is not an empty text or an absolute path of at most " +
                 std::to_string(kPickerMaxAnswer) + " bytes followed by zero bytes");
            return;
        }
        ++exchanges_;
        // The user's time in the dialog is not bounded; the helper's end is watched instead.
        current_ = nullptr;
        deadline_ = -1;
        socket->write(block_.data(), static_cast<qint64>(block_.size()));
        socket->flush();
        socket->disconnectFromServer();
        if (exchanges_ == 2) {
            state_ = State::Answered;
        }
    }

    // The helper ends by itself after its answer; otherwise, or when it does
    // not end in time, it is ended here.
    void EndHelper() {
        if (state_ == State::Answered) {
            QElapsedTimer waited;
            waited.start();
            while (helper_.state() != QProcess::NotRunning && helperEndedAt_ < 0 &&
                   waited.elapsed() < limits_.exitMs) {
                FILEDLG_WaitServingPaints(kWaitSliceMs);
            }
        }
        if (helper_.state() != QProcess::NotRunning) {
            helper_.kill();
            helper_.waitForFinished(limits_.exitMs);
        }
    }

    QLocalServer& server_;
    const std::string block_;
    const FileDlgLimits limits_;
    QProcess helper_;
    qint64 helperPid_ = 0;
    QElapsedTimer clock_;
    qint64 helperEndedAt_ = -1;
    qint64 deadline_ = -1;
    std::string deadlineReason_;
    State state_ = State::Running;
    QLocalSocket* current_ = nullptr;
    QByteArray received_;
    int exchanges_ = 0;
    std::string answer_;
    // The receiver of every signal connection made here. Destroyed first, so
    // that no signal reaches the session while its members go.
    QObject context_;
};

}  // namespace

FileDlgLimits FILEDLG_SetLimits(const FileDlgLimits& limits) {
    const FileDlgLimits previous = Limits();
    Limits() = limits;
    return previous;
}

FileDlgListenHook FILEDLG_SetListenHook(FileDlgListenHook hook) {
    FileDlgListenHook previous = std::move(ListenHook());
    ListenHook() = std::move(hook);
    return previous;
}

int xGetPath(FileDlgRequest* request, const HWND* owner) {
    if (request == nullptr) {
        return -1;
    }
    if (g_requestRunning) {
        LogWarning("a request was made while another runs; refused");
        return -1;
    }
    if (QCoreApplication::instance() == nullptr) {
        LogWarning("no application object; the dialog cannot be shown");
        return -1;
    }
    std::string block;
    // The helper gets the owner's handle as the 32-bit number it is known by.
    const auto ownerNumber = static_cast<int32_t>(owner != nullptr ? reinterpret_cast<intptr_t>(*owner) : 0);
    if (!FILEDLG_BuildRequestBlock(*request, ownerNumber, &block)) {
        LogWarning("the request does not fit the request block; refused");
        return -1;
    }
    std::string program;
    if (!FILEDLG_FieldText(request->program, &program) || program.empty() || program[0] != '/') {
        LogWarning("the helper program is not named by an absolute path; refused");
        return -1;
    }
    const std::string folder = qwin_PrivateRuntimeFolder();
    if (folder.empty()) {
        LogWarning("the user's runtime folder is missing or open to others; no socket made");
        return -1;
    }
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    const std::string socketName = folder + RandomSocketName();
    if (!server.listen(QFile::decodeName(QByteArray::fromStdString(socketName)))) {
        LogWarning("the socket " + socketName + " could not be made: " + server.errorString().toStdString());
        return -1;
    }
    g_requestRunning = true;
    if (ListenHook()) {
        ListenHook()(socketName);
    }
    Session session(server, std::move(block), Limits());
    const bool answered = session.Run(program, socketName);
    server.close();
    g_requestRunning = false;
    if (!answered) {
        request->answer[0] = '\0';
        return 0;
    }
    const std::string& answer = session.answer();
    std::memcpy(request->answer, answer.c_str(), answer.size() + 1);
    return static_cast<int>(answer.size()) + 1;
}

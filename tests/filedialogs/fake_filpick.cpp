// A misbehaving stand-in for the file-dialog helper. The program starts it in
// place of filpick; the variable FAKE_FILPICK_SCENARIO says how it breaks the
// protocol, FAKE_FILPICK_PIDFILE (when set) receives its process id so that a
// test can check that it was ended. As "intruder" it is a second process of the
// same user that connects to a running request's socket on its own.
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <cstdio>
#include <string>

#include "pickerapp/picker_protocol.h"

namespace {

constexpr int kTimeoutMs = 5000;

bool Connect(QLocalSocket& socket, const QString& server) {
    socket.connectToServer(server);
    return socket.waitForConnected(kTimeoutMs);
}

bool Send(QLocalSocket& socket, const std::string& bytes) {
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kTimeoutMs)) {
            return false;
        }
    }
    return true;
}

// Reads until the block size or the end of the connection; the bytes read.
QByteArray Receive(QLocalSocket& socket) {
    QByteArray received;
    while (received.size() < static_cast<qsizetype>(kPickerBlockSize)) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(kTimeoutMs)) {
            break;
        }
        received += socket.readAll();
    }
    return received + socket.readAll();
}

// One well-behaved exchange on its own connection.
bool Exchange(const QString& server, const std::string& message) {
    QLocalSocket socket;
    if (!Connect(socket, server) || !Send(socket, message)) {
        return false;
    }
    return Receive(socket).size() == static_cast<qsizetype>(kPickerBlockSize);
}

std::string Padded(const std::string& text) {
    std::string message = text;
    message.resize(kPickerBlockSize, '\0');
    return message;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QLatin1String(kPickerSocketSwitch));
    if (at < 0 || at + 1 >= arguments.size()) {
        return 2;
    }
    const QString server = arguments[at + 1];
    const QByteArray scenario = qgetenv("FAKE_FILPICK_SCENARIO");
    const QString pidFile = qEnvironmentVariable("FAKE_FILPICK_PIDFILE");
    if (!pidFile.isEmpty() && scenario != "intruder") {
        QFile file(pidFile);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QByteArray::number(static_cast<qlonglong>(getpid())));
        }
    }
    const std::string zero(kPickerBlockSize, '\0');
    const std::string path = qEnvironmentVariable("FAKE_FILPICK_ANSWER", "/tmp/answer.tx").toStdString();

    if (scenario == "intruder") {
        // Connects first and tells the test so; exit 0 only if it got a reply.
        QLocalSocket socket;
        if (!Connect(socket, server) || !Send(socket, zero)) {
            return 3;
        }
        std::printf("connected\n");
        std::fflush(stdout);
        return Receive(socket).isEmpty() ? 1 : 0;
    }
    if (scenario == "never_connect" || scenario == "stall") {
        QLocalSocket socket;
        if (scenario == "stall" && !Connect(socket, server)) {
            return 3;
        }
        QThread::sleep(60);
        return 0;
    }
    if (scenario == "first_not_zero") {
        return Exchange(server, Padded("x")) ? 0 : 4;
    }
    if (!Exchange(server, zero)) {
        return 4;
    }
    if (scenario == "die_after_1") {
        return 0;
    }
    if (scenario == "third_connection") {
        QLocalSocket second, third;
        Connect(second, server);
        Connect(third, server);
        QThread::sleep(60);
        return 0;
    }
    std::string answer;
    if (scenario == "send_2001") {
        answer = Padded(path) + std::string(1, '\0');
    } else if (scenario == "no_nul") {
        answer = "/" + std::string(kPickerBlockSize - 1, 'a');
    } else if (scenario == "answer_1500") {
        answer = Padded("/" + std::string(1499, 'a'));
    } else if (scenario == "relative") {
        answer = Padded("relative/plate.tx");
    } else if (scenario == "garbage_after_nul") {
        answer = Padded(path);
        answer[kPickerBlockSize - 1] = 'x';
    } else if (scenario == "slow_answer") {
        QThread::msleep(600);
        answer = Padded(path);
    } else {
        return 5;
    }
    return Exchange(server, answer) ? 0 : 4;
}

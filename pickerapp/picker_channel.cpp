// One exchange on a fresh connection, with blocking socket calls: the helper
// has nothing else to do while it waits.
#include "pickerapp/picker_channel.h"

#include <QElapsedTimer>
#include <QLocalSocket>

#include "pickerapp/picker_protocol.h"

bool picker_Exchange(const QString& server, const std::string& message, std::string* reply, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(server);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    if (socket.write(message.data(), static_cast<qint64>(message.size())) !=
        static_cast<qint64>(message.size())) {
        return false;
    }
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs)) {
            return false;
        }
    }
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    while (received.size() < static_cast<qsizetype>(kPickerBlockSize)) {
        const int left = timeoutMs - static_cast<int>(clock.elapsed());
        // waitForReadyRead also ends when the server closes the connection.
        if (socket.bytesAvailable() == 0 && (left <= 0 || !socket.waitForReadyRead(left))) {
            received += socket.readAll();
            break;
        }
        received += socket.readAll();
    }
    socket.abort();
    if (received.size() != static_cast<qsizetype>(kPickerBlockSize)) {
        return false;
    }
    reply->assign(received.constData(), static_cast<std::size_t>(received.size()));
    return true;
}

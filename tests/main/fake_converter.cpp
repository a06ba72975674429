// A stand-in for the outside Parasolid converter in the program's tests. It
// takes the input path, the version code and the format flag as the program
// passes them, "converts" by copying the input's bytes to the file the real
// converter writes beside its input (part.x_t gives part.sat; model.sat gives
// model.x_t with flag 1, model.x_b with 0) and reports busy and done on the
// socket named by TORVEX_CONVERTER_SOCKET. FAKE_CONVERTER_MODE picks a
// misbehaviour: "exit" ends without reporting done, "garbage" writes garbage,
// "none" reports done without writing, "marker" first sends a record of
// another marker, "hang" reports busy and waits until it is stopped. With
// FAKE_CONVERTER_LOG set, its arguments are appended there as one line, and
// each answer of the program as "answer " and the line.
#include <QCoreApplication>
#include <QLocalSocket>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "modeling/windows/winhandoff.h"

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

void Log(const std::string& line) {
    if (const std::string log = Env("FAKE_CONVERTER_LOG"); !log.empty())
        std::ofstream(log, std::ios::app) << line << "\n";
}

// Sends one record and waits for the program's answer line.
void Report(const char* marker, const std::string& text) {
    WinHandOff record;
    std::strncpy(record.folder, marker, sizeof record.folder - 1);
    std::strncpy(record.name, text.c_str(), sizeof record.name - 1);
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(Env("TORVEX_CONVERTER_SOCKET")));
    if (!socket.waitForConnected(5000))
        return;
    const std::string message = handoff_Encode({record});
    socket.write(message.data(), static_cast<qint64>(message.size()));
    socket.waitForBytesWritten(5000);
    if (socket.waitForReadyRead(5000))
        Log("answer " + socket.readLine().trimmed().toStdString());
}

std::string OutputOf(const std::string& input, const std::string& flag) {
    const std::size_t dot = input.rfind('.');
    const std::string stem = dot == std::string::npos ? input : input.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : input.substr(dot + 1);
    if (extension == "sat")
        return stem + (flag == "1" ? ".x_t" : ".x_b");
    return stem + ".sat";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const std::string input = argv[1], code = argv[2], flag = argv[3];
    Log(input + " " + code + " " + flag);
    const std::string mode = Env("FAKE_CONVERTER_MODE");
    Report(WIN_CONVERTER_BUSY, "converting " + code);
    if (mode == "exit")
        return 0;
    if (mode == "hang") {
        for (;;)
            QThread::sleep(1);
    }
    if (mode == "marker")
        Report("@@SOMETHING_ELSE@@", input);
    if (mode == "garbage") {
        std::ofstream(OutputOf(input, flag), std::ios::binary) << "garbage, not a model\n";
    } else if (mode != "none") {
        std::ifstream in(input, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        std::ofstream(OutputOf(input, flag), std::ios::binary) << bytes;
    }
    Report(WIN_CONVERTER_DONE, "");
    return 0;
}

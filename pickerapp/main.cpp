// filpick: shows one open or save dialog on Torvex's behalf and ends.
//
// Torvex starts it with the name of a local socket that only Torvex's user
// can reach. The helper fetches the request (exchange 1), shows the dialog and
// sends the chosen path back (exchange 2). Anything unexpected ends it at once:
// Torvex reads the missing answer as a cancel.
#include <QApplication>
#include <QFileDialog>
#include <string>

#include "pickerapp/picker_channel.h"
#include "pickerapp/picker_dialog.h"
#include "pickerapp/picker_protocol.h"
#include "pickerapp/picker_request.h"

namespace {

// How long one step of an exchange may take before the helper gives up.
constexpr int kExchangeTimeoutMs = 30000;

enum ExitCode { kDone = 0, kNoSocket = 2, kNoRequest = 3, kNoDelivery = 4, kNoReport = 5 };

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("FilpickDialog"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.00"));

    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QLatin1String(kPickerSocketSwitch));
    if (at < 0 || at + 1 >= arguments.size() || arguments[at + 1].isEmpty()) {
        return kNoSocket;
    }
    const QString server = arguments[at + 1];

    std::string block;
    PickerRequest request;
    if (!picker_Exchange(server, std::string(kPickerBlockSize, '\0'), &block, kExchangeTimeoutMs) ||
        !picker_ParseRequest(block, &request)) {
        return kNoRequest;
    }

    QFileDialog dialog;
    picker_SetUpDialog(dialog, request);

    std::string answer;
    if (qEnvironmentVariableIsSet(kPickerAnswerVariable)) {
        const QByteArray scripted = qgetenv(kPickerAnswerVariable);
        answer.assign(scripted.constData(), static_cast<std::size_t>(scripted.size()));
        const QString report = qEnvironmentVariable(kPickerReportVariable);
        if (!report.isEmpty() && !picker_WriteReport(dialog, report)) {
            return kNoReport;
        }
    } else {
        answer = picker_RunDialog(dialog);
    }

    std::string ignored;
    if (!picker_Exchange(server, picker_AnswerMessage(answer), &ignored, kExchangeTimeoutMs)) {
        return kNoDelivery;
    }
    return kDone;
}

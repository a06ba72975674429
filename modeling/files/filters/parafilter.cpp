// The Parasolid filter: its export page, the conversions through the outside
// converter and the converter's report channel.
#include "modeling/files/filters/parafilter.h"

#include <strings.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "modeling/acis/documents/sat.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/filedialogs/winfutls.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/filters/filter_merge.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/files/filters/satfilter.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/msgbox/progress.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winhandoff.h"
#include "platform/filesys/tempbeside.h"
#include "platform/win/winconst.h"
#include "platform/win/winmessages.h"

namespace {

// Imports and exports through an outside converter process, with a SAT file as the step between it
// and the model. Import has the converter write the SAT file beside the source and reads that;
// Export writes the SAT file into a temporary folder, has it converted there and writes the result
// to the target. Both go through PARA_LaunchConverter, which opens a report socket, starts the
// process and handles events until the converter is finished or cancelled. The reports reach that
// wait through g_conversion, which has room for one conversion.
constexpr const char* kSource = "ParasolidFilter";
constexpr int16_t kLowerBy = 250;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kGroupStart = 0x20000000;
constexpr const char* kKeyFlavorExport = "FlavorExport";
constexpr const char* kKeyExportFormat = "ExportFormat";
constexpr const char* kKeyConverter = "ParasolidConverter";
// The converter's code of the import: Parasolid 11.1.
constexpr int32_t kImportVersionIndex = 8;
// The SAT version the converter is handed: the table's 6.0.
constexpr int32_t kSatVersionIndex = 8;
// How long a converter that reported done may take to end before it is stopped.
constexpr int kGraceMs = 3000;
constexpr int kStopMs = 1000;

// The position in this table is the row of the page's list, the number stored as FlavorExport and
// the code given to the converter on export: 0 is 7.0, 8 is 11.1 and 9 is 12.0. Reordering the
// table would change the meaning of stored options.
constexpr const char* kVersions[PARA_VERSION_COUNT] = {"7.0",  "7.1",  "8.0",  "9.0",  "9.1",
                                                       "10.0", "10.1", "11.0", "11.1", "12.0"};

bool InTable(int32_t index) {
    return index >= 0 && index < PARA_VERSION_COUNT;
}

void Tell(uint32_t id, const char* fallback, const std::string& detail = std::string()) {
    std::string text = DOC_Text(id, fallback);
    if (!detail.empty())
        text += " " + detail;
    DOC_Services().messageBox(text, DOC_Text(PARA_STR_TITLE, "Parasolid"));
}

// The state of the one conversion that may run.
struct Conversion {
    // Points to the dialog on the stack of PARA_LaunchConverter and is not owned. Being set means
    // that a conversion is running, so it must be cleared before that function returns.
    kelProgressDlgC* progress = nullptr;
    // Set by a done report, not by the end of the process, so a converter that ends without
    // reporting counts as failed.
    bool done = false;
};
Conversion g_conversion;

// Lets the wait's event getter return after a change it cannot see: an
// empty message of no window, which the getter takes and nothing handles.
void WakeWait() {
    // Once the conversion is over no wait is left to wake, and a late signal posts nothing.
    if (g_conversion.progress != nullptr)
        PostMessage(nullptr, WM_NULL, 0, 0);
}

// The text of a field up to its NUL; false when the field holds none.
template <size_t N>
bool FieldText(const char (&field)[N], std::string* text) {
    // The search is bounded by the field's size because the bytes come from another process: a
    // field of 4 bytes that holds four letters and no NUL gives false.
    const void* end = std::memchr(field, '\0', N);
    if (end == nullptr)
        return false;
    text->assign(field, static_cast<const char*>(end));
    return true;
}

// The reason a converter record is refused; empty when it is a report.
std::string CheckReport(const WinHandOff& record) {
    std::string marker, text;
    // Both fields are tested here because Deliver and the handlers read them as C strings, which
    // needs the NUL.
    if (!FieldText(record.folder, &marker) || !FieldText(record.name, &text))
        return "unterminated field";
    if (marker != WIN_CONVERTER_BUSY && marker != WIN_CONVERTER_DONE)
        return "not a converter report";
    return std::string();
}

// Hands an accepted report to the frame as the hand-off message; without a
// frame (no main window yet) straight to the handlers.
void Deliver(const WinHandOff& record) {
    if (win_PostHandOff(record.folder, record.name, WIN_HANDOFF_FROM_CONVERTER))
        return;
    // CheckReport has let just two markers through, so a record that is not done is busy.
    if (std::strcmp(record.folder, WIN_CONVERTER_DONE) == 0)
        PARA_OnConverterDone(record.name);
    else
        PARA_OnConverterBusy(record.name);
}

// The converter's report socket for one conversion: in a folder of its own
// that only this user can enter, the socket itself open to this user only.
// Each connection sends framed records and gets one line back: "ok", or
// "refused: " and the reason; a refused message is logged and delivers nothing.
class ReportChannel {
  public:
    bool Open() {
        if (!folder_.isValid())
            return false;
        // The access option takes effect when listening starts, so it has to be set before listen.
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        QObject::connect(&server_, &QLocalServer::newConnection, [this]() { Accept(); });
        return server_.listen(folder_.filePath("converter.socket"));
    }
    QString Path() const { return server_.fullServerName(); }

  private:
    struct Peer {
        QLocalSocket* socket;
        // Bytes received but not handled yet. A message may arrive in pieces, and the start of one
        // waits here for its rest.
        std::string data;
    };
    void Accept() {
        // More than one connection may be waiting when the signal is handled, so the queue is
        // emptied.
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            // The read handler shares ownership of the peer, so the buffer lasts as long as the
            // socket's connection to that handler.
            auto peer = std::make_shared<Peer>(Peer{socket, {}});
            // deleteLater leaves the deletion to the event loop, since the socket is still sending
            // its signal at this point.
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [peer]() { Read(*peer); });
        }
    }
    static void Read(Peer& peer) {
        peer.data += peer.socket->readAll().toStdString();
        // One read may bring part of a message or several at once. Each complete message is
        // handled in turn, and the function returns to wait when the header or the records are
        // still short.
        for (;;) {
            size_t expected = 0;
            std::string reason;
            if (!handoff_ReadHeader(peer.data, &expected, &reason))
                return;
            // After a bad header there is no telling where the next message starts, so the
            // connection is closed. A bad record costs its own message alone, because the length
            // is known.
            if (!reason.empty()) {
                Answer(peer, reason);
                peer.socket->disconnectFromServer();
                return;
            }
            if (peer.data.size() < expected)
                return;
            // The expected length includes the header: the header plus two records gives a vector
            // of 2.
            std::vector<WinHandOff> records((expected - HANDOFF_HEADER_SIZE) / sizeof(WinHandOff));
            // The records are all checked before the first is delivered, so a bad second record
            // also holds back a good first one. The reason counts from 1 and would then begin with
            // "record 2: ".
            for (size_t i = 0; i < records.size() && reason.empty(); ++i) {
                // Copied out rather than read in place, because the position in the buffer need
                // not be aligned for the record type.
                std::memcpy(&records[i], peer.data.data() + HANDOFF_HEADER_SIZE + i * sizeof(WinHandOff),
                            sizeof(WinHandOff));
                if (const std::string why = CheckReport(records[i]); !why.empty())
                    reason = "record " + std::to_string(i + 1) + ": " + why;
            }
            // A refused message is removed too; otherwise the loop would meet it again and not
            // reach the one behind it.
            peer.data.erase(0, expected);
            if (reason.empty())
                for (const WinHandOff& record : records)
                    Deliver(record);
            Answer(peer, reason);
        }
    }
    static void Answer(Peer& peer, const std::string& reason) {
        if (!reason.empty())
            LOGGER_Warning(("Converter report refused: " + reason).c_str(), kSource, __LINE__);
        peer.socket->write(reason.empty() ? "ok\n" : ("refused: " + reason + "\n").c_str());
        peer.socket->flush();
    }

    // Declared before the server so that it is destroyed after it: the socket is closed before its
    // folder is removed.
    QTemporaryDir folder_;
    QLocalServer server_;
};

// The modification time of a file; -1 when there is none.
long long ModifiedAt(const std::string& path) {
    struct stat st {};
    // A folder or device of that name counts as no file.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    // Seconds and nanoseconds in one number: 2 s and 5 ns give 2000000005. Whole seconds would
    // hide a rewrite within the same second from Import's comparison.
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

bool ReadWhole(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), {});
    // An empty file reads as a success with no bytes, so Export tests for that itself.
    return !in.bad();
}

}  // namespace

const char* para_VersionText(int32_t index) {
    return InTable(index) ? kVersions[index] : nullptr;
}

std::string para_ReplaceExtension(const std::string& path, const char* extension) {
    // A dot in a folder's name must not count: "/a.b/part" has its last dot before the name starts
    // and becomes "/a.b/part.sat", while "/a/part.x_t" becomes "/a/part.sat".
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // A leading dot starts a hidden file's name, not its extension.
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    return (hasExtension ? path.substr(0, dot) : path) + "." + extension;
}

void PARA_OnConverterBusy(const char* text) {
    // A report that arrives when no conversion is running finds no dialog and is dropped.
    if (g_conversion.progress != nullptr && text != nullptr)
        g_conversion.progress->SetLabel1(text, 0);
}

void PARA_OnConverterDone(const char* text) {
    if (g_conversion.progress == nullptr)
        return;
    if (text != nullptr)
        g_conversion.progress->SetLabel1(text, 0);
    // Set before the wait is woken, because the loop looks at this flag as soon as its event
    // getter returns.
    g_conversion.done = true;
    WakeWait();
}

kelProgressDlgC* PARA_ConverterProgressDialog() {
    return g_conversion.progress;
}

// Runs the converter on the input and handles events while it waits, so that the cancel button and
// the report socket keep working. Done needs a done report. Failed has already been explained to
// the user by a message, so callers need not add one; Cancelled shows none.
ParaConversion PARA_LaunchConverter(const std::string& command, const std::string& input,
                                    int32_t versionIndex, bool textFormat) {
    // The command may carry arguments of its own, with quotes around blanks: tool "a b" gives the
    // program tool and the argument a b. These go ahead of the ones made for the input.
    const QStringList words = QProcess::splitCommand(QString::fromStdString(command));
    // Events are handled during the wait, so a second conversion can be asked for while one is
    // running. It is refused here, before it could replace the state the first one waits on.
    if (words.isEmpty() || g_conversion.progress != nullptr) {
        Tell(PARA_STR_NOT_STARTED, "The Parasolid converter could not be started:", command);
        return ParaConversion::Failed;
    }
    ReportChannel channel;
    if (!channel.Open()) {
        Tell(PARA_STR_NOT_STARTED,
             "The Parasolid converter could not be started:", "no report socket could be opened");
        return ParaConversion::Failed;
    }
    QStringList arguments = words.mid(1);
    for (const std::string& argument : win_ZiziVedArguments(input, versionIndex, textFormat))
        arguments << QFile::decodeName(QByteArray::fromStdString(argument));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Tells the converter where to send its reports; the channel must be listening by now, since
    // its path is known only then.
    environment.insert(PARA_SOCKET_VARIABLE, channel.Path());
    process.setProcessEnvironment(environment);
    // Files the converter names without a folder land beside the input, which is where Import and
    // Export look for the result.
    process.setWorkingDirectory(
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(input))).absolutePath());
    process.setProgram(words.front());
    process.setArguments(arguments);
    // A converter that reads its input gets an end of file at once instead of waiting for typing.
    process.setStandardInputFile(QProcess::nullDevice());

    kelProgressDlgC progress(PROGRESS_CANCEL, 0, 0);
    progress.DoModal();
    progress.SetLabel1(DOC_Text(PARA_STR_CONVERTING, "Converting the Parasolid file...").c_str(), 1);
    // Set before the process starts, so that even the first report finds the dialog.
    g_conversion = Conversion{&progress, false};

    bool exited = false, graceOver = false;
    QObject::connect(&process, &QProcess::finished, [&exited]() {
        exited = true;
        WakeWait();
    });
    QTimer grace;
    grace.setSingleShot(true);
    QObject::connect(&grace, &QTimer::timeout, [&graceOver]() {
        graceOver = true;
        WakeWait();
    });
    process.start();
    const bool started = process.waitForStarted();
    ParaConversion outcome = ParaConversion::Failed;
    // A process that did not start sends no finished signal, so the loop is skipped altogether.
    while (started) {
        // Tested first, so a cancel also wins over a done report while the converter is still
        // being given time to end.
        if (progress.IsCancelled()) {
            outcome = ParaConversion::Cancelled;
            break;
        }
        if (g_conversion.done) {
            // The output is complete once done is reported; the converter gets
            // a moment to end on its own.
            outcome = ParaConversion::Done;
            if (exited || graceOver)
                break;
            // Started once; restarting it on each event would keep pushing the limit of 3000 ms
            // away.
            if (!grace.isActive())
                grace.start(kGraceMs);
        } else if (exited) {
            // Ended without a done report: the outcome stays Failed, whatever the exit code was.
            break;
        }
        // The conditions above are looked at again after each event, so code that changes one of
        // them must also wake this wait.
        win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_WAIT);
    }
    // Cleared before the process is stopped, so the finished signal raised by the waits below
    // posts no message to a wait that is over.
    g_conversion = Conversion{};
    progress.Close();
    if (process.state() != QProcess::NotRunning) {
        // Reached after a cancel or when the time to end has run out. The converter is first asked
        // to stop, killed if it is still there after 1000 ms, and then waited for so that the
        // process object is not destroyed while it runs.
        process.terminate();
        if (!process.waitForFinished(kStopMs))
            process.kill();
        process.waitForFinished(kStopMs);
    }
    // A failed start leaves the outcome at Failed too, so it has to be tested first to give the
    // message that fits.
    if (!started)
        Tell(PARA_STR_NOT_STARTED, "The Parasolid converter could not be started:",
             words.front().toStdString() + ": " + process.errorString().toStdString());
    else if (outcome == ParaConversion::Failed)
        Tell(PARA_STR_UNFINISHED, "The Parasolid converter ended without finishing the conversion");
    return outcome;
}

kelPARAFilterC::kelPARAFilterC(kelDialog* owner, int32_t lower, kelCtlPage* page, const char* name)
    : kelFileFilterC(owner, PARA_FILTER_TYPE_TEXT, name, "x_t", 1, 1, 0),
      optionPage(page),
      lowerOptions(lower) {}

std::string kelPARAFilterC::ConverterCommand() const {
    IniFile ini(ownerDialog != nullptr ? OptionsFile() : FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS),
                false);
    return ini.GetText(SectionName().c_str(), kKeyConverter, "");
}

bool kelPARAFilterC::Converter(std::string* command) const {
    *command = ConverterCommand();
    // Split as the launch will split it, so that a command of blanks alone also counts as not
    // configured.
    if (QProcess::splitCommand(QString::fromStdString(*command)).isEmpty()) {
        Tell(PARA_STR_NO_CONVERTER, "No Parasolid converter is configured");
        return false;
    }
    return true;
}

int16_t kelPARAFilterC::Import(const FileSpec* given) {
    FileSpec spec;
    if (!filter_FileToRead(given, PARA_FILE_REQUEST_TYPE, &spec))
        return 0;
    std::string command;
    if (!Converter(&command))
        return 0;
    const std::string path = spec.FullPath();
    const std::string sat = para_ReplaceExtension(path, "sat");
    // The conversion is handed over as a function that answers 1 only after the SAT file has been
    // read into the model; a cancelled or failed conversion answers 0.
    return filter_MergeImport(&spec, scopeFlag, [&]() -> int16_t {
        // A SAT file of that name from before counts only when the converter rewrote it.
        const long long before = ModifiedAt(sat);
        if (PARA_LaunchConverter(command, path, kImportVersionIndex, true) != ParaConversion::Done)
            return 0;
        const long long after = ModifiedAt(sat);
        // No file afterwards gives -1. If there was none before, the earlier time is -1 and a real
        // time differs from it, so a new file passes.
        if (after < 0 || after == before) {
            Tell(PARA_STR_NO_OUTPUT, "The Parasolid converter wrote no file:", sat);
            return 0;
        }
        if (!GEI_ImportSatFile(sat.c_str(), true)) {
            Tell(PARA_STR_UNREADABLE, "The converted file could not be read:", sat);
            return 0;
        }
        return 1;
    });
}

int16_t kelPARAFilterC::Export(const FileSpec& spec) {
    std::string command;
    if (!Converter(&command))
        return 0;
    // The folder and its files are removed when Export returns, on each path, so the result must
    // be read and written out before that.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 0;
    // The SAT half goes through the SAT filter's writer, in the version the converter reads.
    const std::string stem = para_ReplaceExtension(spec.name.empty() ? "part" : spec.name, "sat");
    FileSpec sat;
    sat.SetPath(folder.filePath(QFile::decodeName(QByteArray::fromStdString(stem))).toStdString());
    kelSATFilterC writer(nullptr, nullptr, "*.SAT");
    writer.FlavorExport = kSatVersionIndex;
    // The selection is applied while the SAT file is written; the converter is handed no scope.
    writer.scopeFlag = scopeFlag;
    if (writer.Export(sat) != 1)
        return 0;
    const char* extension = TextFormat != 0 ? "x_t" : "x_b";
    if (PARA_LaunchConverter(command, sat.FullPath(), FlavorExport, TextFormat != 0) != ParaConversion::Done)
        return 0;
    const std::string output = para_ReplaceExtension(sat.FullPath(), extension);
    std::string bytes;
    // A done report is not enough: the file must exist and hold bytes. The target is not touched
    // before this test, so a failed conversion leaves an earlier file there as it was.
    if (ModifiedAt(output) < 0 || !ReadWhole(output, &bytes) || bytes.empty()) {
        Tell(PARA_STR_NO_OUTPUT, "The Parasolid converter wrote no file:", output);
        return 0;
    }
    // The extension follows the chosen format, not the given name: "/a/b.x_t" in the binary format
    // is written as "/a/b.x_b".
    const std::string target = para_ReplaceExtension(spec.FullPath(), extension);
    if (!FILE_WriteReplacing(target, bytes)) {
        Tell(PARA_STR_NOT_MOVED, "The converted file could not be moved to:", target);
        return 0;
    }
    return 1;
}

bool kelPARAFilterC::TakesExtension(const std::string& extension) const {
    // Both extensions are taken whichever format is chosen, and in either letter case.
    return strcasecmp(extension.c_str(), "x_t") == 0 || strcasecmp(extension.c_str(), "x_b") == 0;
}

int16_t kelPARAFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if ((ownerDialog == nullptr && optionPage == nullptr) || forImport != 0 || ownerDialog == nullptr)
        return 0;
    // The controls are built and the options loaded on the first showing; later ones show the
    // fields as they are now.
    if (versionList_ == nullptr) {
        kelDialog* d = ownerDialog;
        const int16_t y = lowerOptions != 0 ? kLowerBy : 0;
        // Adding to an int16_t gives an int, hence the cast: 69 becomes 319 when the controls are
        // lowered and stays 69 otherwise.
        auto down = [y](int v) { return static_cast<int16_t>(v + y); };
        const FilterListFrame frame =
            filter_MakeListFrame(d, optionPage, PARA_ID_VERSION, PARA_STR_VERSION, "Parasolid version", y);
        versionGroup_ = frame.group;
        versionList_ = frame.list;
        for (const char* version : kVersions)
            versionList_->AddString(version);
        formatGroup_ =
            filter_MakeGroup(d, optionPage, PARA_STR_FORMAT, "Format", 157, down(69), 280, down(123));
        textButton_ =
            filter_Place(d, optionPage,
                         new kelRadioBtnControl(d, PARA_ID_TEXT, kTabStop | kGroupStart, "Ascii (.x_t)",
                                                filter_UnitRect(162, down(83), 254, down(100))));
        binaryButton_ = filter_Place(d, optionPage,
                                     new kelRadioBtnControl(d, PARA_ID_BINARY, kTabStop, "Binary (.x_b)",
                                                            filter_UnitRect(162, down(103), 254, down(120))));
        LoadOptions();
    }
    filter_ShowControls({versionGroup_, versionList_, formatGroup_, textButton_, binaryButton_}, 1);
    // A stored number outside the table passes -1 instead of a row. As long as no row is selected,
    // OK leaves FlavorExport unchanged.
    versionList_->SetCurSel(InTable(FlavorExport) ? FlavorExport : -1);
    textButton_->SetCheck(TextFormat != 0);
    binaryButton_->SetCheck(TextFormat == 0);
    return 1;
}

int16_t kelPARAFilterC::HideOptions() {
    if (ownerDialog == nullptr && optionPage == nullptr)
        return 0;
    // Works before the page was built as well, since filter_ShowControls passes over null
    // controls.
    filter_ShowControls({versionGroup_, versionList_, formatGroup_, textButton_, binaryButton_}, 0);
    return 1;
}

void kelPARAFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr || !HasOptions() || textButton_ == nullptr)
        return;
    if (kel_ButtonPushed(event, controlId, FILTER_ID_OK)) {
        TextFormat = textButton_->IsChecked() ? 1 : 0;
        // The type code has to follow the format; ReadOptions sets the pair in the same way after
        // loading.
        typeCode = TextFormat != 0 ? PARA_FILTER_TYPE_TEXT : PARA_FILTER_TYPE_BINARY;
        if (const int32_t index = filter_SelectedIndex(versionList_); index >= 0)
            FlavorExport = index;
    } else if ((controlId == PARA_ID_TEXT || controlId == PARA_ID_BINARY) &&
               event->code == KEL_RADIO_CLICKED) {
        TextFormat = textButton_->IsChecked() ? 1 : 0;
    }
}

void kelPARAFilterC::SaveOptions() {
    if (!HasOptions())
        return;
    IniFile ini(OptionsFile(), true);
    ini.WriteUINT32(SectionName().c_str(), kKeyFlavorExport, static_cast<uint32_t>(FlavorExport));
    ini.WriteBool(SectionName().c_str(), kKeyExportFormat, TextFormat != 0);
}

void kelPARAFilterC::LoadOptions() {
    if (!HasOptions())
        return;
    IniFile ini(OptionsFile(), true);
    ReadOptions(ini);
}

void kelPARAFilterC::LoadAllOptions() {
    // Reads the common dialog settings instead of the owner's file, so the options can also be
    // loaded for a filter without a dialog.
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), false);
    ReadOptions(ini);
}

void kelPARAFilterC::ReadOptions(IniFile& ini) {
    // Missing keys give the default version and the text format. The version's range is not tested
    // here; ShowOptions does that before selecting a row.
    FlavorExport = static_cast<int32_t>(ini.GetUINT32(SectionName().c_str(), kKeyFlavorExport,
                                                      static_cast<uint32_t>(PARA_STORED_VERSION_DEFAULT)));
    TextFormat = ini.GetBool(SectionName().c_str(), kKeyExportFormat, true) ? 1 : 0;
    typeCode = TextFormat != 0 ? PARA_FILTER_TYPE_TEXT : PARA_FILTER_TYPE_BINARY;
}

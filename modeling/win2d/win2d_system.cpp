// System services: view names, the system description, documents, web pages
// and help, free memory, and the masked bevel button.
#include "modeling/win2d/win2d_system.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QSysInfo>
#include <QUrl>
#include <algorithm>
#include <fstream>
#include <memory>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_raster_qt.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winwindow.h"

namespace {

constexpr short kWebSettingsFile = 26;  // "Web.ini"
constexpr int kBevelCanvas = 150;

ShellLauncher* gLauncher = nullptr;

QString Q(const std::string& s) {
    return QString::fromLocal8Bit(s.c_str());
}

QUrl UrlOf(const std::string& target) {
    const QString t = Q(target);
    if (t.contains(QStringLiteral("://")))
        return QUrl(t);
    return QUrl::fromLocalFile(t);
}

// Two figures of /proc/meminfo in bytes: total and available; false when unreadable.
bool ReadMemInfo(uint64_t* total, uint64_t* available) {
    std::ifstream in("/proc/meminfo");
    if (!in)
        return false;
    bool haveTotal = false, haveAvailable = false;
    std::string key;
    uint64_t kib = 0;
    std::string unit;
    while (in >> key >> kib) {
        std::getline(in, unit);
        if (key == "MemTotal:") {
            *total = kib * 1024;
            haveTotal = true;
        } else if (key == "MemAvailable:") {
            *available = kib * 1024;
            haveAvailable = true;
        }
    }
    return haveTotal && haveAvailable;
}

std::string ProcessorName() {
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == QLatin1String("x86_64"))
        return "AMD   x8664";
    if (arch == QLatin1String("ia64"))
        return "Intel IA64";
    if (arch == QLatin1String("i386"))
        return "Intel 386";
    return std::string();
}

// A child QProcess: its state is asked without an event loop (a zero wait
// lets the process object see an end that has happened).
class QtWatchedProcess : public WatchedProcess {
  public:
    explicit QtWatchedProcess(std::unique_ptr<QProcess> process) : process_(std::move(process)) {}
    ~QtWatchedProcess() override { Stop(); }
    bool Running() override {
        if (process_->state() == QProcess::NotRunning)
            return false;
        process_->waitForFinished(0);
        return process_->state() != QProcess::NotRunning;
    }
    void Stop() override {
        if (process_->state() == QProcess::NotRunning)
            return;
        process_->terminate();
        if (!process_->waitForFinished(500)) {
            process_->kill();
            process_->waitForFinished(500);
        }
    }

  private:
    std::unique_ptr<QProcess> process_;
};

}  // namespace

// ---- launching ---------------------------------------------------------------------

bool ShellLauncher::Open(const std::string& verb, const std::string& target) {
    if (verb != "open" || target.empty())
        return false;
    return QDesktopServices::openUrl(UrlOf(target));
}

bool ShellLauncher::Start(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList args;
    for (const std::string& a : arguments)
        args << Q(a);
    return QProcess::startDetached(Q(program), args);
}

std::unique_ptr<WatchedProcess> ShellLauncher::StartWatched(const std::string& commandLine,
                                                            const std::vector<std::string>& arguments) {
    QStringList words = QProcess::splitCommand(Q(commandLine));
    if (words.isEmpty())
        return nullptr;
    const QString program = words.takeFirst();
    for (const std::string& a : arguments)
        words << Q(a);
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, words);
    if (!process->waitForStarted(5000))
        return nullptr;
    return std::make_unique<QtWatchedProcess>(std::move(process));
}

ShellLauncher& win_Launcher() {
    static ShellLauncher desktop;
    return gLauncher != nullptr ? *gLauncher : desktop;
}

void win_SetLauncher(ShellLauncher* launcher) {
    gLauncher = launcher;
}

// ---- services ----------------------------------------------------------------------

void win_SetFrameTitle(const char* text) {
    const HWND frame = win_FrameWindow();
    if (frame != nullptr && text != nullptr)
        SetWindowText(frame, text);
}

int16_t win_NextViewName(std::string* name) {
    static int32_t counter = 1;
    if (name != nullptr)
        *name = "UserView" + std::to_string(counter);
    ++counter;
    return 1;
}

int16_t win_DescribeSystem(SystemDescription* record) {
    if (record == nullptr)
        return 1;
    record->os = (QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelVersion()).toStdString();
    const std::string processor = ProcessorName();
    if (!processor.empty())
        record->processor = processor;
    uint64_t total = 0, available = 0;
    if (ReadMemInfo(&total, &available)) {
        record->totalMemory = std::to_string(total >> 20);
        record->availMemory = std::to_string(available >> 20);
    }
    return 1;
}

int16_t win_GetWindowsVersion() {
    return 0;
}

bool win_OpenDocument(const std::string& file) {
    return win_Launcher().Open("open", file);
}

bool win_ShellOpen(const std::string& file, const char* parameters) {
    if (parameters == nullptr || parameters[0] == '\0')
        return win_Launcher().Open("open", file);
    std::vector<std::string> arguments;
    for (const QString& a : QProcess::splitCommand(QString::fromLocal8Bit(parameters)))
        arguments.push_back(a.toLocal8Bit().toStdString());
    return win_Launcher().Start(file, arguments);
}

bool win_OpenWebPage(const std::string& target) {
    if (target.empty())
        return false;
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, kWebSettingsFile), false);
    std::string verb = "open";
    if (target.find("http://") == std::string::npos) {
        char text[65] = {};
        ini.GetString("settings", "ShellCmd", "open", text, sizeof text);
        verb = text;
    }
    char browser[257] = {};
    ini.GetString("settings", "browser", "", browser, sizeof browser);
    if (browser[0] != '\0')
        return win_Launcher().Start(browser, {target});
    return win_Launcher().Open(verb, target);
}

bool win_ShowHelp(const std::string& path, bool) {
    if (path.empty())
        return false;
    return win_Launcher().Open("open", path);
}

uint64_t win_GetFreeMemory(uint64_t* physical) {
    uint64_t total = 0, available = 0;
    if (!ReadMemInfo(&total, &available))
        available = 0;
    if (physical != nullptr)
        *physical = available;
    return available;
}

int16_t win_CompactMemory() {
    return 0;
}

void win_MenuItemNoOp(int16_t, int16_t) {}

void win_BlitBevelButton(int16_t x, int16_t y, int16_t right, int16_t bottom, int16_t style) {
    Win2dDC* port = win2d_GetCurrentDC();
    if (port == nullptr || !port->CanDraw())
        return;
    const int width = right - x;
    const int height = bottom - y;
    QImage canvas(kBevelCanvas, kBevelCanvas, QImage::Format_ARGB32);
    canvas.fill(0xFFFFFFFFu);
    Win2dImageDC memory(&canvas);
    memory.pen = Win2dPen{PS_NULL, 0, 0};
    {
        win2d_PortGuard guard(&memory);
        win2d_Services().DrawBevelButton(0, 0, width, height, style);
    }
    win2d_SetPen(PS_SOLID, 0, WIN2D_PALETTE_RELATIVE);
    if (!port->CanDraw())
        return;
    win2d_raster::Shown shown(port);
    // And the picture onto the port: white leaves the port's pixels, darker
    // pixels darken them.
    const int w = std::min(width, kBevelCanvas);
    const int h = std::min(height, kBevelCanvas);
    for (int j = 0; j < h; ++j) {
        const int py = y + j;
        if (py < 0 || py >= port->Height())
            continue;
        uint32_t* row = port->Row(py);
        const auto* src = reinterpret_cast<const uint32_t*>(canvas.constScanLine(j));
        for (int i = 0; i < w; ++i) {
            const int px = x + i;
            if (px >= 0 && px < port->Width())
                row[px] &= src[i] | 0xFF000000u;
        }
    }
}

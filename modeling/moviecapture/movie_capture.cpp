// Screen movie capture (see movie_capture.h).
#include "modeling/moviecapture/movie_capture.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/journal/journal_file.h"
#include "modeling/moviecapture/movie_writer.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winwindow.h"

namespace {

// Records a screen area as a movie, one frame per firing of a timer. A start asks the services for
// the area, opens the movie through the installed writer and arms the timer; each firing grabs the
// area and hands the image to the writer, and a stop disarms the timer and finishes the movie. The
// capture state, the writer, the services and the timer are shared by the functions here, and the
// timer has to be created before a start does anything.
MovieWriter* gWriter = nullptr;
MovieCaptureServices gDefaultServices;
MovieCaptureServices* gServices = nullptr;
std::unique_ptr<QTFrameTimer> gTimer;

struct CaptureState {
    bool capturing = false;
    int32_t area = MOVIE_AREA_DRAWING;
    int32_t frameRate = 1;
};
CaptureState gCapture;

HWND CurrentDrawingWindow() {
    return globals ? win_TableWindow(globals->CurDrawWindow) : nullptr;
}

void EnableRows(bool capturing) {
    WinServices& s = win_Services();
    s.EnableMainMenuItem(MOVIE_MENU, MOVIE_ITEM_START, !capturing);
    s.EnableMainMenuItem(MOVIE_MENU, MOVIE_ITEM_STOP, capturing);
    s.EnableMainMenuItem(MOVIE_MENU, MOVIE_ITEM_OPEN, !capturing);
}

}  // namespace

MovieWriter* movie_Writer() {
    return gWriter;
}

void movie_SetWriter(MovieWriter* writer) {
    gWriter = writer;
}

bool movie_IsAvailable() {
    return gWriter != nullptr;
}

bool MovieCaptureServices::ChooseMovie(FileSpec* spec) {
    return spec != nullptr && win_OpenFileRequest(spec, MOVIE_FILE_TYPE) != 0;
}

MovieCaptureServices& movie_Services() {
    return gServices ? *gServices : gDefaultServices;
}

void movie_SetServices(MovieCaptureServices* services) {
    gServices = services;
}

int32_t QTFrameTimer::Notify(int32_t mode) {
    // The frame gets the counter's present value and the counter moves on afterwards, so the first
    // frame of a capture is 0 if no event was counted before it. The base class is notified in
    // either case, since re-arming is left to it.
    if (mode == kFired && gCapture.capturing && gWriter) {
        FileJournal& counter = journal_File();
        gWriter->AddFrame(movie_GrabArea(gCapture.area), counter.EventCounter());
        counter.SetEventCounter(counter.EventCounter() + 1);
    }
    return kelTimer::Notify(mode);
}

bool movie_CreateCaptureTimer() {
    if (!gTimer)
        gTimer = std::make_unique<QTFrameTimer>();
    return gTimer != nullptr;
}

bool movie_DeleteCaptureTimer() {
    if (gCapture.capturing)
        movie_StopCapture();
    gTimer.reset();
    return true;
}

QTFrameTimer* movie_CaptureTimer() {
    return gTimer.get();
}

uint32_t movie_CapturePeriodTenths(int32_t framesPerSecond) {
    // Periods are whole tenths: rate 3 gives 3, rate 4 gives 2, and rate 20 gives 0, which becomes
    // 10.
    const int32_t tenths = framesPerSecond > 0 ? 10 / framesPerSecond : 0;
    return tenths > 0 ? static_cast<uint32_t>(tenths) : 10u;
}

RECT movie_CaptureRect(int32_t area) {
    RECT r{};
    if (area == MOVIE_AREA_DESKTOP) {
        r = qwin_WorkArea();
        if (r.right <= r.left || r.bottom <= r.top) {
            if (QScreen* screen = QGuiApplication::primaryScreen()) {
                const QRect g = screen->geometry();
                r = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
            }
        }
    } else if (area == MOVIE_AREA_FRAME) {
        GetWindowRect(win_FrameWindow(), &r);
    } else if (HWND drawing = CurrentDrawingWindow()) {
        // A client rectangle starts at 0,0, so its right and bottom are the width and height;
        // adding the client origin in screen coordinates gives the screen rectangle. Without a
        // drawing window the result stays all zero.
        GetClientRect(drawing, &r);
        POINT origin{0, 0};
        ClientToScreen(drawing, &origin);
        r = RECT{origin.x, origin.y, origin.x + r.right, origin.y + r.bottom};
    }
    return r;
}

QImage movie_GrabArea(int32_t area) {
    const RECT r = movie_CaptureRect(area);
    const QSize size(std::max<int>(r.right - r.left, 0), std::max<int>(r.bottom - r.top, 0));
    QImage frame;
    QWidget* widget = nullptr;
    if (area == MOVIE_AREA_FRAME)
        widget = qwin_OuterWidget(win_FrameWindow());
    else if (area != MOVIE_AREA_DESKTOP)
        widget = qwin_Widget(CurrentDrawingWindow());
    if (widget) {
        // The widget's own rendering: its backing image, or what OpenGL drew.
        frame = widget->grab().toImage();
    } else if (area == MOVIE_AREA_DESKTOP) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            frame = screen->grabWindow(0, r.left, r.top, size.width(), size.height()).toImage();
    }
    // A grab that gave nothing is replaced by a black image of the area's size, so the movie still
    // gets its frame.
    if (frame.isNull()) {
        frame = QImage(size, QImage::Format_RGB32);
        frame.fill(Qt::black);
    }
    frame = frame.convertToFormat(QImage::Format_RGB32);
    // Frames are cut or padded to the area's size; QImage::copy fills what lies outside the source
    // with black in this format.
    if (frame.size() != size)
        frame = frame.copy(0, 0, size.width(), size.height());
    return frame;
}

void movie_StartCapture() {
    if (!gTimer || gCapture.capturing)
        return;
    int32_t area = MOVIE_AREA_DRAWING;
    if (!movie_Services().MovieOptions(&area))
        return;
    gCapture.area = area;
    const RECT r = movie_CaptureRect(area);
    journal_File().SetEventCounter(0);
    // A capture counts as running only once the writer has accepted the size; without a writer, or
    // when it declines, the timer is not armed and the menu rows stay as they were.
    gCapture.capturing = gWriter && gWriter->Start(r.right - r.left, r.bottom - r.top);
    if (!gCapture.capturing)
        return;
    gCapture.frameRate = gWriter->FrameRate();
    gTimer->Disable();
    gTimer->SetPeriodTenths(movie_CapturePeriodTenths(gCapture.frameRate));
    gTimer->Enable(true);
    EnableRows(true);
}

void movie_StopCapture() {
    if (gTimer)
        gTimer->Disable();
    const bool was = gCapture.capturing;
    // The flag drops before the movie is finished, so a timer notice that arrives meanwhile adds
    // no frame. A stop with nothing running finishes nothing.
    gCapture.capturing = false;
    if (was && gWriter)
        gWriter->Finish();
    EnableRows(false);
}

void movie_OpenMovie() {
    FileSpec spec;
    if (movie_Services().ChooseMovie(&spec))
        movie_OpenWithShell(spec.name, spec.folder);
}

bool movie_IsCapturing() {
    return gCapture.capturing;
}

int32_t movie_CaptureArea() {
    return gCapture.area;
}

void movie_OpenWithShell(const std::string& name, const std::string& folder) {
    // Folder and name are joined below just as they are, so the folder has to end with its
    // separator.
    MovieCaptureServices& s = movie_Services();
    s.HideWindows();
    win_Services().LeaveCurrentTool();
    // The player's answer is not waited for: it runs on its own.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit((folder + name).c_str())));
    s.ShowWindows();
}

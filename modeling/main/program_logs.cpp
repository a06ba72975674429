// The program's log windows and the movie capture options (see program_logs.h).
#include "modeling/main/program_logs.h"

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/base/log.h"
#include "modeling/dialogs/logs/dlglog.h"
#include "modeling/dialogs/logs/movieopts.h"
#include "modeling/files/movie/qtmov.h"
#include "modeling/moviecapture/movie_capture.h"
#include "modeling/moviecapture/movie_writer.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

constexpr uint32_t kGrabRefused = 10090;

// The manager's entry of the program's appender, while it holds it.
const Log::AppenderEntry* gEntry = nullptr;

// Appends "start <width> <height>", "frame <number> <width> <height>" and
// "finish" lines to its file, flushed at once so a reader sees them live.
class RecordingMovieWriter : public MovieWriter {
  public:
    explicit RecordingMovieWriter(std::string path) : path_(std::move(path)) {}
    // The line is written before the size is tested, so a refused start is recorded too: 0 by 480
    // logs "start 0 480" and returns false.
    bool Start(int32_t width, int32_t height) override {
        Line("start " + std::to_string(width) + " " + std::to_string(height));
        return width > 0 && height > 0;
    }
    int32_t FrameRate() const override { return 5; }
    void AddFrame(const QImage& frame, int32_t number) override {
        Line("frame " + std::to_string(number) + " " + std::to_string(frame.width()) + " " +
             std::to_string(frame.height()));
    }
    void Finish() override { Line("finish"); }

  private:
    // The file is reopened in append mode for each line and closed again by the temporary's
    // destructor, so lines of earlier runs stay ahead of new ones.
    void Line(const std::string& text) { std::ofstream(path_, std::ios::app) << text << '\n' << std::flush; }
    std::string path_;
};

// Owns the recorder while capture holds only a raw pointer to it; non-null also marks it as
// installed.
std::unique_ptr<RecordingMovieWriter> gRecordingWriter;

// The prefix test covers platform variants too, such as "wayland-egl" beside "wayland".
bool GrabsRefused() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

void program_StartMessageLog() {
    if (gEntry != nullptr)
        return;
    auto entry = std::make_unique<Log::AppenderEntry>(std::make_unique<kelMsgLogAppender>(Log::kWarning),
                                                      std::make_unique<Log::LineLayout>());
    // Taken before the move, which leaves the local pointer null. The manager owns the entry from
    // then on, and this pointer only identifies it for removal.
    gEntry = entry.get();
    Log::Manager::Instance().AddAppender(std::move(entry));
}

void program_StopMessageLog() {
    if (gEntry == nullptr)
        return;
    // Deleted here, while the window layer still stands, not at process exit.
    std::unique_ptr<Log::AppenderEntry> entry = Log::Manager::Instance().RemoveAppender(gEntry);
    // Cleared so that a second stop does nothing and a later start can add a new appender.
    gEntry = nullptr;
    entry.reset();
}

bool program_MovieOptions(int32_t* area) {
    kelQTMovOptsDlgC dialog(MOVIEOPTS_MODE_STORED, 0, DLG_MODAL);
    if (dialog.DoModal() == 0)
        return false;
    int32_t chosen = dialog.GetMode();
    // On Wayland any choice but the drawing area is replaced and reported, yet the call still
    // returns true, so capture goes ahead with the drawing area.
    if (chosen != MOVIE_AREA_DRAWING && GrabsRefused()) {
        chosen = MOVIE_AREA_DRAWING;
        status_Port().ui_ShowStatus(2, 0, IString_Text(kGrabRefused).c_str());
    }
    if (area != nullptr)
        *area = chosen;
    return true;
}

void program_InstallRecordingMovieWriter() {
    const char* path = std::getenv(PROGRAM_MOVIE_RECORD_VARIABLE);
    if (path == nullptr || *path == '\0' || movie_Writer() != nullptr || gRecordingWriter)
        return;
    gRecordingWriter = std::make_unique<RecordingMovieWriter>(path);
    movie_SetWriter(gRecordingWriter.get());
}

void program_InstallMovieWriter() {
    // A writer already in place is kept, so the recorder must be installed before this call to
    // win.
    if (movie_Writer() == nullptr && QTMOV_IsAvailable() != 0)
        movie_SetWriter(&QTMOV_CaptureWriter());
}

void program_RemoveMovieWriter() {
    // Comparing addresses leaves a recorder or any other writer untouched. The movie is closed
    // while its writer is still registered.
    if (movie_Writer() == &QTMOV_CaptureWriter()) {
        QTMOV_Close();
        movie_SetWriter(nullptr);
    }
}

void program_RemoveRecordingMovieWriter() {
    if (!gRecordingWriter)
        return;
    if (movie_Writer() == gRecordingWriter.get())
        movie_SetWriter(nullptr);
    // Destroyed only after capture has dropped its pointer, which would otherwise dangle.
    gRecordingWriter.reset();
}

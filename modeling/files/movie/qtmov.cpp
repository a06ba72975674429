// The program's movie writer (see qtmov.h).
#include "modeling/files/movie/qtmov.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include "modeling/acis/session/session.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/fio.h"
#include "modeling/base/istring.h"
#include "modeling/dialogs/logs/MovieCompression.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/moviecapture/movie_capture.h"
#include "modeling/moviecapture/movie_writer.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/win2d/win2d_system.h"
#include "platform/movie/movie_file.h"
#include "platform/win/winpaint.h"
#include "platform/win/wintext.h"

namespace {

// Records one movie at a time through a single shared session. An open asks for the target file
// and the compression, turns the settings into options for the movie file and marks the session
// open. Rendered, window and ready-made frames are all brought to 24-bit RGB and meet in AddRgb,
// which decides whether a failure still needs a message. A close or a discard ends the session,
// but its settings stay for the next open. The capture timer reaches the same functions through a
// small adapter class.
constexpr short kMovieFileType = 39;
constexpr uint32_t kErrorTitle = 5016;
constexpr uint32_t kScreenRefused = 11586;
constexpr uint32_t kKeptIn = 11587;
constexpr int32_t kParamErr = -50;
constexpr int32_t kUserCanceled = -128;
// The names' bound in the copyright notice.
constexpr size_t kNameBound = 256;

// The settings outlive each movie, while the other fields describe the current or last one. The
// settings hold usable values only once QTMOV_Settings has run, since the record itself starts as
// zeros.
struct Session {
    bool settingsMade = false;
    QTCompressionSettings settings;
    MovieFile movie;
    bool open = false;
    bool sizeReported = false;
    bool failureReported = false;
    std::string path;
};

Session& State() {
    static Session session;
    return session;
}

// A null gServices means the default dialogs; a replacement is borrowed, never deleted here.
QTMovieServices gDefaultServices;
QTMovieServices* gServices = nullptr;

// FFmpeg's metadata is UTF-8; the program's texts are Windows-1252.
std::string Utf8(const std::string& text) {
    // The cut comes before the conversion: in Windows-1252 a character is one byte, so the bound
    // counts characters and cannot split a multi-byte UTF-8 sequence.
    return qwin_FromCp1252(text.substr(0, kNameBound)).toStdString();
}

// The path of the kept recording is added to the text only when there is one; callers pass an
// empty string when no file is worth naming.
void ReportMovieError(const MovieError& error, const std::string& keptPath) {
    std::string text = error.text;
    if (!keptPath.empty())
        text += IString_Text(kKeptIn) + keptPath;
    QTMOV_ReportError(error.code, error.call.c_str(), text.c_str());
}

MovieOptions OptionsOf(const QTCompressionSettings& s) {
    MovieOptions options;
    options.codec = s.codecType;
    options.quality = s.spatialQuality;
    // The shift drops the fraction of the 16.16 rate, and the floor keeps it from reaching zero:
    // half a frame a second (0x8000) shifts to 0 and becomes 1.
    options.framesPerSecond = std::max(s.frameRate >> 16, 1);
    options.keyFrameRate = s.keyFrameRate;
    options.information = "Created by " + Utf8(GEI_GetProductName());
    if (gPrefsMgr != nullptr) {
        const std::string user = Utf8(gPrefsMgr->userName);
        const std::string company = Utf8(gPrefsMgr->companyName);
        options.fullName = user;
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        options.copyright = "Copyright " + std::to_string(local.tm_year + 1900) + " " + user +
                            (company.empty() ? std::string() : ", " + company);
    }
    return options;
}

// Returns 1 only for a frame that was written. The pixels are passed on by pointer, so the
// caller's buffer must live until the return.
int16_t AddRgb(const uint8_t* rgb, int32_t width, int32_t height, int32_t stride) {
    Session& s = State();
    // After a write failure later frames stop here, before they can raise another message.
    if (!s.open || s.movie.WriteFailed())
        return 0;
    if (s.movie.AddFrame(MovieFrame{rgb, width, height, stride}))
        return 1;
    const MovieError& error = s.movie.Error();
    // The write failure is tested before the error code because it ends the recording for good,
    // and only its message names the temporary file. A wrong frame size leaves the movie usable,
    // so the next frame of the right size is still taken.
    if (s.movie.WriteFailed()) {
        if (!s.failureReported)
            ReportMovieError(error, s.movie.TemporaryPath());
        s.failureReported = true;
    } else if (error.code == MOVIE_ERROR_PARAMETER) {
        if (!s.sizeReported)
            ReportMovieError(error, std::string());
        s.sizeReported = true;
    } else {
        // Other errors have no flag and are shown for each frame that meets them.
        ReportMovieError(error, std::string());
    }
    return 0;
}

// The capture timer's writer: a capture of the whole screen is refused, since
// it would copy other programs' windows.
class CaptureWriter : public MovieWriter {
  public:
    bool Start(int32_t width, int32_t height) override {
        if (movie_CaptureArea() == MOVIE_AREA_DESKTOP) {
            QTMOV_ReportError(kParamErr, "QTMOV_AddWindowFrame", IString_Text(kScreenRefused).c_str());
            return false;
        }
        std::string path;
        // A rate of 0 keeps the one in the settings; the chosen path is not needed here.
        return QTMOV_Open(width, height, &path, 0, QTMOV_MODE_CAPTURE) != 0;
    }
    int32_t FrameRate() const override { return QTMOV_GetFrameRate(); }
    void AddFrame(const QImage& frame, int32_t /*number*/) override { QTMOV_AddImageFrame(frame); }
    void Finish() override { QTMOV_Close(); }
    bool Failed() const override { return QTMOV_Failed(); }
    void Discard() override { QTMOV_Discard(); }
};

}  // namespace

QTCompressionSettings QTMOV_DefaultSettings() {
    QTCompressionSettings s;
    s.flags = 1;
    s.codecType = MOVIE_CODEC_MJPEG_A;
    s.codec = 0;
    s.spatialQuality = 512;
    s.temporalQuality = 512;
    s.depth = 24;
    // 16.16 fixed point: 10 frames a second is stored as 655360.
    s.frameRate = 10 << 16;
    s.keyFrameRate = 100;
    return s;
}

const QTCompressionSettings& QTMOV_Settings() {
    Session& s = State();
    // The flag is not set here, so until the first open each call writes the defaults again and a
    // change made to the record before then would be lost.
    if (!s.settingsMade)
        s.settings = QTMOV_DefaultSettings();
    return s.settings;
}

void QTMOV_ResetSettings() {
    State().settingsMade = false;
}

bool QTMovieServices::ChooseTarget(FileSpec* spec) {
    return spec != nullptr && win_SaveFileRequest(kMovieFileType, spec) != 0;
}

// The choice is overwritten only when the dialog is accepted; a cancel leaves the caller's values
// as they were.
bool QTMovieServices::ChooseCompression(MovieCompressionChoice* choice) {
    MovieCompression dialog(*choice);
    if (dialog.DoModal() == 0)
        return false;
    *choice = dialog.Choice();
    return true;
}

QTMovieServices& qtmov_Services() {
    return gServices != nullptr ? *gServices : gDefaultServices;
}

// Null brings the default dialogs back. The object is not copied and must outlive its use here.
void qtmov_SetServices(QTMovieServices* services) {
    gServices = services;
}

int16_t QTMOV_IsAvailable() {
    // Asked at start-up: the libraries are looked for, not loaded; a codec
    // that then fails to open is reported by the open.
    return MovieFile::LibrariesInstalled() ? 1 : 0;
}

int16_t QTMOV_Open(int32_t width, int32_t height, std::string* path, int32_t framesPerSecond, int32_t mode) {
    Session& s = State();
    // The session holds a single movie file, so a movie still open is finished before its path and
    // flags are reused.
    if (s.open)
        QTMOV_Close();
    // The defaults must be filled in before the flag is set; the other way round the first movie
    // would start from a record of zeros.
    QTMOV_Settings();
    s.settingsMade = true;
    if (mode == QTMOV_MODE_CAPTURE) {
        s.settings.codecType = MOVIE_CODEC_RAW;
        s.settings.codec = -1;
    }
    FileSpec spec;
    if (!qtmov_Services().ChooseTarget(&spec))
        return 0;
    s.path = spec.FullPath();
    if (path != nullptr)
        *path = s.path;
    // The bound keeps the shift inside a signed 32-bit value: 32767 << 16 is 2147418112, and one
    // more would overflow. A rate of 24 becomes 1572864.
    if (framesPerSecond > 0)
        s.settings.frameRate = std::min(framesPerSecond, 0x7FFF) << 16;
    MovieCompressionChoice choice;
    choice.codec = s.settings.codecType;
    choice.quality = s.settings.spatialQuality;
    choice.framesPerSecond = std::max(s.settings.frameRate >> 16, 1);
    choice.keyFrameRate = s.settings.keyFrameRate;
    if (!qtmov_Services().ChooseCompression(&choice))
        return 0;
    // The codec field belongs to the codec type it was set with: the capture preset's -1 stays if
    // raw video is kept and returns to 0 if the user picks another type.
    if (choice.codec != s.settings.codecType)
        s.settings.codec = 0;
    s.settings.codecType = choice.codec;
    // The dialog offers one quality, which serves for both fields.
    s.settings.spatialQuality = s.settings.temporalQuality = choice.quality;
    s.settings.frameRate = choice.framesPerSecond << 16;
    s.settings.keyFrameRate = choice.keyFrameRate;
    // The message flags count per movie, so a new one may report its own failures.
    s.sizeReported = s.failureReported = false;
    if (!s.movie.Open(s.path, width, height, OptionsOf(s.settings))) {
        ReportMovieError(s.movie.Error(), std::string());
        return 0;
    }
    // Set only after the file has opened, so that a failed open leaves nothing for a close or a
    // frame to act on.
    s.open = true;
    return 1;
}

int16_t QTMOV_AddImageFrame(const QImage& frame) {
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
    // Qt pads each scan line to four bytes, hence the stride: a row 101 pixels wide holds 303
    // bytes but takes 304.
    return AddRgb(rgb.constBits(), rgb.width(), rgb.height(), static_cast<int32_t>(rgb.bytesPerLine()));
}

int16_t QTMOV_AddRenderedFrame(LiHandle image, int32_t /*unused*/, HWND preview) {
    LiBitmapInfo info;
    std::vector<uint8_t> pixels;
    // Here zero means success.
    if (LiImageToMSDIB(image, &info, &pixels) != 0) {
        QTMOV_ReportError(kParamErr, "LiImageToMSDIB");
        return 0;
    }
    if (preview != nullptr) {
        if (HDC dc = GetDC(preview)) {
            if (QImage* shown = qwin_DCImage(dc)) {
                // This image only wraps the pixel buffer, which must stay alive while it is drawn.
                const QImage frame(pixels.data(), info.width, info.height, info.stride,
                                   QImage::Format_RGB888);
                const RECT r = QTMOV_PreviewRect(info.width, info.height);
                const QRect box(r.left, r.top, r.right - r.left, r.bottom - r.top);
                QPainter painter(shown);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(box, frame);
                // The painter is ended before the change is announced, so the drawing is complete
                // by then.
                painter.end();
                qwin_DCChanged(dc, box);
            }
            ReleaseDC(preview, dc);
        }
    }
    return AddRgb(pixels.data(), info.width, info.height, info.stride);
}

int16_t QTMOV_AddWindowFrame(int32_t mode) {
    // Tested first, so that without an open movie no window is grabbed and no message appears.
    if (!State().open)
        return 0;
    if (mode == MOVIE_AREA_DESKTOP) {
        QTMOV_ReportError(kParamErr, "QTMOV_AddWindowFrame", IString_Text(kScreenRefused).c_str());
        return 0;
    }
    return QTMOV_AddImageFrame(
        movie_GrabArea(mode == MOVIE_AREA_FRAME ? MOVIE_AREA_FRAME : MOVIE_AREA_DRAWING));
}

void QTMOV_Close() {
    Session& s = State();
    if (!s.open)
        return;
    // Cleared before the file is finished, so the session ends even when finishing fails. A write
    // failure already shown during the recording is not shown again.
    s.open = false;
    const bool reported = s.failureReported;
    if (!s.movie.Close() && !reported)
        ReportMovieError(s.movie.Error(), s.movie.KeptPath());
}

bool QTMOV_Failed() {
    const Session& s = State();
    return s.open && s.movie.WriteFailed();
}

void QTMOV_Discard() {
    Session& s = State();
    if (!s.open)
        return;
    s.open = false;
    // The platform keeps a temporary file that holds frames; a discarded
    // movie keeps nothing.
    s.movie.Abandon();
    // Asked after the abandon, which settles whether a file was kept.
    if (!s.movie.KeptPath().empty())
        std::remove(s.movie.KeptPath().c_str());
}

bool QTMOV_IsOpen() {
    return State().open;
}

int32_t QTMOV_GetFrameRate() {
    return QTMOV_Settings().frameRate >> 16;
}

// The order and the width of each field must match QTMOV_ReadSettings: nine values, or ten when
// the codec is not 0.
void QTMOV_WriteSettings(FILE* stream, signed char mode) {
    const QTCompressionSettings& s = QTMOV_Settings();
    FIO_WriteLong(stream, mode, s.flags);
    FIO_WriteLong(stream, mode, static_cast<int32_t>(s.codecType));
    FIO_WriteLong(stream, mode, s.codec);
    if (s.codec != 0)
        FIO_WriteLong(stream, mode, 0);
    FIO_WriteLong(stream, mode, s.spatialQuality);
    FIO_WriteLong(stream, mode, s.temporalQuality);
    FIO_WriteShort(stream, mode, s.depth);
    FIO_WriteInt(stream, mode, s.frameRate);
    FIO_WriteLong(stream, mode, s.reserved[0]);
    FIO_WriteLong(stream, mode, s.reserved[1]);
}

int16_t QTMOV_ReadSettings(FILE* stream, signed char mode, QTCompressionSettings* settings) {
    if (settings == nullptr)
        return 0;
    *settings = QTMOV_DefaultSettings();
    if (stream == nullptr)
        return 0;
    // Read into a local record, so a failure part way leaves the caller the defaults. The
    // key-frame rate is not in the stream and keeps its default of 100.
    QTCompressionSettings read = QTMOV_DefaultSettings();
    read.flags = FIO_ReadLong(stream, mode);
    read.codecType = static_cast<uint32_t>(FIO_ReadLong(stream, mode));
    read.codec = FIO_ReadLong(stream, mode);
    // The extra word is consumed only when the codec is not 0; reading it otherwise would shift
    // all later fields.
    if (read.codec != 0 && FIO_ReadLong(stream, mode) != 0)
        return 0;
    read.spatialQuality = FIO_ReadLong(stream, mode);
    read.temporalQuality = FIO_ReadLong(stream, mode);
    read.depth = FIO_ReadShort(stream, mode);
    read.frameRate = FIO_ReadInt(stream, mode);
    read.reserved[0] = FIO_ReadLong(stream, mode);
    read.reserved[1] = FIO_ReadLong(stream, mode);
    // Asked once after the last field: values read past the end are dropped with the local record.
    if (FIO_Failed(stream))
        return 0;
    *settings = read;
    return 1;
}

void QTMOV_LaunchFile(const std::string& path) {
    win_ShellOpen(path, nullptr);
}

std::string QTMOV_ErrorMessage(int32_t code, const char* label, const char* text) {
    if (code == 0)
        return std::string();
    const std::string name = label != nullptr ? label : "";
    if (text == nullptr || *text == '\0')
        return name;
    char number[16];
    // The code is padded to six places: -50 with label "Open" and text "bad" gives "Open  (   -50)
    // bad". The longest 32-bit value takes 11 characters, so the buffer suffices.
    std::snprintf(number, sizeof number, "%6d", code);
    return name + "  (" + number + ") " + text;
}

void QTMOV_ReportError(int32_t code, const char* label, const char* text) {
    if (code == 0)
        return;
    // Only a null text is replaced; an empty one stays empty and gives the label alone.
    if (text == nullptr) {
        if (code == kParamErr)
            text = "error in user parameter list";
        else if (code == kUserCanceled)
            text = "User Canceled";
    }
    const std::string message = QTMOV_ErrorMessage(code, label, text);
    msgbox_Show(1, message.c_str(), IString_Text(kErrorTitle).c_str());
}

RECT QTMOV_PreviewRect(int32_t width, int32_t height) {
    RECT r{};
    if (width < 1 || height < 1)
        return r;
    // The smaller ratio keeps the proportions, and small pictures are enlarged too. A 250 x 90
    // render scales by 0.5 to 125 x 45 and is centred at left 65, top 82, right 190, bottom 127.
    const double scale = std::min(125.0 / width, 90.0 / height);
    const auto w = static_cast<int32_t>(width * scale);
    const auto h = static_cast<int32_t>(height * scale);
    r.left = 65 + (125 - w) / 2;
    r.top = 60 + (90 - h) / 2;
    r.right = r.left + w;
    r.bottom = r.top + h;
    return r;
}

MovieWriter& QTMOV_CaptureWriter() {
    // The adapter has no state of its own; the caller gets a reference to the one object and must
    // not delete it.
    static CaptureWriter writer;
    return writer;
}

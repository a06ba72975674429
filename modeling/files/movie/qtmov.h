// The movie writer of the program (QTMOV_*): one movie at a time, opened on a
// file the user chooses with the settings of the compression dialog, fed
// rendered frames or frames of the program's own windows, and closed. The
// movie itself is written by the platform layer (platform/movie) as a
// QuickTime ".mov".
//
// The compression settings live for the program run: the first open sets
// Motion JPEG A, quality 512, depth 24, 10 frames a second and a key frame
// every 100; the dialog's choices and a screen capture's preset (raw video,
// the fastest codec) then stay for the next movies.
//
// Every failure is shown at once as "label  (code) text" (the label alone
// without a text); a failure after frames were written says where the
// recording so far is kept. One message per failure: a movie whose file
// stopped taking frames refuses the later frames without more messages, and
// a frame of another size than the movie's is skipped and said once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/render/kit_bitmap.h"
#include "platform/win/wintypes.h"

class FileSpec;
class MovieWriter;
class QImage;
struct MovieCompressionChoice;

// QuickTime's compression settings record for the whole run.
struct QTCompressionSettings {
    int32_t flags = 0;
    uint32_t codecType = 0;
    int32_t codec = 0;  // 0 any codec, -1 the fastest
    int32_t spatialQuality = 0;
    int32_t temporalQuality = 0;
    int16_t depth = 0;
    int32_t frameRate = 0;  // 16.16 fixed point
    int32_t keyFrameRate = 0;
    int32_t reserved[2] = {0, 0};
};

// The settings of a first open in a run.
QTCompressionSettings QTMOV_DefaultSettings();
// The run's settings (the defaults until the first open).
const QTCompressionSettings& QTMOV_Settings();
// Forgets the run's settings, as at program start (tests).
void QTMOV_ResetSettings();

// What an open asks the user: the target file (false on cancel) and the
// compression settings (false on cancel). The defaults run the save request
// for movies and the MovieCompression dialog.
class QTMovieServices {
  public:
    virtual ~QTMovieServices() = default;
    virtual bool ChooseTarget(FileSpec* spec);
    virtual bool ChooseCompression(MovieCompressionChoice* choice);
};
QTMovieServices& qtmov_Services();
void qtmov_SetServices(QTMovieServices* services);

// Open modes.
inline constexpr int32_t QTMOV_MODE_RENDER = 1;
inline constexpr int32_t QTMOV_MODE_CAPTURE = 2;  // the screen-capture preset

// 1 when the movie libraries are installed (looked for, not loaded).
int16_t QTMOV_IsAvailable();
// Opens a movie of width x height pixels: the target chosen, its path in
// *path, frames per second (0 or less keeps the settings' rate), the
// compression dialog. 1 when ready for frames; 0 after a cancel or failure,
// with nothing left on disk.
int16_t QTMOV_Open(int32_t width, int32_t height, std::string* path, int32_t framesPerSecond, int32_t mode);
// A rendered frame, drawn scaled into the preview window's 125 x 90 box when
// one is given. 1 when the frame was written.
int16_t QTMOV_AddRenderedFrame(LiHandle image, int32_t unused, HWND preview);
// A frame of one of the program's own windows: mode 2 the frame window, any
// other but 3 the current drawing window. Mode 3 (the whole screen, other
// programs' windows included) is refused with a message.
int16_t QTMOV_AddWindowFrame(int32_t mode);
// A frame already taken (RGB32 or any format Qt converts).
int16_t QTMOV_AddImageFrame(const QImage& frame);
// Finishes the movie: renamed over the chosen file, or kept and named after a failure.
void QTMOV_Close();
// Whether a frame of the open movie could not be written.
bool QTMOV_Failed();
// Stops the open movie without finishing it and removes its file, frames
// written or not: the chosen file keeps what it held before.
void QTMOV_Discard();
bool QTMOV_IsOpen();
// Whole frames per second of the settings.
int32_t QTMOV_GetFrameRate();

// The settings for the external render application, through the typed field
// stream: flags, codec type, codec, (with a codec: its record word, always 0
// since the platform's codecs carry no record), spatial and temporal quality,
// depth, frame rate, two reserved words; the key-frame rate is not written.
void QTMOV_WriteSettings(FILE* stream, signed char mode);
// Reads that layout: 1 with *settings filled; 0, *settings the defaults, for
// a stream that ends early or names a codec record (only 0 is written, a
// record of any size is refused).
int16_t QTMOV_ReadSettings(FILE* stream, signed char mode, QTCompressionSettings* settings);

// Opens a finished movie with the desktop's player.
void QTMOV_LaunchFile(const std::string& path);

// The message of a failure: "%s  (%6d) %s" with the label, the code and the
// text; the label alone without a text; empty for code 0.
std::string QTMOV_ErrorMessage(int32_t code, const char* label, const char* text);
// Shows that message (title: string 5016). The text, when none is given, is
// the one of the few QuickTime codes the module itself answers (-50, -128).
void QTMOV_ReportError(int32_t code, const char* label, const char* text = nullptr);

// Where a w x h render is previewed in the 125 x 90 box at (65, 60).
RECT QTMOV_PreviewRect(int32_t width, int32_t height);

// The movie writer of screen capture over this module (installed at start-up).
MovieWriter& QTMOV_CaptureWriter();

// Screen movie capture: a timer of the timer manager takes one frame of a
// chosen screen area at the movie's frame rate until the user stops the
// capture, whatever the program does meanwhile (typically a journal
// playback). The Movie menu's items 7 (start), 8 (stop) and 9 (open a movie
// with the system's player) come here.
//
// Frames are numbered by the journal's event counter, which a capture's start
// sets to 0: events played during a capture advance it too, so frame numbers
// need not be consecutive. The timer fires only while some loop takes
// messages through the event getter; a journal's pause takes no frame.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/ui/dialog/timer.h"
#include "platform/win/wintypes.h"

class FileSpec;
class QImage;

// Movie menu items.
inline constexpr int16_t MOVIE_MENU = 202;
inline constexpr int16_t MOVIE_ITEM_START = 7;
inline constexpr int16_t MOVIE_ITEM_STOP = 8;
inline constexpr int16_t MOVIE_ITEM_OPEN = 9;
// File type code of movies in the open request.
inline constexpr short MOVIE_FILE_TYPE = 41;

// Capture areas.
inline constexpr int32_t MOVIE_AREA_DRAWING = 1;  // the current drawing window's client area
inline constexpr int32_t MOVIE_AREA_FRAME = 2;    // the frame window
inline constexpr int32_t MOVIE_AREA_DESKTOP = 3;  // the desktop work area

// What capture asks of the subsystems above it. The defaults: no movie
// options dialog (a start is cancelled), nothing hidden or shown, the real
// open request for a movie file.
class MovieCaptureServices {
  public:
    virtual ~MovieCaptureServices() = default;
    // The movie options dialog; false when cancelled, else its capture area.
    virtual bool MovieOptions(int32_t* /*area*/) { return false; }
    // win_HideAll / win_ShowAll: the drawing windows and palettes hidden
    // (palettes keep their state), then shown and redrawn again.
    virtual void HideWindows() {}
    virtual void ShowWindows() {}
    // The open request for a movie file; false when cancelled.
    virtual bool ChooseMovie(FileSpec* spec);
};

MovieCaptureServices& movie_Services();
void movie_SetServices(MovieCaptureServices* services);

// The capture timer: notified with mode 2 (fired), it adds one frame of the
// capture area numbered by the frame counter, counts it, and re-arms.
class QTFrameTimer : public kelTimer {
  public:
    QTFrameTimer() : kelTimer(nullptr, 0) {}
    int32_t Notify(int32_t mode) override;
};

// Creates the one capture timer when there is none; whether it exists.
bool movie_CreateCaptureTimer();
// Deletes it when there is one.
bool movie_DeleteCaptureTimer();
QTFrameTimer* movie_CaptureTimer();

// The timer period in tenths of a second for a frame rate: 10 / rate,
// truncated; 10 (one frame a second) when that gives 0 or the rate is not
// positive.
uint32_t movie_CapturePeriodTenths(int32_t framesPerSecond);

// The screen rectangle of a capture area; width and height are right - left
// and bottom - top.
RECT movie_CaptureRect(int32_t area);
// One frame of a capture area, at the size of its rectangle.
QImage movie_GrabArea(int32_t area);

// Movie items 7, 8 and 9.
void movie_StartCapture();
void movie_StopCapture();
void movie_OpenMovie();
bool movie_IsCapturing();
int32_t movie_CaptureArea();

// Opens folder + name with the system's player: the program's windows are
// hidden meanwhile and the running tool ends.
void movie_OpenWithShell(const std::string& name, const std::string& folder);

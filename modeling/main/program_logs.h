// The program's log windows and the movie capture options: the live
// message-log window's appender, added to the log manager once the frame
// exists and taken back before the windows go; and the movie options dialog
// in front of every screen capture.
#pragma once

#include <cstdint>

// Adds the message-log appender (warnings and errors) to the log manager.
void program_StartMessageLog();
// Takes it back from the manager and deletes it with its window.
void program_StopMessageLog();
// The movie options dialog opened on the stored choice: false after Cancel,
// else true with the chosen capture area in *area. Where the display refuses
// screen grabs, the frame and screen areas become the drawing window and the
// status line says so.
bool program_MovieOptions(int32_t* area);

// With "TORVEX_MOVIE_RECORD" naming a file and no movie writer installed, a
// writer that records what capture asks of it (one line per start, frame and
// finish) takes the writer's place, so a session can be checked without a
// movie library. Removed again by the second call.
inline constexpr const char* PROGRAM_MOVIE_RECORD_VARIABLE = "TORVEX_MOVIE_RECORD";
void program_InstallRecordingMovieWriter();
void program_RemoveRecordingMovieWriter();
// The movie writer over FFmpeg in place of none (after the recording writer,
// which a session that names its file keeps), when its codec opens; removed
// again, an open movie finished, by the second call.
void program_InstallMovieWriter();
void program_RemoveMovieWriter();

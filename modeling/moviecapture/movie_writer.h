// The movie writer as screen capture sees it: start a movie of a size (the
// writer asks for its target file itself), its frame rate, add a numbered
// frame, finish the file, or say that a frame failed and discard the partly
// written file. The writer itself lives in the platform layer and
// installs itself here; without one the program has no movie library, and
// the Movie menu says so.
#pragma once

#include <cstdint>

class QImage;

class MovieWriter {
  public:
    virtual ~MovieWriter() = default;
    // Starts a movie of width x height pixels; false when it cannot (no file
    // chosen, no codec).
    virtual bool Start(int32_t width, int32_t height) = 0;
    // Frames per second of the movie being written.
    virtual int32_t FrameRate() const = 0;
    // Adds a frame with its number (frame numbers need not be consecutive).
    virtual void AddFrame(const QImage& frame, int32_t number) = 0;
    // Finishes and closes the movie file.
    virtual void Finish() = 0;
    // Whether a frame could not be written since Start (a full disk, a file
    // that stopped taking frames): the movie cannot be finished whole.
    virtual bool Failed() const { return false; }
    // Stops the movie without finishing it and removes its file, so nothing
    // of a partly written movie stays on disk (writers without a file do
    // nothing).
    virtual void Discard() {}
};

// The installed writer, null when there is none. The caller keeps ownership.
MovieWriter* movie_Writer();
void movie_SetWriter(MovieWriter* writer);
// Whether a movie library is available (a writer is installed).
bool movie_IsAvailable();

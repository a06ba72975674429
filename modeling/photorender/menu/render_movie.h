// The camera-path movies of the Movie menu: the user picks the paths (curves
// the camera's eye or target moves along, or fixed points), the Render to
// File dialog of the movie's kind sets the size, mode and frame count, the
// paths are sampled by arc length into one camera a frame, and each frame is
// rendered and handed to the movie writer (movie_Writer()).
//
// A frame count below 1, a pick that holds no curve, a path of no length or
// a movie that cannot be begun ends with a message and no file; Esc stops
// the movie after the current frame, keeping the frames so far. The sun's
// time line, when on, moves the sun one step a frame and is put back after.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"

class CurveClass;
class EntData;

// One sample of a path: the point and the unit tangent there.
struct PathSample {
    Pt3D point;
    Pt3D tangent;
};

// How the end of each curve is treated by the sampling.
enum class SampleEnd {
    tolerance,          // samples while length - s > -1e-8 (the end included)
    openEndClosedSkip,  // as tolerance, but a closed curve's end (its start again) is skipped
    inclusive,          // samples while s <= length
};

// Samples a list of curves by arc length: the step is the total length over
// frames; the remainder after each curve carries into the next. At most cap
// samples (0: no cap). Empty for no curves, frames below 1 or no length.
std::vector<PathSample> ren_SampleCurves(const std::vector<CurveClass*>& curves, int32_t frames,
                                         SampleEnd end, size_t cap);

// The camera of each frame.
struct CameraPath {
    std::vector<Pt3D> eyes;
    std::vector<Pt3D> targets;
    std::vector<Pt3D> ups;  // empty: (0, 0, 1) every frame
};

// The four paths of the movie items from their curves and points.
CameraPath ren_PathAlongCurves(const std::vector<CurveClass*>& curves, int32_t frames);
CameraPath ren_PathAlongCurvesToPoint(const std::vector<CurveClass*>& curves, const Pt3D& target,
                                      int32_t frames);
// A target path shorter than the eye path repeats its last point, so every
// frame has a target.
CameraPath ren_PathEyeAndTarget(const std::vector<CurveClass*>& eyeCurves,
                                const std::vector<CurveClass*>& targetCurves, int32_t frames);
CameraPath ren_PathSunStudy(const Pt3D& eye, const Pt3D& target, int32_t frames);

// What the movie commands ask of the program: the picks and point input, the
// progress of the frames and the Esc key between them, messages.
class MovieHost {
  public:
    virtual ~MovieHost() = default;
    // Picks entities with the prompt (curves and groups); false when the
    // pick was cancelled. Groups are given whole.
    virtual bool PickCurves(const std::string& /*prompt*/, std::vector<EntData*>* /*picked*/) {
        return false;
    }
    // One point of input with the prompt; false when cancelled.
    virtual bool PickPoint(const std::string& /*prompt*/, Pt3D* /*point*/) { return false; }
    // The drawing window's aspect (width over height); 0 without a window.
    virtual double WindowAspect() { return 0.0; }
    // Before each frame: pending window messages dispatched; true when Esc
    // was pressed or the progress was cancelled.
    virtual bool FrameCancelled() { return false; }
    virtual void ShowProgress(const std::string& /*text*/, double /*fraction*/) {}
    virtual void EndProgress() {}
    virtual void Tell(const std::string& /*text*/) {}
};
MovieHost& movie_Host();
void movie_SetHost(MovieHost* host);

// Renders one frame per camera into a movie through the movie writer; the
// number of frames written (0: no movie, also after a frame that failed to
// render or to be written, whose partly written movie is discarded).
int32_t ren_RenderMovie(const CameraPath& path);

// The movie items: 1 along curves, 2 along curves looking at a point, 3 eye
// and target paths, 14 the sun study. Without a movie writer a message
// shows and nothing else happens.
void ren2_MenuMovie(int16_t item);
void ren_MovieAlongCurves();
void ren_MovieAlongCurvesToPoint();
void ren_MovieEyeAndTargetPaths();
void ren_MovieSunStudy();

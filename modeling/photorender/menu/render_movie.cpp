// The camera-path movies (see render_movie.h).
#include "modeling/photorender/menu/render_movie.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/math/dpt3d.h"
#include "modeling/moviecapture/movie_writer.h"
#include "modeling/photorender/renderapp/kelrenderapp.h"
#include "modeling/photorender/scene/render_output.h"
#include "modeling/photorender/scene/render_pipeline.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/ports/render_dialog_port.h"
#include "platform/render/kit_bitmap.h"
#include "platform/render/kit_ops.h"

namespace {

// Lets the end of a curve be sampled although the running sum of steps has passed the length by
// rounding.
constexpr double kEndTolerance = 1e-08;
// Text ids for IString_Text. The ids from kPromptAlong to kPromptPosition are looked up without a
// fallback text; the others carry an English one where they are used.
constexpr uint32_t kNoMovieLibrary = 4440;
constexpr uint32_t kPromptAlong = 12407;
constexpr uint32_t kPromptAlongToPoint = 12408;
constexpr uint32_t kPromptLookAt = 12409;
constexpr uint32_t kPromptEyeCurves = 12410;
constexpr uint32_t kPromptTargetCurves = 12411;
constexpr uint32_t kPromptPosition = 12412;
constexpr uint32_t kRendering = 12413;
constexpr uint32_t kFrame = 12414;
constexpr uint32_t kNotCurves = 12415;
constexpr uint32_t kNoLength = 12416;
constexpr uint32_t kNoFrames = 12417;
constexpr uint32_t kNotWritten = 12418;

// The Render to File dialog's movie kinds.
constexpr int32_t kKindAlong = 39;
constexpr int32_t kKindToPoint = 40;
constexpr int32_t kKindEyeAndTarget = 41;
// The one kind whose camera points also go through the dialog, in and out (RunMovieDialog).
constexpr int32_t kKindSunStudy = 65;

MovieHost g_defaultHost;
// Never null: it starts at the default host and movie_SetHost turns null back into it, so
// movie_Host can dereference it unchecked.
MovieHost* g_host = &g_defaultHost;

// Sends one text both to the log and to the user. The place logged is this function's, so only the
// text tells the callers apart.
void Say(uint32_t id, const char* fallback) {
    const std::string text = IString_Text(id, fallback);
    LOGGER_Error(text.c_str(), __FILE__, __LINE__);
    movie_Host().Tell(text);
}

// (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A vector of no length is returned unchanged,
// which avoids dividing by zero.
Pt3D Unit(const Pt3D& v) {
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return n > 0.0 ? Pt3D(v.x / n, v.y / n, v.z / n) : v;
}

DPt3D Narrow(const Pt3D& p) {
    return DPt3D{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

// The picked entities as curves: a group gives its members. False (with a
// message) when something picked is not a curve.
bool CurvesOf(const std::vector<EntData*>& picked, std::vector<CurveClass*>* curves) {
    // Starts from an empty list, so a reused vector holds only this pick. After a refusal it may
    // still hold the curves met before the offending entity, so use it only on true.
    curves->clear();
    for (EntData* entity : picked) {
        if (entity == nullptr)
            continue;
        std::vector<EntData*> members;
        if (entity->Type() == ENT_GROUP) {
            kelList list;
            group_CollectMembers(entity, &list, 1, nullptr);
            for (int32_t i = 0; i < list.GetCount(); ++i)
                members.push_back(static_cast<EntData*>(list.GetAt(i)));
        } else {
            members.push_back(entity);
        }
        // Group members and single entities pass the same test: one member that is no curve
        // refuses the whole pick.
        for (EntData* member : members) {
            CurveClass* curve = curve_Cast(member);
            if (curve == nullptr) {
                Say(kNotCurves, "Only curves can be camera paths.");
                return false;
            }
            curves->push_back(curve);
        }
    }
    // True promises at least one curve.
    return !curves->empty();
}

// False covers a cancelled pick as well as a refused one; the movie commands treat both alike and
// just stop.
bool PickPathCurves(const std::string& prompt, std::vector<CurveClass*>* curves) {
    std::vector<EntData*> picked;
    if (!movie_Host().PickCurves(prompt, &picked))
        return false;
    return CurvesOf(picked, curves);
}

// Arc length over the full 0 to 1 range of each curve, 0 for an empty list. Callers test it as
// !(total > 0.0), which turns away a NaN too.
double TotalLength(const std::vector<CurveClass*>& curves) {
    double total = 0.0;
    for (CurveClass* curve : curves)
        total += curve->Length(0.0, 1.0);
    return total;
}

// The movie's settings from the Render to File dialog of its kind, into
// the main world; the frame count, 0 when cancelled or refused.
int32_t RunMovieDialog(int32_t kind, Pt3D* eye = nullptr, Pt3D* target = nullptr) {
    // The dialog starts from the world's current settings, and the world is written only once the
    // answer has been accepted. A cancel or a bad frame count therefore leaves the world and the
    // caller's points as they were.
    RenderWorld* world = REN2_pRenderWorld;
    if (world == nullptr)
        return 0;
    RenderToFileChoice choice;
    choice.kind = kind;
    choice.aspect = movie_Host().WindowAspect();
    // Written as a negation so that the host's 0 for "no window" and a NaN both fall back to 4:3.
    if (!(choice.aspect > 0.0))
        choice.aspect = 4.0 / 3.0;
    choice.width = 320;
    // The height follows the window's shape: 320 / (4/3) gives 240, and a 16:9 window gives 180.
    choice.height = static_cast<uint32_t>(std::lround(320.0 / choice.aspect));
    choice.renderMode = world->RenderMode();
    choice.credit = RenderWorld::GetImageCredit();
    choice.copyright = RenderWorld::GetImageCopyright();
    choice.fieldOfView = world->GetPerspFieldOfView();
    const SunSkyRecord* sun = rend_GetModelSunSky(true);
    choice.sunOn = sun != nullptr && sun->IsOn();
    if (kind == kKindSunStudy && eye != nullptr && target != nullptr) {
        choice.eye[0] = eye->x, choice.eye[1] = eye->y, choice.eye[2] = eye->z;
        choice.target[0] = target->x, choice.target[1] = target->y, choice.target[2] = target->z;
    }
    if (!renderdialog_Port().RunRenderToFile(&choice))
        return 0;
    if (choice.frames < 1) {
        Say(kNoFrames, "A movie needs at least one frame.");
        return 0;
    }
    if (kind == kKindSunStudy && eye != nullptr && target != nullptr) {
        *eye = Pt3D(choice.eye[0], choice.eye[1], choice.eye[2]);
        *target = Pt3D(choice.target[0], choice.target[1], choice.target[2]);
    }
    // A size of 0 is raised to one pixel. ren_RenderMovie reads the size back from the world to
    // start the writer, so it must be set before that call.
    world->SetImageSize(std::max<uint32_t>(choice.width, 1), std::max<uint32_t>(choice.height, 1));
    world->SetPerspFieldOfView(choice.fieldOfView);
    world->SetRenderMode(choice.renderMode);
    // Perspective, the projection that the field of view set above belongs to.
    world->SetProjection(1);
    return choice.frames;
}

// The movie frame image as a picture for the writer.
QImage FrameImage(LiHandle image) {
    // A null picture stands for every failure here: no image, a failed conversion or an empty
    // size. The frame loop tests only for that.
    LiBitmapInfo info;
    std::vector<uint8_t> pixels;
    if (!image || LiImageToMSDIB(image, &info, &pixels) != 0 || info.width <= 0 || info.height <= 0)
        return QImage();
    // A QImage built over a buffer does not own it, and pixels is gone on return, hence the deep
    // copy. The stride is passed because rows may be padded.
    return QImage(pixels.data(), info.width, info.height, info.stride, QImage::Format_RGB888).copy();
}

// The movie frame image goes with the movie, however the movie ends.
struct FrameImageScope {
    ~FrameImageScope() {
        // A reference, so that the reset below clears the shared handle itself and no later movie
        // finds a destroyed image in it. The data is released before the image that holds it.
        LiHandle& image = ren_MovieFrameImage();
        if (image) {
            LiImageDeallocateData(image);
            LiImageDestroy(image);
        }
        image = 0;
    }
};

}  // namespace

MovieHost& movie_Host() {
    return *g_host;
}

// The host is kept by pointer and must outlive its use here. With null the default answers again,
// and its picks all report a cancel.
void movie_SetHost(MovieHost* host) {
    g_host = host != nullptr ? host : &g_defaultHost;
}

// Walks the curves as one long path, with s the distance from the start of the current curve.
// Curves of length 3 and 5 with 4 frames give a step of 2: the first is sampled at 0 and 2, the
// second at 1, 3 and 5. Including the end makes that five samples, one more than frames.
std::vector<PathSample> ren_SampleCurves(const std::vector<CurveClass*>& curves, int32_t frames,
                                         SampleEnd end, size_t cap) {
    std::vector<PathSample> samples;
    if (curves.empty() || frames < 1)
        return samples;
    const double total = TotalLength(curves);
    // Together with the test above this keeps the step above 0; a step of 0 would never reach the
    // end of a curve.
    if (!(total > 0.0))
        return samples;
    const double step = total / frames;
    double s = 0.0;
    for (CurveClass* curve : curves) {
        const double length = curve->Length(0.0, 1.0);
        // Decided curve by curve. A closed curve of length 8 with 4 frames is sampled at 0, 2, 4
        // and 6; an open one also at 8.
        const bool skipEnd = end == SampleEnd::openEndClosedSkip && curve->IsClosed();
        auto more = [&] {
            // The cap counts the samples of all curves together, not those of the current one.
            if (cap != 0 && samples.size() >= cap)
                return false;
            if (end == SampleEnd::inclusive)
                return s <= length;
            if (skipEnd)
                return s < length;
            return length - s > -kEndTolerance;
        };
        while (more()) {
            PathSample sample;
            double t = 0.0;
            // Within the tolerance s may lie just past the end, so it is clamped to stay on the
            // curve.
            curve->ParamAtLength(std::min(s, length), &sample.point, &sample.tangent, &t);
            sample.tangent = Unit(sample.tangent);
            samples.push_back(sample);
            s += step;
        }
        // Carries the overshoot into the next curve: s = 4 on a length of 3 goes on at 1. A curve
        // shorter than the carried distance gets no sample and only reduces it. An end that was
        // sampled is not sampled again as the next curve's start, since s has already moved on by
        // a step.
        s -= length;
    }
    return samples;
}

// The camera looks along the path: its target lies one unit ahead of the eye on the tangent. An
// open path gives frames + 1 cameras.
CameraPath ren_PathAlongCurves(const std::vector<CurveClass*>& curves, int32_t frames) {
    CameraPath path;
    for (const PathSample& sample : ren_SampleCurves(curves, frames, SampleEnd::tolerance, 0)) {
        path.eyes.push_back(sample.point);
        path.targets.push_back(Pt3D(sample.point.x + sample.tangent.x, sample.point.y + sample.tangent.y,
                                    sample.point.z + sample.tangent.z));
        path.ups.push_back(Pt3D(0, 0, 1));
    }
    return path;
}

CameraPath ren_PathAlongCurvesToPoint(const std::vector<CurveClass*>& curves, const Pt3D& target,
                                      int32_t frames) {
    CameraPath path;
    // On a closed curve the end would repeat the first camera exactly, as the target is fixed too;
    // this mode leaves it out.
    for (const PathSample& sample : ren_SampleCurves(curves, frames, SampleEnd::openEndClosedSkip, 0)) {
        path.eyes.push_back(sample.point);
        path.targets.push_back(target);
        path.ups.push_back(Pt3D(0, 0, 1));
    }
    return path;
}

CameraPath ren_PathEyeAndTarget(const std::vector<CurveClass*>& eyeCurves,
                                const std::vector<CurveClass*>& targetCurves, int32_t frames) {
    CameraPath path;
    if (frames < 1)
        return path;
    // Holds both lists to frames entries. On an open path of length 8 with 4 frames the eye stops
    // at 6, the sample at 8 being cut off.
    const auto cap = static_cast<size_t>(frames);
    for (const PathSample& sample : ren_SampleCurves(eyeCurves, frames, SampleEnd::tolerance, cap)) {
        path.eyes.push_back(sample.point);
        path.ups.push_back(Pt3D(0, 0, 1));
    }
    // Each path is divided by its own total length, so eye and target advance in step even when
    // one path is much longer. Without any target the eyes are cleared too, and ren_RenderMovie
    // refuses the empty path.
    for (const PathSample& sample : ren_SampleCurves(targetCurves, frames, SampleEnd::inclusive, cap))
        path.targets.push_back(sample.point);
    // Rounding can leave the target path a point short: its last point stays
    // for the frames after it.
    if (path.targets.empty())
        path.eyes.clear(), path.ups.clear();
    // The test for empty also guards back(), which must not be called on an empty vector.
    while (!path.targets.empty() && path.targets.size() < path.eyes.size())
        path.targets.push_back(path.targets.back());
    return path;
}

// Every camera is the same; only the sun's time line in ren_RenderMovie changes the picture. 24
// frames give 25 cameras, so both ends of the 24 steps are shown.
CameraPath ren_PathSunStudy(const Pt3D& eye, const Pt3D& target, int32_t frames) {
    CameraPath path;
    if (frames < 1)
        return path;
    path.eyes.assign(static_cast<size_t>(frames) + 1, eye);
    path.targets.assign(static_cast<size_t>(frames) + 1, target);
    path.ups.assign(static_cast<size_t>(frames) + 1, Pt3D(0, 0, 1));
    return path;
}

int32_t ren_RenderMovie(const CameraPath& path) {
    RenderWorld* world = REN2_pRenderWorld;
    MovieWriter* writer = movie_Writer();
    if (path.eyes.empty()) {
        LOGGER_Error("pEyePts == NIL", __FILE__, __LINE__);
        return 0;
    }
    if (path.targets.empty()) {
        LOGGER_Error("pRefPts == NIL", __FILE__, __LINE__);
        return 0;
    }
    if (writer == nullptr) {
        Say(kNoMovieLibrary, "No movie library is installed: movies cannot be made.");
        return 0;
    }
    // The world is reset before its scene is built, and the null test comes first so that Reset is
    // never called without a world.
    if (world == nullptr || !world->Reset()) {
        LOGGER_Error("ResetWorld() failed", __FILE__, __LINE__);
        return 0;
    }
    const auto width = static_cast<int32_t>(world->GetImageWidth());
    const auto height = static_cast<int32_t>(world->GetImageHeight());
    if (!writer->Start(width, height))
        return 0;
    const auto n = static_cast<int32_t>(path.eyes.size());
    // The external application gets the whole path in one call, between the writer's Start and
    // Finish. The arguments point into path and are not copies. The result is the number of
    // cameras.
    if (kelRenderApp::IsActive()) {
        RenderAppArgs args;
        args.eyes = &path.eyes;
        args.targets = &path.targets;
        args.ups = path.ups.empty() ? nullptr : &path.ups;
        kelRenderApp::CalFunc(world, kelRenderApp::kMovieFrames, args);
        writer->Finish();
        return n;
    }
    MovieHost& host = movie_Host();
    const std::string rendering = IString_Text(kRendering, "Rendering the movie");
    host.ShowProgress(rendering, 0.0);
    // Built once for all frames; the loop changes only the camera and the sun.
    ren_BuildModelScene(*world);
    world->SetCropInsets(nullptr);

    // Declared after the early returns and released when the function ends, once the writer has
    // finished or discarded.
    FrameImageScope frameImage;
    SunSkyRecord* sun = rend_GetModelSunSky(true);
    // Decided once, so that the begin, the steps and the end of the time line always go together.
    const bool timeLine = sun != nullptr && sun->IsOn() && sun->useTimeLine != 0;
    if (timeLine)
        sun->BeginTimeLine(n);
    const std::string frameLabel = IString_Text(kFrame, "Frame");
    int32_t written = 0;
    bool failed = false;
    for (int32_t i = 0; i < n; ++i) {
        // A stop is no failure: failed stays false, so the writer finishes with the frames it has.
        // The loop is left by break rather than return, because the time line and the progress
        // still have to be ended below.
        if (host.FrameCancelled())
            break;
        // The label counts from 1 but the fraction counts finished frames: the first of 5 shows
        // 1/5 at 0.0, the last 5/5 at 0.8.
        host.ShowProgress(frameLabel + " " + std::to_string(i + 1) + "/" + std::to_string(n),
                          static_cast<double>(i) / n);
        const size_t k = static_cast<size_t>(i);
        const Pt3D up = k < path.ups.size() ? path.ups[k] : Pt3D(0, 0, 1);
        // A target path a point short of the eye path keeps its last target.
        const Pt3D& target = path.targets[std::min(k, path.targets.size() - 1)];
        if (!world->SetView(Narrow(path.eyes[k]), Narrow(target), Narrow(up)))
            LOGGER_Error("SetView() failed", __FILE__, __LINE__);
        // A frame that does not render or cannot be written would leave a
        // movie with a gap or a truncated file: the movie is given up.
        const QImage frame = world->RenderMovieFrame() != 0 ? FrameImage(ren_MovieFrameImage()) : QImage();
        // Catches both a render that failed and an image that could not be converted.
        if (frame.isNull()) {
            failed = true;
            break;
        }
        writer->AddFrame(frame, i);
        // The writer's failure is asked for after each frame, so a broken movie ends at once and
        // not after all the renders.
        if (writer->Failed()) {
            failed = true;
            break;
        }
        // Counted only once the writer has taken the frame. The sun steps after that, so the first
        // frame shows the time line's starting position.
        ++written;
        if (timeLine)
            sun->StepTimeLine();
    }
    if (failed)
        writer->Discard();
    else
        writer->Finish();
    if (timeLine)
        sun->EndTimeLine();
    host.EndProgress();
    // Told only after the time line and the progress have been ended.
    if (failed) {
        Say(kNotWritten, "The movie file could not be written; nothing was kept.");
        return 0;
    }
    return written;
}

void ren_MovieAlongCurves() {
    std::vector<CurveClass*> curves;
    if (!PickPathCurves(IString_Text(kPromptAlong), &curves))
        return;
    // Tested before the dialog, so that the user does not fill in settings for a path that would
    // give no samples.
    if (!(TotalLength(curves) > 0.0)) {
        Say(kNoLength, "The camera path has no length.");
        return;
    }
    const int32_t frames = RunMovieDialog(kKindAlong);
    if (frames > 0)
        ren_RenderMovie(ren_PathAlongCurves(curves, frames));
}

void ren_MovieAlongCurvesToPoint() {
    std::vector<CurveClass*> curves;
    if (!PickPathCurves(IString_Text(kPromptAlongToPoint), &curves))
        return;
    Pt3D target;
    if (!movie_Host().PickPoint(IString_Text(kPromptLookAt), &target))
        return;
    if (!(TotalLength(curves) > 0.0)) {
        Say(kNoLength, "The camera path has no length.");
        return;
    }
    const int32_t frames = RunMovieDialog(kKindToPoint);
    if (frames > 0)
        ren_RenderMovie(ren_PathAlongCurvesToPoint(curves, target, frames));
}

void ren_MovieEyeAndTargetPaths() {
    std::vector<CurveClass*> eyes, targets;
    // Cancelling the first pick skips the second prompt.
    if (!PickPathCurves(IString_Text(kPromptEyeCurves), &eyes) ||
        !PickPathCurves(IString_Text(kPromptTargetCurves), &targets))
        return;
    // Both paths need a length, since either one without samples leaves no usable camera path.
    if (!(TotalLength(eyes) > 0.0) || !(TotalLength(targets) > 0.0)) {
        Say(kNoLength, "The camera path has no length.");
        return;
    }
    const int32_t frames = RunMovieDialog(kKindEyeAndTarget);
    if (frames > 0)
        ren_RenderMovie(ren_PathEyeAndTarget(eyes, targets, frames));
}

void ren_MovieSunStudy() {
    Pt3D eye, target;
    if (!movie_Host().PickPoint(IString_Text(kPromptPosition), &eye) ||
        !movie_Host().PickPoint(IString_Text(kPromptLookAt), &target))
        return;
    // The points go in by address because the dialog can change them; the path is then built from
    // the changed ones.
    const int32_t frames = RunMovieDialog(kKindSunStudy, &eye, &target);
    if (frames > 0)
        ren_RenderMovie(ren_PathSunStudy(eye, target, frames));
}

void ren2_MenuMovie(int16_t item) {
    // Checked before any pick, so that the user does not choose paths for a movie that cannot be
    // made.
    if (!movie_IsAvailable()) {
        Say(kNoMovieLibrary, "No movie library is installed: movies cannot be made.");
        return;
    }
    switch (item) {
        case 1:
            ren_MovieAlongCurves();
            break;
        case 2:
            ren_MovieAlongCurvesToPoint();
            break;
        case 3:
            ren_MovieEyeAndTargetPaths();
            break;
        case 14:
            ren_MovieSunStudy();
            break;
        default:
            break;
    }
}

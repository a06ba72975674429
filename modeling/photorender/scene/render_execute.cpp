// The kit render of the world: style by mode, camera, lists, lights,
// controls, callbacks, crop and the two-pass anti-aliasing.
#include "modeling/photorender/scene/render_execute.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/scene/render_scene.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/wireframe_record.h"
#include "modeling/photorender/world/render_system.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/ports/status_port.h"
#include "platform/render/kit_photoreal.h"

namespace {

// Texts: the total render time, the interrupted render, the pass and the
// elapsed and remaining time labels.
constexpr uint32_t kRenderTimeText = 11955;
constexpr uint32_t kInterruptedText = 11956;
constexpr uint32_t kPassText = 3774;
constexpr uint32_t kElapsedText = 3775;
constexpr uint32_t kRemainingText = 11958;
constexpr uint32_t kPassTimeText = 11957;
constexpr uint32_t kPassTrailerText = 11959;
constexpr int16_t kStatusKind = 4;
// The file number of "RenderFix.ini", the same 8 that renderfix_Settings uses. Here the file is
// read for its default lights.
constexpr short kRenderFixIni = 8;

// The kit controls a render sets.
constexpr int32_t kControlSurfaceTolerance = 0x88000A;
constexpr int32_t kControlWindowClear = 0x1A000C;
constexpr int32_t kScreenBufferWidth = 0x450001;
constexpr int32_t kScreenBufferHeight = 0x450002;
constexpr int32_t kPostProcessClass = 0x440001;
constexpr int32_t kExecutePostProcess = 0x440002;

// Copies the text before releasing it, so the result stays usable. Callers pass its c_str()
// straight into a formatting call, where the temporary lives until that call has finished.
std::string Text(uint32_t id) {
    std::string text = IString_GetString(id);
    IString_ReleaseString(id);
    return text;
}

bool g_showProgress = true;

// The caller names the type because booleans, integers and bit fields all travel in the same
// 32-bit member; the kit can tell them apart only by the type field.
KitArgValue IntValue(int32_t type, int32_t v) {
    KitArgValue value;
    value.Clear();
    value.type = type;
    value.v.i32 = v;
    return value;
}

KitArgValue FloatValue(float f) {
    KitArgValue value;
    value.Clear();
    value.type = KIT_SFLOAT;
    value.v.f = f;
    return value;
}

void SetControl(int32_t code, const KitArgValue& value) {
    LiControlSet(code, &value);
}

void ToFloats(const DPt3D& p, float out[3]) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

const char* const kModePresets[] = {"RENMODE_PREVIEW_NOSH_NOAA",  "RENMODE_PREVIEW_SH_NOAA",
                                    "RENMODE_RAYTRACE_NOSH_NOAA", "RENMODE_RAYTRACE_SH_NOAA",
                                    "RENMODE_RAYTRACE_NOSH_AA",   "RENMODE_RAYTRACE_SH_AA",
                                    "RENMODE_IIR_PREVIEW_NOSH",   "RENMODE_IIR_PREVIEW_SH",
                                    "RENMODE_IIR_RAYTRACE_NOSH",  "RENMODE_IIR_RAYTRACE_SH"};

// Turns the result of a render into one log line. Success logs the total time and an interruption
// its own text; other codes are logged at the level their severity bits name.
void Report(int32_t result, const RenderWorld& world) {
    if (result == LI_OK) {
        int h = 0, m = 0, s = 0;
        world.GetElapsedTime(&h, &m, &s);
        char line[256];
        std::snprintf(line, sizeof line, "%s: %02d:%02d:%02d", Text(kRenderTimeText).c_str(), h, m, s);
        LOGGER_Info(line, __FILE__, __LINE__);
    } else if (result == LI_INTERRUPTED) {
        LOGGER_Warning(Text(kInterruptedText).c_str(), __FILE__, __LINE__);
    } else {
        char line[96];
        // The bits are tested as an unsigned number from the highest severity down, so a code with
        // several of them is logged once, at the most serious level. A code with none of the three
        // bits is not logged at all.
        const auto r = static_cast<uint32_t>(result);
        std::snprintf(line, sizeof line, "Lightworks Error: %lu (0x%08lX)", static_cast<unsigned long>(r),
                      static_cast<unsigned long>(r));
        if (r & 0x40000000u)
            LOGGER_Error(line, __FILE__, __LINE__);
        else if (r & 0x20000000u)
            LOGGER_Warning(line, __FILE__, __LINE__);
        else if (r & 0x10000000u)
            LOGGER_Debug(line, __FILE__, __LINE__);
    }
}

}  // namespace

// A field that is zero, negative or not a number falls back to 65 for a perspective view and 12
// for an orthographic one, since each of these fails the "greater than 0" test.
double ren_CameraField(bool perspective, double field) {
    if (perspective)
        return field > 0.0 ? field : 65.0;
    return field > 0.0 ? field : 12.0;
}

bool ren_UseAutoClipping(bool automatic, bool perspective, double nearDistance, double farDistance) {
    // Written as "not near < far" so that equal distances and values that are not numbers also
    // choose automatic clipping. With near 0.5 and far 100 a perspective view is clipped
    // automatically, while an orthographic one uses the two distances as given.
    return automatic || !(nearDistance < farDistance) || (perspective && nearDistance < 1.0);
}

// Turns widths cut from the edges into first and last pixel positions, both inclusive, hence the
// -1. Insets 10, 20, 5, 5 of a 640 by 480 picture give 10, 619, 5, 474. Each pair of insets must
// add up to less than its dimension, or the first position passes the last.
void ren_SubImageFromCrop(const int32_t insets[4], int32_t width, int32_t height, int32_t out[4]) {
    out[0] = insets[0];
    out[1] = width - 1 - insets[1];
    out[2] = insets[2];
    out[3] = height - 1 - insets[3];
}

void ren_EnsureDefaultLights(RenderWorld& world) {
    // Default lights are added to the world itself, so a later render of the same world finds them
    // here and adds no second set.
    if (!world.Lights().empty())
        return;
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, kRenderFixIni), false);
    const Pt3D white(1.0, 1.0, 1.0), origin(0.0, 0.0, 0.0);
    const SunSkyRecord* sun = rend_GetModelSunSky(false);
    if (sun != nullptr && sun->IsOn()) {
        // The sun lights a drawing that has no lights of its own: beside it
        // only the ambient light, so that its shadows are the only ones and
        // fall where its position puts them.
        std::list<std::string> names;
        ini.GetEntryNames("DefaultLights", names);
        int ambient = 0;
        for (const std::string& name : names) {
            char type[64] = "";
            ini.GetString(name.c_str(), "Type", "", type, sizeof type);
            // The type is compared exactly, case included, and only a light that really loaded is
            // counted. If none did, the fixed ambient light below stands in, so that the sides
            // turned from the sun are not left without light.
            if (std::strcmp(type, "ambient") == 0 && world.LoadLight(ini, name.c_str()))
                ++ambient;
        }
        if (ambient == 0)
            world.AddAmbientLight(0.2, white);
        return;
    }
    // Lights from the file replace the built-in set as a whole. The three distant lights and the
    // ambient one below are used only when not a single light could be loaded.
    if (world.LoadLights(ini, "DefaultLights", true) > 0)
        return;
    world.AddDistantLight(0.4, white, Pt3D(9.0, 0.5, 9.0), origin);
    world.AddDistantLight(0.4, white, Pt3D(0.5, 9.0, 9.0), origin);
    world.AddDistantLight(0.4, white, Pt3D(-9.0, -9.0, 9.0), origin);
    world.AddAmbientLight(0.2, white);
}

bool ren_ShowProgress() {
    return g_showProgress;
}

void ren_SetShowProgress(bool on) {
    g_showProgress = on;
}

// The kit's progress callback receives only a code and a value, so what it must remember between
// calls lives in this one shared object.
RenderProgressState& ren_ProgressState() {
    static RenderProgressState state;
    return state;
}

// Announces a pass before the kit has reported any percentage for it. The total comes from
// ren_Passes(), so its count must be set before this is called.
void ren_ShowRenderProgress(int32_t pass) {
    char line[256];
    std::snprintf(line, sizeof line, "%s: %ld/%ld...  %s: %s", Text(kPassText).c_str(),
                  static_cast<long>(pass), static_cast<long>(ren_Passes().count), Text(kElapsedText).c_str(),
                  Text(kPassTrailerText).c_str());
    status_Port().ui_ShowStatus(kStatusKind, 0, line);
    ren_FlushEvents();
}

// Handles two sorts of event. A percentage moves the pass counter and the status line; everything
// else, including a value event without a number, is written to the log with the names of its
// module and process. Both paths return 0.
int32_t ren_ProgressCallback(int32_t code, void* value) {
    // The kit's event code: module << 16 | process << 8 | kind, the main
    // pass's events marked by LI_PROGRESS_MAIN; the value is the kit's
    // percentage (a double), or null.
    const int32_t kind = code & 0x7F;
    const bool main = (code & LI_PROGRESS_MAIN) != 0;
    const auto* percent = static_cast<const double*>(value);
    RenderPasses& passes = ren_Passes();
    RenderProgressState& state = ren_ProgressState();
    if (kind == LI_PROGRESS_VALUE && percent != nullptr) {
        // Render sets the pass number to 0, which marks the first percentage of a new render.
        // Starting from 100 makes a first value such as 2 look like a drop, so the number goes
        // from 0 to 1 below, and no pass time is logged because no pass has ended yet.
        if (passes.number == 0) {
            state.lastPercent = 100.0;
            state.lastShown = -1.0;
        }
        // Rounding through float makes a value such as 99.9999999999 exactly 100, which the
        // equality test further down relies on.
        const double p = static_cast<float>(*percent);
        RenderWorld* world = REN2_pRenderWorld;
        if (p < state.lastPercent) {
            if (passes.number > 0 && passes.number <= passes.count) {
                int hours = 0, minutes = 0, seconds = 0;
                if (world)
                    world->RestartTimer(&hours, &minutes, &seconds);
                char line[256];
                std::snprintf(line, sizeof line, "%s: %ld/%ld  %s: %02d:%02d:%02d", Text(kPassText).c_str(),
                              static_cast<long>(passes.number), static_cast<long>(passes.count),
                              Text(kPassTimeText).c_str(), hours, minutes, seconds);
                LOGGER_Info(line, __FILE__, __LINE__);
                ren_FlushEvents();
            }
            // Both places that advance the number check it against the count, so the display never
            // runs past a text such as "2/2".
            if (passes.number < passes.count)
                ++passes.number;
        }
        state.lastPercent = p;
        // These zeros are what the line shows when no world is current.
        int eh = 0, em = 0, es = 0, rh = 0, rm = 0, rs = 0;
        const double elapsed = world ? world->GetElapsedTime(&eh, &em, &es) : 0.0;
        if (world)
            world->GetRemainingTime(p, &rh, &rm, &rs);
        // Limits how often the status line is rewritten. It is shown the first time, when more
        // than 1.0 of elapsed time has passed since the last showing, and at 100 percent: after a
        // showing at 3.2, an event at 4.0 is skipped and one at 4.3 is shown.
        if (state.lastShown <= 0.0 || elapsed - state.lastShown > 1.0 || p >= 100.0) {
            char line[256];
            std::snprintf(line, sizeof line, "%s: %ld/%ld...%3.2f%%  %s: %02d:%02d:%02d  %s: %02d:%02d:%02d",
                          Text(kPassText).c_str(), static_cast<long>(passes.number),
                          static_cast<long>(passes.count), p, Text(kElapsedText).c_str(), eh, em, es,
                          Text(kRemainingText).c_str(), rh, rm, rs);
            status_Port().ui_ShowStatus(kStatusKind, 0, line);
            ren_Hooks().TurnBusyCursor();
            state.lastShown = elapsed;
            if (p == 100.0 && passes.count > 1) {
                if (world)
                    world->RestartTimer(nullptr, nullptr, nullptr);
                if (passes.number < passes.count)
                    ++passes.number;
                ren_FlushEvents();
            }
        }
        // Percentages end here; they would otherwise add a log line for every tick.
        return 0;
    }
    const char* module = LiModuleString(code);
    const char* process = LiProgressGetProcessString(code);
    char body[256];
    switch (kind) {
        case LI_PROGRESS_START:
            std::snprintf(body, sizeof body, "START: Mod(%s) Proc(%s)", module, process);
            break;
        // Reached only when the event carried no percentage, since the others have returned above.
        case LI_PROGRESS_VALUE:
            std::snprintf(body, sizeof body, "PROGRESS: Mod(%s) Proc(%s) TICK", module, process);
            break;
        case LI_PROGRESS_END:
            std::snprintf(body, sizeof body, "END: Mod(%s) Proc(%s)", module, process);
            break;
        default:
            std::snprintf(body, sizeof body, "DEFAULT: Mod(%s) Proc(%s) Flag[%ld]", module, process,
                          static_cast<long>(kind));
            break;
    }
    LOGGER_Info((std::string(main ? "Main " : "Sub ") + body).c_str(), __FILE__, __LINE__);
    return 0;
}

// Renders in a fixed order: interface by mode, camera, primitive and light lists, controls,
// callbacks, then the kit calls. Note that height comes before width in the arguments. The answer
// is 1 for success, also when an existing refinement object is merely regenerated, and 0 for any
// failure or interruption.
int16_t RenderWorld::Render(LiHandle* image, int32_t height, int32_t width, int16_t rebuildLights,
                            int16_t toWindow) {
    // Refused before anything is changed, so the interface and lists of the previous render stay
    // as they were.
    if (!ren_IsKnownRenderMode(renderMode_)) {
        LOGGER_Error(
            ("Render mode " + std::to_string(renderMode_) + " is not known; nothing is rendered").c_str(),
            __FILE__, __LINE__);
        return 0;
    }
    if (width <= 0 || height <= 0)
        return 0;
    // The interface of a render is kept after it ends and destroyed only here, by the next one.
    // Clearing the pointer matters because modes 1 and 2 create none, and the code below takes a
    // null interface as the sign of that.
    if (interface_) {
        LiShaderDestroy(interface_);
        interface_ = nullptr;
    }
    // Works on a copy, so that the settings a mode loads apply to this render alone and leave the
    // world's own options unchanged.
    RenderOptions options = *options_;
    const int32_t mode = renderMode_;
    if (mode == 1 || mode == 2) {
        ren_LoadRenderModeOptions(&options, mode);
    } else if (mode >= 3 && mode <= 6) {
        interface_ = LiInterfaceCreate("photorealistic");
        ren_LoadRenderModeOptions(&options, mode);
        ren_SetInterfaceOptions(options, interface_);
    } else if (ren_IsRefinementMode(mode)) {
        // The refinement object belongs to one scene: the mode, the scene's
        // primitives and lights, the camera and the size make its key.
        uint64_t key = static_cast<uint64_t>(mode) * 1000003u;
        // Folds one number into the key by its bit pattern. Because each step multiplies after the
        // exclusive or, the order counts: exchanging eye and target gives another key. Primitives
        // are mixed in list order for the same reason.
        auto mix = [&key](double v) {
            uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            key = (key ^ bits) * 1099511628211ull;
        };
        for (LiHandle h : primitives_)
            mix(static_cast<double>(h));
        mix(static_cast<double>(lights_.size()));
        mix(eye_.x), mix(eye_.y), mix(eye_.z), mix(target_.x), mix(target_.y), mix(target_.z);
        mix(up_.x), mix(up_.y), mix(up_.z), mix(width), mix(height), mix(projection_);
        // Only the field of the projection in use enters the key, so a change to the other one
        // does not alter it.
        mix(projection_ == 1 ? perspFieldOfView_ : orthoFieldOfView_);
        // With nothing new to set up, the existing object is regenerated and the render ends here.
        // The camera, lists and callbacks below are not touched, and interface_ remains null.
        if (!EnsureIIRObject(key)) {
            LiIIRObjectRegenerate(iirObject_);
            return 1;
        }
        interface_ = LiInterfaceCreate("IIR");
        ren_LoadRenderModeOptions(&options, mode);
        ren_SetInterfaceOptions(options, interface_);
    } else if (mode == 11 || mode == 12) {
        interface_ = LiInterfaceCreate("simple shaded");
        ren_SetSmoothing(interface_, mode);
    } else {
        // Any other known mode takes the photorealistic interface with the world's options as they
        // are, without loading settings for the mode.
        interface_ = LiInterfaceCreate("photorealistic");
        ren_SetInterfaceOptions(options, interface_);
    }
    // Modes 1 and 2 have no interface to carry the shadow switch.
    if (interface_) {
        KitArgValue shadows = IntValue(KIT_BOOLEAN, options.allowShadows != 0);
        LiShaderSetArg(interface_, "shadows", &shadows);
    }

    // Camera and resolution.
    const bool perspective = projection_ == 1;
    float eye[3], target[3], up[3];
    ToFloats(eye_, eye);
    ToFloats(target_, target);
    ToFloats(up_, up);
    if (LiViewSetPinhole(0, eye, target, up,
                         perspective ? LI_PROJECTION_PERSPECTIVE : LI_PROJECTION_ORTHOGRAPHIC,
                         static_cast<float>(ren_CameraField(
                             perspective, perspective ? perspFieldOfView_ : orthoFieldOfView_))) != LI_OK)
        return 0;
    SetControl(LI_CONTROL_WIDTH, IntValue(KIT_INT32, width));
    SetControl(LI_CONTROL_HEIGHT, IntValue(KIT_INT32, height));
    LiViewSetResolution(0, width, height, 1.0f);

    // Primitive lists: the shadow casters first.
    int32_t casters = options.allowShadows ? ren_SortShadowCasters(primitives_) : 0;
    if (primitiveListRef_) {
        // The list is taken out of use before it is destroyed, so that the kit is not left with a
        // current list that no longer exists.
        LiPrimitiveListSet(0);
        LiPrimitiveReferenceDestroy(primitiveListRef_, 0);
        primitiveListRef_ = 0;
    }
    const int32_t total = static_cast<int32_t>(primitives_.size());
    // The first list holds the casters alone, or everything when there are none. With 10
    // primitives of which 4 cast shadows, a list of 4 is current while the light list is built,
    // and the other 6 are appended afterwards; with no casters all 10 go in at once.
    const int32_t first = casters > 0 ? casters : total;
    primitiveListRef_ = LiPrimitiveListCreate(static_cast<uint32_t>(first), primitives_.data());
    bool ok = LiPrimitiveListSet(primitiveListRef_) == LI_OK;

    // Must come before the light list is built, which is made from the world's lights.
    ren_EnsureDefaultLights(*this);
    // Without rebuildLights an existing light list is reused, so a caller that has changed the
    // lights must ask for the rebuild.
    if (rebuildLights && lightListRef_) {
        LiShaderReferenceDestroy(lightListRef_, 1);
        lightListRef_ = nullptr;
        LiLightListSet(nullptr);
    }
    if (ok && lightListRef_ == nullptr) {
        lightListRef_ = BuildLightList(options.allowShadows != 0);
        // A null list is not treated as a failure: the render goes on without setting one.
        if (lightListRef_)
            ok = LiLightListSet(lightListRef_) == LI_OK;
    }
    // Skipped when every primitive casts shadows, since the first list is then already complete.
    // The enlarged list is made current again after the append.
    if (ok && casters > 0 && casters < total) {
        const LiHandle rest =
            LiPrimitiveListCreate(static_cast<uint32_t>(total - casters), primitives_.data() + casters);
        ok = rest != 0 && LiPrimitiveReferenceAppend(primitiveListRef_, rest) == LI_OK &&
             LiPrimitiveListSet(primitiveListRef_) == LI_OK;
    }
    // The last early return. It stands before the callbacks are replaced, so there is nothing to
    // restore yet.
    if (!ok)
        return 0;
    SetControl(LI_CONTROL_REFLECTION_LIMIT, IntValue(KIT_INT32, options.globalMaxReflections));
    SetControl(kControlSurfaceTolerance, FloatValue(0.0001f));
    SetControl(LI_CONTROL_SAMPLE_CUTOFF, FloatValue(static_cast<float>(options.sampleCutoff)));
    // Transparent shadows need both options; with shadows off the control is cleared whatever the
    // other option says.
    SetControl(LI_CONTROL_TRANSPARENT_SHADOWS,
               IntValue(KIT_BITFIELD, options.transparentShadows && options.allowShadows ? 1 : 0));

    // The callbacks of this render; the earlier ones come back afterwards,
    // whatever happens.
    LiCallback previousProgress = nullptr, previousInterrupt = nullptr;
    // The current callbacks are read before they are replaced. From here to the restoring calls at
    // the end the function must not return, or this render's callbacks would stay installed; that
    // is why failures below are only recorded in result.
    LiCallBackGet(LI_CALLBACK_PROGRESS, &previousProgress);
    LiCallBackGet(LI_CALLBACK_INTERRUPT, &previousInterrupt);
    LiCallBackSet(LI_CALLBACK_PROGRESS, ren_ProgressCallback);
    // Hands the earlier interrupt callback over before ours is installed, so that it is already
    // known when the first interrupt check arrives.
    ren_SetPreviousInterrupt(previousInterrupt);
    LiCallBackSet(LI_CALLBACK_INTERRUPT, ren_InterruptCallback);

    if (ren_UseAutoClipping(options.autoClip != 0, perspective, options.clipNear, options.clipFar))
        LiViewAutoClipping(0);
    else
        LiViewSetClipping(0, static_cast<float>(options.clipNear), static_cast<float>(options.clipFar));

    // The zero tells ren_ProgressCallback that a new render begins and makes it reset its
    // remembered percentage.
    ren_Passes().number = 0;
    RestartTimer(nullptr, nullptr, nullptr);
    // The progress callback restarts the timer between passes. Keeping the first start here lets
    // the total be taken over the whole render, not just its last pass.
    const int64_t started = startTick_;
    int32_t result = LI_OK;
    if (imageType_ == 28 || imageType_ == 29) {
        // The kit has no QuickTime VR writer.
        LOGGER_Error("QuickTime VR movies cannot be rendered", __FILE__, __LINE__);
        // Recorded like a failure of the kit, so that the callbacks and the status line are still
        // put back and Report logs it.
        result = LI_SEVERITY_ERROR | LI_ERR_NOT_AVAILABLE;
    } else {
        if (cropOn_) {
            int32_t r[4];
            ren_SubImageFromCrop(cropInsets_, width, height, r);
            LiViewSetSubImage(0, r[0], r[1], r[2], r[3]);
        } else {
            // Four times -1 lifts the restriction left by an earlier cropped render, so that the
            // whole picture is drawn.
            LiViewSetSubImage(0, -1, -1, -1, -1);
        }
        // The second pass needs an interface to render through, so modes 1 and 2 always run as one
        // pass.
        const bool twoPass = featureFollow_ != 0 && interface_ != nullptr;
        // Set before the first status line, which prints this total.
        ren_Passes().count = twoPass ? 2 : 1;
        // For a picture in memory the kit's image driver is made current and given the size; a
        // render to the window leaves the current driver in place.
        if (!toWindow) {
            const LiHandle driver = LiDriverFindFromName("lidrvimg");
            LiDriverSet(driver);
            SetControl(kControlWindowClear, IntValue(KIT_BOOLEAN, 0));
            SetControl(LI_CONTROL_WIDTH, IntValue(KIT_INT32, width));
            SetControl(LI_CONTROL_HEIGHT, IntValue(KIT_INT32, height));
            if (image && *image) {
                KitArgValue destination;
                destination.Clear();
                destination.type = KIT_POINTER;
                // The picture's handle is an integer, but this control takes a pointer, so the
                // handle travels widened to pointer size; it is not the address of the local
                // variable.
                destination.v.ptr = reinterpret_cast<void*>(static_cast<uintptr_t>(*image));
                LiDriverSetControl(driver, LI_CONTROL_IMAGE, &destination);
            }
        }
        if (cropOn_) {
            // The kit renders only the crop's rectangle of the picture; the
            // rest shows the backdrop, as a render of nothing does, rather
            // than what the picture held before.
            int32_t r[4];
            ren_SubImageFromCrop(cropInsets_, width, height, r);
            // Both callbacks are off during the backdrop render. Its percentages would otherwise
            // be taken for those of a pass and advance the pass number before the real render
            // starts.
            LiCallBackSet(LI_CALLBACK_PROGRESS, nullptr);
            LiCallBackSet(LI_CALLBACK_INTERRUPT, nullptr);
            LiViewSetSubImage(0, -1, -1, -1, -1);
            // With no primitives current, the preview draws the backdrop over the whole picture.
            // The list and the crop's rectangle must both be put back before the real render, or
            // it would come out empty or uncropped.
            LiPrimitiveListSet(0);
            LiExecute(LI_EXECUTE_PREVIEW);
            LiPrimitiveListSet(primitiveListRef_);
            LiViewSetSubImage(0, r[0], r[1], r[2], r[3]);
            LiCallBackSet(LI_CALLBACK_PROGRESS, ren_ProgressCallback);
            LiCallBackSet(LI_CALLBACK_INTERRUPT, ren_InterruptCallback);
        }
        ren_ShowRenderProgress(1);
        if (twoPass) {
            const LiHandle buffer = LiScreenBufferCreate();
            const KitArgValue w = IntValue(KIT_INT32, width), h = IntValue(KIT_INT32, height);
            LiScreenBufferSetControl(buffer, kScreenBufferWidth, &w);
            LiScreenBufferSetControl(buffer, kScreenBufferHeight, &h);
            LiScreenBufferAllocateData(buffer, 0xF);
            LiScreenBufferSet(buffer);
            // The first pass renders into the screen buffer, which the post-processing shaders of
            // the second pass then work on.
            result = LiRenderStyleExecute(interface_);
            LiScreenBufferDisplay(buffer);
            // After an interruption the second pass is left out, but the buffer is still released
            // below. The result stays that of the first pass; the post-processing does not change
            // it.
            if (result != LI_INTERRUPTED) {
                ren_ShowRenderProgress(2);
                const LiShader post[2] = {LiShaderCreate(kPostProcessClass, "ffaa seed"),
                                          LiShaderCreate(kPostProcessClass, "ffaa propagator")};
                const LiShaderReference list = LiShaderListCreate(2, post);
                LiPostprocessListSet(list);
                LiExecute(kExecutePostProcess);
                // The post-process list is taken out of use before its reference is destroyed, and
                // the screen buffer below is treated the same way: first unset, then its data
                // freed, then the buffer itself destroyed.
                LiPostprocessListSet(nullptr);
                LiShaderReferenceDestroy(list, 1);
            }
            LiScreenBufferSet(0);
            LiScreenBufferDeallocateData(buffer, 0xF);
            LiScreenBufferDestroy(buffer);
        } else if (mode == 1 || mode == 2) {
            result = LiExecute(LI_EXECUTE_PREVIEW);
        } else {
            result = LiRenderStyleExecute(interface_);
        }
        // The edges over the picture.
        const WireframeRenderRecord* wire = result == LI_OK ? rend_GetModelWireframe(false) : nullptr;
        if (wire && wire->IsOn() && wire->edgesOn && !primitives3D_.empty()) {
            LiShader vector = LiInterfaceCreate("vector");
            LiDriverLineThickness(0, static_cast<int32_t>(wire->edgesWeight));
            // The edge list is kept between renders and replaced here. It is not the current list
            // at this point, since the picture's own primitives were current for the render above.
            if (primitive3DListRef_)
                LiPrimitiveReferenceDestroy(primitive3DListRef_, 0);
            primitive3DListRef_ =
                LiPrimitiveListCreate(static_cast<uint32_t>(primitives3D_.size()), primitives3D_.data());
            if (LiPrimitiveListSet(primitive3DListRef_) == LI_OK && vector) {
                KitArgValue colour;
                colour.Clear();
                colour.type = KIT_COLOR;
                // The record's colour parts are divided by 255 to reach the kit's range of 0 to 1:
                // 255 becomes 1.0 and 51 becomes 0.2.
                colour.v.f3[0] = wire->edgesColour.red / 255.0f;
                colour.v.f3[1] = wire->edgesColour.green / 255.0f;
                colour.v.f3[2] = wire->edgesColour.blue / 255.0f;
                LiShaderSetArg(vector, "line colour", &colour);
                KitArgValue all = IntValue(KIT_BOOLEAN, 0), visible = IntValue(KIT_BITFIELD, 8 | 4 | 1),
                            ignore = IntValue(KIT_BITFIELD, 16);
                LiShaderSetArg(vector, "show all edges", &all);
                LiShaderSetArg(vector, "visible edges", &visible);
                LiShaderSetArg(vector, "ignore edges", &ignore);
                // Replaces the picture's result, so a failure or an interruption while the edges
                // are drawn makes the whole render answer 0.
                result = LiRenderStyleExecute(vector);
            }
            if (vector)
                LiShaderDestroy(vector);
            // Makes the picture's primitives current again, whether or not the edges could be
            // drawn.
            LiPrimitiveListSet(primitiveListRef_);
        }
    }
    // From here on the steps run for every outcome, including the refused movie types: the status
    // line is emptied and the earlier callbacks return.
    status_Port().ui_ShowStatus(kStatusKind, 0, "");
    LiCallBackSet(LI_CALLBACK_PROGRESS, previousProgress);
    LiCallBackSet(LI_CALLBACK_INTERRUPT, previousInterrupt);
    ren_SetPreviousInterrupt(nullptr);
    // The original start and the end time must be in place before Report, which asks the world for
    // the elapsed time of the whole render.
    startTick_ = started;
    endTick_ = ren_Ticks();
    Report(result, *this);
    // The caller learns only success or failure; the reason, such as an interruption, is found in
    // the log.
    return result == LI_OK ? 1 : 0;
}

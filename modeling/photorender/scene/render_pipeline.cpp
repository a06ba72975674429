// The render pipeline (see render_pipeline.h).
#include "modeling/photorender/scene/render_pipeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/display/light/light.h"
#include "modeling/display/view/view.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/input/input_cursor.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/scene/render_execute.h"
#include "modeling/photorender/scene/render_output.h"
#include "modeling/photorender/scene/render_scene.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/wireframe_record.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/render_dialog_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintablewin.h"

namespace {

// The render command turns the current view into a camera, fills the render world with the model
// and starts an output. ren2_Init must run first: it creates the shared world and loads the mode
// names that the lookup functions search. ren2_MenuRender then resets the world, sets view, crop
// and output settings, has ren_BuildModelScene add entities, lights and backdrops, and ends in
// RenderToWin or RenderToFile. The proposed file size and the crop insets pass through an ini
// file, so they carry over from one render to the next.
constexpr uint32_t kCropPrompt = 11952;
constexpr uint32_t kBuildingScene = 11953;
constexpr uint32_t kUnknownModeText = 11950;
constexpr uint32_t kNoWindowText = 11951;
constexpr uint32_t kNoMovieText = 11960;
constexpr int16_t kStatusKind = 4;
constexpr int kVkControl = 0x11;
constexpr short kRenderIni = 7;
// The longest side of a picture size kept for the next Render to File.
constexpr uint32_t kLargestKeptSide = 16384;
constexpr short kDialogSettings = 1;

// The name stays empty until ren2_Init loads it from textId.
struct RenderModeEntry {
    int32_t mode;
    uint32_t textId;
    std::string name;
};

std::vector<RenderModeEntry>& RenderModeList() {
    // The order here is the order in which ren_FirstRenderMode and ren_NextRenderMode list the
    // modes. The numbers have a gap, 6 being followed by 11, so a mode is not an index into the
    // list.
    static std::vector<RenderModeEntry> list = {{1, 11961, ""}, {2, 11962, ""}, {3, 11963, ""},
                                                {4, 11964, ""}, {5, 11965, ""}, {6, 11966, ""},
                                                {11, 4699, ""}, {12, 4698, ""}};
    return list;
}

std::string Text(uint32_t id) {
    // The text is copied before its resource is released; the copy is what the caller gets.
    std::string text = IString_GetString(id);
    IString_ReleaseString(id);
    return text;
}

// Without a buffer the result points into the name passed in, so that string must live on; the
// callers pass names from the static mode list. With a buffer the name is cut to fit.
const char* CopyName(const std::string& name, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0)
        return name.c_str();
    std::snprintf(buffer, size, "%s", name.c_str());
    return buffer;
}

// The end of every render, whatever ended it: the field of view the render
// changed is put back, the model unlocked and the END trace written.
class RenderCommand {
  public:
    // The field of view is read here, so the object must be created before the render sets its
    // own. ModelLocked is a count, which lets locks nest, and the destructor takes back one step
    // without going below zero.
    explicit RenderCommand(RenderWorld& world) : world_(world), field_(world.GetPerspFieldOfView()) {
        if (globals != nullptr)
            ++globals->ModelLocked;
        ren_TraceLine("\n# BEGIN: ren2_MenuRender()\n");
    }
    ~RenderCommand() {
        world_.SetPerspFieldOfView(field_);
        if (globals != nullptr && globals->ModelLocked > 0)
            --globals->ModelLocked;
        ren_TraceLine("\n# END: ren2_MenuRender()\n");
    }
    void KeepField(double field) { field_ = field; }

  private:
    RenderWorld& world_;
    double field_;
};

// The kit background of the model, or the drawing window's own colour, and
// the model's environment map around the scene (fitted to the model box when
// it places itself). The model's render settings are read, never made: a
// render leaves the model as it was.
void SetBackdrops(RenderWorld& world, const Pt3D& boxMin, const Pt3D& boxMax, bool haveBox) {
    // The model's own foreground, without making one. The default
    // foreground is "none".
    kelModelRenderProps* model = rend_GetModelRenderProps(false);
    kelShaderForeground* foreground = model != nullptr ? model->GetForeground(false) : nullptr;
    // The tests build on each other: SetForeground is tried only with a foreground that has a
    // shader. The warning inside is thus for a shader the world refused, while a model without one
    // quietly gets "none".
    if (foreground == nullptr || !foreground->GetShPtr() || !world.SetForeground(*foreground)) {
        if (foreground != nullptr && foreground->GetShPtr())
            LOGGER_Warning("The model's foreground is not known to the renderer", __FILE__, __LINE__);
        world.SetForeground(kelShaderForeground("none"));
    }
    // This lives at function level because background may point to it until SetEnvironment is
    // called at the end.
    kelShaderBackground plain("plain");
    kelShaderBackground* background = model != nullptr ? rend_GetModelBackgroundShader(false) : nullptr;
    if (background == nullptr || !background->GetShPtr()) {
        // The built-in colour stands in when there are no preferences to ask.
        PrefsColor colour = kelColorPrefsGroup::kBackgroundBuiltIn;
        if (gPrefsMgr != nullptr && gPrefsMgr->colors != nullptr)
            colour = *gPrefsMgr->colors->GetBackgroundColor();
        plain.SetArgColor("colour", Color8(colour.red, colour.green, colour.blue));
        background = &plain;
    }
    world.SetBackground(*background);
    // Any earlier environment is removed first, so the return below leaves the scene without one
    // when the model has no map or does not use it.
    world.SetEnvironment(nullptr, nullptr);
    EnvironmentMapRecord map;
    if (model == nullptr || !rend_GetModelEnvironment(false, &map) || !map.use)
        return;
    // The fit changes only this local record, not the model's. With no entities there is no box,
    // and the map keeps its own centre and size.
    if (map.autoFit && haveBox)
        ren_EnvironmentFit(boxMin, boxMax, &map.centre, &map.size);
    // A call that succeeds but leaves no environment handle counts as a failure too. It is only a
    // warning, and the render goes on.
    if (!world.SetEnvironment(&map, background) || world.Environment() == 0)
        LOGGER_Warning("The model's environment map cannot be read; the scene renders without it", __FILE__,
                       __LINE__);
}

// The fallback is used when the string table has no text for the id, so the log and the status
// line are not left blank.
void FailWith(uint32_t textId, const char* fallback) {
    std::string text = Text(textId);
    if (text.empty())
        text = fallback;
    LOGGER_Error(text.c_str(), __FILE__, __LINE__);
    status_Port().ui_ShowStatus(kStatusKind, 0, text.c_str());
    beep_Port().win_Beep();
}

}  // namespace

// Switching off destroys the world and returns false, which is no error there. Switching on again
// keeps an existing world but reads the progress setting anew.
bool ren2_Init(bool on) {
    if (!on) {
        delete REN2_pRenderWorld;
        REN2_pRenderWorld = nullptr;
        return false;
    }
    IniFile dialogs(FILE_GetFilePath(FOLDERID_ENVIRON, kDialogSettings), false);
    ren_SetShowProgress(dialogs.GetBool("Photorender", "ShowProgress", false));
    // The first entry's name tells whether the list has been loaded, so the texts are normally
    // fetched once.
    if (RenderModeList().front().name.empty())
        for (RenderModeEntry& entry : RenderModeList())
            entry.name = Text(entry.textId);
    if (REN2_pRenderWorld == nullptr)
        REN2_pRenderWorld = new RenderWorld(RenderWorld::Kind::main);
    return REN2_pRenderWorld != nullptr;
}

// The list is emptied first, so it holds just this call's result. It receives the model's own
// entities in model order, leaving out those that are not live or that the filter rejects.
void ren_CollectRenderEntities(RenderEntityFilter filter, kelList* list, EntData* view) {
    if (list == nullptr)
        return;
    (void)view;
    list->RemoveAll();
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE &&
            ren_IsEntityRenderable(entity, filter.curves, filter.surfaces, filter.layerFilter))
            list->Add(entity);
    }
}

// The size is one and a half times half the box diagonal, plus 1. A box from (0, 0, 0) to (2, 4,
// 4) has a diagonal of 6, giving 1.5 * 3 + 1 = 5.5 around the centre (1, 2, 2). The added 1 keeps
// the size positive when the box is a single point.
void ren_EnvironmentFit(const Pt3D& min, const Pt3D& max, Pt3D* centre, double* size) {
    *centre = Pt3D((min.x + max.x) / 2.0, (min.y + max.y) / 2.0, (min.z + max.z) / 2.0);
    const double dx = max.x - min.x, dy = max.y - min.y, dz = max.z - min.z;
    *size = 1.5 * (std::sqrt(dx * dx + dy * dy + dz * dz) / 2.0) + 1.0;
}

const char* ren_FirstRenderMode(int32_t* cursor, int32_t* mode, char* buffer, size_t size) {
    if (cursor == nullptr)
        return nullptr;
    *cursor = 0;
    const RenderModeEntry& entry = RenderModeList()[0];
    if (mode)
        *mode = entry.mode;
    return CopyName(entry.name, buffer, size);
}

// It expects a cursor set by ren_FirstRenderMode. With eight entries, a cursor of 7 moves to 8 and
// gives null; further calls stop at the first test and leave it at 8.
const char* ren_NextRenderMode(int32_t* cursor, int32_t* mode, char* buffer, size_t size) {
    const auto count = static_cast<int32_t>(RenderModeList().size());
    if (cursor == nullptr || *cursor >= count)
        return nullptr;
    if (++*cursor >= count)
        return nullptr;
    const RenderModeEntry& entry = RenderModeList()[static_cast<size_t>(*cursor)];
    if (mode)
        *mode = entry.mode;
    return CopyName(entry.name, buffer, size);
}

const char* ren_RenderModeName(int32_t mode, char* buffer, size_t size) {
    for (const RenderModeEntry& entry : RenderModeList())
        if (entry.mode == mode)
            return CopyName(entry.name, buffer, size);
    return nullptr;
}

// Case is ignored. No entry has mode 0, so 0 can stand for a name that is null or unknown.
int32_t ren_RenderModeFromName(const char* name) {
    if (name == nullptr)
        return 0;
    for (const RenderModeEntry& entry : RenderModeList())
        if (strcasecmp(entry.name.c_str(), name) == 0)
            return entry.mode;
    return 0;
}

void ren_BuildModelScene(RenderWorld& world) {
    RenderEntityFilter filter;
    const WireframeRenderRecord* wire = rend_GetModelWireframe(false);
    // Curves are rendered only if the model already has a wireframe record that asks for them;
    // passing false avoids making one.
    filter.curves = wire != nullptr && wire->CurvesRendered();
    // Decals of the previous scene go before the first object is added.
    ren_ClearModelDecals();
    kelList entities;
    ren_CollectRenderEntities(filter, &entities, nullptr);
    const std::string building = Text(kBuildingScene);
    Pt3D boxMin, boxMax;
    bool haveBox = false;
    for (int32_t i = 0; i < entities.GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(entities.GetAt(i));
        status_Port().ui_SpinBusy(building, entities.GetCount(), i);
        // An entity the world refuses is logged and skipped, but its extents still count in the
        // box below.
        if (!world.AddObject(entity, nullptr, nullptr))
            LOGGER_Warning("!REN2_pRenderWorld->AddObject ((EntData *)list.Data(i), &ProgDlg)", __FILE__,
                           __LINE__);
        Pt3D low, high;
        // The extents are computed before they are read, with the same argument in both calls.
        entity->ComputeExtents(2);
        entity->GetExtents(2, &low, &high);
        // The first entity sets the box outright. Starting from the default points instead would
        // draw them into the box as well.
        if (!haveBox) {
            boxMin = low;
            boxMax = high;
            haveBox = true;
        } else {
            boxMin = Pt3D(std::min(boxMin.x, low.x), std::min(boxMin.y, low.y), std::min(boxMin.z, low.z));
            boxMax = Pt3D(std::max(boxMax.x, high.x), std::max(boxMax.y, high.y), std::max(boxMax.z, high.z));
        }
    }
    // Lights are found in a walk of their own over the model list, so the filter for renderable
    // entities does not decide about them.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Type() == ENT_LIGHT && entity->Flags().DeleteState() == ENT_LIVE)
            world.AddLightEntity(entity, -1.0);
    }
    // The backdrops come last because fitting the environment map needs the finished box.
    SetBackdrops(world, boxMin, boxMax, haveBox);
}

RenderFileSize ren_ProposedFileSize(int32_t windowWidth, int32_t windowHeight, const RenderFileSize* last) {
    RenderFileSize size;
    // Both sides must be positive, which also keeps the division below from dividing by zero.
    const bool known = windowWidth > 0 && windowHeight > 0;
    const double aspect = known ? static_cast<double>(windowWidth) / windowHeight : 0.0;
    if (last != nullptr && last->width > 0 && last->height > 0) {
        size = *last;
    } else {
        size.width = known ? static_cast<uint32_t>(windowWidth) : REN_FILE_MIN_WIDTH;
        size.height = known ? static_cast<uint32_t>(windowHeight) : REN_FILE_MIN_HEIGHT;
    }
    // Without the lock, or without a usable window shape, the two sides are raised to their
    // minimum independently.
    if (!size.keepProportions || aspect <= 0.0) {
        size.width = std::max(size.width, REN_FILE_MIN_WIDTH);
        size.height = std::max(size.height, REN_FILE_MIN_HEIGHT);
        return size;
    }
    // The dialog takes the height from the width the same way: truncated,
    // the window's own width giving its own height back.
    const auto heightOf = [aspect](uint32_t width) { return static_cast<uint32_t>(width / aspect + 1e-6); };
    // Under the lock the width leads and the height follows from the window. For a window of 800
    // by 600, a last size of 1000 by 1000 becomes 1000 by 750, provided the minimums are no
    // larger. The small addition in heightOf stops a quotient just under 600 from being cut to
    // 599.
    size.width = std::max(
        {size.width, REN_FILE_MIN_WIDTH, static_cast<uint32_t>(std::ceil(REN_FILE_MIN_HEIGHT * aspect))});
    // The width above already allows for the minimum height; the loop covers the case where
    // rounding still leaves it a pixel short.
    while (heightOf(size.width) < REN_FILE_MIN_HEIGHT)
        ++size.width;
    size.height = heightOf(size.width);
    return size;
}

// The caller's size is written only when the result is true. Missing entries read as 0 and so
// count as no last size.
bool ren_LastFileSize(RenderFileSize* size) {
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, kRenderIni), false);
    RenderFileSize kept;
    kept.width = ini.GetUINT32("ToFile", "Width", 0);
    kept.height = ini.GetUINT32("ToFile", "Height", 0);
    kept.keepProportions = ini.GetBool("ToFile", "KeepProportions", true);
    // A size no render could hold is a damaged entry, not a choice.
    if (kept.width == 0 || kept.height == 0 || kept.width > kLargestKeptSide ||
        kept.height > kLargestKeptSide)
        return false;
    *size = kept;
    return true;
}

void ren_KeepFileSize(const RenderFileSize& size) {
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, kRenderIni), true);
    ini.WriteUINT32("ToFile", "Width", size.width);
    ini.WriteUINT32("ToFile", "Height", size.height);
    ini.WriteBool("ToFile", "KeepProportions", size.keepProportions);
}

bool ren_AsksForCrop(int16_t cropPrompt) {
    // The Control key matters only for REN_CROP_WITH_CONTROL, and its state is taken at the moment
    // of the call.
    return cropPrompt == REN_CROP_ASK || (cropPrompt == REN_CROP_WITH_CONTROL && win_IsKeyDown(kVkControl));
}

// The meaning of mode depends on toFile: for a window it is the render mode, for a file it is the
// kind of output given to the dialog, which supplies the render mode itself. That is why the first
// mode check leaves file renders out.
bool ren2_MenuRender(int32_t mode, int16_t toFile, int16_t cropPrompt) {
    RenderWorld* world = REN2_pRenderWorld;
    if (world == nullptr)
        return false;
    const int16_t index = ren_CurrentDrawingWindow();
    ViewClass* view = gCurView;
    if (index <= 0 || view == nullptr) {
        // Without a drawing window there is no camera and nowhere to show
        // the picture: the command ends here.
        LOGGER_Error("Cannot get current window", __FILE__, __LINE__);
        FailWith(kNoWindowText, "There is no drawing window to render");
        return false;
    }
    if (!toFile && !ren_IsKnownRenderMode(mode)) {
        FailWith(kUnknownModeText, "The render mode is not known");
        return false;
    }
    // From here on each return passes through the destructor, which restores the field of view and
    // unlocks the model. The checks above return before anything has been locked.
    RenderCommand command(*world);

    // The window in view-plane units, and the camera that looks at its middle.
    int16_t width = 0, height = 0;
    win_GetWindowSize(index, &width, &height);
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    view->ScreenToView(0, 0, &x0, &y0, &z0);
    view->ScreenToView(static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1), &x1, &y1, &z1);
    // The corners may come in either order along an axis, hence the absolute values. The width vw
    // becomes the orthographic field at the end.
    const double vw = std::fabs(x1 - x0), vh = std::fabs(y1 - y0);
    const bool perspective = view->IsPerspective();
    world->SetProjection(perspective ? 1 : 2);
    Pt3D eye, target;
    double nearDistance = 0, farDistance = 0;
    view->GetEyeAndTarget(&eye, &target, &nearDistance, &farDistance, perspective ? 1 : 0);
    if (!perspective) {
        // The eye and target move across so that the render looks at the
        // middle of what the window shows.
        Pt3D axis = target;
        // The target is needed in view coordinates for its depth: the window's middle is taken
        // back to world space at that same depth. If the window spans 0 to 10 across and the
        // target lies at 2, the shift is 3 view units. Eye and target get the same shift, so the
        // direction and distance of the view do not change.
        view->WorldToViewPoints(1, &axis);
        const ViewWindow shown = view->CurrentWindow();
        double cx = 0, cy = 0, cz = 0, ax = 0, ay = 0, az = 0;
        view->ViewToWorld((shown.min.x + shown.max.x) / 2.0, (shown.min.y + shown.max.y) / 2.0, axis.z, &cx,
                          &cy, &cz);
        view->ViewToWorld(axis.x, axis.y, axis.z, &ax, &ay, &az);
        const Pt3D d(cx - ax, cy - ay, cz - az);
        eye = Pt3D(eye.x + d.x, eye.y + d.y, eye.z + d.z);
        target = Pt3D(target.x + d.x, target.y + d.y, target.z + d.z);
    }
    const Pt3D up = view->Data().up;
    // The world is emptied before it is given the new camera and scene, and the command cannot go
    // on if that fails.
    if (!world->Reset()) {
        LOGGER_Error("ResetWorld() failed", __FILE__, __LINE__);
        return false;
    }
    // The world takes its camera in single precision, so the double coordinates are converted
    // here.
    auto widen = [](const Pt3D& p) {
        return DPt3D{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    };
    if (!world->SetView(widen(eye), widen(target), widen(up))) {
        LOGGER_Error("SetView() failed", __FILE__, __LINE__);
        return false;
    }
    // Insets of an earlier render are cleared here, since the branches below set them only when a
    // crop is wanted.
    world->SetCropInsets(nullptr);
    // The factor is 180 divided by pi, so the view angle goes from radians to degrees: pi / 4
    // becomes 45.
    if (perspective)
        world->SetPerspFieldOfView(view->GetViewAngle(0) * 57.29577951308232);

    RenderToFileChoice choice;
    if (!toFile) {
        if (ren_AsksForCrop(cropPrompt)) {
            status_Port().ui_ShowStatus(kStatusKind, 0, Text(kCropPrompt).c_str());
            int16_t left = 0, top = 0, right = 0, bottom = 0, isPoint = 0;
            // Giving up the rectangle, or a click without a drag, cancels the whole render rather
            // than rendering uncropped.
            if (!input_TrackRectangle(&left, &top, &right, &bottom, 0, &isPoint) || isPoint) {
                status_Port().ui_ShowStatus(5, 0, " ");
                beep_Port().win_Beep();
                return false;
            }
            // Insets are distances from the left, right, top and bottom edges, and min and max
            // allow a drag in any direction. In a window of 800 by 600, a drag from (700, 500) to
            // (100, 50) gives 100, 100, 50 and 100.
            const int32_t insets[4] = {std::min(left, right), width - std::max(left, right),
                                       std::min(top, bottom), height - std::max(top, bottom)};
            world->SetCropInsets(insets);
            status_Port().ui_ShowStatus(5, 0, " ");
        }
    } else {
        choice.kind = mode;
        choice.renderMode = world->RenderMode();
        choice.imageType = world->GetImageType();
        // The picture the window shows, or the size last used, never a
        // postage stamp; the lock follows the last choice.
        RenderFileSize last;
        const bool hasLast = ren_LastFileSize(&last);
        const RenderFileSize proposed = ren_ProposedFileSize(width, height, hasLast ? &last : nullptr);
        choice.width = proposed.width;
        choice.height = proposed.height;
        // The window's proportions in whole pixels, as the proposal takes
        // them: the dialog's lock then shows the proposed height again.
        const double proportions = width > 0 && height > 0 ? static_cast<double>(width) / height
                                   : vh > 0.0              ? vw / vh
                                                           : 1.0;
        // The sign carries the proportions lock: a 4 to 3 window gives about 1.333 when locked and
        // -1.333 when not. The same reading applies on return, where a value above 0 means locked.
        choice.aspect = proposed.keepProportions ? proportions : -proportions;
        choice.credit = RenderWorld::GetImageCredit();
        choice.copyright = RenderWorld::GetImageCopyright();
        choice.path = world->GetImageFileName();
        // When the dialog is cancelled, the world keeps its file name, image type and size,
        // because the choice is copied only further down.
        if (!renderdialog_Port().RunRenderToFile(&choice))
            return false;
        if (choice.imageType == 28 || choice.imageType == 29) {
            FailWith(kNoMovieText, "QuickTime VR movies cannot be rendered");
            return false;
        }
        if (!ren_IsKnownRenderMode(choice.renderMode)) {
            FailWith(kUnknownModeText, "The render mode is not known");
            return false;
        }
        // The size is remembered before the render starts, so it is proposed again even if that
        // render fails. Other kinds leave the kept size alone.
        if (choice.kind == 0)
            ren_KeepFileSize(RenderFileSize{choice.width, choice.height, choice.aspect > 0.0});
        // RenderToFile takes no arguments and reads the name, type and size from the world, so
        // they have to be stored before it is called.
        world->SetImageFileName(choice.path.c_str());
        world->SetRenderMode(choice.renderMode);
        world->SetImageType(choice.imageType);
        world->SetImageSize(choice.width, choice.height);
        RenderWorld::SetImageCredit(choice.credit.c_str());
        RenderWorld::SetImageCopyright(choice.copyright.c_str());
        // The crop settings are read after the dialog has closed. Without DoCrop the cleared
        // insets from above stay in force.
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, kRenderIni), false);
        if (ini.GetBool("ToFile", "DoCrop", false)) {
            const int32_t insets[4] = {static_cast<int32_t>(ini.GetUINT32("ToFile", "LeftInset", 0)),
                                       static_cast<int32_t>(ini.GetUINT32("ToFile", "RightInset", 0)),
                                       static_cast<int32_t>(ini.GetUINT32("ToFile", "TopInset", 0)),
                                       static_cast<int32_t>(ini.GetUINT32("ToFile", "BottomInset", 0))};
            world->SetCropInsets(insets);
        }
    }

    // The scene is built only once the crop or the dialog has been accepted, so cancelling does
    // not cost the time of building it.
    ren_BuildModelScene(*world);
    // The kit's orthographic field is the picture's width.
    world->SetOrthoFieldOfView(vw);

    // (pending window messages wait: an Esc among them is the render's)
    bool ok = false;
    if (!toFile) {
        // A window render sets its mode here; a file render already has the one chosen in the
        // dialog.
        world->SetRenderMode(mode);
        ok = world->RenderToWin() == 1;
    } else {
        ok = world->RenderToFile() == 1;
    }
    return ok;
}

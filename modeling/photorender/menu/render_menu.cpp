// The Render menu's commands (see render_menu.h).
#include "modeling/photorender/menu/render_menu.h"

#include <memory>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/renderapp/kelrenderapp.h"
#include "modeling/photorender/scene/render_execute.h"
#include "modeling/photorender/scene/render_pipeline.h"
#include "modeling/photorender/scene/render_save.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/wireframe_record.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_image.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/ports/render_dialog_port.h"
#include "platform/render/image_files.h"

namespace {

constexpr short kDialogSettings = 1;
// The shader face of the material dialog opened on one of the model's backdrops.
constexpr uint32_t kShaderFaceFlags = 0x8000001;

RenderMenuHost g_defaultHost;
RenderMenuHost* g_host = &g_defaultHost;

// The top-level menus stay disabled for as long as the object lives: the
// render's progress dispatches window messages, and no menu command may run
// under it.
class MenusLocked {
  public:
    MenusLocked() { renmenu_Host().EnableTopMenus(false); }
    ~MenusLocked() { renmenu_Host().EnableTopMenus(true); }
    MenusLocked(const MenusLocked&) = delete;
    MenusLocked& operator=(const MenusLocked&) = delete;
};

int16_t Flip(int16_t* flag, int16_t item) {
    *flag = *flag != 0 ? 0 : 1;
    renmenu_Host().CheckItem(MENUID_RENDERING, item, *flag != 0);
    return *flag;
}

// A picture written as a LightWorks image: its pixels copied into a kit image.
bool WriteLightWorksImage(const PictClass& picture, const std::string& path) {
    const ImgPixels pixels = picture.GetPixels();
    if (pixels.width <= 0 || pixels.height <= 0)
        return false;
    RenderImage image;
    if (!image.Allocate(pixels.width, pixels.height) || !image.SetBitsPerPixel(24))
        return false;
    for (int y = 0; y < pixels.height; ++y) {
        // Kit images run from the top row; the picture's pixels from the bottom one.
        const uint8_t* row =
            pixels.rgba.data() + static_cast<size_t>(pixels.height - 1 - y) * pixels.width * 4;
        for (int x = 0; x < pixels.width; ++x)
            image.SetPixelRGB(x, y, row[x * 4], row[x * 4 + 1], row[x * 4 + 2]);
    }
    return image.WriteLWI(path.c_str());
}

// The dialog (or the outside application) edits a copy of the model's
// backdrop shader, a new one when the model has none; only an edit that
// ends with OK replaces the model's, as one undoable step. A cancelled edit
// leaves the model and its history as they were.
template <class Shader>
int16_t EditBackdrop(const Shader& current, int32_t code, int16_t (*store)(Shader*, int16_t)) {
    auto edited = std::make_unique<Shader>(current);
    int16_t result = 0;
    if (kelRenderApp::IsActive())
        result = kelRenderApp::CalFunc(REN2_pRenderWorld, code, edited.get(), 0);
    else
        result = renderdialog_Port().RunShaderFace(edited.get(), 0, kShaderFaceFlags);
    if (result != 1)
        return result;
    store(edited.release(), 1);
    return 1;
}

}  // namespace

RenderMenuHost& renmenu_Host() {
    return *g_host;
}

void renmenu_SetHost(RenderMenuHost* host) {
    g_host = host != nullptr ? host : &g_defaultHost;
}

bool ren2_MenuRenderMode(int32_t mode, int16_t crop) {
    RenderMenuHost& host = renmenu_Host();
    // A row chosen with Control held renders the rectangle the user drags.
    const int16_t cropping = crop != 0 ? REN_CROP_ASK : REN_CROP_WITH_CONTROL;
    const bool whole = !ren_AsksForCrop(cropping);
    host.ViewRenderBracket(true);
    {
        MenusLocked locked;
        if (kelRenderApp::IsActive()) {
            kelRenderApp::CalFunc(REN2_pRenderWorld, 0, mode, crop);
            host.EnableItem(MENUID_RENDERING, RENMENU_ITEM_REDISPLAY, true);
            host.EnableItem(MENUID_RENDERING, RENMENU_ITEM_SAVE_LAST, true);
        } else {
            ren2_MenuRender(mode, 0, cropping);
        }
        host.RefreshDesignTree();
    }
    host.ViewRenderBracket(false);
    // The mode stays the window's until the user picks another: a wheel zoom,
    // a right click or a colour change redraws the view rendered, not in the
    // wireframe it showed before. A cropped render is a one-off picture.
    if (whole && !kelRenderApp::IsActive())
        host.KeepRenderMode(mode);
    // A render made without its progress shown is drawn into the window here.
    if (REN2_pRenderWorld != nullptr)
        REN2_pRenderWorld->RefreshLastRender();
    return host.MenuCount() > 0;
}

bool ren2_MenuRenderToFile(int32_t kind, int32_t value) {
    if (kelRenderApp::IsActive())
        return kelRenderApp::CalFunc(REN2_pRenderWorld, 1, kind, value) != 0;
    MenusLocked locked;
    return ren2_MenuRender(kind, 1, 0);
}

int16_t ren2_MenuRedisplay() {
    return REN2_pRenderWorld != nullptr ? REN2_pRenderWorld->RefreshLastRender() : 0;
}

bool ren2_MenuSaveLastImage() {
    PictClass* picture = REN2_pRenderWorld != nullptr ? REN2_pRenderWorld->LastPicture() : nullptr;
    if (picture == nullptr) {
        renmenu_Host().EnableItem(MENUID_RENDERING, RENMENU_ITEM_SAVE_LAST, false);
        return false;
    }
    std::string path;
    if (!renderdialog_Port().RunSaveLastImage(&path) || path.empty())
        return false;
    if (pict_FormatFromName(path) == IMG_UNKNOWN)
        return WriteLightWorksImage(*picture, path);
    std::string message;
    // The picture types of the file-type table go out through the
    // renderer's save, straight from the picture's pixels.
    const std::size_t dot = path.find_last_of('.');
    const short type = dot == std::string::npos ? -1 : FILETYPE_IdByExt(path.c_str() + dot + 1);
    const bool saved =
        type >= 0 && ren_ImageFormatOfType(static_cast<uint16_t>(type)) == pict_FormatFromName(path)
            ? ren_SavePicture(*picture, static_cast<uint16_t>(type), path, &message)
            : picture->SaveImage(path, &message) == 1;
    if (!saved) {
        LOGGER_Error(("The last picture was not saved: " + message).c_str(), __FILE__, __LINE__);
        return false;
    }
    return true;
}

int16_t ren2_MenuToggleSun() {
    RenderMenuHost& host = renmenu_Host();
    if (!host.HasDrawingWindow())
        return 1;
    SunSkyRecord* sun = rend_GetModelSunSky(true);
    if (sun == nullptr)
        return 1;
    Flip(&sun->isOn, RENMENU_ITEM_SUN);
    host.MarkDocumentChanged();
    host.RedrawCurrentView();
    return 1;
}

int16_t ren2_MenuToggleEnvironment() {
    RenderMenuHost& host = renmenu_Host();
    if (!host.HasDrawingWindow())
        return 1;
    EnvironmentMapRecord map;
    if (!rend_GetModelEnvironment(true, &map))
        return 1;
    Flip(&map.use, RENMENU_ITEM_ENVIRONMENT);
    rend_SetModelEnvironment(map, 0);
    host.MarkDocumentChanged();
    return 1;
}

int16_t ren2_MenuToggleWireframe() {
    RenderMenuHost& host = renmenu_Host();
    if (!host.HasDrawingWindow())
        return 1;
    WireframeRenderRecord* wire = rend_GetModelWireframe(true);
    if (wire == nullptr)
        return 1;
    Flip(&wire->on, RENMENU_ITEM_WIREFRAME);
    host.MarkDocumentChanged();
    return 1;
}

int16_t ren2_MenuToggleShowProgress() {
    const bool on = !ren_ShowProgress();
    ren_SetShowProgress(on);
    renmenu_Host().CheckItem(MENUID_RENDERING, RENMENU_ITEM_SHOW_PROGRESS, on);
    IniFile dialogs(FILE_GetFilePath(FOLDERID_ENVIRON, kDialogSettings), true);
    dialogs.WriteBool("Photorender", "ShowProgress", on);
    return 1;
}

int16_t ren2_MenuEditForeground() {
    if (!renmenu_Host().HasDrawingWindow())
        return 0;
    kelModelRenderProps* model = rend_GetModelRenderProps(false);
    kelShaderForeground* current = model != nullptr ? model->GetForeground(false) : nullptr;
    return EditBackdrop<kelShaderForeground>(current != nullptr ? *current : kelShaderForeground("none"),
                                             kelRenderApp::kEditForeground, rend_SetModelForegroundShader);
}

int16_t ren2_MenuEditBackground() {
    if (!renmenu_Host().HasDrawingWindow())
        return 0;
    kelModelRenderProps* model = rend_GetModelRenderProps(false);
    kelShaderBackground* current = model != nullptr ? model->GetBackground(false) : nullptr;
    if (current != nullptr)
        return EditBackdrop<kelShaderBackground>(*current, kelRenderApp::kEditBackground,
                                                 rend_SetModelBackgroundShader);
    // The default background of the colour preferences, as a model without
    // one would get.
    kelModelRenderProps defaults;
    return EditBackdrop<kelShaderBackground>(*defaults.GetBackground(true), kelRenderApp::kEditBackground,
                                             rend_SetModelBackgroundShader);
}

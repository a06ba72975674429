// Wires the photorender data (see program_photorender.h).
#include "modeling/main/program_photorender.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid_render.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/dialogs/SkipUnexistedTextures.h"
#include "modeling/dialogs/modeling/featuretree/DEObjectsCtlPg.h"
#include "modeling/dialogs/properties/render/entedit_render_data.h"
#include "modeling/dialogs/render/library/RenderLibraryDlg.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_table.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_services.h"
#include "modeling/input/input_event.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/photorender/auxview/render_auxview.h"
#include "modeling/photorender/menu/render_menu.h"
#include "modeling/photorender/menu/render_movie.h"
#include "modeling/photorender/renderapp/kelrenderapp.h"
#include "modeling/photorender/scene/render_output.h"
#include "modeling/photorender/scene/render_pipeline.h"
#include "modeling/photorender/scene/render_scene.h"
#include "modeling/photorender/sun_light_model.h"
#include "modeling/photorender/texture_check.h"
#include "modeling/photorender/utils/decal_kernel_surface.h"
#include "modeling/photorender/utils/render_preview_world.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_system.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_filing.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/keluserobj.h"
#include "modeling/ui/native/nativemenu.h"
#include "modeling/win2d/win2d_system.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintablewin.h"
#include "platform/win/winconst.h"

namespace {

// Null covers two cases: the record has no render properties, or it has properties without a
// material. The callers below therefore need a single test before they touch the material.
kelRenderMaterial* MaterialOf(EntData* record) {
    kelRenderProps* props = rendprops_Of(record);
    return props ? props->GetMaterial() : nullptr;
}

// The Edit Object window's render data over the render properties: the
// quick numbers 1 to 4 are reflectivity, transparency, roughness and scale.
class ProgramRenderData : public EntEditRenderData {
  public:
    // The record handed out here is the render properties object itself, and the other methods
    // take it back as their record argument. The pointer counts only when the lookup reports
    // success, so a failed lookup gives null whatever it left in props.
    EntData* FindEntityRecord(EntData* entity) override {
        kelRenderProps* props = nullptr;
        return RENU_GetEntityMaterial(entity, &props) ? props : nullptr;
    }
    // A record without a material can still be a valid one: the flag methods below work on the
    // properties alone, while the material methods then answer with false, an empty result or no
    // change.
    bool HasMaterial(EntData* record) override { return MaterialOf(record) != nullptr; }
    // The number counts from 1 but the material's descriptions count from 0, so which = 3 reads
    // EditDesc(2). Numbers below 1 or above REND_QUICK_TEXTURE, and a record without a material,
    // give an empty label.
    std::string QuickLabel(EntData* record, int which) override {
        kelRenderMaterial* m = MaterialOf(record);
        return m && which >= 1 && which <= REND_QUICK_TEXTURE ? m->EditDesc(which - 1).Label : "";
    }
    // False means there is no number to show: no material, no place to put the value, a number
    // outside 1 to 4, or a getter that returned 0. The caller must not use the value then.
    bool QuickNumber(EntData* record, int which, double* value) override {
        kelRenderMaterial* m = MaterialOf(record);
        if (!m || !value)
            return false;
        switch (which) {
            case 1:
                return m->GetReflectivity(value) != 0;
            case 2:
                return m->GetTransparency(value) != 0;
            case 3:
                return m->GetRoughness(value) != 0;
            case 4:
                return m->GetScale(value) != 0;
            default:
                return false;
        }
    }
    // The numbering must stay in step with QuickNumber, or an edit would land in another property
    // than the one shown. A number outside 1 to 4 or a record without a material is ignored
    // without a report.
    void SetQuickNumber(EntData* record, int which, double value) override {
        kelRenderMaterial* m = MaterialOf(record);
        if (!m)
            return;
        switch (which) {
            case 1:
                m->SetReflectivity(value);
                break;
            case 2:
                m->SetTransparency(value);
                break;
            case 3:
                m->SetRoughness(value);
                break;
            case 4:
                m->SetScale(value);
                break;
            default:
                break;
        }
    }
    // An empty file name counts as having no texture, even when the material's getter succeeds.
    // The caller's string is written only on success, so after false it still holds what it held
    // before.
    bool TextureFile(EntData* record, std::string* name) override {
        kelRenderMaterial* m = MaterialOf(record);
        char buffer[256] = "";
        if (!m || !name || !m->GetTextureFile(buffer, sizeof buffer) || !buffer[0])
            return false;
        *name = buffer;
        return true;
    }
    void SetTextureFile(EntData* record, const std::string& name) override {
        if (kelRenderMaterial* m = MaterialOf(record))
            m->SetTextureFile(name.c_str());
    }
    // Flags sit on the render properties and not on the material, so they can be read and set
    // while MaterialOf gives null. The test against REND_FLAGS keeps the count value itself and
    // anything above it from being used as a flag; such a request reads as 0 and is dropped by the
    // setter.
    int16_t RecordFlag(EntData* record, RendRecordFlag which) override {
        kelRenderProps* props = rendprops_Of(record);
        return props && which < REND_FLAGS ? props->Flag(which) : 0;
    }
    void SetRecordFlag(EntData* record, RendRecordFlag which, int16_t value) override {
        if (kelRenderProps* props = rendprops_Of(record); props && which < REND_FLAGS)
            props->SetFlag(which, value);
    }
    bool UseEntityColor(EntData* record) override {
        kelRenderMaterial* m = MaterialOf(record);
        return m && m->GetUseEntityColor() != 0;
    }
    void SetUseEntityColor(EntData* record, bool on) override {
        if (kelRenderMaterial* m = MaterialOf(record))
            m->SetUseEntityColor(on ? 1 : 0);
    }
    // False has two meanings here: the material covers the whole entity, or there is no material.
    // HasMaterial tells the two apart.
    bool IsFaceMaterial(EntData* record) override {
        kelRenderMaterial* m = MaterialOf(record);
        return m && !m->IsWholeEntity();
    }
    // The list is returned by value, so changing it does nothing to the material until it is
    // handed to SetFaceIds.
    std::vector<int32_t> FaceIds(EntData* record) override {
        kelRenderMaterial* m = MaterialOf(record);
        return m ? m->Faces() : std::vector<int32_t>();
    }
    void SetFaceIds(EntData* record, const std::vector<int32_t>& ids) override {
        // The given ids replace the old list as a whole and are not merged with it. To add one
        // face, pass the list from FaceIds with the new id appended.
        if (kelRenderMaterial* m = MaterialOf(record))
            m->Faces() = ids;
    }

    // The Edit Object window's decal page over the decal entity.
    bool ReadDecal(EntData* entity, RendDecal* out) override {
        auto* decal = DecalOf(entity);
        // Both pointers are tested before the first assignment, so a false return leaves the
        // caller's structure as it was.
        if (decal == nullptr || out == nullptr)
            return false;
        // The values of all mask and logo modes are read, not just those of the chosen mode.
        // WriteDecal uses the mode fields to decide which of them go back.
        out->autoWrap = decal->AutoWrap() ? 1 : 0;
        out->lockNormal = decal->LockNormal() ? 1 : 0;
        out->wrapMode = static_cast<int16_t>(decal->GetWrapMode());
        out->maskMode = static_cast<int16_t>(decal->GetMaskMode());
        out->logoMode = static_cast<int16_t>(decal->GetLogoMode());
        out->rotation = decal->GetRotation();
        out->width = decal->GetWidth();
        out->height = decal->GetHeight();
        out->wrapRadius = decal->WrapRadius();
        out->maskFactor = decal->GetMaskFactor();
        out->stencilFile = decal->GetMaskStencil();
        out->maskText = decal->GetMaskText();
        out->logoImage = decal->GetLogoImage();
        out->logoColor = decal->GetLogoColor();
        return true;
    }
    // Each mode through the setter of its argument, which chooses the mode
    // and sets up its member; an argument of a mode not chosen is left alone.
    void WriteDecal(EntData* entity, const RendDecal& v) override {
        // An entity that is not a decal is skipped silently; the method has no result to report it
        // with.
        auto* decal = DecalOf(entity);
        if (decal == nullptr)
            return;
        decal->SetAutoWrap(v.autoWrap != 0);
        decal->SetLockNormal(v.lockNormal != 0);
        decal->SetWrapMode(v.wrapMode);
        decal->SetRotation(v.rotation);
        decal->SetWidth(v.width);
        decal->SetHeight(v.height);
        // The radius is compared after the wrap mode, width and height have been set, so the test
        // is against what the decal reports with the new values in place. A radius that already
        // matches is not set again.
        if (v.wrapRadius != decal->WrapRadius())
            decal->SetWrapRadius(v.wrapRadius);
        // A stencil mask with an empty file name fails the second test and the text test, and ends
        // in SetMaskMode: the mode is chosen but no empty name is passed as a file. Text has no
        // such test, so an empty text does go through SetMaskText.
        if (v.maskMode == DECAL_MASK_FACTOR)
            decal->SetMaskFactor(v.maskFactor);
        else if (v.maskMode == DECAL_MASK_STENCIL && !v.stencilFile.empty())
            decal->SetMaskStencil(v.stencilFile.c_str());
        else if (v.maskMode == DECAL_MASK_TEXT)
            decal->SetMaskText(v.maskText.c_str());
        else
            decal->SetMaskMode(v.maskMode);
        // The same pattern as for the mask: an image logo without a file name ends in SetLogoMode
        // with the image mode, while a colour logo passes its colour whatever the value is.
        if (v.logoMode == DECAL_LOGO_IMAGE && !v.logoImage.empty())
            decal->SetLogoImage(v.logoImage.c_str());
        else if (v.logoMode == DECAL_LOGO_COLOR)
            decal->SetLogoColor(v.logoColor);
        else
            decal->SetLogoMode(v.logoMode);
    }

  private:
    // The type is tested before the cast because static_cast checks nothing at run time. Null and
    // entities of other types both give null, which ReadDecal and WriteDecal take as nothing to
    // do.
    static kelRenderDecal* DecalOf(EntData* entity) {
        return entity != nullptr && entity->Type() == ENT_RENDER_DECAL ? static_cast<kelRenderDecal*>(entity)
                                                                       : nullptr;
    }
};

// Installed by address, like the other objects of this kind below. They have static storage, so
// the pointers stay good between program_InstallPhotorender and program_RemovePhotorender, and no
// receiver may delete them.
ProgramRenderData g_renderData;

// What the kit's start and renders ask of the program: Esc through the event
// getter, and the pending events dispatched around renders. The external
// render application is not part of this program, so the kit always runs.
class ProgramRenderSystemHooks : public RenderSystemHooks {
  public:
    // Esc through the getter's key poll: a journal's recorded Esc reaches a
    // running render, and a live one is recorded.
    bool EscapePressed() override { return win_GetKeyDown() == VK_ESCAPE; }
    void FlushEvents() override { win_FlushEvents(); }
    void TurnBusyCursor() override { ui_SpinBusy(3, nullptr, 0, 0, 0); }
    void* ControlWindow(kelUserObj* control) override { return control->GetHwnd(); }
    bool ExternalRenderActive() override { return kelRenderApp::IsActive(); }
    // Without a main menu bar the request is dropped and not kept for later, so a check mark asked
    // for too early does not appear once the bar exists.
    void CheckRenderMenuItem(int16_t item, bool on) override {
        if (gMainMenuBar)
            gMainMenuBar->CheckItem(MENUID_RENDERING, item, on);
    }
};

ProgramRenderSystemHooks g_renderSystemHooks;
// Set before rendprops_Register and withdrawn after rendprops_Unregister, so the port is in place
// for as long as the registration lasts.
EnvironmentMapRecordPort g_renderRecords;
// The sun of the kit's sun light and of the sun-light settings' swatch.
SolarSunModel g_sunModel;

}  // namespace

// Starting is separate from installing: program_InstallPhotorender only connects the hosts and
// ports and does not call this. program_RemovePhotorender calls it with false.
void program_StartPhotorender(bool on) {
    ren2_Init(on);
}

namespace {

// The missing-texture question through its dialog, the open dialog for the
// picture's type and a message box.
class ProgramTextureQuestions : public TextureQuestionPort {
  public:
    int Ask(const std::string& message) override { return dlg_AskMissingTexture(message); }
    std::string Locate(const std::string& name) override {
        // The last three characters serve as the extension, without a search for the dot:
        // "wood.jpg" gives "jpg". A name shorter than three characters is used whole, since the
        // subtraction would otherwise wrap around in the unsigned size.
        const std::string extension = name.size() >= 3 ? name.substr(name.size() - 3) : name;
        FileSpec chosen;
        // When the request reports no choice, the empty string tells the caller that no file was
        // located.
        if (!win_OpenFileRequest(&chosen, FILETYPE_IdByExt(extension.c_str())))
            return {};
        return chosen.FullPath();
    }
    void Tell(const std::string& text, const std::string& title) override {
        msgbox_Run(text.c_str(), title.c_str(), 1);
    }
};
ProgramTextureQuestions g_textureQuestions;

// A picture the preferences name that is missing from its folder: the same
// question as for documents (locate it, which copies it in, or skip).
class ProgramTextureLocator : public TextureLocatorPort {
  public:
    // The outcome is not taken from the question itself. The folder is searched again afterwards,
    // so true means the picture can now be found there, and a skipped question gives false because
    // the search still comes back empty.
    bool LocateMissingTexture(const std::string& name, int16_t folderId) override {
        CheckTextureFile(name.c_str(), folderId);
        return !texcheck_FindPicture(name, folderId).empty();
    }
};
ProgramTextureLocator g_textureLocator;

// What the solids ask of the renderer: render properties passed along a
// solid's history, and their per-face primitives let go when the facets go.
class ProgramSolidRender : public SolidRenderServices {
  public:
    // The leading :: is needed: inside this method the plain name finds the member, which takes
    // references, and hides the global function, which takes pointers.
    void rend_CopyRenderProps(EntData& source, EntData& target, int flag) override {
        ::rend_CopyRenderProps(&source, &target, static_cast<int16_t>(flag));
    }
    void ren_DestroyPrimitive(EntData& solid) override { ren_ReleaseSolidPrimitives(&solid); }
};
ProgramSolidRender g_solidRender;

// Both conditions are needed, because callers go on to use the window number and the view. Classes
// below have a member of the same name and must write ::HasDrawingWindow(), or the member would
// call itself without end.
bool HasDrawingWindow() {
    return ren_CurrentDrawingWindow() > 0 && gCurView != nullptr;
}

// Used by both the movie host and the render application host, so their messages carry the same
// title.
void TellUser(const std::string& text) {
    msgbox_Run(text.c_str(), IString_Text(752, "Torvex").c_str(), 1);
}

// The Render menu's commands over the main menu bar, the current drawing
// window and the Design Explorer.
class ProgramRenderMenu : public RenderMenuHost {
  public:
    int16_t MenuCount() override {
        return gMainMenuBar != nullptr ? static_cast<int16_t>(gMainMenuBar->GetMenu()->GetItemCount()) : 0;
    }
    // Switches the bar's top-level entries as a group, leaving the items inside each menu to
    // EnableItem.
    void EnableTopMenus(bool on) override {
        if (gMainMenuBar == nullptr)
            return;
        kelMenu* bar = gMainMenuBar->GetMenu();
        // Items count from 1 and the last one is included: with 8 menus the loop covers 1 to 8.
        // The bar is redrawn once after the loop and not for each item.
        for (int32_t i = 1; i <= bar->GetItemCount(); ++i)
            bar->EnableItem(i, on);
        win_DrawMenuBar();
    }
    void CheckItem(int16_t menu, int16_t item, bool on) override {
        if (gMainMenuBar != nullptr)
            gMainMenuBar->CheckItem(menu, item, on);
    }
    void EnableItem(int16_t menu, int16_t item, bool on) override {
        if (gMainMenuBar != nullptr)
            gMainMenuBar->EnableItem(menu, item, on);
    }
    bool HasDrawingWindow() override { return ::HasDrawingWindow(); }
    void MarkDocumentChanged() override { win_SetDocumentChanged(1); }
    void RedrawCurrentView() override {
        if (gCurView != nullptr)
            view_Host().Redraw(*gCurView, view_Host().StaticMode());
    }
    void RefreshDesignTree() override { DesignExplorer_RefreshTree(0); }
    // The Render menu's modes 1 to 6 are the display's photorender modes 21
    // to 26, the user's preset its mode 27: the mode the View Tools palette
    // sets and its buttons show.
    void KeepRenderMode(int32_t mode) override {
        // Accepted are 1 to 6 and -1, which stands for the user's preset. Values such as 0 or 7
        // leave the options untouched, as do missing options or a missing drawing window.
        if (gRenderOptions == nullptr || !::HasDrawingWindow() || (mode != -1 && (mode < 1 || mode > 6)))
            return;
        // RENDER_PHOTO_FIRST belongs to mode 1, hence the -1: with it at 21, mode 3 gives 21 - 1 +
        // 3 = 23. The preset is handled apart because -1 does not fit this sum.
        const auto display =
            mode == -1 ? RENDER_USER_PRESET : static_cast<uint8_t>(RENDER_PHOTO_FIRST - 1 + mode);
        gRenderOptions->staticMode = display;
        // The separate shaded mode follows only when the new mode counts as shaded; otherwise it
        // keeps its earlier value.
        if (render_IsShadedMode(display))
            gRenderOptions->shadedStaticMode = display;
        // Comes last because the palette's buttons show the mode just stored; refreshed earlier,
        // they would show the old one.
        viewtool_RefreshPalette();
    }
};
ProgramRenderMenu g_renderMenu;

// The camera-path movies' picks through the selection and the point input.
class ProgramMovieHost : public MovieHost {
  public:
    // The result is appended to the caller's list, which is not emptied here, so pass an empty
    // list to get just this pick. The user's earlier selection is given up: it is cleared before
    // the pick and not brought back.
    bool PickCurves(const std::string& prompt, std::vector<EntData*>* picked) override {
        if (gSelect == nullptr)
            return false;
        gSelect->DeselectAll(true);
        PickRequest request = gSelect->SelectionMask;
        // Curves and groups of them; point entities are no path.
        SelectFilter::Set(request, 1, SELFILTER_ONLY);
        SelectFilter::Set(request, 8, SELFILTER_CLEAR);
        SelectFilter::Set(request, ENT_GROUP, SELFILTER_SET);
        // The control and shift key hooks are taken off before the pick loop starts, so that a
        // hook set earlier does not answer those keys while curves are being picked.
        if (globals != nullptr) {
            globals->SetControlKeyHook(nullptr);
            globals->SetShiftKeyHook(nullptr);
        }
        ui_ShowStatus(1, 0, prompt.c_str());
        const bool ok = pick_PickEntities(*gSelect, request, false) && gSelect->Count() > 0;
        // The entities must be copied out before the DeselectAll that follows, since the loop
        // reads them from the selection itself.
        if (ok)
            for (int32_t i = 0; i < gSelect->Count(); ++i)
                picked->push_back(gSelect->Record(i).entity);
        gSelect->DeselectAll(true);
        // Waits until the button of the last click is up, so that the same press does not run on
        // into the next pick.
        WaitForRelease();
        ui_ShowStatus(1, 0, "");
        return ok && !picked->empty();
    }
    bool PickPoint(const std::string& prompt, Pt3D* point) override {
        ui_ShowStatus(1, 0, prompt.c_str());
        InputEvent input(1, 1);
        input.input_TrackPoints(INPUT_TRACK_MIN);
        WaitForRelease();
        ui_ShowStatus(1, 0, "");
        // Tested only after the wait and the clearing of the prompt, so a cancelled pick cleans up
        // as well. Leaving the tool or giving no point returns false with the caller's point
        // unchanged.
        if (gLeaveTool != 0 || input.NumPts < 1)
            return false;
        input.GetPts(*point, 0);
        return true;
    }
    double WindowAspect() override {
        int16_t width = 0, height = 0;
        if (!HasDrawingWindow())
            return 0.0;
        win_GetWindowSize(ren_CurrentDrawingWindow(), &width, &height);
        // The width is made a double before dividing: 800 by 600 gives 1.333, where whole numbers
        // would give 1. A window without height gives 0.0, the same answer as no window, so the
        // caller must treat 0.0 as unknown and not divide by it.
        return height > 0 ? static_cast<double>(width) / height : 0.0;
    }
    // Pending events are dispatched before Esc is polled, so calling this between frames also
    // keeps the program's windows served during a long movie.
    bool FrameCancelled() override {
        win_FlushEvents();
        return win_GetKeyDown() == VK_ESCAPE;
    }
    // Only the text is shown; the number that comes with it is ignored. EndProgress removes the
    // text by showing an empty one.
    void ShowProgress(const std::string& text, double) override { ui_ShowStatus(1, 0, text.c_str()); }
    void EndProgress() override { ui_ShowStatus(1, 0, ""); }
    void Tell(const std::string& text) override { TellUser(text); }

  private:
    // Returns at once when no button is down. Events are dispatched inside the loop so that the
    // program keeps handling messages while the button is held.
    static void WaitForRelease() {
        while (win_PollMouseButton() != 0)
            win_FlushEvents();
    }
};
ProgramMovieHost g_movieHost;

// The outside render application's hand-off: the document copy with facets,
// the wait with the window messages dispatched and Esc.
class ProgramRenderApp : public RenderAppHost {
  public:
    bool HasDrawingWindow() override { return ::HasDrawingWindow(); }
    void ActivateDrawingWindow() override { win_ActivateWindow(ren_CurrentDrawingWindow(), 0); }
    bool SaveModelCopy(const std::string& path) override {
        // The compact-file preference is switched off just for this save. It is put back before
        // the result is looked at, so a failed save leaves the user's setting as it was too.
        // Without a preferences manager the save runs with no change.
        kelFilePrefsGroup* filing = gPrefsMgr != nullptr ? gPrefsMgr->filing : nullptr;
        const int16_t compact = filing != nullptr ? filing->CompactFile : 0;
        if (filing != nullptr)
            filing->CompactFile = 0;
        const short saved = DOC_Save(FileSpec(path.c_str()), 1, 10);
        if (filing != nullptr)
            filing->CompactFile = compact;
        return saved != 0;
    }
    void Tell(const std::string& text) override { TellUser(text); }
    // One round of the wait: events first, then a short pause so that the loop does not take the
    // processor for itself, then the Esc poll. True means Esc was down.
    bool WaitRound() override {
        win_FlushEvents();
        win_Delay(5);
        return win_GetKeyDown() == VK_ESCAPE;
    }
    void OpenDocument(const std::string& path) override { win_OpenDocument(path); }
    bool AddLibraryMaterial(const kelMaterialSpec& spec) override { return renderlib_AddSpec(spec); }
};
ProgramRenderApp g_renderApp;

// Decals follow their face on the solid's current kernel body.
KernelDecalSurface g_decalSurface;
TextureFileChecker g_textureChecker;
// Library items render their preview pictures in a fresh render world.
RenderPreviewPort g_previewWorlds;

}  // namespace

// Ports that a registration may rely on are set before it, as with the record port ahead of
// rendprops_Register. When adding a port here, add its withdrawal to program_RemovePhotorender.
void program_InstallPhotorender() {
    renmenu_SetHost(&g_renderMenu);
    movie_SetHost(&g_movieHost);
    renderapp_SetHost(&g_renderApp);
    auxview_SetPhotoRenderer(RND2_RenderAuxView);
    ren_SetHooks(&g_renderSystemHooks);
    li_SetWindowPresent(ren_PresentInWindow);
    solid_SetRenderServices(&g_solidRender);
    ren_SetSunModel(&g_sunModel);
    rendprops_SetRecordPort(&g_renderRecords);
    rendprops_Register();
    decal_Register();
    decal_SetSurfacePort(&g_decalSurface);
    renu_Register();
    entedit_SetRenderData(&g_renderData);
    texcheck_SetQuestionPort(&g_textureQuestions);
    rend_SetTextureLocator(&g_textureLocator);
    rendmat_SetTextureCheckPort(&g_textureChecker);
    renderspec_SetPreviewPort(&g_previewWorlds);
    // The whole set of services is copied, one member is changed and the set is written back.
    // Starting from an empty DocServices instead would wipe out the services that other parts have
    // installed.
    DocServices doc = DOC_Services();
    doc.readStarting = texcheck_ResetForDocument;
    DOC_SetServices(doc);
}

// Takes things down largely in the reverse order of the installation, with the document service
// first, so that the start of a document read no longer reaches the texture check.
void program_RemovePhotorender() {
    DocServices doc = DOC_Services();
    // An empty function takes the place of the reset and not a null one, so the service can still
    // be called without a test.
    doc.readStarting = [] {};
    DOC_SetServices(doc);
    renderspec_SetPreviewPort(nullptr);
    rendmat_SetTextureCheckPort(nullptr);
    texcheck_SetQuestionPort(nullptr);
    rend_SetTextureLocator(nullptr);
    entedit_SetRenderData(nullptr);
    renu_Unregister();
    decal_SetSurfacePort(nullptr);
    decal_Unregister();
    rendprops_Unregister();
    rendprops_SetRecordPort(nullptr);
    // The kit is stopped while its hooks, the window present function and the sun model are still
    // set. They are withdrawn only in the lines after this, so the shutdown can still use them.
    program_StartPhotorender(false);
    ren_SetSunModel(nullptr);
    solid_SetRenderServices(nullptr);
    li_SetWindowPresent(nullptr);
    ren_SetHooks(nullptr);
    auxview_SetPhotoRenderer({});
    renderapp_SetHost(nullptr);
    movie_SetHost(nullptr);
    renmenu_SetHost(nullptr);
}

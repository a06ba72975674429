// Wires the preferences (see program_preferences.h).
#include "modeling/main/program_preferences.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_draw.h"
#include "modeling/cad_entities/surfaces/asurf_prefs.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/constraints/dcm_colours.h"
#include "modeling/dialogs/preferences/prefs_dialog.h"
#include "modeling/dialogs/preferences/prefs_filingpage.h"
#include "modeling/dialogs/preferences/prefs_pathespage.h"
#include "modeling/dialogs/preferences/prefs_unitspage.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_services.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/window/window_table.h"
#include "modeling/filedialogs/winfutls.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_services.h"
#include "modeling/main/program_output.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/palettes/popup.h"
#include "modeling/preferences/layout/layout.h"
#include "modeling/preferences/prefs_assoc.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_copying.h"
#include "modeling/preferences/prefs_dcm.h"
#include "modeling/preferences/prefs_display.h"
#include "modeling/preferences/prefs_draftasst.h"
#include "modeling/preferences/prefs_filing.h"
#include "modeling/preferences/prefs_grid.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/preferences/prefs_pathes.h"
#include "modeling/preferences/prefs_select.h"
#include "modeling/preferences/prefs_skins.h"
#include "modeling/preferences/prefs_spacemouse.h"
#include "modeling/snap/scdata.h"
#include "modeling/snap/snap_options.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_skin_items.h"
#include "modeling/windows/wintable.h"
#include "modeling/windows/wintablewin.h"
#include "modeling/winfiles/spacemouse.h"
#include "modeling/workplanecmds/cp_commands.h"
#include "platform/win/windesktop.h"

namespace {

// This accessor and those below look the manager up at each call, because program_CreatePrefs can
// make it again and PREFS_Shutdown ends it. Callers test for null and do not keep the pointer past
// either of those calls.
kelGeneralPrefsGroup* General() {
    return gPrefsMgr != nullptr ? gPrefsMgr->general : nullptr;
}

kelColorPrefsGroup* Colors() {
    return gPrefsMgr != nullptr ? gPrefsMgr->colors : nullptr;
}

kelCopyingPrefsGroup* Copying() {
    return gPrefsMgr != nullptr ? gPrefsMgr->copying : nullptr;
}

kelFilePrefsGroup* Filing() {
    return gPrefsMgr != nullptr ? gPrefsMgr->filing : nullptr;
}

const kelDisplayPrefsGroup* Display() {
    return gPrefsMgr != nullptr ? gPrefsMgr->display : nullptr;
}

const kelSelectPrefsGroup* Select() {
    return gPrefsMgr != nullptr ? gPrefsMgr->select : nullptr;
}

kelGridPrefsGroup* Grid() {
    return gPrefsMgr != nullptr ? gPrefsMgr->grid : nullptr;
}

Color8 ToColor8(const PrefsColor& c) {
    return Color8(c.red, c.green, c.blue);
}

PrefsColor ToPrefs(const Color8& c) {
    return PrefsColor{c.red, c.green, c.blue};
}

// The background picture: a picture entity read from the file, drawn over
// the whole window behind the model; its texture is made on the first
// frame and kept, so frames do not read the file again.
class BackgroundPicture : public PrefsPicture {
  public:
    // The picture must not be null, since the body uses it at once. It does so through the member,
    // because the parameter is empty after the move.
    explicit BackgroundPicture(std::unique_ptr<PictClass> picture) : picture_(std::move(picture)) {
        picture_->SetInModel(0);
        picture_->SetOverlayOrigin(0.0, 0.0);
    }
    // Draws into a rectangle the caller chooses, while DrawOverWindow leaves the placing to the
    // picture's own Draw. Both can be const although the picture is not, because constness does
    // not pass through the unique_ptr.
    void DrawInRect(int16_t left, int16_t top, int16_t right, int16_t bottom) const override {
        picture_->DrawBitmap(left, top, right, bottom);
    }
    void DrawOverWindow() const { picture_->Draw(1); }

  private:
    // Owned here alone, so the picture entity goes when the preferences let go of this object.
    std::unique_ptr<PictClass> picture_;
};

// The colour group's decodePicture hook. Null means the file gave no usable picture: either no
// image was read or one of its sides is not above zero. The result is a BackgroundPicture, the
// type program_DrawBackgroundPicture looks for.
std::unique_ptr<PrefsPicture> DecodePicture(const std::string& path) {
    auto picture = std::make_unique<PictClass>(path);
    if (picture->ImageMissing() || picture->Width() <= 0 || picture->Height() <= 0)
        return nullptr;
    return std::make_unique<BackgroundPicture>(std::move(picture));
}

// The current drawing window is repainted wholly: once, at the next pass of
// the event loop, however many changes asked for it in this one.
void InvalidateDrawWindow() {
    if (globals == nullptr)
        return;
    const int16_t window = globals->CurDrawWindow;
    // The window's rectangle is turned into one that starts at its own corner, which is what the
    // invalidation takes: left 100 and right 900 become 0 and 800.
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    win_GetWindowRect(window, &left, &top, &right, &bottom);
    win_InvalidateRect(window, 0, 0, static_cast<int16_t>(right - left), static_cast<int16_t>(bottom - top));
}

// The current drawing window takes the background and is repainted wholly.
void RepaintDrawWindow(const PrefsColor& background) {
    if (globals == nullptr)
        return;
    // The colour is set before the window is invalidated, so the repaint that follows already
    // fills with the new one.
    win2d_SetWindowBackColor(globals->CurDrawWindow, ToColor8(background));
    InvalidateDrawWindow();
}

void ShowStatus(const std::string& text) {
    ui_ShowStatus(4, 0, text.c_str());
}

// The constraint driver holds the state colours and the layer switch.
DcmPrefsDriver ConstraintDriver() {
    // The lambdas capture nothing, so the driver can be copied and kept after this function has
    // returned. They only convert between the two colour types on the way in and out.
    DcmPrefsDriver driver;
    driver.getColour = [](int state) { return ToPrefs(dcmprefs_GetColour(state)); };
    driver.setColour = [](int state, const PrefsColor& colour) {
        // The driver's answer is passed back converted, so the caller gets what dcmprefs_SetColour
        // returned and not simply the colour it asked for.
        return ToPrefs(dcmprefs_SetColour(state, ToColor8(colour)));
    };
    driver.getShowLayer = [] { return dcmprefs_GetShowConstraintLayer(); };
    driver.setShowLayer = [](int16_t show) { dcmprefs_SetShowConstraintLayer(show); };
    return driver;
}

SnapOptions ToSnapOptions(const DraftAsstValues& v) {
    SnapOptions o;
    o.hitRadius = v.hitRadius;
    o.percentPoint = v.percentPoint;
    o.alignAngleCount = v.align.count;
    // The whole array is copied, including entries past the count, so the target array must be at
    // least as long as the source. The count travels separately and says how many angles are in
    // use.
    std::copy(v.align.angles.begin(), v.align.angles.end(), o.alignAngles.begin());
    o.creationAngleCount = v.creation.count;
    std::copy(v.creation.angles.begin(), v.creation.angles.end(), o.creationAngles.begin());
    return o;
}

// The inverse of ToSnapOptions. A setting added to one has to be added to the other as well, or it
// is lost when the Drafting Assistant group reads the values back.
DraftAsstValues FromSnapState(const SCData& s) {
    DraftAsstValues v;
    v.hitRadius = s.hitRadius;
    v.percentPoint = s.percentPoint;
    v.align.count = s.alignAngleCount;
    std::copy(s.alignAngles.begin(), s.alignAngles.end(), v.align.angles.begin());
    v.creation.count = s.creationAngleCount;
    std::copy(s.creationAngles.begin(), s.creationAngles.end(), v.creation.angles.begin());
    return v;
}

// The Drafting Assistant group's current values are the snap state's: the
// one that exists, made when none does.
DraftAsstDriver SnapStateDriver() {
    DraftAsstDriver driver;
    // Reading is not free of effects: when there is no snap state, asking for the values makes
    // one.
    driver.get = [] { return FromSnapState(*snap_CreateState()); };
    driver.set = [](const DraftAsstValues& values) {
        snap_CreateState()->ApplyOptions(ToSnapOptions(values));
    };
    driver.refreshAllSnapData = [] { SCData::RebuildAllSnapCaches(); };
    return driver;
}

// A snap state made later (after the state was deleted) starts with what the
// preferences file holds.
SnapOptions SnapOptionsOfPrefs() {
    // Without the group the built-in defaults of SnapOptions serve, so a snap state can be made
    // before the preferences exist or after they are gone.
    if (gPrefsMgr == nullptr || gPrefsMgr->draftAsst == nullptr)
        return SnapOptions();
    // Takes the saved values and not the current ones: the current ones live in the snap state
    // itself, which is just being made when this is asked.
    return ToSnapOptions(gPrefsMgr->draftAsst->saved);
}

// The Space Mouse group's settings go to the program's 3D-mouse input.
class SpaceMouseTarget : public SpaceMousePrefsTarget {
  public:
    void SetEnabled(bool on) override { manager->SetEnabled(on); }
    void SetInvertRotation(bool on) override { manager->SetInvertRotation(on); }
    void SetInvertZoom(bool on) override { manager->SetInvertZoom(on); }
    void SetInvertXPan(bool on) override { manager->SetInvertXPan(on); }
    void SetInvertYPan(bool on) override { manager->SetInvertYPan(on); }
    void SetOrbitalSensitivity(double value) override { manager->SetOrbitalSensitivity(value); }
    void SetPanSensitivity(double value) override { manager->SetPanSensitivity(value); }
    void SetZoomSensitivity(double value) override { manager->SetZoomSensitivity(value); }
    void Open() override { manager->Start(); }
    void Close() override { manager->Stop(); }

    // The methods above use it without a test. ProgramSpaceMouse sets it before it hands the
    // target out, and hands out null in place of the target when there is no manager.
    SpaceMouseManager* manager = nullptr;
};

SpaceMouseTarget g_spaceMouseTarget;

SpaceMousePrefsTarget* ProgramSpaceMouse() {
    // The manager is fetched again at each call. There is one shared target, so a pointer given
    // out earlier also follows the change, and must not be used once a later call has returned
    // null.
    g_spaceMouseTarget.manager = program_SpaceMouse();
    return g_spaceMouseTarget.manager != nullptr ? &g_spaceMouseTarget : nullptr;
}

// The preference values the lower layers read, from the groups that exist.
class ProgramPrefs : public PrefsPort {
  public:
    Color8 GetBackgroundColor() const override {
        const kelColorPrefsGroup* c = Colors();
        // The qualified call runs the base class's own answer, the default used while the group
        // does not exist. Without the qualifier the function would call itself without end. The
        // getters below that fall back on PrefsPort work the same way.
        return c != nullptr ? ToColor8(*c->GetBackgroundColor()) : PrefsPort::GetBackgroundColor();
    }
    void SetBackgroundColor(const Color8& color) override {
        // With no colour group the new value is dropped; nothing is kept for a group made later.
        // The other setters here do the same.
        if (kelColorPrefsGroup* c = Colors())
            c->SetBackgroundColor(ToPrefs(color));
    }
    void GetBackgroundColors(Color8* top, Color8* bottom) const override {
        const kelColorPrefsGroup* c = Colors();
        if (c == nullptr)
            return PrefsPort::GetBackgroundColors(top, bottom);
        // The group fills its own colour type, so the two values pass through locals, the top one
        // first. Both of the caller's pointers are written without a test and must be valid.
        PrefsColor first, second;
        c->GetBackgroundColors(&first, &second);
        *top = ToColor8(first);
        *bottom = ToColor8(second);
    }
    void SetBackgroundColors(const Color8& top, const Color8& bottom) override {
        if (kelColorPrefsGroup* c = Colors())
            c->SetBackgroundColors(ToPrefs(top), ToPrefs(bottom));
    }
    bool BackgroundImageEnabled() const override {
        const kelColorPrefsGroup* c = Colors();
        // Here a missing group means no image, and the base class is not asked.
        return c != nullptr && c->IsBackgroundImageEnabled() != 0;
    }
    void SetBackgroundImageEnabled(bool on) override {
        if (kelColorPrefsGroup* c = Colors())
            c->SetBackgroundImageEnabled(on ? 1 : 0);
    }
    bool ConfirmMove() const override {
        const kelCopyingPrefsGroup* c = Copying();
        return c != nullptr ? c->ConfirmMove != 0 : PrefsPort::ConfirmMove();
    }
    uint32_t MovePercent() const override {
        const kelCopyingPrefsGroup* c = Copying();
        return c != nullptr ? c->MovePercent : PrefsPort::MovePercent();
    }
    double MinLength() const override {
        const kelCopyingPrefsGroup* c = Copying();
        return c != nullptr ? c->MinLength : PrefsPort::MinLength();
    }
    int32_t SolidDragCopyMode() const override {
        const kelCopyingPrefsGroup* c = Copying();
        return c != nullptr ? c->SolidDragCopyMode : PrefsPort::SolidDragCopyMode();
    }
    int32_t SurfaceDragCopyMode() const override {
        const kelCopyingPrefsGroup* c = Copying();
        return c != nullptr ? c->SurfaceDragCopyMode : PrefsPort::SurfaceDragCopyMode();
    }
    double NudgeDistance() const override {
        const kelGeneralPrefsGroup* g = General();
        return g != nullptr ? g->current.nudgeDistance : PrefsPort::NudgeDistance();
    }
    bool SaveLastToolsOption() const override {
        const kelGeneralPrefsGroup* g = General();
        return g != nullptr ? g->current.saveLastToolsOption != 0 : PrefsPort::SaveLastToolsOption();
    }
    int SelectMode() const override {
        // The select mode is a field of the manager itself, so only the manager has to exist, not
        // the Select group.
        return gPrefsMgr != nullptr ? gPrefsMgr->selectMode : PrefsPort::SelectMode();
    }
    bool NativeOnly() const override {
        const kelFilePrefsGroup* f = Filing();
        return f != nullptr ? f->NativeOnly != 0 : PrefsPort::NativeOnly();
    }
    Color8 SelectColor() const override {
        const kelSelectPrefsGroup* s = Select();
        return s != nullptr ? ToColor8(s->SelectColor) : PrefsPort::SelectColor();
    }
    bool AmbPopup() const override {
        const kelSelectPrefsGroup* s = Select();
        return s != nullptr ? s->AmbPopup != 0 : PrefsPort::AmbPopup();
    }
    bool EntireExtents() const override {
        const kelSelectPrefsGroup* s = Select();
        return s != nullptr ? s->EntireExtents != 0 : PrefsPort::EntireExtents();
    }
    int PickBoxSize() const override {
        const kelSelectPrefsGroup* s = Select();
        return s != nullptr ? s->PickBoxSize : PrefsPort::PickBoxSize();
    }
    int SelectSize() const override {
        const kelSelectPrefsGroup* s = Select();
        return s != nullptr ? s->SelectSize : PrefsPort::SelectSize();
    }
};

ProgramPrefs g_prefs;

// New dimensions take the foreground colour.
class ProgramDimDefaults : public DimDefaultsServices {
  public:
    void ForegroundColor(uint8_t* red, uint8_t* green, uint8_t* blue) const override {
        // Asked through the program's function, so a dimension made while there is no colour group
        // comes out black.
        const Color8 c = program_ForegroundColor();
        *red = c.red;
        *green = c.green;
        *blue = c.blue;
    }
};

ProgramDimDefaults g_dimDefaults;

// ---- the Filing group's reach into the program ----

bool HasCurrentDocument() {
    // All three are needed: the globals are tested before they are read, -1 stands for no current
    // drawing window, and a window alone does not prove that there is a document.
    return globals != nullptr && globals->CurDrawWindow != -1 && DOC_CurrentDocument() != nullptr;
}

// The backup copy of the current document: the save command's autosave kind,
// which leaves the document's name, changed mark, undo and recent files alone.
bool WriteBackup() {
    // Only a result of 1 counts as a written backup; every other result is reported as false.
    return DOC_SaveCommand(FILETYPE_NATIVE, DOC_SAVE_AUTOSAVE) == 1;
}

// The recent items after the last fixed item of a bar's File menu; false
// when the bar has none.
bool ShowRecentItemsOn(kelMenuBar* bar, const std::vector<std::string>& texts) {
    // Each step passes null on, so a missing bar, a bar without a menu and a menu without the File
    // submenu all end in the one test below.
    kelMenu* root = bar != nullptr ? bar->GetMenu() : nullptr;
    kelMenu* file = root != nullptr ? root->FindSubMenu(PREFS_FILE_MENU) : nullptr;
    if (file == nullptr)
        return false;
    // Positions in the menu count from 1, so a result below 1 means the last fixed item was not
    // found. The menu is then left untouched, since there is no telling where the recent items
    // start.
    const int32_t last = file->IndexOfItem(file->FindItem(PREFS_FILE_LAST_FIXED_ID));
    if (last < 1)
        return false;
    // Everything after the last fixed item goes, the old separator included, so repeated calls do
    // not pile items up. Removing from the end keeps the remaining positions valid: with the fixed
    // item at 12 and 17 entries, the entries 17 down to 13 are removed.
    while (file->GetEntryCount() > last)
        file->RemoveAt(file->GetEntryCount());
    // No separator for an empty list, or the menu would end in a bare line.
    if (!texts.empty())
        file->AppendSeparator();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // One offset serves both the item's id and its command number, so they stay in step: the
        // third text, at index 2, gets the first recent id plus 2 and the first recent item plus
        // 2.
        const auto n = static_cast<int32_t>(i);
        // The new item is handed to the menu as a bare pointer; nothing here keeps it or deletes
        // it.
        file->AppendItem(new kelMenuItem(texts[i].c_str(), PREFS_FILE_FIRST_RECENT_ID + n, 0, 0,
                                         menu_CommandHandler, PREFS_FILE_MENU,
                                         PREFS_FILE_FIRST_RECENT_ITEM + n));
    }
    return true;
}

bool ShowRecentItems(const std::vector<std::string>& texts) {
    // The main bar decides the result. If its File menu cannot take the items, the empty bar is
    // not tried; whether the empty bar took them is not reported.
    if (!ShowRecentItemsOn(gMainMenuBar, texts))
        return false;
    ShowRecentItemsOn(gEmptyMenuBar, texts);
    return true;
}

// The drawing windows' files that NetFileSharing keeps read-only: saved
// documents whose file the user could write when they opened it.
std::vector<std::string> SharedDocumentFiles() {
    std::vector<std::string> files;
    for (int16_t i = 0; i < gWindows.count; ++i) {
        const TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(i)];
        // A slot of the window table can be empty, and a drawing window can be without a document,
        // so both are tested before the file is read.
        if (record == nullptr || !record->IsDrawingWindow() || record->document == nullptr)
            continue;
        const FileSpec& spec = record->document->spec;
        // An untitled document has no file yet, and one opened read-only was not the user's to
        // write. Each window adds its own document, so a document shown in two windows is listed
        // twice.
        if (spec.untitled == 0 && spec.openedReadOnly == 0 && !spec.name.empty())
            files.push_back(spec.FullPath());
    }
    return files;
}

void InstallFilingHooks() {
    FilingHooks hooks;
    hooks.makeTimer = PREFS_MakeSaveTimer;
    hooks.hasCurrentDocument = HasCurrentDocument;
    hooks.writeBackup = WriteBackup;
    hooks.showRecentItems = ShowRecentItems;
    hooks.sharedDocumentFiles = SharedDocumentFiles;
    PREFS_SetFilingHooks(std::move(hooks));
}

// The document layer's filing questions, answered by the group.
void InstallFilingAnswers() {
    // Works on a copy of the services in force and sets the copy back, so the answers other parts
    // have installed survive. Starting from an empty DocServices would wipe them.
    DocServices doc = DOC_Services();
    doc.maxTmpFiles = [] {
        // The group is looked up when the question is asked, not when the answer is installed.
        // That lets this run before program_CreatePrefs; while there is no group the answer is 5.
        const kelFilePrefsGroup* f = Filing();
        return f != nullptr ? static_cast<int>(f->MaxTmpFiles) : 5;
    };
    doc.netFileSharing = [] {
        const kelFilePrefsGroup* f = Filing();
        return f != nullptr && f->NetFileSharing != 0;
    };
    doc.clearUndoOnSave = [] {
        const kelFilePrefsGroup* f = Filing();
        return f != nullptr && f->ClearUndoOnSave != 0;
    };
    doc.addRecentFile = [](const std::string& path) {
        if (kelFilePrefsGroup* f = Filing()) {
            FileSpec spec;
            spec.SetPath(path);
            // The path names a file on disk, so the spec is marked as titled before it goes into
            // the recent list.
            spec.untitled = 0;
            f->AddRecentFile(spec);
        }
    };
    doc.suspendAutosave = [](int delta) {
        if (kelFilePrefsGroup* f = Filing()) {
            // Only the sign counts: 1 and 2 both suspend once, while 0 and every negative value
            // resume. A caller therefore has to send one resuming call for each suspending one.
            if (delta > 0)
                f->SuspendAutoSave();
            else
                f->ResumeAutoSave();
        }
    };
    DOC_SetServices(doc);
}

void RemoveFilingAnswers() {
    // Clears just the five answers InstallFilingAnswers gave and keeps the rest. An answer added
    // there has to be cleared here too.
    DocServices doc = DOC_Services();
    doc.maxTmpFiles = nullptr;
    doc.netFileSharing = nullptr;
    doc.clearUndoOnSave = nullptr;
    doc.addRecentFile = nullptr;
    doc.suspendAutosave = nullptr;
    DOC_SetServices(doc);
}

// What a new solid or kernel surface takes from the Display group.
template <class Prefs>
Prefs NewObjectPrefs(uint8_t typeCode) {
    // Starts from the type's own defaults, which stand when there is no Display group. The type
    // must have the five fields set below, as the solid's and the kernel surface's preferences
    // both do.
    Prefs prefs;
    if (const kelDisplayPrefsGroup* d = Display()) {
        prefs.isoU = d->GetIsoU(typeCode);
        prefs.isoV = d->GetIsoV(typeCode);
        prefs.silhouette = d->GetSilhouette(typeCode);
        prefs.resolution = d->GetTypeSetting(typeCode);
        prefs.transparent = d->IsTransparentByDefault(typeCode) ? 1 : 0;
    }
    return prefs;
}

// The subtype is not used: every solid takes the settings stored for the solid type as a whole.
SolidDisplayPrefs SolidPrefs(uint8_t /*subType*/) {
    return NewObjectPrefs<SolidDisplayPrefs>(ENT_SOLID);
}

ASurfDisplayPrefs SurfacePrefs() {
    return NewObjectPrefs<ASurfDisplayPrefs>(ENT_ASURF);
}

// The solids' drawing is the display's own but for the edge colour, which
// follows the Display group's solid edge mode.
class ProgramSolidDraw : public SolidDrawServices {
  public:
    Color8 EntityColor(const Color8& penColor) const override {
        // The pen colour is passed along as the fallback, so edges keep it unless the Display
        // group gives another.
        return program_EdgeColor(ENT_SOLID, penColor);
    }
};

ProgramSolidDraw g_solidDraw;

DisplayPrefsHooks DisplayHooks() {
    DisplayPrefsHooks hooks;
    // The level of transparent drawing only: the alpha in force stays.
    hooks.setTransparencyPercent = [](double percent) {
        // Has to be read before the percentage is set, because that call can change the current
        // alpha; the last line puts the old value back.
        const uint8_t current = gl_GetCurrentAlpha();
        gl_SetTransparencyPercent(static_cast<float>(percent));
        gl_SetCurrentAlpha(current);
    };
    hooks.drawingMode = [] {
        // Until there are render options the mode reported is 1.
        return static_cast<int16_t>(gRenderOptions != nullptr ? render_DrawnMode(gRenderOptions->passMode)
                                                              : 1);
    };
    return hooks;
}

SelectPrefsHooks SelectHooks() {
    SelectPrefsHooks hooks;
    // The two hooks do not use one measure: this one hands out the alpha and the next takes a
    // transparency percentage, so a level read here cannot be passed straight back.
    hooks.selectLevel = [] { return static_cast<double>(gl_GetSelectAlpha()); };
    hooks.setSelectTransparencyPercent = [](double percent) {
        gl_SetSelectTransparencyPercent(static_cast<float>(percent));
    };
    hooks.redrawView = InvalidateDrawWindow;
    return hooks;
}

// The grid shown is the work-plane commands' one state.
GridPrefsDriver GridDriver() {
    GridPrefsDriver driver;
    driver.gridShown = [] { return cp_GridShown(); };
    driver.setGridShown = [](bool shown) { cp_SetGridShown(shown); };
    driver.setSnapFilter = [](int16_t filter, bool on) {
        // Unlike the Drafting Assistant's driver, this does not make a snap state when none
        // exists; the switch is then simply ignored.
        if (gSCData != nullptr)
            gSCData->SetSnapFilter(filter, on ? 1 : 0, 1);
    };
    driver.redrawView = InvalidateDrawWindow;
    return driver;
}

std::function<std::string()> g_previousCustomFolder;

// Registers the checked document types for the running program; a failure
// is told in a message box.
bool RegisterDocumentTypes(const std::vector<PrefsDocumentType>& types) {
    std::vector<win_DocumentType> desktopTypes;
    for (const PrefsDocumentType& type : types)
        desktopTypes.push_back({type.key, type.className});
    // An empty text means success. Otherwise the text is the reason, shown to the user as it
    // stands, and the caller gets false.
    const std::string failure = win_RegisterDocumentTypes(win_GetModulePath(), desktopTypes);
    if (failure.empty())
        return true;
    FILE_GetServices().messageBox(failure, "Error", 1);
    return false;
}

// The data locations' custom folder, the folder chooser of the Pathes page
// and the registration of the document types.
void InstallPathesAndAssociations() {
    FileManagerServices files;
    files.customFolder = PATHES_CustomFolder;
    // The call returns the services that were in force, from which only the custom folder is kept,
    // for RemovePathesAndAssociations to put back.
    g_previousCustomFolder = FILE_SetServices(files).customFolder;
    // The dialog's own window is passed on, so the folder chooser opens as belonging to the Pathes
    // page. The dialog must have its window by then.
    PATHESPAGE_SetFolderChooser([](kelDialog* dialog) { return win_BrowseForFolder(dialog->GetHwnd()); });
    PREFS_SetRegisterTypesHook(RegisterDocumentTypes);
}

void RemovePathesAndAssociations() {
    PREFS_SetRegisterTypesHook(nullptr);
    PATHESPAGE_SetFolderChooser(nullptr);
    // An empty function means there was no earlier folder source to put back.
    if (g_previousCustomFolder) {
        FileManagerServices files;
        files.customFolder = g_previousCustomFolder;
        FILE_SetServices(files);
        g_previousCustomFolder = nullptr;
    }
}

// The skins: the horizontal palettes of the window table whose buttons are
// skinned, the picture cache and the builder of item pictures; the file
// layer finds skin pictures by the group's skin and icon set.
SkinPrefsServices g_skinServices;
// Filled by InstallSkins; RemoveSkins takes only the skin and icon set names from it.
FileManagerServices g_previousSkinNames;

kelSkinPrefsGroup* SkinGroup() {
    return gPrefsMgr != nullptr ? gPrefsMgr->skins : nullptr;
}

bool SkinnedPalette(int slot, SkinPaletteView* out) {
    // The range is tested before the slot is cast to an unsigned index, where -1 would become a
    // huge number. An empty slot is refused as well.
    if (slot < 0 || slot >= gWindows.count || gWindows.records[static_cast<std::size_t>(slot)] == nullptr)
        return false;
    const TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(slot)];
    // The cast gives null when the owner is missing or is no palette, and the test below checks
    // for that before it asks the palette for its kind.
    const auto* palette = dynamic_cast<const PopUpClass*>(record->owner);
    if (record->kind != WIN_KIND_FLYOUT || palette == nullptr || palette->GetKind() != POPUP_SKINNED)
        return false;
    // The caller's view is touched only once the palette has passed every test, so a false result
    // leaves it as it was. The ids are cleared first because the caller may use the same view for
    // several slots.
    out->itemIds.clear();
    // The list holds each button's picture id in button order, so its index is also the button's
    // index.
    for (int16_t i = 0; i < palette->GetNumItems(); ++i)
        out->itemIds.push_back(palette->GetPicture(i));
    out->buttonWidth = palette->GetButtonWidth();
    out->buttonHeight = palette->GetButtonHeight();
    out->paletteKind = palette->GetSkinSizeClass();
    return true;
}

void InstallSkins() {
    SkinPrefsHooks hooks;
    hooks.windowPalette = SkinnedPalette;
    hooks.hasPicture = SKIN_HasPicture;
    hooks.makePicture = [](int32_t id, int32_t variant, int element, int flag, int width, int height,
                           int kind) {
        return SKIN_MakeItemPicture(id, variant, element, flag, width, height, kind);
    };
    hooks.clearPictureCache = SKIN_ClearPictureCache;
    hooks.redrawAll = [] { win_RedrawAllWindows(1); };
    PREFS_SetSkinHooks(std::move(hooks));
    skin_SetServices(&g_skinServices);
    FileManagerServices files;
    // Both names are read from the group at each question, so a newly chosen skin is found without
    // installing again. With no group the names are empty.
    files.skinName = [] { return SkinGroup() != nullptr ? SkinGroup()->SkinName() : std::string(); };
    files.iconsName = [] { return SkinGroup() != nullptr ? SkinGroup()->IconsName() : std::string(); };
    g_previousSkinNames = FILE_SetServices(files);
}

void RemoveSkins() {
    FileManagerServices files;
    files.skinName = g_previousSkinNames.skinName;
    files.iconsName = g_previousSkinNames.iconsName;
    FILE_SetServices(files);
    skin_SetServices(nullptr);
    PREFS_SetSkinHooks(SkinPrefsHooks{});
}

}  // namespace

void program_CreatePrefs() {
    // Has to come first: General() finds nothing until the manager exists. The callbacks below sit
    // in the group, so a manager made again starts without them, which is why they are set here
    // and not in program_InstallPrefs.
    PREFS_Init();
    if (kelGeneralPrefsGroup* g = General()) {
        g->standardViewsChanged = [](bool aerospace) { view_RedefineStandardViews(aerospace ? 1 : 0); };
        g->layout.save = SaveLayout;
        g->layout.restore = RestoreLayout;
        g->layout.restoreDrawingWindow = RestoreDrawingWindow;
    }
}

void program_InstallPrefs() {
    // The order of this function matters. Everything the groups call is in place before
    // program_CreatePrefs makes them, and the ports through which other code reads the groups are
    // set after it.
    ColorPrefsHooks colorHooks;
    colorHooks.decodePicture = DecodePicture;
    colorHooks.repaintDrawWindow = RepaintDrawWindow;
    colorHooks.statusMessage = ShowStatus;
    PREFS_SetColorHooks(std::move(colorHooks));
    // Before the groups load: the DCM group hands the file's colours to the
    // driver, the Drafting Assistant group its settings to the snap state and
    // the Space Mouse group its settings to the 3D-mouse input.
    PREFS_SetDcmDriver(ConstraintDriver());
    PREFS_SetDraftAsstDriver(SnapStateDriver());
    PREFS_SetSpaceMouseSource(ProgramSpaceMouse);
    snap_SetOptionsProvider(SnapOptionsOfPrefs);
    PREFS_SetDisplayHooks(DisplayHooks());
    PREFS_SetSelectHooks(SelectHooks());
    PREFS_SetGridDriver(GridDriver());
    PrefsHooks hooks;
    hooks.runDialog = prefsdlg_Run;
    hooks.loadToolOptions = [] { toolopt_Load(); };
    hooks.saveToolOptions = [] { toolopt_Save(); };
    hooks.setToolOptionDefaults = toolopt_SetDefaults;
    hooks.statusMessage = [](const std::string& text) { ui_ShowStatus(4, 0, text.c_str()); };
    PREFS_SetHooks(std::move(hooks));
    InstallFilingHooks();
    InstallFilingAnswers();
    InstallPathesAndAssociations();
    InstallSkins();
    prefsdlg_RegisterPages();
    // The manager is made again at start-up, once the language is known.
    program_CreatePrefs();
    // From here on the lower layers get the groups' values instead of their own defaults. The
    // objects passed are globals of this file, so the pointers stay good until program_RemovePrefs
    // takes them back.
    prefs_SetPort(&g_prefs);
    dimtool_SetDefaultsServices(&g_dimDefaults);
    Solid_SetDisplayPrefsSource(SolidPrefs);
    ASurf_SetDisplayPrefsSource(SurfacePrefs);
    solid_SetDrawServices(&g_solidDraw);
}

void program_RemovePrefs() {
    // Runs roughly backwards through program_InstallPrefs: those who read the preferences are cut
    // off first, so none of them asks a group that is being taken down.
    solid_SetDrawServices(nullptr);
    ASurf_SetDisplayPrefsSource(nullptr);
    Solid_SetDisplayPrefsSource(nullptr);
    dimtool_SetDefaultsServices(nullptr);
    prefs_SetPort(nullptr);
    // The hooks and drivers are still installed at this point, so whatever the groups call while
    // they shut down is still there. They are emptied only afterwards.
    PREFS_Shutdown();
    prefsdlg_UnregisterPages();
    RemoveSkins();
    RemoveFilingAnswers();
    RemovePathesAndAssociations();
    PREFS_SetFilingHooks(FilingHooks{});
    PREFS_SetHooks(PrefsHooks{});
    snap_SetOptionsProvider(nullptr);
    PREFS_SetSpaceMouseSource(nullptr);
    PREFS_SetDraftAsstDriver(DraftAsstDriver{});
    PREFS_SetGridDriver(GridPrefsDriver{});
    PREFS_SetSelectHooks(SelectPrefsHooks{});
    PREFS_SetDisplayHooks(DisplayPrefsHooks{});
    PREFS_SetDcmDriver(DcmPrefsDriver{});
    PREFS_SetColorHooks(ColorPrefsHooks{});
}

Color8 program_ForegroundColor() {
    const kelColorPrefsGroup* c = Colors();
    // Black is the answer while there is no colour group.
    return c != nullptr ? ToColor8(*c->GetForegroundColor()) : Color8(0, 0, 0);
}

bool program_GLColorPrefs(GLColorPrefs* out) {
    const kelColorPrefsGroup* c = Colors();
    // On false nothing has been written, so the caller's values stay as they were.
    if (c == nullptr || out == nullptr)
        return false;
    out->background = ToColor8(*c->GetBackgroundColor());
    // The call fills both colours, but only the bottom one is used; the first colour of the result
    // is the plain background colour set above.
    PrefsColor top, bottom;
    c->GetBackgroundColors(&top, &bottom);
    out->background2 = ToColor8(bottom);
    out->gradient = c->IsGradientEnabled() != 0;
    out->backgroundImage = c->IsBackgroundImageEnabled() != 0;
    return true;
}

GLBackgroundPicture program_BackgroundPicture() {
    // Only tells whether the group holds a picture; program_DrawBackgroundPicture does the drawing
    // when the answer is NeedsDrawing.
    const kelColorPrefsGroup* c = Colors();
    return c != nullptr && c->GetBackgroundPicture() != nullptr ? GLBackgroundPicture::NeedsDrawing
                                                                : GLBackgroundPicture::None;
}

void program_DrawBackgroundPicture() {
    const kelColorPrefsGroup* c = Colors();
    if (c == nullptr)
        return;
    // The group knows its picture only as a PrefsPicture, which cannot draw itself over the
    // window. The cast gives null for no picture and for one of another class, and then nothing is
    // drawn.
    if (const auto* picture = dynamic_cast<const BackgroundPicture*>(c->GetBackgroundPicture()))
        picture->DrawOverWindow();
}

int16_t program_PrefsDialog() {
    return gPrefsMgr != nullptr ? gPrefsMgr->ShowDialog() : 0;
}

double program_ModelStartScale() {
    // Without a manager the scale is 1, which leaves sizes unchanged.
    return gPrefsMgr != nullptr ? gPrefsMgr->modelStartScale : 1.0;
}

bool program_AxesShown() {
    const kelGeneralPrefsGroup* g = General();
    return g != nullptr && g->axisShown != 0;
}

void program_SetAxesShown(int16_t shown, bool withMenu) {
    kelGeneralPrefsGroup* g = General();
    if (g == nullptr)
        return;
    // With the menu the change goes through the group's setter; without it only the flag is
    // written. Neither way redraws the view here, so that is left to the caller.
    if (withMenu)
        g->SetAxisShown(shown);
    else
        g->axisShown = shown;
}

void program_ToggleAxes() {
    kelGeneralPrefsGroup* g = General();
    if (g == nullptr)
        return;
    // The flag is read before the setter replaces it, and any value other than 0 counts as shown.
    // The redraw comes last so that it shows the new state.
    g->SetAxisShown(g->axisShown != 0 ? 0 : 1);
    view_RedrawCurrentView();
}

bool program_AutoRegen() {
    const kelGeneralPrefsGroup* g = General();
    return g != nullptr && g->current.autoRegen != 0;
}

bool program_AcisCheckOnOpen() {
    const kelFilePrefsGroup* f = Filing();
    return f != nullptr && f->AcisCheckOnOpen != 0;
}

bool program_SaveWithSATFile() {
    const kelFilePrefsGroup* f = Filing();
    return f != nullptr && f->SaveWithSATFile != 0;
}

bool program_CompactFile() {
    const kelFilePrefsGroup* f = Filing();
    // The default is the reverse of the two questions above: with no Filing group the answer is
    // true.
    return f == nullptr || f->CompactFile != 0;
}

void program_AutoSaveChange() {
    if (kelFilePrefsGroup* f = Filing())
        f->CheckAutoSave();
}

void program_AutoSaveReset() {
    // The flag separates the two callers of this function: true for a reset, false for the single
    // command undone below.
    if (kelFilePrefsGroup* f = Filing())
        f->ReduceCommandCount(true);
}

void program_AutoSaveCommandUndone() {
    if (kelFilePrefsGroup* f = Filing())
        f->ReduceCommandCount(false);
}

std::string program_RecentFile(int position) {
    const kelFilePrefsGroup* f = Filing();
    FileSpec entry;
    // The position counts from 0. A negative one is refused before the cast, which would turn -1
    // into 4294967295. An empty string means there is no such entry.
    if (f == nullptr || position < 0 || !f->GetRecentFile(static_cast<uint32_t>(position), &entry))
        return std::string();
    return entry.FullPath();
}

void program_RemoveRecentFile(int position) {
    // A position below 0 is ignored for the same reason as in program_RecentFile.
    if (kelFilePrefsGroup* f = Filing(); f != nullptr && position >= 0)
        f->RemoveRecentFile(static_cast<uint32_t>(position));
}

kelGeneralPrefsGroup::Settings program_GeneralSettings() {
    const kelGeneralPrefsGroup* g = General();
    // Returned by value, so a caller that changes the result does not change the preferences.
    // Without the group the settings are the type's defaults.
    return g != nullptr ? g->current : kelGeneralPrefsGroup::Settings{};
}

void program_CheckPreferenceItems() {
    if (kelGeneralPrefsGroup* g = General()) {
        // Setting each flag to the value it already has looks idle, but it sends the value through
        // the setter, which brings the menu items into line with it.
        g->SetAxisShown(g->axisShown);
        g->SetTriadShown(g->triadShown);
    }
}

void program_RestoreLayout() {
    if (kelGeneralPrefsGroup* g = General())
        g->RestoreLayout(false);
}

int program_DisplayResolution(uint8_t typeCode) {
    const kelDisplayPrefsGroup* d = Display();
    // -1 tells the caller that there is no Display group to ask. NewObjectPrefs, by contrast,
    // keeps the type's default resolution in that case.
    return d != nullptr ? d->GetTypeSetting(typeCode) : -1;
}

bool program_TransparentByDefault(uint8_t typeCode) {
    const kelDisplayPrefsGroup* d = Display();
    return d != nullptr && d->IsTransparentByDefault(typeCode);
}

Color8 program_EdgeColor(uint8_t typeCode, const Color8& penColor) {
    const kelDisplayPrefsGroup* d = Display();
    // Starts as the pen colour, so that colour is returned when there is no group or when the
    // group leaves the value alone.
    PrefsColor colour = ToPrefs(penColor);
    if (d != nullptr)
        d->GetEntityColor(typeCode, ToPrefs(penColor), &colour);
    return ToColor8(colour);
}

CPGridPrefs program_GridPrefs() {
    CPGridPrefs prefs;
    // A drawing sheet is drawn to its own measure: the work plane's grid, laid out for
    // the model, would lie over its lower left corner, so a sheet shows none.
    prefs.gridShown = cp_GridShown() && !auxview_ShowsSheet();
    // Whether the grid is shown has been answered already, since that does not come from this
    // group. Without the group only the spacings, size and colour stay at their defaults.
    const kelGridPrefsGroup* g = Grid();
    if (g == nullptr)
        return prefs;
    // The settings in force, not a copy; they are read straight into the result below.
    const kelGridPrefsGroup::Settings& s = g->current;
    prefs.gridDX = s.GridDX;
    prefs.gridDY = s.GridDY;
    prefs.snapDX = s.SnapDX;
    prefs.snapDY = s.SnapDY;
    prefs.sizeX = s.SizeX;
    prefs.sizeY = s.SizeY;
    prefs.displayAsDots = s.DisplayAsDots != 0;
    prefs.gridColor = ToColor8(s.GridColor);
    return prefs;
}

void program_SetGridCorners(const Pt3D& start, const Pt3D& origin) {
    if (kelGridPrefsGroup* g = Grid()) {
        // The grid is symmetric about the plane's origin.
        g->gridMin = start;
        // Mirrors the start corner through the origin: an origin of (10, 10, 0) and a start of
        // (-40, -20, 0) give an opposite corner of (60, 40, 0).
        g->gridMax = origin * 2.0 - start;
    }
}

bool program_GridBox(Pt3D* min, Pt3D* max) {
    const kelGridPrefsGroup* g = Grid();
    // The same conditions as in program_GridPrefs, so there is a box only when the grid is drawn.
    // The corners are written only on true.
    if (g == nullptr || !cp_GridShown() || auxview_ShowsSheet() || min == nullptr || max == nullptr)
        return false;
    *min = g->gridMin;
    *max = g->gridMax;
    return true;
}

void program_CheckGridItem() {
    if (kelGridPrefsGroup* g = Grid())
        g->SetGridShown(g->IsGridShown());
}

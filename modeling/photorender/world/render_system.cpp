// The kit's start-up and shut-down sequences, its callbacks and the event flush.
#include "modeling/photorender/world/render_system.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <list>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/photorender/default_material.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/ports/status_port.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_manager.h"
#include "platform/render/kit_ops.h"

namespace {

// Texts of the program's string table.
constexpr uint32_t kCreditText = 2901;
constexpr uint32_t kDefaultHolderText = 9902;
constexpr uint32_t kProductText = 3777;
constexpr uint32_t kPassText = 3774;
constexpr uint32_t kTimeText = 3775;
// The status line's field of the render's pass status.
constexpr int16_t kPassStatusField = 4;

constexpr int32_t kControlMessages = 0x10001;
constexpr int32_t kControlDebugLevel = 0x10004;
constexpr int32_t kControlFreeList = 0x10009;
constexpr int32_t kControlProduct = 0x50000B;
constexpr int32_t kControlDrivers = 0x1A0011;
constexpr std::size_t kMaxImagePaths = 2048;
// Longest file or folder name accepted from the settings and the environment; longer ones are left
// out, not cut.
constexpr std::size_t kMaxPath = 255;
constexpr std::size_t kMaxCopyright = 64;

// The one state of the kit in this process. A handle of 0 means that nothing is open, running
// guards against a second start, and starts only grows, so it survives a stop and a new start.
struct SystemState {
    bool running = false;
    int starts = 0;
    LiHandle journal = 0;
    LiHandle messages = 0;
    int32_t (*previousInterrupt)(int32_t, void*) = nullptr;
    RenderPasses passes;
};
SystemState& State() {
    // Built on first use, so code that runs during static initialisation in another file can
    // already call it.
    static SystemState state;
    return state;
}

RenderSystemHooks g_defaultHooks;
// Never null: ren_SetHooks puts the defaults back for null, so the calls through it need no test.
RenderSystemHooks* g_hooks = &g_defaultHooks;

std::string Text(uint32_t id) {
    std::string text = IString_GetString(id);
    // The text has been copied by now, so the caller's string does not depend on the string table
    // after the release.
    IString_ReleaseString(id);
    return text;
}

void SetControl(int32_t code, int32_t type, uint32_t number, const char* text = nullptr,
                void* pointer = nullptr) {
    // The type decides which member of the value is filled. Any type other than a string or a
    // pointer, bit fields included, takes the number as 32 bits unsigned.
    KitArgValue value;
    value.Clear();
    value.type = type;
    if (type == KIT_STRING)
        value.v.str = text;
    else if (type == KIT_POINTER)
        value.v.ptr = pointer;
    else
        value.v.u32 = number;
    LiControlSet(code, &value);
}

void Report(int32_t code, const char* text, bool flushJournal) {
    const char* module = LiModuleString(code);
    std::string message =
        "LW Diag Handler: Mod(" + std::string(module ? module : "") + ") Code(" + std::to_string(code) + ")";
    if (text && *text)
        message += std::string(" ") + text;
    // The error bit is tested first, so a code carrying both bits is logged once, as an error. A
    // code with neither bit is not logged.
    if (code & LI_SEVERITY_ERROR)
        LOGGER_Error(message.c_str(), __FILE__, __LINE__);
    else if (code & 0x20000000)
        LOGGER_Warning(message.c_str(), __FILE__, __LINE__);
    if (flushJournal && State().journal) {
        // The kit's files are flushed when written; nothing more to do here.
    }
}

// The journal file named by "Render.ini", in the per-user data folder by default.
void OpenJournal(IniFile& ini) {
    if (!ini.GetBool("LightWorks", "JournalFileIsOn", false))
        return;
    std::string fallback = _QueryUserRoot() + "/journal.txt";
    std::string name = ini.GetText("LightWorks", "JournalFileName", fallback.c_str());
    if (name.empty())
        return;
    if (name.size() > kMaxPath) {
        LOGGER_Warning(
            ("Render.ini: the journal file name is longer than 255 characters; no journal is written: " +
             name.substr(0, 40) + "...")
                .c_str(),
            __FILE__, __LINE__);
        return;
    }
    LiHandle file = LiFileOpen(name.c_str(), LI_FILE_WRITE);
    if (!file)
        return;
    // Kept so that ren_SystemTerminate can close it.
    State().journal = file;
    KitArgValue value;
    value.Clear();
    value.type = KIT_POINTER;
    value.v.ptr = reinterpret_cast<void*>(static_cast<uintptr_t>(file));
    LiControlSet(LI_CONTROL_JOURNAL_FILE, &value);
    // Switched on only after the kit has the file to write to.
    SetControl(LI_CONTROL_JOURNAL_ON, KIT_BITFIELD, 1);
}

void PassImagePaths(IniFile& ini) {
    std::list<std::string> names;
    ini.GetEntryNames("ImagePaths", names);
    std::list<std::string> folders;
    // The entry names serve only to find the folders and to word the warning; the search order is
    // the order in which the names were listed.
    for (const std::string& name : names) {
        std::string folder = ini.GetText("ImagePaths", name.c_str(), "");
        if (folder.size() > kMaxPath) {
            LOGGER_Warning(
                ("Render.ini: the image path \"" + name + "\" is longer than 255 characters; left out")
                    .c_str(),
                __FILE__, __LINE__);
            continue;
        }
        folders.push_back(folder);
    }
    std::string joined = ren_JoinImagePaths(folders);
    if (joined.empty())
        return;
    SetControl(LI_CONTROL_IMAGE_PATHS, KIT_STRING, 0, joined.c_str());
    SetControl(LI_CONTROL_IMAGE_PATHS2, KIT_STRING, 0, joined.c_str());
}

void PassVariable(const char* name, int32_t code) {
    // An unset or empty variable leaves the kit's own setting alone. The text is read as decimal,
    // so "2" passes 2 and a text that does not begin with a number passes 0.
    const char* value = std::getenv(name);
    if (value && *value)
        SetControl(code, KIT_UINT32, static_cast<uint32_t>(std::strtoul(value, nullptr, 10)));
}

// The background picture of the drawing windows, when one is asked for and
// not loaded yet: picture files may need the kit, so this waits for its start.
void LoadBackgroundPicture() {
    kelColorPrefsGroup* colors = gPrefsMgr ? gPrefsMgr->colors : nullptr;
    if (colors && colors->IsBackgroundImageEnabled() && !colors->GetBackgroundImage().empty() &&
        !colors->GetBackgroundPicture())
        colors->LoadBackgroundPicture();
}

}  // namespace

std::string ren_JoinImagePaths(const std::list<std::string>& folders) {
    std::string joined;
    for (const std::string& folder : folders)
        if (!folder.empty() && joined.size() + folder.size() + 1 < kMaxImagePaths)
            joined += folder + ";";
    return joined;
}

std::string ren_CopyrightText(const std::string& holder, const std::string& organisation) {
    std::string text = holder.empty() ? Text(kDefaultHolderText) : holder;
    if (!organisation.empty())
        text += ", " + organisation;
    // The cut falls on the whole text, so a long holder costs the organisation first: after a
    // holder of 60 characters and the separator, two characters of the organisation remain.
    return text.substr(0, kMaxCopyright);
}

// The steps depend on their order: settings the kit needs at its start go in before LiSystemStart,
// and work that uses drivers, pictures or materials follows it. A call while the kit runs returns
// true and leaves defaultMaterial untouched.
bool ren_SystemStart(std::unique_ptr<kelRenderMaterial>* defaultMaterial) {
    SystemState& state = State();
    if (state.running)
        return true;
    if (LiSystemInitialise() & 2)
        return false;
    // Counted only once the kit has initialised, so a refused start is not included.
    ++state.starts;
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, 7), false);
    OpenJournal(ini);
    // Installed before the image paths are passed, so that complaints about the start-up settings
    // already reach the log.
    LiCallBackSet(LI_CALLBACK_DIAGNOSTIC, ren_StartupDiagHandler);
    PassImagePaths(ini);
    if (const char* dir = std::getenv("LI_DIR"); dir && *dir) {
        std::string path = std::string(dir) + "/messages/english/diagnos";
        state.messages = path.size() <= kMaxPath ? LiFileOpen(path.c_str(), LI_FILE_READ) : 0;
        KitArgValue value;
        value.Clear();
        value.type = KIT_POINTER;
        value.v.ptr = reinterpret_cast<void*>(static_cast<uintptr_t>(state.messages));
        LiControlSet(kControlMessages, &value);
    }
    PassVariable("LI_DEBUG", kControlDebugLevel);
    PassVariable("LI_FREE_LIST", kControlFreeList);
    LiSystemStart();
    SetControl(kControlDrivers, KIT_BITFIELD, 1);
    // From here on the ordinary handler takes over from the start-up one.
    LiCallBackSet(LI_CALLBACK_DIAGNOSTIC, ren_DiagHandler);
    // Set before the credit texts, the picture and the material, so whatever they call finds the
    // kit running.
    state.running = true;
    std::string credit = Text(kCreditText);
    RenderWorld::SetImageCredit(credit.c_str());
    std::string copyright = ren_CopyrightText(ini.GetText("LightWorks", "CopyrightHolder", ""),
                                              ini.GetText("LightWorks", "CopyrightOrganisation", ""));
    RenderWorld::SetImageCopyright(copyright.c_str());
    std::string product = Text(kProductText);
    SetControl(kControlProduct, KIT_STRING, 0, product.c_str());
    // Without a JPEG driver the quality is simply not set; the start still succeeds.
    if (LiHandle jpeg = LiDriverFindFromName("lidrvjpg")) {
        KitArgValue quality;
        quality.Clear();
        quality.type = KIT_UINT32;
        quality.v.u32 = 95;
        LiDriverSetControl(jpeg, LI_CONTROL_JPEG_QUALITY, &quality);
    }
    LoadBackgroundPicture();
    if (defaultMaterial) {
        // Empty from the start, so the material specification gets a terminated string even if no
        // name is written.
        char name[256] = "";
        RENU_DefaultMaterialFile(name, sizeof name);
        const kelMaterialSpec spec(name);
        defaultMaterial->reset(new kelRenderMaterial(spec));
    }
    return true;
}

void ren_SystemTerminate() {
    SystemState& state = State();
    if (state.journal) {
        // Journalling is turned off before its file is closed, or the kit could write to a closed
        // handle while it stops.
        SetControl(LI_CONTROL_JOURNAL_ON, KIT_BITFIELD, 0);
        LiFileClose(state.journal);
        state.journal = 0;
    }
    LiSystemTerminate();
    // The message file stays open through LiSystemTerminate, because the kit was handed this
    // handle and may still report while stopping.
    if (state.messages) {
        LiFileClose(state.messages);
        state.messages = 0;
    }
    state.running = false;
}

bool ren_SystemRunning() {
    return State().running;
}

int ren_SystemStartCount() {
    return State().starts;
}

uint32_t ren_JournalFile() {
    return State().journal;
}

int32_t ren_DiagHandler(int32_t code, void* text) {
    Report(code, static_cast<const char*>(text), false);
    return 0;
}

int32_t ren_StartupDiagHandler(int32_t code, void* text) {
    Report(code, static_cast<const char*>(text), true);
    return 0;
}

RenderPasses& ren_Passes() {
    return State().passes;
}

std::string ren_PassStatusText(int32_t pass, int32_t total, int hours, int minutes, int seconds) {
    char text[256];
    // Pass 2 of 3 after 65 seconds ends in "2/3", the time label and "00:01:05". A text too long
    // for the buffer is cut, still terminated.
    std::snprintf(text, sizeof text, "%s: %ld/%ld  %s: %02d:%02d:%02d", Text(kPassText).c_str(),
                  static_cast<long>(pass), static_cast<long>(total), Text(kTimeText).c_str(), hours, minutes,
                  seconds);
    return text;
}

int32_t ren_InterruptCallback(int32_t code, void* value) {
    const RenderPasses& passes = State().passes;
    // Number 0 means that no pass has begun: with a count of 3 the line is shown for 1, 2 and 3
    // only.
    if (passes.number > 0 && passes.number <= passes.count) {
        int hours = 0, minutes = 0, seconds = 0;
        if (REN2_pRenderWorld)
            REN2_pRenderWorld->GetElapsedTime(&hours, &minutes, &seconds);
        status_Port().ui_ShowStatus(
            kPassStatusField, 0,
            ren_PassStatusText(passes.number, passes.count, hours, minutes, seconds).c_str());
        g_hooks->TurnBusyCursor();
    }
    // Esc is answered first, so the previous callback is not called for an interrupted render.
    if (g_hooks->EscapePressed())
        return LI_INTERRUPTED;
    return State().previousInterrupt ? State().previousInterrupt(code, value) : 0;
}

void ren_SetPreviousInterrupt(int32_t (*previous)(int32_t, void*)) {
    State().previousInterrupt = previous;
}

RenderSystemHooks& ren_Hooks() {
    return *g_hooks;
}

void ren_SetHooks(RenderSystemHooks* hooks) {
    // The hooks object must outlive its use here, since only the pointer is kept; a caller that
    // destroys its hooks passes null first.
    g_hooks = hooks ? hooks : &g_defaultHooks;
}

void ren_FlushEvents() {
    g_hooks->FlushEvents();
}

// The rendering kit's system calls, controls, callbacks, progress names and
// kit files (see kit_ops.h).
#include <cstring>

#include "platform/render/kit_state.h"

namespace kit {

// Keeps the kit's shared state in one object, built at the first S() call, and implements the
// calls that stop the kit, store controls and callbacks, name progress codes and write kit files.
// Errors mostly pass through Fail, which joins the severity to the number and tells the diagnostic
// callback before the caller sees the status. Files get their handles from the same NewId counter
// that other kit objects can draw on. Controls and callbacks outlast LiSystemTerminate, while
// files, objects and current selections do not.
State& S() {
    static State state;
    return state;
}

// The callback gets a pointer into text, so it must copy the message if it wants it after
// returning. With no callback installed the status is still answered.
int32_t Fail(int32_t number, const std::string& text) {
    const int32_t status = LI_SEVERITY_ERROR | number;
    if (S().diagnostic != nullptr)
        S().diagnostic(status, const_cast<char*>(text.c_str()));
    return status;
}

LiHandle NewId() {
    return S().nextId++;
}

// Float controls are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. The fallback serves only a
// code that was never set.
int32_t ControlInt(int32_t code, int32_t fallback) {
    const auto found = S().controls.find(code);
    if (found == S().controls.end())
        return fallback;
    const KitArgValue& v = found->second.value;
    switch (v.type) {
        case KIT_SFLOAT:
            return static_cast<int32_t>(v.v.f);
        case KIT_DFLOAT:
            return static_cast<int32_t>(v.v.d);
        case KIT_INT16:
            return v.v.i16;
        case KIT_UINT16:
            return v.v.u16;
        default:
            return v.v.i32;
    }
}

std::string ControlText(int32_t code) {
    const auto found = S().controls.find(code);
    return found == S().controls.end() ? std::string() : found->second.text;
}

}  // namespace kit

using namespace kit;

int32_t LiSystemInitialise() {
    return LI_OK;
}

int32_t LiSystemStart() {
    S().started = true;
    return LI_OK;
}

// Refused during a render, before anything is touched. nextId is not reset, so a handle kept from
// before the stop does not match an object made after a restart.
int32_t LiSystemTerminate() {
    State& s = S();
    if (s.rendering)
        return Fail(LI_ERR_STATE, "The kit cannot stop while it renders");
    // The map holds bare FILE pointers, so clearing it alone would leave the files open.
    for (auto& [id, file] : s.files)
        std::fclose(file);
    s.files.clear();
    s.primitives.clear();
    s.lists.clear();
    s.images.clear();
    s.drivers.clear();
    s.driverIds.clear();
    s.currentList = 0;
    s.currentDriver = 0;
    s.lights = nullptr;
    s.view = View();
    s.depthScratch = std::vector<float>();
    s.environments.clear();
    s.environment = nullptr;
    s.emissions.clear();
    s.timeDates.clear();
    s.skies.clear();
    s.screenBuffers.clear();
    s.currentScreenBuffer = 0;
    s.refinements.clear();
    s.currentRefinement = 0;
    s.postprocess.clear();
    s.channels = Channels();
    ForgetScene();
    s.started = false;
    return LI_OK;
}

int32_t LiInstallModule(const void*) {
    return LI_OK;
}

int32_t LiControlSet(int32_t code, const KitArgValue* value) {
    if (value == nullptr)
        return Fail(LI_ERR_NULL, "A control was set without a value");
    // The new value is built aside first, so a caller may pass back text that LiControlGet
    // answered for this same code: it is copied before the slot is overwritten.
    StoredControl stored;
    stored.value = *value;
    if (value->type == KIT_STRING) {
        stored.text = value->v.str != nullptr ? value->v.str : "";
        stored.value.v.str = nullptr;
    }
    StoredControl& slot = S().controls[code];
    slot = std::move(stored);
    // The pointer is taken after the move, because moving a string can change where its characters
    // lie. Map entries stay put, so it holds until this code is set again.
    if (slot.value.type == KIT_STRING)
        slot.value.v.str = slot.text.c_str();
    return LI_OK;
}

int32_t LiControlGet(int32_t code, KitArgValue* value) {
    if (value == nullptr)
        return Fail(LI_ERR_NULL, "A control was read without a record");
    const auto found = S().controls.find(code);
    // An unset control is an ordinary answer, so the status is returned without calling the
    // diagnostic callback.
    if (found == S().controls.end())
        return LI_SEVERITY_ERROR | LI_ERR_NO_ANSWER;
    *value = found->second.value;
    return LI_OK;
}

namespace {

LiCallback* CallbackSlot(int32_t which) {
    switch (which) {
        case LI_CALLBACK_DIAGNOSTIC:
            return &S().diagnostic;
        case LI_CALLBACK_PROGRESS:
            return &S().progress;
        case LI_CALLBACK_INTERRUPT:
            return &S().interrupt;
        default:
            return nullptr;
    }
}

}  // namespace

int32_t LiCallBackSet(int32_t which, LiCallback callback) {
    LiCallback* slot = CallbackSlot(which);
    if (slot == nullptr)
        return Fail(LI_ERR_VALUE, "No callback of code " + std::to_string(which));
    *slot = callback;
    return LI_OK;
}

int32_t LiCallBackGet(int32_t which, LiCallback* callback) {
    LiCallback* slot = CallbackSlot(which);
    if (slot == nullptr || callback == nullptr)
        return Fail(slot == nullptr ? LI_ERR_VALUE : LI_ERR_NULL,
                    "No callback of code " + std::to_string(which));
    *callback = *slot;
    return LI_OK;
}

const char* LiModuleString(int32_t code) {
    // The module sits in the upper 16 bits; the mask drops the sign bits that shifting a negative
    // code brings in.
    return ((code >> 16) & 0xFFFF) == LI_MODULE_RENDER ? "renderer" : "kit";
}

const char* LiProgressGetProcessString(int32_t code) {
    // The process is bits 8 to 15: a code ending in 0x0203 gives 2.
    switch ((code >> 8) & 0xFF) {
        case LI_PROCESS_TRACE:
            return "tracing";
        case LI_PROCESS_LINES:
            return "drawing lines";
        default:
            return "working";
    }
}

LiHandle LiFileOpen(const char* name, int32_t mode) {
    if (name == nullptr || *name == 0 || (mode & (LI_FILE_READ | LI_FILE_WRITE)) == 0) {
        Fail(LI_ERR_VALUE, "A kit file needs a name and a read or write mode");
        return 0;
    }
    // Write wins when both modes are given, and "wb" empties an existing file.
    FILE* file = std::fopen(name, (mode & LI_FILE_WRITE) != 0 ? "wb" : "rb");
    if (file == nullptr) {
        Fail(LI_ERR_FILE, std::string("The file cannot be opened: ") + name);
        return 0;
    }
    const LiHandle id = NewId();
    S().files[id] = file;
    return id;
}

int32_t LiFileClose(LiHandle file) {
    const auto found = S().files.find(file);
    if (found == S().files.end())
        return Fail(LI_ERR_HANDLE, "No kit file of that handle");
    const bool ok = std::fclose(found->second) == 0;
    // The entry goes even when closing failed, since the FILE may not be used after fclose.
    S().files.erase(found);
    return ok ? LI_OK : Fail(LI_ERR_FILE, "The kit file could not be completed");
}

int32_t LiFileWriteText(LiHandle file, const char* text) {
    const auto found = S().files.find(file);
    if (found == S().files.end())
        return Fail(LI_ERR_HANDLE, "No kit file of that handle");
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    // Flushing each text brings a write failure out here rather than at LiFileClose.
    if (std::fwrite(text, 1, length, found->second) != length || std::fflush(found->second) != 0)
        return Fail(LI_ERR_FILE, "The kit file could not be written");
    return LI_OK;
}

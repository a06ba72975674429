// The parts-catalogue plug-in (see catalogue_library.h).
#include "modeling/files/catalogue/catalogue_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "modeling/base/msglog.h"

namespace {

constexpr const char* kSource = "catalogue_library.cpp";

// The login's fixed arguments.
constexpr int kLoginMajor = 33;
constexpr int kLoginMinor = 7;
constexpr const char* kLoginProduct = "TS";
constexpr const char* kLoginVendor = "TVX";
constexpr const char* kLoginFamily = "CAD";
constexpr const char* kLoginProfile = "MSPTS";
// The plug-in gets the address of this pair, not a copy, so it is a constant of static storage
// that stays valid after LoginCad returns.
constexpr int kLoginPair[2] = {75, 33};

// One row of the lookup table. A missing entry makes Load fail unless its row is marked optional;
// an optional one that is missing leaves a null pointer behind.
struct Named {
    const char* name;
    bool optional;
};

// Every entry point in lookup order; the first seven are the ones called.
constexpr Named kEntries[] = {
    {"LoginCad", false},
    {"ShowToolbar", false},
    {"MakePicture", false},
    {"InitSolution", false},
    {"SolveOneLink", false},
    {"EndSolution", false},
    {"EditOneLink", false},
    {"EditLinks", false},
    {"Synchronize", false},
    {"CallUTFunction", false},
    {"ShowDialogUT", false},
    {"CreateUserProtocol", false},
    {"CreateAssemblyProtocol", false},
    {"ShowOptionsDialog", false},
    {"SetOptions", false},
    {"CorrectProtocol", false},
    {"ShowAboutDlg", false},
    {"DataWizard", false},
    {"CreateUniqueCopy", false},
    {"Set2dFileType", false},
    {"GetUnitList", false},
    {"Set2dAxisOverlap", false},
    {"ShowFormat", false},
    {"Create2dPart", true},
    {"DeleteBomInfo", true},
    {"ReadConfiguration", true},
    {"AddUTDXFPart", false},
    {"AddUTPart", false},
    {"CallFem", false},
    {"SetCadIniFile", false},
    {"IsPartMetrics", false},
    {"CreatePartProtocol", true},
    {"CallOptim", true},
    {"LogoutCad", false},
};
// Load puts seven of the 34 entries into typed pointers wherever they stand in the table, and the
// other 27 into others_, which has 32 slots. An entry added here without a branch of its own in
// Load takes one more of these slots.
static_assert(sizeof(kEntries) / sizeof(kEntries[0]) <= 32 + 2);

// A file the loader may open: a regular file whose real path lies inside the
// real folder and that others cannot write.
bool Trusted(const std::string& folder, const std::string& path) {
    char realFolder[PATH_MAX];
    char realFile[PATH_MAX];
    // Both paths are resolved before they are compared, so that a link in the folder that leads
    // elsewhere is judged by its target. A path that does not exist cannot be resolved and is
    // refused here too.
    if (realpath(folder.c_str(), realFolder) == nullptr || realpath(path.c_str(), realFile) == nullptr)
        return false;
    // The closing slash keeps a sibling folder with the same beginning out: for /opt/cat the file
    // /opt/catalogue/x.so does not match "/opt/cat/".
    const std::string inside = std::string(realFolder) + "/";
    if (std::string(realFile).compare(0, inside.size(), inside) != 0) {
        LOGGER_Error(("Catalogue: refused a library outside its folder: " + path).c_str(), kSource, __LINE__);
        return false;
    }
    // The resolved file is examined, not the link that may have led to it; a directory or device
    // under the expected name is refused.
    struct stat st {};
    if (stat(realFile, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWOTH) != 0) {
        LOGGER_Error(("Catalogue: refused a library others can write: " + path).c_str(), kSource, __LINE__);
        return false;
    }
    return true;
}

}  // namespace

CInterJetLibrary::CInterJetLibrary() = default;

CInterJetLibrary::~CInterJetLibrary() {
    Free();
}

const char* CInterJetLibrary::FileName(bool flag) {
    return flag ? "InterJetS.so" : "InterJet.so";
}

// The pointers lead into the library's code and dangle once it is closed, so they are cleared
// together with the handle. A second call finds a null handle and does nothing more, which lets
// Load, its failure path and the destructor share this method.
void CInterJetLibrary::Free() {
    if (handle_ != nullptr)
        dlclose(handle_);
    handle_ = nullptr;
    login_ = nullptr;
    logout_ = nullptr;
    setOptions_ = nullptr;
    set2dFileType_ = nullptr;
    readConfiguration_ = nullptr;
    callUTFunction_ = nullptr;
    showOptionsDialog_ = nullptr;
    for (void*& p : others_)
        p = nullptr;
}

bool CInterJetLibrary::Load(const std::string& folder, bool flag) {
    // A loaded library is kept whatever folder and flag are passed now; to change to the other
    // file, call Free first.
    if (handle_ != nullptr)
        return true;
    const std::string path = folder + "/" + FileName(flag);
    if (!Trusted(folder, path))
        return false;
    // RTLD_NOW resolves the plug-in's own undefined functions at once, so a callback the program
    // does not export fails here and not in the middle of a later call. RTLD_LOCAL keeps the
    // plug-in's names from serving libraries loaded afterwards.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        // dlerror may return null, which must not be appended to a string.
        const char* why = dlerror();
        LOGGER_Error(("Catalogue: cannot load " + path + ": " + (why != nullptr ? why : "")).c_str(), kSource,
                     __LINE__);
        return false;
    }
    int slot = 0;
    for (const Named& entry : kEntries) {
        void* found = dlsym(handle_, entry.name);
        if (found == nullptr && !entry.optional) {
            LOGGER_Error(("Catalogue: " + path + " lacks the entry " + entry.name).c_str(), kSource,
                         __LINE__);
            // Pointers found before the missing entry are already stored; Free drops them with the
            // handle, so a failed Load leaves the object as it was before.
            Free();
            return false;
        }
        // The casts give each entry the signature its wrapper calls it with; nothing checks them
        // against the plug-in, so a type in the header may change only together with the plug-in's
        // function. An optional entry that is missing also passes through here and stores null.
        const std::string name = entry.name;
        if (name == "LoginCad")
            login_ = reinterpret_cast<LoginEntry>(found);
        else if (name == "LogoutCad")
            logout_ = reinterpret_cast<Entry>(found);
        else if (name == "SetOptions")
            setOptions_ = reinterpret_cast<OptionsEntry>(found);
        else if (name == "Set2dFileType")
            set2dFileType_ = reinterpret_cast<IntEntry>(found);
        else if (name == "ReadConfiguration")
            readConfiguration_ = reinterpret_cast<Entry>(found);
        else if (name == "CallUTFunction")
            callUTFunction_ = reinterpret_cast<IntEntry>(found);
        else if (name == "ShowOptionsDialog")
            showOptionsDialog_ = reinterpret_cast<Entry>(found);
        else if (slot < 32)
            others_[slot++] = found;
    }
    return true;
}

// The wrappers pass their own __LINE__, so that the log line points to the call that came too
// early and not to this check.
bool CInterJetLibrary::Loaded(int line) const {
    if (handle_ == nullptr)
        LOGGER_Error("mhInst != NULL", kSource, line);
    return handle_ != nullptr;
}

int CInterJetLibrary::LoginCad(const char* programName) {
    // An unloaded library is logged by Loaded, while a missing entry gives 0 silently. Callers
    // cannot tell either case from a 0 returned by the plug-in itself.
    if (!Loaded(__LINE__) || login_ == nullptr)
        return 0;
    return login_(programName, kLoginMajor, kLoginMinor, kLoginProduct, kLoginVendor, kLoginFamily,
                  kLoginProfile, kLoginPair);
}

int CInterJetLibrary::LogoutCad() {
    return Loaded(__LINE__) && logout_ != nullptr ? logout_() : 0;
}

int CInterJetLibrary::SetOptions() {
    return Loaded(__LINE__) && setOptions_ != nullptr ? setOptions_(0, 0, "mspts", 0, 0) : 0;
}

int CInterJetLibrary::Set2dFileType(int kind) {
    return Loaded(__LINE__) && set2dFileType_ != nullptr ? set2dFileType_(kind) : 0;
}

int CInterJetLibrary::ReadConfiguration() {
    // ReadConfiguration is the one optional entry among those with a wrapper, so its pointer can
    // be null even after a successful Load.
    return Loaded(__LINE__) && readConfiguration_ != nullptr ? readConfiguration_() : 0;
}

int CInterJetLibrary::CallUTFunction(int code) {
    return Loaded(__LINE__) && callUTFunction_ != nullptr ? callUTFunction_(code) : 0;
}

int CInterJetLibrary::ShowOptionsDialog() {
    return Loaded(__LINE__) && showOptionsDialog_ != nullptr ? showOptionsDialog_() : 0;
}

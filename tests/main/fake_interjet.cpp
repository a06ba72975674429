// A stand-in for the parts-catalogue plug-in: every entry point the loader
// looks up, each recording its call (and LoginCad its arguments) into a log
// the tests read through fake_Log. Built without LogoutCad when
// FAKE_WITHOUT_LOGOUT is defined, and without the optional entries always.
// Built with FAKE_INSERTS_PART, it runs in the program itself: command 0
// hands a part file of one block to the program's InsertPart, and the log is
// also written to "calls.log" beside the library after every call.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {
std::string g_log;
int g_loginAnswer = 1;

#ifdef FAKE_INSERTS_PART
void WriteLog() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&WriteLog), &info) == 0 || info.dli_fname == nullptr)
        return;
    std::string folder = info.dli_fname;
    folder = folder.substr(0, folder.find_last_of('/') + 1);
    std::ofstream(folder + "calls.log", std::ios::trunc) << g_log;
}

// The part the catalogue hands over: a block of 100 x 80 x 60 millimetres.
void InsertBlock() {
    using Insert = int (*)(const char*, const char*, const char*, int, int, const char*, int, int);
    auto insert = reinterpret_cast<Insert>(dlsym(RTLD_DEFAULT, "InsertPart"));
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fake_partXXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0 || insert == nullptr) {
        g_log += "InsertPart=none;";
        return;
    }
    const std::string script = "box,1,100,80,60\n";
    const bool written = write(fd, script.data(), script.size()) == static_cast<ssize_t>(script.size());
    close(fd);
    const int answer =
        written ? insert(path.c_str(), "FAKE-KEY", "FAKE-PROTOCOL", 0, 0, "Fake part", 0, 0) : -1;
    g_log += "InsertPart=" + std::to_string(answer) + ";";
}
#else
void WriteLog() {}
#endif
}  // namespace

#define ENTRY(name)                                                \
    extern "C" __attribute__((visibility("default"))) int name() { \
        g_log += #name ";";                                        \
        WriteLog();                                                \
        return 1;                                                  \
    }

extern "C" __attribute__((visibility("default"))) const char* fake_Log() {
    return g_log.c_str();
}
extern "C" __attribute__((visibility("default"))) void fake_SetLoginAnswer(int answer) {
    g_loginAnswer = answer;
}

extern "C" __attribute__((visibility("default"))) int LoginCad(const char* program, int a, int b,
                                                               const char* c, const char* d, const char* e,
                                                               const char* f, const int* pair) {
    char text[512];
    std::snprintf(text, sizeof text, "LoginCad(%s,%d,%d,%s,%zu,%zu,%s,%d,%d);", program, a, b, c,
                  std::string(d).size(), std::string(e).size(), f, pair[0], pair[1]);
    g_log += text;
    WriteLog();
    return g_loginAnswer;
}
extern "C" __attribute__((visibility("default"))) int Set2dFileType(int kind) {
    g_log += "Set2dFileType(" + std::to_string(kind) + ");";
    WriteLog();
    return 1;
}
extern "C" __attribute__((visibility("default"))) int SetOptions(int a, int b, const char* c, int d, int e) {
    g_log += "SetOptions(" + std::to_string(a) + "," + std::to_string(b) + "," + c + "," + std::to_string(d) +
             "," + std::to_string(e) + ");";
    WriteLog();
    return 1;
}
extern "C" __attribute__((visibility("default"))) int CallUTFunction(int code) {
    g_log += "CallUTFunction(" + std::to_string(code) + ");";
#ifdef FAKE_INSERTS_PART
    if (code == 0)
        InsertBlock();
#endif
    WriteLog();
    return 1;
}

ENTRY(ShowToolbar)
ENTRY(MakePicture)
ENTRY(InitSolution)
ENTRY(SolveOneLink)
ENTRY(EndSolution)
ENTRY(EditOneLink)
ENTRY(EditLinks)
ENTRY(Synchronize)
ENTRY(ShowDialogUT)
ENTRY(CreateUserProtocol)
ENTRY(CreateAssemblyProtocol)
ENTRY(ShowOptionsDialog)
ENTRY(CorrectProtocol)
ENTRY(ShowAboutDlg)
ENTRY(DataWizard)
ENTRY(CreateUniqueCopy)
ENTRY(GetUnitList)
ENTRY(Set2dAxisOverlap)
ENTRY(ShowFormat)
ENTRY(ReadConfiguration)
ENTRY(AddUTDXFPart)
ENTRY(AddUTPart)
ENTRY(CallFem)
ENTRY(SetCadIniFile)
ENTRY(IsPartMetrics)
#ifndef FAKE_WITHOUT_LOGOUT
ENTRY(LogoutCad)
#endif

// A stand-in for the parts-catalogue plug-in: every entry point the loader
// looks up, each recording its call (and LoginCad its arguments) into a log
// the tests read through fake_Log. Built without LogoutCad when
// FAKE_WITHOUT_LOGOUT is defined, and without the optional entries always.
#include <cstdio>
#include <string>

namespace {
std::string g_log;
int g_loginAnswer = 1;
}  // namespace

#define ENTRY(name)                                                \
    extern "C" __attribute__((visibility("default"))) int name() { \
        g_log += #name ";";                                        \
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
    return g_loginAnswer;
}
extern "C" __attribute__((visibility("default"))) int Set2dFileType(int kind) {
    g_log += "Set2dFileType(" + std::to_string(kind) + ");";
    return 1;
}
extern "C" __attribute__((visibility("default"))) int SetOptions(int a, int b, const char* c, int d, int e) {
    g_log += "SetOptions(" + std::to_string(a) + "," + std::to_string(b) + "," + c + "," + std::to_string(d) +
             "," + std::to_string(e) + ");";
    return 1;
}
extern "C" __attribute__((visibility("default"))) int CallUTFunction(int code) {
    g_log += "CallUTFunction(" + std::to_string(code) + ");";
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

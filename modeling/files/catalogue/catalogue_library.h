// CInterJetLibrary: the outside parts-catalogue plug-in, loaded at run time.
//
// The plug-in is a shared library in the catalogue folder ("InterJetS.so" or
// "InterJet.so"). One object holds its handle and one pointer per entry point;
// every wrapper calls its entry only when the library is loaded and the entry
// was found, and answers 0 otherwise. Only a library inside the folder (after
// following links) that others cannot write is loaded.
#pragma once

#include <string>

class CInterJetLibrary {
  public:
    using Entry = int (*)();
    using LoginEntry = int (*)(const char*, int, int, const char*, const char*, const char*, const char*,
                               const int*);
    using IntEntry = int (*)(int);
    using OptionsEntry = int (*)(int, int, const char*, int, int);

    CInterJetLibrary();
    virtual ~CInterJetLibrary();
    CInterJetLibrary(const CInterJetLibrary&) = delete;
    CInterJetLibrary& operator=(const CInterJetLibrary&) = delete;

    // Loads folder + "/InterJetS.so" (flag set) or "/InterJet.so" and looks up
    // every entry point; true at once when loaded. A refused file, a failed
    // load or a missing required entry: false with one log line, nothing kept.
    bool Load(const std::string& folder, bool flag);
    bool IsLoaded() const { return handle_ != nullptr; }
    void Free();

    int LoginCad(const char* programName);
    int LogoutCad();
    int SetOptions();
    int Set2dFileType(int kind);
    int ReadConfiguration();
    int CallUTFunction(int code);
    int ShowOptionsDialog();

    // The file name Load reads for the flag.
    static const char* FileName(bool flag);

  private:
    void* handle_ = nullptr;
    LoginEntry login_ = nullptr;
    Entry logout_ = nullptr;
    OptionsEntry setOptions_ = nullptr;
    IntEntry set2dFileType_ = nullptr;
    Entry readConfiguration_ = nullptr;
    IntEntry callUTFunction_ = nullptr;
    Entry showOptionsDialog_ = nullptr;
    // Entries looked up as the plug-in must have them but not called here.
    void* others_[32] = {};

    bool Loaded(int line) const;
};

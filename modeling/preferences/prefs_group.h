// kelPrefsGroup: the base of every preference group. A group owns one named
// set of settings, keeps them in memory for the rest of the program and
// stores them as the keys of one section of an INI file: txPrefs.ini, the
// user's copy, over txFactoryPrefs.ini, the factory defaults of the data
// folder. A derived group holds each setting twice, the current value (what
// the program reads) and the stored copy (what the file last held), reads a
// key as "the user's entry, else the factory entry, else the built-in
// default" and writes only the keys whose current value changed, or all of
// them while the force-write flag is set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class IniFile;
class kelDialog;
class kelListPgMgrControl;
class kelPrefsGroup;

// Makes a group's page in the preferences dialog and adds it to the page
// list (the page then belongs to the list). The pages live in the dialog
// tier, above the groups, so the program registers one maker per group id.
using PrefsPageMaker = void (*)(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);
// Registers the maker of a group id's page (null: the group shows no page).
void PREFS_SetPageMaker(uint16_t groupId, PrefsPageMaker maker);

// File ids of the group's file (the known files of the file manager).
inline constexpr int16_t PREFS_FILE_USER = 0;     // txPrefs.ini
inline constexpr int16_t PREFS_FILE_FACTORY = 2;  // txFactoryPrefs.ini
// The entry that records the layout version of a group's section.
inline constexpr const char* PREFS_VERSION_ENTRY = "PrefsGroupVersion";
// Every group of the program names this supplier.
inline constexpr const char* PREFS_VENDOR = "Brenwick Systems, Inc.";

// A colour key's value: levels 0..255, written "red,green,blue".
struct PrefsColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const PrefsColor&) const = default;
};

class kelPrefsGroup {
  public:
    static constexpr std::size_t kNameCapacity = 32;
    static constexpr std::size_t kVendorCapacity = 64;

    // A null name gives "PrefsGroup <vendor> <group>", a null vendor name
    // "Vendor <vendor>"; longer texts are cut to their capacity. Reads the
    // stored version (the base load only, never a derived one).
    kelPrefsGroup(uint16_t vendorId, uint16_t groupId, const char* name, const char* vendorName);
    virtual ~kelPrefsGroup() = default;
    kelPrefsGroup(const kelPrefsGroup&) = delete;
    kelPrefsGroup& operator=(const kelPrefsGroup&) = delete;

    // The section override while one is set (the buffer untouched); else the
    // name, copied into the buffer when one of nonzero size is given.
    const char* GetName(char* buffer = nullptr, uint16_t size = 0) const;
    // The override is not copied: the text must outlive it (literals).
    void SetSection(const char* section) { section_ = section; }
    const char* GetVendorName(char* buffer = nullptr, uint16_t size = 0) const;
    // The layout version this program writes: 1.0.0, packed major << 24 |
    // minor << 16 | increment; each given output takes its part.
    static uint32_t GetCurrentVersion(uint32_t* major = nullptr, uint32_t* minor = nullptr,
                                      uint32_t* increment = nullptr);

    // Makes the group's page through the maker registered for its id; no
    // page without one.
    virtual void AddPage(kelDialog* dialog, kelListPgMgrControl* list);
    // The full path of the group's file: the factory file straight from its
    // data folder (file id 2), otherwise the user's copy.
    virtual std::string GetIniPath() const;
    // The base load reads the stored version; a derived group reads its keys.
    virtual void Load() { ReadVersion(); }
    // Called once every group exists (a group whose defaults depend on another's).
    virtual void LoadDeferred() {}
    // The base save writes the version entry when the stored one differs.
    virtual void Save();
    // Called when every drawing window has closed.
    virtual void SaveOnClose() {}

    uint16_t VendorId() const { return vendorId_; }
    uint16_t GroupId() const { return groupId_; }
    uint32_t StoredVersion() const { return version_; }

    int16_t folderId = 2;              // the data folder "Environ"
    int16_t fileId = PREFS_FILE_USER;  // 0 the user's file, 2 the factory file
    uint8_t forceSave = 0;             // while set, Save writes every key

  protected:
    // "PrefsGroupVersion" from the section the base save writes it into: the
    // override while one is set (a derived group's fixed section, set by the
    // key reader), else the name. The file is opened read only; 0 when it
    // holds none.
    void ReadVersion();

  private:
    friend class PrefsKeyReader;

    std::string name_;
    std::string vendorName_;
    uint16_t vendorId_ = 0;
    uint16_t groupId_ = 0;
    uint32_t version_ = 0;
    const char* section_ = nullptr;
};

// The key-read rule of a derived group's Load: with the group's section
// override set to `section`, the stored version is read again from that
// section and the user's file and the factory file beside it are opened (the
// override cleared again at once); each key then reads the factory entry with
// the built-in default, and the user's entry with that result as its default.
// Both files are opened read only. An entry that does not parse as its type
// counts as missing (the file layer logs it once).
class PrefsKeyReader {
  public:
    PrefsKeyReader(kelPrefsGroup& group, const char* section);
    ~PrefsKeyReader();
    PrefsKeyReader(const PrefsKeyReader&) = delete;
    PrefsKeyReader& operator=(const PrefsKeyReader&) = delete;

    bool Bool(const char* key, bool builtIn);
    double Double(const char* key, double builtIn);
    int16_t Short(const char* key, int16_t builtIn);
    uint16_t UShort(const char* key, uint16_t builtIn);
    uint32_t UInt32(const char* key, uint32_t builtIn);
    std::string String(const char* key, const std::string& builtIn);
    PrefsColor Color(const char* key, const PrefsColor& builtIn);
    // Keys that only the user's file may hold (a factory entry is ignored).
    bool UserBool(const char* key, bool builtIn);
    std::string UserString(const char* key, const std::string& builtIn);
    // Keys that only the factory file may hold (a user's entry is ignored).
    std::string FactoryString(const char* key, const std::string& builtIn);

  private:
    std::string section_;
    std::unique_ptr<IniFile> user_;
    std::unique_ptr<IniFile> factory_;
};

// The key-write rule of a derived group's Save: with the override set to
// `section`, the base save (the version entry) runs and the user's file is
// opened for writing; the override is cleared when the writer goes. A key is
// written when its value differs from the stored copy or the group forces
// every key; the stored copy then takes the value.
class PrefsKeyWriter {
  public:
    PrefsKeyWriter(kelPrefsGroup& group, const char* section);
    ~PrefsKeyWriter();
    PrefsKeyWriter(const PrefsKeyWriter&) = delete;
    PrefsKeyWriter& operator=(const PrefsKeyWriter&) = delete;

    // True when the key was written.
    bool Bool(const char* key, int16_t current, int16_t* stored);
    bool Double(const char* key, double current, double* stored);
    bool Short(const char* key, int16_t current, int16_t* stored);
    bool UShort(const char* key, uint16_t current, uint16_t* stored);
    bool UInt32(const char* key, uint32_t current, uint32_t* stored);
    bool String(const char* key, const std::string& current, std::string* stored);
    bool Color(const char* key, const PrefsColor& current, PrefsColor* stored);

  private:
    // Whether the key is to be written: its value changed or every key is forced.
    bool Due(bool changed) const { return changed || group_.forceSave != 0; }

    kelPrefsGroup& group_;
    std::string section_;
    std::unique_ptr<IniFile> user_;
};

// The preference group base and the key-read and key-write rules (see prefs_group.h).
#include "modeling/preferences/prefs_group.h"

#include <algorithm>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"

namespace {

std::string Cut(const std::string& text, std::size_t capacity) {
    return text.size() > capacity ? text.substr(0, capacity) : text;
}

const char* CopyOut(const std::string& text, char* buffer, uint16_t size) {
    if (buffer == nullptr || size == 0)
        return text.c_str();
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size) - 1);
    text.copy(buffer, n);
    buffer[n] = '\0';
    return buffer;
}

}  // namespace

kelPrefsGroup::kelPrefsGroup(uint16_t vendorId, uint16_t groupId, const char* name, const char* vendorName) {
    name_ = name != nullptr ? Cut(name, kNameCapacity)
                            : "PrefsGroup " + std::to_string(vendorId) + " " + std::to_string(groupId);
    // The base load, never a derived group's: its members are not built yet.
    ReadVersion();
    vendorId_ = vendorId;
    groupId_ = groupId;
    vendorName_ =
        vendorName != nullptr ? Cut(vendorName, kVendorCapacity) : "Vendor " + std::to_string(vendorId);
}

const char* kelPrefsGroup::GetName(char* buffer, uint16_t size) const {
    if (section_ != nullptr)
        return section_;
    return CopyOut(name_, buffer, size);
}

const char* kelPrefsGroup::GetVendorName(char* buffer, uint16_t size) const {
    return CopyOut(vendorName_, buffer, size);
}

uint32_t kelPrefsGroup::GetCurrentVersion(uint32_t* major, uint32_t* minor, uint32_t* increment) {
    if (major != nullptr)
        *major = 1;
    if (minor != nullptr)
        *minor = 0;
    if (increment != nullptr)
        *increment = 0;
    return 1u << 24;
}

std::string kelPrefsGroup::GetIniPath() const {
    if (fileId == PREFS_FILE_FACTORY) {
        // The factory file has no per-user copy: it is taken from the folder itself.
        const char* name = FILE_GetIniFileName(fileId);
        return name != nullptr ? FILE_GetFolderPathEx(folderId, name) : std::string();
    }
    return FILE_GetFilePath(folderId, fileId);
}

void kelPrefsGroup::ReadVersion() {
    IniFile ini(GetIniPath(), true);
    uint32_t major = 0, minor = 0, increment = 0;
    if (ini.GetVersion(name_.c_str(), PREFS_VERSION_ENTRY, &major, &minor, &increment))
        version_ = (major & 0xFFu) << 24 | (minor & 0xFFu) << 16 | (increment & 0xFFFFu);
    else
        version_ = 0;
}

void kelPrefsGroup::Save() {
    uint32_t major = 0, minor = 0, increment = 0;
    if (GetCurrentVersion(&major, &minor, &increment) == version_)
        return;
    IniFile ini(GetIniPath(), true);
    ini.WriteVersion(GetName(), PREFS_VERSION_ENTRY, major, minor, increment);
}

PrefsKeyReader::PrefsKeyReader(kelPrefsGroup& group, const char* section) {
    group.SetSection(section);
    const std::string userPath = group.GetIniPath();
    section_ = group.GetName();
    group.SetSection(nullptr);
    user_ = std::make_unique<IniFile>(userPath, false);
    const int16_t kept = group.fileId;
    group.fileId = PREFS_FILE_FACTORY;
    const std::string factoryPath = group.GetIniPath();
    group.fileId = kept;
    factory_ = std::make_unique<IniFile>(factoryPath, false);
}

PrefsKeyReader::~PrefsKeyReader() = default;

bool PrefsKeyReader::Bool(const char* key, bool builtIn) {
    const bool factory = factory_->GetBool(section_.c_str(), key, builtIn);
    return user_->GetBool(section_.c_str(), key, factory);
}

double PrefsKeyReader::Double(const char* key, double builtIn) {
    const double factory = factory_->GetDFLOAT(section_.c_str(), key, builtIn);
    return user_->GetDFLOAT(section_.c_str(), key, factory);
}

PrefsKeyWriter::PrefsKeyWriter(kelPrefsGroup& group, const char* section) : group_(group) {
    group.SetSection(section);
    group.kelPrefsGroup::Save();
    user_ = std::make_unique<IniFile>(group.GetIniPath(), true);
    section_ = group.GetName();
}

PrefsKeyWriter::~PrefsKeyWriter() {
    user_.reset();
    group_.SetSection(nullptr);
}

bool PrefsKeyWriter::Bool(const char* key, int16_t current, int16_t* stored) {
    if ((current != 0) == (*stored != 0) && group_.forceSave == 0)
        return false;
    user_->WriteBool(section_.c_str(), key, current != 0);
    *stored = current;
    return true;
}

bool PrefsKeyWriter::Double(const char* key, double current, double* stored) {
    if (current == *stored && group_.forceSave == 0)
        return false;
    user_->WriteDFLOAT(section_.c_str(), key, current);
    *stored = current;
    return true;
}

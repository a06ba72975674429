// The preference group base and the key-read and key-write rules (see prefs_group.h).
#include "modeling/preferences/prefs_group.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <system_error>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"

namespace {

// Implements the preference group base and the two helpers through which derived groups reach
// their INI files. The reader layers the built-in default, the factory entry and the user's entry;
// the writer compares each value with its stored copy and writes when they differ or the group
// forces it. Both set the group's section override first, because the version entry and the keys
// must share one section. The reader drops the override within its constructor, the writer holds
// it until it is destroyed. Page makers sit in one table shared by all groups and keyed by group
// id.
std::string Cut(const std::string& text, std::size_t capacity) {
    return text.size() > capacity ? text.substr(0, capacity) : text;
}

// Without a usable buffer the result points into text itself and lasts only as long as that string
// stays unchanged. Otherwise one byte is kept for the terminator: size 8 takes at most 7
// characters.
const char* CopyOut(const std::string& text, char* buffer, uint16_t size) {
    if (buffer == nullptr || size == 0)
        return text.c_str();
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size) - 1);
    text.copy(buffer, n);
    buffer[n] = '\0';
    return buffer;
}

std::map<uint16_t, PrefsPageMaker>& PageMakers() {
    static std::map<uint16_t, PrefsPageMaker> makers;
    return makers;
}

}  // namespace

// A second maker for the same id replaces the first.
void PREFS_SetPageMaker(uint16_t groupId, PrefsPageMaker maker) {
    if (maker != nullptr)
        PageMakers()[groupId] = maker;
    else
        PageMakers().erase(groupId);
}

void kelPrefsGroup::AddPage(kelDialog* dialog, kelListPgMgrControl* list) {
    const auto found = PageMakers().find(groupId_);
    if (found != PageMakers().end())
        found->second(*this, dialog, list);
}

kelPrefsGroup::kelPrefsGroup(uint16_t vendorId, uint16_t groupId, const char* name, const char* vendorName) {
    // The name must be set before ReadVersion, which uses it as the section while no override
    // exists. The text is copied, so a caller may pass a temporary string's pointer.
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
    // The override is returned directly and the buffer is not filled, so callers must use the
    // returned pointer, not their buffer.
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
    // Version 1.0.0 packs to 0x01000000. The layout must match the packing in ReadVersion, since
    // Save compares the two numbers.
    return 1u << 24;
}

std::string kelPrefsGroup::GetIniPath() const {
    if (fileId == PREFS_FILE_FACTORY) {
        // The factory file has no per-user copy: it is taken from the folder itself.
        const char* name = FILE_GetIniFileName(fileId);
        // A null file name gives an empty path.
        return name != nullptr ? FILE_GetFolderPathEx(folderId, name) : std::string();
    }
    return FILE_GetFilePath(folderId, fileId);
}

void kelPrefsGroup::ReadVersion() {
    // Read only: the factory file in particular is never marked for writing.
    IniFile ini(GetIniPath(), false);
    uint32_t major = 0, minor = 0, increment = 0;
    // The section the base save writes the entry into, so that a group whose
    // title is not its section finds its own version again.
    if (ini.GetVersion(GetName(), PREFS_VERSION_ENTRY, &major, &minor, &increment))
        version_ = (major & 0xFFu) << 24 | (minor & 0xFFu) << 16 | (increment & 0xFFFFu);
    else
        version_ = 0;
}

void kelPrefsGroup::Save() {
    uint32_t major = 0, minor = 0, increment = 0;
    // Returning here keeps the file from being opened for writing when the version already
    // matches.
    if (GetCurrentVersion(&major, &minor, &increment) == version_)
        return;
    IniFile ini(GetIniPath(), true);
    ini.WriteVersion(GetName(), PREFS_VERSION_ENTRY, major, minor, increment);
}

PrefsKeyReader::PrefsKeyReader(kelPrefsGroup& group, const char* section) {
    // The override must be in place for both ReadVersion and GetName. section_ then holds its own
    // copy of the text, so the override can be cleared before any key is read.
    group.SetSection(section);
    group.ReadVersion();
    const std::string userPath = group.GetIniPath();
    section_ = group.GetName();
    group.SetSection(nullptr);
    user_ = std::make_unique<IniFile>(userPath, false);
    // GetIniPath chooses by fileId, so the id is switched for one call and put back. Going through
    // the virtual method lets a group that overrides it decide the factory path as well.
    const int16_t kept = group.fileId;
    group.fileId = PREFS_FILE_FACTORY;
    const std::string factoryPath = group.GetIniPath();
    group.fileId = kept;
    factory_ = std::make_unique<IniFile>(factoryPath, false);
}

// Defined here because destroying the unique_ptr members needs the full IniFile type, which the
// header only declares.
PrefsKeyReader::~PrefsKeyReader() = default;

bool PrefsKeyReader::Bool(const char* key, bool builtIn) {
    // The factory result becomes the default of the user's read. With the factory entry true, a
    // missing user entry gives true, while a user entry of false still wins.
    const bool factory = factory_->GetBool(section_.c_str(), key, builtIn);
    return user_->GetBool(section_.c_str(), key, factory);
}

double PrefsKeyReader::Double(const char* key, double builtIn) {
    const double factory = factory_->GetDFLOAT(section_.c_str(), key, builtIn);
    return user_->GetDFLOAT(section_.c_str(), key, factory);
}

int16_t PrefsKeyReader::Short(const char* key, int16_t builtIn) {
    const int16_t factory = factory_->GetShort(section_.c_str(), key, builtIn);
    return user_->GetShort(section_.c_str(), key, factory);
}

uint16_t PrefsKeyReader::UShort(const char* key, uint16_t builtIn) {
    // With a built-in 40 and a factory 60, a user without the entry gets 60 and a user entry of 20
    // gives 20.
    const uint16_t factory = factory_->GetUShort(section_.c_str(), key, builtIn);
    return user_->GetUShort(section_.c_str(), key, factory);
}

uint32_t PrefsKeyReader::UInt32(const char* key, uint32_t builtIn) {
    const uint32_t factory = factory_->GetUINT32(section_.c_str(), key, builtIn);
    return user_->GetUINT32(section_.c_str(), key, factory);
}

bool PrefsKeyReader::UserBool(const char* key, bool builtIn) {
    return user_->GetBool(section_.c_str(), key, builtIn);
}

std::string PrefsKeyReader::UserString(const char* key, const std::string& builtIn) {
    return user_->GetText(section_.c_str(), key, builtIn.c_str());
}

std::string PrefsKeyReader::FactoryString(const char* key, const std::string& builtIn) {
    return factory_->GetText(section_.c_str(), key, builtIn.c_str());
}

std::string PrefsKeyReader::String(const char* key, const std::string& builtIn) {
    const std::string factory = factory_->GetText(section_.c_str(), key, builtIn.c_str());
    return user_->GetText(section_.c_str(), key, factory.c_str());
}

namespace {

// Whether an entry's text is a colour: three numbers separated by commas,
// whole levels 0..255 (what the writer writes) or fractions. A level out of
// range is no colour: clamping it would show a colour nobody chose.
bool IsColourText(const std::string& text) {
    std::size_t from = 0;
    int parts = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        std::string part = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const std::size_t first = part.find_first_not_of(" \t");
        const std::size_t last = part.find_last_not_of(" \t");
        // A blank part fails at once, so "1,,3" and a trailing comma as in "1,2,3," are refused.
        if (first == std::string::npos)
            return false;
        part = part.substr(first, last - first + 1);
        double value = 0.0;
        // from_chars ignores the locale, so a decimal comma setting cannot change the parse. The
        // end check refuses leftovers such as "12x".
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || end != part.data() + part.size())
            return false;
        // The spelling decides the scale: "1" is level 1 of 255, "1.0" is a full fraction, and
        // "2.0" is refused although "2" is accepted.
        const bool whole = part.find_first_of(".eE") == std::string::npos;
        if (whole ? (value < 0 || value > 255) : (value < 0 || value > 1))
            return false;
        ++parts;
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    // Counted after the loop, so "1,2" and "1,2,3,4" both fail.
    return parts == 3;
}

// Reads a colour entry into value when it holds one; an entry that is no
// colour is logged once and leaves value as it was.
void ReadColour(IniFile& file, const std::string& section, const char* key, PrefsColor* value) {
    bool absent = true;
    // The absent flag, not the text, tells a missing entry from a present one, so a missing key
    // logs nothing.
    const std::string text = file.GetText(section.c_str(), key, "", &absent);
    if (absent)
        return;
    if (!IsColourText(text)) {
        const std::string message = std::string(file.GetFileName()) + " [" + section + "] " + key + "=\"" +
                                    text + "\" is no colour; the entry is ignored.";
        LOGGER_Warning(message.c_str(), "prefs_group.cpp", __LINE__);
        return;
    }
    file.GetRGB8(section.c_str(), key, &value->red, &value->green, &value->blue);
}

}  // namespace

PrefsColor PrefsKeyReader::Color(const char* key, const PrefsColor& builtIn) {
    // Each read overwrites value only when its entry is a colour. With factory "200,200,200" and
    // user "300,0,0", the bad user entry is logged and the factory colour stays.
    PrefsColor value = builtIn;
    ReadColour(*factory_, section_, key, &value);
    ReadColour(*user_, section_, key, &value);
    return value;
}

PrefsKeyWriter::PrefsKeyWriter(kelPrefsGroup& group, const char* section) : group_(group) {
    group.SetSection(section);
    // The qualified call avoids virtual dispatch: a derived Save creates this writer, so a virtual
    // call would come back here without end. It runs before the file is opened below, so the base
    // save's own IniFile is already gone.
    group.kelPrefsGroup::Save();
    user_ = std::make_unique<IniFile>(group.GetIniPath(), true);
    section_ = group.GetName();
}

PrefsKeyWriter::~PrefsKeyWriter() {
    // The file object goes first, then the override. The group is held by reference and must
    // outlive the writer.
    user_.reset();
    group_.SetSection(nullptr);
}

bool PrefsKeyWriter::Bool(const char* key, int16_t current, int16_t* stored) {
    // Compares truth, not numbers: current 2 against stored 1 writes nothing and leaves stored at
    // 1.
    if (!Due((current != 0) != (*stored != 0)))
        return false;
    user_->WriteBool(section_.c_str(), key, current != 0);
    *stored = current;
    return true;
}

bool PrefsKeyWriter::Double(const char* key, double current, double* stored) {
    // The comparison is exact, with no tolerance, so the smallest difference writes the key. NaN
    // never equals itself and is written each time.
    if (!Due(current != *stored))
        return false;
    user_->WriteDFLOAT(section_.c_str(), key, current);
    *stored = current;
    return true;
}

bool PrefsKeyWriter::Short(const char* key, int16_t current, int16_t* stored) {
    if (!Due(current != *stored))
        return false;
    user_->WriteShort(section_.c_str(), key, current);
    *stored = current;
    return true;
}

bool PrefsKeyWriter::UShort(const char* key, uint16_t current, uint16_t* stored) {
    // With forceSave set, an unchanged value is written too and the result is true, so callers
    // that redraw on true also do so on a forced save.
    if (!Due(current != *stored))
        return false;
    user_->WriteUShort(section_.c_str(), key, current);
    *stored = current;
    return true;
}

bool PrefsKeyWriter::UInt32(const char* key, uint32_t current, uint32_t* stored) {
    if (!Due(current != *stored))
        return false;
    user_->WriteUINT32(section_.c_str(), key, current);
    *stored = current;
    return true;
}

bool PrefsKeyWriter::String(const char* key, const std::string& current, std::string* stored) {
    if (!Due(current != *stored))
        return false;
    user_->WriteString(section_.c_str(), key, current.c_str());
    *stored = current;
    return true;
}

bool PrefsKeyWriter::Color(const char* key, const PrefsColor& current, PrefsColor* stored) {
    // One differing level is enough to write all three.
    if (!Due(!(current == *stored)))
        return false;
    user_->WriteRGB(section_.c_str(), key, current.red, current.green, current.blue);
    *stored = current;
    return true;
}

// The string table: language choice, reading and checking language files, token
// expansion, lookups with their use counts, and the list of installed languages.
//
// Folders: language files are looked for in the platform sub-folder "win/" of
// the strings folder in the user's cache (where the builder writes them), then
// of every copy of the strings folder in the known-folders search order: the
// user's first, the installation's last.
// "Strings.ini" is the user's copy, made from the installation's when the user
// has none; "StrSysIds.ini" is the installation's.
#include "modeling/base/istring.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring_files.h"
#include "modeling/base/msglog.h"

namespace {

constexpr char kSourceFile[] = "modeling/base/istring";
constexpr char kDefaultLanguage[] = "English USA";
constexpr char kAuto[] = "Auto";
constexpr char kSection[] = "IString";
constexpr char kLanguageKey[] = "Language_new";
constexpr int32_t kFileVersion = 1;
constexpr size_t kMaxLanguageName = 255;
// Language files are a few hundred kilobytes; a far larger file is refused
// before it is read.
constexpr std::uintmax_t kMaxLanguageFile = 256u * 1024u * 1024u;
// The text whose value replaces "$$OPTION_EQ$$" (id 50).
constexpr uint32_t kOptionEqIndex = 49;

const char kEmptyText[] = "";

std::unique_ptr<IStringTable> gTable;
std::string gCurrentLanguage;

// The text of a settings entry, or def.
std::string ReadSetting(const std::string& path, const char* section, const char* key,
                        const std::string& def) {
    IniFile ini(path.c_str(), true);
    return ini.GetText(section, key, def.c_str());
}

int32_t ReadBigEndian(const unsigned char* p) {
    uint32_t v = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    return static_cast<int32_t>(v);
}

// The system's two-letter language code from the locale environment ("en" for
// the C and POSIX locales).
std::string SystemLanguageCode() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        std::string v(value);
        if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0)
            return "en";
        // ASCII letters only: the process locale must not change the answer.
        auto asciiLower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (v.size() >= 2) {
            const char a = asciiLower(v[0]);
            const char b = asciiLower(v[1]);
            if (a >= 'a' && a <= 'z' && b >= 'a' && b <= 'z')
                return std::string{a, b};
        }
    }
    return "en";
}

// Replaces the first occurrence of token in text; false when there is none.
bool ReplaceFirst(std::string* text, const std::string& token, const std::string& by) {
    size_t at = text->find(token);
    if (at == std::string::npos)
        return false;
    text->replace(at, token.size(), by);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- process functions

int16_t IString_Init() {
    gTable.reset();
    gCurrentLanguage.clear();
    std::string def = IStringTable::GetDefaultLanguage();
    try {
        gTable = std::make_unique<IStringTable>(def);
    } catch (const std::bad_alloc&) {
        gTable.reset();
        return 0;
    }
    return gTable->Loaded() ? 1 : 0;
}

void IString_Term() {
    gTable.reset();
}

IStringTable* IString_GetTable() {
    return gTable.get();
}

std::string IString_GetCurrentLanguage() {
    return gCurrentLanguage;
}

const char* IString_GetLanguageKey() {
    return kLanguageKey;
}

void IString_Release(IString* holder) {
    if (gTable && holder && holder->text)
        IString_ReleaseString(static_cast<uint32_t>(holder->id));
}

const char* IString_GetString(uint32_t id) {
    return gTable ? gTable->GetString(id) : kEmptyText;
}

void IString_ReleaseString(uint32_t id) {
    if (gTable)
        gTable->ReleaseString(id);
}

std::string IString_Text(uint32_t id, const char* fallback) {
    const char* text = IString_GetString(id);
    std::string copy = text != nullptr && *text != '\0' ? text : fallback != nullptr ? fallback : "";
    IString_ReleaseString(id);
    return copy;
}

// ---------------------------------------------------------------- the table

IStringTable::IStringTable(const std::string& defaultLanguage) {
    const std::string settings = istr_StringsIniPath();
    std::string chosen = ReadSetting(settings, kSection, kLanguageKey, defaultLanguage);
    if (chosen == kAuto)
        chosen = GetAutoLanguage();
    std::string fallback = IsSafeLanguageName(defaultLanguage) ? defaultLanguage : kDefaultLanguage;
    if (!IsSafeLanguageName(chosen)) {
        LOGGER_Error("Language name in settings is not usable", kSourceFile, __LINE__);
        chosen = fallback;
    }

    BuildOnStart(chosen);

    // The chosen language's file, else the default language's; in each, the
    // user's copy before the program's. A damaged file is passed over.
    auto findCandidates = [&chosen, &fallback] {
        std::vector<std::pair<std::string, std::string>> found;  // language, path
        for (const std::string& language : {chosen, fallback}) {
            for (const std::string& path : istr_LanguageFileCandidates(language)) {
                found.emplace_back(language, path);
            }
        }
        return found;
    };
    auto candidates = findCandidates();
    // Without any language file the program cannot start: the default language
    // is then built from the master file the program ships, whatever the options.
    if (std::none_of(candidates.begin(), candidates.end(),
                     [](const auto& c) { return istr_FileExists(c.second); })) {
        BuildLanguageFile(fallback, "");
        candidates = findCandidates();
    }
    bool chosenFound = false;
    for (const auto& [language, path] : candidates) {
        if (language == chosen && istr_FileExists(path))
            chosenFound = true;
    }
    if (!chosenFound) {
        // A language chosen by hand in the settings may have no file: the
        // start goes on in the default language and the log says which.
        LOGGER_Error(
            ("Strings file is not found for the language \"" + chosen + "\"; \"" + fallback + "\" is used")
                .c_str(),
            kSourceFile, __LINE__);
        gCurrentLanguage = fallback;
    } else {
        gCurrentLanguage = chosen;
    }
    for (const auto& [language, path] : candidates) {
        if (!chosenFound && language == chosen)
            continue;
        if (!istr_FileExists(path))
            continue;
        if (ReadFile(path)) {
            gCurrentLanguage = language;
            break;
        }
        LOGGER_Error(("Strings file is damaged: " + FILE_ShownPath(path)).c_str(), kSourceFile, __LINE__);
    }
    if (!m_loaded)
        return;

    m_debugIds = istr_DebugStrings();
    for (uint32_t i = 0; i < m_entries.size(); ++i) {
        // A master row that only names its id ("[id]") is a text still to be
        // written: the entry has none, so a caller's own fallback is used.
        if (m_entries[i].hasText && Text(i) == "[" + std::to_string(i + 1) + "]")
            m_entries[i].hasText = false;
        ExpandEntry(i);
    }
}

IStringTable::~IStringTable() {
    m_entries.clear();
}

// Reads and checks a whole language file. Every count and length is checked
// against the bytes that remain, so a truncated or damaged file is refused
// before anything is allocated for it; the table then stays empty. The file is
// streamed: its texts go straight into the text store, which is sized from the
// file's size and count before anything is read into it.
bool IStringTable::ReadFile(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, ec);
    if (ec || fileSize > kMaxLanguageFile || fileSize < 8)
        return false;
    const uint64_t size = fileSize;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8))
        return false;
    const int32_t version = ReadBigEndian(head);
    if (version != kFileVersion)
        return false;
    const int32_t count = ReadBigEndian(head + 4);
    if (count < 0 || static_cast<uint64_t>(count) > (size - 8) / 8)
        return false;

    std::vector<StringEntry> entries(static_cast<size_t>(count));
    std::string texts;
    // Every byte that is not a record header is text; each text gets a zero byte.
    const uint64_t textBytes = size - 8 - 8 * static_cast<uint64_t>(count);
    texts.reserve(
        static_cast<size_t>(textBytes + std::min<uint64_t>(static_cast<uint64_t>(count), textBytes)));
    uint64_t pos = 8;
    for (StringEntry& e : entries) {
        unsigned char record[8];
        if (size - pos < 8 || !in.read(reinterpret_cast<char*>(record), 8))
            return false;
        e.id = ReadBigEndian(record);
        e.length = ReadBigEndian(record + 4);
        pos += 8;
        if (e.length < 0 || static_cast<uint64_t>(e.length) > size - pos)
            return false;
        if (e.length > 0) {
            e.offset = static_cast<uint32_t>(texts.size());
            texts.resize(texts.size() + static_cast<size_t>(e.length));
            if (!in.read(texts.data() + e.offset, e.length))
                return false;
            texts.push_back('\0');
            e.hasText = true;
        }
        pos += static_cast<uint64_t>(e.length);
    }
    if (pos != size || in.peek() != std::char_traits<char>::eof())
        return false;  // bytes after the last record: not a file we wrote

    m_version = version;
    m_entries = std::move(entries);
    m_texts = std::move(texts);
    m_expanded.clear();
    m_loaded = true;
    return true;
}

const char* IStringTable::Text(uint32_t index) const {
    if (index >= m_entries.size() || !m_entries[index].hasText)
        return kEmptyText;
    const auto expanded = m_expanded.find(index);
    if (expanded != m_expanded.end())
        return expanded->second.c_str();
    return m_texts.data() + m_entries[index].offset;
}

const StringEntry* IStringTable::Entry(uint32_t index) const {
    return index < m_entries.size() ? &m_entries[index] : nullptr;
}

const char* IStringTable::GetString(uint32_t id) {
    if (id >= 1 && id <= m_entries.size()) {
        StringEntry& e = m_entries[id - 1];
        if (static_cast<uint32_t>(e.id) == id) {
            ++e.openUses;
            ++e.totalUses;
            if (!e.hasText)
                ReportMissing(id);
            return Text(id - 1);
        }
    }
    ++m_missCount;
    ReportMissing(id);
    return kEmptyText;
}

void IStringTable::ReportMissing(uint32_t id) {
    // Id 0 is "no text" on purpose; every other id is logged once per table.
    if (id == 0 || !m_reported.insert(id).second)
        return;
    LOGGER_Warning(("no text for string id " + std::to_string(id)).c_str(), kSourceFile, __LINE__);
}

void IStringTable::ReleaseString(uint32_t id) {
    if (id >= 1 && id <= m_entries.size())
        --m_entries[id - 1].openUses;
}

void IStringTable::ExpandEntry(uint32_t index) {
    if (index >= m_entries.size() || !m_entries[index].hasText)
        return;
    const std::string_view current(Text(index));
    const bool hasOption = current.find("$$OPTION_EQ$$") != std::string_view::npos;
    if (!hasOption && current.find("$$BR$$") == std::string_view::npos && !m_debugIds)
        return;
    std::string text(current);
    if (hasOption) {
        std::string option;
        if (kOptionEqIndex < m_entries.size() && m_entries[kOptionEqIndex].hasText)
            option = Text(kOptionEqIndex);
        ReplaceFirst(&text, "$$OPTION_EQ$$", option);
    }
    ReplaceFirst(&text, "$$BR$$", "\r");
    if (m_debugIds)
        text = "{" + std::to_string(index + 1) + "}" + text;
    m_entries[index].length = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
    m_expanded[index] = std::move(text);
}

// ---------------------------------------------------------------- languages

bool IStringTable::IsSafeLanguageName(const std::string& language) {
    if (language.empty() || language.size() > kMaxLanguageName)
        return false;
    if (language.find("..") != std::string::npos)
        return false;
    for (unsigned char c : language) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

std::string IStringTable::GetDefaultLanguage() {
    std::string value = ReadSetting(istr_StrSysIdsPath(), "Common", "DefaultLanguage", kDefaultLanguage);
    if (!IsSafeLanguageName(value)) {
        LOGGER_Error("Default language in settings is not usable", kSourceFile, __LINE__);
        return kDefaultLanguage;
    }
    return value;
}

std::string IStringTable::GetAutoLanguage() {
    std::string value = ReadSetting(istr_StrSysIdsPath(), "Windows", SystemLanguageCode().c_str(), "");
    if (!value.empty() && IsSafeLanguageName(value))
        return value;
    return GetDefaultLanguage();
}

std::string IStringTable::MakeLanguageFileName(const std::string& language) {
    return "Strings_" + language + ".lng";
}

bool IStringTable::ParseLanguageFileName(const std::string& fileName, std::string* language) {
    if (fileName.rfind("Strings_", 0) != 0 && fileName.rfind("strings_", 0) != 0)
        return false;
    std::string rest = fileName.substr(8);
    size_t dot = rest.find('.');
    if (dot != std::string::npos)
        rest.erase(dot);
    if (language)
        *language = rest;
    return true;
}

void IStringTable::ListLanguages(std::vector<std::string>* out, bool extras) {
    if (!out)
        return;
    const std::string def = GetDefaultLanguage();
    bool sawDefault = false;
    bool any = false;
    for (const std::string& name : istr_ListLanguageFiles()) {
        std::string language;
        if (!ParseLanguageFileName(name, &language))
            continue;
        if (std::find(out->begin(), out->end(), language) != out->end())
            continue;
        out->push_back(language);
        any = true;
        if (language == def)
            sawDefault = true;
    }
    if (!any) {
        for (const char* l : {"English USA", "French", "German", "Italian", "Portuguese", "Russian",
                              "Swedish", "English UK"}) {
            out->push_back(l);
        }
        if (extras) {
            out->push_back("English");
            out->push_back("UK");
        }
    } else if (!sawDefault) {
        out->push_back(def);
    }
}

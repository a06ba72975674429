// The process's localized string table.
//
// Texts the user sees are numbers in the code and texts in a language file
// ("Strings_<language>.lng", binary, big-endian 32-bit fields: version 1, the
// record count, then records of id, length and bytes). At start-up the table
// picks the language from "Strings.ini" (falling back to the default language of
// "StrSysIds.ini"), lets the builder compile master files when the settings ask
// for it, reads the language file once, expands the tokens "$$OPTION_EQ$$" and
// "$$BR$$", and from then on answers a text by its number in constant time.
// Every lookup is paired with a release; a missing table, id or text reads as "".
// A text that is only its id in brackets ("[12]", a row of the master file not
// yet written) counts as missing. The table logs each id it has no text for,
// once ("no text for string id N").
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The holder through which callers use a text: set the id, fetch the text with
// IString_GetString (when a table exists), use it ("" when null), then release.
struct IString {
    const char* text = nullptr;
    int32_t id = 0;
};

// Builds the process's table for the chosen language. Answers 1 when a language
// file was read, 0 otherwise (the program then cannot start).
int16_t IString_Init();
// Destroys the table; every text handed out becomes invalid.
void IString_Term();
// The language whose file the table read (or tried to read); "" before Init.
std::string IString_GetCurrentLanguage();
// The "Strings.ini" key that holds the language chosen for the next start.
const char* IString_GetLanguageKey();
// Releases the holder's lookup (when it holds a text); the holder is unchanged.
void IString_Release(IString* holder);

// The text of id, or the shared empty text when there is none (no table, id out
// of range, or a damaged entry). Valid until IString_Term; never freed by callers.
const char* IString_GetString(uint32_t id);
// Ends one lookup of id.
void IString_ReleaseString(uint32_t id);
// A copy of the text of id (one lookup and its release); fallback (none is "")
// when the text is missing or empty.
std::string IString_Text(uint32_t id, const char* fallback = "");

// One text of the table. The texts themselves lie in the table's text store, one
// after another, each ended by a zero byte: an entry is a few numbers, so a file
// of many short texts takes a small multiple of its size in memory.
struct StringEntry {
    int32_t id = 0;
    int32_t length = 0;
    int32_t openUses = 0;
    int32_t totalUses = 0;
    uint32_t offset = 0;   // where the text starts in the text store
    bool hasText = false;  // false for a stored length of 0
};

class IStringTable {
  public:
    // The load sequence: choose the language, run the start-up build, read the
    // language file. A file that is missing, truncated, of another version or
    // otherwise damaged leaves the table empty and not loaded.
    explicit IStringTable(const std::string& defaultLanguage);
    ~IStringTable();
    IStringTable(const IStringTable&) = delete;
    IStringTable& operator=(const IStringTable&) = delete;

    bool Loaded() const { return m_loaded; }
    int32_t Version() const { return m_version; }
    uint32_t Count() const { return static_cast<uint32_t>(m_entries.size()); }
    uint32_t MissCount() const { return m_missCount; }
    const StringEntry* Entry(uint32_t index) const;
    // The text of the entry at index ("" when it has none or index is out of range).
    const char* Text(uint32_t index) const;

    // The text of id ("" when it has none: that id is then logged, once).
    const char* GetString(uint32_t id);
    void ReleaseString(uint32_t id);

    // The load-time expansion of one entry's tokens (and the debug id prefix).
    void ExpandEntry(uint32_t index);

    // "Common"/"DefaultLanguage" of StrSysIds.ini, "English USA" when unset or unusable.
    static std::string GetDefaultLanguage();
    // The program's language for the system language, else the default language.
    static std::string GetAutoLanguage();
    // "Strings_" + language + ".lng".
    static std::string MakeLanguageFileName(const std::string& language);
    // The language of a file name that begins with "Strings_" or "strings_",
    // cut before its first '.'; false (language unchanged) otherwise.
    static bool ParseLanguageFileName(const std::string& fileName, std::string* language);
    // Appends the installed languages (or the built-in list when none is installed;
    // with extras also "English" and "UK").
    static void ListLanguages(std::vector<std::string>* out, bool extras);

    // Whether a language name is usable inside a file name: not empty, no path
    // separator, no "..", no control character.
    static bool IsSafeLanguageName(const std::string& language);

    // The start-up build step: the first build option of "Strings.ini" that is set.
    static void BuildOnStart(const std::string& chosenLanguage);
    // Builds one language file from its master file into the platform sub-folder
    // ("win" when empty). Answers 1 when the master file was read and the language
    // file written, 0 otherwise (an existing language file is then left as it was).
    // With whenChanged, a language file built from the master file as it is now
    // (the same file, size and time) and not changed since is current: it is
    // kept as it is and the answer is 1.
    static int16_t BuildLanguageFile(const std::string& language, const std::string& subFolder,
                                     bool whenChanged = false);

  private:
    bool ReadFile(const std::string& path);
    // Logs "no text for string id N" the first time id is asked for without a text.
    void ReportMissing(uint32_t id);

    int32_t m_version = 0;
    uint32_t m_missCount = 0;
    bool m_loaded = false;
    bool m_debugIds = false;  // texts get their id as a prefix
    std::vector<StringEntry> m_entries;
    std::string m_texts;  // every text read, each ended by a zero byte
    // The texts that expansion changed, by entry index (node-based: their
    // addresses stay while others are added).
    std::unordered_map<uint32_t, std::string> m_expanded;
    std::unordered_set<uint32_t> m_reported;  // ids logged as having no text
};

// The process's table; null before IString_Init and after IString_Term.
IStringTable* IString_GetTable();

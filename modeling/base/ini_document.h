// The INI document model: sections of ordered entries, comments kept.
//
// Every settings file of the program is an INI text file held in memory as an
// IniDocument: the entries that stand before the first section header, then the
// sections in file order. Each section keeps its entries (key and value, or a
// comment) in order, so a file written back keeps its order and its comments.
// Section names and keys compare without regard to ASCII case; the first
// spelling read or written is kept. Sections and keys are indexed by their
// folded names beside the ordered lists, so reading a file is linear in its size.
#pragma once

#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class IniWriter;

namespace Ini {

// A fault in reading or writing an INI file; the message text has no position.
class ini_error : public std::runtime_error {
  public:
    explicit ini_error(const std::string& message) : std::runtime_error(message) {}
};

// The text without leading and trailing spaces, tabs, carriage returns and line feeds.
std::string Trim(std::string_view text);

// Whether two names are equal without regard to ASCII case.
bool EqualNoCase(std::string_view a, std::string_view b);

// The name with ASCII capitals made small: the key of the name indexes.
std::string Fold(std::string_view name);

}  // namespace Ini

class Section {
  public:
    // An entry with an empty key is a comment line; value is its text without the ';'.
    struct Entry {
        std::string key;
        std::string value;
    };

    explicit Section(std::string name = {});
    virtual ~Section();
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    const std::string& Name() const { return m_name; }
    const std::vector<Entry>& Entries() const { return m_entries; }

    // The value of the first entry whose key matches; false and value untouched when none does.
    bool FindValue(const std::string& key, std::string& value) const;
    // Replaces the value of the first matching entry, or appends a new entry with the key as given.
    void SetValue(const std::string& key, const std::string& value);
    // Removes the first matching entry, if any.
    void RemoveValue(const std::string& key);
    // Appends a comment entry.
    void AddComment(const std::string& text);
    // Empties keys, then appends the key of every non-comment entry in order.
    void GetKeys(std::list<std::string>& keys) const;

    // BeginSection, every entry in order, EndSection.
    virtual void Write(IniWriter& writer) const;

  private:
    // The position of the first entry with the key; m_entries.size() when none.
    std::size_t Find(const std::string& key) const;
    void Reindex();

    std::string m_name;
    std::vector<Entry> m_entries;
    // Folded key -> position of the first entry with that key.
    std::unordered_map<std::string, std::size_t> m_index;
};

class IniDocument : public Section {
  public:
    IniDocument() = default;

    // The first section of that name; when none, a new empty one with the name as given, appended.
    Section& GetSection(const std::string& name);
    Section* FindSection(const std::string& name);
    const Section* FindSection(const std::string& name) const;
    // Removes the first section of that name, if any.
    void RemoveSection(const std::string& name);
    // Removes every section; the entries before the first section header stay.
    void Clear();
    // Empties names, then appends every section's name in order.
    void GetSectionNames(std::list<std::string>& names) const;
    // Sorts the sections by name without regard to case, keeping equal names in
    // their order; descending reverses that order.
    void SortSections(bool ascending);

    const std::vector<std::unique_ptr<Section>>& Sections() const { return m_sections; }

    // Writes the whole document through the writer: Open, the document's own
    // entries, every section, Close. Throws Ini::ini_error when the file could not
    // be written; the previous file is then left as it was.
    void Write(IniWriter& writer) const override;

  private:
    std::size_t FindPosition(const std::string& name) const;
    void Reindex();

    std::vector<std::unique_ptr<Section>> m_sections;
    // Folded name -> position of the first section with that name.
    std::unordered_map<std::string, std::size_t> m_index;
};

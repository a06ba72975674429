// The INI document model (see ini_document.h).
#include "modeling/base/ini_document.h"

#include <algorithm>
#include <utility>

#include "modeling/base/ini_writer.h"
#include "modeling/base/log.h"
#include "modeling/base/path.h"

namespace Ini {

namespace {

bool IsTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string Trim(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsTrimmed(text[first])) {
        ++first;
    }
    while (last > first && IsTrimmed(text[last - 1])) {
        --last;
    }
    return std::string(text.substr(first, last - first));
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

std::string Fold(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        c = FoldCase(c);
    }
    return folded;
}

}  // namespace Ini

Section::Section(std::string name) : m_name(std::move(name)) {}

Section::~Section() = default;

std::size_t Section::Find(const std::string& key) const {
    // Comment entries have an empty key and are never indexed.
    if (key.empty()) {
        return m_entries.size();
    }
    const auto it = m_index.find(Ini::Fold(key));
    return it != m_index.end() ? it->second : m_entries.size();
}

void Section::Reindex() {
    m_index.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].key.empty()) {
            m_index.emplace(Ini::Fold(m_entries[i].key), i);
        }
    }
}

bool Section::FindValue(const std::string& key, std::string& value) const {
    const std::size_t at = Find(key);
    if (at == m_entries.size()) {
        return false;
    }
    value = m_entries[at].value;
    return true;
}

void Section::SetValue(const std::string& key, const std::string& value) {
    const std::size_t at = Find(key);
    if (at != m_entries.size()) {
        m_entries[at].value = value;
        return;
    }
    m_entries.push_back({key, value});
    if (!key.empty()) {
        m_index.emplace(Ini::Fold(key), m_entries.size() - 1);
    }
}

void Section::RemoveValue(const std::string& key) {
    const std::size_t at = Find(key);
    if (at != m_entries.size()) {
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
        // Later entries moved up, and a later entry of the same key becomes the first.
        Reindex();
    }
}

void Section::AddComment(const std::string& text) {
    m_entries.push_back({std::string(), text});
}

void Section::GetKeys(std::list<std::string>& keys) const {
    keys.clear();
    for (const Entry& e : m_entries) {
        if (!e.key.empty()) {
            keys.push_back(e.key);
        }
    }
}

void Section::Write(IniWriter& writer) const {
    writer.BeginSection(*this);
    for (const Entry& e : m_entries) {
        if (e.key.empty()) {
            writer.WriteComment(e.value);
        } else {
            writer.WriteValue(e.key, e.value);
        }
    }
    writer.EndSection(*this);
}

std::size_t IniDocument::FindPosition(const std::string& name) const {
    const auto it = m_index.find(Ini::Fold(name));
    return it != m_index.end() ? it->second : m_sections.size();
}

void IniDocument::Reindex() {
    m_index.clear();
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        m_index.emplace(Ini::Fold(m_sections[i]->Name()), i);
    }
}

Section& IniDocument::GetSection(const std::string& name) {
    if (Section* found = FindSection(name)) {
        return *found;
    }
    m_sections.push_back(std::make_unique<Section>(name));
    m_index.emplace(Ini::Fold(name), m_sections.size() - 1);
    return *m_sections.back();
}

Section* IniDocument::FindSection(const std::string& name) {
    const std::size_t at = FindPosition(name);
    return at != m_sections.size() ? m_sections[at].get() : nullptr;
}

const Section* IniDocument::FindSection(const std::string& name) const {
    return const_cast<IniDocument*>(this)->FindSection(name);
}

void IniDocument::RemoveSection(const std::string& name) {
    const std::size_t at = FindPosition(name);
    if (at != m_sections.size()) {
        m_sections.erase(m_sections.begin() + static_cast<std::ptrdiff_t>(at));
        Reindex();
    }
}

void IniDocument::Clear() {
    m_sections.clear();
    m_index.clear();
}

void IniDocument::GetSectionNames(std::list<std::string>& names) const {
    names.clear();
    for (const auto& s : m_sections) {
        names.push_back(s->Name());
    }
}

void IniDocument::SortSections(bool ascending) {
    std::stable_sort(m_sections.begin(), m_sections.end(), [](const auto& a, const auto& b) {
        const std::string& x = a->Name();
        const std::string& y = b->Name();
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
            const auto fold = [](char c) {
                return static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
            };
            return fold(p) < fold(q);
        });
    });
    if (!ascending && m_sections.size() >= 2) {
        std::reverse(m_sections.begin(), m_sections.end());
    }
    Reindex();
}

void IniDocument::Write(IniWriter& writer) const {
    const Log::Source source("IniWriter:" + Path::FileName(writer.FileName()));
    writer.Open(*this);
    Section::Write(writer);
    for (const auto& s : m_sections) {
        s->Write(writer);
    }
    writer.Close();
}

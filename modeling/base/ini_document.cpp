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

}  // namespace Ini

Section::Section(std::string name) : m_name(std::move(name)) {}

Section::~Section() = default;

std::vector<Section::Entry>::iterator Section::Find(const std::string& key) {
    return std::find_if(m_entries.begin(), m_entries.end(), [&key](const Entry& e) {
        // Comment entries have an empty key and never match.
        return !e.key.empty() && Ini::EqualNoCase(e.key, key);
    });
}

bool Section::FindValue(const std::string& key, std::string& value) const {
    for (const Entry& e : m_entries) {
        if (!e.key.empty() && Ini::EqualNoCase(e.key, key)) {
            value = e.value;
            return true;
        }
    }
    return false;
}

void Section::SetValue(const std::string& key, const std::string& value) {
    const auto it = Find(key);
    if (it != m_entries.end()) {
        it->value = value;
    } else {
        m_entries.push_back({key, value});
    }
}

void Section::RemoveValue(const std::string& key) {
    const auto it = Find(key);
    if (it != m_entries.end()) {
        m_entries.erase(it);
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

Section& IniDocument::GetSection(const std::string& name) {
    if (Section* found = FindSection(name)) {
        return *found;
    }
    m_sections.push_back(std::make_unique<Section>(name));
    return *m_sections.back();
}

Section* IniDocument::FindSection(const std::string& name) {
    for (const auto& s : m_sections) {
        if (Ini::EqualNoCase(s->Name(), name)) {
            return s.get();
        }
    }
    return nullptr;
}

const Section* IniDocument::FindSection(const std::string& name) const {
    return const_cast<IniDocument*>(this)->FindSection(name);
}

void IniDocument::RemoveSection(const std::string& name) {
    const auto it = std::find_if(m_sections.begin(), m_sections.end(),
                                 [&name](const auto& s) { return Ini::EqualNoCase(s->Name(), name); });
    if (it != m_sections.end()) {
        m_sections.erase(it);
    }
}

void IniDocument::Clear() {
    m_sections.clear();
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

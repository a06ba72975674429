// The bytes of a compiled language file, built by hand for the string-table
// suites: a big-endian version and record count, then each record's id, text
// length and text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace torvex::test {

inline std::string BigEndian(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
            static_cast<char>(u)};
}

struct LanguageRecord {
    int32_t id;
    std::string text;
};

inline std::string LanguageFile(const std::vector<LanguageRecord>& records, int32_t version = 1) {
    std::string bytes = BigEndian(version) + BigEndian(static_cast<int32_t>(records.size()));
    for (const LanguageRecord& r : records)
        bytes += BigEndian(r.id) + BigEndian(static_cast<int32_t>(r.text.size())) + r.text;
    return bytes;
}

// The texts as records numbered from 1, in version 1.
inline std::string NumberedLanguageFile(const std::vector<std::string>& texts) {
    std::vector<LanguageRecord> records;
    int32_t id = 0;
    for (const std::string& t : texts)
        records.push_back({++id, t});
    return LanguageFile(records);
}

}  // namespace torvex::test

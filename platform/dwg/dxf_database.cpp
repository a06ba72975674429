/*
 * Looks things up in the drawing's plain records by walking their lists from the front, so the
 * first match wins when a code or name occurs twice. The typed getters build on Find and fall back
 * only when the group is absent.
 */
#include "platform/dwg/dxf_database.h"

#include <strings.h>

namespace dwg {

const Group* Record::Find(int code) const {
    for (const Group& group : groups)
        if (group.code == code)
            return &group;
    return nullptr;
}

std::string Record::Text(int code, const std::string& fallback) const {
    const Group* group = Find(code);
    return group != nullptr ? group->text : fallback;
}

// A group that holds text answers its number, 0.0 by default, and not the fallback.
double Record::Real(int code, double fallback) const {
    const Group* group = Find(code);
    return group != nullptr ? group->number : fallback;
}

int64_t Record::Int(int code, int64_t fallback) const {
    const Group* group = Find(code);
    // The cast drops a fraction towards zero: 2.9 becomes 2.
    return group != nullptr ? static_cast<int64_t>(group->number) : fallback;
}

// Only the first 12 characters are compared, without regard to case, so "*Paper_Space0" counts as
// well.
bool Block::IsLayout() const {
    const std::string name = Name();
    return strncasecmp(name.c_str(), "*Model_Space", 12) == 0 || IsPaperSpace();
}

bool Block::IsPaperSpace() const {
    return strncasecmp(Name().c_str(), "*Paper_Space", 12) == 0;
}

const HeaderVariable* Database::FindHeader(const std::string& name) const {
    for (const HeaderVariable& variable : header)
        if (variable.name == name)
            return &variable;
    return nullptr;
}

const Table* Database::FindTable(const std::string& name) const {
    for (const Table& table : tables)
        if (table.name == name)
            return &table;
    return nullptr;
}

const std::vector<Record>& Database::Records(const std::string& name) const {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::vector<Record> kNone;
    const Table* table = FindTable(name);
    return table != nullptr ? table->records : kNone;
}

}  // namespace dwg

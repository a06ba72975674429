// IdStrMap: a small two-way table between 32-bit ids and constant texts, in
// the order the entries were added. The dialog dump and the dialog macro
// files name control kinds ("EDIT", "PUSHBTN") and the reserved control ids
// ("OK", "CANCEL") through two such tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class IdStrMap {
  public:
    // Refuses (false) an id or a text (compared exactly) already in the map.
    bool Add(int32_t id, const char* text);
    // The last entry with exactly that text.
    bool FindByText(const char* text, int32_t* id) const;
    // The last entry with the id; its text is copied (at most size - 1
    // characters, terminated) when a buffer and a size are given.
    bool FindById(int32_t id, char* buffer, std::size_t size) const;
    int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }

  private:
    struct Entry {
        int32_t id;
        const char* text;
    };
    std::vector<Entry> entries_;
};

// The control kinds 1 to 16 by name ("DIALOG" ... "SPIN").
void dlgmacro_FillTypeMap(IdStrMap* map);
// The reserved control ids by name: -1 "DONTCARE", then 99 "CANCEL" down to
// 90 "HELP" (no 100).
void dlgmacro_FillIdMap(IdStrMap* map);

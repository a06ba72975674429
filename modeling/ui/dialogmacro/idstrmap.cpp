// The id and text tables of the dialog dump and macro files (see idstrmap.h).
#include "modeling/ui/dialogmacro/idstrmap.h"

#include <cstring>

#include "modeling/base/txt.h"

bool IdStrMap::Add(int32_t id, const char* text) {
    if (!text)
        return false;
    for (const Entry& e : entries_)
        if (e.id == id || std::strcmp(e.text, text) == 0)
            return false;
    entries_.push_back(Entry{id, text});
    return true;
}

bool IdStrMap::FindByText(const char* text, int32_t* id) const {
    if (!text)
        return false;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (std::strcmp(it->text, text) == 0) {
            if (id)
                *id = it->id;
            return true;
        }
    }
    return false;
}

bool IdStrMap::FindById(int32_t id, char* buffer, std::size_t size) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->id == id) {
            if (buffer && size > 0)
                STR_CopyN(buffer, it->text, size);
            return true;
        }
    }
    return false;
}

void dlgmacro_FillTypeMap(IdStrMap* map) {
    static const char* const kNames[] = {"DIALOG",   "TEXT",     "EDIT",   "RADIOBTN", "CHECKBTN", "PUSHBTN",
                                         "GROUPBOX", "LIST",     "BOX",    "BITMAP",   "TABSET",   "DROPLIST",
                                         "ANIMATE",  "PROGRESS", "SLIDER", "SPIN"};
    int32_t kind = 1;
    for (const char* name : kNames)
        map->Add(kind++, name);
}

void dlgmacro_FillIdMap(IdStrMap* map) {
    static const struct {
        int32_t id;
        const char* name;
    } kIds[] = {{-1, "DONTCARE"}, {99, "CANCEL"}, {98, "OK"}, {97, "APPLY"}, {96, "ABORT"}, {95, "RETRY"},
                {94, "IGNORE"},   {93, "YES"},    {92, "NO"}, {91, "CLOSE"}, {90, "HELP"}};
    for (const auto& e : kIds)
        map->Add(e.id, e.name);
}

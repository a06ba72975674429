// Kind names of entities: the text id of each type code and subtype, and the
// names built from them ("Line_12"), shown wherever an entity has no name of its own.
#pragma once

#include <cstdint>

class EntData;

// The language-table id of the kind name of a type and subtype (3609 when unknown).
int32_t ent_TypeNameTextId(int32_t type, int subType);

// The kind name, cut to size - 1 characters, with "_<id>" appended when id > 0
// and the buffer has room (more than length + 3 characters). Without a buffer
// (or size <= 0) a static buffer of 32 characters is used. Gives the buffer.
char* ent_GetTypeName(int32_t type, int subType, char* buffer, int size, int32_t id);

// A solid's root-solid name, else the entity's name, else "?????".
const char* ent_GetDisplayName(EntData* entity, char* buffer, int size);

// Helpers shared by the kernel interface's own sources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "platform/kernel/bodies/ops.h"

class EntData;

// The entity's kernel-object field by the link's table; null where the table has
// none. A generic entity's field is found through its kind byte for reading and
// never for writing.
KernelObject* acis_Field(const EntData* entity, bool forWriting);

// The text of a string id, or `fallback` when the language table has none.
std::string acis_Text(uint32_t id, const char* fallback);

// Text id of the message that kernel data in SAT form (a kernel text form this
// program has no reader for) is not read.
constexpr uint32_t kTextSatNotRead = 5610;

// The object that a transform or a copy made of `object`: the whole new body, or the
// face, edge or vertex that continues the one named (empty when it is gone).
KernelObject acis_Follow(const KernelObject& object, const tvk::OpResult& result);

// The edges an object stands for, by position: all of a body's, a face's own, the one
// it names; none for a vertex, an empty object or a position out of range.
std::vector<int> acis_EdgesOf(const KernelObject& object);

// Called after anything that may have taken ids from the counter: a debug line once
// per session when the counter has handed out 100000, the first id that reads as a
// derived one, and a warning once when the counter has run out of ids.
void acis_NoteIdCounter();

// What the surface primitive tools' files share: each tool's fields and
// texts, the bar shown after a build, and the record of the last primitive
// that a confirmed rebuild replaces.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"
#include "modeling/tools/surfprim/surfprim.h"

class EntData;
class UndoCmd;
class UndoList;

namespace surfprim_detail {

enum class Tool : uint8_t { kSphere, kBlock, kCylinder, kPyramid };

// One tool's constants: its field labels and kinds (while it waits for
// points, and after a build), the field with the focus, its prompt, undo
// command name, entity name and group label (null for the sphere).
struct ToolDef {
    int count;
    std::array<uint32_t, 8> labels;
    std::array<uint8_t, 8> waitingKinds;
    std::array<uint8_t, 8> builtKinds;
    int16_t focus;
    uint32_t prompt;
    uint32_t undoName;
    uint32_t entityName;
    const char* groupLabel;
};
const ToolDef& Def(Tool tool);

// The field labels of a tool, read from the string table.
std::vector<std::string> Labels(Tool tool);
// Shows values with the tool's labels and the given kinds on the bar.
void ShowValues(Tool tool, const double* values, const uint8_t* kinds);

// The primitive the tools built last: the entity the bar holds, every
// entity of its build in the order added, and the undo command that holds
// them (with its sequence number, so that a later command at the same
// address is never taken for it).
struct LastPrimitive {
    EntData* attached = nullptr;
    std::vector<EntData*> made;
    UndoList* history = nullptr;
    const UndoCmd* command = nullptr;
    uint32_t sequence = 0;
};
LastPrimitive& Last();
// After a kept build: the record of what it made and its command.
void RememberBuild(EntData* attached, std::vector<EntData*> made);

// Called by a build once its command is open: the previous primitive that a
// rebuild replaces (when its command is no longer the most recent) is
// deleted inside that command, so that one Undo brings it back.
void DeleteReplaced();
extern std::vector<EntData*> g_replace;

// A refusal: the message on the status line and a beep.
void Refuse(uint32_t text);

}  // namespace surfprim_detail

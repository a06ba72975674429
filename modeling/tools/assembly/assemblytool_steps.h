// What the four assembly tools share inside this library: the face and solid
// picks, the point input, the text lookups and the messages, and the undo
// command with a name of its own.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/tools/assembly/assemblytools.h"

class UndoList;

namespace asmtool {

// A pick of one solid (faces: the face under the cursor) with the prompt;
// false when nothing was picked or the tool was left. The selection is
// emptied afterwards.
bool PickSolid(uint32_t prompt, bool faces, AsmFacePick* out);
// One point (snapped where the cursor snaps); false when the tool was left.
bool ReadPoint(uint32_t prompt, Pt3D* out);
// The text of a string id (empty when the table lacks it).
std::string Text(uint32_t id);
// A message (kind 1) by text and title id.
void Tell(uint32_t text, uint32_t title);
// The surface kind of a face (GEI_GetFaceCenterAndAxis), 0 for none.
int16_t FaceKind(EntData* solid, int32_t face);
// Erases the entity and hides it, recorded in the open command.
void HideWithUndo(EntData* entity);

// One undo command of the current history, named by its text; a command not
// kept is taken back with everything it recorded.
class Command {
  public:
    Command(const std::string& name, int16_t redoFlag);
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    bool Open() const { return open_; }
    bool Keep();
    void Abort();

  private:
    UndoList* history_ = nullptr;
    bool open_ = false;
};

// The tool's start and end: the offset field (and the Control handler for
// Mate and Align), removed again at the end on every way out.
class ToolRun {
  public:
    explicit ToolRun(bool controlKey);
    ~ToolRun();
    ToolRun(const ToolRun&) = delete;
    ToolRun& operator=(const ToolRun&) = delete;

  private:
    bool controlKey_;
};

}  // namespace asmtool

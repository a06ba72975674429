// The Change Type port: how the entity popup, the Edit menu and the entity
// kinds below the modeling dialogs reach the Change Type dialog and its two
// conversions that other code uses directly (a polygon's outline as loose
// segments for the document writer, a text's outlines as lines for the
// dimensions). The modeling dialogs answer it in the program; the stand-in
// has no dialog and converts nothing.
#pragma once

#include <cstdint>

class EntData;
class EntListClass;
class kelList;

class ChangeTypePort {
  public:
    virtual ~ChangeTypePort() = default;

    // Whether the program has the Change Type dialog at all.
    virtual bool Has() const { return false; }
    // ChangeType_Run: the dialog on the selection.
    virtual void Run() {}
    // One two-point line per pair of consecutive display points of the entity,
    // with its attributes and layer, appended to the list (not selected, not
    // drawn, not recorded for undo). 1 when done, 0 when nothing was made.
    virtual int16_t ExplodeToLineList(EntData* /*entity*/, EntListClass* /*list*/) { return 0; }
    // The outlines of a text as line entities (lines != 0) or polygons; with a
    // list the lines go there, else into the model list. 1 when done.
    virtual int16_t TextOutline(EntData* /*text*/, int16_t /*lines*/, kelList* /*list*/) { return 0; }
};

ChangeTypePort& changetype_Port();
void changetype_SetPort(ChangeTypePort* port);
bool changetype_PortInstalled();

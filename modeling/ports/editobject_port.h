// The Edit Object port: how every layer below the property dialogs reaches
// the Edit Object window (show, hide or toggle it, reload it from the
// selection, close it, add a line pattern to its pattern list). The property
// dialogs answer it in the program; the stand-in has no window, so it shows
// nothing and answers that there is none.
#pragma once

#include <cstdint>

class EditObjectPort {
  public:
    virtual ~EditObjectPort() = default;

    // EntEdit_Show: -2 toggle, 1 show (made when needed), -1 hide, 0 delete,
    // -5 / -4 disable and enable (nested), 99 show when the start-up setting
    // asks for it, 100 store whether it is shown. 1 when it is shown
    // afterwards, else -1.
    virtual int16_t Show(int16_t /*mode*/) { return -1; }
    // EntEdit_Refresh: flag 0 redistributes the selection, flag 1 lets the
    // pages re-read the document's tables; nothing while it is not shown.
    virtual void Refresh(int /*flag*/) {}
    // EntEdit_Close: flag 0 hides it, flag 1 keeps it open and brings it
    // wholly onto the screen; both expand a collapsed window first.
    virtual void Close(int /*flag*/) {}
    // EntEdit_AddLinePattern: the name appended to the entity-data page's
    // pattern list; the list's answer, 0 without the window or the list.
    virtual int16_t AddLinePattern(const char* /*name*/) { return 0; }
    // Whether the program has the Edit Object window at all (the menus offer
    // it only then); the stand-in has none.
    virtual bool Exists() const { return false; }
};

EditObjectPort& editobject_Port();
void editobject_SetPort(EditObjectPort* port);
bool editobject_PortInstalled();

// The input set without fields that a dialog makes active while none of its
// field groups is to receive picked or typed points: while it is active the
// dialog's modal loop only waits for events.
#pragma once

#include "modeling/inputsets/inputsets.h"

class dlg_NoFieldsSet : public kelInputSetBase {
  public:
    explicit dlg_NoFieldsSet(kelDialog* dialog) : kelInputSetBase(dialog, 0, 0, 0, 0, 0, "") {}
};

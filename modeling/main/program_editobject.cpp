// Wires the Edit Object port (see program_editobject.h).
#include "modeling/main/program_editobject.h"

#include "modeling/base/units.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_entdata.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/ports/editobject_port.h"

namespace {

class ProgramEditObjectPort : public EditObjectPort {
  public:
    int16_t Show(int16_t mode) override { return EntEdit_Show(mode); }
    void Refresh(int flag) override { EntEdit_Refresh(flag); }
    void Close(int flag) override { EntEdit_Close(flag); }
    int16_t AddLinePattern(const char* name) override { return EntEdit_AddLinePattern(name); }
    bool Exists() const override { return true; }
};

ProgramEditObjectPort g_editObjectPort;

}  // namespace

void program_InstallEditObject() {
    editobject_SetPort(&g_editObjectPort);
    entedit_RegisterEntityDataPage();
    // A new document unit changes how every length is shown.
    UNIT_SetChangeHook(UnitChangeStep::EditObjectDialog, [] { EntEdit_Refresh(0); });
}

void program_RemoveEditObject() {
    UNIT_SetChangeHook(UnitChangeStep::EditObjectDialog, nullptr);
    editobject_SetPort(nullptr);
    entedit_RegisterPage(ENTEDIT_ENTDATA_ROW, nullptr);
}

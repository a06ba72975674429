// What the controls need of the subsystems built above the toolkit: the
// value prompt and the mouse-button test of the interaction layer (for
// input_PromptValue), and the dialog that adds a file to an application
// folder (for the files drop-down's "add file" item).
//
// They are reached through one installable interface whose defaults work
// without those subsystems: no value prompt (nothing is entered), the mouse
// buttons as the window layer reports them, and no file added. The program
// installs the real services as their subsystems land; tests install fakes.
#pragma once

#include <cstdint>
#include <string>

class ControlServices {
  public:
    virtual ~ControlServices() = default;

    // prompt_Value: asks for one number in the value prompt, starting from
    // *value; true (with the number) when one was entered.
    virtual bool PromptValue(const char* prompt, double* value);
    // prompt_Short: asks for one 16-bit integer, starting from *value; 1
    // (with the integer) when one was entered, else 0.
    virtual int16_t PromptShort(const char* prompt, int16_t* value);
    // input_StillDown: whether a mouse button is still held.
    virtual bool MouseStillDown();
    // dlg_AddFileToFolder: lets the user choose a file of the type (66
    // pictures of the listed kinds, 80 any picture) and copies it into the
    // application folder; true with the new file's name.
    virtual bool AddFileToFolder(int16_t folderId, int16_t fileType, std::string* name);
};

// The installed services (a default instance when none is installed). The
// caller keeps ownership; null restores the default.
ControlServices& ctl_Services();
void ctl_SetServices(ControlServices* services);

// The text of a string id of the language table ("" when there is none).
std::string ctl_Text(uint32_t id);

// Asks for one number (prompt_Value) when a value is given, then waits until
// no mouse button is held. 1 when a number was entered, else 0. Minimum and
// maximum are accepted and not used.
int16_t input_PromptValue(const char* prompt, double minimum, double maximum, double* value);

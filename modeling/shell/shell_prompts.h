// The message boxes and questions of the shell, which the program also puts
// behind the document code's questions: the program's message box (a message,
// or a yes/no question), the start-up alert used before the string table
// exists, the save prompt of a closing document and the OK/Cancel
// confirmation.
//
// They are shown with the window layer's message box, which runs its own loop
// on the event getter. While the application state asks for quiet (a
// conversion started by another program, say), or in a program without a
// widget application, nothing is shown: the text goes
// to the log, questions answer no, and the save prompt answers that nothing
// is saved.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/files/doc_services.h"

class FileSpec;

// The text of a string id; empty before the string table exists or when it
// has no text for the id.
std::string app_Text(uint32_t id);

// msgbox_Show: kind 1 shows a message (OK); kind 2 asks yes or no and answers
// true for yes. False when nothing was shown.
bool app_MessageBox(int kind, const std::string& text, const std::string& title);
// The program's own message box, which the dialog toolkit provides; until one
// is installed (null), app_MessageBox shows the window layer's.
using AppMessageBoxHandler = bool (*)(int kind, const std::string& text, const std::string& title);
void app_SetMessageBoxHandler(AppMessageBoxHandler handler);
// The alert of the start-up before the string table exists.
void app_StartupAlert(const std::string& text, const std::string& caption);
// The save prompt: string 3988, a blank and the document's name (the whole
// cut to 200 characters), then "?"; the product name as caption; Yes, No and
// Cancel.
DocSaveAnswer app_AskSaveChanges(const FileSpec& document);
std::string app_SaveChangesText(const std::string& name);
// An OK/Cancel confirmation; true for OK.
bool app_Confirm(const std::string& text);

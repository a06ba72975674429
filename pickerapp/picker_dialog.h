// The one dialog the helper shows: a QFileDialog set up from the request. An
// open request asks for an existing file; a save request proposes a name,
// appends the default suffix to a name typed without one and asks before a
// file is replaced.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

class QFileDialog;
struct PickerRequest;

// The dialog's name filters for a filter text: one "description (patterns)"
// per entry, "*.*" taken as "*" (every file, as the request means it).
QStringList picker_NameFilters(const std::string& filter);

// The name of one file of a filter entry's kind: its description without the
// patterns it names, a trailing "Files" made "File" ("Torvex File" of
// "Torvex Files (*.tx)").
std::string picker_TypeName(const std::string& description);

// Sets the dialog up for the request: the dialog's own widgets in detail view,
// the size, type and date columns as wide as their values, and files of the
// request's filters named by their filter in the type column.
void picker_SetUpDialog(QFileDialog& dialog, const PickerRequest& request);

// Shows the dialog and waits for the user; the chosen path as the file
// system's bytes, empty when the user cancelled.
std::string picker_RunDialog(QFileDialog& dialog);

// Writes how the dialog is set up into the file at path, one "key=value" line
// each: accept (open or save), fileMode (existing or any), suffix, folder,
// name, confirmOverwrite (1 or 0), title, then one filter line per filter.
// False when the file cannot be written.
bool picker_WriteReport(const QFileDialog& dialog, const QString& path);

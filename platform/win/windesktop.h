// Registration of document types with the desktop, in the freedesktop form:
// a desktop entry "torvex.desktop" under $XDG_DATA_HOME/applications, a MIME
// package "torvex.xml" under $XDG_DATA_HOME/mime/packages with one type per
// extension ("application/x-torvex-<extension>"), the program as the default
// application of those types in $XDG_CONFIG_HOME/mimeapps.list, then
// "update-mime-database" over $XDG_DATA_HOME/mime. Everything goes into the
// user's own folders; other programs' entries in mimeapps.list are kept.
//
// The three files are written under temporary names first and renamed over
// the old ones only when all three were written, so that a failed
// registration leaves the files that were there as they were, and nothing is
// run after a failed write.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct win_DocumentType {
    std::string extension;  // without the point: "tx"
    std::string className;  // the type's class name, kept as a comment
};

// Runs a program with its arguments (no shell) and answers its exit code;
// -1 when it could not be started.
using win_ProcessRunner =
    std::function<int(const std::string& program, const std::vector<std::string>& args)>;
// The runner over QProcess.
int win_RunProcess(const std::string& program, const std::vector<std::string>& args);

std::string win_MimeTypeName(const std::string& extension);
// The desktop entry for the program at this path.
std::string win_DesktopEntryText(const std::string& programPath, const std::vector<win_DocumentType>& types);
// The MIME package; the description of each type is the program's file name up
// to its first point followed by " Drawing".
std::string win_MimePackageText(const std::string& programPath, const std::vector<win_DocumentType>& types);
// mimeapps.list with the program as the default of the types: the other
// lines kept as they are.
std::string win_MimeAppsText(const std::string& existing, const std::vector<win_DocumentType>& types);

// The user's data and configuration homes ($XDG_DATA_HOME, $XDG_CONFIG_HOME,
// else below $HOME), each ending with '/'; "" when neither is known.
std::string win_XdgDataHome();
std::string win_XdgConfigHome();

// Registers the types; "" on success, else the message for the user. No types:
// nothing is written.
std::string win_RegisterDocumentTypes(const std::string& programPath,
                                      const std::vector<win_DocumentType>& types,
                                      const win_ProcessRunner& runner = win_RunProcess);

// The commands of the Help menu (142) and of the tutorial menus (210 to 249).
//
// The Help menu's rows come from "help.ini" (Help folder), section
// [MenuText]: a key beginning with "SEPARATOR" is a separator, "Tutorials"
// places the Tutorials sub-menu, every other key is a row numbered from 1
// in file order and names the section that describes its entry. An entry's
// kind ("winType", else "Type", compared ignoring case) says what the row
// opens:
//   chm   a compiled help file of the Help folder ("chm"; "opentoc" TRUE
//         opens its contents, FALSE its search page);
//   www   a web address ("www");
//   url   a web address ("url") whose "%CURRENT%" becomes the version token;
//   file  a document ("file"; a value beginning with ".." or a backslash is
//         relative to the folder of help.ini);
//   exe   a program of the Help folder ("exe") started with "cmdline";
//   item  a prepared support mail (support_mail.h).
// Item 128 is the About box.
//
// A tutorial sub-menu (210 + k) belongs to the k-th ".ini" file of the
// Tutorials folder; its rows 0, 1 and 2 open the file named in the
// tutorial file's sections [Step-by-step], [Video] and [Model].
//
// Documents, addresses and programs are opened through the window layer's
// launcher (win2d_system.h), so tests see what would be opened. Nothing is
// kept between commands: help.ini and the tutorial files are read anew.
#pragma once

#include <cstdint>
#include <string>

class IniFile;

// Menu numbers.
inline constexpr int16_t HELP_MENU = 142;
inline constexpr int16_t HELP_ITEM_ABOUT = 128;
inline constexpr int16_t HELP_FIRST_TUTORIAL_MENU = 210;
inline constexpr int16_t HELP_LAST_TUTORIAL_MENU = 249;

// What the help commands ask of subsystems above them: the About window,
// the user's name and organisation kept by the preferences, and the
// program's message box. The defaults: no About window (the general
// dialogs' about window is installed by the program), no
// name, the window layer's message box.
class HelpServices {
  public:
    virtual ~HelpServices() = default;
    virtual void ShowAbout();
    virtual std::string UserName() { return std::string(); }
    virtual std::string Organisation() { return std::string(); }
};
HelpServices& help_Services();
// The caller keeps ownership; null restores the defaults.
void help_SetServices(HelpServices* services);

// Runs Help row n; 128 shows the About window.
void help_RunMenuItem(int16_t item);
// Runs row item (0 to 2) of tutorial menu (210 to 249).
void help_RunTutorialItem(int16_t menu, int16_t item);
// Runs the entry of help.ini with that name; 1 when one of the kinds acted.
int16_t help_RunEntry(const std::string& name);

// The entry handlers: each acts only on its own kind; 1 when it acted.
int16_t help_RunChm(IniFile& help, const std::string& entry);
int16_t help_RunWeb(IniFile& help, const std::string& entry);
int16_t help_RunFile(IniFile& help, const std::string& entry);
int16_t help_RunProgram(IniFile& help, const std::string& entry);
// Whether the entry's kind is the given one (ignoring case).
int16_t help_EntryIsType(IniFile& help, const std::string& entry, const char* kind);

// The openers: false for an empty path or address, else whether it opened.
bool help_OpenChm(const std::string& path, bool contents);
bool help_OpenUrl(const std::string& address);
bool help_OpenDocument(const std::string& path);
bool help_StartProgram(const std::string& path, const std::string& parameters);

// Every occurrence of pattern replaced, the search going on behind each
// replacement (a replacement holding the pattern is not replaced again).
std::string STR_ReplaceAll(const std::string& text, const std::string& pattern,
                           const std::string& replacement);
// "txv" and the program version with "_" for "." (txv8_2_841).
std::string help_VersionToken();
// The path a "file" entry's value opens, help.ini being at helpPath.
std::string help_FilePath(const std::string& value, const std::string& helpPath);
// The path of help.ini.
std::string help_IniPath();

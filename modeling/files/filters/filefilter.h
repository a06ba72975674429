// kelFileFilterC: one file format (or one foreign program's files) as the
// import and export dialogs and the batch conversion offer it.
//
// A filter names itself in a dialog's file-type list (GetName), says whether
// it reads, writes or both, runs the import or export of one file through the
// generic document entries (doc_exchange.h), may show option controls on a
// page of its owning dialog and keeps those options in the dialog's settings
// file under its own section. Every concrete format derives from this class;
// formats whose whole work is the generic entry are this class itself, made
// by the plain-filter table below.
//
// The owning dialog drives a filter in this order: HideOptions on the filter
// shown before, ShowOptions on the chosen one, HandleEvent for the events of
// the filter's controls, then on OK: scopeFlag set, the OK event passed on,
// SaveOptions, Import or Export, and RewriteLineEnds after an export of a
// text format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FileSpec;
class kelDialog;
class kelEvent;

// The control id of a dialog's OK button and the event code of a push.
inline constexpr int32_t FILTER_ID_OK = 98;
inline constexpr int16_t FILTER_EVENT_PUSH = 1280;
// The longest display text and default extension a filter keeps.
inline constexpr std::size_t FILTER_NAME_LENGTH = 32;
inline constexpr std::size_t FILTER_EXTENSION_LENGTH = 16;

class kelFileFilterC {
  public:
    // Null texts give ""; a display text is kept to its first 32 characters and
    // an extension to 16. The options' section is the display text.
    kelFileFilterC(kelDialog* ownerDialog, int16_t typeCode, const char* displayText,
                   const char* defaultExtension, int16_t canImport, int16_t canExport, int16_t textFormat);
    virtual ~kelFileFilterC() = default;
    kelFileFilterC(const kelFileFilterC&) = delete;
    kelFileFilterC& operator=(const kelFileFilterC&) = delete;

    virtual int16_t GetType() const { return typeCode; }
    // The display text for the direction the filter supports; null otherwise,
    // so that a filter appears only in the lists of its directions.
    virtual const char* GetName(int16_t forImport) const;
    // Reads a file (null: asks for one of this type) into a new document, or
    // into the current one when scopeFlag is set. 1 on success, 0 on cancel or
    // failure (the generic import reports its own errors).
    virtual int16_t Import(const FileSpec* spec);
    virtual int16_t CanImport() const { return canImport; }
    // Writes the whole model, or the selection with its dependents when
    // scopeFlag is set; the selection is exactly as before afterwards.
    virtual int16_t Export(const FileSpec& spec);
    virtual int16_t CanExport() const { return canExport; }
    virtual int16_t IsTextFormat() const { return textFormat; }
    // Rewrites a written text file with another line end (see
    // filter_RewriteLineEnds); the IGES-style drop of empty lines applies to
    // type 6. 1 when the file was rewritten.
    virtual int16_t RewriteLineEnds(const std::string& path, const std::string& lineEnd, int16_t force);
    // Remembers the direction; 1 when the filter has options to show.
    virtual int16_t ShowOptions(int16_t forImport);
    virtual int16_t HideOptions() { return 1; }
    virtual void HandleEvent(int32_t /*controlId*/, kelEvent* /*event*/) {}
    virtual void SaveOptions() {}
    virtual void LoadOptions() {}
    // The stored options of both directions, also without an owner dialog
    // (from the program's dialog settings); by default what LoadOptions reads.
    virtual void LoadAllOptions() { LoadOptions(); }

    const std::string& DefaultExtension() const { return defaultExtension; }
    // The extensions (without their dots, lower case, each once) of the files
    // this filter takes: the default extension, then every one the display
    // text's file patterns list ("*.IGS, *.IGES" gives "igs" and "iges"). A
    // filter listed by program name takes its default extension only.
    std::vector<std::string> TakenExtensions() const;
    // Whether a file of the extension (without its dot, any case) is this
    // filter's: one of TakenExtensions unless the format takes others.
    virtual bool TakesExtension(const std::string& extension) const;
    const std::string& SectionName() const { return *sectionName; }
    // The owner's settings file; empty without an owner dialog.
    std::string OptionsFile() const;

    int16_t scopeFlag = 0;

  protected:
    kelDialog* ownerDialog;
    int16_t typeCode;
    std::string displayText;
    std::string defaultExtension;
    int16_t canImport;
    int16_t canExport;
    int16_t importDirection = 0;
    int16_t textFormat;
    const std::string* sectionName;
};

// The extensions a display text's file patterns list, lower case, in order,
// each once: the letters, digits and underscores after each "*." ("*.*" and
// other wildcards give none; "*.EXP, *.DLV..." gives "exp" and "dlv").
std::vector<std::string> filter_PatternExtensions(const std::string& text);

// The patterns of a file request's row for the extensions, joined by ';'
// ("*.stp;*.step"); the file dialog matches them in any case.
std::string filter_RequestPatterns(const std::vector<std::string>& extensions);

// Rewrites the text file at path with lineEnd after every line (CR, LF or
// CR LF end a line on reading; a last line without an end gets one). Unless
// force is set, a lineEnd that is not one character long leaves the file as
// written and answers 0. With dropEmptyLines, lines of length 0 are left out.
// Lines are kept whole whatever their length, NUL bytes included. The new
// text goes into a temporary file beside the target, renamed over it when
// complete: on any failure the answer is 0 and the file is untouched.
int16_t filter_RewriteLineEnds(const std::string& path, const std::string& lineEnd, bool force,
                               bool dropEmptyLines);

// The file an import reads: a copy of the file the caller names, or (null) the
// user's choice of a file of the type. False when the request was cancelled.
bool filter_FileToRead(const FileSpec* given, int16_t fileType, FileSpec* spec);

// The file of one entity when each selected entity is exported to a file of
// its own: the chosen path without its extension, "_", the entity's name and
// "." with the extension. The name is made one file-name component (path
// separators and NUL bytes become "_", a name of dots only or none becomes
// "_"), so that the file stays in the chosen folder.
std::string filter_PerEntityPath(const std::string& chosenPath, const std::string& entityName,
                                 const std::string& extension);

// Which list of a dialog a filter is made for: by file pattern ("*.FAC") or
// by program name ("Truespace").
enum class FilterList { ByPattern, ByProgram };

// The plain filters (the base class itself) of one list, in table order: the
// types 12, 36, 7, 31, 45, 38, 98, 15, 43 and 44 by pattern, and those of
// them with a program name by program.
std::vector<std::unique_ptr<kelFileFilterC>> filter_MakePlainFilters(kelDialog* ownerDialog, FilterList list);

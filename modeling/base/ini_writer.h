// Writes an INI document to its file, safely.
//
// The text goes to a new temporary file beside the target (TempBeside); only
// when every byte was written and the file closed is it renamed over the target.
// A failed save therefore leaves the previous file whole. Lines end in CR LF. The
// writer is driven by IniDocument::Write: Open, BeginSection / WriteValue /
// WriteComment / EndSection for each section, then Close, which commits.
#pragma once

#include <memory>
#include <string>

class IniDocument;
class TempBeside;
class Section;

class IniWriter {
  public:
    // Opens nothing yet.
    explicit IniWriter(std::string fileName);
    // Removes the temporary file of a save that was not completed by Close.
    virtual ~IniWriter();
    IniWriter(const IniWriter&) = delete;
    IniWriter& operator=(const IniWriter&) = delete;

    const std::string& FileName() const { return m_fileName; }

    // Creates the temporary file beside the target. On failure logs
    // "Can't open file '<name>'. System error: <text>" and throws Ini::ini_error with it.
    void Open(const IniDocument& document);
    // Remembers the section; unless it is the document itself, writes an empty
    // line and the header "[name]".
    void BeginSection(const Section& section);
    // "key=value".
    void WriteValue(const std::string& key, const std::string& value);
    // ";text".
    void WriteComment(const std::string& text);
    void EndSection(const Section& section);
    // Writes out, closes and renames the temporary file over the target. On
    // failure logs the system error and throws Ini::ini_error; the target is untouched.
    void Close();

  private:
    void WriteLine(const std::string& line);
    [[noreturn]] void Fail(const std::string& what, int error);
    void Discard();

    std::string m_fileName;
    std::string m_target;  // the file actually replaced (a symbolic link's target)
    std::unique_ptr<TempBeside> m_temp;
    std::string m_text;  // the document's text, written out by Close
    const IniDocument* m_document = nullptr;
    const Section* m_section = nullptr;
};

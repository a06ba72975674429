// Reads an INI file into an IniDocument (syntax in ini_lexer.h).
#pragma once

#include <string>

class IniDocument;

class IniReader {
  public:
    explicit IniReader(std::string fileName);
    virtual ~IniReader() = default;

    // Clears the document's sections and reads the file into it, logging under
    // the source "IniReader:<file name>". A file that does not exist leaves the
    // document as it is, reports nothing and answers true. A file that exists
    // but cannot be opened answers false (the document untouched), so that its
    // owner never writes an empty document over it. A syntax fault or a read
    // error throws Ini::ini_error; what was read before it stays in the document.
    bool Read(IniDocument& document);

  private:
    std::string m_fileName;
};

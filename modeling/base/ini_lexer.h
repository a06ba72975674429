// The INI line lexer: turns a settings file into logical lines.
//
// The syntax of every settings file of the program:
// - A line ends at a line feed; a carriage return before it belongs to the line end.
//   A UTF-8 byte order mark at the start of the file is skipped.
// - Empty and all-blank lines are skipped; leading white space is skipped.
// - ";text" is a comment; its text runs unchanged to the line end.
// - "[name]" is a section header: the name is trimmed, may hold white space but
//   no '[', ']', ';' or '='; nothing may follow the ']'; it may not be empty.
// - Any other line is "key=value": the key is trimmed and may not hold '[', ']'
//   or ';'; the value is everything after the first '=' unchanged (it may hold
//   '=', ';', '[' and ']'); an empty value is allowed.
// - A line starting with '=' or ']' is a fault. No quoting, escapes or continuations.
// White space is classified as in the C locale (space, tab, CR, LF, VT, FF),
// whatever the process locale, so a file reads the same for every user.
//
// A fault is logged at Error level through a "ReadLine" source as
// "(Line <n> Col <c>): <fault>" (lines counted from 0) and thrown as
// Ini::ini_error holding the fault text alone: "'=' expected!", "Section name is
// empty!", "']' expected!" or "Invalid token!".
#pragma once

#include <cstdint>
#include <istream>
#include <string>

struct IniLine {
    static constexpr int32_t kSection = 1;
    static constexpr int32_t kKeyValue = 2;
    static constexpr int32_t kComment = 3;

    int32_t kind = 0;
    std::string name;   // the section name or the key
    std::string value;  // the value or the comment text
};

class IniLexer {
  public:
    // Token kinds besides the four special characters, which stand for themselves.
    static constexpr int kWhite = 0;
    static constexpr int kText = 1;
    static constexpr int kRestOfLine = 2;
    static constexpr int kEndOfFile = 3;
    static constexpr int kNewLine = 4;

    // Reads from in, which must outlive the lexer.
    explicit IniLexer(std::istream& in);
    virtual ~IniLexer() = default;

    // The next logical line; false at the end of the file. Throws Ini::ini_error on a fault.
    bool ReadLine(IniLine& line);

    // Whether the stream failed while reading (not merely ended).
    bool ReadError() const { return m_in.bad(); }

  private:
    void NextToken();
    void NextLine();
    std::string ReadText(bool advanceFirst);
    std::string ReadRestOfLine(bool trim);
    [[noreturn]] void Fault(const char* text) const;

    // The current line and the position of the next character in it.
    bool GetChar(char& c);
    void UngetChar() { --m_pos; }

    std::istream& m_in;
    std::string m_line;
    std::size_t m_pos = 0;
    std::string m_token;
    int m_kind = kNewLine;
    int64_t m_lineNo = -1;
    int64_t m_column = 0;
};

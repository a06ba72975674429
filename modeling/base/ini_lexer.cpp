// The INI line lexer (see ini_lexer.h).
//
// Tokens: runs of white space, runs of text, the rest of a line, the special
// characters ';', '=', '[' and ']', a new line and the end of the file. The
// line and column counters name the place of a fault the way a user finds it
// in an editor: a fault found only after the lexer moved on to the next line
// names the start of that line.
#include "modeling/base/ini_lexer.h"

#include <string>

#include "modeling/base/ini_document.h"
#include "modeling/base/log.h"

namespace {

// C-locale white space; bytes above 0x7F are never white space.
bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsSpecial(char c) {
    return c == ';' || c == '=' || c == '[' || c == ']';
}

}  // namespace

IniLexer::IniLexer(std::istream& in) : m_in(in) {}

bool IniLexer::GetChar(char& c) {
    if (m_pos >= m_line.size()) {
        return false;
    }
    c = m_line[m_pos++];
    return true;
}

void IniLexer::NextLine() {
    if (!std::getline(m_in, m_line)) {
        m_line.clear();
        m_pos = 0;
        m_kind = kEndOfFile;
        return;
    }
    // A carriage return before the line feed belongs to the line end. The last
    // line of a file may lack its line feed; then nothing is taken from it.
    if (!m_in.eof() && !m_line.empty() && m_line.back() == '\r') {
        m_line.pop_back();
    }
    // Editors may put a UTF-8 byte order mark before the first line; it is no text.
    if (m_lineNo == -1 && m_line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        m_line.erase(0, 3);
    }
    m_pos = 0;
    m_column = 0;
    ++m_lineNo;
    m_kind = kNewLine;
}

void IniLexer::NextToken() {
    m_token.clear();
    char c = 0;
    if (!GetChar(c)) {
        NextLine();
        return;
    }
    ++m_column;
    if (IsSpecial(c)) {
        m_token.push_back(c);
        m_kind = static_cast<unsigned char>(c);
        return;
    }
    const bool white = IsWhite(c);
    m_token.push_back(c);
    while (GetChar(c)) {
        if (white ? !IsWhite(c) : IsSpecial(c)) {
            UngetChar();
            break;
        }
        ++m_column;
        m_token.push_back(c);
    }
    m_kind = white ? kWhite : kText;
}

std::string IniLexer::ReadText(bool advanceFirst) {
    if (advanceFirst) {
        NextToken();
    }
    std::string text;
    while (m_kind == kWhite || m_kind == kText) {
        text += m_token;
        NextToken();
    }
    return Ini::Trim(text);
}

std::string IniLexer::ReadRestOfLine(bool trim) {
    char c = 0;
    if (!GetChar(c)) {
        NextLine();
        return std::string();
    }
    ++m_column;
    m_token.assign(1, c);
    while (GetChar(c)) {
        ++m_column;
        m_token.push_back(c);
    }
    m_kind = kRestOfLine;
    std::string text = trim ? Ini::Trim(m_token) : m_token;
    NextToken();
    return text;
}

void IniLexer::Fault(const char* text) const {
    const Log::Source source("ReadLine");
    source.Error("(Line " + std::to_string(m_lineNo) + " Col " + std::to_string(m_column) + "): " + text);
    throw Ini::ini_error(text);
}

bool IniLexer::ReadLine(IniLine& line) {
    while (m_kind == kNewLine || m_kind == kWhite) {
        NextToken();
    }
    switch (m_kind) {
        case kText: {
            std::string name = ReadText(false);
            if (m_kind != '=') {
                Fault("'=' expected!");
            }
            line.kind = IniLine::kKeyValue;
            line.name = std::move(name);
            line.value = ReadRestOfLine(false);
            break;
        }
        case kEndOfFile:
            return false;
        case ';':
            line.kind = IniLine::kComment;
            line.value = ReadRestOfLine(false);
            break;
        case '[': {
            std::string name = ReadText(true);
            if (m_kind != ']') {
                Fault("']' expected!");
            }
            if (name.empty()) {
                Fault("Section name is empty!");
            }
            line.kind = IniLine::kSection;
            line.name = std::move(name);
            line.value.clear();
            NextToken();
            break;
        }
        default:
            Fault("Invalid token!");
    }
    if (m_kind != kEndOfFile && m_kind != kNewLine) {
        Fault("Invalid token!");
    }
    return true;
}

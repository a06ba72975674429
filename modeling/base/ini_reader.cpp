// Reads an INI file into a document (see ini_reader.h).
#include "modeling/base/ini_reader.h"

#include <errno.h>
#include <sys/stat.h>

#include <fstream>
#include <utility>

#include "modeling/base/ini_document.h"
#include "modeling/base/ini_lexer.h"
#include "modeling/base/log.h"
#include "modeling/base/path.h"

IniReader::IniReader(std::string fileName) : m_fileName(std::move(fileName)) {}

bool IniReader::Read(IniDocument& document) {
    // The source names the file in every message logged through it during this read, so it has to
    // exist before the first failure can occur.
    const Log::Source source("IniReader:" + Path::FileName(m_fileName));
    // Binary mode: the lexer takes a CR before each LF as part of the line end itself.
    std::ifstream in(m_fileName, std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        struct stat st;
        // Only a path that is truly absent counts as a missing file. A file that exists but denies
        // opening makes stat succeed, so the code falls through to the error and false.
        if (::stat(m_fileName.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
            return true;
        }
        source.Error("Can't open file '" + m_fileName + "' for reading.");
        return false;
    }
    IniLexer lexer(in);
    document.Clear();
    // Keys and comments above the first header belong to the document itself, which serves as the
    // unnamed first section. Each header then moves this pointer to a section held by the
    // document.
    Section* current = &document;
    IniLine line;
    while (lexer.ReadLine(line)) {
        switch (line.kind) {
            case IniLine::kSection:
                current = &document.GetSection(line.name);
                break;
            case IniLine::kKeyValue:
                current->SetValue(line.name, line.value);
                break;
            case IniLine::kComment:
                current->AddComment(line.value);
                break;
            default:
                break;
        }
    }
    // ReadLine answers false for a broken stream as well as for a normal end, so the two are told
    // apart here.
    if (lexer.ReadError()) {
        const std::string message = "Can't read file '" + m_fileName + "'.";
        source.Error(message);
        throw Ini::ini_error(message);
    }
    return true;
}

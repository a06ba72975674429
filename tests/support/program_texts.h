// English texts for a test's installation folder, read by the string table as
// the program reads them: the string settings choosing English and a language
// file, either one a test makes or the repository's master file (line n holds
// text n, "[n]" none) compiled.
#pragma once

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/base/language_file.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {

// The texts of the master file under a data folder, numbered from 1.
inline std::vector<std::string> MasterTexts(const std::string& dataDir) {
    std::ifstream in(dataDir + "/Strings/win/Master_Strings_English USA.txt", std::ios::binary);
    std::vector<std::string> texts;
    std::string line;
    const std::regex none(R"(\[\d+\])");
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        texts.push_back(std::regex_match(line, none) ? std::string() : line);
    }
    return texts;
}

// Writes the string settings and the English language file (its bytes) under
// the installation folder (the "share" root of FolderRoots).
inline void WriteEnglishTexts(const std::string& installation, const std::string& languageFile) {
    const std::string strings = installation + "/Strings/";
    std::filesystem::create_directories(strings + "win");
    WriteFileBytes(strings + "Strings.ini", "[IString]\nLanguage_new=English USA\n");
    WriteFileBytes(strings + "StrSysIds.ini", "");
    WriteFileBytes(strings + "win/Strings_English USA.lng", languageFile);
}

// The same with the master file's texts compiled.
inline void WriteProgramTexts(const std::string& installation, const std::string& dataDir) {
    WriteEnglishTexts(installation, NumberedLanguageFile(MasterTexts(dataDir)));
}

}  // namespace torvex::test

// Saved documents read back through the suite's document reader (see saved_document.h).
#include "tests/desktop/saved_document.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace torvex::desktop {
namespace {

// A word of the shell's command line, quoted.
std::string Quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

bool ParseRow(const std::string& line, SavedEntity* row) {
    std::istringstream in(line);
    std::string word;
    int count = 0;
    if (!(in >> word) || word != "entity" || !(in >> row->type >> row->subType >> count) || count < 0)
        return false;
    for (int i = 0; i < count; ++i) {
        SavedPoint p;
        if (!(in >> p.x >> p.y >> p.z))
            return false;
        row->points.push_back(p);
    }
    if (!(in >> word) || word != "box")
        return false;
    SavedPoint low, high;
    if (in >> low.x >> low.y >> low.z >> high.x >> high.y >> high.z) {
        row->hasBox = true;
        row->low = low;
        row->high = high;
    }
    return true;
}

}  // namespace

std::vector<SavedEntity> ReadSavedDocument(const std::string& path, const std::string& scratch,
                                           std::string* error) {
    std::vector<SavedEntity> rows;
    const std::filesystem::path home = std::filesystem::path(scratch) / "document-reader";
    std::filesystem::create_directories(home / "config");
    std::filesystem::create_directories(home / "data");
    const std::string messages = (home / "messages.txt").string();
    const std::string command = "XDG_CONFIG_HOME=" + Quoted((home / "config").string()) +
                                " XDG_DATA_HOME=" + Quoted((home / "data").string()) +
                                " HOME=" + Quoted(home.string()) + " " + Quoted(TORVEX_DOCUMENT_READER_PATH) +
                                " " + Quoted(path) + " 2>" + Quoted(messages);
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) {
        if (error != nullptr)
            *error = "the document reader did not start";
        return rows;
    }
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        text.append(buffer, n);
    const int status = pclose(out);
    std::istringstream lines(text);
    bool whole = true;
    for (std::string line; std::getline(lines, line);) {
        SavedEntity row;
        if (ParseRow(line, &row))
            rows.push_back(row);
        else
            whole = false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !whole) {
        if (error != nullptr) {
            std::ifstream said(messages);
            std::stringstream all;
            all << said.rdbuf();
            *error = "the document reader failed (" + std::to_string(status) + "): " + all.str();
        }
        rows.clear();
    }
    return rows;
}

}  // namespace torvex::desktop

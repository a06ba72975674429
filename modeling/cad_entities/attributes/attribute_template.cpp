// Bill-of-materials templates: ".bom" text files of the "BOM/" data folder.
// Line 1 is the title; every later line that splits at commas into exactly
// two non-empty parts names a field and its kind. Parts keep their blanks, so
// " weight" names no kind.
#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "modeling/base/filemgr.h"
#include "modeling/cad_entities/attributes/attribute.h"

namespace {

constexpr std::size_t kLineSize = 255;  // 254 characters a line
constexpr std::size_t kPartSize = 80;   // 79 characters a part
constexpr short kBomFolder = 26;

// One line without its end (CR, LF or CR LF), cut to 254 characters (*cut
// tells); false at the end of the file.
bool ReadLine(FILE* f, std::string* line, bool* cut) {
    line->clear();
    *cut = false;
    int c = std::fgetc(f);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n' && c != '\r') {
        if (line->size() < kLineSize - 1)
            line->push_back(static_cast<char>(c));
        else
            *cut = true;
        c = std::fgetc(f);
    }
    if (c == '\r') {
        const int next = std::fgetc(f);
        if (next != '\n' && next != EOF)
            std::ungetc(next, f);
    }
    return true;
}

std::vector<std::string> SplitAtCommas(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t comma = line.find(',', start);
        if (comma == std::string::npos)
            comma = line.size();
        if (comma > start)
            parts.push_back(line.substr(start, std::min(comma - start, kPartSize - 1)));
        start = comma + 1;
    }
    return parts;
}

}  // namespace

int16_t bom_KindFromName(const std::string& word) {
    static const struct {
        const char* keyword;
        int16_t kind;
    } kKeywords[] = {
        {"density", ATTR_DENSITY}, {"volume", ATTR_VOLUME},     {"perimeter", ATTR_PERIMETER},
        {"weight", ATTR_WEIGHT},   {"layer", ATTR_LAYER},       {"string", ATTR_STRING},
        {"area", ATTR_AREA},       {"float", ATTR_FLOAT},       {"integer", ATTR_INTEGER},
        {"sum", ATTR_SUM},         {"qty", ATTR_QTY},           {"index", ATTR_INDEX},
        {"cgx", ATTR_CGX},         {"cgy", ATTR_CGY},           {"cgz", ATTR_CGZ},
        {"name", ATTR_NAME},       {"material", ATTR_MATERIAL},
    };
    for (const auto& k : kKeywords)
        if (strcasecmp(word.c_str(), k.keyword) == 0)
            return k.kind;
    return ATTR_NONE;
}

std::unique_ptr<AttributeClass> bom_ReadTemplate(const std::string& path, BomTemplateError* error) {
    if (error != nullptr)
        *error = BomTemplateError::None;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        if (error != nullptr)
            *error = BomTemplateError::CannotOpen;
        return nullptr;
    }
    auto attribute = std::make_unique<AttributeClass>();
    std::string line;
    bool first = true;
    bool fieldLine = false;
    BomTemplateError damage = BomTemplateError::None;
    bool cut = false;
    while (ReadLine(f, &line, &cut)) {
        if (cut && damage == BomTemplateError::None)
            damage = BomTemplateError::LongLine;
        if (first) {
            attribute->SetTitle(line);
            first = false;
            continue;
        }
        const std::vector<std::string> parts = SplitAtCommas(line);
        if (parts.size() == 2) {
            const int16_t kind = bom_KindFromName(parts[1]);
            if (kind == ATTR_NONE && damage == BomTemplateError::None)
                damage = BomTemplateError::UnknownKind;
            attribute->AddField(parts[0], kind);
            fieldLine = true;
        }
    }
    std::fclose(f);
    if (!fieldLine) {
        if (error != nullptr)
            *error = BomTemplateError::NoFields;
        return nullptr;
    }
    if (error != nullptr)
        *error = damage;
    return attribute;
}

namespace {

// The ".bom" files of a folder by name (names ending in ".bom", not starting with it).
void AddTemplateFiles(const std::string& folder, std::map<std::string, std::filesystem::path>* files) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t at = name.find(".bom");
        if (at == std::string::npos || at == 0 || !it->is_regular_file(ec))
            continue;
        (*files)[name] = it->path();
    }
}

std::vector<std::unique_ptr<AttributeClass>> ReadAll(
    const std::map<std::string, std::filesystem::path>& files) {
    std::vector<std::unique_ptr<AttributeClass>> out;
    for (const auto& [name, path] : files)
        if (auto t = bom_ReadTemplate(path.string()))
            out.push_back(std::move(t));
    return out;
}

std::map<std::string, std::filesystem::path> TemplateFiles() {
    // The shipped templates, then the user's own: a user's file of the same name takes their place.
    std::map<std::string, std::filesystem::path> files;
    AddTemplateFiles(_QueryAppFolderPath(kBomFolder), &files);
    AddTemplateFiles(_QueryDataFolderPath(_QueryUserRoot(), kBomFolder), &files);
    return files;
}

}  // namespace

std::vector<std::string> bom_TemplatePaths() {
    std::vector<std::string> out;
    for (const auto& [name, path] : TemplateFiles())
        out.push_back(path.string());
    return out;
}

std::vector<std::unique_ptr<AttributeClass>> bom_ListTemplatesIn(const std::string& folder) {
    std::map<std::string, std::filesystem::path> files;
    AddTemplateFiles(folder, &files);
    return ReadAll(files);
}

std::vector<std::unique_ptr<AttributeClass>> bom_ListTemplates() {
    return ReadAll(TemplateFiles());
}

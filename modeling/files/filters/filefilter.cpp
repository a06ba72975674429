// The filter base, the line-end rewrite and the plain-filter table.
#include "modeling/files/filters/filefilter.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_save.h"
#include "modeling/selection/sel_renderlinks.h"
#include "modeling/ui/dialog/dialog.h"
#include "platform/filesys/tempbeside.h"

namespace {

// The IGES type: its files lose their empty lines when rewritten.
constexpr int16_t kTypeIges = 6;
// The selection kinds of an export: the selection with its dependents, or all.
constexpr short kExportSelection = DOC_SAVE_SELECTION;
constexpr short kExportAll = -1;

// The cut comes before any pattern is read, so a pattern beyond the limit is lost to
// TakenExtensions as well as to the list. substr accepts a length past the end, so shorter texts
// stay whole.
std::string Kept(const char* text, std::size_t length) {
    return text == nullptr ? std::string() : std::string(text).substr(0, length);
}

// One row of the plain-filter table; a null program name lists the type by
// pattern only.
struct PlainFilterRow {
    int16_t type;
    // Shown in the dialog and also parsed for extensions, so its spelling decides which files the
    // filter takes.
    const char* pattern;
    const char* program;
    const char* extension;
    int16_t canImport;
    int16_t canExport;
    int16_t text;
};

constexpr PlainFilterRow kPlainFilters[] = {
    {12, "*.EPS", nullptr, "eps", 0, 1, 1},
    {36, "*.CGM", nullptr, "cgm", 0, 1, 0},
    {7, "*.FAC", nullptr, "fac", 1, 1, 1},
    {31, "*.RAW", nullptr, "raw", 0, 1, 1},
    {45, "*.COB", "Truespace", "cob", 1, 0, 0},
    {38, "*.EXP, *.DLV...", "Catia v4", "model", 1, 1, 0},
    {98, "*.CCAD, *.*", "Claris CAD", "ccad", 1, 0, 0},
    {15, "*.SPL", nullptr, "spl", 1, 0, 1},
    {43, "*.TXT", nullptr, "txt", 1, 1, 1},
    {44, "*.DAT", nullptr, "dat", 1, 0, 1},
};

}  // namespace

// sectionName points at this object's own displayText, so a memberwise copy would refer to the
// other object's text. displayText is declared before it and is therefore already built.
kelFileFilterC::kelFileFilterC(kelDialog* owner, int16_t type, const char* name, const char* extension,
                               int16_t reads, int16_t writes, int16_t text)
    : ownerDialog(owner),
      typeCode(type),
      displayText(Kept(name, FILTER_NAME_LENGTH)),
      defaultExtension(Kept(extension, FILTER_EXTENSION_LENGTH)),
      canImport(reads),
      canExport(writes),
      textFormat(text),
      sectionName(&displayText) {}

// Asks the virtual CanImport and CanExport, so an override of either also changes the lists. The
// pointer is valid only while the filter lives and its text is unchanged.
const char* kelFileFilterC::GetName(int16_t forImport) const {
    const bool supported = forImport != 0 ? CanImport() != 0 : CanExport() != 0;
    return supported ? displayText.c_str() : nullptr;
}

int16_t kelFileFilterC::Import(const FileSpec* given) {
    FileSpec spec;
    if (!filter_FileToRead(given, typeCode, &spec))
        return 0;
    return FILE_Import(spec, typeCode, scopeFlag != 0 ? DOC_READ_MERGE : DOC_READ_OPEN);
}

// The linked entities are selected before the marks are set, and marks and added selection are
// both taken back whatever DOC_Save answers. Only the entities listed in added are unselected, so
// an early return in between would leave the user's selection enlarged.
int16_t kelFileFilterC::Export(const FileSpec& given) {
    const short kind = scopeFlag != 0 ? kExportSelection : kExportAll;
    std::vector<EntData*> added;
    sel_SelectRenderLinks(&added);
    DOC_MarkSaveSelection(kind, 1);
    const FileSpec spec = given;
    const int16_t result = DOC_Save(spec, typeCode, kind);
    DOC_MarkSaveSelection(kind, 0);
    sel_UnselectAll(added);
    return result;
}

int16_t kelFileFilterC::RewriteLineEnds(const std::string& path, const std::string& lineEnd, int16_t force) {
    // Tests the typeCode field, so overriding GetType does not change which files lose their empty
    // lines.
    return filter_RewriteLineEnds(path, lineEnd, force != 0, typeCode == kTypeIges);
}

std::vector<std::string> filter_PatternExtensions(const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t at = text.find("*."); at != std::string::npos; at = text.find("*.", at + 2)) {
        std::string extension;
        for (std::size_t i = at + 2; i < text.size(); ++i) {
            // The character functions are undefined for negative values, which a plain char above
            // 127 can have.
            const auto c = static_cast<unsigned char>(text[i]);
            if (!std::isalnum(c) && c != '_')
                break;
            extension += static_cast<char>(std::tolower(c));
        }
        // A wildcard such as "*.*" collects no characters and is dropped here, so "*.CCAD, *.*"
        // gives only "ccad".
        if (!extension.empty() && std::find(found.begin(), found.end(), extension) == found.end())
            found.push_back(extension);
    }
    return found;
}

std::string filter_RequestPatterns(const std::vector<std::string>& extensions) {
    std::string patterns;
    for (const std::string& extension : extensions)
        patterns += (patterns.empty() ? "*." : ";*.") + extension;
    return patterns;
}

std::vector<std::string> kelFileFilterC::TakenExtensions() const {
    std::vector<std::string> taken;
    if (!defaultExtension.empty()) {
        std::string lower = defaultExtension;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        taken.push_back(lower);
    }
    // The default extension is already in the list, so a pattern repeating it adds nothing. The
    // Catia row listed by pattern gives "model", "exp", "dlv"; under its program name it gives
    // only "model".
    for (std::string& listed : filter_PatternExtensions(displayText))
        if (std::find(taken.begin(), taken.end(), listed) == taken.end())
            taken.push_back(std::move(listed));
    return taken;
}

bool kelFileFilterC::TakesExtension(const std::string& extension) const {
    if (extension.empty())
        return false;
    for (const std::string& taken : TakenExtensions())
        if (strcasecmp(taken.c_str(), extension.c_str()) == 0)
            return true;
    return false;
}

int16_t kelFileFilterC::ShowOptions(int16_t forImport) {
    importDirection = forImport;
    return 0;
}

std::string kelFileFilterC::OptionsFile() const {
    if (ownerDialog == nullptr)
        return std::string();
    // Both a missing owner and a null name end as an empty path, so callers have one case to test.
    const char* name = ownerDialog->GetIniFileName(nullptr, 0);
    return name != nullptr ? std::string(name) : std::string();
}

int16_t filter_RewriteLineEnds(const std::string& path, const std::string& lineEnd, bool force,
                               bool dropEmptyLines) {
    // Without force, "\n" goes on, while "\r\n" has two characters and returns before any file is
    // opened.
    if (!force && lineEnd.size() != 1)
        return 0;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        return 0;
    TempBeside temp(path);
    // The stream gets a duplicate descriptor because fclose closes the one it holds, while temp
    // still owns its own for Commit or Discard. A failed dup makes fdopen return null and takes
    // the same exit.
    FILE* out = temp.IsOpen() ? fdopen(dup(temp.Fd()), "wb") : nullptr;
    if (out == nullptr) {
        std::fclose(in);
        return 0;
    }
    bool ok = true;
    // Read and written in large blocks: a file of hundreds of megabytes is
    // rewritten at about the speed of a plain copy.
    constexpr std::size_t kBlock = 1 << 20;
    std::vector<char> block(kBlock);
    std::string written;
    written.reserve(kBlock + 4096);
    std::string line;
    // Tells a last line without an end from a file that ends properly: "ab" still needs its end,
    // "ab\n" must not gain an empty line.
    bool pendingLine = false;  // characters read since the last line end
    bool afterCr = false;      // the last block ended in a CR: a LF opening the next belongs to it
    auto flush = [&]() {
        ok = ok && std::fwrite(written.data(), 1, written.size(), out) == written.size();
        written.clear();
    };
    // Only a length of 0 counts as empty, so a line of blanks is kept. The state is reset for
    // dropped lines too.
    auto endLine = [&]() {
        if (!(dropEmptyLines && line.empty())) {
            written += line;
            written += lineEnd;
            if (written.size() >= kBlock)
                flush();
        }
        line.clear();
        pendingLine = false;
    };
    std::size_t n = 0;
    while (ok && (n = std::fread(block.data(), 1, block.size(), in)) > 0) {
        const char* p = block.data();
        const char* const end = p + n;
        // The line was already ended at the CR, so "ab\r" followed by a block "\ncd" gives "ab"
        // and "cd" without an empty line between them. fread returned at least one byte, so *p can
        // be read.
        if (afterCr && *p == '\n')
            ++p;
        afterCr = false;
        while (p < end) {
            const char* q = p;
            while (q < end && *q != '\r' && *q != '\n')
                ++q;
            if (q > p) {
                // Appends rather than assigns, since a line may span several blocks.
                line.append(p, q);
                pendingLine = true;
            }
            if (q == end)
                break;
            // Only an LF directly after the CR is swallowed: "a\r\r\nb" gives "a", an empty line
            // and "b".
            if (*q == '\r') {
                if (q + 1 == end)
                    afterCr = true;
                else if (q[1] == '\n')
                    ++q;
            }
            endLine();
            p = q + 1;
        }
    }
    // fread also returns 0 on an error; without this test a partly read file would replace the
    // whole one.
    ok = ok && !std::ferror(in);
    if (ok && pendingLine)
        endLine();
    flush();
    std::fclose(in);
    ok = std::fflush(out) == 0 && !std::ferror(out) && ok;
    // Closing comes first in the expression so that it runs even after a failure. It must precede
    // Commit, since buffered data can still fail to be written here.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        temp.Discard();
        return 0;
    }
    return temp.Commit() ? 1 : 0;
}

bool filter_FileToRead(const FileSpec* given, int16_t fileType, FileSpec* spec) {
    if (given != nullptr) {
        *spec = *given;
        return true;
    }
    return win_OpenFileRequest(spec, fileType) != 0;
}

std::string filter_PerEntityPath(const std::string& chosenPath, const std::string& entityName,
                                 const std::string& extension) {
    const std::size_t slash = chosenPath.rfind('/');
    const std::size_t dot = chosenPath.rfind('.');
    // A dot counts only within the last path component and not as its first character after a
    // slash. "/out/part.igs" has its slash at 4 and dot at 9, so ".igs" is removed; "/out.d/part"
    // has its dot before the slash and stays whole.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    std::string name = entityName;
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '\0')
            c = '_';
    // Also true for an empty name. With "/out/part.igs", the name ".." and "igs" the result is
    // "/out/part__.igs".
    if (name.find_first_not_of('.') == std::string::npos)
        name = "_";
    return (hasExtension ? chosenPath.substr(0, dot) : chosenPath) + "_" + name + "." + extension;
}

std::vector<std::unique_ptr<kelFileFilterC>> filter_MakePlainFilters(kelDialog* ownerDialog,
                                                                     FilterList list) {
    std::vector<std::unique_ptr<kelFileFilterC>> filters;
    for (const PlainFilterRow& row : kPlainFilters) {
        // The chosen text becomes the display text, and with it the settings section and the
        // source of the taken extensions. The filters keep ownerDialog as a plain pointer, so the
        // dialog must outlive their use of it.
        const char* name = list == FilterList::ByPattern ? row.pattern : row.program;
        if (name != nullptr)
            filters.push_back(std::make_unique<kelFileFilterC>(ownerDialog, row.type, name, row.extension,
                                                               row.canImport, row.canExport, row.text));
    }
    return filters;
}

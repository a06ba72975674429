// Embedding files in a written PDF through an incremental update.
#include "modeling/printing/pdf_attach.h"

#include <QString>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "modeling/base/tempbeside.h"

namespace {

// Attaches files to a PDF by adding new objects after its existing bytes, which stay as they are.
// The last trailer gives the object count, the catalogue's number and the position of the previous
// cross-reference table. Each file becomes a stream and a file specification, a name tree lists
// them, and the catalogue is written again under its old number with a link to that tree. A new
// table and trailer then point back to the old ones. Everything is built in memory and written
// once at the end, so an earlier failure leaves the file untouched.
bool Fail(std::string* error, const std::string& reason) {
    if (error != nullptr)
        *error = reason;
    return false;
}

// The whole number that follows the key in the dictionary text; -1 when absent.
long long NumberAfter(const std::string& text, const std::string& key, long long* generation = nullptr) {
    std::size_t at = text.find(key);
    while (at != std::string::npos) {
        const std::size_t after = at + key.size();
        // "/Root" must not match "/RootX".
        if (after < text.size() && (text[after] == ' ' || text[after] == '\n' || text[after] == '\r'))
            break;
        // The key was only the start of a longer word, so the search goes on behind it.
        at = text.find(key, after);
    }
    if (at == std::string::npos)
        return -1;
    std::istringstream in(text.substr(at + key.size()));
    long long value = -1;
    long long second = 0;
    if (!(in >> value))
        return -1;
    // References have the form "12 0 R"; when a generation is asked for, both numbers must be
    // present.
    if (generation != nullptr && !(in >> second))
        return -1;
    if (generation != nullptr)
        *generation = second;
    return value;
}

// A PDF literal string: the bytes with the backslash and both parentheses escaped.
std::string Literal(const std::string& text) {
    std::string out = "(";
    for (char c : text) {
        // An unescaped parenthesis could end the string early, so a(1).txt is written as
        // (a\(1\).txt).
        if (c == '\\' || c == '(' || c == ')')
            out += '\\';
        out += c;
    }
    return out + ")";
}

// A PDF text string in UTF-16 with its byte-order mark, written in hexadecimal.
std::string Utf16Hex(const std::string& utf8) {
    std::string out = "<FEFF";
    char digits[8];
    // Characters beyond the 16-bit range come as two surrogate units and take eight digits; é
    // gives <FEFF00E9>.
    for (char16_t unit : QString::fromUtf8(utf8.c_str(), static_cast<int>(utf8.size())).toStdU16String()) {
        std::snprintf(digits, sizeof(digits), "%04X", static_cast<unsigned>(unit));
        out += digits;
    }
    return out + ">";
}

std::string XrefEntry(std::size_t offset) {
    char entry[24];
    // A table entry must be exactly 20 bytes because readers find entries by position; the space
    // before the line end makes up the count. Offset 1234 becomes 0000001234.
    std::snprintf(entry, sizeof(entry), "%010zu 00000 n \n", offset);
    return entry;
}

}  // namespace

bool print_EmbedFilesInPdf(const std::string& path, const std::vector<PdfEmbeddedFile>& files,
                           std::string* error) {
    // With nothing to attach the path is not even opened.
    if (files.empty())
        return true;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(error, "The PDF file cannot be read.");
    std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();

    // Searching from the end finds the newest section, since earlier updates leave their own
    // trailers in the file. A PDF that has only a cross-reference stream has no trailer keyword
    // and is refused.
    const std::size_t startxref = pdf.rfind("startxref");
    const std::size_t trailerAt = pdf.rfind("trailer", startxref);
    if (startxref == std::string::npos || trailerAt == std::string::npos)
        return Fail(error, "The PDF file has no cross-reference table to extend.");
    const std::string trailer = pdf.substr(trailerAt, startxref - trailerAt);
    long long rootGeneration = 0, infoGeneration = 0;
    const long long size = NumberAfter(trailer, "/Size");
    const long long root = NumberAfter(trailer, "/Root", &rootGeneration);
    const long long info = NumberAfter(trailer, "/Info", &infoGeneration);
    const long long previous = NumberAfter(pdf.substr(startxref), "startxref");
    if (size <= 0 || root <= 0 || previous < 0)
        return Fail(error, "The PDF file's trailer cannot be read.");

    // The catalogue's dictionary, to be written again with the name tree.
    const std::string header = std::to_string(root) + " " + std::to_string(rootGeneration) + " obj";
    // The last version of the object counts.
    std::size_t objectAt = pdf.rfind("\n" + header);
    if (objectAt == std::string::npos)
        objectAt = pdf.rfind("\r" + header);
    // Each step passes a failed search on, so the one test of close below covers all of them.
    const std::size_t open = objectAt == std::string::npos ? objectAt : pdf.find("<<", objectAt);
    const std::size_t end = open == std::string::npos ? open : pdf.find("endobj", open);
    const std::size_t close = end == std::string::npos ? end : pdf.rfind(">>", end);
    if (close == std::string::npos || close < open)
        return Fail(error, "The PDF file's catalogue cannot be read.");
    // The closing >> is left off so that the /Names entry can be added before it is written again.
    const std::string catalogue = pdf.substr(open, close - open);
    // A second /Names key would make the dictionary ambiguous, and existing trees are not merged.
    if (catalogue.find("/Names") != std::string::npos)
        return Fail(error, "The PDF file's catalogue already names files.");

    // The new objects must start on a line of their own. This byte is part of the update, so the
    // offsets below count it.
    std::string update = pdf.back() == '\n' ? "" : "\n";
    std::vector<std::size_t> offsets;
    // /Size is one more than the highest object number, so it is the first free one. With /Size 20
    // and two files, the files take 20 to 23, the tree 24, and the new /Size is 25.
    long long next = size;
    std::string names;
    auto begin = [&](long long number) {
        // The offset must be taken before the object's header is added. Objects have to be begun
        // in rising number order, because the table lists these offsets as one unbroken run.
        offsets.push_back(pdf.size() + update.size());
        update += std::to_string(number) + " 0 obj\n";
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const PdfEmbeddedFile& file = files[i];
        const long long stream = next++;
        const long long spec = next++;
        begin(stream);
        update += "<< /Type /EmbeddedFile /Length " + std::to_string(file.bytes.size()) +
                  " /Params << /Size " + std::to_string(file.bytes.size()) + " >> >>\nstream\n" + file.bytes +
                  "\nendstream\nendobj\n";
        begin(spec);
        update += "<< /Type /Filespec /F " + Literal(file.name) + " /UF " + Utf16Hex(file.name) +
                  " /EF << /F " + std::to_string(stream) + " 0 R >> >>\nendobj\n";
        // The tree's keys must be sorted and unique: the position, zero-padded.
        char key[16];
        std::snprintf(key, sizeof(key), "(%06zu) ", i);
        names += key + std::to_string(spec) + " 0 R ";
    }
    const long long tree = next++;
    begin(tree);
    update += "<< /Names [ " + names + "] >>\nendobj\n";
    // The catalogue keeps its old number, so its offset stays out of the run and gets a table
    // section of its own.
    const std::size_t catalogueAt = pdf.size() + update.size();
    update += std::to_string(root) + " " + std::to_string(rootGeneration) + " obj\n" + catalogue +
              "/Names << /EmbeddedFiles " + std::to_string(tree) + " 0 R >>\n>>\nendobj\n";

    const std::size_t xrefAt = pdf.size() + update.size();
    update += "xref\n" + std::to_string(root) + " 1\n" + XrefEntry(catalogueAt);
    // In the example above this section reads "20 5": five entries from object 20 on.
    update += std::to_string(size) + " " + std::to_string(offsets.size()) + "\n";
    for (std::size_t offset : offsets)
        update += XrefEntry(offset);
    update += "trailer\n<< /Size " + std::to_string(next) + " /Root " + std::to_string(root) + " " +
              std::to_string(rootGeneration) + " R";
    // Readers start from the newest trailer, so the document information is carried over; info is
    // -1 when the old trailer had none.
    if (info > 0)
        update += " /Info " + std::to_string(info) + " " + std::to_string(infoGeneration) + " R";
    // /Prev leads to the old table, where the unchanged objects are still found.
    update +=
        " /Prev " + std::to_string(previous) + " >>\nstartxref\n" + std::to_string(xrefAt) + "\n%%EOF\n";

    if (!FILE_WriteReplacing(path, pdf + update))
        return Fail(error, "The PDF file cannot be rewritten.");
    return true;
}

// Files embedded in a finished PDF file.
//
// The files are added by an incremental update, the way PDF allows a written
// document to be extended: the original bytes stay as they are and a new
// section appended after them holds one embedded-file stream and /Filespec
// dictionary per file, the document's name tree of embedded files and a
// new version of the catalogue that points at it, with a cross-reference
// section chained to the original one. The whole result is written beside the
// file and renamed over it, so that a failure leaves the PDF as it was.
#pragma once

#include <string>
#include <vector>

struct PdfEmbeddedFile {
    std::string name;   // the name a reader shows (the file's own name)
    std::string bytes;  // the file's contents
};

// Appends the files to the PDF at path. True when the file now holds them;
// false with the reason in *error (when given) and the file unchanged when it
// is no PDF this writer can extend (no classic cross-reference table, or a
// catalogue that already names files) or cannot be rewritten.
bool print_EmbedFilesInPdf(const std::string& path, const std::vector<PdfEmbeddedFile>& files,
                           std::string* error);

// The helper's reading of Torvex's request block and of its filter text: the
// fields of the block, the filter's description and pattern pairs, the default
// suffix of a save dialog and the answer message. Plain text work, no Qt, so
// each rule can be checked on its own.
#pragma once

#include <string>
#include <vector>

struct PickerRequest {
    char mode = 0;       // kPickerModeOpen, kPickerModeFolder; anything else asks for a save
    std::string filter;  // "description|patterns|description|patterns|..."
    std::string title;   // empty: the dialog's own title
    std::string folder;  // where the dialog starts
    std::string owner;   // the owner window's number as decimal text; not used here
    std::string name;    // save requests only: the proposed file name

    bool IsOpen() const;
    bool IsFolder() const;
    // Only a save request carries a proposed name.
    bool HasName() const;
};

// Reads a request block. False, leaving *out as it was, when the block is not
// a request: not exactly kPickerBlockSize bytes, a zero mode byte, a field
// without its NUL inside the block, or an owner that is not a decimal number.
bool picker_ParseRequest(const std::string& block, PickerRequest* out);

// One entry of a filter: its description and its patterns ("*.tx").
struct PickerFilter {
    std::string description;
    std::vector<std::string> patterns;
};

// Splits a filter text into its entries. Only '|' separates description and
// patterns (a ':' belongs to the text it stands in), ';' separates patterns,
// blanks around a pattern are dropped and so are empty patterns. A trailing
// description without patterns and an entry without any pattern are left out.
std::vector<PickerFilter> picker_SplitFilter(const std::string& filter);

// The default suffix of a save dialog: the first pattern of the first entry
// without its wildcard (".tx" from "*.tx"), or empty when that pattern is not
// "*." followed by a plain suffix ("*.*", "*.prt*") or there is no entry.
std::string picker_DefaultSuffix(const std::string& filter);

// The helper's second message: the path, a NUL and zero bytes up to the block
// size; all zero for an empty path or one longer than kPickerMaxAnswer, which
// Torvex would refuse.
std::string picker_AnswerMessage(const std::string& path);

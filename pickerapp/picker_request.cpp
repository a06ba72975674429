// Reading the request block and the filter text on the helper's side.
#include "pickerapp/picker_request.h"

#include <algorithm>
#include <cctype>

#include "pickerapp/picker_protocol.h"

namespace {

// The text from pos up to the next NUL; false when the block has none.
bool TakeField(const std::string& block, std::size_t& pos, std::string& field) {
    // A field may be empty: when pos already stands on a NUL, the text has no bytes and the call
    // still succeeds. pos and field change only after a NUL is found.
    const std::size_t end = block.find('\0', pos);
    if (end == std::string::npos) {
        return false;
    }
    field.assign(block, pos, end - pos);
    pos = end + 1;
    return true;
}

// Accepts one leading minus, so "-12" passes. A lone "-" keeps i at 0 and fails the digit test,
// and empty text is refused by the size check.
bool IsDecimal(const std::string& text) {
    std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (i >= text.size()) {
        return false;
    }
    for (; i < text.size(); ++i) {
        // isdigit is undefined for negative values, which a plain char above 127 can be, hence the
        // cast.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Gives one part more than there are separators, empty parts included: "a||b" gives "a", "" and
// "b", and empty text gives one empty part. picker_SplitFilter relies on this to keep descriptions
// and patterns paired.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

}  // namespace

bool PickerRequest::IsOpen() const {
    return mode == kPickerModeOpen;
}

bool PickerRequest::IsFolder() const {
    return mode == kPickerModeFolder;
}

bool PickerRequest::HasName() const {
    return !IsOpen() && !IsFolder();
}

bool picker_ParseRequest(const std::string& block, PickerRequest* out) {
    // The size is tested first, so block[0] is read only from a block of full length.
    if (block.size() != kPickerBlockSize || block[0] == '\0') {
        return false;
    }
    PickerRequest request;
    request.mode = block[0];
    std::size_t pos = 1;
    // The fields carry no tags; the order of these calls is the block's layout and must match it.
    if (!TakeField(block, pos, request.filter) || !TakeField(block, pos, request.title) ||
        !TakeField(block, pos, request.folder) || !TakeField(block, pos, request.owner) ||
        !IsDecimal(request.owner)) {
        return false;
    }
    if (request.HasName() && !TakeField(block, pos, request.name)) {
        return false;
    }
    *out = std::move(request);
    return true;
}

std::vector<PickerFilter> picker_SplitFilter(const std::string& filter) {
    std::vector<PickerFilter> entries;
    const std::vector<std::string> parts = Split(filter, '|');
    // Pairs of description and patterns; the text after the last '|' is the
    // empty remainder of a well-formed filter, or a description without patterns.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        // For "A|*.a; *.b|B|" the parts are "A", "*.a; *.b", "B" and "". A keeps two patterns,
        // while B has none and is dropped below.
        PickerFilter entry;
        entry.description = Trimmed(parts[i]);
        for (const std::string& pattern : Split(parts[i + 1], ';')) {
            std::string p = Trimmed(pattern);
            if (!p.empty()) {
                entry.patterns.push_back(std::move(p));
            }
        }
        if (!entry.patterns.empty()) {
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

std::string picker_DefaultSuffix(const std::string& filter) {
    const std::vector<PickerFilter> entries = picker_SplitFilter(filter);
    if (entries.empty()) {
        return std::string();
    }
    // Both front() calls need something to return: the list was just checked, and
    // picker_SplitFilter keeps no entry without a pattern.
    const std::string& pattern = entries.front().patterns.front();
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) {
        return std::string();
    }
    // The dot stays in the suffix, so the check for wildcards starts one character later.
    // "*.tar.gz" gives ".tar.gz".
    const std::string suffix = pattern.substr(1);
    const bool plain = std::none_of(suffix.begin() + 1, suffix.end(), [](char c) {
        return c == '*' || c == '?' || c == '[' || c == ']' || c == '/';
    });
    return plain ? suffix : std::string();
}

std::string picker_AnswerMessage(const std::string& path) {
    // Starting from zero bytes supplies both the padding and the closing NUL, since
    // kPickerMaxAnswer is below the block size. A path with a NUL inside also leaves the message
    // all zero.
    std::string message(kPickerBlockSize, '\0');
    if (path.size() <= kPickerMaxAnswer && path.find('\0') == std::string::npos) {
        message.replace(0, path.size(), path);
    }
    return message;
}

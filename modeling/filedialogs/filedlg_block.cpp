// The bytes of the file-dialog protocol on the program's side: the request
// block it sends and the checks on the helper's two messages.
#include <algorithm>
#include <cstring>

#include "modeling/filedialogs/filedlg_server.h"
#include "modeling/win2d/win2d_codepage_qt.h"
#include "pickerapp/picker_protocol.h"

namespace {

// The program's text (Windows-1252) in UTF-8, the helper's encoding.
std::string Cp1252ToUtf8(const std::string& text) {
    // The length is passed explicitly, and toStdString gives the UTF-8 bytes.
    return win2d_FromWindows1252(text.data(), static_cast<int>(text.size())).toStdString();
}

}  // namespace

// The search stops at the end of the array, so a field without a terminator fails and leaves *text
// untouched. An empty field succeeds with an empty string.
bool FILEDLG_FieldText(const char (&field)[FILEDLG_TEXT_SIZE], std::string* text) {
    const void* end = std::memchr(field, '\0', FILEDLG_TEXT_SIZE);
    if (end == nullptr) {
        return false;
    }
    text->assign(field, static_cast<const char*>(end) - field);
    return true;
}

// Lays out the mode byte, then filter, title, folder, the owner in decimal and, for some modes,
// the name, each ended by a zero byte. *block is written only on success.
bool FILEDLG_BuildRequestBlock(const FileDlgRequest& request, int32_t owner, std::string* block) {
    std::string filter, title, folder, name;
    if (request.mode == '\0' || !FILEDLG_FieldText(request.filter, &filter) ||
        !FILEDLG_FieldText(request.title, &title) || !FILEDLG_FieldText(request.folder, &folder) ||
        !FILEDLG_FieldText(request.name, &name)) {
        return false;
    }
    std::string out(1, request.mode);
    out += Cp1252ToUtf8(filter);
    out += '\0';
    out += Cp1252ToUtf8(title);
    out += '\0';
    out += folder;
    out += '\0';
    out += std::to_string(owner);
    out += '\0';
    // Open and folder requests carry no name, though their name field must still be terminated to
    // pass the check above.
    if (request.mode != kPickerModeOpen && request.mode != kPickerModeFolder) {
        out += name;
        out += '\0';
    }
    // Measured after the conversion, since one Windows-1252 character can take up to three bytes
    // in UTF-8. A block of exactly kPickerBlockSize bytes still fits.
    if (out.size() > kPickerBlockSize) {
        return false;
    }
    out.resize(kPickerBlockSize, '\0');
    *block = std::move(out);
    return true;
}

bool FILEDLG_IsFirstMessage(const std::string& message) {
    return message.size() == kPickerBlockSize &&
           std::all_of(message.begin(), message.end(), [](char c) { return c == '\0'; });
}

// Accepts one full block holding a zero-terminated absolute path, or an empty answer, with only
// zeros after it. "/a/b.tx" and zero padding gives those 7 characters; any refusal leaves *answer
// unchanged.
bool FILEDLG_ReadAnswer(const std::string& message, std::string* answer) {
    if (message.size() != kPickerBlockSize) {
        return false;
    }
    const std::size_t end = message.find('\0');
    if (end == std::string::npos || end > kPickerMaxAnswer) {
        return false;
    }
    // A non-zero byte behind the terminator makes the whole message invalid rather than being
    // ignored.
    if (!std::all_of(message.begin() + static_cast<std::ptrdiff_t>(end), message.end(),
                     [](char c) { return c == '\0'; })) {
        return false;
    }
    if (end > 0 && message[0] != '/') {
        return false;
    }
    answer->assign(message, 0, end);
    return true;
}

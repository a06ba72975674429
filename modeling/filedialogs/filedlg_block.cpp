// The bytes of the file-dialog protocol on the program's side: the request
// block it sends and the checks on the helper's two messages.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "modeling/filedialogs/filedlg_server.h"
#include "pickerapp/picker_protocol.h"

namespace {

// Unicode code points of Windows-1252's bytes 0x80 to 0x9F; the five bytes the
// code page leaves undefined stand for the control characters of their value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The program's text (Windows-1252) in UTF-8, the helper's encoding.
std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const char32_t code = byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

}  // namespace

bool FILEDLG_FieldText(const char (&field)[FILEDLG_TEXT_SIZE], std::string* text) {
    const void* end = std::memchr(field, '\0', FILEDLG_TEXT_SIZE);
    if (end == nullptr) {
        return false;
    }
    text->assign(field, static_cast<const char*>(end) - field);
    return true;
}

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
    if (request.mode != kPickerModeOpen) {
        out += name;
        out += '\0';
    }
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

bool FILEDLG_ReadAnswer(const std::string& message, std::string* answer) {
    if (message.size() != kPickerBlockSize) {
        return false;
    }
    const std::size_t end = message.find('\0');
    if (end == std::string::npos || end > kPickerMaxAnswer) {
        return false;
    }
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

// Folder scans, dialog-item values, centring and monitors (see sysutil.h).
#include "modeling/ui/native/sysutil.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "modeling/base/kellist.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/windows/winops.h"
#include "platform/win/wincontrols.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

// Lists folder contents through Qt's QDir and moves values between dialog items and C++ variables
// through Win32 calls. Both folder functions complete the path with WithSlash, read it with
// Entries and store names with Fits and AddName; a recursive scan gets each level's folders from
// dir_ListSubfolders. The two dialog functions share the kind numbers 1 to 4, with LeadingReal
// reading real numbers and RealText writing them. Nothing is remembered between calls.
constexpr int kItemTextSize = 256;

// An empty path stays empty, as a slash added to it would name the root folder.
std::string WithSlash(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// Names too long for the list's 512-byte elements are left out.
bool Fits(const std::string& name) {
    // The strict comparison keeps a byte for the terminating zero. AddName copies without a length
    // check, so names have to pass here first.
    return name.size() < static_cast<size_t>(DIR_NAME_SIZE);
}

// Appends a name that fits; false when the list cannot take it.
bool AddName(kelList* names, const std::string& name) {
    // The zero fill terminates the name, since memcpy copies just its characters.
    char slot[DIR_NAME_SIZE] = {};
    std::memcpy(slot, name.data(), name.size());
    return names->Add(slot);
}

QStringList Entries(const std::string& folder, QDir::Filters filters, const QStringList& patterns = {}) {
    QDir dir(QFile::decodeName(folder.c_str()));
    // A missing folder looks the same to the callers as an empty one.
    if (!dir.exists())
        return {};
    return dir.entryList(patterns, filters, QDir::Unsorted);
}

// The folder path and the prefix grow together: in "root/", subfolder "a" is scanned as "root/a/"
// with prefix "a/", so its file x.txt is listed as "a/x.txt". The nested results are dropped,
// because the answer concerns this folder's own files.
bool Scan(const std::string& folder, const char* suffix, kelList* names, bool recursive,
          const std::string& prefix) {
    if (recursive) {
        // Each level has its own list, which keeps folder names out of the caller's file names.
        kelList subfolders(DIR_NAME_SIZE, 20);
        dir_ListSubfolders(folder.c_str(), &subfolders);
        for (int32_t i = 0; i < subfolders.GetCount(); ++i) {
            std::string sub = static_cast<const char*>(subfolders.GetAt(i));
            Scan(folder + sub + "/", suffix, names, true, prefix + sub + "/");
        }
    }
    if (!suffix)
        return false;
    bool found = false;
    QStringList pattern{QString("*") + QFile::decodeName(suffix)};
    // Without QDir::Hidden, dot-names are left out; without CaseSensitive, the pattern ignores case.
    for (const QString& entry : Entries(folder, QDir::Files, pattern)) {
        std::string name = prefix + QFile::encodeName(entry).toStdString();
        // The length is tested with the prefix included, so a short file name deep in the tree can
        // still be left out.
        if (Fits(name) && AddName(names, name))
            found = true;
    }
    return found;
}

// Reads a real number from the start of the text in the C locale; 0 when there is none.
double LeadingReal(const char* text) {
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped first; it
    // reads a minus itself. " +2.5mm" gives 2.5, while a number too large for a double gives 0.
    while (*text == ' ' || *text == '\t')
        ++text;
    if (*text == '+')
        ++text;
    double v = 0.0;
    auto r = std::from_chars(text, text + std::strlen(text), v);
    return r.ec == std::errc() ? v : 0.0;
}

// The real with the display decimals, trailing zeros of its fraction dropped
// (and the point with them); never a digit before the point.
std::string RealText(double v, int decimals) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer - 1, v, std::chars_format::fixed, decimals);
    // Fixed notation that does not fit the buffer, such as 1e80 with its 81 digits, comes out as
    // "0".
    if (r.ec != std::errc())
        return "0";
    std::string t(buffer, r.ptr);
    // With 3 decimals, 2.500 becomes "2.5" and 4.000 becomes "4". The test for a point protects
    // whole numbers: with 0 decimals, "100" would otherwise shrink to "1".
    if (t.find('.') != std::string::npos) {
        while (!t.empty() && t.back() == '0')
            t.pop_back();
        if (!t.empty() && t.back() == '.')
            t.pop_back();
    }
    return t;
}

}  // namespace

bool dir_ListSubfolders(const char* folder, kelList* names) {
    if (!folder || !names)
        return false;
    bool added = false;
    // Folder links are not listed: a scan that follows them may never end.
    for (const QString& entry :
         Entries(WithSlash(folder), QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        std::string name = QFile::encodeName(entry).toStdString();
        // A name that is too long is skipped, but one the list refuses ends the listing.
        if (!Fits(name))
            continue;
        if (!AddName(names, name))
            break;
        added = true;
    }
    return added;
}

bool dir_ScanFiles(const char* folder, const char* suffix, kelList* names, bool recursive) {
    if (!folder || !names)
        return false;
    return Scan(WithSlash(folder), suffix, names, recursive, "");
}

void dlg_GetItemValue(HWND dialog, int16_t id, int16_t kind, int16_t* value, double* real, char* text) {
    HWND item = GetDlgItem(dialog, id);
    // The check state is fetched by message, so this kind returns before any text is read.
    if (kind == 4) {
        if (value)
            *value = static_cast<int16_t>(SendMessage(item, BM_GETCHECK, 0, 0));
        return;
    }
    char read[kItemTextSize] = {};
    GetWindowText(item, read, sizeof read);
    switch (kind) {
        case 1: {
            int n = 0;
            // Text without a leading integer gives 0. The result is cut to 16 bits: 40000 is
            // stored as -25536.
            if (value)
                *value = static_cast<int16_t>(std::sscanf(read, "%d", &n) == 1 ? n : 0);
            break;
        }
        case 2:
            if (real)
                *real = LeadingReal(read);
            break;
        case 3:
            // The copy takes all 256 bytes however short the text is, so the size of the caller's
            // buffer matters even for an empty item.
            if (text)
                std::memcpy(text, read, sizeof read);
            break;
        default:
            break;
    }
}

void dlg_SetItemValue(HWND dialog, int16_t id, int16_t kind, int32_t value, double real, const char* text) {
    HWND item = GetDlgItem(dialog, id);
    switch (kind) {
        case 1:
            SetWindowText(item, std::to_string(value).c_str());
            break;
        case 2: {
            // The clamp keeps the precision handed to to_chars between 0 and 15, whatever the
            // preference holds.
            int decimals = std::clamp<int>(TXT_GetDisplayPrefs().DisplayDecimalDigits, 0, 15);
            SetWindowText(item, RealText(real, decimals).c_str());
            break;
        }
        case 3:
            if (text)
                SetWindowText(item, text);
            break;
        case 4:
            SendMessage(item, BM_SETCHECK, static_cast<WPARAM>(value), 0);
            break;
        case 5:
            if (text)
                SetWindowText(dialog, text);
            break;
        default:
            break;
    }
}

int16_t win_CenterOnFrame(HWND window) {
    return win_CenterWindow(nullptr, window);
}

bool sys_CountMonitors(int16_t* count) {
    // The cast gives null when there is no application object or it is not a graphical one; the
    // count is then reported as 1 with a false result.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    int16_t n = app ? static_cast<int16_t>(QGuiApplication::screens().size()) : 0;
    if (count)
        *count = n > 0 ? n : 1;
    return n > 0;
}

// The cursor table of the program data folder (see input_cursor_files.h).
#include "modeling/input/input_cursor_files.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/msglog.h"

namespace {

constexpr const char* kSource = "input_cursor_files";

struct Entry {
    std::string picture;  // a file of the folder, or empty
    Qt::CursorShape shape = Qt::ArrowCursor;
};

// A cursor picture read once: the program sets the same few cursors over and
// over (every tool step, every hover), and reading and parsing the file each
// time is most of the cost of setting one.
struct Picture {
    QImage image;
    QPoint hot;
};

// The flag tells a table not yet read from one that was read and came out empty. Pictures are
// filled one by one as cursors are asked for, not when the table is read.
struct Table {
    bool read = false;
    std::map<int, Entry> entries;
    std::map<std::string, Picture> pictures;  // by file name, the readable ones
};

Table& T() {
    static Table t;
    return t;
}

std::optional<Qt::CursorShape> ShapeNamed(const std::string& name) {
    static const std::map<std::string, Qt::CursorShape> kShapes = {
        {"arrow", Qt::ArrowCursor},
        {"cross", Qt::CrossCursor},
        {"ibeam", Qt::IBeamCursor},
        {"wait", Qt::WaitCursor},
        {"uparrow", Qt::UpArrowCursor},
        {"sizeall", Qt::SizeAllCursor},
        {"pointinghand", Qt::PointingHandCursor},
        {"openhand", Qt::OpenHandCursor},
        {"closedhand", Qt::ClosedHandCursor},
        {"forbidden", Qt::ForbiddenCursor},
        {"whatsthis", Qt::WhatsThisCursor},
        {"blank", Qt::BlankCursor},
    };
    // The match is exact and case-sensitive: "Arrow" is no shape, so ReadTable takes it as the
    // name of a picture file.
    auto it = kShapes.find(name);
    if (it == kShapes.end())
        return std::nullopt;
    return it->second;
}

// "n" or "first-last"; false for anything else.
bool ParseIds(const std::string& text, int* first, int* last) {
    char* end = nullptr;
    // "7" gives 7 to 7 and "22-25" gives 22 to 25. "7-", "5x", "-3" and "25-22" are refused. The
    // upper limit also bounds the loop in ReadTable that makes one entry per id.
    const long a = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str())
        return false;
    long b = a;
    if (*end == '-') {
        const char* start = end + 1;
        b = std::strtol(start, &end, 10);
        if (end == start)
            return false;
    }
    if (*end != '\0' || a < 0 || b < a || b > 0xFFFF)
        return false;
    *first = static_cast<int>(a);
    *last = static_cast<int>(b);
    return true;
}

void ReadTable() {
    Table& t = T();
    // Set before the file is opened, so a missing table is logged once and not looked for again
    // until input_ForgetCursorTable.
    t.read = true;
    t.entries.clear();
    const std::string path = FILE_GetFolderPathEx(FOLDERID_DATAROOT, "Cursors/Cursors.txt");
    std::ifstream in(path);
    if (!in) {
        LOGGER_Info(("No cursor table: " + FILE_ShownPath(path)).c_str(), kSource, __LINE__);
        return;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream fields(line);
        std::string ids, what;
        // Blank lines and lines starting with # are passed over without an error, but they are
        // counted, so the number in the log matches the file.
        if (!(fields >> ids) || ids[0] == '#')
            continue;
        int first = 0, last = 0;
        Entry entry;
        bool ok = ParseIds(ids, &first, &last) && (fields >> what);
        if (ok) {
            // Shape names are tried first, so a picture file called exactly "wait" cannot be
            // reached. A name holding a slash, or "..", is refused as an error; anything after the
            // second word is ignored.
            if (auto shape = ShapeNamed(what))
                entry.shape = *shape;
            else if (what.find('/') == std::string::npos && what != "..")
                entry.picture = what;
            else
                ok = false;
        }
        if (!ok) {
            LOGGER_Error(("Cursor table line " + std::to_string(lineNumber) + " not understood").c_str(),
                         kSource, __LINE__);
            continue;
        }
        // A later line wins over an earlier one: "20-30 arrow" followed by "25 cross" leaves 25 as
        // the cross and the others as arrows.
        for (int id = first; id <= last; ++id)
            t.entries[id] = entry;
    }
}

// The hot spot of an XPM picture: the fifth and sixth numbers of its values
// line, when it has them; else the picture's centre.
QPoint HotSpot(const std::string& path, const QPixmap& picture) {
    QPoint hot(picture.width() / 2, picture.height() / 2);
    std::ifstream in(path);
    std::string line;
    // The values line is the first quoted string of an XPM file, so the loop stops after the first
    // line with a quote. "32 32 4 1 15 8" gives the hot spot (15, 8); with the last two numbers
    // absent, or a point outside the picture, the centre (16, 16) stays.
    while (std::getline(in, line)) {
        const auto open = line.find('"');
        if (open == std::string::npos)
            continue;
        const auto close = line.find('"', open + 1);
        std::istringstream values(
            line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
        int w = 0, h = 0, colours = 0, chars = 0, x = 0, y = 0;
        if ((values >> w >> h >> colours >> chars) && (values >> x >> y) && x >= 0 && y >= 0 && x < w &&
            y < h)
            hot = QPoint(x, y);
        break;
    }
    return hot;
}

}  // namespace

bool input_CursorResource(int resourceId, QCursor* out) {
    // The table is read on the first question, so no start-up call is needed.
    if (!T().read)
        ReadTable();
    auto it = T().entries.find(resourceId);
    if (it == T().entries.end() || out == nullptr)
        return false;
    const Entry& entry = it->second;
    // An empty picture name marks an entry that uses one of Qt's shapes.
    if (entry.picture.empty()) {
        *out = QCursor(entry.shape);
        return true;
    }
    auto known = T().pictures.find(entry.picture);
    if (known == T().pictures.end()) {
        const std::string path = FILE_GetFolderPathEx(FOLDERID_DATAROOT, "Cursors/" + entry.picture);
        QPixmap picture(QString::fromStdString(path), "XPM");
        // A failure is not remembered: each later question for this cursor tries the file again
        // and logs again.
        if (picture.isNull()) {
            LOGGER_Error(("Cursor picture not readable: " + FILE_ShownPath(path)).c_str(), kSource, __LINE__);
            return false;
        }
        // The hot spot is read from the file's text and kept with the image, so later questions
        // for this picture, under any id, open no file.
        known = T().pictures.emplace(entry.picture, Picture{picture.toImage(), HotSpot(path, picture)}).first;
    }
    *out = QCursor(QPixmap::fromImage(known->second.image), known->second.hot.x(), known->second.hot.y());
    return true;
}

void input_ForgetCursorTable() {
    // Replacing the whole table drops the kept pictures as well, so changed picture files are read
    // anew along with the table.
    T() = Table();
}

// The font table, its loading from the system's families, the lookups between
// names, ids and positions, and the selection of a font into the port.
#include "modeling/win2d/win2d_fonts.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "modeling/appstate/appstate.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/txt.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"

namespace {

constexpr int16_t kPlotterId = 32000;
constexpr const char* kOutlineMarker = "<O";

// The shipped table of Windows names and their installed stand-ins.
constexpr const char* kStandInFile = "Fonts/FontSubstitutes.txt";
// The user's rescue table for document fonts missing on the machine.
constexpr const char* kRescueFile = "fonts";

struct FontState {
    FontTable table;
    FontFamilySource source;
    std::map<std::string, std::string> standIns;  // Windows name -> installed family
    // The lines of the substitution files, read once: the user's own first,
    // then the one the program ships.
    std::vector<std::pair<std::string, std::string>> rescues;
    bool rescuesRead = false;
    // True while font_Find looks up a substitute through itself. Without it, two lines such as
    // "A,B" and "B,A" would send the lookup round without end.
    bool rescueGuard = false;
    // The last selection of win2d_SetFont.
    const Win2dDC* lastPort = nullptr;
    int16_t lastIndex = -1;
    int16_t lastSize = 0;
    uint8_t lastStyle = 0;
    bool hasLast = false;
};

FontState& State() {
    static FontState state;
    return state;
}

// The families of which fontconfig knows a TrueType font file.
std::set<std::string> TrueTypeFamilies() {
    std::set<std::string> out;
    // An empty pattern matches every font; the object set limits what is returned to family and
    // format.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, nullptr);
    FcFontSet* fonts =
        pattern != nullptr && objects != nullptr ? FcFontList(nullptr, pattern, objects) : nullptr;
    if (fonts != nullptr) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcChar8* format = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch ||
                std::strcmp(reinterpret_cast<const char*>(format), "TrueType") != 0)
                continue;
            FcChar8* family = nullptr;
            // One font can carry several family names, so the index runs until fontconfig has no
            // more.
            for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k)
                out.insert(reinterpret_cast<const char*>(family));
        }
        // The strings read above belong to this set; the names were copied into out before it
        // goes.
        FcFontSetDestroy(fonts);
    }
    if (objects != nullptr)
        FcObjectSetDestroy(objects);
    if (pattern != nullptr)
        FcPatternDestroy(pattern);
    return out;
}

// The window system's families; the TrueType flag is fontconfig's word on the
// family's files.
std::vector<FontFamilyInfo> SystemFamilies() {
    std::vector<FontFamilyInfo> out;
    // QFontDatabase needs a running QGuiApplication. Without one the list is empty and the table
    // ends up with its fixed rows only.
    if (QGuiApplication::instance() == nullptr)
        return out;
    const std::set<std::string> trueType = TrueTypeFamilies();
    for (const QString& family : QFontDatabase::families()) {
        // The table keeps Latin-1 names, which win2d_MakeFont reads back as such; the TrueType
        // lookup uses UTF-8, the form fontconfig gives.
        const QByteArray bytes = family.toLatin1();
        std::string name(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        const bool isTrueType = trueType.count(family.toStdString()) != 0;
        out.push_back({std::move(name), isTrueType});
    }
    return out;
}

// Lines "name,other" of a text file; lines without a comma are skipped. Each
// side is cut to 127 characters, nothing is trimmed.
template <typename Visit>
void ReadPairs(const std::string& path, Visit visit) {
    // A file that is missing or cannot be opened simply gives no pairs.
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return;
    char line[254];
    while (TXT_ReadLine(f, line, sizeof line)) {
        const char* comma = std::strchr(line, ',');
        if (comma == nullptr)
            continue;
        // The first comma splits the line, so "A,B,C" gives "A" and "B,C".
        const std::string name(line, std::min<std::size_t>(static_cast<std::size_t>(comma - line), 127));
        const std::string other(comma + 1, std::min<std::size_t>(std::strlen(comma + 1), 127));
        if (!visit(name, other))
            break;
    }
    std::fclose(f);
}

void LoadStandIns() {
    std::map<std::string, std::string>& standIns = State().standIns;
    standIns.clear();
    ReadPairs(FILE_GetFolderPathEx(FOLDERID_DATAROOT, kStandInFile),
              [&](const std::string& windowsName, const std::string& family) {
                  if (!windowsName.empty() && !family.empty())
                      standIns.emplace(windowsName, family);
                  return true;
              });
}

// The name as the lookups compare it: without its first two characters when it
// holds the outline marker.
std::string LookupName(const FontEntry& e) {
    // Two characters go from the front wherever the marker stands: "<OArial" is compared as
    // "Arial".
    std::string name = e.name;
    if (name.find(kOutlineMarker) != std::string::npos)
        name = name.substr(std::min<std::size_t>(2, name.size()));
    return name;
}

// Optional log of one loading, opened only when the setting asks for it; otherwise file_ stays
// null and Line does nothing. The destructor closes the file, so the scope of the object is the
// length of the log.
class Trace {
  public:
    Trace() {
        IniFile ini(FILE_GetTempFilePath("fontlog.ini"), false);
        if (ini.GetBool("Fonts", "LogFontLoading", false))
            file_ = std::fopen(FILE_GetLogFilePath("fonttrace.log").c_str(), "wb");
    }
    ~Trace() {
        if (file_ != nullptr)
            std::fclose(file_);
    }
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    // The format must fit n: with n >= 0 it takes a number and then the name, with a negative n
    // the name alone.
    void Line(const char* format, int n, const char* name) {
        if (file_ == nullptr)
            return;
        if (n >= 0)
            std::fprintf(file_, format, n, name);
        else
            std::fprintf(file_, format, name);
        std::fputs("\r\n", file_);
    }

  private:
    std::FILE* file_ = nullptr;
};

// One enumerated family: added once, duplicates traced.
void AddFamily(const FontFamilyInfo& family, Trace& trace) {
    FontTable& table = State().table;
    // The search skips the fixed rows, so an installed "MS Sans Serif" still gets a row of its
    // own, whose id font_LoadFonts copies to row 0.
    if (table.FindByName(family.name.c_str(), false) != nullptr) {
        trace.Line("Duplicate Font skipped: '%s'", -1, family.name.c_str());
        return;
    }
    // The id is provisional: font_LoadFonts numbers the rows again after sorting.
    table.Add(family.name.c_str(), static_cast<int16_t>(table.GetCount()), family.trueType ? 4 : 0, 0);
    trace.Line("Font loaded: [%3d] = '%s'", table.GetCount(), family.name.c_str());
}

// A negative size counts by its magnitude, so -12 gives 12; QFont::setPixelSize wants a value
// above 0.
int PixelSize(int size) {
    if (size > 0)
        return size;
    return size < 0 ? -size : 13;  // height 0: a default height
}

}  // namespace

// ---- the table ---------------------------------------------------------------------

void FontEntry::Set(const char* text, int16_t fontId, int16_t trueTypeFlag, int16_t inUseFlag) {
    // Clearing first and copying at most size - 1 characters keeps the name terminated; longer
    // names are cut, and null gives an empty one.
    std::memset(name, 0, sizeof name);
    if (text != nullptr)
        std::strncpy(name, text, sizeof name - 1);
    id = fontId;
    trueType = trueTypeFlag;
    inUse = inUseFlag;
}

void FontTable::Add(const char* name, int16_t id, int16_t trueType, int16_t inUse) {
    FontEntry e;
    e.Set(name, id, trueType, inUse);
    entries_.push_back(e);
}

// Compares the stored name exactly, marker included. The pointer leads into the vector, so a later
// Add can make it invalid.
const FontEntry* FontTable::FindByName(const char* name, bool fromStart) const {
    if (name == nullptr)
        return nullptr;
    for (std::size_t i = fromStart ? 0 : kFixedCount; i < entries_.size(); ++i)
        if (std::strcmp(entries_[i].name, name) == 0)
            return &entries_[i];
    return nullptr;
}

// A position outside the table gives a shared default entry, so callers need no range check of
// their own.
const FontEntry& FontTable::GetItem(int i) const {
    static const FontEntry empty;
    return i >= 0 && i < GetCount() ? entries_[static_cast<std::size_t>(i)] : empty;
}

FontTable& font_Table() {
    return State().table;
}

// Takes effect at the next font_LoadFonts; an empty source brings back the system's families.
void font_SetFamilySource(FontFamilySource source) {
    State().source = std::move(source);
}

// ---- loading -----------------------------------------------------------------------

void font_LoadFonts() {
    FontState& s = State();
    FontTable& table = s.table;
    table.Clear();
    // After a reload the same position can mean another font, so the remembered selection must not
    // count as a hit.
    s.hasLast = false;
    s.rescuesRead = false;
    s.rescues.clear();
    table.Add("MS Sans Serif", 0, 0, 0);
    win2d_SetDefaultFontIndex(0);
    // This has to stay the second row: font_IdOfIndex and font_IndexOfId take position 1 for it
    // without looking.
    table.Add("Plotter", kPlotterId, 0, 0);

    LoadStandIns();
    const std::vector<FontFamilyInfo> families = s.source ? s.source() : SystemFamilies();
    {
        Trace trace;
        for (const FontFamilyInfo& family : families)
            AddFamily(family, trace);
        // Windows names whose stand-in is installed are families too.
        for (const auto& entry : s.standIns) {
            const std::string& standIn = entry.second;
            const auto installed = std::find_if(families.begin(), families.end(),
                                                [&](const FontFamilyInfo& f) { return f.name == standIn; });
            if (installed != families.end())
                AddFamily({entry.first, installed->trueType}, trace);
        }
    }

    std::vector<FontEntry>& entries = table.Entries();
    // TrueType families come first, each group in byte order of its names; the fixed rows stay
    // outside the sort.
    std::stable_sort(entries.begin() + FontTable::kFixedCount, entries.end(),
                     [](const FontEntry& a, const FontEntry& b) {
                         if ((a.trueType != 0) != (b.trueType != 0))
                             return a.trueType != 0;
                         return std::strcmp(a.name, b.name) < 0;
                     });
    for (std::size_t i = FontTable::kFixedCount; i < entries.size(); ++i) {
        // From here on id and position are the same for every sorted row, so ids depend on which
        // families are installed.
        entries[i].id = static_cast<int16_t>(i);
        if (std::strcmp(entries[i].name, "MS Sans Serif") == 0)
            entries[0].id = static_cast<int16_t>(i);
    }
}

// ---- lookups -----------------------------------------------------------------------

int16_t font_IndexByName(const char* name) {
    // Answers a position. A name not found gives 0, which is also the position of "MS Sans Serif",
    // so the two cases look alike to the caller.
    const FontTable& table = State().table;
    const char* wanted = name != nullptr ? name : "Arial";
    for (int i = 0; i < table.GetCount(); ++i)
        if (std::strcmp(table.GetItem(i).name, wanted) == 0)
            return static_cast<int16_t>(i);
    return 0;
}

int16_t font_DefaultIndex() {
    return font_IndexByName("Arial");
}

std::string font_GetName(int16_t id) {
    const FontTable& table = State().table;
    // Row 0 is passed over because it can share its id with the real "MS Sans Serif" row further
    // down.
    for (int i = 1; i < table.GetCount(); ++i)
        if (table.GetItem(i).id == id)
            return LookupName(table.GetItem(i));
    return "UNDEFINED";
}

int16_t font_Find(const char* name) {
    // The answer is an id, not a position, and names are compared as LookupName gives them. Null
    // is treated as an empty name.
    FontState& s = State();
    const FontTable& table = s.table;
    const std::string wanted = name != nullptr ? name : "";
    for (int i = 0; i < table.GetCount(); ++i) {
        std::string entry = LookupName(table.GetItem(i));
        if (entry.size() > 254)
            entry.resize(254);
        if (entry == wanted)
            return table.GetItem(i).id;
    }
    if (s.rescueGuard)
        return table.GetItem(0).id;

    // The substitution lines, read once per loading of the table: the user's
    // file first, then the shipped one. A matching line whose substitute is not
    // in the table (its lookup gives 0) does not end the search: the remaining
    // lines are tried, then "Arial" is the answer.
    if (!s.rescuesRead) {
        // Set before reading, so that absent files are not tried again on each miss.
        s.rescuesRead = true;
        const std::string user =
            _QueryDataFolderPath(_QueryUserRootFor(FOLDERID_ENVIRON), FOLDERID_ENVIRON) + kRescueFile;
        const std::string shipped = FILE_GetProgramDataFolder() + "Environ/" + kRescueFile;
        // When both paths are the same, the second is left empty and ReadPairs passes over it, so
        // no line is kept twice.
        for (const std::string& path : {user, shipped == user ? std::string() : shipped}) {
            ReadPairs(path, [&](const std::string& documentName, const std::string& substitute) {
                s.rescues.emplace_back(documentName, substitute);
                return true;
            });
        }
    }
    s.rescueGuard = true;
    int16_t found = 0;
    for (const auto& [documentName, substitute] : s.rescues) {
        if (documentName != wanted)
            continue;
        // The guard makes this inner call return before it reaches s.rescues, so the list is not
        // changed while the loop walks it.
        found = font_Find(substitute.c_str());
        if (found != 0)
            break;
    }
    s.rescueGuard = false;
    // font_IndexByName gives a position, which can serve as an id here because "Arial" can only be
    // a sorted row; if it is missing too, the answer is 0.
    return found != 0 ? found : font_IndexByName("Arial");
}

int16_t font_IdOfIndex(int position) {
    if (position == 1)
        return kPlotterId;
    return State().table.GetItem(position).id;
}

int16_t font_IndexOfId(int16_t id) {
    if (id == kPlotterId)
        return 1;
    const FontTable& table = State().table;
    // Starts at 1 for the same reason as font_GetName. An id that is not in the table gives 1, the
    // plotter row.
    for (int i = 1; i < table.GetCount(); ++i)
        if (table.GetItem(i).id == id)
            return static_cast<int16_t>(i);
    return 1;
}

std::string font_FamilyOf(const std::string& name) {
    const std::map<std::string, std::string>& standIns = State().standIns;
    const auto it = standIns.find(name);
    return it != standIns.end() ? it->second : name;
}

// ---- selection ---------------------------------------------------------------------

QFont win2d_MakeFont(int16_t index, int size, uint8_t style) {
    const FontEntry& e = State().table.GetItem(index);
    QFont font(QString::fromLatin1(font_FamilyOf(LookupName(e)).c_str()));
    font.setPixelSize(PixelSize(size));
    // The low style bits add up: 1 bold, 2 italic, 4 underlined, so 5 is bold and underlined.
    // Higher bits have no effect here.
    font.setWeight((style & 1) != 0 ? QFont::Bold : QFont::Normal);
    font.setItalic((style & 2) != 0);
    font.setUnderline((style & 4) != 0);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QFont win2d_FontOf(const Win2dDC& dc) {
    if (dc.hasFont)
        return win2d_DCFont(dc);
    // Made on the first call and kept for the life of the process; a later font_LoadFonts does not
    // rebuild it.
    static const QFont fallback = win2d_MakeFont(0, 13, 0);
    return fallback;
}

void win2d_SetFont(int16_t index, int16_t size, uint8_t style) {
    FontState& s = State();
    // A position outside the table leaves both the context's font and the remembered selection as
    // they were.
    if (index < 0 || index >= s.table.GetCount())
        return;
    Win2dDC* dc = win2d_GetCurrentDC();
    // A context that has no font yet (a new one at a reused address) is never a cache hit.
    if (s.hasLast && s.lastPort == dc && (dc == nullptr || dc->hasFont) && s.lastIndex == index &&
        s.lastSize == size && s.lastStyle == style && (style & 0x80) == 0)
        return;
    // Reached when something differs or the style has bit 0x80 set, which forces a new selection
    // each time. The selection is remembered even without a context, though no font is set then.
    s.hasLast = true;
    s.lastPort = dc;
    s.lastIndex = index;
    s.lastSize = size;
    s.lastStyle = style;
    if (dc == nullptr)
        return;
    int pixels = size;
    // While printing, the size is scaled and the fraction cut off: 13 at a scale of 1.5 gives 19.
    if (app_State() != nullptr && app_State()->Printing != 0)
        pixels = static_cast<int>(static_cast<float>(pixels) * app_State()->PrintScale);
    // The font is stored in the context itself, and hasFont is what makes win2d_FontOf use it
    // instead of the fallback.
    win2d_DCFont(*dc) = win2d_MakeFont(index, pixels, style);
    dc->hasFont = true;
}

void win2d_GetFontMetrics(int16_t* ascent, int16_t* descent) {
    Win2dDC* dc = win2d_GetCurrentDC();
    // Without a current context neither output is written, so callers should set their values
    // beforehand.
    if (dc == nullptr)
        return;
    // CanDraw has to come first, since it finds the image that the font is then measured for;
    // without pixels the font is measured on its own.
    const QFontMetrics metrics =
        dc->CanDraw() ? QFontMetrics(win2d_FontOf(*dc), win2d_DCImage(*dc)) : QFontMetrics(win2d_FontOf(*dc));
    if (ascent != nullptr)
        *ascent = static_cast<int16_t>(metrics.ascent());
    if (descent != nullptr)
        *descent = static_cast<int16_t>(metrics.descent());
}

// The pen-style list and its settings file (see penstyle_list.h).
#include "modeling/drafting/penstyles/penstyle_list.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"

namespace {

constexpr short kPenStylesFile = 14;  // "PenStyles.ini"
constexpr const char* kSection = "Styles";
// A pen's style index is a byte.
constexpr int kMostStyles = 255;

// Name is a string number, and both widths are positive; penstyle_BuiltInWeight turns the sign.
struct BuiltIn {
    uint32_t name;
    Color8 color;
    double millimetres;
    double inches;
    uint8_t pattern;
};

// Row i - 1 describes style i. The two width columns are independent values, not conversions of
// each other: 0.35 mm is about 0.0138 inch, while its inch column says 0.01.
const BuiltIn kBuiltIns[PENSTYLE_BUILT_IN] = {
    {4781, {0, 0, 0}, 0.35, 0.01, 0},      {4782, {0, 0, 0}, 0.7, 0.02, 0},
    {4783, {255, 0, 0}, 0.5, 0.016, 7},    {4784, {255, 255, 0}, 0.5, 0.016, 4},
    {4785, {0, 255, 0}, 0.35, 0.01, 2},    {4786, {0, 255, 255}, 0.35, 0.01, 8},
    {4787, {0, 0, 255}, 0.18, 0.01, 0},    {4788, {0, 0, 0}, 0.25, 0.002, 0},
    {4789, {255, 0, 255}, 0.18, 0.005, 6},
};

// Null before penstyle_Init and again after penstyle_Exit, so users of penstyle_List must test for
// it.
std::unique_ptr<PenStyleList> gList;

// Null text gives an empty name, and a 70-character name keeps its first 63, which is also what a
// document record can hold.
std::string Cut(const char* text) {
    std::string s = text != nullptr ? text : "";
    if (s.size() > PENSTYLE_NAME_CHARS)
        s.resize(PENSTYLE_NAME_CHARS);
    return s;
}

bool DocumentIsMetric() {
    return UNIT_IsMetric(UNIT_GetDocumentUnit());
}

// Keys carry the 1-based number of the user style, so the name of the third is stored under
// "name3".
std::string Key(const char* stem, int i) {
    return stem + std::to_string(i);
}

}  // namespace

// Floats are compared exactly, so a field that is not a number makes a style unequal even to
// itself, and MergeStyle would then append it every time.
bool PenStyle::Equal(const PenStyle& o) const {
    return name == o.name && builtIn == o.builtIn && color == o.color && weight == o.weight &&
           pattern == o.pattern && scale == o.scale && arrowStart == o.arrowStart && arrowEnd == o.arrowEnd &&
           arrowLength == o.arrowLength && arrowWidth == o.arrowWidth;
}

// The arrowheads are not passed on. The index is narrowed to a byte, so callers must keep it
// within 255; 256 would become 0, which means unstyled.
void penstyle_ApplyTo(LineFont& pen, const PenStyle& style, int index) {
    pen.SetColor(style.color);
    pen.SetPattern(style.pattern);
    pen.SetPatScale(style.scale);
    pen.SetWeight(style.weight);
    pen.SetPenStyleIndex(static_cast<uint8_t>(index));
}

// Style 1 gives -0.01 for inches and about -0.0138 (0.35 / 25.4) for metric. An index outside the
// table gives 0.
float penstyle_BuiltInWeight(int index, bool metric) {
    if (index < 1 || index > PENSTYLE_BUILT_IN)
        return 0;
    const BuiltIn& row = kBuiltIns[index - 1];
    const double inches = metric ? UNIT_FromDisplay(row.millimetres, UNIT_MM) : row.inches;
    return static_cast<float>(-inches);
}

// The unit system is read once, here; a later change of unit reaches the weights through
// ResetBuiltInWeights. The built-ins go in first because BuiltInCount counts only the leading run
// of marked styles.
PenStyleList::PenStyleList() {
    const bool metric = DocumentIsMetric();
    for (int i = 1; i <= PENSTYLE_BUILT_IN; ++i) {
        auto style = std::make_unique<PenStyle>();
        const BuiltIn& row = kBuiltIns[i - 1];
        style->builtIn = 1;
        style->name = Cut(IString_Text(row.name).c_str());
        style->color = row.color;
        style->weight = penstyle_BuiltInWeight(i, metric);
        style->pattern = row.pattern;
        styles_.push_back(std::move(style));
    }
}

const PenStyle* PenStyleList::Get(int index) const {
    return index >= 1 && index <= TotalCount() ? styles_[index - 1].get() : nullptr;
}

PenStyle* PenStyleList::Get(int index) {
    return index >= 1 && index <= TotalCount() ? styles_[index - 1].get() : nullptr;
}

// User style k sits at index BuiltInCount() + k, which holds because new styles are appended and
// so never come between the built-ins.
int PenStyleList::BuiltInCount() const {
    int n = 0;
    while (n < TotalCount() && styles_[n]->builtIn != 0)
        ++n;
    return n;
}

int PenStyleList::UserCount() const {
    int n = 0;
    while (n < TotalCount() && styles_[TotalCount() - 1 - n]->builtIn == 0)
        ++n;
    return n;
}

// The search stops after 255 styles so that the returned index fits its byte; 0 can mean "none"
// because indices start at 1.
uint8_t PenStyleList::FindByName(const char* text) const {
    if (text == nullptr)
        return 0;
    for (int i = 0; i < TotalCount() && i < kMostStyles; ++i)
        if (strcasecmp(styles_[i]->name.c_str(), text) == 0)
            return static_cast<uint8_t>(i + 1);
    return 0;
}

// Weight and scale must match exactly, without a tolerance. Arrowheads are not compared, so of two
// styles differing only there the earlier one is returned.
uint8_t PenStyleList::FindByAttributes(const Color8& color, float weight, uint8_t pattern,
                                       float scale) const {
    for (int i = 0; i < TotalCount() && i < kMostStyles; ++i) {
        const PenStyle& s = *styles_[i];
        if (s.color == color && s.weight == weight && s.pattern == pattern && s.scale == scale)
            return static_cast<uint8_t>(i + 1);
    }
    return 0;
}

// Appending leaves the indices already held by pens unchanged. The new style's builtIn stays 0,
// which makes it count as a user style.
bool PenStyleList::AddStyle(const char* name, const Color8& color, float weight, uint8_t pattern,
                            float scale) {
    auto style = std::make_unique<PenStyle>();
    style->name = Cut(name);
    style->color = color;
    style->weight = weight;
    style->pattern = pattern;
    style->scale = scale;
    styles_.push_back(std::move(style));
    return true;
}

bool PenStyleList::UpdateStyle(int k, const char* name, const Color8& color, float weight, uint8_t pattern,
                               float scale) {
    // Without the test on k, a k of 0 would reach index 9, the last built-in style. The style is
    // changed in place, so its index stays, but pens that name it keep their old attributes until
    // the style is applied to them again.
    PenStyle* style = k >= 1 ? Get(BuiltInCount() + k) : nullptr;
    if (style == nullptr)
        return false;
    style->name = Cut(name);
    style->color = color;
    style->weight = weight;
    style->pattern = pattern;
    style->scale = scale;
    style->builtIn = 0;
    return true;
}

// Styles above the deleted one move down by one: with nine built-ins, deleting k = 1 erases index
// 10, and the former 11 becomes 10.
bool PenStyleList::DeleteStyle(int k) {
    const int index = BuiltInCount() + k;
    if (k < 1 || index > TotalCount())
        return false;
    styles_.erase(styles_.begin() + (index - 1));
    return true;
}

// Takes ownership of a style that must not be null; when an equal one exists, the passed copy is
// freed. The search starts behind the built-ins, so a document's style is never folded into one of
// them. Callers add 1 to get the pen index.
int PenStyleList::MergeStyle(std::unique_ptr<PenStyle> style) {
    for (int i = BuiltInCount(); i < TotalCount(); ++i)
        if (styles_[i]->Equal(*style))
            return i;
    styles_.push_back(std::move(style));
    return TotalCount() - 1;
}

void PenStyleList::ResetBuiltInWeights(EntListClass* model) {
    const bool metric = DocumentIsMetric();
    for (int i = 1; i <= BuiltInCount(); ++i) {
        PenStyle& style = *styles_[i - 1];
        style.weight = penstyle_BuiltInWeight(i, metric);
        // The whole style is applied, not just the weight, so a pen naming a built-in style also
        // gets that style's colour, pattern and scale again.
        for (EntListElement* e = EntListClass::GetHead(model); e != nullptr; e = EntListClass::Next(e))
            if (EntData* entity = e->GetEntity(); entity != nullptr && entity->Pen().GetPenStyle() == i)
                penstyle_ApplyTo(entity->Pen(), style, i);
        if (globals != nullptr && globals->DefaultPen.GetPenStyle() == i)
            penstyle_ApplyTo(globals->DefaultPen, style, i);
    }
    selection_Port().DeselectAll(true);
}

// Styles are appended to those already listed, up to 255 in total, which leaves room for 246
// beside the nine built-ins.
void PenStyleList::LoadUserStyles(const std::string& path) {
    IniFile ini(path, false);
    const int n = ini.GetUShort(kSection, "numberofuserstyles", 0);
    int firstBad = 0;
    int bad = 0;
    for (int i = 1; i <= n && TotalCount() < kMostStyles; ++i) {
        auto style = std::make_unique<PenStyle>();
        bool ok = true;
        // Tells a missing key, which is accepted, from one whose text does not parse, which
        // rejects the style.
        auto present = [&](const char* stem) { return !ini.GetText(kSection, Key(stem, i).c_str()).empty(); };
        auto number = [&](const char* stem, float* out) {
            bool isDefault = false;
            *out = ini.GetFloat(kSection, Key(stem, i).c_str(), 0.0f, &isDefault);
            ok = ok && !(isDefault && present(stem));
        };
        // The range is tested before narrowing; otherwise 300 would be stored as 44.
        auto byte = [&](const char* stem, uint8_t* out) {
            bool converted = true;
            const uint16_t v = ini.GetUShort(kSection, Key(stem, i).c_str(), 0, &converted);
            ok = ok && (converted || !present(stem)) && v <= 255;
            *out = static_cast<uint8_t>(v);
        };
        style->name = Cut(ini.GetText(kSection, Key("name", i).c_str()).c_str());
        // A missing colour leaves the default of Color8 in place.
        if (present("color"))
            ok = ini.GetRGB8(kSection, Key("color", i).c_str(), &style->color.red, &style->color.green,
                             &style->color.blue) &&
                 ok;
        number("weight", &style->weight);
        number("scale", &style->scale);
        byte("pattern", &style->pattern);
        byte("arrowStart", &style->arrowStart);
        byte("arrowEnd", &style->arrowEnd);
        number("arrowLength", &style->arrowLength);
        number("arrowWidth", &style->arrowWidth);
        style->weight = LineFont::BoundedWeight(style->weight);
        // The verdict comes after all keys are read. A skipped style takes no place in the list:
        // if the second of three fails, the third becomes index 11, not 12.
        if (!ok) {
            if (firstBad == 0)
                firstBad = i;
            ++bad;
            continue;
        }
        style->builtIn = 0;
        styles_.push_back(std::move(style));
    }
    if (bad > 0) {
        const std::string message = FILE_ShownPath(path) + ": pen style " + std::to_string(firstBad) +
                                    " does not parse; " + std::to_string(bad) +
                                    (bad == 1 ? " style was" : " styles were") + " skipped";
        LOGGER_Error(message.c_str(), __FILE__, __LINE__);
    }
}

bool PenStyleList::SaveUserStyles(const std::string& path) const {
    IniFile ini(path, true);
    // Clearing the section first removes keys of styles that no longer exist; going from five
    // styles to three would otherwise leave "name4" and "name5" behind.
    ini.DeleteSection(kSection);
    const int users = UserCount();
    ini.WriteUShort(kSection, "numberofuserstyles", static_cast<uint16_t>(users));
    for (int i = 1; i <= users; ++i) {
        const PenStyle& s = *styles_[BuiltInCount() + i - 1];
        ini.WriteString(kSection, Key("name", i).c_str(), s.name.c_str());
        ini.WriteRGB(kSection, Key("color", i).c_str(), s.color.red, s.color.green, s.color.blue);
        ini.WriteFloat(kSection, Key("weight", i).c_str(), s.weight);
        ini.WriteFloat(kSection, Key("scale", i).c_str(), s.scale);
        ini.WriteUShort(kSection, Key("pattern", i).c_str(), s.pattern);
        ini.WriteUShort(kSection, Key("arrowStart", i).c_str(), s.arrowStart);
        ini.WriteUShort(kSection, Key("arrowEnd", i).c_str(), s.arrowEnd);
        ini.WriteFloat(kSection, Key("arrowLength", i).c_str(), s.arrowLength);
        ini.WriteFloat(kSection, Key("arrowWidth", i).c_str(), s.arrowWidth);
    }
    return true;
}

void penstyle_Init() {
    penstyle_InitFrom(FILE_GetFilePath(FOLDERID_ENVIRON, kPenStylesFile));
}

// A second call keeps the existing list, and an empty path leaves just the built-in styles.
void penstyle_InitFrom(const std::string& path) {
    if (gList)
        return;
    gList = std::make_unique<PenStyleList>();
    if (!path.empty())
        gList->LoadUserStyles(path);
}

void penstyle_Exit() {
    if (gList)
        penstyle_ExitTo(FILE_GetFilePath(FOLDERID_ENVIRON, kPenStylesFile));
}

// Saving has to come before the reset, which frees the styles and invalidates pointers obtained
// from penstyle_List. A repeated call does nothing.
void penstyle_ExitTo(const std::string& path) {
    if (!gList)
        return;
    if (!path.empty())
        gList->SaveUserStyles(path);
    gList.reset();
}

PenStyleList* penstyle_List() {
    return gList.get();
}

// A null out merely asks whether the style exists. Otherwise the caller's pen is the starting
// point, so attributes the style does not set keep their values. Styles beyond 255 are refused
// because a pen cannot name them.
bool penstyle_Lookup(int index, LineFont* out) {
    const PenStyle* style = gList ? gList->Get(index) : nullptr;
    if (style == nullptr || index > kMostStyles)
        return false;
    if (out != nullptr) {
        LineFont pen = *out;
        penstyle_ApplyTo(pen, *style, index);
        *out = pen;
    }
    return true;
}

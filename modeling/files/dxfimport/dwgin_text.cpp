// The import's text converters: TEXT (and the attribute classes derived from
// it) and MTEXT as program texts, with the drawing's percent and formatting
// codes rewritten, placed by their justification or attachment.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/dxfimport/dwgin_annotation.h"
#include "platform/dwg/dxf_database.h"
#include "platform/dwg/dxf_text.h"

namespace {

constexpr uint8_t kUnderlined = 4;
constexpr uint8_t kTextKind = 2;
// Single-line text is rewritten from at most this many characters.
constexpr std::size_t kLongestText = 4095;
constexpr std::size_t kTextChars = 255;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 57.29577951308232;
// Heights beyond this are taken for damaged values.
constexpr double kLargestHeight = 1e6;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool Finite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

double Height(const dwg::Record& e) {
    const double h = e.Real(40);
    return std::isfinite(h) && h > 0.0 ? std::min(h, kLargestHeight) : 0.0;
}

// Moves the text's position by (dx, dy) in its own axes (turned by degrees).
void ShiftAlong(EntData* entity, double degrees, double dx, double dy) {
    if (dx == 0.0 && dy == 0.0)
        return;
    Pt3D p;
    entity->GetPts(&p, 0);
    const double r = degrees / kDegreesPerRadian;
    const double c = std::cos(r), s = std::sin(r);
    entity->SetPts(0, p.x + dx * c - dy * s, p.y + dx * s + dy * c, p.z);
}

double WidthOf(const EntData* entity) {
    const TextClass* text = text_Of(entity);
    if (text == nullptr)
        return 0.0;
    const double w = text->GetTextWidth();
    return std::isfinite(w) && w > 0.0 ? w : 0.0;
}

// The decoded text with its style byte, its height and its angle on a made
// text entity.
void StoreText(EntData* entity, const std::string& text, uint8_t style, double height, double degrees) {
    int32_t status = 0;
    entapi_SetTextStyle(&status, style, entity);
    // The entity's text field keeps 255 characters.
    if (TextClass* field = text_Of(entity); field != nullptr)
        field->SetText(text.substr(0, kTextChars));
    else
        ENT_SetText255(&status, text.c_str(), entity);
    if (height > 0.0)
        entapi_SetTextHeightD(&status, height, entity);
    if (std::isfinite(degrees))
        entapi_SetTextAngleD(&status, degrees, entity);
}

// Single-line text and attributes. A justified text (72 or 73 not 0) stands
// at its alignment point (11): left, centred or right of it by its width,
// and at its baseline, middle or top by its height; aligned and fitted text
// run from the first point.
// An attribute comes in with its insert; one met on its own is noted.
class TextConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        if (e.type == "ATTRIB") {
            if (!DWGIN_AttributeTaken(e))
                DWGIN_Skip(e, DWGIN_STR_STRAY_ATTRIBUTE, "an attribute outside an insert");
            return nullptr;
        }
        return Make(e, made);
    }

    static EntData* Make(const dwg::Record& e, EntListClass& made) {
        // An invisible attribute or definition shows nothing in the drawing.
        if (e.type != "TEXT" && (e.Int(70) & 1) != 0)
            return nullptr;
        const int64_t horizontal = e.Int(72), vertical = e.type == "TEXT" ? e.Int(73) : e.Int(74);
        const bool justified = (horizontal != 0 && horizontal != 3 && horizontal != 5) || vertical != 0;
        Pt3D at = DWGIN_Point(e, justified && e.Find(11) != nullptr ? 11 : 10);
        at = DWGIN_ToWorld(at, DWGIN_Normal(e));
        if (!Finite(at))
            return nullptr;
        int32_t status = 0;
        EntData* entity = nullptr;
        entapi_CreateText(&status, &at, &entity);
        if (entity == nullptr)
            return nullptr;
        DWGIN_FillText(e, made, entity);
        if (justified) {
            const double width = WidthOf(entity), height = Height(e);
            const double dx = horizontal == 1 || horizontal == 4 ? -width / 2
                              : horizontal == 2                  ? -width
                                                                 : 0.0;
            const double dy = horizontal == 4 || vertical == 2 ? -height / 2 : vertical == 3 ? -height : 0.0;
            ShiftAlong(entity, e.Real(50), dx, dy);
            entity->Update();
        }
        return entity;
    }
};

// Multi-line text: its 3 groups then its 1 group, one text in the stroke
// font. The drawing places it by its attachment point (71: 1 to 9, top,
// middle and bottom rows of left, centre and right), the program by the
// left end of the baseline: the text moves along its own axes by its width
// and its height.
class MTextConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        const Pt3D at = DWGIN_ToWorld(DWGIN_Point(e, 10), DWGIN_Normal(e));
        if (!Finite(at))
            return nullptr;
        std::string text;
        for (const dwg::Group& g : e.groups)
            if (g.code == 3 && text.size() <= 16 * kLongestText)
                text += g.text;
        text += e.Text(1);
        int32_t status = 0;
        EntData* entity = nullptr;
        entapi_CreateText(&status, &at, &entity);
        if (entity == nullptr)
            return nullptr;
        const uint8_t style = DWGIN_StripMTextFormat(text);
        const double height = Height(e);
        // The text direction (11) when given, else the rotation in degrees.
        double degrees = e.Real(50);
        if (e.Find(11) != nullptr) {
            const Pt3D d = DWGIN_Point(e, 11);
            if (std::isfinite(d.x) && std::isfinite(d.y) && (d.x != 0.0 || d.y != 0.0))
                degrees = std::atan2(d.y, d.x) * 180.0 / kPi;
        }
        StoreText(entity, text, style, height, degrees);
        if (TextClass* t = text_Of(entity))
            t->SetFontId(TEXT_STROKE_FONT);
        entity->SetSubType(kTextKind);
        int64_t attachment = e.Int(71, 1);
        if (attachment < 1 || attachment > 9)
            attachment = 1;
        const int64_t row = (attachment - 1) / 3, column = (attachment - 1) % 3;
        const double width = WidthOf(entity);
        ShiftAlong(entity, std::isfinite(degrees) ? degrees : 0.0, -0.5 * static_cast<double>(column) * width,
                   -0.5 * static_cast<double>(2 - row) * height);
        DWGIN_ApplyCommonProps(e, made, entity);
        entity->Update();
        return entity;
    }
};

}  // namespace

uint8_t DWGIN_PercentCodes(std::string& text) {
    uint8_t style = 0;
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] != '%' || text[i + 1] != '%')
            continue;
        const char x = text[i + 2];
        switch (x) {
            case '%':
                text.replace(i, 3, "%");
                break;
            case 'd':
            case 'D':
                text.replace(i, 3, 1, static_cast<char>(0xB0));
                break;
            case 'p':
            case 'P':
                text.replace(i, 3, 1, static_cast<char>(0xB1));
                break;
            case 'c':
            case 'C':
                text.replace(i, 3, 1, static_cast<char>(0xD8));
                break;
            case 'u':
            case 'U':
                text.erase(i, 3);
                style = kUnderlined;
                --i;
                break;
            default:
                // A character code of three digits; a code past 255, of the
                // terminating zero or cut short names no character and stays.
                if (IsDigit(x) && i + 4 < text.size() && IsDigit(text[i + 3]) && IsDigit(text[i + 4])) {
                    const int code = 100 * (x - '0') + 10 * (text[i + 3] - '0') + (text[i + 4] - '0');
                    if (code > 0 && code <= 255)
                        text.replace(i, 5, 1, static_cast<char>(code));
                }
                break;
        }
    }
    return style;
}

uint8_t DWGIN_TextControlCodes(std::string& text) {
    return DWGIN_PercentCodes(text);
}

uint8_t DWGIN_StripMTextFormat(std::string& text) {
    uint8_t style = DWGIN_PercentCodes(text);
    std::string out;
    out.reserve(text.size());
    // The end of a code's value: after its ";", else the end of the text.
    auto valueEnd = [&text](std::size_t from) {
        const std::size_t semicolon = text.find(';', from);
        return semicolon == std::string::npos ? text.size() : semicolon + 1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '}')
            continue;
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const char code = text[i + 1];
        switch (code) {
            // Codes with a value up to their ";": alignment, colours, font,
            // height, width, obliquing, tracking, paragraph settings.
            case 'A':
            case 'C':
            case 'c':
            case 'F':
            case 'f':
            case 'H':
            case 'p':
            case 'Q':
            case 'T':
            case 'W':
                i = valueEnd(i + 2) - 1;
                break;
            case 'S': {
                // A stacked fraction: its parts side by side.
                const std::size_t end = valueEnd(i + 2);
                for (std::size_t k = i + 2; k < end; ++k)
                    if (text[k] != ';')
                        out += text[k] == '^' || text[k] == '#' ? '/' : text[k];
                i = end - 1;
                break;
            }
            case 'L':
                style = kUnderlined;
                ++i;
                break;
            // Toggles of underline, overline and strike-through, and the column break.
            case 'l':
            case 'O':
            case 'o':
            case 'K':
            case 'k':
            case 'N':
                ++i;
                break;
            case 'P':
            case 'X':
                // The line break the text entity breaks at.
                out += "\\P";
                ++i;
                break;
            case '~':
                out += ' ';
                ++i;
                break;
            case 'U':
                // A Unicode character, "\U+" and four hexadecimal digits.
                if (i + 6 < text.size() + 0 && text[i + 2] == '+' &&
                    std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i + 3),
                                text.begin() + static_cast<std::ptrdiff_t>(i + 7),
                                [](char h) { return std::isxdigit(static_cast<unsigned char>(h)) != 0; })) {
                    const int mapped = dwg::CodePointToCp1252(
                        static_cast<uint32_t>(std::stoul(text.substr(i + 3, 4), nullptr, 16)));
                    out += mapped > 0 ? static_cast<char>(mapped) : '?';
                    i += 6;
                } else {
                    out += c;
                }
                break;
            case '\\':
            case '{':
            case '}':
                out += code;
                ++i;
                break;
            default:
                // Not a code the format defines: the backslash is a character.
                out += c;
                break;
        }
    }
    text.swap(out);
    return style;
}

void DWGIN_FillText(const dwg::Record& e, EntListClass& made, EntData* entity) {
    if (entity == nullptr)
        return;
    std::string text = e.Text(1);
    if (text.size() > kLongestText)
        text.resize(kLongestText);
    const uint8_t style = DWGIN_TextControlCodes(text);
    StoreText(entity, text, style, Height(e), e.Real(50));
    entity->SetSubType(kTextKind);
    DWGIN_ApplyCommonProps(e, made, entity);
    entity->Update();
}

EntData* DWGIN_AttributeToText(EntListClass& made, const dwg::Record& attribute, int,
                               const std::string& layer) {
    EntData* entity = TextConverter::Make(attribute, made);
    if (entity == nullptr)
        return nullptr;
    int32_t status = 0;
    entapi_SetLayerByName(&status, entity, layer.c_str(), 0);
    made.Append(entity);
    return entity;
}

const OdDbEntity_Dumper* DWGIN_TextConverter(DwgClass cls) {
    static const TextConverter text;
    static const MTextConverter mtext;
    switch (cls) {
        case DwgClass::Text:
        case DwgClass::AttributeDefinition:
            return &text;
        case DwgClass::MText:
            return &mtext;
        default:
            return nullptr;
    }
}

// The part reader's texts: the drawing's text codes, and TEXT, ATTDEF,
// ATTRIB and MTEXT as program texts in the stroke font.
#include <algorithm>
#include <cmath>
#include <string>

#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/dxfimport/dwgin_annotation.h"
#include "modeling/files/dxfpart/dxfin_context.h"
#include "platform/dwg/dxf_database.h"

namespace {

constexpr uint8_t kUnderlined = 4;
constexpr uint8_t kRotatedText = 2;
// The longest text a text entity keeps.
constexpr size_t kTextChars = 255;
// Heights beyond this are taken for damaged values.
constexpr double kLargestHeight = 1e6;

// The end of a code that runs to its ";" (the text's end when it has none).
size_t CodeEnd(const std::string& text, size_t from) {
    const size_t semicolon = text.find(';', from);
    return semicolon == std::string::npos ? text.size() : semicolon + 1;
}

// The formatting codes of multi-line text, removed whole; grouping braces go,
// escaped backslashes and braces stay as characters, a paragraph code stays
// the line break the text entity breaks at.
void StripFormatting(std::string& text, uint8_t& style) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '}')
            continue;
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const char code = text[i + 1];
        switch (code) {
            case 'A':
            case 'C':
            case 'c':
            case 'F':
            case 'f':
            case 'H':
            case 'Q':
            case 'T':
            case 'W':
                i = CodeEnd(text, i + 2) - 1;
                break;
            case 'S': {
                // A stacked fraction: its parts side by side.
                const size_t end = CodeEnd(text, i + 2);
                for (size_t k = i + 2; k < end; ++k)
                    if (text[k] != ';')
                        out += text[k] == '^' || text[k] == '#' ? '/' : text[k];
                i = end - 1;
                break;
            }
            case 'U':
            case 'L':
                style = kUnderlined;
                ++i;
                break;
            case 'l':
            case 'O':
            case 'o':
            case 'K':
            case 'k':
                ++i;
                break;
            case 'P':
                out += "\\P";
                ++i;
                break;
            case '\\':
            case '{':
            case '}':
                out += code;
                ++i;
                break;
            default:
                out += c;
                break;
        }
    }
    text.swap(out);
}

bool Finite(double v) {
    return std::isfinite(v);
}

// A text entity of the stroke font at the position, with the translated text
// and the height; null when none can be made.
EntData* MakeText(const Pt3D& position, std::string text, double height) {
    if (!Finite(position.x) || !Finite(position.y) || !Finite(position.z))
        return nullptr;
    int32_t status = 0;
    EntData* entity = nullptr;
    entapi_CreateText(&status, &position, &entity);
    if (entity == nullptr)
        return nullptr;
    if (text.size() > kTextChars)
        text.resize(kTextChars);
    const uint8_t style = DXFIN_TranslateTextCodes(text);
    entapi_SetTextStyle(&status, style, entity);
    ENT_SetText255(&status, text.c_str(), entity);
    if (Finite(height) && height > 0.0)
        entapi_SetTextHeightD(&status, std::min(height, kLargestHeight), entity);
    if (TextClass* made = text_Of(entity))
        made->SetFontId(TEXT_STROKE_FONT);
    return entity;
}

void Finish(EntData* entity, const dwg::Record& e, double degrees, const char* name) {
    int32_t status = 0;
    if (Finite(degrees))
        entapi_SetTextAngleD(&status, degrees, entity);
    if (name != nullptr && *name != '\0')
        entapi_SetName(&status, entity, name);
    entity->SetSubType(kRotatedText);
    DXFIN_FinishEntity(entity, e, false, true);
    entity->Update();
}

Pt3D InsertionPoint(const dwg::Record& e) {
    return Pt3D(e.Real(10), e.Real(20), e.Real(30));
}

void ConvertTextLike(const dwg::Record& e, const std::string& text, const char* name) {
    EntData* entity = MakeText(InsertionPoint(e), text, e.Real(40));
    if (entity != nullptr)
        Finish(entity, e, e.Real(50), name);
}

}  // namespace

uint8_t DXFIN_TranslateTextCodes(std::string& text) {
    uint8_t style = DWGIN_PercentCodes(text);
    StripFormatting(text, style);
    return style;
}

void DXFIN_ConvertText(const dwg::Record& e) {
    const std::string text = e.Text(1);
    if (!text.empty())
        ConvertTextLike(e, text, nullptr);
}

void DXFIN_ConvertAttDef(const dwg::Record& e) {
    if (e.Int(70) == 1)
        return;
    const std::string value = e.Text(1);
    ConvertTextLike(e, value.empty() ? e.Text(3) : value, e.Text(2).c_str());
}

void DXFIN_ConvertAttrib(const dwg::Record& e) {
    const std::string value = e.Text(1);
    if (e.Int(70) == 1 || value.empty())
        return;
    ConvertTextLike(e, value, e.Text(2).c_str());
}

void DXFIN_ConvertMText(const dwg::Record& e) {
    // The text runs through its 3 groups and ends with its 1 group.
    std::string text;
    for (const dwg::Group& g : e.groups)
        if (g.code == 3 && text.size() <= 4 * kTextChars)
            text += g.text;
    text += e.Text(1);
    // A leading formatting code of the whole text is dropped.
    static const std::string kRunningToSemicolon = "ACHQWTFfS";
    static const std::string kTwoCharacters = "LlOoP";
    if (text.size() >= 2 && text[0] == '\\') {
        if (kRunningToSemicolon.find(text[1]) != std::string::npos && text.find(';') != std::string::npos)
            text.erase(0, text.find(';') + 1);
        else if (kTwoCharacters.find(text[1]) != std::string::npos)
            text.erase(0, 2);
    }
    // The drawing places the text by its top, the program by its baseline.
    const double height = e.Real(40);
    Pt3D at = InsertionPoint(e);
    if (Finite(height) && height > 0.0)
        at.y -= std::min(height, kLargestHeight);
    EntData* entity = MakeText(at, text, height);
    if (entity == nullptr)
        return;
    --dxfin_Context()->counters[DXFK_MTEXT];
    Finish(entity, e, 0.0, nullptr);
}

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

bool Finite(double v) {
    return std::isfinite(v);
}

// A text entity of the stroke font at the position, with the decoded text
// (single-line text knows only the percent codes, multi-line text its
// formatting codes too) and the height; null when none can be made.
EntData* MakeText(const Pt3D& position, std::string text, double height, bool multiLine) {
    if (!Finite(position.x) || !Finite(position.y) || !Finite(position.z))
        return nullptr;
    int32_t status = 0;
    EntData* entity = nullptr;
    entapi_CreateText(&status, &position, &entity);
    if (entity == nullptr)
        return nullptr;
    const uint8_t style = multiLine ? DXFIN_TranslateTextCodes(text) : DWGIN_TextControlCodes(text);
    if (text.size() > kTextChars)
        text.resize(kTextChars);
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
    EntData* entity = MakeText(InsertionPoint(e), text, e.Real(40), false);
    if (entity != nullptr)
        Finish(entity, e, e.Real(50), name);
}

}  // namespace

uint8_t DXFIN_TranslateTextCodes(std::string& text) {
    return DWGIN_StripMTextFormat(text);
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
        if (g.code == 3 && text.size() <= 16 * kTextChars)
            text += g.text;
    text += e.Text(1);
    // The drawing places the text by its top, the program by its baseline.
    const double height = e.Real(40);
    Pt3D at = InsertionPoint(e);
    if (Finite(height) && height > 0.0)
        at.y -= std::min(height, kLargestHeight);
    EntData* entity = MakeText(at, text, height, true);
    if (entity == nullptr)
        return;
    --dxfin_Context()->counters[DXFK_MTEXT];
    Finish(entity, e, 0.0, nullptr);
}

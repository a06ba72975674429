// What the text drawing offers beside TextClass::Draw: the lines of a
// multi-line system-font text, the choice between the system font and the
// outlines, and the hook through which system-font texts reach the EPS writer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TextClass;
struct Color8;

// Draws the lines of the text with the port's font, line i at (x, y + i x d),
// d = pitch x 1.1 truncated.
void text_DrawLines(int pitch, int x, int y, const std::string& text);
// Whether the text is drawn with the system font (else from its outlines).
bool text_DrawsWithSystemFont(const TextClass& text);

// One call to the EPS writer: the font (name, pixel size, style) is handed
// first with an empty text, then a single-line text at its screen point with
// its colour.
struct TextEpsCall {
    std::string fontName;
    int16_t pixelSize = 0;
    uint8_t style = 0;
    std::string text;
    int16_t x = 0;
    int16_t y = 0;
    const Color8* color = nullptr;
};
using TextEpsWriter = std::function<void(const TextEpsCall&)>;
// Installs the EPS writer's hook (empty: none, the default while no vector
// output captures the drawing).
void text_SetEpsWriter(TextEpsWriter writer);

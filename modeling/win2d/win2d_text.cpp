// Text output: strings and numbers at a baseline, measuring, text boxes and
// the cache of inverting labels.
#include "modeling/win2d/win2d_text.h"

#include <QFontMetrics>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <list>
#include <unordered_map>
#include <vector>

#include "modeling/appstate/appstate.h"
#include "modeling/win2d/win2d_codepage_qt.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_raster_qt.h"
#include "modeling/win2d/win2d_services.h"

namespace R = win2d_raster;

namespace {

// The longest number text: numbers are formatted into 32 bytes.
constexpr int kNumberLimit = 31;

Win2dDC* Port() {
    Win2dDC* dc = win2d_GetCurrentDC();
    return dc != nullptr && dc->CanDraw() ? dc : nullptr;
}

QFontMetrics MetricsOf(Win2dDC& dc) {
    return dc.CanDraw() ? QFontMetrics(win2d_FontOf(dc), win2d_DCImage(dc)) : QFontMetrics(win2d_FontOf(dc));
}

std::string PadLeft(std::string text, int width) {
    width = std::min(width, kNumberLimit);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// ---- labels ----

struct Label {
    std::string key;  // text, then the bold flag
    int width = 0;
    int height = 0;
    int baselineOffset = 0;      // minus the ascent
    std::vector<uint8_t> glyph;  // width x height, 1 under the glyphs
};

struct LabelCache {
    std::list<Label> order;  // most recently used first
    std::unordered_map<std::string, std::list<Label>::iterator> index;
};

LabelCache& Labels() {
    static LabelCache cache;
    return cache;
}

Label MakeLabel(const std::string& key, const char* text, bool bold) {
    Label label;
    label.key = key;
    const QFont font = win2d_MakeFont(win2d_GetDefaultFontIndex(), 10, bold ? 1 : 0);
    const QFontMetrics metrics(font);
    const QString s = win2d_FromWindows1252(text);
    label.width = metrics.horizontalAdvance(s);
    label.height = metrics.height();
    label.baselineOffset = -metrics.ascent();
    if (label.width <= 0 || label.height <= 0)
        return label;
    QImage canvas(label.width, label.height, QImage::Format_ARGB32);
    canvas.fill(0xFFFFFFFFu);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(0, metrics.ascent()), s);
    }
    label.glyph.resize(static_cast<std::size_t>(label.width) * static_cast<std::size_t>(label.height));
    for (int y = 0; y < label.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(canvas.constScanLine(y));
        for (int x = 0; x < label.width; ++x)
            label.glyph[static_cast<std::size_t>(y * label.width + x)] = row[x] != 0xFFFFFFFFu ? 1 : 0;
    }
    return label;
}

const Label& FindOrMakeLabel(const char* text, bool bold) {
    LabelCache& cache = Labels();
    std::string key = text;
    key.push_back(bold ? '\1' : '\0');
    const auto it = cache.index.find(key);
    if (it != cache.index.end()) {
        cache.order.splice(cache.order.begin(), cache.order, it->second);
        return cache.order.front();
    }
    while (static_cast<int>(cache.order.size()) >= WIN2D_LABEL_CACHE_LIMIT) {
        cache.index.erase(cache.order.back().key);
        cache.order.pop_back();
    }
    cache.order.push_front(MakeLabel(key, text, bold));
    cache.index.emplace(std::move(key), cache.order.begin());
    return cache.order.front();
}

}  // namespace

void win2d_DrawText(int16_t x, int16_t y, const char* text) {
    Win2dDC* dc = Port();
    if (dc == nullptr || text == nullptr)
        return;
    R::Shown shown(dc);
    QPainter* p = R::TextPainter(*dc, win2d_FontOf(*dc), win2d_ToPixel(dc->textColor));
    if (p != nullptr)
        p->drawText(QPoint(x, y), win2d_FromWindows1252(text));
}

std::string win2d_FormatNumber(int32_t value, int width) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    return PadLeft(std::string(digits, ec == std::errc() ? end : digits), width);
}

std::string win2d_FormatReal(double value, int width, int precision) {
    precision = std::clamp(precision, 0, kNumberLimit);
    char buffer[kNumberLimit + 1];
    auto result = std::to_chars(buffer, buffer + kNumberLimit, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc())
        result =
            std::to_chars(buffer, buffer + kNumberLimit, value, std::chars_format::scientific, precision);
    if (result.ec != std::errc())
        return std::string();
    return PadLeft(std::string(buffer, result.ptr), width);
}

void win2d_DrawNumber(int16_t x, int16_t y, int32_t value, int16_t width) {
    win2d_DrawText(x, y, win2d_FormatNumber(value, width).c_str());
}

void win2d_DrawReal(int16_t x, int16_t y, double value, int16_t width, int16_t precision) {
    const std::string text = win2d_FormatReal(value, width, precision);
    if (!text.empty())
        win2d_DrawText(x, y, text.c_str());
}

int16_t win2d_TextWidth(const char* text, int16_t* height) {
    Win2dDC* dc = win2d_GetCurrentDC();
    if (dc == nullptr)
        return 0;
    const QFontMetrics metrics = MetricsOf(*dc);
    if (height != nullptr)
        *height = static_cast<int16_t>(metrics.height());
    return static_cast<int16_t>(text != nullptr ? metrics.horizontalAdvance(win2d_FromWindows1252(text)) : 0);
}

int16_t win2d_TextWidthStyled(TextFontSpec font, const char* text, int16_t* height) {
    if (win2d_GetCurrentDC() == nullptr)
        return 0;
    win2d_SetFont(font.GetFontId(), font.GetPixelSize(), font.GetStyle());
    return win2d_TextWidth(text, height);
}

void win2d_UseGlobalFont() {
    if (app_State() == nullptr)
        return;
    const TextFontSpec& font = app_State()->DefaultTextFont;
    win2d_SetFont(font.GetFontId(), font.GetPixelSize(), font.GetStyle());
}

int16_t win2d_DrawTextBox(int16_t n, TextFontSpec font, int16_t alignment, int16_t left, int16_t top,
                          int16_t right, int16_t bottom, const char* text) {
    Win2dServices& services = win2d_Services();
    if ((app_State() == nullptr || app_State()->Printing == 0) && services.IsValidWindow(n)) {
        if (Win2dDC* window = services.WindowDC(n))
            win2d_SetCurrentDC(window);
    }
    win2d_SetFont(font.GetFontId(), font.GetPixelSize(), font.GetStyle());
    Win2dDC* dc = Port();
    if (dc == nullptr || text == nullptr)
        return 1;
    R::Shown shown(dc);
    R::Painter p(*dc, R2_COPYPEN);
    if (!p.Active())
        return 1;
    const int align = alignment == 1 ? Qt::AlignHCenter : alignment == 2 ? Qt::AlignRight : Qt::AlignLeft;
    p->setFont(win2d_FontOf(*dc));
    p->setPen(QColor::fromRgb(win2d_ToPixel(dc->textColor)));
    p->drawText(QRect(left, top, right - left, bottom - top), Qt::TextWordWrap | Qt::AlignTop | align,
                win2d_FromWindows1252(text));
    return 1;
}

void win2d_DrawLabel(int16_t x, int16_t y, const char* text, int16_t bold) {
    Win2dDC* dc = Port();
    if (dc == nullptr || text == nullptr)
        return;
    R::Shown shown(dc);
    const Label& label = FindOrMakeLabel(text, bold != 0);
    // An empty text has a label without glyph rows: nothing to draw.
    if (label.width <= 0 || label.glyph.size() < static_cast<std::size_t>(label.width) * label.height)
        return;
    const int top = y + label.baselineOffset;
    for (int j = 0; j < label.height; ++j) {
        const int py = top + j;
        if (py < 0 || py >= dc->Height())
            continue;
        uint32_t* row = dc->Row(py);
        const uint8_t* glyph = &label.glyph[static_cast<std::size_t>(j * label.width)];
        for (int i = 0; i < label.width; ++i) {
            const int px = x + i;
            if (glyph[i] != 0 && px >= 0 && px < dc->Width())
                row[px] ^= 0x00FFFFFFu;
        }
    }
}

void win2d_FreeLabels() {
    Labels().index.clear();
    Labels().order.clear();
}

int win2d_LabelCount() {
    return static_cast<int>(Labels().order.size());
}

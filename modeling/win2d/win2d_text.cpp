// Text output: strings and numbers at a baseline, measuring, text boxes and
// the cache of inverting labels.
#include "modeling/win2d/win2d_text.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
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

// ---- cached glyphs ----

// One row of a glyph's pixels, relative to the pen's point on the baseline:
// row dy, columns x0 <= x < x1.
struct GlyphRun {
    int16_t dy;
    int16_t x0;
    int16_t x1;
};

struct CachedGlyph {
    bool made = false;
    int advance = 0;
    int right = 0;  // the column right of its rightmost pixel
    std::vector<GlyphRun> runs;
};

// The glyphs of one font, made as they are first asked for; the kerning of
// each pair of characters likewise (kNoKerning until measured).
struct GlyphFont {
    static constexpr int8_t kNoKerning = INT8_MIN;
    explicit GlyphFont(const QFont& f) : font(f), metrics(f), kerning(256 * 256, kNoKerning) {
        ascent = metrics.ascent();
        descent = metrics.descent();
        height = metrics.height();
    }
    QFont font;
    QFontMetrics metrics;
    int ascent = 0;
    int descent = 0;
    int height = 0;
    CachedGlyph glyphs[256];
    std::vector<int8_t> kerning;

    const CachedGlyph& Glyph(unsigned char code) {
        CachedGlyph& g = glyphs[code];
        if (!g.made)
            Make(code, g);
        return g;
    }
    int Kerning(unsigned char a, unsigned char b) {
        int8_t& k = kerning[static_cast<size_t>(a) * 256 + b];
        if (k == kNoKerning) {
            const char pair[3] = {static_cast<char>(a), static_cast<char>(b), 0};
            const int both = metrics.horizontalAdvance(win2d_FromWindows1252(pair));
            k = static_cast<int8_t>(std::clamp(both - Glyph(a).advance - Glyph(b).advance, -127, 127));
        }
        return k;
    }
    // The width of the first count characters.
    int Width(const unsigned char* text, size_t count) {
        int w = 0;
        for (size_t i = 0; i < count; ++i) {
            w += Glyph(text[i]).advance;
            if (i + 1 < count)
                w += Kerning(text[i], text[i + 1]);
        }
        return w;
    }

  private:
    // Renders the character once, as the text painter draws it (no
    // antialiasing), and keeps its set pixels as runs.
    void Make(unsigned char code, CachedGlyph& g) {
        g.made = true;
        const char one[2] = {static_cast<char>(code), 0};
        const QString character = win2d_FromWindows1252(one);
        g.advance = metrics.horizontalAdvance(character);
        if (code < 32)
            return;
        const QRect box = metrics.boundingRect(character);
        const int left = std::min(box.left(), 0) - 2;
        const int right = std::max(box.right() + 1, g.advance) + 2;
        const int top = std::min(box.top(), -ascent) - 2;
        const int bottom = std::max(box.bottom() + 1, descent) + 2;
        QImage canvas(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(0);
        {
            QPainter p(&canvas);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing, false);
            p.setFont(font);
            p.setPen(QColor(255, 255, 255));
            p.drawText(QPoint(-left, -top), character);
        }
        for (int row = 0; row < canvas.height(); ++row) {
            const auto* pixels = reinterpret_cast<const uint32_t*>(canvas.constScanLine(row));
            int col = 0;
            while (col < canvas.width()) {
                if ((pixels[col] >> 24) == 0) {
                    ++col;
                    continue;
                }
                const int start = col;
                while (col < canvas.width() && (pixels[col] >> 24) != 0)
                    ++col;
                g.runs.push_back(GlyphRun{static_cast<int16_t>(row + top), static_cast<int16_t>(start + left),
                                          static_cast<int16_t>(col + left)});
                g.right = std::max(g.right, col + left);
            }
        }
    }
};

constexpr size_t kCachedFontLimit = 16;

std::vector<std::unique_ptr<GlyphFont>>& GlyphFonts() {
    static auto* fonts = new std::vector<std::unique_ptr<GlyphFont>>;
    return *fonts;
}

// The cached glyphs of the port's font; the font asked for last comes first.
GlyphFont& GlyphsOf(const Win2dDC& dc) {
    const QFont font = win2d_FontOf(dc);
    auto& fonts = GlyphFonts();
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (fonts[i]->font == font) {
            if (i != 0)
                std::rotate(fonts.begin(), fonts.begin() + static_cast<std::ptrdiff_t>(i),
                            fonts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return *fonts.front();
        }
    }
    if (fonts.size() >= kCachedFontLimit)
        fonts.pop_back();
    fonts.insert(fonts.begin(), std::make_unique<GlyphFont>(font));
    return *fonts.front();
}

// The rows of a context's image, found once for a run of spans.
struct Rows {
    explicit Rows(Win2dDC& dc) {
        dc.Row(0);  // 32-bit pixels, not shared
        QImage& image = *win2d_DCImage(dc);
        bits = image.bits();
        stride = image.bytesPerLine();
        width = image.width();
        height = image.height();
    }
    void Fill(int y, int x0, int x1, uint32_t pixel) const {
        if (y < 0 || y >= height)
            return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width);
        if (x0 >= x1)
            return;
        auto* row = reinterpret_cast<uint32_t*>(bits + static_cast<qsizetype>(y) * stride);
        std::fill(row + x0, row + x1, pixel);
    }
    // Rows y0 <= y < y1 of the columns: the first row filled, the others
    // copied from it.
    void FillBlock(int y0, int y1, int x0, int x1, uint32_t pixel) const {
        y0 = std::max(y0, 0);
        y1 = std::min(y1, height);
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width);
        if (y0 >= y1 || x0 >= x1)
            return;
        Fill(y0, x0, x1, pixel);
        const uchar* first = bits + static_cast<qsizetype>(y0) * stride + 4 * static_cast<qsizetype>(x0);
        const size_t bytes = 4 * static_cast<size_t>(x1 - x0);
        for (int y = y0 + 1; y < y1; ++y)
            std::memcpy(bits + static_cast<qsizetype>(y) * stride + 4 * static_cast<qsizetype>(x0), first,
                        bytes);
    }
    uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
};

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

int16_t win2d_DrawCachedText(int16_t x, int16_t y, const char* text, std::size_t from) {
    Win2dDC* dc = Port();
    if (dc == nullptr || text == nullptr)
        return 0;
    GlyphFont& glyphs = GlyphsOf(*dc);
    const auto* chars = reinterpret_cast<const unsigned char*>(text);
    const size_t count = std::strlen(text);
    from = std::min(from, count);
    // The pen's place before each character, and after the last.
    std::vector<int> at(count + 1);
    at[0] = x;
    for (size_t i = 0; i < count; ++i)
        at[i + 1] = at[i] + glyphs.Glyph(chars[i]).advance +
                    (i + 1 < count ? glyphs.Kerning(chars[i], chars[i + 1]) : 0);
    // What changed starts at the new characters' place, or where the
    // character before them ended while it was the last one (a kerned pair
    // moves the new one left or leaves a gap that the cells fill).
    int changed = at[from];
    if (from > 0)
        changed = std::min(changed, at[from - 1] + glyphs.Glyph(chars[from - 1]).advance);
    const uint32_t ink = win2d_ToPixel(dc->textColor);
    const uint32_t paper = win2d_ToPixel(dc->bkColor);
    const Rows rows(*dc);
    int left = changed, right = at[count], top = y - glyphs.ascent, bottom = y + glyphs.descent;
    auto drawGlyph = [&](size_t i) {
        const int pen = at[i];
        for (const GlyphRun& run : glyphs.Glyph(chars[i]).runs) {
            rows.Fill(y + run.dy, pen + run.x0, pen + run.x1, ink);
            left = std::min(left, pen + run.x0);
            right = std::max(right, pen + run.x1);
            top = std::min(top, y + run.dy);
            bottom = std::max(bottom, y + run.dy + 1);
        }
    };
    if (dc->bkMode == BK_OPAQUE) {
        // The cells first, then the glyphs, as when the whole text is drawn:
        // the earlier glyphs that reach into the filled cells are drawn again.
        rows.FillBlock(y - glyphs.ascent, y + glyphs.descent, changed, at[count], paper);
        for (size_t i = 0; i < from; ++i)
            if (at[i] + glyphs.Glyph(chars[i]).right > changed)
                drawGlyph(i);
    }
    for (size_t i = from; i < count; ++i)
        drawGlyph(i);
    if (right > left)
        dc->Changed(RECT{left, top, right, bottom});
    return static_cast<int16_t>(at[count] - x);
}

int16_t win2d_CachedTextWidth(const char* text, std::size_t count, int16_t* height) {
    Win2dDC* dc = win2d_GetCurrentDC();
    if (dc == nullptr)
        return 0;
    GlyphFont& glyphs = GlyphsOf(*dc);
    if (height != nullptr)
        *height = static_cast<int16_t>(glyphs.height);
    if (text == nullptr)
        return 0;
    count = std::min(count, std::strlen(text));
    return static_cast<int16_t>(glyphs.Width(reinterpret_cast<const unsigned char*>(text), count));
}

int win2d_CachedFontCount() {
    return static_cast<int>(GlyphFonts().size());
}

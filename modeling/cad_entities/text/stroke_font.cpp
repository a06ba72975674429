// Reading and keeping the stroke font's glyphs (see stroke_font.h).
#include "modeling/cad_entities/text/stroke_font.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"

namespace {

constexpr float kGlyphScale = 120.0f;

std::array<std::unique_ptr<StrokeGlyph>, 256>& Table() {
    static std::array<std::unique_ptr<StrokeGlyph>, 256> table;
    return table;
}

// Reads numbers and lines from the file, whitespace and line ends alike
// separating the numbers.
class Reader {
  public:
    explicit Reader(std::FILE* f) : f_(f) {}
    // The next line (without its end); false at the end of the file.
    bool Line(std::string* out) {
        out->clear();
        int c = 0;
        bool any = false;
        while ((c = std::fgetc(f_)) != EOF) {
            any = true;
            if (c == '\n')
                break;
            if (c != '\r')
                *out += static_cast<char>(c);
        }
        return any;
    }
    bool Number(float* out) { return std::fscanf(f_, "%f", out) == 1; }
    // Skips what is left of the line.
    void EndOfLine() {
        int c = 0;
        while ((c = std::fgetc(f_)) != EOF && c != '\n') {
        }
    }

  private:
    std::FILE* f_;
};

bool Parse(const std::string& line, long* a, float* b) {
    char* end = nullptr;
    *a = std::strtol(line.c_str(), &end, 10);
    if (end == line.c_str())
        return false;
    if (b == nullptr)
        return true;
    char* rest = nullptr;
    *b = std::strtof(end, &rest);
    return rest != end;
}

bool Parse2(const std::string& line, long* a, long* b) {
    char* end = nullptr;
    *a = std::strtol(line.c_str(), &end, 10);
    if (end == line.c_str())
        return false;
    char* rest = nullptr;
    *b = std::strtol(end, &rest, 10);
    return rest != end;
}

// One glyph from its stroke lines; false when the file ends or a count is out
// of range, which ends the reading.
bool ReadStrokes(Reader& in, float width, StrokeGlyph* glyph) {
    std::string line;
    long strokes = 0;
    if (!in.Line(&line) || !Parse(line, &strokes, nullptr) || strokes < 0 || strokes > PLOTTER_MAX_STROKES)
        return false;
    glyph->width = width;
    glyph->strokes.resize(static_cast<std::size_t>(strokes));
    for (StrokePath& stroke : glyph->strokes) {
        long n = 0, kind = 0;
        if (!in.Line(&line) || !Parse2(line, &n, &kind) || n < 0 || n > PLOTTER_MAX_POINTS)
            return false;
        stroke.points.resize(static_cast<std::size_t>(n), DPt3D(0, 0, width));
        stroke.pens.assign(static_cast<std::size_t>(n), 0);
        for (long i = 0; i < n; ++i) {
            if (kind == 1)
                stroke.pens[static_cast<std::size_t>(i)] = 1;
            else if (kind == 2)
                stroke.pens[static_cast<std::size_t>(i)] = i % 2 == 0 ? 1 : 0;
            float x = 0, y = 0;
            if (!in.Number(&x) || !in.Number(&y))
                return false;
            stroke.points[static_cast<std::size_t>(i)] = DPt3D(kGlyphScale * x, kGlyphScale * y, width);
        }
        in.EndOfLine();
    }
    return true;
}

}  // namespace

void plotter_FreeGlyphs() {
    for (auto& slot : Table())
        slot.reset();
}

const StrokeGlyph* plotter_Glyph(unsigned char code) {
    return Table()[code].get();
}

void plotter_LoadGlyphs() {
    plotter_LoadGlyphsFrom(FILE_ResolveFile(FOLDERID_ENVIRON, "plotter.txt", false, false));
}

namespace {

std::vector<std::string>& Supplements() {
    static std::vector<std::string> files;
    return files;
}

// Reads the glyphs of one file into the table; the number read, -1 when the
// file does not open.
int ReadGlyphFile(const std::string& path) {
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return -1;
    int count = 0;
    Reader in(f);
    std::string line;
    while (in.Line(&line)) {
        if ((!line.empty() && line[0] == '#') || (line.size() > 1 && line[1] == '#'))
            continue;
        long code = 0;
        float width = 0.0f;
        if (!Parse(line, &code, &width))
            continue;  // a blank line between glyphs
        if (code < 0 || code > 255)
            break;
        auto glyph = std::make_unique<StrokeGlyph>();
        if (!ReadStrokes(in, width, glyph.get()))
            break;
        Table()[static_cast<std::size_t>(code)] = std::move(glyph);
        ++count;
    }
    std::fclose(f);
    return count;
}

}  // namespace

void plotter_LoadGlyphsFrom(const std::string& path) {
    plotter_FreeGlyphs();
    if (ReadGlyphFile(path) < 0) {
        Table()[32] = std::make_unique<StrokeGlyph>();
        return;
    }
    for (const std::string& extra : Supplements())
        ReadGlyphFile(extra);
}

int plotter_AddGlyphFile(const std::string& path) {
    const int count = ReadGlyphFile(path);
    if (count >= 0 && std::find(Supplements().begin(), Supplements().end(), path) == Supplements().end())
        Supplements().push_back(path);
    return count;
}

void plotter_ForgetGlyphFiles() {
    Supplements().clear();
}

// Glyph outlines through fontconfig (which file draws a family in a style) and
// FreeType (the outline of a character in that file).
#include "modeling/win2d/win2d_glyphs.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "modeling/win2d/win2d_codepage_qt.h"
#include "modeling/win2d/win2d_fonts.h"

namespace {

constexpr int kOutlinePixels = 120;

// The FreeType library and the faces opened so far, by family and style; closed at exit.
class FaceCache {
  public:
    ~FaceCache() {
        for (auto& [key, face] : faces_)
            if (face != nullptr)
                FT_Done_Face(face);
        if (library_ != nullptr)
            FT_Done_FreeType(library_);
    }

    // The face of the family in the style (bold 1, italic 2), at 120 pixels; null
    // when no scalable font file can be found or opened.
    FT_Face Face(const std::string& family, uint8_t style) {
        if (library_ == nullptr && FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return nullptr;
        }
        const std::string key = family + '\n' + static_cast<char>('0' + (style & 3));
        const auto it = faces_.find(key);
        if (it != faces_.end())
            return it->second;
        FT_Face face = Open(family, style);
        faces_.emplace(key, face);
        return face;
    }

  private:
    FT_Face Open(const std::string& family, uint8_t style) {
        FcPattern* pattern = FcPatternCreate();
        if (pattern == nullptr)
            return nullptr;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, (style & 1) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, (style & 2) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (match == nullptr)
            return nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        FT_Face face = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            if (FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &face) != 0)
                face = nullptr;
        }
        FcPatternDestroy(match);
        if (face != nullptr && (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, kOutlinePixels) != 0)) {
            FT_Done_Face(face);
            face = nullptr;
        }
        return face;
    }

    FT_Library library_ = nullptr;
    std::map<std::string, FT_Face> faces_;
};

FaceCache& Faces() {
    static FaceCache cache;
    return cache;
}

// Rounds a 26.6 coordinate to whole pixels, halves up.
int Rounded(FT_Pos v) {
    return static_cast<int>((v + 32) >> 6);
}
// The whole-pixel part of a 26.6 coordinate.
int Floored(FT_Pos v) {
    return static_cast<int>(v >> 6);
}

// Turns FreeType's contours into the decoded form: for each contour the points
// after its first on-curve point, wrapping round, then that point closing it.
void Decode(const FT_Outline& outline, GlyphOutline* out) {
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        const int n = last - first + 1;
        if (n <= 0) {
            first = last + 1;
            continue;
        }
        int start = -1;
        for (int i = first; i <= last && start < 0; ++i)
            if (FT_CURVE_TAG(outline.tags[i]) == FT_CURVE_TAG_ON)
                start = i;
        for (int k = 1; k < n + (start < 0 ? 1 : 0); ++k) {
            const int i = start < 0 ? first + (k - 1) : first + (start - first + k) % n;
            out->points.push_back({Rounded(outline.points[i].x), Rounded(outline.points[i].y)});
            out->onCurve.push_back(FT_CURVE_TAG(outline.tags[i]) == FT_CURVE_TAG_ON ? 1 : 0);
        }
        // The closing point: the first on-curve point, or, for a contour of
        // control points only, the on-curve midpoint between its last and first.
        FT_Vector closing = start >= 0 ? outline.points[start] : outline.points[first];
        if (start < 0) {
            closing.x = (outline.points[last].x + outline.points[first].x) / 2;
            closing.y = (outline.points[last].y + outline.points[first].y) / 2;
        }
        out->points.push_back({Floored(closing.x), Floored(closing.y)});
        out->onCurve.push_back(1);
        out->contourSizes.push_back(start < 0 ? n + 1 : n);
        first = last + 1;
    }
}

// A character's decoded outline and its advance, as FreeType gave them.
struct DecodedGlyph {
    GlyphOutline outline;
    FT_Pos advance = 0;
};

// The decoded glyphs of each open face by glyph index, filled as characters
// are asked for. A face keeps its one pixel size while it is open, so its
// outlines never change; loading and hinting a glyph again for every text
// that uses it was most of the cost of a text's outlines.
const DecodedGlyph* GlyphOf(FT_Face face, FT_UInt glyph) {
    static std::map<FT_Face, std::unordered_map<FT_UInt, DecodedGlyph>> decoded;
    std::unordered_map<FT_UInt, DecodedGlyph>& glyphs = decoded[face];
    if (const auto it = glyphs.find(glyph); it != glyphs.end())
        return &it->second;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return nullptr;
    DecodedGlyph made;
    Decode(face->glyph->outline, &made.outline);
    made.advance = face->glyph->advance.x;
    return &glyphs.emplace(glyph, std::move(made)).first->second;
}

}  // namespace

void text_BuildContours(const GlyphOutline& outline, GlyphSlot& slot, unsigned char code, float xOffset,
                        float yOffset) {
    const int count = static_cast<int>(outline.contourSizes.size());
    if (slot.Capacity() < count)
        slot.contours.assign(static_cast<std::size_t>(count), GlyphContour());
    else
        for (GlyphContour& c : slot.contours)
            c = GlyphContour();

    std::size_t next = 0;
    // Twice the signed area of each contour's polygon (control points taken as
    // corners): its sign is the contour's turning sense.
    std::vector<double> area(static_cast<std::size_t>(count), 0.0);
    int largest = -1;
    for (int i = 0; i < count; ++i) {
        GlyphContour& contour = slot.contours[static_cast<std::size_t>(i)];
        const int n = outline.contourSizes[static_cast<std::size_t>(i)];
        contour.points.reserve(static_cast<std::size_t>(std::max(n, 0)));
        contour.onCurve.reserve(static_cast<std::size_t>(std::max(n, 0)));
        for (int k = 0; k < n && next < outline.points.size(); ++k, ++next) {
            const GlyphOutline::Point& p = outline.points[next];
            contour.points.emplace_back(static_cast<float>(p.x) + xOffset, static_cast<float>(p.y) + yOffset,
                                        0.0f);
            contour.onCurve.push_back(outline.onCurve[next]);
        }
        contour.count = static_cast<int>(contour.points.size());
        double a = 0.0;
        for (int k = 0; k < contour.count; ++k) {
            const DPt3D& p = contour.points[static_cast<std::size_t>(k)];
            const DPt3D& q = contour.points[static_cast<std::size_t>((k + 1) % contour.count)];
            a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        }
        area[static_cast<std::size_t>(i)] = a;
        if (largest < 0 || std::fabs(a) > std::fabs(area[static_cast<std::size_t>(largest)]))
            largest = i;
    }

    // The largest contour of a character always bounds filled area, so its
    // sense is the font's sense of an outer boundary (clockwise in TrueType
    // files, counter-clockwise in PostScript ones); a contour turning the other
    // way is a hole. Judging by sense rather than by position keeps the dots of
    // accented capitals, of "i", ":" and "\xF7" filled wherever they stand.
    const double outerSense = largest >= 0 && area[static_cast<std::size_t>(largest)] < 0.0 ? -1.0 : 1.0;
    for (int i = 0; i < slot.Capacity(); ++i) {
        GlyphContour& contour = slot.contours[static_cast<std::size_t>(i)];
        contour.hole = i < count && area[static_cast<std::size_t>(i)] * outerSense < 0.0 ? 1 : 0;
    }
    (void)code;
    if (largest > 0)
        std::swap(slot.contours[0], slot.contours[static_cast<std::size_t>(largest)]);
}

bool text_GetOutlines(const char* text, TextFontSpec font, GlyphSlot* slotTable, int slotIndex) {
    if (text == nullptr || slotTable == nullptr || slotIndex < -1)
        return false;
    const uint8_t style = font.GetStyle();
    win2d_SetFont(font.GetFontId(), kOutlinePixels, style);
    const std::string family = font_FamilyOf(font_Table().GetItem(font.GetFontId()).name);
    FT_Face face = Faces().Face(family, style);
    if (face == nullptr)
        return false;

    const QString unicode = win2d_FromWindows1252(text);
    float xOffset = 0.0f;
    for (int i = 0; i < unicode.size(); ++i) {
        const DecodedGlyph* glyph = GlyphOf(face, FT_Get_Char_Index(face, unicode[i].unicode()));
        if (glyph == nullptr)
            return false;
        GlyphSlot& slot = slotTable[slotIndex == -1 ? i : slotIndex];
        text_BuildContours(glyph->outline, slot, static_cast<unsigned char>(text[i]), xOffset, 0.0f);
        xOffset += static_cast<float>(Rounded(glyph->advance));
    }
    return true;
}

// Legacy files for the tests, written by the stream itself: a document body
// of the given file version with its levels, each level's records written by
// a callback, and the sections the stream keeps (layers, views).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modeling/files/legacy/legacy_reader.h"
#include "modeling/files/legacy/legacy_records.h"
#include "modeling/files/legacy/legacy_stream.h"

namespace torvex::test {

struct LegacyLevel {
    std::string name;
    int32_t objects = 0;  // the count written before the records
    std::function<void(LegacyStream&)> records;
    // When set, the level carries a named-record block written by it.
    std::function<void(LegacyStream&)> endBlock = {};
};

class LegacyWriter {
  public:
    explicit LegacyWriter(int16_t fileVersion = 14) {
        LegacyStream_Open(&stream_, "/nonexistent/unused.trk", LEGACY_MODE_WRITE);
        LegacyStream_SetClassVersion(*stream_, LEGACY_CLASS_FILE, fileVersion);
    }
    LegacyStream& stream() { return *stream_; }

    // The body: name, owner records, the fixed integers, one empty opaque
    // block, no entries, the levels (each with its world plane) and no sheets.
    // sheets, when given, writes the sheet count and the sheets.
    void Body(const std::vector<LegacyLevel>& levels, const std::vector<LegacyViewEntry>& bodyViews = {},
              const std::function<void(LegacyStream&)>& sheets = {}) {
        LegacyStream& s = *stream_;
        const int16_t V = Legacy_FileVersion(s);
        std::string name = "/tmp/fixture.trk";
        Legacy_ReadName(&name, s);
        if (V >= 14) {
            for (int i = 0; i < 2; ++i) {
                LegacyStream_BeginRecord(s, LEGACY_CLASS_OWNER);
                LegacyStream_EndRecord(s, true);
            }
        }
        int32_t fixed[4] = {5, 45, 640, 480};
        int32_t zero = 0;
        int32_t one = 1;
        if (V >= 4)
            LegacyStream_Fields(s, "llll", {fixed[0], fixed[1], fixed[2], fixed[3]});
        if (V >= 5) {
            if (V >= 15)
                LegacyStream_Fields(s, "i", {one});
            LegacyStream_Fields(s, "i", {zero});
        }
        if (V >= 1)
            LegacyStream_Fields(s, "i", {zero});
        if (V == 8) {
            int32_t count = static_cast<int32_t>(bodyViews.size());
            LegacyStream_Fields(s, "i", {count});
            for (LegacyViewEntry view : bodyViews) {
                Legacy_ReadName(&view.name, s);
                LegacyStream_Fields(s, "i 3d 3d 3d", {view.value, view.target, view.eye, view.up});
            }
        }
        if (V >= 13)
            LegacyStream_Fields(s, "l", {zero});
        int32_t count = static_cast<int32_t>(levels.size());
        LegacyStream_Fields(s, "i", {count});
        for (const LegacyLevel& level : levels) {
            std::string levelName = level.name;
            Legacy_ReadName(&levelName, s);
            if (V >= 6 && level.endBlock) {
                LegacyStream_Fields(s, "i", {one});
                level.endBlock(s);
            } else if (V >= 6) {
                LegacyStream_Fields(s, "i", {zero});
            }
            if (V >= 10) {
                LegacyStream_Fields(s, "ii", {one, zero});
                LegacyStream_BeginRecord(s, LEGACY_CLASS_WPLANE);
                std::string world = "World";
                Legacy_ReadName(&world, s);
                int16_t four = 4;
                double plane[4] = {0, 0, 1, 0};
                Pt3D origin;
                Pt3D up(0, 1, 0);
                LegacyStream_Fields(s, "s 4d 3d 3d", {four, plane, origin, up});
                LegacyStream_EndRecord(s, true);
            }
            int32_t objects = level.objects;
            LegacyStream_Fields(s, "l", {objects});
            if (level.records)
                level.records(s);
        }
        if (sheets)
            sheets(s);
        else
            LegacyStream_Fields(s, "i", {zero});
    }

    std::vector<uint8_t> Finish() {
        LegacyStream_Finish(*stream_);
        return stream_->out;
    }

  private:
    std::unique_ptr<LegacyStream> stream_;
};

template <typename Rec, typename Layout>
void WriteRecord(LegacyStream& s, int16_t classNumber, Rec rec, Layout layout) {
    LegacyStream_BeginRecord(s, classNumber);
    layout(s, rec);
    LegacyStream_EndRecord(s, true);
}

inline void WriteLine(LegacyStream& s, const Pt3D& a, const Pt3D& b, LegacyHeaderRec header = {}) {
    LegacyLineRec line;
    line.header = header;
    line.start = a;
    line.end = b;
    WriteRecord(s, LEGACY_CLASS_LINE, line, LegacyRec_LineFields);
}

// A style reference followed at once by its style record: a text style of
// the height and font, or (height < 0) a paragraph style of the alignment.
inline void WriteStyleRef(LegacyStream& s, double height, int16_t align = 0,
                          const std::string& font = "Arial", int16_t styleWord = 0) {
    int32_t zero = 0;
    LegacyStream_Fields(s, "l", {zero});
    LegacyStream_BeginRecord(s, LEGACY_CLASS_STYLE);
    LegacyStream_ClassVersion(s, LEGACY_CLASS_STYLE, 4);
    const bool text = height >= 0.0;
    int16_t kind = text ? 0 : 2;
    std::string name = text ? "Body" : "Para";
    int32_t nameLength = static_cast<int32_t>(name.size());
    LegacyStream_Fields(s, "siC", {kind, nameLength, LegacyField(name, 256)});
    if (text) {
        float h = static_cast<float>(height);
        float second = 0.0f;
        int16_t other = 0;
        std::string fontName = font;
        int16_t length = static_cast<int16_t>(fontName.size());
        uint8_t raw = 0;
        LegacyStream_Fields(
            s, "ffsssCc",
            {h, second, styleWord, other, length, LegacyField(fontName, 256), LegacyField(&raw, 1)});
    } else {
        double reals[5] = {};
        LegacyStream_Fields(s, "sxxxxx", {align, reals[0], reals[1], reals[2], reals[3], reals[4]});
    }
    LegacyStream_EndRecord(s, true);
}

struct LegacyParagraph {
    std::string text;
    double height = -1.0;  // of the first run's style; < 0 no runs
    int16_t align = 0;
};

// A text record: the placement's axes and origin as the matrix columns, the
// box width and the paragraphs.
inline void WriteTextFields(LegacyStream& s, const Pt3D& X, const Pt3D& Y, const Pt3D& origin, double width,
                            const std::vector<LegacyParagraph>& paragraphs, int32_t countWritten = -1,
                            LegacyHeaderRec header = {}) {
    LegacyStream_ClassVersion(s, LEGACY_CLASS_TEXT, 1);
    LegacyRec_HeaderFields(s, header);
    const Pt3D Z = X ^ Y;
    double m[16] = {X.x, Y.x, Z.x, origin.x, X.y, Y.y, Z.y, origin.y, X.z, Y.z, Z.z, origin.z, 0, 0, 0, 1};
    double second = 0.0;
    int16_t flags = 0;
    Pt3D anchor = origin;
    int32_t value = 0;
    int32_t count = countWritten >= 0 ? countWritten : static_cast<int32_t>(paragraphs.size());
    LegacyStream_Fields(s, "16dxxs3dii", {m, width, second, flags, anchor, value, count});
    int32_t none = 0x7FFF;  // a default style beyond the table
    LegacyStream_Fields(s, "l", {none});
    for (const LegacyParagraph& p : paragraphs) {
        WriteStyleRef(s, -1.0, p.align);
        int32_t minus = -1;
        int32_t runs = p.height >= 0.0 ? 1 : 0;
        int32_t length = static_cast<int32_t>(p.text.size());
        LegacyStream_Fields(s, "iiii", {minus, minus, runs, length});
        if (runs == 1) {
            WriteStyleRef(s, p.height);
            LegacyStream_Fields(s, "i", {value});
        }
        std::string text = p.text;
        LegacyStream_Fields(s, "C", {LegacyField(text, 256)});
    }
}

inline void WriteText(LegacyStream& s, const Pt3D& X, const Pt3D& Y, const Pt3D& origin, double width,
                      const std::vector<LegacyParagraph>& paragraphs, int32_t countWritten = -1,
                      LegacyHeaderRec header = {}) {
    LegacyStream_BeginRecord(s, LEGACY_CLASS_TEXT);
    WriteTextFields(s, X, Y, origin, width, paragraphs, countWritten, header);
    LegacyStream_EndRecord(s, true);
}

// The base fields of every dimension record: its text, tolerances, the
// precision, tolerance display and arrow bytes, and a text object whose first
// paragraph's run has the font height (< 0: no text object).
struct LegacyDimensionBase {
    std::string text;
    float upper = 0.0f;
    float lower = 0.0f;
    uint8_t precision = 3;
    uint8_t tolDisplay = 0;
    uint8_t arrow = 0;
    double fontHeight = -1.0;
};

inline void WriteDimensionBase(LegacyStream& s, const LegacyDimensionBase& b) {
    LegacyStream_ClassVersion(s, LEGACY_CLASS_DIMEN, 4);
    LegacyHeaderRec header;
    LegacyRec_HeaderFields(s, header);
    std::string text = b.text;
    float upper = b.upper, lower = b.lower;
    uint8_t precision = b.precision, display = b.tolDisplay, arrow = b.arrow, unused = 0;
    int32_t hasText = b.fontHeight >= 0.0 ? 1 : 0;
    LegacyStream_Fields(s, "Sffbbbbi",
                        {LegacyField(text), upper, lower, precision, display, arrow, unused, hasText});
    if (hasText != 0)
        WriteTextFields(s, Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(), 0.0, {{"1.00", b.fontHeight}});
}

// The display group "bbbbffb": text placement, zero suppression, the arrowhead
// height and length, the tolerance precision.
inline void WriteDisplay(LegacyStream& s, uint8_t placement, uint8_t zeros, float height, float length,
                         uint8_t tolPrecision) {
    uint8_t unused[2] = {0, 100};
    LegacyStream_Fields(s, "bbbbffb", {placement, unused[0], zeros, unused[1], height, length, tolPrecision});
}

// A linear dimension (class version 5) of the kind along the direction.
inline void WriteLinearDim(LegacyStream& s, const LegacyDimensionBase& b, int16_t kind, const Pt3D& direction,
                           uint8_t witness = 3) {
    LegacyStream_BeginRecord(s, LEGACY_CLASS_LDIMEN);
    LegacyStream_ClassVersion(s, LEGACY_CLASS_LDIMEN, 5);
    WriteDimensionBase(s, b);
    Pt3D p0(0, 0, 0), p1(0, 10, 0), p2(3, 5, 0), dir = direction, x(1, 0, 0), y(0, 1, 0), normal(0, 0, 1);
    float f4 = 0.0f, f5 = 0.5f, gap = 0.25f, over = 0.75f;
    int16_t s6 = 0, inside = 1, k = kind;
    uint8_t c7 = 0;
    float six[6] = {-1, -1, 1, -1, -1, -1};
    LegacyStream_Fields(s, "VVVffsc3dsVVVfbfsffffff",
                        {p0,     p1,     p2,     f4,     f5,     s6,     LegacyField(&c7, 1),
                         normal, k,      dir,    x,      y,      gap,    witness,
                         over,   inside, six[0], six[1], six[2], six[3], six[4],
                         six[5]});
    WriteDisplay(s, 1, 0x5, 0.2f, 0.3f, 2);
    float f = 0.75f;
    std::string a, c;
    LegacyStream_Fields(s, "fSS", {f, LegacyField(a), LegacyField(c)});
    LegacyStream_EndRecord(s, true);
}

// A radial dimension (class version 6) with the flags byte.
inline void WriteRadialDim(LegacyStream& s, const LegacyDimensionBase& b, uint8_t flags) {
    LegacyStream_BeginRecord(s, LEGACY_CLASS_RDIMEN);
    LegacyStream_ClassVersion(s, LEGACY_CLASS_RDIMEN, 6);
    WriteDimensionBase(s, b);
    Pt3D centre(0, 0, 0), onCircle(5, 0, 0), text(8, 2, 0), plane1(0, 0, 1), plane2(1, 0, 0);
    float f[2] = {0, 0};
    uint8_t early[2] = {3, 0};
    LegacyStream_Fields(s, "VVVffbVVbb",
                        {centre, onCircle, text, f[0], f[1], flags, plane1, plane2, early[0], early[1]});
    WriteDisplay(s, 2, 0xA, 0.2f, 0.3f, 1);
    float last = 0.75f;
    std::string a, c;
    LegacyStream_Fields(s, "fSS", {last, LegacyField(a), LegacyField(c)});
    LegacyStream_EndRecord(s, true);
}

// An angular dimension (class version 3) of its eight points.
inline void WriteAngularDim(LegacyStream& s, const LegacyDimensionBase& b, const Pt3D (&points)[8]) {
    LegacyStream_BeginRecord(s, LEGACY_CLASS_ADIMEN);
    LegacyStream_ClassVersion(s, LEGACY_CLASS_ADIMEN, 3);
    WriteDimensionBase(s, b);
    Pt3D a[8];
    for (int i = 0; i < 8; ++i)
        a[i] = points[i];
    int32_t count = 8;
    LegacyStream_Fields(s, "*V", {LegacyField::Count(count), LegacyField(a, count)});
    float f[4] = {0.75f, 0.5f, -1, -1};
    LegacyStream_Fields(s, "ffff", {f[0], f[1], f[2], f[3]});
    WriteDisplay(s, 0, 0, 1.0f, 1.0f, 3);
    LegacyStream_EndRecord(s, true);
}

// A group record (class "clump") of the members and the twelve reals of its
// transform: the first three columns of a 4x4 matrix, each top to bottom.
inline void WriteGroup(LegacyStream& s, int32_t count, const std::function<void(LegacyStream&)>& members,
                       const double reals[12], LegacyHeaderRec header = {}) {
    LegacyStream_BeginRecord(s, LEGACY_CLASS_CLUMP);
    LegacyStream_ClassVersion(s, LEGACY_CLASS_CLUMP, 3);
    LegacyRec_HeaderFields(s, header);
    LegacyStream_Fields(s, "i", {count});
    members(s);
    double r[12];
    for (int i = 0; i < 12; ++i)
        r[i] = reals[i];
    if (LegacyStream_ClassVersion(s, LEGACY_CLASS_CLUMP, 3) >= 2)
        LegacyStream_Fields(s, "12d", {r});
    LegacyStream_EndRecord(s, true);
}

// A symbol instance referring to library position index (-1: no index, an
// empty name) at the position with the scale.
inline void WriteInstance(LegacyStream& s, int32_t index, const Pt3D& at, const Pt3D& scale,
                          LegacyHeaderRec header = {}) {
    LegacyStream_BeginRecord(s, LEGACY_CLASS_INSTANCE);
    LegacyStream_ClassVersion(s, LEGACY_CLASS_INSTANCE, 2);
    LegacyRec_HeaderFields(s, header);
    LegacyStream_SetClassVersion(s, LEGACY_CLASS_SYMBMAST, 2);
    std::string name;
    int32_t attributes = 0;
    LegacyStream_Fields(s, "Sii", {LegacyField(name), attributes, index});
    double m[16] = {scale.x, 0, 0, at.x, 0, scale.y, 0, at.y, 0, 0, scale.z, at.z, 0, 0, 0, 1};
    std::string a = "x";
    std::string b = "y";
    LegacyStream_Fields(s, "16RSS", {m, LegacyField(a), LegacyField(b)});
    LegacyStream_EndRecord(s, true);
}

// A symbol library written after the body, its offset patched into the
// header by PatchSymbols once the file is finished: each entry a path and
// the records of its group block (count, writer).
struct LegacySymbolDef {
    std::string path;
    int32_t count = 0;
    std::function<void(LegacyStream&)> members;
    Pt3D base;
};

inline size_t WriteSymbolLibrary(LegacyStream& s, const std::vector<LegacySymbolDef>& defs) {
    const size_t offset = s.out.size();
    int32_t n = static_cast<int32_t>(defs.size());
    LegacyStream_Fields(s, "i", {n});
    for (const LegacySymbolDef& d : defs) {
        std::string path = d.path;
        int32_t count = d.count;
        LegacyStream_Fields(s, "Si", {LegacyField(path), count});
        d.members(s);
        int32_t value = 0;
        Pt3D base = d.base;
        uint32_t flag = 0;
        LegacyStream_Fields(s, "l3d.s", {value, base, LegacyField::Bit(1, flag)});
    }
    return offset;
}

// A spline record of the order with the control points, weights (empty: not
// rational) and knots; flags bit 1 says the knots are breakpoints, count
// overrides the control-point count written.
struct LegacySpline {
    int16_t order = 4;
    std::vector<Pt3D> points;
    std::vector<double> weights;
    std::vector<double> knots;
    bool breakpoints = false;
    std::optional<int32_t> count = {};
};

inline void WriteSpline(LegacyStream& s, const LegacySpline& spline) {
    LegacyStream_BeginRecord(s, LEGACY_CLASS_SPLINE);
    LegacyHeaderRec header;
    LegacyRec_HeaderFields(s, header);
    int16_t order = spline.order;
    int16_t value = 3;
    int32_t n = spline.count.value_or(static_cast<int32_t>(spline.points.size()));
    int32_t capacity = n;
    int16_t lastKnot = static_cast<int16_t>(spline.knots.size() - 1);
    int16_t flags = static_cast<int16_t>((spline.weights.empty() ? 0 : 1) | (spline.breakpoints ? 2 : 0) | 4);
    int32_t second = 0;
    LegacyStream_Fields(s, "ssi iss l", {order, value, n, capacity, lastKnot, flags, second});
    for (int c = 0; c < 3; ++c) {
        for (const Pt3D& p : spline.points) {
            const double w = spline.weights.empty() ? 1.0 : spline.weights[&p - spline.points.data()];
            double v = (c == 0 ? p.x : c == 1 ? p.y : p.z) * w;  // stored weighted
            LegacyStream_Fields(s, "d", {v});
        }
    }
    for (double w : spline.weights)
        LegacyStream_Fields(s, "d", {w});
    for (double k : spline.knots)
        LegacyStream_Fields(s, "d", {k});
    LegacyStream_EndRecord(s, true);
}

// A NURBS surface record: orders, counts, the points u outer and v inner,
// the knots (empty weights: not rational) and its trim loops, each loop its
// flag word and one group of records written by a callback (count, writer).
struct LegacyTrimLoop {
    int16_t flag = 0;
    int32_t count = 0;
    std::function<void(LegacyStream&)> curves;
};
struct LegacySurface {
    int32_t orderU = 2, orderV = 2, countU = 2, countV = 2;
    std::vector<Pt3D> points;
    std::vector<double> weights;
    std::vector<double> knotsU, knotsV;
    std::vector<LegacyTrimLoop> loops;
    std::optional<int32_t> loopCount = {};  // overrides the loop count written
};

inline void WriteSurface(LegacyStream& s, const LegacySurface& f, LegacyHeaderRec header = {}) {
    LegacyStream_BeginRecord(s, LEGACY_CLASS_NURBSURF);
    LegacyStream_ClassVersion(s, LEGACY_CLASS_NURBSURF, 4);
    LegacyRec_HeaderFields(s, header);
    int32_t fields[6] = {f.orderU, f.orderV, f.countU, f.countV, 0, 0};
    const bool trimmed = !f.loops.empty() || f.loopCount.has_value();
    uint8_t flags = static_cast<uint8_t>((f.weights.empty() ? 0 : 1) | (trimmed ? 2 : 0));
    LegacyStream_Fields(s, "iiiiiib",
                        {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], flags});
    for (size_t i = 0; i < f.points.size(); ++i) {
        uint8_t byte = 0;
        Pt3D p = f.points[i];
        LegacyStream_Fields(s, "b3d", {byte, p});
        if (!f.weights.empty()) {
            double w = f.weights[i];
            LegacyStream_Fields(s, "d", {w});
        }
    }
    for (const std::vector<double>* knots : {&f.knotsU, &f.knotsV})
        for (double k : *knots)
            LegacyStream_Fields(s, "d", {k});
    if (trimmed) {
        int32_t loops = f.loopCount.value_or(static_cast<int32_t>(f.loops.size()));
        LegacyStream_Fields(s, "i", {loops});
        for (const LegacyTrimLoop& loop : f.loops) {
            int16_t flag = loop.flag;
            int32_t one = 1;
            int32_t count = loop.count;
            LegacyStream_Fields(s, "sii", {flag, one, count});
            loop.curves(s);
        }
    }
    LegacyStream_EndRecord(s, true);
}

// A bilinear patch of the corners a, b (u direction) and d (v direction).
inline LegacySurface FlatSurface(const Pt3D& a, const Pt3D& b, const Pt3D& d) {
    LegacySurface f;
    f.points = {a, d, b, b + (d - a)};
    f.knotsU = f.knotsV = {0, 0, 1, 1};
    return f;
}

// A volume record of its faces, each a flag (1 edge, 0 face) and a record.
inline void WriteVolume(LegacyStream& s, int32_t count,
                        const std::vector<std::pair<uint8_t, std::function<void(LegacyStream&)>>>& faces) {
    LegacyStream_BeginRecord(s, LEGACY_CLASS_VOLUME);
    LegacyHeaderRec header;
    LegacyRec_HeaderFields(s, header);
    int32_t zero = 0;
    LegacyStream_Fields(s, "iii", {zero, zero, count});
    for (const auto& [flag, record] : faces) {
        uint8_t f = flag;
        LegacyStream_Fields(s, "b", {f});
        record(s);
    }
    LegacyStream_EndRecord(s, true);
}

// The six faces of the cube of the corner and edge length.
inline std::vector<LegacySurface> CubeFaces(const Pt3D& o, double a) {
    const Pt3D x(a, 0, 0), y(0, a, 0), z(0, 0, a);
    return {FlatSurface(o, o + y, o + x), FlatSurface(o + z, o + z + x, o + z + y),
            FlatSurface(o, o + x, o + z), FlatSurface(o + y, o + y + z, o + y + x),
            FlatSurface(o, o + z, o + y), FlatSurface(o + x, o + x + y, o + x + z)};
}

// A sheet view of the level and tag over the sheet rectangle, looking down
// the Z axis, with the scale and pan point in its third camera matrix.
struct LegacySheetViewSpec {
    std::string name;
    double rect[4] = {0, 0, 10, 10};
    int32_t level = 0;
    int32_t tag = 0;
    double scale = 1.0;
    double pan[2] = {0, 0};
};

inline void WriteSheetView(LegacyStream& s, const LegacySheetViewSpec& v) {
    const int16_t V = Legacy_FileVersion(s);
    std::string name = v.name;
    Legacy_ReadName(&name, s);
    double r[4] = {v.rect[0], v.rect[1], v.rect[2], v.rect[3]};
    int32_t level = v.level, tag = v.tag;
    LegacyStream_Fields(s, "dddd i", {r[0], r[1], r[2], r[3], level});
    if (V >= 2)
        LegacyStream_Fields(s, "i", {tag});
    if (V >= 12) {
        int16_t a = 0;
        Pt3D p;
        double d = 0.0;
        LegacyStream_Fields(s, "s s 3d s 3d d d", {a, a, p, a, p, d, d});
    }
    double scale = 7.0;  // replaced by the third matrix's
    double pan[2] = {99, 99};
    Pt3D eye(0, 0, 100), target(0, 0, 0), up(0, 1, 0);
    LegacyStream_Fields(s, "d 2d 3d 3d 3d", {scale, LegacyField(pan, 2), eye, target, up});
    for (int k = 0; k < 4; ++k) {
        double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        if (k == 2) {
            m[0] = v.scale;
            m[3] = v.pan[0];
            m[7] = v.pan[1];
        }
        LegacyStream_Fields(s, "16d", {m});
    }
}

// A sheet holding the views (count overrides the view count written).
inline void WriteSheet(LegacyStream& s, const std::vector<LegacySheetViewSpec>& views,
                       std::optional<int32_t> count = {}) {
    const int16_t V = Legacy_FileVersion(s);
    std::string name = "Sheet";
    Legacy_ReadName(&name, s);
    uint8_t raw = 0;
    int16_t values[4] = {1, 2, 3, 4};
    int32_t w = count.value_or(static_cast<int32_t>(views.size()));
    LegacyStream_Fields(s, "cssss i", {LegacyField(&raw, 1), values[0], values[1], values[2], values[3], w});
    for (const LegacySheetViewSpec& v : views)
        WriteSheetView(s, v);
    Pt3D point;
    int32_t a = 0;
    double points = 72.0;
    double m[16] = {};
    LegacyStream_Fields(s, "3d ll d 16d 16d", {point, a, a, points, m, m});
    if (V >= 3) {
        double four[4] = {};
        double one = 0.0;
        LegacyStream_Fields(s, "4d d", {four, one});
    }
    if (V >= 11) {
        uint8_t c = 0;
        LegacyStream_Fields(s, "ccc", {LegacyField(&c, 1), LegacyField(&c, 1), LegacyField(&c, 1)});
    }
}

inline void PatchSymbols(std::vector<uint8_t>& file, size_t offset) {
    for (int i = 0; i < 4; ++i)
        file[20 + i] = static_cast<uint8_t>(offset >> (24 - 8 * i));
}

// What the reader made of a file: its answer, the description and the log.
struct LegacyReadResult {
    int ok = 0;
    LegacyImport in;
    std::vector<std::string> log;
};

inline LegacyReadResult LegacyRead(const std::vector<uint8_t>& file) {
    LegacyReadResult r;
    r.ok = Legacy_ReadBuffer(file.data(), file.size(), {}, &r.in, &r.log);
    return r;
}

// Whether a line of the log holds the text.
inline bool LegacyLogged(const LegacyReadResult& r, const char* text) {
    for (const std::string& line : r.log)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// A file of one level of count records, its sheets and its symbol library
// (none when empty), read back.
inline LegacyReadResult LegacyReadLevel(int32_t count, const std::function<void(LegacyStream&)>& records,
                                        const std::function<void(LegacyStream&)>& sheets = {},
                                        const std::vector<LegacySymbolDef>& symbols = {}) {
    LegacyWriter w;
    w.Body({{"Level 1", count, records}}, {}, sheets);
    const size_t library = symbols.empty() ? 0 : WriteSymbolLibrary(w.stream(), symbols);
    std::vector<uint8_t> file = w.Finish();
    if (!symbols.empty())
        PatchSymbols(file, library);
    return LegacyRead(file);
}

}  // namespace torvex::test

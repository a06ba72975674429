// Claris CAD drawings written byte by byte for the tests: the optional
// transfer prefix, the file and document headers, the pen and text style
// tables, blocks B1 (layer records), B6 (data records) and B7 (strings), and
// each layer's 32-byte object records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace torvex::test::claris {

inline int32_t Fx(double v) {
    return static_cast<int32_t>(v * 65536.0);
}

inline void Be16(std::string* s, int v) {
    s->push_back(static_cast<char>((v >> 8) & 0xFF));
    s->push_back(static_cast<char>(v & 0xFF));
}

inline void Be32(std::string* s, int64_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        s->push_back(static_cast<char>((v >> shift) & 0xFF));
}

// A data record: three longs (the third kind-specific), the 28-byte extension
// when asked (rotation angle, rectangle, dx, dy), then the content.
struct Data {
    int64_t kindLong = 0;
    bool longHeader = false;
    int32_t rotation = 0;
    int32_t rect[4] = {0, 0, 0, 0};  // top, left, bottom, right (16.16)
    int32_t dx = 0, dy = 0;
    std::string content;
    int64_t sizeOverride = -1;  // a record size field other than the true one

    std::string Bytes() const {
        std::string body;
        if (longHeader) {
            Be32(&body, rotation);
            for (int32_t v : rect)
                Be32(&body, v);
            Be32(&body, dx);
            Be32(&body, dy);
        }
        body += content;
        std::string out;
        Be32(&out, 0);
        Be32(&out, sizeOverride >= 0 ? sizeOverride : static_cast<int64_t>(12 + body.size()));
        Be32(&out, kindLong);
        return out + body;
    }
};

struct Object {
    double top = 0, left = 0, bottom = 0, right = 0;  // points
    int flags = 0;                                    // kind and option bits
    int pen = 0;
    int colour = -1;  // -1: no colour word
    int64_t dataRef = 0;
    bool hasData = false;  // a data record in B6 (its reference filled in)
    Data data;
    int64_t refOverride = -1;
};

struct Style {
    int font = 0, face = 0, size = 12;
};

struct Drawing {
    bool prefix = false;
    std::string signature = "CAD2";
    std::vector<double> pens;  // widths in points
    std::vector<Style> styles;
    std::vector<std::vector<Object>> layers;
    std::vector<std::string> strings;                         // B7: string k at reference 4 + 4k
    int64_t blockSizeExtra[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};  // added to the sizes written
    int tableCountExtra = 0;                                  // added to the pen count written
    int64_t layerDataExtra = 0;                               // added to the first layer's data size

    std::string Bytes() const {
        // B6: base 0, one offset per data record, then the records.
        std::vector<const Object*> withData;
        for (const auto& layer : layers)
            for (const Object& o : layer)
                if (o.hasData)
                    withData.push_back(&o);
        std::string b6;
        Be32(&b6, 0);
        std::string records;
        const int64_t tableEnd = 4 + 4 * static_cast<int64_t>(withData.size());
        std::vector<int64_t> refs;
        for (const Object* o : withData) {
            refs.push_back(static_cast<int64_t>(b6.size()));
            Be32(&b6, tableEnd + static_cast<int64_t>(records.size()));
            records += o->data.Bytes();
        }
        b6 += records;
        // B7: base 0, one offset per string, each string after an 8-byte head.
        std::string b7;
        Be32(&b7, 0);
        std::string chars;
        const int64_t stringsAt = 4 + 4 * static_cast<int64_t>(strings.size());
        for (const std::string& s : strings) {
            Be32(&b7, stringsAt + static_cast<int64_t>(chars.size()));
            chars += std::string(8, '\0') + s;
        }
        b7 += chars;
        // Each layer's object records.
        std::vector<std::string> layerData;
        std::size_t next = 0;
        for (const auto& layer : layers) {
            std::string d;
            for (const Object& o : layer) {
                Be32(&d, Fx(o.top));
                Be32(&d, Fx(o.left));
                Be32(&d, Fx(o.bottom));
                Be32(&d, Fx(o.right));
                Be16(&d, o.flags);
                Be16(&d, o.pen);
                Be16(&d, o.colour >= 0 ? (0x4000 | o.colour) : 0);
                Be16(&d, 0);
                int64_t ref = o.dataRef;
                if (o.hasData)
                    ref = refs[next++];
                if (o.refOverride >= 0)
                    ref = o.refOverride;
                Be32(&d, ref);
                Be32(&d, 0);
            }
            layerData.push_back(d);
        }
        std::string b1;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            std::string r;
            Be32(&r, 0);
            Be32(&r, 0);
            Be32(&r, static_cast<int64_t>(layers[i].size()));
            r += std::string(108, '\0');
            Be32(&r, static_cast<int64_t>(layerData[i].size()) + (i == 0 ? layerDataExtra : 0));
            Be32(&r, 0);
            b1 += r;
        }
        const std::string blocks[9] = {b1, "", "", "", "", b6, b7, "", ""};

        std::string out;
        if (prefix)
            out += std::string(128, '\0');
        out += signature + std::string(252, '\0');
        // Document header: W0..W15, 168 unused bytes, S1..S9, two longs.
        int16_t w[16] = {};
        w[1] = static_cast<int16_t>(layers.size());
        w[3] = static_cast<int16_t>(pens.size() + static_cast<std::size_t>(tableCountExtra));
        w[4] = static_cast<int16_t>(styles.size());
        w[14] = 1;
        w[15] = 1;
        for (int16_t v : w)
            Be16(&out, v);
        out += std::string(168, '\0');
        for (int i = 0; i < 9; ++i)
            Be32(&out, static_cast<int64_t>(blocks[i].size()) + blockSizeExtra[i]);
        Be32(&out, 0);
        Be32(&out, 0);
        for (double width : pens) {
            Be32(&out, 0);
            Be32(&out, Fx(width));
            Be32(&out, 0);
        }
        for (const Style& s : styles) {
            for (int v : {1, 14, 10, s.font, s.face, s.size, 0, 0, 0})
                Be16(&out, v);
        }
        for (int i = 0; i < 8; ++i)
            out += blocks[i];
        for (const std::string& d : layerData)
            out += d;
        out += blocks[8];
        return out;
    }
};

// The text words w0..w4 (w2 characters, w3 = n), n + 1 words, a word and the
// style number.
inline std::string TextContent(int justify, int chars, int style) {
    std::string s;
    for (int v : {0, justify, chars, 0, 0})
        Be16(&s, v);
    Be16(&s, 0);  // the n + 1 words, n = 0
    Be16(&s, 0);
    Be16(&s, style);
    return s;
}

// Points as (v, h), in points.
inline std::string Points(const std::vector<std::pair<double, double>>& hv) {
    std::string s;
    for (const auto& [h, v] : hv) {
        Be32(&s, Fx(v));
        Be32(&s, Fx(h));
    }
    return s;
}

// Arc content: start, sweep, start point, end point, the ellipse's rectangle.
inline std::string ArcContent(double start, double sweep, double t, double l, double b, double r) {
    std::string s;
    Be32(&s, Fx(start));
    Be32(&s, Fx(sweep));
    s += Points({{l, t}, {r, t}});
    for (double v : {t, l, b, r})
        Be32(&s, Fx(v));
    return s;
}

}  // namespace torvex::test::claris

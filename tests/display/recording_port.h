// A 2D port that records every call as one line of text, so the 2D path's
// output can be compared with the calls it must make.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "modeling/display/draw/draw_port.h"

namespace torvex::test {

// Turns each drawing call into a line holding its name and its arguments as numbers separated by
// spaces, appended to calls in the order made. Tests compare that list, or pick out one kind of
// call with Named. Queries such as GetSystemColor are answered from fixed values or fields and
// leave no line.
class RecordingPort : public Draw2DPort {
  public:
    std::vector<std::string> calls;
    float dpi = 96.0f;
    int penWidth = 1;

    void MoveTo(int16_t h, int16_t v) override { Add("MoveTo", {h, v}); }
    void LineTo(int16_t h, int16_t v) override { Add("LineTo", {h, v}); }
    void DrawLine(int16_t h1, int16_t v1, int16_t h2, int16_t v2) override {
        Add("DrawLine", {h1, v1, h2, v2});
    }
    void CrossMark(int16_t h, int16_t v) override { Add("CrossMark", {h, v}); }
    void SquareMark(int16_t h, int16_t v, int mode) override { Add("SquareMark", {h, v, mode}); }
    void FillPolygon(int pattern, int count, const int16_t* h, const int16_t* v, int mode) override {
        // Pattern and mode come before the points and the count is not logged: two points (1, 2)
        // and (3, 4) with pattern 5 and mode 0 give "FillPolygon 5 0 1 2 3 4".
        std::vector<int> values{pattern, mode};
        for (int i = 0; i < count; ++i) {
            values.push_back(h[i]);
            values.push_back(v[i]);
        }
        Add("FillPolygon", values);
    }
    void FillTriangle(const Color8& c, int16_t h0, int16_t v0, int16_t h1, int16_t v1, int16_t h2,
                      int16_t v2) override {
        Add("FillTriangle", {c.red, c.green, c.blue, h0, v0, h1, v1, h2, v2});
    }
    void DrawEllipse(int kind, int16_t l, int16_t t, int16_t r, int16_t b) override {
        Add("DrawEllipse", {kind, l, t, r, b});
    }
    void SetColor(const Color8& c) override { Add("SetColor", {c.red, c.green, c.blue}); }
    Color8 GetSystemColor(int code) const override {
        return code == 7 ? Color8(255, 255, 255) : Color8(128, 128, 128);
    }
    int SetPenWidth(int width) override {
        Add("SetPenWidth", {width});
        // The old width is returned so that a caller can put it back; the first call returns 1.
        const int previous = penWidth;
        penWidth = width;
        return previous;
    }
    float GetLogPixelsX() const override { return dpi; }

    // The calls whose name is the given one.
    std::vector<std::string> Named(const std::string& name) const {
        std::vector<std::string> out;
        // The space after the name keeps "Draw" from matching "DrawLine 1 2 3 4"; the equality
        // test covers a call logged without arguments.
        for (const auto& c : calls)
            if (c.compare(0, name.size() + 1, name + " ") == 0 || c == name)
                out.push_back(c);
        return out;
    }

  private:
    void Add(const char* name, std::initializer_list<int> values) { Add(name, std::vector<int>(values)); }
    void Add(const char* name, const std::vector<int>& values) {
        std::ostringstream s;
        s << name;
        // The values are ints by now, so colour bytes print as numbers and not as characters.
        for (int v : values)
            s << ' ' << v;
        calls.push_back(s.str());
    }
};

}  // namespace torvex::test

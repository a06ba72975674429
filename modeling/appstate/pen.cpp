// Color8 and LineFont: accessors, arrowhead geometry and file records.
#include "modeling/appstate/pen.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "modeling/appstate/record_words.h"
#include "modeling/base/fio.h"
#include "modeling/math/pt3d.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kTiny = 1e-6;

// A component outside [0, 1] is clamped; one that is not a number gives 0
// (converting NaN to an integer is undefined).
uint8_t ComponentToByte(double v) {
    if (v > 1.0)
        return 255;
    if (!(v >= 0.0))
        return 0;
    return static_cast<uint8_t>(v * 255.0);
}

PenStyleLookup g_styleLookup = nullptr;

}  // namespace

using namespace record_words;

void pen_SetStyleLookup(PenStyleLookup lookup) {
    g_styleLookup = lookup;
}
PenStyleLookup pen_StyleLookup() {
    return g_styleLookup;
}

// ---- Color8 -----------------------------------------------------------------

void Color8::FromDoubles(double r, double g, double b) {
    red = ComponentToByte(r);
    green = ComponentToByte(g);
    blue = ComponentToByte(b);
}

void Color8::FromPt3D(const Pt3D& p) {
    FromDoubles(p.x, p.y, p.z);
}

bool Color8::Write(FILE* stream, signed char mode) const {
    if (stream == nullptr)
        return false;
    FIO_WriteRecordStart(stream, mode, "RGB8");
    FIO_WriteChar(stream, mode, red);
    FIO_WriteChar(stream, mode, green);
    FIO_WriteChar(stream, mode, blue);
    FIO_WriteRecordEnd(stream, mode);
    return StreamOk(stream);
}

bool Color8::Read(FILE* stream, signed char mode) {
    if (stream == nullptr)
        return false;
    FIO_ReadRecordStart(stream, mode);
    red = FIO_ReadChar(stream, mode);
    green = FIO_ReadChar(stream, mode);
    blue = FIO_ReadChar(stream, mode);
    FIO_ReadRecordEnd(stream, mode);
    return StreamOk(stream);
}

// ---- LineFont ---------------------------------------------------------------

void LineFont::SetColor(const Color8& color) {
    if (color.Equal(color_))
        return;
    color_ = color;
    penStyle_ = 0;
}

void LineFont::SetPattern(uint8_t pattern) {
    if (pattern == pattern_)
        return;
    pattern_ = pattern;
    penStyle_ = 0;
}

void LineFont::SetPatScale(float scale) {
    if (scale == patScale_)
        return;
    patScale_ = scale;
    penStyle_ = 0;
}

void LineFont::SetWeight(float weight) {
    if (weight == weight_)
        return;
    weight_ = weight;
    penStyle_ = 0;
}

void LineFont::ApplyPenStyle(uint8_t index) {
    LineFont style;
    if (g_styleLookup == nullptr || !g_styleLookup(index, &style))
        return;
    SetColor(style.GetColor());
    SetPattern(style.GetPattern());
    SetPatScale(style.GetPatScale());
    SetWeight(style.GetWeight());
    penStyle_ = index;  // last, so the setters' clearing does not remove it
}

void LineFont::SetArrowStartShow(bool show) {
    arrowStart_ = static_cast<int8_t>(show ? (arrowStart_ | 0x80) : (arrowStart_ & 0x7F));
}

void LineFont::SetArrowEndShow(bool show) {
    arrowEnd_ = static_cast<int8_t>(show ? (arrowEnd_ | 0x80) : (arrowEnd_ & 0x7F));
}

void LineFont::SetArrowLength(float length) {
    if (length > kTiny)
        arrowLength_ = length;
}

void LineFont::SetArrowWidth(float width) {
    if (width > kTiny)
        arrowWidth_ = width;
}

double LineFont::GetArrowSideLength() const {
    const double l = arrowLength_;
    const double h = arrowWidth_ / 2.0;
    return std::sqrt(l * l + h * h);
}

double LineFont::GetArrowAngle() const {
    return 2.0 * std::atan2(arrowWidth_ / 2.0, static_cast<double>(arrowLength_)) / kDegToRad;
}

void LineFont::SetArrowSideLength(double side) {
    if (side <= kTiny)
        return;
    const double half = GetArrowAngle() * kDegToRad / 2.0;
    arrowLength_ = static_cast<float>(side * std::cos(half));
    arrowWidth_ = static_cast<float>(2.0 * side * std::sin(half));
}

void LineFont::SetArrowAngle(double degrees) {
    if (!(degrees > kTiny && degrees < 180.0))
        return;
    const double side = GetArrowSideLength();
    const double half = degrees * kDegToRad / 2.0;
    arrowLength_ = static_cast<float>(side * std::cos(half));
    arrowWidth_ = static_cast<float>(2.0 * side * std::sin(half));
}

bool LineFont::Write(FILE* stream, signed char mode, int generation) const {
    if (stream == nullptr)
        return false;
    if (IsBinaryMode(mode)) {
        unsigned char data[25];
        BigEndianWriter out{data};
        if (generation > 5) {
            out.Word16(1);
            out.Byte(penStyle_);
        }
        out.Byte(pattern_);
        out.Byte(static_cast<unsigned char>(arrowStart_));
        out.Byte(static_cast<unsigned char>(arrowEnd_));
        out.Byte(color_.red);
        out.Byte(color_.green);
        out.Byte(color_.blue);
        out.Float(patScale_);
        out.Float(weight_);
        out.Float(arrowLength_);
        out.Float(arrowWidth_);
        FIO_BinWrite(stream, data, static_cast<std::size_t>(out.at - data));
        return StreamOk(stream);
    }
    FIO_WriteRecordStart(stream, mode, "tsLineFont");
    if (generation > 5) {
        FIO_WriteShort(stream, mode, 1);
        FIO_WriteChar(stream, mode, penStyle_);
    }
    FIO_WriteChar(stream, mode, pattern_);
    FIO_WriteChar(stream, mode, static_cast<unsigned char>(arrowStart_));
    FIO_WriteChar(stream, mode, static_cast<unsigned char>(arrowEnd_));
    color_.Write(stream, mode);
    FIO_WriteFloat(stream, mode, patScale_);
    FIO_WriteFloat(stream, mode, weight_);
    FIO_WriteFloat(stream, mode, arrowLength_);
    FIO_WriteFloat(stream, mode, arrowWidth_);
    FIO_WriteRecordEnd(stream, mode);
    return StreamOk(stream);
}

float LineFont::BoundedWeight(float weight) {
    if (std::isnan(weight))
        return 1.0f;
    return std::clamp(weight, -PEN_MAX_WEIGHT, PEN_MAX_WEIGHT);
}

bool LineFont::Read(FILE* stream, signed char mode, int version) {
    if (stream == nullptr)
        return false;
    if (IsBinaryMode(mode)) {
        // Short, char (newer versions), three chars, the colour's three chars, four floats.
        unsigned char data[25];
        const std::size_t size = version > 5 ? 25 : 22;
        if (!ReadFixed(stream, data, size))
            return false;
        BigEndianCursor in{data};
        if (version > 5) {
            (void)in.Word16();
            penStyle_ = in.Byte();
        }
        pattern_ = in.Byte();
        arrowStart_ = static_cast<int8_t>(in.Byte());
        arrowEnd_ = static_cast<int8_t>(in.Byte());
        color_.red = in.Byte();
        color_.green = in.Byte();
        color_.blue = in.Byte();
        patScale_ = in.Float();
        weight_ = BoundedWeight(in.Float());
        arrowLength_ = in.Float();
        arrowWidth_ = in.Float();
        return StreamOk(stream);  // false too when the stream had failed before
    }
    FIO_ReadRecordStart(stream, mode);
    if (version > 5) {
        (void)FIO_ReadShort(stream, mode);
        penStyle_ = FIO_ReadChar(stream, mode);
    }
    pattern_ = FIO_ReadChar(stream, mode);
    arrowStart_ = static_cast<int8_t>(FIO_ReadChar(stream, mode));
    arrowEnd_ = static_cast<int8_t>(FIO_ReadChar(stream, mode));
    color_.Read(stream, mode);
    patScale_ = FIO_ReadFloat(stream, mode);
    weight_ = BoundedWeight(FIO_ReadFloat(stream, mode));
    arrowLength_ = FIO_ReadFloat(stream, mode);
    arrowWidth_ = FIO_ReadFloat(stream, mode);
    FIO_ReadRecordEnd(stream, mode);
    return StreamOk(stream);
}

bool LineFont::operator==(const LineFont& o) const {
    return penStyle_ == o.penStyle_ && pattern_ == o.pattern_ && arrowStart_ == o.arrowStart_ &&
           arrowEnd_ == o.arrowEnd_ && arrowLength_ == o.arrowLength_ && arrowWidth_ == o.arrowWidth_ &&
           color_ == o.color_ && patScale_ == o.patScale_ && weight_ == o.weight_;
}

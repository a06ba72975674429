// The field interpreter of the legacy record stream: one walk over a
// field-code string that reads or writes each field through its typed slot.
#include <cctype>
#include <cstring>

#include "modeling/files/legacy/legacy_stream.h"

namespace {

// Dynamic strings above this many bytes are taken as missing.
constexpr int32_t kMaxDynamicString = 0x1000000;

using Slot = LegacyField::Slot;

// Walks the code string and the argument list in step: each field code takes the next argument,
// and the same string serves both directions, with stream.mode deciding whether a target is read
// from or filled. An instance is good for one Run, since the argument position and the two totals
// are not reset.
class Interpreter {
  public:
    // Keeps bare pointers into the initializer list, whose array lives only as long as the
    // caller's full expression, so an Interpreter must not outlive the call that was given the
    // list.
    Interpreter(LegacyStream& s, std::initializer_list<LegacyField> f)
        : stream(s), field(f.begin()), last(f.end()) {}

    // Answers -1 on failure, otherwise the bytes written, or when reading the sum of what the
    // extension handlers returned.
    int32_t Run(std::string_view codes);

  private:
    // Hands out the next argument, or fails the stream and answers null when none is left, its
    // slot differs from what the code needs, or it has room for fewer than repeat elements. Text
    // is exempt from the size test because its capacity is a limit on characters, applied in Text.
    // The argument is consumed even on a mismatch, which does no harm as the failure ends the
    // walk.
    const LegacyField* Take(Slot slot, int32_t repeat, char code) {
        if (field == last) {
            stream.Fail(std::string("no argument for the field code ") + code);
            return nullptr;
        }
        const LegacyField* f = field++;
        if (f->slot != slot || (repeat > f->capacity && slot != Slot::Text)) {
            stream.Fail(std::string("the argument of the field code ") + code + " has another type or size");
            return nullptr;
        }
        return f;
    }

    void PutNumber(int32_t v) {
        uint8_t b[LEGACY_NUMBER_MAX_BYTES];
        Put(b, Legacy_PutNumber(v, b));
    }
    void PutReal(double v) {
        uint8_t b[LEGACY_REAL_MAX_BYTES];
        Put(b, Legacy_PutReal(v, b));
    }
    // The one place that adds to produced; bytes an extension handler emits by itself are not in
    // that total.
    void Put(const uint8_t* b, int n) {
        stream.Emit(b, static_cast<size_t>(n));
        produced += n;
    }
    bool Integer(char code, const LegacyField* f, int32_t repeat);
    bool Real(char code, const LegacyField* f, int32_t repeat);
    void Text(char code, const LegacyField* f);
    void Bit(const LegacyField* f);

    LegacyStream& stream;
    const LegacyField* field;
    const LegacyField* last;
    int32_t produced = 0;
    int32_t reported = 0;
    bool writing() const { return stream.mode == 'w'; }
};

// The width comes from the argument's slot, not from the code. All widths share one number
// encoding in the stream, so a value read into a narrower slot is cut to its low bits. The 8-bit
// slot is unsigned: a byte of 200 is written as 200, not as -56.
bool Interpreter::Integer(char code, const LegacyField* f, int32_t repeat) {
    for (int32_t i = 0; i < repeat; ++i) {
        switch (f->slot) {
            case Slot::Int32: {
                auto* v = static_cast<int32_t*>(f->target) + i;
                if (writing())
                    PutNumber(*v);
                else
                    *v = Legacy_GetNumber(stream.in);
                break;
            }
            case Slot::Int16: {
                auto* v = static_cast<int16_t*>(f->target) + i;
                if (writing())
                    PutNumber(*v);
                else
                    *v = static_cast<int16_t>(Legacy_GetNumber(stream.in));
                break;
            }
            case Slot::Int8: {
                auto* v = static_cast<uint8_t*>(f->target) + i;
                if (writing())
                    PutNumber(*v);
                else
                    *v = static_cast<uint8_t>(Legacy_GetNumber(stream.in));
                break;
            }
            // Run asks Take for one of the three integer slots before coming here, so this branch
            // only guards against a new caller.
            default:
                (void)code;
                return false;
        }
    }
    return true;
}

// Float and double targets share one real encoding; a float is widened for writing and narrowed
// after reading. Only code D differs, using the old real format, for which there is a reader but
// no writer.
bool Interpreter::Real(char code, const LegacyField* f, int32_t repeat) {
    for (int32_t i = 0; i < repeat; ++i) {
        if (f->slot == Slot::Float) {
            auto* v = static_cast<float*>(f->target) + i;
            if (writing())
                PutReal(*v);
            else
                *v = static_cast<float>(Legacy_GetReal(stream.in));
            continue;
        }
        auto* v = static_cast<double*>(f->target) + i;
        if (code == 'D') {
            if (writing()) {
                stream.Fail("the old real is read only");
                return false;
            }
            *v = Legacy_OldReal(stream.in);
        } else if (writing()) {
            PutReal(*v);
        } else {
            *v = Legacy_GetReal(stream.in);
        }
    }
    return true;
}

// The stored length counts bytes after escaping, and code S adds one to it so that 0 can stand for
// a missing string. With no characters to escape, "abc" gets length 3 under C and 4 under S. An
// empty string under S is written as missing, and reads back as empty.
void Interpreter::Text(char code, const LegacyField* f) {
    auto* text = static_cast<std::string*>(f->target);
    if (writing()) {
        if (code == 'S' && text->empty()) {
            PutNumber(0);  // a missing string
            return;
        }
        size_t count = text->size();
        // The length precedes the text, so the escapes are counted in a pass of their own; each
        // adds one byte because its character becomes a pair.
        for (unsigned char c : *text)
            if (Legacy_EscapeIndex(c) != 0)
                ++count;
        PutNumber(static_cast<int32_t>(count) + (code == 'S' ? 1 : 0));
        for (unsigned char c : *text) {
            const int k = Legacy_EscapeIndex(c);
            if (k != 0) {
                const uint8_t pair[2] = {0xFF, static_cast<uint8_t>(k)};
                Put(pair, 2);
            } else {
                Put(&c, 1);
            }
        }
        return;
    }
    int32_t n = Legacy_GetNumber(stream.in);
    if (code == 'S')
        n = (n <= 0 || n > kMaxDynamicString) ? 0 : n - 1;
    text->clear();
    // Tested before the loop, so a damaged length cannot drive a long run of reads past the data.
    // The target is already cleared by then and stays empty on failure.
    if (n < 0 || static_cast<size_t>(n) > stream.in.Remaining()) {
        stream.Fail("a string is longer than its record");
        return;
    }
    // The limit applies to code C only, and only to what is kept: the loop below still consumes
    // all n bytes, so the next field starts at the right place.
    const size_t capacity = code == 'C' && f->capacity > 0 ? static_cast<size_t>(f->capacity) : SIZE_MAX;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t c = stream.in.Get();
        // A pair uses up two of the n stored bytes but gives one character. An 0xFF in the last
        // position has no partner and is kept as it is.
        if (c == 0xFF && i + 1 < n) {
            c = Legacy_UnescapeChar(stream.in.Get());
            ++i;
        }
        if (text->size() < capacity)
            text->push_back(static_cast<char>(c));
    }
}

// Moves one flag of a 1, 2 or 4 byte word as a number of its own. The whole word is loaded first
// so that reading changes only the mask's bits.
void Interpreter::Bit(const LegacyField* f) {
    uint32_t value = 0;
    if (f->width == 4)
        value = *static_cast<uint32_t*>(f->target);
    else if (f->width == 2)
        value = *static_cast<uint16_t*>(f->target);
    else
        value = *static_cast<uint8_t*>(f->target);
    if (writing()) {
        PutNumber((value & f->mask) != 0 ? 1 : 0);
        return;
    }
    // Only a stored 1 sets the flag; any other number clears it. With a word of 5 and mask 2,
    // reading 1 gives 7 and reading 0 leaves 5.
    value = Legacy_GetNumber(stream.in) == 1 ? (value | f->mask) : (value & ~f->mask);
    if (f->width == 4)
        *static_cast<uint32_t*>(f->target) = value;
    else if (f->width == 2)
        *static_cast<uint16_t*>(f->target) = static_cast<uint16_t>(value);
    else
        *static_cast<uint8_t*>(f->target) = static_cast<uint8_t>(value);
}

int32_t Interpreter::Run(std::string_view codes) {
    int32_t repeat = 1;
    for (size_t at = 0; at < codes.size() && !stream.failed; ++at) {
        const char code = codes[at];
        if (std::isdigit(static_cast<unsigned char>(code))) {
            repeat = 0;
            while (at < codes.size() && std::isdigit(static_cast<unsigned char>(codes[at])))
                repeat = repeat * 10 + (codes[at++] - '0');
            // The digit loop stops one past the number and the for loop steps again, so without
            // this the code after the digits would be skipped. The continue then keeps repeat for
            // that code: "12d" moves twelve doubles.
            --at;
            continue;
        }
        // The repeat count comes from the argument list, carried in the capacity of a Count slot;
        // nothing is moved in the stream, so both sides must already know the count.
        if (code == '*' || code == 'A') {
            const LegacyField* f = Take(Slot::Count, 1, code);
            if (f == nullptr)
                break;
            repeat = f->capacity;
            if (repeat < 0) {
                stream.Fail("a negative repeat count");
                break;
            }
            continue;
        }
        // Leaves repeat alone, so "3 d" means the same as "3d".
        if (code == ' ')
            continue;
        const LegacyField* f = nullptr;
        switch (code) {
            case 'i':
            case 'l':
                f = Take(Slot::Int32, repeat, code);
                if (f != nullptr)
                    Integer(code, f, repeat);
                break;
            case 's':
            case 'L':
                f = Take(Slot::Int16, repeat, code);
                if (f != nullptr)
                    Integer(code, f, repeat);
                break;
            case 'b':
                f = Take(Slot::Int8, repeat, code);
                if (f != nullptr)
                    Integer(code, f, repeat);
                break;
            case 'd':
                // "3d" may fill a point: its three coordinates in order.
                if (repeat == 3 && field != last && field->slot == Slot::Point) {
                    f = field++;
                    Pt3D* p = static_cast<Pt3D*>(f->target);
                    // Real works on an array of doubles, so the point passes through one; filling
                    // it beforehand supplies the values when writing.
                    double xyz[3] = {p->x, p->y, p->z};
                    const LegacyField coordinates(xyz);
                    Real(code, &coordinates, 3);
                    if (!writing())
                        *p = Pt3D(xyz[0], xyz[1], xyz[2]);
                    break;
                }
                [[fallthrough]];
            case 'R':
            case 'x':
            case 'E':
            case 'D':
                f = Take(Slot::Double, repeat, code);
                if (f != nullptr)
                    Real(code, f, repeat);
                break;
            case 'f':
                f = Take(Slot::Float, repeat, code);
                if (f != nullptr)
                    Real(code, f, repeat);
                break;
            case 'V':
                // Here repeat counts points, not coordinates: "2V" moves six reals.
                f = Take(Slot::Point, repeat, code);
                for (int32_t i = 0; f != nullptr && i < repeat; ++i) {
                    Pt3D* p = static_cast<Pt3D*>(f->target) + i;
                    if (writing()) {
                        PutReal(p->x);
                        PutReal(p->y);
                        PutReal(p->z);
                    } else {
                        p->x = Legacy_GetReal(stream.in);
                        p->y = Legacy_GetReal(stream.in);
                        p->z = Legacy_GetReal(stream.in);
                    }
                }
                break;
            case 'c':
                // Raw bytes, without the number encoding that code b uses.
                f = Take(Slot::Bytes, repeat, code);
                if (f == nullptr)
                    break;
                if (writing()) {
                    Put(static_cast<const uint8_t*>(f->target), repeat);
                } else {
                    auto* bytes = static_cast<uint8_t*>(f->target);
                    for (int32_t i = 0; i < repeat; ++i)
                        bytes[i] = stream.in.Get();
                }
                break;
            case 'C':
            case 'S':
                f = Take(Slot::Text, 1, code);
                if (f != nullptr)
                    Text(code, f);
                break;
            case '.':
                if (at + 1 < codes.size())
                    ++at;  // the width letter: the slot says the width
                f = Take(Slot::Bits, 1, code);
                if (f != nullptr)
                    Bit(f);
                break;
            default: {
                // Codes not built in go to the first handler registered under that letter. It
                // receives the repeat count and one argument, and a negative answer marks the
                // block as damaged.
                for (auto& [c, handler] : stream.extensions) {
                    if (c != code)
                        continue;
                    f = Take(Slot::Extension, 1, code);
                    if (f == nullptr)
                        break;
                    const int32_t n = handler(stream, repeat, *f);
                    if (n < 0)
                        stream.Fail(std::string("the block of the field code ") + code + " is damaged");
                    else
                        reported += n;
                    break;
                }
                break;
            }
        }
        // A repeat count holds for one field only.
        repeat = 1;
    }
    // Running past the input is noticed only here, after the walk, so targets may already have
    // been changed when the answer is -1.
    if (stream.failed || stream.in.overrun)
        return -1;
    return writing() ? produced : reported;
}

}  // namespace

// A failed stream stays failed: later calls answer -1 without touching their arguments, so a
// caller can make several calls in a row and test the last answer.
int32_t LegacyStream_Fields(LegacyStream& stream, std::string_view codes,
                            std::initializer_list<LegacyField> fields) {
    if (stream.failed)
        return -1;
    if (stream.mode != 'r' && stream.mode != 'w') {
        stream.Fail("the stream is not open");
        return -1;
    }
    return Interpreter(stream, fields).Run(codes);
}

// The evaluator's grammar: precedence levels, conditionals, operands, named
// functions, numbers in decimal and feet-inch-fraction form, and unit suffixes.
//
// Levels, lowest first: 7 "or" (at most one), 6 "and", 5 "=", 4 one comparison,
// 3 "+" "-", 2 "*" "/" and a closing "%", 1 one "^", 0 signs, "not" and operands.
// Between an operand and an operator only blanks are skipped. Comparisons and
// logic use the absolute tolerance 1e-14.
//
// Every failure is one of two kinds: a text that does not parse (the parse
// functions answer false and the evaluation fails quietly), or an evaluation
// error (CalcError, with the text the user is shown). A parse that fails part way
// always gives its position back, so nothing that was read is silently dropped:
// "3 4+1" fails instead of reading as 4.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <random>
#include <string>

#include "modeling/base/calc.h"
#include "modeling/base/calc_internal.h"
#include "modeling/base/calc_symbols.h"
#include "modeling/base/units.h"

namespace {

constexpr double kTolerance = 1e-14;       // comparisons, logic, the conditional
constexpr double kDenominatorZero = 1e-8;  // a fraction's denominator
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr int kMaxDepth = 1000;      // nested levels, signs, parentheses and macros
constexpr int kMaxExpansions = 256;  // conditionals expanded in one evaluation
constexpr size_t kMaxFunctionName = 31;
constexpr size_t kMaxSymbolName = 32;
constexpr size_t kMaxIntegerDigits = 15;  // a digit run read as an exact integer

// ---------------------------------------------------------------- characters
// The C locale's classes, whatever the process locale is.
bool IsBlank(char c) {
    return c == ' ';
}
bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsLetterOrDigit(char c) {
    return IsLetter(c) || IsDigit(c);
}
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p))
        ++p;
    return p;
}
const char* SkipWhite(const char* p) {
    while (IsWhite(*p))
        ++p;
    return p;
}
// Whether the text at p begins with word (lower case), ignoring case.
bool StartsWithNoCase(const char* p, const char* word) {
    for (; *word; ++p, ++word) {
        if (Lower(*p) != *word)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- guards
// Counts one nesting step of the current evaluation; too deep a text is an
// evaluation error instead of a stack overflow.
class DepthGuard {
  public:
    DepthGuard() : m_ctx(calc_CurrentContext()) {
        if (++m_ctx.depth > kMaxDepth) {
            --m_ctx.depth;
            throw CalcError{"Expression too complex"};
        }
    }
    ~DepthGuard() { --m_ctx.depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    CalcContext& m_ctx;
};

double Finite(double v) {
    if (!std::isfinite(v))
        throw CalcError{"Result is not a finite number"};
    return v;
}

// ---------------------------------------------------------------- units
struct CalcUnit {
    const char* name;
    int code;
    size_t length;
};

// The suffix table, longest names first so that "inches" is tried before "inch"
// and "in", "mm" before "m".
const std::array<CalcUnit, 29>& UnitTable() {
    static const std::array<CalcUnit, 29> table = [] {
        std::array<CalcUnit, 29> t = {{
            {"i", 1, 0},          {"in", 1, 0},          {"inch", 1, 0},        {"inchs", 1, 0},
            {"inches", 1, 0},     {"\"", 1, 0},          {"f", 2, 0},           {"ft", 2, 0},
            {"feet", 2, 0},       {"'", 2, 0},           {"y", 8, 0},           {"yd", 8, 0},
            {"yds", 8, 0},        {"yards", 8, 0},       {"millimeters", 4, 0}, {"millimeter", 4, 0},
            {"mm", 4, 0},         {"centimeters", 5, 0}, {"centimeter", 5, 0},  {"cm", 5, 0},
            {"decimeters", 9, 0}, {"decimeter", 9, 0},   {"dm", 9, 0},          {"meters", 6, 0},
            {"meter", 6, 0},      {"m", 6, 0},           {"pts", 10, 0},        {"pt", 10, 0},
            {"p", 10, 0},
        }};
        for (CalcUnit& u : t)
            u.length = std::strlen(u.name);
        std::stable_sort(t.begin(), t.end(),
                         [](const CalcUnit& a, const CalcUnit& b) { return a.length > b.length; });
        return t;
    }();
    return table;
}

// A unit suffix at p: its name (ignoring case) followed by the end of the text or
// one of the characters that may follow a suffix.
bool MatchUnit(const char* p, int* code, const char** after) {
    static const char kFollowers[] = " )+-*^/!%1234567890.";
    for (const CalcUnit& u : UnitTable()) {
        size_t i = 0;
        while (i < u.length && p[i] && Lower(p[i]) == Lower(u.name[i]))
            ++i;
        if (i < u.length)
            continue;
        char next = p[u.length];
        if (next == '\0' || std::strchr(kFollowers, next)) {
            *code = u.code;
            *after = p + u.length;
            return true;
        }
    }
    return false;
}

// A value typed in unit code, in the current document unit.
double ConvertTyped(double value, int code) {
    return Finite(calc_FromInches(calc_ToInches(value, code), calc_DocumentUnit()));
}

// A unit suffix directly at p converts value; without one it stands as typed.
double ApplySuffix(const char*& p, double value) {
    int code = 0;
    const char* after = nullptr;
    if (MatchUnit(p, &code, &after)) {
        p = after;
        return ConvertTyped(value, code);
    }
    return value;
}

// ---------------------------------------------------------------- numbers
// A run of digits read as an exact integer; false (p unchanged) when there is no
// digit or the run is too long to be exact.
bool ReadInteger(const char*& p, double* n) {
    const char* q = p;
    double v = 0.0;
    size_t digits = 0;
    while (IsDigit(*q)) {
        v = v * 10.0 + (*q - '0');
        ++q;
        ++digits;
    }
    if (digits == 0 || digits > kMaxIntegerDigits)
        return false;
    *n = v;
    p = q;
    return true;
}

// An integer directly followed by a unit suffix, converted.
bool ParseUnitGroup(const char*& p, double* value) {
    const char* q = p;
    double n = 0.0;
    if (!ReadInteger(q, &n))
        return false;
    int code = 0;
    const char* after = nullptr;
    if (!MatchUnit(q, &code, &after))
        return false;
    *value = ConvertTyped(n, code);
    p = after;
    return true;
}

// The denominator d of a fraction ends the form; the fraction is refused when a
// decimal point follows it or it is (near) zero. A suffix right after d converts.
bool FinishFraction(const char*& q, double whole, double numerator, double denominator, double* value) {
    if (*SkipWhite(q) == '.')
        return false;
    if (std::fabs(denominator) < kDenominatorZero)
        return false;
    *value = ApplySuffix(q, whole + numerator / denominator);
    return true;
}

// "/" and the denominator, with optional white space around the slash.
bool ReadDenominator(const char*& q, double* d) {
    const char* r = SkipWhite(q);
    if (*r != '/')
        return false;
    r = SkipWhite(r + 1);
    if (!ReadInteger(r, d))
        return false;
    q = r;
    return true;
}

// One fraction part: n/d, or w n/d, or an integer that an operator follows.
bool ParseFraction(const char*& p, double* value) {
    {  // n / d
        const char* q = p;
        double n = 0, d = 0;
        if (ReadInteger(q, &n) && ReadDenominator(q, &d) && FinishFraction(q, 0.0, n, d, value)) {
            p = q;
            return true;
        }
    }
    {  // w n / d
        const char* q = p;
        double w = 0, n = 0, d = 0;
        if (ReadInteger(q, &w) && IsWhite(*q)) {
            q = SkipWhite(q);
            if (ReadInteger(q, &n) && ReadDenominator(q, &d) && FinishFraction(q, w, n, d, value)) {
                p = q;
                return true;
            }
        }
    }
    {  // an integer before an operator: the integer, as typed
        const char* q = p;
        double n = 0;
        if (ReadInteger(q, &n) && *SkipWhite(q) && std::strchr("+-*/^%)", *SkipWhite(q))) {
            *value = n;
            p = q;
            return true;
        }
    }
    return false;
}

// Unit groups separated by white space ("5' 6\""), then one fraction part.
bool ParseFeetInch(const char*& p, double* value) {
    const char* pos = p;
    double total = 0.0;
    bool groups = false;
    double g = 0.0;
    if (ParseUnitGroup(pos, &g)) {
        total += g;
        groups = true;
        for (;;) {
            if (!IsWhite(*pos))
                break;
            const char* q = SkipWhite(pos);
            if (!ParseUnitGroup(q, &g))
                break;
            total += g;
            pos = q;
        }
    }
    const char* q = pos;
    bool mayTry = true;
    if (groups) {
        if (IsWhite(*q)) {
            q = SkipWhite(q);
        } else {
            mayTry = false;
        }
    }
    double f = 0.0;
    bool fraction = mayTry && ParseFraction(q, &f);
    if (fraction) {
        total += f;
        pos = q;
    }
    if (!groups && !fraction)
        return false;
    *value = Finite(total);
    p = pos;
    return true;
}

// A decimal number (optional exponent), read in the C locale, then an optional
// unit suffix. Only decimal forms: "0x1F" stops at the x, "inf" is no number.
bool ParseDecimal(const char*& p, double* value) {
    const char* s = p;
    if (!IsDigit(*s) && !(*s == '.' && IsDigit(s[1])))
        return false;
    const char* limit = s;
    while (*limit && std::strchr("0123456789.eE+-", *limit))
        ++limit;
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(s, limit, v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        throw CalcError{"Number out of range"};
    if (ec != std::errc())
        return false;
    const char* q = ptr;
    *value = ApplySuffix(q, Finite(v));
    p = q;
    return true;
}

bool ParseNumber(const char*& p, double* value) {
    if (ParseFeetInch(p, value))
        return true;
    return ParseDecimal(p, value);
}

// ---------------------------------------------------------------- functions
// The guarded forms of the math functions: arguments near a singularity are
// replaced by fixed values, as the geometry code's scalar math does.
double SafeSin(double x) {
    return std::fabs(x) < kTolerance ? 0.0 : std::sin(x);
}
double SafeCos(double x) {
    return std::fabs(x) < kTolerance ? 1.0 : std::cos(x);
}
double SafeTan(double x) {
    return std::fabs(x) < kTolerance ? 0.0 : std::tan(x);
}
double ClampUnit(double x) {
    if (x > 1.0)
        return 1.0;
    if (x < -1.0)
        return -1.0;
    if (std::fabs(x) < kTolerance)
        return 0.0;
    return x;
}
double SafeAsin(double x) {
    return std::asin(ClampUnit(x));
}
double SafeAcos(double x) {
    return std::acos(ClampUnit(x));
}
double SafeSqrt(double x) {
    return x >= kTolerance ? std::sqrt(x) : 0.0;
}
double RoundHalfAway(double x) {
    return x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
}

// n! exactly: every factorial up to 22! is a double without rounding; beyond that
// the value could not be exact, so it is refused.
double Factorial(double x) {
    double n = std::trunc(x);
    if (n < 2)
        return 1.0;
    if (n > 22)
        throw CalcError{"Number out of range"};
    double r = 1.0;
    for (int k = 2; k <= static_cast<int>(n); ++k)
        r *= k;
    return r;
}

std::mt19937& RandomGenerator() {
    static std::mt19937 gen;
    return gen;
}
bool gRandomSeeded = false;

// A random number from 0 to x, in steps of x / 32767.
double Random(double x) {
    if (!gRandomSeeded) {
        RandomGenerator().seed(static_cast<uint32_t>(std::time(nullptr)));
        gRandomSeeded = true;
    }
    if (std::fabs(x) < kDenominatorZero)
        x = 1.0;
    double r = static_cast<double>(RandomGenerator()() >> 17);  // 0..32767
    return r * x / 32767.0;
}

double Parity(double x) {
    return std::fmod(std::trunc(x), 2.0) != 0.0 ? 1.0 : 0.0;
}

struct CalcFunction {
    const char* name;  // lower case
    double (*fn)(double);
};

const CalcFunction kFunctions[] = {
    {"abs", [](double x) { return x < 0 ? -x : x; }},
    {"atan", [](double x) { return std::atan(x) * kRadToDeg; }},
    {"asin", [](double x) { return SafeAsin(x) * kRadToDeg; }},
    {"acos", [](double x) { return SafeAcos(x) * kRadToDeg; }},
    {"tan", [](double x) { return SafeTan(x * kDegToRad); }},
    {"sin", [](double x) { return SafeSin(x * kDegToRad); }},
    {"cos", [](double x) { return SafeCos(x * kDegToRad); }},
    {"atanr", [](double x) { return std::atan(x); }},
    {"asinr", [](double x) { return SafeAsin(x); }},
    {"acosr", [](double x) { return SafeAcos(x); }},
    {"tanr", [](double x) { return SafeTan(x); }},
    {"sinr", [](double x) { return SafeSin(x); }},
    {"cosr", [](double x) { return SafeCos(x); }},
    {"ceiling", [](double x) { return std::ceil(x); }},
    {"ceil", [](double x) { return std::ceil(x); }},
    {"dtor", [](double x) { return x * kDegToRad; }},
    {"exp", [](double x) { return std::exp(x); }},
    {"floor", [](double x) { return std::floor(x); }},
    {"factorial", Factorial},
    {"fact", Factorial},
    {"log", [](double x) { return std::log10(x); }},
    {"ln", [](double x) { return std::log(x); }},
    {"neg", [](double x) { return -x; }},
    {"round", RoundHalfAway},
    {"rtod", [](double x) { return x * kRadToDeg; }},
    {"rnd", Random},
    {"sqrt", SafeSqrt},
    {"truncate", [](double x) { return std::trunc(x); }},
    {"trunc", [](double x) { return std::trunc(x); }},
    {"sqr", [](double x) { return x * x; }},
    {"cube", [](double x) { return x * (x * x); }},
    {"odd", Parity},
    {"even", [](double x) { return 1.0 - Parity(x); }},
    {"sign", [](double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }},
};

// ---------------------------------------------------------------- operands
// A name at the start of an operand: a first character (a letter, or also "$"
// when dollarFirst), then letters and digits. The whole run is measured; it is
// a usable name only when it holds at most maxLength characters. Names live on
// the stack: reading an operand allocates nothing.
struct Name {
    char text[kMaxSymbolName + 1] = {};
    size_t length = 0;  // of the whole run
    bool usable = false;
};

Name ReadName(const char* p, bool dollarFirst, size_t maxLength) {
    Name name;
    if (!(IsLetter(*p) || (dollarFirst && *p == '$')))
        return name;
    const char* q = p + 1;
    while (IsLetterOrDigit(*q))
        ++q;
    name.length = static_cast<size_t>(q - p);
    if (name.length > maxLength)
        return name;
    std::memcpy(name.text, p, name.length);
    name.usable = true;
    return name;
}

const CalcFunction* FindFunction(const Name& name) {
    for (const CalcFunction& f : kFunctions) {
        if (name.length == std::strlen(f.name) && StartsWithNoCase(name.text, f.name))
            return &f;
    }
    return nullptr;
}

bool ParseLevel(int level, const char*& p, double* value);

// A parenthesised expression at p (p at "("), up to its ")".
bool ParseParenthesised(const char*& p, double* value) {
    if (*p != '(')
        return false;
    const char* end = nullptr;
    double v = 0.0;
    if (!calc_EvalExpression(p + 1, &end, &v, true) || *end != ')')
        return false;
    *value = v;
    p = end + 1;
    return true;
}

bool ParseOperand(const char*& p, double* value) {
    const char* s = SkipWhite(p);
    CalcContext& ctx = calc_CurrentContext();

    // A named value of the active drawing (exact case).
    if (ctx.drawingValues) {
        const CalcServices& services = calc_GetServices();
        Name name = ReadName(s, true, kMaxSymbolName);
        double inches = 0.0;
        if (services.namedValue && name.usable && services.namedValue(name.text, &inches)) {
            *value = Finite(calc_FromInches(inches, calc_DocumentUnit()));
            if (services.noteDependency)
                services.noteDependency(name.text);
            p = s + name.length;
            return true;
        }
    }
    // A function call.
    {
        Name name = ReadName(s, false, kMaxFunctionName);
        const CalcFunction* f = name.usable ? FindFunction(name) : nullptr;
        if (f) {
            const char* q = SkipWhite(s + name.length);
            if (*q == '(') {
                double x = 0.0;
                if (!ParseParenthesised(q, &x))
                    return false;
                *value = Finite(f->fn(x));
                p = q;
                return true;
            }
        }
    }
    // A symbol.
    {
        Name name = ReadName(s, true, kMaxSymbolName);
        double v = 0.0;
        if (name.usable && gCalcSymbols.GetValue(name.text, &v)) {
            *value = Finite(v);
            p = s + name.length;
            return true;
        }
    }
    if (*s == '(') {
        const char* q = s;
        if (!ParseParenthesised(q, value))
            return false;
        p = q;
        return true;
    }
    const char* q = s;
    if (!ParseNumber(q, value))
        return false;
    p = q;
    return true;
}

// Level 0: signs (repeatable), "not", or an operand.
bool ParseUnary(const char*& p, double* value) {
    const char* s = SkipWhite(p);
    if (*s == '+' || *s == '-') {
        const char* q = s + 1;
        double v = 0.0;
        if (!ParseLevel(0, q, &v))
            return false;
        *value = (*s == '-') ? -v : v;
        p = q;
        return true;
    }
    if (StartsWithNoCase(s, "not")) {
        const char* q = s + 3;
        double v = 0.0;
        if (!ParseLevel(0, q, &v))
            return false;
        *value = std::fabs(v) <= kTolerance ? 1.0 : 0.0;
        p = q;
        return true;
    }
    return ParseOperand(p, value);
}

// The closing parenthesis of the "(" just before p, or null.
const char* FindSplit(const char* p, char stop) {
    int depth = 0;
    for (; *p; ++p) {
        if (*p == '(') {
            ++depth;
        } else if (*p == ')') {
            if (depth == 0)
                return stop == ')' ? p : nullptr;
            --depth;
        } else if (*p == stop && depth == 0) {
            return p;
        }
    }
    return nullptr;
}

// Replaces a leading "if(condition; then; else)" by the chosen branch, in
// parentheses, followed by the rest of the text, as often as one stands there.
// A conditional that is not complete, or whose condition does not parse, is left
// for the operand to refuse.
void ExpandConditionals(const char*& p) {
    CalcContext& ctx = calc_CurrentContext();
    for (;;) {
        const char* s = SkipBlanks(p);
        if (strnlen(s, 9) <= 8 || !StartsWithNoCase(s, "if"))
            return;
        const char* open = SkipBlanks(s + 2);
        if (*open != '(')
            return;
        const char* c = FindSplit(open + 1, ';');
        if (!c)
            return;
        const char* b = FindSplit(c + 1, ';');
        if (!b)
            return;
        const char* close = FindSplit(b + 1, ')');
        if (!close)
            return;
        if (++ctx.expansions > kMaxExpansions)
            throw CalcError{"Expression too complex"};
        ctx.texts.emplace_back(open + 1, c);
        const char* end = nullptr;
        double condition = 0.0;
        if (!calc_EvalExpression(ctx.texts.back().c_str(), &end, &condition, false))
            return;
        // The branch stands in parentheses, so that it is one operand of what
        // surrounds it: 2*if(1;1+1;3) is 4, not 2*1+1, and nothing after the ")"
        // runs into the branch's last number.
        std::string next = "(";
        next.append(std::fabs(condition) > kTolerance ? std::string(c + 1, b) : std::string(b + 1, close));
        next += ')';
        next += close + 1;
        ctx.texts.push_back(std::move(next));
        p = ctx.texts.back().c_str();
    }
}

// The right operand of a binary operator at op (first character at op, operand
// from rest): its absence is an evaluation error carrying the text after the
// operator's first character.
double RightOperand(int level, const char* op, const char*& rest) {
    double v = 0.0;
    if (!ParseLevel(level, rest, &v))
        throw CalcError{std::string(op + 1)};
    return v;
}

bool ParseLevel(int level, const char*& p, double* value) {
    DepthGuard guard;
    ExpandConditionals(p);
    if (level == 0)
        return ParseUnary(p, value);

    double a = 0.0;
    if (!ParseLevel(level - 1, p, &a))
        return false;
    for (;;) {
        const char* op = SkipBlanks(p);
        const char* rest = op;
        switch (level) {
            case 7:  // at most one "or"
                if (!StartsWithNoCase(op, "or"))
                    break;
                rest = op + 2;
                {
                    double b = RightOperand(6, op, rest);
                    a = (std::fabs(a) > kTolerance || std::fabs(b) > kTolerance) ? 1.0 : 0.0;
                }
                p = rest;
                *value = a;
                return true;
            case 6:
                if (!StartsWithNoCase(op, "and"))
                    break;
                rest = op + 3;
                {
                    double b = RightOperand(5, op, rest);
                    a = (std::fabs(a) > kTolerance && std::fabs(b) > kTolerance) ? 1.0 : 0.0;
                }
                p = rest;
                continue;
            case 5:
                if (*op != '=')
                    break;
                rest = op + 1;
                {
                    double b = RightOperand(4, op, rest);
                    a = std::fabs(a - b) < kTolerance ? 1.0 : 0.0;
                }
                p = rest;
                continue;
            case 4: {  // at most one comparison
                if (*op != '<' && *op != '>')
                    break;
                bool orEqual = op[1] == '=';
                rest = op + (orEqual ? 2 : 1);
                double b = RightOperand(3, op, rest);
                bool equal = std::fabs(a - b) < kTolerance;
                bool result = (*op == '<') ? (orEqual ? (a < b || equal) : a < b - kTolerance)
                                           : (orEqual ? (a > b || equal) : a > b + kTolerance);
                p = rest;
                *value = result ? 1.0 : 0.0;
                return true;
            }
            case 3:
                if (*op != '+' && *op != '-')
                    break;
                rest = op + 1;
                {
                    double b = RightOperand(2, op, rest);
                    a = Finite(*op == '+' ? a + b : a - b);
                }
                p = rest;
                continue;
            case 2:
                if (*op == '*' || *op == '/') {
                    rest = op + 1;
                    double b = RightOperand(1, op, rest);
                    if (*op == '/' && b == 0.0)
                        throw CalcError{"Division by zero"};
                    a = Finite(*op == '*' ? a * b : a / b);
                    p = rest;
                    continue;
                }
                if (*op == '%') {  // ends the chain; integer remainder with the left side's sign
                    rest = op + 1;
                    double b = std::trunc(RightOperand(1, op, rest));
                    if (b == 0.0)
                        return false;
                    a = std::fmod(std::trunc(a), b) + 0.0;
                    p = rest;
                    *value = a;
                    return true;
                }
                break;
            case 1:  // at most one "^"; the exponent may carry a sign
                if (*op != '^')
                    break;
                rest = op + 1;
                {
                    double b = RightOperand(0, op, rest);
                    a = Finite(std::pow(a, b));
                }
                p = rest;
                *value = a;
                return true;
        }
        *value = a;
        return true;
    }
}

}  // namespace

bool calc_EvalExpression(const char* text, const char** end, double* value, bool nested) {
    if (!text || !end || !value)
        return false;
    const char* p = text;
    double v = 0.0;
    if (!ParseLevel(7, p, &v))
        return false;
    const char* q = SkipBlanks(p);
    if (*q != '\0' && !(nested && *q == ')'))
        return false;
    *end = q;
    *value = v;
    return true;
}

void calc_SeedRandom(uint32_t seed) {
    RandomGenerator().seed(seed);
    gRandomSeeded = true;
}

// Unit codes other than -1 (the document's, which the evaluator resolves itself).
double calc_ToInches(double value, int unitCode) {
    return unitCode < 0 ? value : UNIT_FromDisplay(value, static_cast<int16_t>(unitCode));
}

double calc_FromInches(double inches, int unitCode) {
    return unitCode < 0 ? inches : UNIT_ToDisplay(inches, static_cast<int16_t>(unitCode));
}

// The expression reader of sketch equations (see dcm_expression.h).
#include "modeling/constraints/dcm_expression.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "modeling/base/calc.h"
#include "modeling/base/units.h"
#include "modeling/constraints/dcm_equation.h"

namespace {

// Plain ASCII ranges: the locale has no say, and an accented letter is no letter here.
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// Quotes count as name characters, so a quoted word is one name with its quotes kept.
bool IsNameStart(char c) {
    return IsLetter(c) || c == '\'' || c == '"';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || IsDigit(c) || c == '_';
}

struct Word {
    const char* text;
    int16_t code;
};
// Tried in this order; "log" before "log10" is safe because a word only
// matches when no name character follows it.
constexpr Word kWords[] = {
    {"sin", DCM_TOK_SIN},     {"cos", DCM_TOK_COS},   {"tan", DCM_TOK_TAN},   {"atan", DCM_TOK_ATAN},
    {"asin", DCM_TOK_ASIN},   {"acos", DCM_TOK_ACOS}, {"sqrt", DCM_TOK_SQRT}, {"log", DCM_TOK_LOG},
    {"log10", DCM_TOK_LOG10}, {"exp", DCM_TOK_EXP},   {"abs", DCM_TOK_ABS},   {"sign", DCM_TOK_SIGN},
    {"int", DCM_TOK_INT},     {"frac", DCM_TOK_FRAC}, {"PI", DCM_TOK_NUMBER},
};

// Matches a whole word in its exact case: "sin(" gives the sine, while "sinus" and "SIN" go on to
// be read as names. pos moves only on a match, so the next word is tried from the same place.
bool MatchWord(DcmReader& r, const char* word) {
    const size_t n = std::strlen(word);
    if (r.text.compare(r.pos, n, word) != 0)
        return false;
    if (r.pos + n < r.text.size() && IsNameChar(r.text[r.pos + n]))
        return false;
    r.pos += n;
    return true;
}

// ---------------------------------------------------------------- linear reading

void AddTerm(DcmReader& r, double coefficient, const std::string& name) {
    // Terms are not merged: d1 + d1 gives two entries.
    r.list->push_back(DcmTerm{DCM_TOK_NAME, coefficient, name});
}

// Reads a divisor after "/": a number of magnitude at least 0.0001.
bool ReadDivisor(DcmReader& r, double* m) {
    // Only a bare number may follow the "/". A sign, a name or a number too close to zero fails
    // the linear reading, and the text is then tried as a general expression.
    if (r.token != DCM_TOK_NUMBER || std::fabs(r.number) < 0.0001)
        return false;
    *m = r.number;
    dcm_ScanToken(r);
    return true;
}

// Adds coefficient × name, divided by the divisor when "/" follows.
bool AddTermOverDivisor(DcmReader& r, double coefficient, const std::string& name) {
    if (r.token == DCM_TOK_DIVIDE) {
        dcm_ScanToken(r);
        double m = 0;
        if (!ReadDivisor(r, &m))
            return false;
        // Example: 6*d1/3 arrives with the coefficient -6 and leaves the term -2 for d1.
        coefficient /= m;
    }
    AddTerm(r, coefficient, name);
    return true;
}

// Reads one term: n, n*m, n/m, n/m*x, n*x/m or x*n/m, where the divisor of a name may be absent.
// Anything longer, such as 2*3*d1, fails here or at the next call. A failure can leave the list
// and the constant half filled; ReadExpression clears them.
bool ReadLinearTerm(DcmReader& r, bool later) {
    // The sign is turned because the terms move to the side of the equation's own variable: d2 =
    // 2*d1 + 3 becomes d2 - 2*d1 - 3 = 0. A plus therefore means -1 and a minus +1.
    double c = -1.0;
    if (r.token == DCM_TOK_PLUS) {
        dcm_ScanToken(r);
    } else if (r.token == DCM_TOK_MINUS) {
        c = 1.0;
        dcm_ScanToken(r);
    } else if (later) {
        // A later term needs its sign. In "10 mm" the second call meets the word mm and stops
        // here, which leaves the unit to the general reading.
        return false;
    }
    if (r.token == DCM_TOK_NUMBER) {
        const double n = r.number;
        dcm_ScanToken(r);
        if (r.token == DCM_TOK_TIMES) {
            dcm_ScanToken(r);
            if (r.token == DCM_TOK_NUMBER) {
                r.constant += c * n * r.number;
                dcm_ScanToken(r);
                return true;
            }
            if (r.token != DCM_TOK_NAME)
                return false;
            const std::string x = r.name;
            dcm_ScanToken(r);
            return AddTermOverDivisor(r, c * n, x);
        }
        if (r.token == DCM_TOK_DIVIDE) {
            dcm_ScanToken(r);
            double m = 0;
            if (!ReadDivisor(r, &m))
                return false;
            if (r.token == DCM_TOK_TIMES) {
                dcm_ScanToken(r);
                if (r.token != DCM_TOK_NAME)
                    return false;
                // The divisor belongs to the number before it: 6/2*d1 gives -1 * 6 / 2 = -3 for
                // d1.
                AddTerm(r, c * n / m, r.name);
                dcm_ScanToken(r);
                return true;
            }
            r.constant += c * n / m;
            return true;
        }
        r.constant += c * n;
        return true;
    }
    if (r.token == DCM_TOK_NAME) {
        const std::string x = r.name;
        dcm_ScanToken(r);
        if (r.token == DCM_TOK_TIMES) {
            dcm_ScanToken(r);
            if (r.token != DCM_TOK_NUMBER)
                return false;
            const double n = r.number;
            dcm_ScanToken(r);
            return AddTermOverDivisor(r, c * n, x);
        }
        return AddTermOverDivisor(r, c, x);
    }
    return false;
}

// ---------------------------------------------------------------- general reading

void AddToken(DcmReader& r, int16_t kind, double number = 1.0, const std::string& text = {}) {
    r.list->push_back(DcmTerm{kind, number, text});
}

// Takes the current token by what is expected; false fails the reading.
bool CheckToken(DcmReader& r) {
    // expect holds the state of the grammar: an operand is due, an operator is due, or the "(" of
    // a function is due. depth counts the open parentheses. On success the next token is already
    // scanned, so the caller just loops until DCM_TOK_END.
    const int16_t t = r.token;
    switch (r.expect) {
        case DcmReader::OPERAND:
            if (t == DCM_TOK_NAME) {
                AddToken(r, DCM_TOK_NAME, 1.0, r.name);
                r.expect = DcmReader::OPERATOR;
            } else if (t == DCM_TOK_NUMBER) {
                AddToken(r, DCM_TOK_NUMBER, r.number);
                r.expect = DcmReader::OPERATOR;
            } else if (t == DCM_TOK_MINUS) {
                // expect stays at OPERAND, so 2*-d1 and even --d1 read. A plus has no such case,
                // and 2*+d1 is refused.
                AddToken(r, DCM_TOK_UNARY_MINUS);
            } else if (t == DCM_TOK_OPEN) {
                AddToken(r, DCM_TOK_OPEN);
                ++r.depth;
            } else if (t >= DCM_TOK_SIN && t <= DCM_TOK_FRAC) {
                AddToken(r, t);
                r.expect = DcmReader::OPENING;
            } else {
                return false;
            }
            break;
        case DcmReader::OPERATOR:
            // This range test, like the one for functions, relies on the token codes of a group
            // lying in one run, as do the tables in Rebuild.
            if (t >= DCM_TOK_PLUS && t <= DCM_TOK_POWER) {
                AddToken(r, t);
                r.expect = DcmReader::OPERAND;
            } else if (t == DCM_TOK_CLOSE) {
                // A ")" without its "(" fails at once. After a matched one an operator is still
                // due, so expect does not change.
                if (--r.depth < 0)
                    return false;
                AddToken(r, DCM_TOK_CLOSE);
            } else if (t == DCM_TOK_NAME) {
                // A word after an operand: a unit, as in "10 mm".
                AddToken(r, DCM_TOK_RAW, 1.0, r.name);
            } else {
                // Comparisons, "?", ":", "=", and an operand where an operator
                // belongs have no value here: the text is not an expression.
                return false;
            }
            break;
        case DcmReader::OPENING:
            if (t != DCM_TOK_OPEN)
                return false;
            AddToken(r, DCM_TOK_OPEN);
            ++r.depth;
            r.expect = DcmReader::OPERAND;
            break;
    }
    dcm_ScanToken(r);
    return r.token != DCM_TOK_UNKNOWN;
}

int16_t ReadExpression(DcmReader& r, double* constant) {
    r.constant = 0;
    r.pos = 0;
    dcm_ScanToken(r);
    bool ok = true;
    // Together with ok this tells an empty text, where no term was met, from one whose first term
    // failed.
    bool first = true;
    while (r.token != DCM_TOK_END) {
        if (r.token == DCM_TOK_UNKNOWN || !ReadLinearTerm(r, !first)) {
            ok = false;
            break;
        }
        first = false;
    }
    // The constant was summed in the document's unit and is converted as a whole, while the
    // coefficients stay as they are. In a millimetre document d1 + 25.4 leaves -25.4, which is
    // stored as -1 inch.
    if (ok && !first) {
        *constant = UNIT_FromDisplay(r.constant, UNIT_GetDocumentUnit());
        return r.list->empty() ? DCM_EQ_CONSTANT : DCM_EQ_LINEAR;
    }
    if (first && ok)
        return DCM_EQ_NONE;  // an empty text

    // The linear attempt may have left terms behind, so the general reading starts from a cleared
    // reader at the first character.
    r.list->clear();
    r.constant = 0;
    r.pos = 0;
    r.depth = 0;
    r.expect = DcmReader::OPERAND;
    dcm_ScanToken(r);
    while (r.token != DCM_TOK_END)
        if (!CheckToken(r)) {
            r.list->clear();
            return DCM_EQ_NONE;
        }
    // Refuses a text that breaks off: "2*" still waits for an operand, and "(d1" ends with depth
    // 1.
    if (r.expect != DcmReader::OPERATOR || r.depth != 0) {
        r.list->clear();
        return DCM_EQ_NONE;
    }
    *constant = 0;
    return DCM_EQ_GENERAL;
}

// ---------------------------------------------------------------- evaluation

std::string StripBlanks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != ' ')
            out += c;
    return out;
}

const DCMEquation* DefaultLookup(const char* name, int32_t owner) {
    return equation_FindByNameNoBlanks(name, owner);
}

// A value in fixed notation with every digit it needs to read back exactly:
// a solve that evaluates expressions must not see rounded values.
std::string ExactText(double value) {
    // Without a precision to_chars gives the shortest text that reads back to the same value. The
    // buffer holds even the largest double, which has 309 digits in fixed notation.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (r.ec != std::errc())
        return "0";
    return std::string(buffer, r.ptr);
}

// The index of the ")" that closes the "(" at open, or npos.
size_t MatchingClose(const std::vector<DcmTerm>& tokens, size_t open) {
    // open must be the index of a "(": the count goes to 1 there, so it returns to 0 at its
    // partner.
    int depth = 0;
    for (size_t i = open; i < tokens.size(); ++i) {
        if (tokens[i].kind == DCM_TOK_OPEN)
            ++depth;
        else if (tokens[i].kind == DCM_TOK_CLOSE && --depth == 0)
            return i;
    }
    return std::string::npos;
}

bool Rebuild(int32_t owner, const std::vector<DcmTerm>& tokens, size_t from, size_t to, DcmNameLookup lookup,
             std::string* out) {
    // Both tables are indexed by the distance from the first code of their group, so their entries
    // must follow the order of the token codes.
    static const char* const kSymbols[] = {"+", "-", "*", "/", "%", "^", "(", ")"};
    // Function words as the evaluator knows them: its "log" is the base-10
    // logarithm, "int" is its "trunc"; "frac" is spelt out below.
    static const char* const kFunctions[] = {"sin", "cos", "tan", "atan", "acos", "asin", "sqrt",
                                             "log", "log", "exp", "abs",  "sign", "trunc"};
    const int16_t unit = UNIT_GetDocumentUnit();
    // Works on the tokens from from up to but not including to, so that frac can hand its inside
    // to the same function. A failure leaves a partial text in *out.
    for (size_t i = from; i < to; ++i) {
        const DcmTerm& t = tokens[i];
        if (t.kind == DCM_TOK_NAME) {
            const DCMEquation* eq = lookup(StripBlanks(t.name).c_str(), owner);
            if (eq == nullptr)
                return false;
            // Value gives internal units, but the text is built in display units like the typed
            // numbers; angles stay in degrees. The parentheses keep a negative value whole: d1^2
            // with d1 = -3 becomes (-3)^(2) in an inch document.
            double v = eq->Value();
            if (eq->subkind != DCM_SUB_ANGLE)
                v = UNIT_ToDisplay(v, unit);
            *out += "(" + ExactText(v) + ")";
        } else if (t.kind == DCM_TOK_NUMBER) {
            *out += "(" + ExactText(t.coefficient) + ")";
        } else if (t.kind >= DCM_TOK_PLUS && t.kind <= DCM_TOK_CLOSE) {
            *out += kSymbols[t.kind - DCM_TOK_PLUS];
        } else if (t.kind >= DCM_TOK_SIN && t.kind <= DCM_TOK_INT) {
            *out += kFunctions[t.kind - DCM_TOK_SIN];
        } else if (t.kind == DCM_TOK_FRAC) {
            // frac(x) = x - trunc(x)
            if (i + 1 >= to || tokens[i + 1].kind != DCM_TOK_OPEN)
                return false;
            const size_t close = MatchingClose(tokens, i + 1);
            if (close == std::string::npos || close >= to)
                return false;
            // The inside is rebuilt once and written twice. In an inch document frac(d1) with d1 =
            // 2.75 has the inside (2.75) and becomes (((2.75))-trunc((2.75))), which is 0.75.
            std::string inner;
            if (!Rebuild(owner, tokens, i + 2, close, lookup, &inner))
                return false;
            *out += "((" + inner + ")-trunc(" + inner + "))";
            // The loop's own step then moves past the ")". Without this the inside would be
            // written a second time as plain tokens.
            i = close;
        } else if (t.kind == DCM_TOK_UNARY_MINUS) {
            *out += "-";
        } else if (t.kind == DCM_TOK_RAW) {
            *out += t.name;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int16_t dcm_ScanToken(DcmReader& r) {
    const std::string& s = r.text;
    while (r.pos < s.size() && (s[r.pos] == ' ' || s[r.pos] == '\t' || s[r.pos] == '\x04'))
        ++r.pos;
    // A zero byte ends the text even when more characters follow it.
    if (r.pos >= s.size() || s[r.pos] == '\0')
        return r.token = DCM_TOK_END;
    const char c = s[r.pos];
    const char next = r.pos + 1 < s.size() ? s[r.pos + 1] : '\0';
    auto op = [&](int16_t code, size_t length) {
        r.pos += length;
        return r.token = code;
    };
    switch (c) {
        case '=':
            return next == '=' ? op(DCM_TOK_EQ, 2) : op(DCM_TOK_ASSIGN, 1);
        case '!':
            // pos does not move on DCM_TOK_UNKNOWN, here and further down, so a loop that scanned
            // on would meet the same character for ever; the readers must stop at it.
            return next == '=' ? op(DCM_TOK_NE, 2) : (r.token = DCM_TOK_UNKNOWN);
        case '>':
            return next == '=' ? op(DCM_TOK_GE, 2) : op(DCM_TOK_GT, 1);
        case '<':
            return next == '=' ? op(DCM_TOK_LE, 2) : op(DCM_TOK_LT, 1);
        case '+':
            return op(DCM_TOK_PLUS, 1);
        case '-':
            return op(DCM_TOK_MINUS, 1);
        case '*':
            return op(DCM_TOK_TIMES, 1);
        case '/':
            return op(DCM_TOK_DIVIDE, 1);
        case '%':
            return op(DCM_TOK_PERCENT, 1);
        case '^':
            return op(DCM_TOK_POWER, 1);
        case '(':
            return op(DCM_TOK_OPEN, 1);
        case ')':
            return op(DCM_TOK_CLOSE, 1);
        case '?':
            return op(DCM_TOK_QUESTION, 1);
        case ':':
            return op(DCM_TOK_COLON, 1);
        default:
            break;
    }
    // The words are tried before names, otherwise "sin" would be read as a name. An equation
    // called sin or PI can therefore not be referred to in an expression.
    for (const Word& w : kWords)
        if (MatchWord(r, w.text)) {
            if (w.code == DCM_TOK_NUMBER)
                r.number = 3.141592653589793;
            return r.token = w.code;
        }
    if (IsNameStart(c)) {
        size_t end = r.pos;
        while (end < s.size() && IsNameChar(s[end]))
            ++end;
        // A name that is too long is refused and not cut, since a cut one could match another
        // equation.
        if (end - r.pos > DCM_MAX_NAME)
            return r.token = DCM_TOK_UNKNOWN;
        r.name.assign(s, r.pos, end - r.pos);
        r.pos = end;
        return r.token = DCM_TOK_NAME;
    }
    if (IsDigit(c) || c == '.') {
        double v = 0;
        const char* first = s.data() + r.pos;
        const char* last = s.data() + s.size();
        // from_chars takes a point as the decimal mark in every locale and accepts an exponent, so
        // 2e3 is 2000. A lone "." fails and falls through to the unknown token.
        const auto result = std::from_chars(first, last, v, std::chars_format::general);
        if (result.ec == std::errc() && std::isfinite(v)) {
            r.number = v;
            r.pos = static_cast<size_t>(result.ptr - s.data());
            // "1.2.3" is one token of value 1.2.
            while (r.pos < s.size() && (IsDigit(s[r.pos]) || s[r.pos] == '.'))
                ++r.pos;
            return r.token = DCM_TOK_NUMBER;
        }
    }
    return r.token = DCM_TOK_UNKNOWN;
}

int16_t dcm_ParseExpression(int32_t, const char* text, std::vector<DcmTerm>* list, double* constant) {
    // scratch and ignored take the results that a caller does not ask for, so the code below can
    // write without testing.
    std::vector<DcmTerm> scratch;
    double ignored = 0;
    if (list == nullptr)
        list = &scratch;
    if (constant == nullptr)
        constant = &ignored;
    list->clear();
    *constant = 0;
    if (text == nullptr)
        return DCM_EQ_NONE;
    // Tested before the comparison signs because the condition of an ifelse contains them. Nothing
    // is split here: the list stays empty and the constant 0, and dcm_SplitConditional separates
    // the parts.
    if (std::strstr(text, "ifelse(") != nullptr)
        return DCM_EQ_CONDITIONAL;
    if (std::strpbrk(text, "=<>") != nullptr)
        return DCM_EQ_NONE;
    DcmReader r;
    r.text = std::string(" ") + text;
    r.list = list;
    return ReadExpression(r, constant);
}

bool dcm_RebuildTokens(int32_t owner, const std::vector<DcmTerm>& tokens, std::string* text,
                       DcmNameLookup lookup) {
    text->clear();
    return Rebuild(owner, tokens, 0, tokens.size(), lookup ? lookup : &DefaultLookup, text);
}

int16_t dcm_EvaluateTokens(int32_t owner, const std::vector<DcmTerm>& tokens, double* value,
                           DcmNameLookup lookup) {
    std::string text;
    // An empty list, such as a constant or a conditional leaves, and a name that is not found both
    // answer 0, and *value keeps what it had.
    if (tokens.empty() || !dcm_RebuildTokens(owner, tokens, &text, lookup))
        return 0;
    const char* end = nullptr;
    double v = 0;
    // The text was written in display units, so the result is read in them too and converted back:
    // in a millimetre document 50.8 becomes 2 inches.
    if (calc_Evaluate(text.c_str(), &end, &v, false) != 1 || !std::isfinite(v))
        return 0;
    *value = UNIT_FromDisplay(v, UNIT_GetDocumentUnit());
    return 1;
}

bool dcm_SplitConditional(const char* text, std::string* condition, std::string* thenBranch,
                          std::string* elseBranch) {
    if (text == nullptr)
        return false;
    const char* start = std::strstr(text, "ifelse(");
    if (start == nullptr)
        return false;
    // Skips the seven characters of "ifelse(", so its own parenthesis is not counted and depth 0
    // means directly inside it.
    const std::string body(start + 7);
    // A single ";" anywhere makes it the separator, and commas are then ordinary text; otherwise
    // the comma separates.
    const char sep = body.find(';') != std::string::npos ? ';' : ',';
    std::string parts[3];
    int part = 0;
    int depth = 0;
    for (char c : body) {
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // This is the ")" of the ifelse itself. The three outputs are written only here, and
            // text after it is ignored. Example: ifelse(d1>2;d1/2;(d1+1)*2) gives d1>2, d1/2 and
            // (d1+1)*2, since the inner parentheses only raise and lower depth.
            if (depth == 0) {
                if (part != 2)
                    return false;
                *condition = parts[0];
                *thenBranch = parts[1];
                *elseBranch = parts[2];
                return true;
            }
            --depth;
        } else if (c == sep && depth == 0) {
            // part runs from 0 to 2; a third separator is refused before it could index past the
            // array.
            if (++part > 2)
                return false;
            continue;
        }
        parts[part] += c;
    }
    // Reached when the closing parenthesis is missing.
    return false;
}

int16_t dcm_ComparisonCode(const char* condition, std::string* op) {
    struct Op {
        const char* text;
        int16_t code;
    };
    static const Op kOps[] = {{"==", DCM_CMP_EQ}, {"!=", DCM_CMP_NE},  {">=", DCM_CMP_GE},
                              {"<=", DCM_CMP_LE}, {"&&", DCM_CMP_AND}, {"||", DCM_CMP_OR},
                              {">", DCM_CMP_GT},  {"<", DCM_CMP_LT},   {"!", DCM_CMP_NOT}};
    int16_t code = DCM_CMP_NONE;
    std::string found;
    if (condition == nullptr)
        return code;
    const std::string s(condition);
    for (const Op& o : kOps) {
        // In "d1 >= 2" the search for ">" meets the one in ">=" and passes over it, so the code
        // stays DCM_CMP_GE.
        const bool single = std::strlen(o.text) == 1;
        for (size_t at = s.find(o.text); at != std::string::npos; at = s.find(o.text, at + 1)) {
            // A lone ">", "<" or "!" that opens ">=", "<=" or "!=" does not count.
            if (single && at + 1 < s.size() && s[at + 1] == '=')
                continue;
            code = o.code;
            found = o.text;
            break;
        }
    }
    if (op != nullptr)
        *op = found;
    return code;
}

int16_t dcm_SplitCondition(const char* condition, std::string* left, std::string* right) {
    std::string op;
    const int16_t code = dcm_ComparisonCode(condition, &op);
    const std::string s(condition ? condition : "");
    // Without an operator the whole condition is the left side and the right side is empty.
    if (code == DCM_CMP_NONE) {
        *left = s;
        right->clear();
        return code;
    }
    // Finds the operator again by the same rule as dcm_ComparisonCode, so both speak of the same
    // place. "d1>=10" splits into "d1" and "10"; blanks around the operator stay in the parts.
    size_t at = s.find(op);
    if (op.size() == 1)
        while (at != std::string::npos && at + 1 < s.size() && s[at + 1] == '=')
            at = s.find(op, at + 1);
    *left = s.substr(0, at);
    *right = s.substr(at + op.size());
    return code;
}

bool dcm_CompareHolds(int16_t code, double left, double right) {
    // The tolerance grows with the larger side but not below 1e-9. At 1000 it is 1e-6, so
    // 1000.0000005 counts as equal to 1000 and is not greater. Thus "==", ">" and "<" do not hold
    // together for the same pair.
    const double tolerance = 1e-9 * std::max({1.0, std::fabs(left), std::fabs(right)});
    const bool equal = std::fabs(left - right) <= tolerance;
    switch (code) {
        case DCM_CMP_EQ:
            return equal;
        case DCM_CMP_NE:
            return !equal;
        case DCM_CMP_GE:
            return left >= right || equal;
        case DCM_CMP_LE:
            return left <= right || equal;
        case DCM_CMP_AND:
            // Here a side is true unless it is exactly zero; the tolerance plays no part.
            return left != 0 && right != 0;
        case DCM_CMP_OR:
            return left != 0 || right != 0;
        case DCM_CMP_GT:
            return left > right && !equal;
        case DCM_CMP_LT:
            return left < right && !equal;
        default:
            return false;
    }
}

std::string dcm_FormatValue(double value) {
    char buffer[64];
    // Prints six decimals with a point in every locale, so 2.5 gives "2.500000". A number too long
    // for the buffer gives a zero text. to_chars writes no terminator, hence the string is built
    // from the range.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (r.ec != std::errc())
        return "0.000000";
    return std::string(buffer, r.ptr);
}

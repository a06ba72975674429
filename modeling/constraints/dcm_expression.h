// The expression reader of sketch equations.
//
// An equation's expression text is read into one of five kinds: a plain
// number (2), a linear sum of numbers and coefficient x name terms (3), a
// general expression kept as a token sequence (4), a conditional
// "ifelse(condition; then; else)" (5), or not an equation (0). The linear
// reading keeps the right-hand side's coefficients and constant with reversed
// signs, so that "own variable + sum + constant = 0" holds when the variable
// equals the expression. General expressions are evaluated by rebuilding a
// text in which every name is replaced by its current value and handing it to
// the program's expression evaluator (calc_Evaluate).
//
// Numbers are read and printed in the C locale whatever the process locale.
// The reader keeps its state in a record its caller owns, so two readings may
// run side by side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DCMEquation;

// Token codes (the scanner's result and the token kind of token records).
enum DcmToken : int16_t {
    DCM_TOK_NAME = 0,
    DCM_TOK_NUMBER = 1,
    DCM_TOK_EQ = 3,
    DCM_TOK_NE = 4,
    DCM_TOK_GT = 5,
    DCM_TOK_GE = 6,
    DCM_TOK_LT = 7,
    DCM_TOK_LE = 8,
    DCM_TOK_PLUS = 9,
    DCM_TOK_MINUS = 10,
    DCM_TOK_TIMES = 11,
    DCM_TOK_DIVIDE = 12,
    DCM_TOK_PERCENT = 13,
    DCM_TOK_POWER = 14,
    DCM_TOK_OPEN = 15,
    DCM_TOK_CLOSE = 16,
    DCM_TOK_SIN = 17,
    DCM_TOK_COS = 18,
    DCM_TOK_TAN = 19,
    DCM_TOK_ATAN = 20,
    DCM_TOK_ACOS = 21,
    DCM_TOK_ASIN = 22,
    DCM_TOK_SQRT = 23,
    DCM_TOK_LOG = 24,
    DCM_TOK_LOG10 = 25,
    DCM_TOK_EXP = 26,
    DCM_TOK_ABS = 27,
    DCM_TOK_SIGN = 28,
    DCM_TOK_INT = 29,
    DCM_TOK_FRAC = 30,
    DCM_TOK_UNARY_MINUS = 31,
    DCM_TOK_QUESTION = 32,
    DCM_TOK_COLON = 33,
    DCM_TOK_ASSIGN = 34,
    DCM_TOK_UNKNOWN = 35,
    DCM_TOK_END = 36,
    DCM_TOK_RAW = 39,
};

// Equation kinds.
enum DcmEquationKind : int16_t {
    DCM_EQ_NONE = 0,
    DCM_EQ_READ = 1,  // read from a document, not parsed yet
    DCM_EQ_CONSTANT = 2,
    DCM_EQ_LINEAR = 3,
    DCM_EQ_GENERAL = 4,
    DCM_EQ_CONDITIONAL = 5,
};

// Comparison codes of a conditional equation's condition.
enum DcmComparison : int16_t {
    DCM_CMP_NONE = 0,
    DCM_CMP_EQ = 101,
    DCM_CMP_NE = 102,
    DCM_CMP_GE = 103,
    DCM_CMP_LE = 104,
    DCM_CMP_AND = 105,
    DCM_CMP_OR = 106,
    DCM_CMP_GT = 107,
    DCM_CMP_LT = 108,
    DCM_CMP_NOT = 109,
};

// The longest name the reader keeps; a longer name fails the reading.
inline constexpr size_t DCM_MAX_NAME = 254;

// One term (linear reading) or token (general reading). A term carries its
// coefficient and name; a number token its number in `coefficient`; a name
// token its name (looked up when evaluated); a symbol token only its code; a
// raw-text token its text in `name`.
struct DcmTerm {
    int16_t kind = DCM_TOK_NAME;
    double coefficient = 1.0;
    std::string name;
};

// The reader's state for one reading.
struct DcmReader {
    std::string text;  // the expression with one blank in front
    size_t pos = 0;
    int16_t token = DCM_TOK_END;
    std::string name;   // the current name
    double number = 0;  // the current number
    double constant = 0;
    std::vector<DcmTerm>* list = nullptr;
    enum Expect { OPERAND, OPERATOR, OPENING } expect = OPERAND;
    int depth = 0;  // open parentheses of the general reading
};

// Reads text into its kind; the terms or tokens go into list (emptied first)
// and the constant (internal units) into *constant. The owner is accepted for
// lookups of the caller's kind; the reader itself looks nothing up.
int16_t dcm_ParseExpression(int32_t owner, const char* text, std::vector<DcmTerm>* list, double* constant);

// The scanner, exposed for tests: the next token at the reader's position.
int16_t dcm_ScanToken(DcmReader& reader);

// How a name of an expression finds its value: the referenced equation, or
// null. The default looks in the current equation list (equation_FindByNameNoBlanks).
using DcmNameLookup = const DCMEquation* (*)(const char* name, int32_t owner);

// Rebuilds a text from the tokens and evaluates it with calc_Evaluate; the
// result is in internal units. 1 when it evaluated (*value set), else 0 and
// *value untouched.
int16_t dcm_EvaluateTokens(int32_t owner, const std::vector<DcmTerm>& tokens, double* value,
                           DcmNameLookup lookup = nullptr);

// The text handed to the evaluator for tokens (tests); false when a name
// finds no equation or a function lacks its parentheses.
bool dcm_RebuildTokens(int32_t owner, const std::vector<DcmTerm>& tokens, std::string* text,
                       DcmNameLookup lookup = nullptr);

// Splits "ifelse(c; a; b)" (the separator may also be "," when the text has
// no ";"). False when the text lacks "ifelse(", a separator or the closing ")".
bool dcm_SplitConditional(const char* text, std::string* condition, std::string* thenBranch,
                          std::string* elseBranch);
// The comparison code of a condition and its operator's text.
int16_t dcm_ComparisonCode(const char* condition, std::string* op);
// Left and right sides around the chosen operator; the code as dcm_ComparisonCode.
int16_t dcm_SplitCondition(const char* condition, std::string* left, std::string* right);
// Whether a comparison between left and right holds.
bool dcm_CompareHolds(int16_t code, double left, double right);

// Prints a value as "%lf" does, in the C locale.
std::string dcm_FormatValue(double value);

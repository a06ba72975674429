// The expression evaluator: one table of expressions with their values or
// failures, run in the C locale and again under a comma-decimal locale; the
// document unit; "$" definitions; the neutral evaluation for settings files;
// and hostile input that must fail cleanly.
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/base/calc.h"
#include "modeling/base/calc_symbols.h"
#include "modeling/base/iniutils.h"
#include "tests/support/comma_locale.h"
#include "tests/support/temp_dir.h"

namespace {

int gDocUnit = 1;
int DocUnit() {
    return gDocUnit;
}

std::vector<std::pair<std::string, std::string>> gShown;
void Show(const char* message, const char* title) {
    gShown.emplace_back(message, title);
}

class CalcTest : public ::testing::Test {
  protected:
    void SetUp() override {
        double v = 0;
        const char* end = nullptr;
        calc_Evaluate("0", &end, &v, false);  // the first call reads the (absent) symbol file
        gCalcSymbols.Reset();
        gDocUnit = 1;
        gShown.clear();
        CalcServices s;
        s.documentUnit = DocUnit;
        s.showError = Show;
        calc_SetServices(s);
    }
    void TearDown() override { calc_SetServices(CalcServices()); }

    // The value of text, or NaN when it fails.
    static double Eval(const std::string& text) {
        double v = 0;
        const char* end = nullptr;
        return calc_Evaluate(text.c_str(), &end, &v, false) ? v : std::nan("");
    }
    static bool Fails(const std::string& text) { return std::isnan(Eval(text)); }
};

struct Case {
    const char* text;
    double value;  // NaN: the evaluation fails
};
const double kFail = std::nan("");

const Case kCases[] = {
    // precedence, signs and powers
    {"2+3*4", 14},
    {"(2+3)*4", 20},
    {"2^10", 1024},
    {"-2^2", 4},
    {"--3", 3},
    {"+-+3", -3},
    {"2^-1", 0.5},
    {"10 - 2 - 3", 5},
    {"12/3/2", 2},
    {"1,5*2", 3},
    {"  7 ", 7},
    {"2^3^2", kFail},
    {"7 % 4 * 2", kFail},
    // remainder
    {"10 % 3", 1},
    {"-7 % 3", -1},
    {"7.9 % 2", 1},
    {"5 % 0", kFail},
    // comparisons and logic
    {"0.1+0.2 = 0.3", 1},
    {"1 < 1+1e-15", 0},
    {"1 <= 1+1e-15", 1},
    {"2 > 1", 1},
    {"2 >= 3", 0},
    {"2 = 2 = 1", 1},
    {"1 < 2 < 3", kFail},
    {"not 0", 1},
    {"NOT 5", 0},
    {"2 and 0", 0},
    {"1 AND 2 and 3", 1},
    {"0 or 3", 1},
    {"0 Or 0", 0},
    {"1 or 0 or 1", kFail},
    // conditionals
    {"if(1>2; 10; 20)+1", 21},
    {"IF (0;1;if(1;2;3))", 2},
    {"if(1;2;3", kFail},
    {"2*if(1;3;4)", 6},
    {"if((1);(2+3)*2;0)", 10},
    // the chosen branch is one operand of what surrounds it
    {"2*if(1;1+1;3)", 4},
    {"if(1;1+1;3)*3", 6},
    {"-if(1;2+3;0)", -5},
    {"if(0;1;2+2)^2", 16},
    {"if(1;2;3)4", kFail},
    // functions
    {"SIN(30)", 0.5},
    {"sinr(0)", 0},
    {"ATAN(1)", 45},
    {"cos(60)", 0.5},
    {"tan(45)", 1},
    {"asin(0.5)", 30},
    {"acos(2)", 0},
    {"atanr(1)", M_PI / 4},
    {"cosr(0)", 1},
    {"asinr(1)", M_PI / 2},
    {"acosr(1)", 0},
    {"tanr(0)", 0},
    {"abs(-3)", 3},
    {"ceil(1.2)", 2},
    {"ceiling(-1.2)", -1},
    {"floor(-1.2)", -2},
    {"dtor(180)", M_PI},
    {"rtod(pi)", 180},
    {"exp(0)", 1},
    {"log(1000)", 3},
    {"ln(1)", 0},
    {"neg(4)", -4},
    {"ROUND(-2.5)", -3},
    {"round(2.5)", 3},
    {"round(-2.4)", -2},
    {"sqrt(16)", 4},
    {"sqrt(-4)", 0},
    {"trunc(-2.7)", -2},
    {"truncate(2.7)", 2},
    {"sqr(3)", 9},
    {"cube(2)", 8},
    {"FACT(5)", 120},
    {"factorial(0)", 1},
    {"fact(13)", 6227020800.0},
    {"fact(22)", 1124000727777607680000.0},
    {"fact(23)", kFail},
    {"SIGN(-0.0)", 0},
    {"sign(-3)", -1},
    {"sign(2)", 1},
    {"EVEN(3)", 0},
    {"even(-4)", 1},
    {"ODD(-3)", 1},
    {"odd(1e12)", 0},
    {"sin (30)", 0.5},
    {"sin", kFail},
    // units and feet-inch-fraction input (inch document)
    {"5'", 60},
    {"5' 6\"", 66},
    {"1' 6 1/2\"", 18.5},
    {"3 1/2", 3.5},
    {"2.5ft", 30},
    {"25.4mm", 1},
    {"2.54cm", 1},
    {"0.0254m", 1},
    {"1yd", 36},
    {"72pt", 1},
    {"0.254dm", 1},
    {"3inches", 3},
    {"1 ft", kFail},
    {"5 mm", kFail},
    {"5'6\"", kFail},
    {"3/4", 0.75},
    {"6/3*2", 4},
    {"1 1/2 + 1", 2.5},
    {"3 + 1", 4},
    {"2FT+1", 25},
    // what must not be silently dropped
    {"3 4+1", kFail},
    {"5' 3", kFail},
    {"5) 7", kFail},
    {"(2+3)) junk", kFail},
    {"(2", kFail},
    {"0x1F", kFail},
    {"inf", kFail},
    {"nan", kFail},
    {"1e999", kFail},
    {"", kFail},
    {"abc", kFail},
    // non-finite results are failures
    {"log(0)", kFail},
    {"ln(-1)", kFail},
    {"(-8)^0.5", kFail},
    {"exp(1000)", kFail},
    {"1e300*1e300", kFail},
    {"1/0", kFail},
};

void RunTable() {
    for (const Case& c : kCases) {
        double v = 0;
        const char* end = nullptr;
        int16_t ok = calc_Evaluate(c.text, &end, &v, false);
        if (std::isnan(c.value)) {
            EXPECT_EQ(ok, 0) << c.text << " gave " << v;
        } else {
            ASSERT_EQ(ok, 1) << c.text << ": " << calc_GetLastError();
            EXPECT_NEAR(v, c.value, 1e-9 * std::max(1.0, std::fabs(c.value))) << c.text;
        }
    }
}

TEST_F(CalcTest, ExpressionTable) {
    RunTable();
}

TEST_F(CalcTest, ExpressionTableUnderCommaLocale) {
    const torvex::test::CommaLocale locale;
    if (!locale.Active())
        GTEST_SKIP() << "no comma-decimal locale can be made here";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    RunTable();
}

TEST_F(CalcTest, EndPointsAfterTheExpression) {
    double v = 0;
    const char* end = nullptr;
    ASSERT_EQ(calc_Evaluate("  2*3  ", &end, &v, false), 1);
    EXPECT_EQ(*end, '\0');
    ASSERT_EQ(calc_Evaluate("if(1;2;3)   ", &end, &v, false), 1);
    EXPECT_EQ(*end, '\0');  // inside the working copy, not inside a freed branch text
    EXPECT_EQ(calc_Evaluate("1", nullptr, &v, false), 0);
    EXPECT_EQ(calc_Evaluate(nullptr, &end, &v, false), 0);
}

TEST_F(CalcTest, ErrorTextsAndMessageBox) {
    struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1/0", "Division by zero"},
        {"5+", ""},
        {"2 <=", "="},
        {"1 and", "nd"},
        {"log(0)", "Result is not a finite number"},
        {"fact(30)", "Number out of range"},
    };
    for (const auto& c : cases) {
        gShown.clear();
        double v = 0;
        const char* end = nullptr;
        EXPECT_EQ(calc_Evaluate(c.text, &end, &v, true), 0) << c.text;
        EXPECT_STREQ(calc_GetLastError(), c.error) << c.text;
        ASSERT_EQ(gShown.size(), 1u) << c.text;
        EXPECT_EQ(gShown[0].first, c.error);
    }
    // Without the flag nothing is shown; a parse failure carries no text.
    gShown.clear();
    double v = 0;
    const char* end = nullptr;
    EXPECT_EQ(calc_Evaluate("1/0", &end, &v, false), 0);
    EXPECT_EQ(calc_Evaluate("5 % 0", &end, &v, true), 0);
    EXPECT_STREQ(calc_GetLastError(), "");
    EXPECT_TRUE(gShown.empty());
}

TEST_F(CalcTest, DocumentUnitConvertsLengthsOnly) {
    gDocUnit = 4;  // millimetres
    EXPECT_DOUBLE_EQ(Eval("1in"), 25.4);
    EXPECT_DOUBLE_EQ(Eval("25.4"), 25.4);
    EXPECT_DOUBLE_EQ(Eval("1' 1\""), 13 * 25.4);
    EXPECT_DOUBLE_EQ(Eval("2cm"), 20);
    EXPECT_DOUBLE_EQ(Eval("pi"), M_PI);  // a plain number is never converted
    EXPECT_DOUBLE_EQ(Eval("$w=10"), 10);
    EXPECT_DOUBLE_EQ(Eval("w"), 10);  // reads back exactly as typed
    gDocUnit = 1;
    EXPECT_NEAR(Eval("w"), 10 / 25.4, 1e-12);  // and keeps its length in an inch document
    calc_SetParam("count", 3);
    gDocUnit = 6;
    EXPECT_DOUBLE_EQ(Eval("count"), 3);
}

TEST_F(CalcTest, Definitions) {
    EXPECT_DOUBLE_EQ(Eval("$w=2"), 2);
    EXPECT_DOUBLE_EQ(Eval("w"), 2);
    EXPECT_DOUBLE_EQ(Eval("$W=3"), 3);  // names ignore case
    EXPECT_DOUBLE_EQ(Eval("w*2"), 6);
    EXPECT_DOUBLE_EQ(Eval("$w = 4"), 4);  // a second symbol whose name ends with a space
    EXPECT_DOUBLE_EQ(Eval("w"), 3);
    EXPECT_TRUE(Fails("$nothing"));

    EXPECT_DOUBLE_EQ(Eval("$k=#5"), 5);
    EXPECT_DOUBLE_EQ(Eval("$k=7"), 7);  // the evaluation succeeds ...
    EXPECT_DOUBLE_EQ(Eval("k"), 5);     // ... but a constant does not change
    Eval("$k=#9");
    EXPECT_DOUBLE_EQ(Eval("k"), 5);

    EXPECT_DOUBLE_EQ(Eval("$area=$w*w"), 9);
    Eval("$w=5");
    EXPECT_DOUBLE_EQ(Eval("area"), 25);
    ASSERT_NE(gCalcSymbols.Find("area"), nullptr);
    EXPECT_EQ(*gCalcSymbols.Find("area")->expression, "w*w");

    EXPECT_TRUE(Fails("$" + std::string(33, 'n') + "=1"));  // an over-long name is refused, not cut
    EXPECT_TRUE(Fails("$=1"));
}

TEST_F(CalcTest, RecursiveMacrosFail) {
    calc_SetMacro("a", "b+1");
    calc_SetMacro("b", "a+1");
    calc_SetMacro("self", "self");
    double v = 0;
    const char* end = nullptr;
    EXPECT_EQ(calc_Evaluate("a", &end, &v, false), 0);
    EXPECT_NE(std::string(calc_GetLastError()).find("Recursive macro"), std::string::npos);
    EXPECT_EQ(calc_Evaluate("self*2", &end, &v, false), 0);
    EXPECT_TRUE(Fails("$loop=$loop+1"));
    // The table is usable afterwards.
    calc_SetMacro("b", "2");
    EXPECT_DOUBLE_EQ(Eval("a"), 3);
}

TEST_F(CalcTest, TableHoldsTwoHundredSymbols) {
    EXPECT_EQ(gCalcSymbols.Used(), 3);
    for (int i = 1; i <= 197; ++i) {
        ASSERT_EQ(calc_SetParam(("p" + std::to_string(i)).c_str(), i), 1) << i;
    }
    EXPECT_EQ(calc_SetParam("p198", 198), 0);
    EXPECT_TRUE(std::isnan(Eval("p198")));
    double* spare = gCalcSymbols.GetValueAddress("another");
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(gCalcSymbols.Remove("p5"), 1);
    EXPECT_EQ(calc_SetParam("p198", 198), 1);  // the emptied entry is reused
}

TEST_F(CalcTest, NamedValuesOfTheDrawing) {
    static std::vector<std::string> noted;
    noted.clear();
    CalcServices s;
    s.documentUnit = DocUnit;
    s.namedValue = [](const char* name, double* inches) {
        if (std::string(name) != "Width")
            return false;
        *inches = 2.0;
        return true;
    };
    s.noteDependency = [](const char* name) { noted.push_back(name); };
    calc_SetServices(s);
    gDocUnit = 4;
    EXPECT_DOUBLE_EQ(Eval("Width*2"), 101.6);
    EXPECT_EQ(noted, std::vector<std::string>{"Width"});
    EXPECT_TRUE(Fails("width"));  // named values match case
    double v = 0;
    EXPECT_TRUE(calc_EvaluateNeutral("2", &v));
    EXPECT_FALSE(calc_EvaluateNeutral("Width", &v));  // settings never see the drawing
}

TEST_F(CalcTest, NeutralEvaluationHasNoSideEffects) {
    gDocUnit = 4;
    Eval("$user=5");
    double v = 0;
    const char* end = nullptr;
    ASSERT_EQ(calc_Evaluate("1+2   ", &end, &v, false), 1);
    const char* kept = end;

    EXPECT_TRUE(calc_EvaluateNeutral("1in", &v));
    EXPECT_DOUBLE_EQ(v, 1);  // inches, whatever the document's unit
    EXPECT_TRUE(calc_EvaluateNeutral("25.4mm", &v));
    EXPECT_DOUBLE_EQ(v, 1);
    EXPECT_TRUE(calc_EvaluateNeutral("2*pi", &v));
    EXPECT_DOUBLE_EQ(v, 2 * M_PI);
    EXPECT_TRUE(calc_EvaluateNeutral("1,5", &v));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_FALSE(calc_EvaluateNeutral("user", &v));  // no user symbols
    EXPECT_FALSE(calc_EvaluateNeutral("$x=1", &v));  // no definitions
    EXPECT_FALSE(calc_EvaluateNeutral("1/0", &v));
    EXPECT_FALSE(calc_EvaluateNeutral(nullptr, &v));
    EXPECT_EQ(gCalcSymbols.Find("x"), nullptr);
    EXPECT_EQ(*kept, '\0');  // calc_Evaluate's end pointer is still valid
    EXPECT_TRUE(gShown.empty());
}

TEST_F(CalcTest, RandomNumbersAreSeedable) {
    calc_SeedRandom(42);
    std::vector<double> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(Eval("rnd(10)"));
    calc_SeedRandom(42);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Eval("rnd(10)"), first[i]);
    for (double r : first) {
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 10);
    }
    double r = Eval("RND(0)");
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 1);
}

TEST_F(CalcTest, HostileInputFailsCleanly) {
    // A function name of 32 characters is no function; 31 may be one if it exists.
    EXPECT_TRUE(Fails(std::string(32, 's') + "(1)"));
    EXPECT_TRUE(Fails(std::string(20000, '9')));  // a number too long to be exact
    EXPECT_TRUE(Fails(std::string(40000, '1')));  // over the length limit
    double v = 0;
    const char* end = nullptr;
    EXPECT_EQ(calc_Evaluate(std::string(40000, ' ').c_str(), &end, &v, true), 0);
    EXPECT_STREQ(calc_GetLastError(), "Expression too long");
    // Deep nesting fails instead of overflowing the stack.
    EXPECT_TRUE(Fails(std::string(20000, '(') + "1" + std::string(20000, ')')));
    EXPECT_TRUE(Fails(std::string(30000, '-') + "1"));
    std::string ifs;
    for (int i = 0; i < 300; ++i)
        ifs += "if(1;";
    ifs += "1";
    for (int i = 0; i < 300; ++i)
        ifs += ";0)";
    EXPECT_TRUE(Fails(ifs));
    // Moderate nesting still works.
    EXPECT_DOUBLE_EQ(Eval(std::string(50, '(') + "2" + std::string(50, ')')), 2);
    std::string many;
    for (int i = 0; i < 2000; ++i)
        many += "1+";
    EXPECT_DOUBLE_EQ(Eval(many + "1"), 2001);
    EXPECT_TRUE(Fails("1e"));
    EXPECT_TRUE(Fails("\xB0\xAD"));
}

TEST_F(CalcTest, SymbolFileLoadAndSave) {
    const std::string path = calc_UserMacrosPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    torvex::test::WriteFileBytes(path,
                                 "[Macros]\ntwice=2*base\n[Consts]\nbig=#oops\ng=9,81\npi=3\n"
                                 "[Params]\nbase=2*pi\nbroken=1/0\n");
    gCalcSymbols.Load(nullptr, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(Eval("base"), 6.283185307179586);
    EXPECT_DOUBLE_EQ(Eval("twice"), 4 * M_PI);
    EXPECT_DOUBLE_EQ(Eval("g"), 9.81);
    EXPECT_DOUBLE_EQ(Eval("pi"), M_PI);  // the built-in constant keeps its value
    EXPECT_EQ(gCalcSymbols.Find("big"), nullptr);
    EXPECT_EQ(gCalcSymbols.Find("broken"), nullptr);
    gDocUnit = 4;
    EXPECT_DOUBLE_EQ(Eval("base"), 6.283185307179586 * 25.4);  // the file holds inches

    Eval("$$cliWd=640");  // transient
    Eval("$depth=10");    // 10 mm
    double v = 0;
    ASSERT_EQ(calc_Evaluate(nullptr, nullptr, nullptr, false), 1);  // the shutdown call saves
    {
        IniFile ini(path, false);
        EXPECT_EQ(ini.GetText("Macros", "twice"), "2*base");
        EXPECT_DOUBLE_EQ(ini.GetDFLOAT("Consts", "pi", 0), M_PI);
        EXPECT_TRUE(ini.GetText("Consts", "screenWd", nullptr, nullptr).size() > 0);
        EXPECT_TRUE(ini.GetText("Consts", "screenHt", nullptr, nullptr).size() > 0);
        EXPECT_DOUBLE_EQ(ini.GetDFLOAT("Params", "depth", 0), 10 / 25.4);
        std::list<std::string> names;
        ini.GetEntryNames("Params", names);
        for (const std::string& n : names)
            EXPECT_NE(n[0], '$') << n;
    }
    // Read back into an empty table, the values are the same lengths.
    gCalcSymbols.Reset();
    gCalcSymbols.Load(nullptr, nullptr, nullptr, nullptr);
    EXPECT_NEAR(Eval("depth"), 10, 1e-12);
    EXPECT_TRUE(calc_EvaluateNeutral("1", &v));

    // Definition files of dialogs hold plain numbers in their own sections.
    torvex::test::TempDir dir;
    torvex::test::WriteFileBytes(dir.file("dlg.ini"),
                                 "[DlgParams]\n$cliWd=300\n[DlgMacros]\nhalf=$cliWd/2\n");
    EXPECT_EQ(calc_LoadSymbols(dir.file("dlg.ini").c_str(), "DlgParams", "DlgMacros", ""), 1);
    EXPECT_DOUBLE_EQ(Eval("half"), 150);
    EXPECT_EQ(calc_LoadSymbols(nullptr, nullptr, nullptr, nullptr), 0);
}

// Random texts built from the evaluator's own tokens: every call ends in a finite
// value or a failure, never a crash (run under AddressSanitizer too).
TEST_F(CalcTest, RandomTokenSoupNeverBreaksIt) {
    static const char* kTokens[] = {"1",  "23",  "4.5", ",",    " ",  "+",     "-",     "*",   "/",   "^",
                                    "%",  "(",   ")",   "=",    "<",  ">=",    ";",     "if(", "not", "and",
                                    "or", "'",   "\"",  "mm",   "ft", "sqrt(", "fact(", "pi",  "$",   "#",
                                    "e",  "1/2", "\t",  "log(", "x",  "$$",    "1e308", "0"};
    std::mt19937 gen(7);
    std::uniform_int_distribution<size_t> pick(0, std::size(kTokens) - 1), count(0, 24);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (size_t n = count(gen); n > 0; --n)
            text += kTokens[pick(gen)];
        double v = 0;
        const char* end = nullptr;
        if (calc_Evaluate(text.c_str(), &end, &v, false)) {
            EXPECT_TRUE(std::isfinite(v)) << text;
            EXPECT_EQ(*end, '\0') << text;
        }
        if (calc_EvaluateNeutral(text.c_str(), &v)) {
            EXPECT_TRUE(std::isfinite(v)) << text;
        }
    }
}

}  // namespace

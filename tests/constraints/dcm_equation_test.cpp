// Sketch equations: the expression reader's kinds, terms and constants for a
// table of texts, the values of general and conditional expressions (int,
// frac, exponents, units), the equation records in every encoding with their
// damaged and oversized forms, the section's merge of owners, the lookups by
// name, and the same under a comma-decimal locale.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/constraints/dcm_expression.h"
#include "tests/cad_entities/curves/record_round_trip.h"
#include "tests/support/comma_locale.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// The record tests loop over both encodings. Traces cast the mode to int because a signed char
// would print as a character.
constexpr signed char kModes[] = {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC};

// A current equation list with named values, in a chosen document unit.
class EquationFixture : public ::testing::Test {
  protected:
    // The provider in force is saved before SetUnit replaces it; the other way round, TearDown
    // would put back the fixture's own provider. Making list_ current is what lets names inside
    // expressions find the equations that Add appends.
    void SetUp() override {
        previousPrefs_ = TXT_GetDisplayPrefsProvider();
        SetUnit(1);
        equation_SetCurrentList(&list_);
    }
    // The current list is a bare pointer to the member list_, so it is cleared here, before the
    // fixture is destroyed and the pointer would dangle.
    void TearDown() override {
        equation_SetCurrentList(nullptr);
        TXT_SetDisplayPrefsProvider(previousPrefs_);
    }
    // The lambda holds its own copy of unit, so the provider stays usable after this returns. In
    // unit 1 the tests read lengths unscaled; in unit 4, millimetres, the text 25.4 stands for a
    // stored length of 1.
    void SetUnit(int16_t unit) {
        TXT_SetDisplayPrefsProvider([unit] {
            TXT_DisplayPrefs p;
            p.UnitType = unit;
            return p;
        });
    }
    // The list owns the equation and the returned pointer only refers to it. Tests keep that
    // pointer across later Add calls, so appending must not move earlier records. The expression
    // is stored without being parsed: value stays as given, and a test that depends on the kind
    // sets it itself.
    DCMEquation* Add(const std::string& name, double value, int16_t subkind = DCM_SUB_LENGTH,
                     int32_t owner = 0, const std::string& expression = {}) {
        auto eq = std::make_unique<DCMEquation>(subkind);
        eq->SetName(name);
        eq->SetExpression(expression);
        eq->value = value;
        eq->owner = owner;
        return list_.Append(std::move(eq));
    }
    // The probe lives on the stack and never joins the list, so an expression cannot find it by
    // name. Parse has to come before Evaluate, which works from what Parse left in the equation.
    // The result has its natural sign although parsed constants and coefficients are negated.
    double EvaluateText(const std::string& text, int16_t subkind = DCM_SUB_LENGTH) {
        DCMEquation eq(subkind);
        eq.SetName("probe");
        eq.SetExpression(text);
        eq.Parse();
        return eq.Evaluate(0);
    }

    // Lookups reach this through the current-list pointer until a test or TearDown changes it.
    EquationList list_;
    // The provider to hand back in TearDown, so the unit chosen here does not leak into other
    // tests.
    TXT_DisplayPrefsProvider previousPrefs_;
};

// Expected results follow the form "name minus right side equals 0", so what is typed appears with
// its sign turned: x = 2*w + 3 becomes x - 2*w - 3 = 0, giving the coefficient -2 for w and the
// constant -3.
struct ParseCase {
    const char* text;
    int16_t kind;
    double constant;
    std::vector<std::pair<double, std::string>> terms;  // linear terms only
};

TEST_F(EquationFixture, ReadsEachTextIntoItsKindTermsAndConstant) {
    // Linear terms are folded to one coefficient each: in "w/2 - 4*h/8 + 6/3", w has 1/2, h has
    // -4/8 and the constant is 2, which negated are -0.5, 0.5 and -2. Names are case-sensitive
    // against the built-in constant: PI is 3.14159..., Pi is an ordinary name. A plain "=" makes
    // "a=b" no equation, yet "x =" may stand before an ifelse.
    const ParseCase cases[] = {
        {"12.5", DCM_EQ_CONSTANT, -12.5, {}},
        {"2*w + 3", DCM_EQ_LINEAR, -3.0, {{-2.0, "w"}}},
        {"w*w", DCM_EQ_GENERAL, 0, {}},
        {"3/0.00001*w", DCM_EQ_GENERAL, 0, {}},
        {"-w", DCM_EQ_LINEAR, 0, {{1.0, "w"}}},
        {"-w*w", DCM_EQ_GENERAL, 0, {}},
        {"a=b", DCM_EQ_NONE, 0, {}},
        {"a<b", DCM_EQ_NONE, 0, {}},
        {"a>b", DCM_EQ_NONE, 0, {}},
        {"ifelse(h>=10, 2, 3)", DCM_EQ_CONDITIONAL, 0, {}},
        {"x = ifelse(h>=10; 2; 3)", DCM_EQ_CONDITIONAL, 0, {}},
        {"1.5e3", DCM_EQ_CONSTANT, -1500.0, {}},
        {"2.5E-1 * w / 4", DCM_EQ_LINEAR, 0, {{-0.0625, "w"}}},
        {"w/2 - 4*h/8 + 6/3", DCM_EQ_LINEAR, -2.0, {{-0.5, "w"}, {0.5, "h"}}},
        {"log10(w)", DCM_EQ_GENERAL, 0, {}},
        {"logx", DCM_EQ_LINEAR, 0, {{-1.0, "logx"}}},
        {"PI", DCM_EQ_CONSTANT, -3.141592653589793, {}},
        {"Pi", DCM_EQ_LINEAR, 0, {{-1.0, "Pi"}}},
        {"int(2.7)", DCM_EQ_GENERAL, 0, {}},
        {"10 mm", DCM_EQ_GENERAL, 0, {}},
        // Misplaced tokens and texts the evaluator could not take are not equations.
        {"2 3", DCM_EQ_NONE, 0, {}},
        {"w (2)", DCM_EQ_NONE, 0, {}},
        {"sin 3", DCM_EQ_NONE, 0, {}},
        {"2 *", DCM_EQ_NONE, 0, {}},
        {"(w + 1", DCM_EQ_NONE, 0, {}},
        {"w + 1)", DCM_EQ_NONE, 0, {}},
        {"w ? 1 : 2", DCM_EQ_NONE, 0, {}},
        {"w $ 2", DCM_EQ_NONE, 0, {}},
        {"", DCM_EQ_NONE, 0, {}},
        {"   ", DCM_EQ_NONE, 0, {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<DcmTerm> terms;
        // Starting from 99 shows that the parser always sets the constant, to 0 for general,
        // conditional and refused texts as well.
        double constant = 99;
        EXPECT_EQ(dcm_ParseExpression(0, c.text, &terms, &constant), c.kind);
        EXPECT_NEAR(constant, c.constant, 1e-12);
        // Only linear texts are compared term by term, because for a general expression the same
        // vector carries its tokens instead.
        if (c.kind == DCM_EQ_LINEAR) {
            // The sizes must agree before the loop indexes both vectors. The order counts too:
            // terms come in the order they were typed.
            ASSERT_EQ(terms.size(), c.terms.size());
            for (size_t i = 0; i < terms.size(); ++i) {
                EXPECT_NEAR(terms[i].coefficient, c.terms[i].first, 1e-12);
                EXPECT_EQ(terms[i].name, c.terms[i].second);
            }
        }
        // A refused text must leave nothing behind, even when valid tokens came before the bad
        // spot, as in "2 *".
        if (c.kind == DCM_EQ_NONE) {
            EXPECT_TRUE(terms.empty());
        }
    }
}

TEST_F(EquationFixture, ScannerReadsWordsNumbersAndLongNames) {
    DcmReader r;
    r.text = " log10(logx) 1.2.3 PI Pi";
    // 1.2.3 is one number token, not two: the second number here is PI, while Pi is a name.
    // Likewise log10 has a token of its own, but logx is a name although it begins with the same
    // letters.
    const int16_t expected[] = {DCM_TOK_LOG10,  DCM_TOK_OPEN,   DCM_TOK_NAME, DCM_TOK_CLOSE,
                                DCM_TOK_NUMBER, DCM_TOK_NUMBER, DCM_TOK_NAME, DCM_TOK_END};
    for (int16_t e : expected)
        EXPECT_EQ(dcm_ScanToken(r), e);
    // The reader carries its position from one scan to the next, so it is reset before it gets a
    // new text.
    r = {};
    r.text = " 1.2.3";
    dcm_ScanToken(r);
    // The scan takes in the whole of 1.2.3, but the value ends before the second point.
    EXPECT_EQ(r.number, 1.2);

    // Names of up to 254 characters are kept whole; a longer one is refused.
    const std::string name254(254, 'a');
    // Both output pointers may be null when only the kind is wanted.
    EXPECT_EQ(dcm_ParseExpression(0, name254.c_str(), nullptr, nullptr), DCM_EQ_LINEAR);
    std::vector<DcmTerm> terms;
    // The longest name still ends cleanly at the operator behind it, so "*2" becomes part of the
    // coefficient and not of the name.
    dcm_ParseExpression(0, (name254 + "*2").c_str(), &terms, nullptr);
    ASSERT_EQ(terms.size(), 1u);
    EXPECT_EQ(terms[0].name, name254);
    // One character more is refused rather than cut, since a shortened name could refer to a
    // different equation.
    EXPECT_EQ(dcm_ParseExpression(0, std::string(255, 'a').c_str(), nullptr, nullptr), DCM_EQ_NONE);
}

TEST_F(EquationFixture, ConstantsAreReadInTheDisplayUnit) {
    SetUnit(4);  // millimetres
    double constant = 0;
    // 25.4 mm is 1 in stored units, and the constant is kept negated, hence -1.
    EXPECT_EQ(dcm_ParseExpression(0, "25.4", nullptr, &constant), DCM_EQ_CONSTANT);
    EXPECT_NEAR(constant, -1.0, 1e-12);
    // An angle's constant stays in degrees.
    DCMEquation angle(DCM_SUB_ANGLE);
    // The subkind decides whether the unit applies. Read as a length in millimetres, 30 would
    // become 30/25.4, about 1.18.
    angle.SetExpression("30");
    angle.Parse();
    EXPECT_NEAR(angle.constant, -30.0, 1e-12);
    EXPECT_NEAR(angle.Evaluate(0), 30.0, 1e-12);
}

TEST_F(EquationFixture, EvaluatesGeneralAndConditionalExpressions) {
    Add("w", 3.0);
    Add("h", 12.0);
    Add("D1", 0.5);
    // int drops the fraction towards zero, so -2.7 gives -2 and not -3. Division and
    // multiplication run left to right: 3/0.00001*w is 300000*3. frac(w/2)*4 takes 0.5 from 1.5
    // and gives 2, and abs(-w) + sign(-h) is 3 - 1. The ifelse arguments may be separated by
    // commas or semicolons.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"w*w", 9.0},
        {"-w*w", -9.0},
        {"2*w + 3", 9.0},
        {"-w", -3.0},
        {"int(2.7)", 2.0},
        {"int(-2.7)", -2.0},
        {"frac(2.75)", 0.75},
        {"frac(w/2)*4", 2.0},
        {"1.5e3", 1500.0},
        {"sqrt(w*w + 4*4)", 5.0},
        {"abs(-w) + sign(-h)", 2.0},
        {"log10(100*w/w)", 2.0},
        {"D1 * 4 + w*0", 2.0},
        {"2^3 + w - w", 8.0},
        {"ifelse(h>=10, 2, 3)", 2.0},
        {"ifelse(h>=20; 2; 3)", 3.0},
        {"ifelse(h==12; w*2; 1)", 6.0},
        {"ifelse(h!=12; 1; (w+1)*2)", 8.0},
        {"ifelse(w<h; w; h)", 3.0},
        {"3/0.00001*w", 900000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(EvaluateText(c.text), c.value, 1e-9);
    }
    // A condition compares with its own operator.
    std::string left, right;
    // The two-character operator has to win over its first character; read as a plain ">", the
    // right side would be "=10".
    EXPECT_EQ(dcm_SplitCondition("h>=10", &left, &right), DCM_CMP_GE);
    EXPECT_EQ(left, "h");
    EXPECT_EQ(right, "10");
    EXPECT_EQ(dcm_SplitCondition("h==10", &left, &right), DCM_CMP_EQ);
    // The same strings are filled again on each call, so the right side must be exactly "10" with
    // nothing left from the operator.
    EXPECT_EQ(dcm_SplitCondition("h>10", &left, &right), DCM_CMP_GT);
    EXPECT_EQ(right, "10");
    // Text without an operator yields no comparison code, and the second argument may be null.
    EXPECT_EQ(dcm_ComparisonCode("h", nullptr), DCM_CMP_NONE);
}

TEST_F(EquationFixture, TextsWithoutAValueAreNotEquations) {
    Add("w", 3.0);
    // The ifelse texts fail for different reasons: a condition without a comparison, a "!" that is
    // not part of "!=", a missing branch, a missing closing bracket, and two numbers side by side
    // inside a branch.
    const char* const texts[] = {"ifelse(w; 1; 2)",
                                 "ifelse(!w; 1; 2)",
                                 "ifelse(w>1; 2)",
                                 "ifelse(w>1; 2; 3",
                                 "ifelse(w>1; 2 3; 4)",
                                 "w ? 1 : 2",
                                 "2 3"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        DCMEquation eq;
        eq.SetName("x");
        eq.SetExpression(text);
        EXPECT_EQ(eq.Parse(), DCM_EQ_NONE);
        // An equation that failed to parse evaluates to 0 instead of reporting an error, so
        // callers have to look at the kind to tell this from a real zero.
        EXPECT_EQ(eq.Evaluate(0), 0.0);
        EXPECT_EQ(eq.Expression(), text);  // kept as typed
    }
    // A general expression naming no equation has no value.
    double v = 7;
    std::vector<DcmTerm> tokens;
    // For a general text the vector receives tokens, which is the form dcm_EvaluateTokens takes.
    // The kind is asserted first because a refused text would leave the vector empty.
    ASSERT_EQ(dcm_ParseExpression(0, "nobody*nobody", &tokens, nullptr), DCM_EQ_GENERAL);
    // Failure is reported by the return value alone, and v keeps the 7 it started with.
    EXPECT_EQ(dcm_EvaluateTokens(0, tokens, &v), 0);
    EXPECT_EQ(v, 7);
}

TEST_F(EquationFixture, GeneralExpressionsUseTheDisplayUnitAndKeepAnglesInDegrees) {
    SetUnit(4);
    Add("w", 1.0);  // one inch: 25.4 in the display unit
    Add("A1", 30.0, DCM_SUB_ANGLE);
    // w enters as 25.4, so the expression gives 25.4*25.4/25.4 = 25.4 in millimetres, which is
    // converted back to a stored 1. Without the conversion on the way in, 1*1/25.4 would come out.
    EXPECT_NEAR(EvaluateText("w*w/25.4"), 1.0, 1e-12);  // 25.4 mm
    // For an angle neither conversion takes place: 30*30/30 stays 30.
    EXPECT_NEAR(EvaluateText("A1*A1/30", DCM_SUB_ANGLE), 30.0, 1e-12);
}

TEST_F(EquationFixture, FindsByNameIgnoringCaseAndBlanksPreferringTheOwner) {
    DCMEquation* any = Add("D1", 1.0, DCM_SUB_LENGTH, 0);
    DCMEquation* mine = Add("d1", 2.0, DCM_SUB_LENGTH, 7);
    // Both records match the name when case is ignored, so the owner decides. Owner 3 in the next
    // line has no record of its own and gets the one with owner 0.
    EXPECT_EQ(equation_FindByName("D1", 7), mine);
    EXPECT_EQ(equation_FindByName("d1", 3), any);
    // Only this lookup drops blanks from the name asked for; the plain one treats "d 1" as a
    // different name and finds nothing.
    EXPECT_EQ(equation_FindByNameNoBlanks("d 1", 7), mine);
    EXPECT_EQ(equation_FindByName("d 1", 7), nullptr);
    EXPECT_EQ(equation_FindByName("D2", 0), nullptr);
    // The index follows a rename.
    mine->SetName("Width");
    // Renaming a record does not by itself refresh the list's name index, so Reindex comes before
    // the next lookup.
    list_.Reindex();
    // The owner is a preference and not a filter: asked for owner 0, the lookup still returns the
    // record of owner 7.
    EXPECT_EQ(equation_FindByName("WIDTH", 0), mine);
    EXPECT_EQ(equation_FindByName("d1", 7), any);
    // Without a current list a lookup returns null, although list_ still holds D1.
    equation_SetCurrentList(nullptr);
    EXPECT_EQ(equation_FindByName("D1", 0), nullptr);
}

// The fields get distinct values so that one skipped or swapped in reading shows up. The kind is
// set by hand and nothing is parsed, so the record's content does not depend on the expression
// reader.
void FillRecord(DCMEquation& eq) {
    eq.SetName("Width");
    eq.SetExpression("2*D1 + 3");
    eq.owner = 42;
    eq.kind = DCM_EQ_LINEAR;
    eq.subkind = DCM_SUB_DIAMETER;
    eq.value = 1.25;
    eq.reserved = 9;
    eq.unit = 4;
    eq.notDriving = 1;
}

TEST_F(EquationFixture, RecordsRoundTripInBothEncodings) {
    TempDir dir;
    for (signed char mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        // A filled record and an untouched one share a file. The second can only be read correctly
        // if reading the first stops exactly at its end.
        DCMEquation written, blank, read, readBlank;
        FillRecord(written);
        RecordRoundTrip(
            dir.file("eq"), mode,
            [&](FILE* f) {
                EXPECT_EQ(written.Write(f, mode), DCM_RECORD_OK);
                EXPECT_EQ(blank.Write(f, mode), DCM_RECORD_OK);
            },
            [&](FILE* f) {
                EXPECT_EQ(read.Read(f, mode), DCM_RECORD_OK);
                EXPECT_EQ(readBlank.Read(f, mode), DCM_RECORD_OK);
            });
        EXPECT_EQ(read.Name(), "Width");
        EXPECT_EQ(read.Expression(), "2*D1 + 3");
        EXPECT_EQ(read.owner, 42);
        EXPECT_EQ(read.kind, DCM_EQ_LINEAR);
        EXPECT_EQ(read.subkind, DCM_SUB_DIAMETER);
        EXPECT_EQ(read.value, 1.25);
        EXPECT_EQ(read.reserved, 9);
        EXPECT_EQ(read.unit, 1);  // the unit travels as a flag
        EXPECT_EQ(read.notDriving, 1);
        EXPECT_EQ(readBlank.Name(), "");
        EXPECT_EQ(readBlank.Expression(), "");
    }
}

// Writes one record by hand with the given stored name length and name bytes.
void WriteRawRecord(FILE* f, signed char mode, int16_t version, int16_t nameLength, const std::string& name) {
    // The start position has to be kept, because FIO_EndBlock needs it to close the block.
    const long start = FIO_BeginBlock(f, mode);
    FIO_WriteShort(f, mode, version);
    FIO_WriteRecordStart(f, mode, "Equation");
    FIO_WriteLong(f, mode, 5);
    FIO_WriteShort(f, mode, 2);
    FIO_WriteShort(f, mode, 1);
    FIO_WriteDouble(f, mode, 2.0);
    FIO_WriteShort(f, mode, 0);
    FIO_WriteBool(f, mode, true);
    FIO_WriteBool(f, mode, false);
    // The stored length comes from the caller while the bytes written are always the name and its
    // terminating zero, so the two can be made to disagree.
    FIO_WriteShort(f, mode, nameLength);
    FIO_WriteBytes(f, mode, name.c_str(), name.size() + 1);
    // A stored length counts the terminating zero: 2 for the one-character expression "7".
    FIO_WriteShort(f, mode, 2);
    FIO_WriteBytes(f, mode, "7", 2);
    FIO_WriteRecordEnd(f, mode);
    FIO_EndBlock(f, mode, start);
}

TEST_F(EquationFixture, DamagedAndOversizedRecordsAreBoundedAndTheReaderStaysInStep) {
    TempDir dir;
    const std::string longName(300, 'n');
    for (signed char mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::vector<std::unique_ptr<DCMEquation>> records;
        int refused = 0;
        DCMEquation good;
        FillRecord(good);
        RecordRoundTrip(
            dir.file("bad"), mode,
            [&](FILE* f) {
                // The number of records comes first and counts the damaged ones too.
                FIO_WriteShort(f, mode, 5);
                WriteRawRecord(f, mode, 1, 30000, "abc");  // length past the block
                WriteRawRecord(f, mode, 2, 4, "abc");      // unknown version
                WriteRawRecord(f, mode, 1, static_cast<int16_t>(longName.size() + 1), longName);  // too long
                WriteRawRecord(f, mode, 1, -3, "abc");  // negative length
                // The intact record comes last, so it is found only if the reader reached the
                // right position after each record before it.
                good.Write(f, mode);
            },
            [&](FILE* f) { EXPECT_TRUE(equation_ReadRecords(f, mode, &records, &refused)); });
        // Five records were written. The two bad lengths and the unknown version are refused,
        // while the 300-character name is merely cut, which leaves two.
        EXPECT_EQ(refused, 3);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0]->Name(), std::string(254, 'n'));  // bounded by the field
        // The expression follows the name in the record, so reading "7" shows that the part of the
        // name beyond 254 characters was skipped and not taken for the next field.
        EXPECT_EQ(records[0]->Expression(), "7");
        EXPECT_EQ(records[1]->Name(), "Width");
    }
}

TEST_F(EquationFixture, TheSectionRoundTripsAndAMergeMapsOwners) {
    TempDir dir;
    Add("D1", 1.0, DCM_SUB_LENGTH, 10);
    Add("D2", 2.0, DCM_SUB_LENGTH, 11, "2*D1");
    Add("D3", 3.0, DCM_SUB_LENGTH, 99);
    for (signed char mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::vector<std::unique_ptr<DCMEquation>> records;
        // equation_WriteList takes no list argument and writes the current one, so list_ must be
        // current at the start of each pass.
        RecordRoundTrip(
            dir.file("section"), mode, [&](FILE* f) { EXPECT_TRUE(equation_WriteList(f, mode)); },
            [&](FILE* f) { EXPECT_TRUE(equation_ReadRecords(f, mode, &records)); });
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[1]->Expression(), "2*D1");

        // A merge: the file's ids 10 and 11 became 110 and 111; 99 matches none.
        EquationList merged;
        // equation_ReadList appends to the current list, so the target is made current first. The
        // records are moved into the call and cannot be used afterwards.
        equation_SetCurrentList(&merged);
        const std::map<int32_t, int32_t> inserted = {{10, 110}, {11, 111}};
        EXPECT_EQ(equation_ReadList(std::move(records),
                                    [&](int32_t id) {
                                        auto it = inserted.find(id);
                                        // An id that was not inserted maps to 0, which is how the
                                        // record of owner 99 ends up without an owner.
                                        return it == inserted.end() ? 0 : it->second;
                                    }),
                  101);
        ASSERT_EQ(merged.Size(), 3u);
        EXPECT_EQ(merged.At(0)->owner, 110);
        EXPECT_EQ(merged.At(1)->owner, 111);
        EXPECT_EQ(merged.At(2)->owner, 0);
        // The owner-less record is found by the second pass.
        EXPECT_EQ(equation_FindByName("D3", 110), merged.At(2));
        // merged is destroyed at the end of this pass, so the pointer must leave it first; the
        // next pass also writes from list_.
        equation_SetCurrentList(&list_);
    }
    // Without a current list the records read are dropped (and freed).
    equation_SetCurrentList(nullptr);
    std::vector<std::unique_ptr<DCMEquation>> orphans;
    orphans.push_back(std::make_unique<DCMEquation>());
    EXPECT_EQ(equation_ReadList(std::move(orphans), {}), 0);
}

TEST_F(EquationFixture, DimensionTextsAndTypedValuesUpdateRecords) {
    SetUnit(4);
    DCMEquation* d = Add("D1", 0, DCM_SUB_DIAMETER);
    // Add does not parse, so the kind is given by hand here and for the angle below.
    d->kind = DCM_EQ_CONSTANT;
    DCMEquation* a = Add("A1", 0, DCM_SUB_ANGLE);
    a->kind = DCM_EQ_READ;
    bool ok = false;
    // The name is matched without regard to case, and the typed text becomes the record's
    // expression.
    EXPECT_EQ(equation_UpdateFromText("d1", "10", &ok), 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(d->Expression(), "10");
    // A diameter's record holds the radius, so the 10 is halved before the unit is applied:
    // 5/25.4, about 0.197.
    EXPECT_NEAR(d->value, 5.0 / 25.4, 1e-12);  // half of 10 mm
    EXPECT_EQ(equation_UpdateFromText("A1", "45", &ok), 1);
    // The angle is neither halved nor converted.
    EXPECT_NEAR(a->value, 45.0, 1e-12);

    std::string text = "2*3+0.5";
    // The text is replaced by its result, 6.5, printed with six decimals. The millimetre unit set
    // above does not scale it.
    EXPECT_TRUE(equation_TextToValue(&text));
    EXPECT_EQ(text, "6.500000");
    text = "2*";
    // When the text cannot be evaluated it is left as typed, so a user's input is not lost.
    EXPECT_FALSE(equation_TextToValue(&text));
    EXPECT_EQ(text, "2*");

    equation_SetCurrentList(nullptr);
    EXPECT_EQ(equation_UpdateFromText("D1", "3", &ok), 0);
    EXPECT_FALSE(ok);
}

TEST_F(EquationFixture, ReadsAndPrintsNumbersTheSameUnderACommaLocale) {
    CommaLocale comma;
    // Where the system has no such locale the checks would pass without proving anything, so the
    // test is skipped.
    if (!comma.Active())
        GTEST_SKIP() << "no comma-decimal locale";
    Add("w", 3.0);
    double constant = 0;
    EXPECT_EQ(dcm_ParseExpression(0, "12.5", nullptr, &constant), DCM_EQ_CONSTANT);
    // A reader that followed the locale would stop at the point and see 12. The comparison is
    // exact because 12.5 has an exact binary form.
    EXPECT_EQ(constant, -12.5);
    EXPECT_NEAR(EvaluateText("w*1.5"), 4.5, 1e-12);
    EXPECT_NEAR(EvaluateText("frac(w/2)"), 0.5, 1e-12);
    // Printed numbers keep the point too; a comma could not be read back by the expression reader
    // as a decimal sign.
    EXPECT_EQ(dcm_FormatValue(2.5), "2.500000");
    TempDir dir;
    DCMEquation written, read;
    FillRecord(written);
    // Only the text encoding is tried here, since it is the one that writes numbers as characters.
    RecordRoundTrip(
        dir.file("comma"), FIO_MODE_TEXT_DOC, [&](FILE* f) { written.Write(f, FIO_MODE_TEXT_DOC); },
        [&](FILE* f) { EXPECT_EQ(read.Read(f, FIO_MODE_TEXT_DOC), DCM_RECORD_OK); });
    EXPECT_EQ(read.value, 1.25);
}

}  // namespace
}  // namespace torvex::test

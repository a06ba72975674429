// The equation dependency table: the cycle texts, one pair per reference
// after recommitting, refusals that leave the record and its pairs as they
// were, propagation in dependency order and once per equation on a lattice,
// the document record in both encodings with its damaged forms, and one table
// per drawing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/calc.h"
#include "modeling/base/fio.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/constraints/equation_deps.h"
#include "tests/cad_entities/curves/record_round_trip.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Tests loop over both encodings, so a reader or writer that copes with just one of them fails,
// with the mode number in the trace.
constexpr signed char kModes[] = {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC};

// The key callback set in SetUp returns this pointer, so assigning it switches the table that
// equations_CurrentDeps hands out; null means no drawing and no table.
const void* g_document = nullptr;

// A current equation list in inches whose names the evaluator resolves and
// reports, with a drawing key the test chooses.
class EquationDepsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        previousPrefs_ = TXT_GetDisplayPrefsProvider();
        TXT_SetDisplayPrefsProvider([] {
            TXT_DisplayPrefs p;
            p.UnitType = 1;
            return p;
        });
        equation_SetCurrentList(&list_);
        CalcServices s;
        // namedValue lets one expression use another equation by name, and noteDependency reports
        // the names met on the way. Without the second, committing A as "B + 1" would give a value
        // but no pair.
        s.namedValue = &equations_NamedValue;
        s.noteDependency = &equations_RecordReference;
        calc_SetServices(s);
        g_document = &documentA_;
        equations_SetDocumentKey([] { return g_document; });
    }
    void TearDown() override {
        // Tables are keyed by the addresses of the two members. One left behind could turn up
        // again in a later test whose member lands on the same address.
        equations_DropDeps(&documentA_);
        equations_DropDeps(&documentB_);
        equations_SetDocumentKey(nullptr);
        calc_SetServices(CalcServices());
        equation_SetCurrentList(nullptr);
        TXT_SetDisplayPrefsProvider(previousPrefs_);
    }
    // Puts an equation straight into the list without a commit: no pairs are recorded and the
    // value is taken as given. std::to_string writes six decimals, so Add("B", 2) gets the text
    // "2.000000". The list owns the record; the returned pointer is borrowed.
    DCMEquation* Add(const std::string& name, double value, int16_t subkind = DCM_SUB_WINDOW,
                     int32_t owner = 0) {
        auto eq = std::make_unique<DCMEquation>(subkind);
        eq->SetName(name);
        eq->SetExpression(std::to_string(value));
        eq->value = value;
        eq->owner = owner;
        return list_.Append(std::move(eq));
    }
    // Dereferences the current table, so g_document must not be null when this is called.
    EquationCommit Commit(DCMEquation* record, const std::string& text, std::string* message = nullptr) {
        return equations_CommitExpression(*equations_CurrentDeps(), list_, record, text, message);
    }

    EquationList list_;
    // Just the addresses of these two count, as two distinct drawing keys; their values are not
    // read.
    int documentA_ = 0;
    int documentB_ = 0;
    TXT_DisplayPrefsProvider previousPrefs_;
};

TEST(EquationCycles, TheTextNamesThePathFromItsSecondNameToTheOneThatClosedIt) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> pairs;
        std::string from;
        bool cycle;
        std::string text;
    };
    // With A using B and B using A, the walk from A goes to B and back to A, which gives "B , A":
    // the starting name appears only where it closes the path. In the fifth case A reaches C both
    // directly and through B, which is a shared reference and no cycle.
    const Case cases[] = {
        {{{"A", "A"}}, "A", true, "A"},
        {{{"A", "B"}, {"B", "A"}}, "A", true, "B , A"},
        {{{"A", "B"}, {"B", "A"}}, "B", true, "A , B"},
        {{{"A", "B"}, {"B", "C"}, {"C", "A"}}, "A", true, "B , C , A"},
        {{{"A", "B"}, {"A", "C"}, {"B", "C"}}, "A", false, ""},
        {{}, "A", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EquationDeps deps;
        for (const auto& [k, r] : c.pairs)
            deps.AddPair(k, r);
        std::string text;
        EXPECT_EQ(equations_FindCycle(deps, c.from, {}, &text), c.cycle);
        EXPECT_EQ(text, c.text);
    }
}

TEST(EquationNames, OnlyIdentifiersTheEvaluatorResolvesAreNames) {
    const std::pair<const char*, bool> cases[] = {
        {"w", true},   {"$k", true},   {"D12", true},  {"", false},
        {"1a", false}, {"a b", false}, {"a+b", false}, {"3x", false},
    };
    for (const auto& [name, ok] : cases)
        EXPECT_EQ(equations_IsIdentifier(name), ok) << name;
    // 32 characters is the longest name accepted, and 33 is the first length refused.
    EXPECT_TRUE(equations_IsIdentifier(std::string(32, 'x')));
    EXPECT_FALSE(equations_IsIdentifier(std::string(33, 'x')));
}

TEST_F(EquationDepsFixture, RecommittingKeepsOnePairPerReferenceAndOutsideEvaluationsRecordNothing) {
    Add("B", 2);
    DCMEquation* a = Add("A", 0);
    // B is 2, so the value is 2 + 4 = 6, and the two mentions of B make one pair. The second
    // commit must replace that pair, not add to it.
    ASSERT_EQ(Commit(a, "B + B*2"), EquationCommit::Taken);
    ASSERT_EQ(Commit(a, "B + B*2"), EquationCommit::Taken);
    EXPECT_EQ(equations_CurrentDeps()->ReferencesOf("A"), std::vector<std::string>{"B"});
    EXPECT_DOUBLE_EQ(a->value, 6);
    // An evaluation outside a definition adds nothing.
    double v = 0;
    const char* end = nullptr;
    // The noteDependency service is still installed here, so the recorder itself has to ignore a
    // reference to B when no equation is being committed.
    calc_Evaluate("B*3", &end, &v, false);
    EXPECT_EQ(equations_CurrentDeps()->All().size(), 1u);
}

TEST_F(EquationDepsFixture, AChangeReachesEveryDependantAfterWhatItUses) {
    DCMEquation* c = Add("C", 1);
    DCMEquation* b = Add("B", 0);
    DCMEquation* a = Add("A", 0);
    // B is still 0 at this point, so A starts as 1. The next commit makes B 2 and must carry A to
    // 3 without A being committed again.
    ASSERT_EQ(Commit(a, "B + 1"), EquationCommit::Taken);
    ASSERT_EQ(Commit(b, "C*2"), EquationCommit::Taken);
    EXPECT_DOUBLE_EQ(a->value, 3);  // B's new value reached A
    // The order matters: B has to become 10 before A is worked out. Evaluated first, A would stay
    // at 3 from the old B.
    ASSERT_EQ(Commit(c, "5"), EquationCommit::Taken);
    EXPECT_DOUBLE_EQ(b->value, 10);
    EXPECT_DOUBLE_EQ(a->value, 11);
}

TEST_F(EquationDepsFixture, RefusalsLeaveTheRecordAndItsPairsAsTheyWere) {
    // The two equations belong to different sketches: a window filtered to
    // one would not list the other, yet the cycle is still refused.
    DCMEquation* a = Add("A", 1, DCM_SUB_WINDOW, 5);
    DCMEquation* b = Add("B", 2, DCM_SUB_WINDOW, 6);
    ASSERT_EQ(Commit(a, "B + 1"), EquationCommit::Taken);
    std::string message;
    EXPECT_EQ(Commit(b, "A * 2", &message), EquationCommit::Cycle);
    // The message quotes the refused definition and then the path: from B to A and back to B,
    // hence "A , B".
    EXPECT_NE(message.find("B = A * 2"), std::string::npos) << message;
    EXPECT_NE(message.find("( A , B )"), std::string::npos) << message;
    EXPECT_EQ(b->Expression(), std::to_string(2.0));
    EXPECT_DOUBLE_EQ(b->value, 2);
    EXPECT_TRUE(equations_CurrentDeps()->ReferencesOf("B").empty());
    // A text with a leading number but no value is no value.
    for (const char* text : {"3x", "B +", "nosuchname"}) {
        // "3x" leaves text over after its number, "B +" mentions B before it breaks off, and
        // "nosuchname" resolves to nothing. References noted while a text was tried must not
        // replace the pairs of the definition that stays.
        EXPECT_EQ(Commit(a, text), EquationCommit::Unreadable) << text;
        EXPECT_EQ(a->Expression(), "B + 1");
        EXPECT_DOUBLE_EQ(a->value, 3);
        EXPECT_EQ(equations_CurrentDeps()->ReferencesOf("A"), std::vector<std::string>{"B"});
    }
}

TEST_F(EquationDepsFixture, ALatticeIsEvaluatedOncePerEquationAndALeftoverCycleEnds) {
    // Twenty levels of two equations, each using both of the level below:
    // a walk per path would evaluate the top 2^20 times.
    EquationDeps& deps = *equations_CurrentDeps();
    Add("L0a", 1);
    for (int level = 1; level <= 20; ++level)
        for (const char* side : {"a", "b"}) {
            const std::string name = "L" + std::to_string(level) + side;
            DCMEquation* r = Add(name, 0);
            const std::string below = "L" + std::to_string(level - 1);
            // Both equations of level 1 are 1 + 1 = 2. From level 2 on each is the sum of the two
            // below, so the value doubles per level: 4, 8, and 2^20 at level 20. The pairs are
            // added by hand because SetExpression bypasses the commit.
            r->SetExpression(level == 1 ? "L0a + 1" : below + "a + " + below + "b");
            deps.AddPair(name, below + "a");
            if (level > 1)
                deps.AddPair(name, below + "b");
        }
    EXPECT_TRUE(equations_CycleMessage(deps, list_).empty());
    // Twenty levels of two equations make 40 evaluations; L0a, the name that changed, is not
    // counted.
    EXPECT_EQ(equations_PropagateChange(deps, list_, "L0a"), 40);
    EXPECT_DOUBLE_EQ(equation_FindByName("L20a", 0)->value, 2.0 * (1 << 19));
    // A cycle left in the table (a document's pairs) does not recurse.
    deps.AddPair("X", "Y");
    deps.AddPair("Y", "X");
    // Ties the cycle to L0a, so that the propagation below really walks into it.
    deps.AddPair("X", "L0a");
    // The expressions of X and Y are plain numbers; their cycle exists in the pairs alone.
    Add("X", 0);
    Add("Y", 0);
    const std::string message = equations_CycleMessage(deps, list_);
    // The cycle is reported once from each of its members, each time starting with the other one.
    EXPECT_NE(message.find("( Y , X )"), std::string::npos) << message;
    EXPECT_NE(message.find("( X , Y )"), std::string::npos) << message;
    // The point is that the call returns. The lattice accounts for 40, and how often X and Y count
    // is left open.
    EXPECT_GE(equations_PropagateChange(deps, list_, "L0a"), 40);
}

TEST_F(EquationDepsFixture, TheRecordRoundTripsWithoutDuplicatesAndRefusesDamage) {
    TempDir dir;
    EquationDeps written;
    written.AddPair("e1", "D1");
    written.AddPair("e2", "e1");
    written.AddPair("e2", "D1");
    for (signed char mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The later reads of this mode go into the same table, so a read has to replace what was
        // there: the empty record must clear the three pairs read first.
        EquationDeps read;
        RecordRoundTrip(
            dir.file("deps"), mode, [&](FILE* f) { EXPECT_TRUE(equations_Write(f, mode, &written)); },
            [&](FILE* f) { EXPECT_TRUE(equations_Read(f, mode, &read, nullptr)); });
        EXPECT_EQ(read.All(), written.All());

        // No table writes version 1 and count 0; a version below 1 reads nothing more.
        RecordRoundTrip(
            dir.file("none"), mode, [&](FILE* f) { EXPECT_TRUE(equations_Write(f, mode, nullptr)); },
            [&](FILE* f) {
                EXPECT_TRUE(equations_Read(f, mode, &read, nullptr));
                EXPECT_TRUE(read.All().empty());
            });

        struct Damaged {
            const char* what;
            std::function<void(FILE*)> write;
            // The expected result of equations_Read; a reason must be given exactly when this is
            // false.
            bool ok;
            // Pairs in the table after the read, whether it succeeded or not.
            size_t pairs;
        };
        const Damaged damaged[] = {
            {"version 0", [&](FILE* f) { FIO_WriteShort(f, mode, 0); }, true, 0},
            {"negative count",
             [&](FILE* f) {
                 FIO_WriteShort(f, mode, 1);
                 FIO_WriteShort(f, mode, -3);
             },
             false, 0},
            {"pairs past the end",
             [&](FILE* f) {
                 FIO_WriteShort(f, mode, 1);
                 // The count promises five pairs but one follows. That complete pair must not
                 // survive the failed read, so the table ends empty.
                 FIO_WriteShort(f, mode, 5);
                 FIO_WriteStdString(f, mode, "a");
                 FIO_WriteStdString(f, mode, "b");
             },
             false, 0},
            {"a pair twice",
             [&](FILE* f) {
                 FIO_WriteShort(f, mode, 1);
                 FIO_WriteShort(f, mode, 2);
                 for (int i = 0; i < 2; ++i) {
                     FIO_WriteStdString(f, mode, "a");
                     FIO_WriteStdString(f, mode, "b");
                 }
             },
             true, 1},
        };
        for (const Damaged& d : damaged) {
            SCOPED_TRACE(d.what);
            std::string why;
            // The stream ends after what was written: nothing follows a damaged record.
            FILE* out = FIO_Open(mode, FIO_OP_WRITE, dir.file("damaged").c_str());
            ASSERT_NE(out, nullptr);
            d.write(out);
            ASSERT_TRUE(FIO_Close(out, mode));
            FILE* in = FIO_Open(mode, FIO_OP_READ, dir.file("damaged").c_str());
            ASSERT_NE(in, nullptr);
            EXPECT_EQ(equations_Read(in, mode, &read, &why), d.ok);
            EXPECT_EQ(read.All().size(), d.pairs);
            FIO_Close(in, mode);
            EXPECT_EQ(why.empty(), d.ok);
        }
    }
    // More pairs than the short count carries are refused before anything is written.
    EquationDeps huge;
    // The inclusive bound makes EQDEPS_MAX_PAIRS + 1 pairs, one too many, and the differing second
    // names keep them distinct.
    for (size_t i = 0; i <= EQDEPS_MAX_PAIRS; ++i)
        huge.AddPair("k", std::to_string(i));
    // A plain fopen puts nothing into the file itself, so position 0 after the call shows that not
    // even the version was written.
    FILE* f = std::fopen(dir.file("huge").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(equations_Write(f, FIO_MODE_BINARY_DOC, &huge));
    EXPECT_EQ(std::ftell(f), 0);
    std::fclose(f);
}

TEST_F(EquationDepsFixture, EachDrawingKeepsItsOwnTableAndARenameMovesItsPairs) {
    Add("D1", 1, DCM_SUB_LENGTH);
    DCMEquation* e1 = Add("e1", 0);
    ASSERT_EQ(Commit(e1, "D1*2 + 1"), EquationCommit::Taken);
    EXPECT_DOUBLE_EQ(e1->value, 3);
    // A key not used before gets an empty table, even though the equation list is still the same
    // one.
    g_document = &documentB_;
    EXPECT_TRUE(equations_CurrentDeps()->All().empty());
    equations_CurrentDeps()->AddPair("x", "y");
    g_document = &documentA_;
    EXPECT_EQ(equations_CurrentDeps()->ReferencesOf("e1"), std::vector<std::string>{"D1"});
    equations_CurrentDeps()->Rename("D1", "W");
    EXPECT_EQ(equations_CurrentDeps()->ReferencesOf("e1"), std::vector<std::string>{"W"});
    // Asking for the dropped table again gives a fresh one, without the pair x, y.
    equations_DropDeps(&documentB_);
    g_document = &documentB_;
    EXPECT_TRUE(equations_CurrentDeps()->All().empty());
    // A null key gives a null table, so callers have to check before they dereference it.
    g_document = nullptr;
    EXPECT_EQ(equations_CurrentDeps(), nullptr);
}

}  // namespace
}  // namespace torvex::test

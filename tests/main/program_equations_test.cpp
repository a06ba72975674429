// The equations in the program's documents: the constraint section holds the
// open document's equations, an open replaces them with the file's, a merge
// adds the file's with their owners moved to the merged entities' new ids
// (an owner the file did not hold becomes 0), in both encodings.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/calculations/calculation.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/model/appsettings_entservices.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/main/program_constraints.h"
#include "tests/files/doc_roundtrip.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

class ProgramEquations : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        program_InstallConstraints();
        ASSERT_NE(equation_CurrentList(), nullptr);
    }
    void TearDown() override {
        program_RemoveConstraints();
        DocFixture::TearDown();
    }
    static DCMEquation* Add(const char* name, const char* expression, int32_t owner) {
        auto eq = std::make_unique<DCMEquation>(DCM_SUB_LENGTH);
        eq->SetName(name);
        eq->SetExpression(expression);
        eq->owner = owner;
        return equation_CurrentList()->Append(std::move(eq));
    }
    static EquationList& List() { return *equation_CurrentList(); }
};

// A new or closed document does not keep the last document's equations: a
// save of the next one would carry them.
TEST_F(ProgramEquations, ClearingTheModelClearsTheEquations) {
    AddLine(0);
    Add("D1", "4", document->model->HeadEntity()->GetId());
    ASSERT_EQ(List().Size(), 1u);
    DOC_ClearModel();
    EXPECT_EQ(List().Size(), 0u);
    EXPECT_EQ(equation_FindByName("D1", 0), nullptr);
}

TEST_F(ProgramEquations, AnOpenReplacesTheEquationsAndAMergeMovesTheirOwners) {
    AddLine(0);
    for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        SCOPED_TRACE(type);
        const std::string name = type == FILETYPE_NATIVE ? "eq.tx" : "eq.asc";
        // The document holds one line; its equations name it as their owner.
        const int32_t owner = document->model->HeadEntity()->GetId();
        List().Clear();
        Add("D1", "", owner);
        Add("D2", "2*D1 + 3", owner);
        Add("Free", "7", 999);  // its owner is not in the file
        ASSERT_EQ(DOC_SaveNative(Spec(name), type, DOC_SAVE), 1);

        List().Clear();
        Add("Stale", "1", 0);
        ASSERT_EQ(DOC_ImportNative(Spec(name), type, DOC_READ_OPEN), 1);
        ASSERT_EQ(List().Size(), 3u);
        EXPECT_EQ(List().At(1)->Name(), "D2");
        EXPECT_EQ(List().At(1)->Expression(), "2*D1 + 3");
        EXPECT_EQ(equation_FindByName("Stale", 0), nullptr);
        const int32_t opened = document->model->HeadEntity()->GetId();
        EXPECT_EQ(List().At(0)->owner, opened);
        EXPECT_EQ(List().At(2)->owner, 999);
        // Saved again, the opened document gives the same file, and opens to the same list.
        const std::string again = type == FILETYPE_NATIVE ? "again.tx" : "again.asc";
        ASSERT_EQ(DOC_SaveNative(Spec(again), type, DOC_SAVE), 1);
        EXPECT_EQ(SlurpFile(dir.file(again)), SlurpFile(dir.file(name)));
        ASSERT_EQ(DOC_ImportNative(Spec(again), type, DOC_READ_OPEN), 1);
        ASSERT_EQ(List().Size(), 3u);
        EXPECT_EQ(List().At(1)->Expression(), "2*D1 + 3");
        EXPECT_EQ(List().At(0)->owner, document->model->HeadEntity()->GetId());

        // A merge of the same file: its line gets a new id, and so do its equations' owners.
        ASSERT_EQ(DOC_ImportNative(Spec(name), type, DOC_READ_MERGE), 1);
        ASSERT_EQ(List().Size(), 6u);
        const int32_t merged = document->model->TailEntity()->GetId();
        EXPECT_NE(merged, opened);
        EXPECT_EQ(List().At(3)->owner, merged);
        EXPECT_EQ(List().At(4)->owner, merged);
        EXPECT_EQ(List().At(5)->owner, 0);
        // Owner-less, it is found by the second pass.
        EXPECT_EQ(equation_FindByName("free", 12345), List().At(2));
        // Back to one line for the next encoding.
        ASSERT_EQ(DOC_ImportNative(Spec(name), type, DOC_READ_OPEN), 1);
    }
    EXPECT_TRUE(messages.empty());
}

std::vector<std::string>& Told() {
    static std::vector<std::string> told;
    return told;
}

// A damaged equation record (a stored text length far past its block) is
// left out and the user told; the other equations and the entities open.
TEST_F(ProgramEquations, ADamagedRecordIsLeftOutAndTheRestOfTheDocumentOpens) {
    AddLine(0);
    const int32_t owner = document->model->HeadEntity()->GetId();
    Add("D1", "4", owner);
    Add("Broken", "5", owner);
    Add("D3", "6", owner);
    ASSERT_EQ(DOC_SaveNative(Spec("bad.asc"), FILETYPE_NATIVE_TEXT, DOC_SAVE), 1);
    std::string text = SlurpFile(dir.file("bad.asc"));
    // The name's stored length is the field before the name; the record keeps
    // its size, so its block still bounds it.
    const size_t name = text.find(" 7 Broken\r\n");
    ASSERT_NE(name, std::string::npos);
    text.replace(name + 1, 8, "30000 ok");
    {
        std::ofstream out(dir.file("bad.asc"), std::ios::binary | std::ios::trunc);
        out << text;
    }
    Told().clear();
    equation_SetMessenger([](const std::string& t, const std::string&) { Told().push_back(t); });
    List().Clear();
    ASSERT_EQ(DOC_ImportNative(Spec("bad.asc"), FILETYPE_NATIVE_TEXT, DOC_READ_OPEN), 1);
    ASSERT_EQ(List().Size(), 2u);
    EXPECT_EQ(List().At(0)->Name(), "D1");
    EXPECT_EQ(List().At(1)->Name(), "D3");
    EXPECT_EQ(List().At(1)->Expression(), "6");
    ASSERT_NE(document->model->HeadEntity(), nullptr);
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_NE(Told()[0].find('1'), std::string::npos) << Told()[0];
    equation_SetMessenger(nullptr);
}

// A calculation in the model is saved and opened as one, in both encodings
// (it holds no kernel data, so the compact setting does not touch it): its
// texts, label and id come back, and the opened document saved again gives
// the same file, which opens to the same calculation.
TEST_F(ProgramEquations, ACalculationIsSavedAndOpenedAsOne) {
    // New entities take their layer from the program's entity services.
    EntServices* const before = ent_InstalledServices();
    ModelEntServices services;
    ent_SetServices(&services);
    struct Restore {
        EntServices* before;
        ~Restore() { ent_SetServices(before); }
    } restore{before};
    for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        SCOPED_TRACE(type);
        const std::string name = type == FILETYPE_NATIVE ? "calc.tx" : "calc.asc";
        const std::string again = type == FILETYPE_NATIVE ? "calc-again.tx" : "calc-again.asc";
        document->model->Clear(1);
        // Inserted as the catalogue does: on the current layer, in one undo command.
        CalculationClass* saved = calculation_Insert("Bolt", "2*d + 3", "Bolt length");
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->GetLayer(), document->layers->GetCurrentIndex());
        const int32_t id = saved->GetId();
        ASSERT_EQ(DOC_SaveNative(Spec(name), type, DOC_SAVE), 1);
        for (const std::string& file : {name, again}) {
            SCOPED_TRACE(file);
            document->model->Clear(1);
            ASSERT_EQ(DOC_ImportNative(Spec(file), type, DOC_READ_OPEN), 1);
            CalculationClass* read = calculation_Of(document->model->HeadEntity());
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->Name(), "Bolt");
            EXPECT_EQ(read->Expression(), "2*d + 3");
            EXPECT_EQ(read->GetId(), id);
            char label[64] = {};
            EXPECT_STREQ(read->GetName(label, sizeof label), "Bolt length");
            ASSERT_EQ(read->NumDefPts(), 1);
            if (file == name) {
                ASSERT_EQ(DOC_SaveNative(Spec(again), type, DOC_SAVE), 1);
                EXPECT_EQ(SlurpFile(dir.file(again)), SlurpFile(dir.file(name)));
            }
        }
    }
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace torvex::test

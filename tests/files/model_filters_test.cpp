// The 3D Studio and Illustrator filters over fake readers: each filter's
// options reach its reader, the smoothing of normals needs the grouping, the
// import answers the reader's result, the refusing defaults say so, and the
// 3DM filter refuses without changing anything.
#include <string>
#include <vector>

#include "modeling/files/filters/aifilter.h"
#include "modeling/files/filters/foreign_port.h"
#include "modeling/files/filters/pageoutput_port.h"
#include "modeling/files/filters/tdsfilter.h"
#include "modeling/files/filters/unreadablefilter.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

// A reader that notes what it was handed, appends a line and answers `result`.
struct FakeReaders : ForeignFormatPort, PageOutputPort {
    // The cast gives null for a null filter or one of another type. The fake then notes "no 3DS
    // filter", so a wrong hand-over shows up as a failed comparison rather than a crash.
    int16_t tds_ReadFile(const FileSpec* spec, kelFileFilterC* filter) override {
        auto* tds = dynamic_cast<kel3DSFilterC*>(filter);
        // The smoothing is taken from SmoothsNormals(), not from the smoothNormals field, so the
        // note shows the setting in effect after grouping has been considered.
        seen.push_back(spec != nullptr && tds != nullptr
                           ? spec->name + " group " + std::to_string(tds->groupMesh) + " smooth " +
                                 std::to_string(tds->SmoothsNormals() ? 1 : 0)
                           : "no 3DS filter");
        return Read();
    }
    int16_t ai_ReadFile(const FileSpec& spec, const kelAIFilterC* filter) override {
        seen.push_back(filter != nullptr ? spec.name + " segments " + std::to_string(filter->groupCurveSegs) +
                                               " fills " + std::to_string(filter->createPolyFromFills) +
                                               " bezier " + std::to_string(filter->keepBezier)
                                         : "no Illustrator filter");
        return Read();
    }
    // The line is appended before the result is answered, and also when the result is 0. A refused
    // read has therefore already changed the model, which lets the failure test check that the
    // import takes the change back.
    int16_t Read() {
        if (append)
            append();
        return result;
    }
    std::vector<std::string> seen;
    // May stay empty; Read tests it first because calling an empty std::function throws.
    std::function<void()> append;
    int16_t result = 1;
};

class ModelFilters : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        readers.append = [this] { AddLine(9); };
    }
    // The ports hold a pointer to readers, a member of this fixture, so they are detached before
    // it is destroyed. This also keeps a test that does not call Install from reaching an earlier
    // test's fake.
    void TearDown() override {
        foreign_SetPort(nullptr);
        pageoutput_SetPort(nullptr);
        DocFixture::TearDown();
    }
    // Kept out of SetUp so that a test can run with no reader set. One object serves both ports
    // through its two base classes.
    void Install() {
        foreign_SetPort(&readers);
        pageoutput_SetPort(&readers);
    }
    FakeReaders readers;
};

TEST_F(ModelFilters, EachFiltersOptionsReachItsReader) {
    Install();
    const FileSpec model = Spec("teapot.3ds");
    kel3DSFilterC tds(nullptr, nullptr, "*.3DS");
    tds.scopeFlag = 1;
    struct Case {
        int16_t group, smooth;
        const char* seen;
    } cases[] = {
        {1, 1, "teapot.3ds group 1 smooth 1"},
        {0, 1, "teapot.3ds group 0 smooth 0"},  // smoothing works on grouped meshes only
        {1, 0, "teapot.3ds group 1 smooth 0"},
    };
    for (const Case& c : cases) {
        tds.groupMesh = c.group;
        tds.smoothNormals = c.smooth;
        EXPECT_EQ(tds.Import(&model), 1);
        EXPECT_EQ(readers.seen.back(), c.seen);
    }

    // Only createPolyFromFills is changed here; the 1 expected for segments and for bezier are the
    // values the filter starts with.
    kelAIFilterC ai(nullptr, 0, nullptr, "*.AI");
    ai.scopeFlag = 1;
    ai.createPolyFromFills = 0;
    const FileSpec art = Spec("logo.ai");
    EXPECT_EQ(ai.Import(&art), 1);
    EXPECT_EQ(readers.seen.back(), "logo.ai segments 1 fills 0 bezier 1");
    EXPECT_EQ(document->model->Count(), 4) << "every read appended its line";
}

TEST_F(ModelFilters, TheImportAnswersTheReadersResultAndAFailedReadLeavesNothing) {
    Install();
    // SetUp's append still runs, so each of the two reads adds a line before answering 0. The
    // count of 0 below shows that both were removed again.
    readers.result = 0;
    const FileSpec model = Spec("teapot.3ds");
    kel3DSFilterC tds(nullptr, nullptr, "3D Studio");
    tds.scopeFlag = 1;
    EXPECT_EQ(tds.Import(&model), 0);
    kelAIFilterC ai(nullptr, 0, nullptr, "Adobe Illustrator 8");
    ai.scopeFlag = 1;
    EXPECT_EQ(ai.Import(&model), 0);
    // Two notes prove that both zeros came from the reader and not from a check before it.
    EXPECT_EQ(readers.seen.size(), 2u);
    EXPECT_EQ(document->model->Count(), 0);
    EXPECT_EQ(tds.Export(model), 0) << "3D Studio files are never written";
    EXPECT_EQ(tds.GetName(0), nullptr);
    EXPECT_STREQ(ai.GetName(0), "Adobe Illustrator 8");
}

TEST_F(ModelFilters, WithoutReadersTheImportsAreRefusedWithAMessage) {
    const FileSpec model = Spec("teapot.3ds");
    kel3DSFilterC tds(nullptr, nullptr, "*.3DS");
    tds.scopeFlag = 1;
    EXPECT_EQ(tds.Import(&model), 0);
    kelAIFilterC ai(nullptr, 0, nullptr, "*.AI");
    ai.scopeFlag = 1;
    EXPECT_EQ(ai.Import(&model), 0);
    // One message for each refused import; an assertion, because messages[1] is read next.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find("Illustrator"), std::string::npos) << messages[1];
}

TEST_F(ModelFilters, A3DMImportIsRefusedAndChangesNothing) {
    // The readers are installed although none may be called: the refusal must come from the filter
    // itself, and seen must stay empty.
    Install();
    // With one line already in the model, a count of 1 afterwards rules out both an added and a
    // lost object.
    AddLine(1);
    const auto filter = filter_Make3DMFilter(nullptr, FilterList::ByPattern);
    filter->scopeFlag = 1;
    const FileSpec spec = Spec("part.3dm");
    EXPECT_EQ(filter->GetType(), FILTER_3DM_TYPE);
    EXPECT_EQ(filter->Import(&spec), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "3DM files cannot be read: no reader is available on this platform");
    EXPECT_EQ(document->model->Count(), 1);
    EXPECT_TRUE(readers.seen.empty());
    EXPECT_EQ(filter->GetName(0), nullptr) << "import only";
    EXPECT_STREQ(filter_Make3DMFilter(nullptr, FilterList::ByProgram)->GetName(1), "Rhinoceros 3d");
}

}  // namespace
}  // namespace torvex::test

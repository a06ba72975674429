// The point-record export: the exact bytes of each kind of record, which
// entities are written, and a target that cannot be written.
#include "modeling/files/etk/drawpts.h"

#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_save.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

// Gives two lower-case digits a byte with one space between bytes, so 0x00 0x3f becomes "00 3f"
// and no input gives "". The loop variable is unsigned because a negative char would make the
// shift index outside the digit table.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const unsigned char b : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

constexpr const char* kEmptyRecord = "00 01 00 00 00 00 00 00";
// A record of the points (0, 0, 0) and (1, 2, 3).
constexpr const char* kTwoPoints =
    "00 01 00 01 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00 00 3f 80 00 00 40 00 00 00 40 40 00 00";

class DrawPtsTest : public DocFixture {
  protected:
    // The base runs first because it resets the section handlers and binds the document. TearDown
    // goes the other way round, so the exporter is unregistered while the document is still bound.
    void SetUp() override {
        DocFixture::SetUp();
        drawpts_Register();
    }
    void TearDown() override {
        drawpts_Unregister();
        DocFixture::TearDown();
    }
    // The entity starts as an ordinary line that AddLine has already appended on the current
    // layer; type, subtype and points are then replaced in place. An empty vector leaves it with a
    // point count of 0.
    TestLine* Add(int32_t type, uint8_t subType, std::vector<Pt3D> points) {
        TestLine* e = AddLine(0);
        e->SetType(type);
        e->SetSubType(subType);
        e->AssignPts(points.data(), static_cast<int32_t>(points.size()));
        return e;
    }
    // Each call saves to the same d.etk and returns the whole file as hex, so an extra or missing
    // record shows up in the comparison.
    std::string Written(short mode = -1) {
        EXPECT_EQ(DOC_Save(Spec("d.etk"), DRAWPTS_FILE_TYPE, mode), 1);
        return Hex(ReadFileBytes(dir.file("d.etk")));
    }
};

TEST_F(DrawPtsTest, EachKindWritesItsRecords) {
    EXPECT_EQ(Written(), "") << "an empty model";
    Add(ENT_TEXT, 1, {});
    EXPECT_EQ(Written(), kEmptyRecord);
    document->model->Clear(1);
    Add(ENT_LINE, 1, {{0, 0, 0}, {1, 2, 3}});
    EXPECT_EQ(Written(), kTwoPoints);
    document->model->Clear(1);
    Add(ENT_LINE, 2, {{0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {1, 2, 3}});
    EXPECT_EQ(Written(), std::string(kTwoPoints) + " " + kTwoPoints + " " + kTwoPoints)
        << "one record a pair";
    document->model->Clear(1);
    // The entity's own point (9, 9, 9) must not reach the file; the expected bytes come from the
    // two drawn points alone.
    TestLine* circle = Add(ENT_CIRCLE, 1, {{9, 9, 9}});
    const Pt3D drawn[2] = {{0, 0, 0}, {1, 2, 3}};
    circle->AssignDPoints(drawn, 1, 2);
    EXPECT_EQ(Written(), kTwoPoints) << "a curve writes the points it is drawn with";
}

TEST_F(DrawPtsTest, OnlyVisibleModelEntitiesOfTheScopeAreWritten) {
    Add(ENT_TEXT, 1, {})->Flags().shown = 0;
    Add(ENT_TEXT, 1, {})->Flags().ownerViewId = 4;
    Add(ENT_LIGHT, 1, {});
    TestLine* selected = Add(ENT_LINE, 1, {{0, 0, 0}, {1, 2, 3}});
    // Five entities are in the model, but just the line and this mesh pass. Their records follow
    // in append order, the mesh giving the empty record because it has no points.
    Add(ENT_MESH, 1, {});
    EXPECT_EQ(Written(), std::string(kTwoPoints) + " " + kEmptyRecord);
    selected->Flags().SetSelected(1);
    EXPECT_EQ(Written(DOC_SAVE_SELECTION), kTwoPoints);
}

TEST_F(DrawPtsTest, ATargetThatCannotBeMadeFails) {
    Add(ENT_TEXT, 1, {});
    std::vector<std::string> status;
    DocServices s = DOC_Services();
    s.status = [&](const std::string& text) { status.push_back(text); };
    const DocServices before = DOC_SetServices(s);
    // EXPECT rather than ASSERT, so that the services are put back even on failure; the callback
    // refers to the local status vector.
    EXPECT_EQ(drawpts_WriteFile(Spec("missing/d.etk"), -1), 0);
    DOC_SetServices(before);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_NE(status[0].find("missing/d.etk"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

}  // namespace
}  // namespace torvex::test

// File > Batch Convert of a text file in the running program (under
// xvfb-run): the comma-separated fields of its three lines become the texts
// of a native document, laid out as the import's grid, which our reader finds
// again with their words, places and height.
#include <fstream>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/text/txt_file.h"
#include "tests/dialogs/convertfiles/convert_session.h"

namespace torvex::test {
namespace {

struct GridText {
    std::string text;
    double x, y;
};

TEST_F(BatchConvertSession, ATextFileBecomesANativeDocumentOfItsGridOfTexts) {
    const std::string source = dir_.file("parts.txt");
    std::ofstream(source, std::ios::binary) << "a,b,c\nd, ,e\nf";
    const std::string target = dir_.file("parts.tx");
    TXT_TextHeight = TXT_DEFAULT_HEIGHT;

    Convert("*.TXT", "*.TX", source, target);
    EXPECT_EQ(g_messages, std::vector<std::string>{"1 file converted"});

    // Rows 1.1 heights apart, the last at y = 0; the blank field keeps its
    // column.
    const std::vector<GridText> want = {{"a", 0.1875, 0.55},  {"b", 0.375, 0.55},   {"c", 0.5625, 0.55},
                                        {"d", 0.1875, 0.275}, {"e", 0.5625, 0.275}, {"f", 0.1875, 0}};
    std::vector<GridText> read;
    ASSERT_TRUE(session_VisitDocument(target, [&](const std::vector<EntData*>& entities) {
        for (EntData* entity : entities) {
            auto* text = dynamic_cast<TextClass*>(entity);
            ASSERT_NE(text, nullptr) << "entity of type " << entity->Type();
            EXPECT_NEAR(text->Height(), TXT_DEFAULT_HEIGHT, 1e-6) << text->Text();
            Pt3D at;
            text->GetPts(&at, 0);
            read.push_back({text->Text(), at.x, at.y});
        }
    }));
    ASSERT_EQ(read.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(read[i].text, want[i].text) << i;
        EXPECT_NEAR(read[i].x, want[i].x, 1e-6) << want[i].text;
        EXPECT_NEAR(read[i].y, want[i].y, 1e-6) << want[i].text;
    }
}

}  // namespace
}  // namespace torvex::test

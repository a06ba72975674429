// The PDF writer's document state: a reset after a written document leaves
// nothing of it behind.
#include <gtest/gtest.h>

#include "modeling/files/pdf_state.h"

namespace {

TEST(PdfStateTest, ResetClearsEveryCountOfTheEarlierDocument) {
    PdfDocumentState& s = PDF_State();
    s.byteCount = 12345;
    s.objectCount = 17;
    s.fontSize = 9.5;
    s.pageCount = 3;
    s.streamStart = 100;
    s.streamEnd = 400;
    s.attachmentCount = 2;
    s.imageCount = 4;
    s.fontOption = 1;
    s.currentFont = "F21";
    PDF_ResetState();
    const PdfDocumentState& r = PDF_State();
    EXPECT_EQ(r.byteCount, 0);
    EXPECT_EQ(r.objectCount, 0);
    EXPECT_EQ(r.fontSize, 20.0);
    EXPECT_EQ(r.pageCount, 0);
    EXPECT_EQ(r.streamStart, 0);
    EXPECT_EQ(r.streamEnd, 0);
    EXPECT_EQ(r.attachmentCount, 0);
    EXPECT_EQ(r.imageCount, 0);
    EXPECT_EQ(r.fontOption, 0);
    EXPECT_EQ(r.currentFont, "F1");
}

}  // namespace

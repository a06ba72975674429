// A document holding a hatch with a family that cannot be drawn, opened by
// Ctrl+O on the desktop as a user does it: the document opens with what follows
// the hatch (a red line, probed on the screen), the open tells of the record it
// could not read and names it in the log, and File > Save As keeps the line and
// the hatch's record (the saved document read back).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr int kSavedHatch = 37;
// A record its kind declined, kept as it was: read back as a generic record.
constexpr int kSavedKeptRecord = 18;

bool Red(QRgb p) {
    return qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90;
}

class DesktopHatchDocuments : public DesktopTest {};

TEST_F(DesktopHatchDocuments, AHatchWithAFamilyThatCannotBeDrawnLeavesTheRestOfTheDocumentOpen) {
    const std::string path = Scratch() + "/damaged-hatch.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "damagedhatch", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // The boxes that follow (whether the document takes the empty drawing's
    // place, what the open could not read) each taken with Return.
    std::vector<std::string> boxes;
    ASSERT_TRUE(OpenTakingBoxes(path, "hatch-open-box", &boxes)) << "Ctrl+O showed no box";
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Open Document"), boxes.end())
        << "the open said nothing of the record it could not read";
    const std::string logs = program_->Logs();
    EXPECT_NE(logs.find("The hatch record of entity"), std::string::npos) << logs;
    EXPECT_NE(logs.find("cannot be drawn"), std::string::npos) << logs;
    EXPECT_EQ(logs.find("The document could not be read"), std::string::npos) << logs;

    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const WindowInfo frame = Frame();
    const QImage opened = Still();
    KeepPicture(opened, "hatch-opened.png");
    int x = -1, y = -1;
    EXPECT_TRUE(FirstPixelWhere(
        opened, Rect{frame.rect.x + 60, frame.rect.y + 80, frame.rect.w - 120, frame.rect.h - 140}, Red, &x,
        &y))
        << "the line after the hatch is not on the screen";

    const std::string saved = Scratch() + "/saved.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As saved nothing";
    std::vector<SavedEntity> entities;
    std::string error;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch() + "/reader", &entities, &error)) << error;
    int lines = 0, hatches = 0;
    for (const SavedEntity& e : entities) {
        lines += e.type == kSavedLine ? 1 : 0;
        hatches += e.type == kSavedHatch || e.type == kSavedKeptRecord ? 1 : 0;
    }
    EXPECT_EQ(lines, 1) << Describe(entities);
    EXPECT_EQ(hatches, 1) << Describe(entities);
}

}  // namespace
}  // namespace torvex::desktop

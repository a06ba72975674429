// The picture placement as the text palette will run it, in the running
// program with a click played through the real getter (under xvfb-run):
//   - a PNG from the temporary folder is placed with its top-left corner at
//     the click, at its pixel size scaled by the zoom percentage, as one
//     undo command;
//     saved and read back, its pixels are those of the file;
//   - a file that cannot be read shows text 5555 and places nothing; the
//     undo history is as it was;
//   - Escape instead of the click places nothing and asks nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/ports/message_port.h"
#include "modeling/tools/pictures/pict_place.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class MessageRecorder : public MessagePort {
  public:
    MessageRecorder() { message_SetPort(this); }
    ~MessageRecorder() override { message_SetPort(previous_); }
    int MessageBox(int, const std::string& text, const std::string& caption) override {
        shown.push_back(caption + ": " + text);
        return 1;
    }
    std::vector<std::string> shown;

  private:
    MessagePort* previous_ = &message_Port();
};

// A 20 x 10 picture: each pixel (x, row from the top y) is (12x, 25y, 200, 255).
ImgPixels Pattern() {
    ImgPixels p;
    p.width = 20;
    p.height = 10;
    for (int row = 0; row < 10; ++row) {
        const int y = 9 - row;  // buffer rows run from the bottom
        for (int x = 0; x < 20; ++x)
            p.rgba.insert(p.rgba.end(), {uint8_t(12 * x), uint8_t(25 * y), 200, 255});
    }
    return p;
}

std::vector<PictClass*> Pictures() {
    std::vector<PictClass*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (PictClass* p = pict_Of(e->GetEntity()); p != nullptr && p->Flags().DeleteState() == ENT_LIVE)
            out.push_back(p);
    return out;
}

class PicturePlacement : public DrawingSessionTest {
  protected:
    // Plays the session's records while the placement reads them.
    int16_t Place(const DrawingSession& session, const FileSpec& spec) {
        script_.Start(session.Journal().Events());
        const int16_t placed = pict_PlacePicture(PICT_PLACE_ANY, spec);
        script_.Stop();
        return placed;
    }
    int16_t UndoCount() const { return undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountUndo() : -1; }
};

TEST_F(PicturePlacement, APngPlacedByAClickKeepsItsPixelsThroughSaveAndOpen) {
    const std::string path = dir_.file("logo.png");
    ASSERT_TRUE(img_Write(path, IMG_PNG, Pattern(), nullptr));
    FileSpec spec;
    spec.SetPath(path);
    const int16_t undoBefore = UndoCount();

    ASSERT_EQ(Place(Session().Click(Pt3D(2, 3, 0)), spec), 1);
    std::vector<PictClass*> pictures = Pictures();
    ASSERT_EQ(pictures.size(), 1u);
    PictClass* picture = pictures[0];
    EXPECT_EQ(UndoCount(), undoBefore + 1);
    EXPECT_EQ(picture->Width(), 20);
    EXPECT_EQ(picture->PixelBuffer(), Pattern().rgba);
    EXPECT_EQ(picture->ImageFile().name, "logo.png");
    // Top-left at the click; the far corner w x h pixels on, scaled by the
    // zoom percentage (which counts the screen's dots per inch).
    EXPECT_NEAR(picture->RefPts(0).x, 2, 0.2);
    EXPECT_NEAR(picture->RefPts(0).y, 3, 0.2);
    const double zoom = gCurView->GetZoomPercent();
    const int W = static_cast<int>(20 * zoom / 100), H = static_cast<int>(10 * zoom / 100);
    const Pt3D origin = gCurView->ScreenToWorld(0, 0);
    const Pt3D across = gCurView->ScreenToWorld(W, 0) - origin, down = gCurView->ScreenToWorld(0, H) - origin;
    const Pt3D p0 = picture->RefPts(0);
    EXPECT_EQ(picture->RefPts(1), p0 + across + down);
    EXPECT_EQ(picture->RefPts(2), p0 + down);
    EXPECT_EQ(picture->RefPts(3), p0 + across);
    EXPECT_GT(W, 0);

    FileSpec saved;
    saved.SetPath(dir_.file("placed.tx"));
    ASSERT_EQ(DOC_SaveNative(saved, 1, DOC_SAVE_AS), 1);
    DocModel* previous = DOC_CurrentDocument();
    DocModel document;
    DOC_BindDocument(&document);
    ASSERT_EQ(DOC_ImportNative(saved, FILETYPE_NATIVE, DOC_READ_OPEN), 1);
    const std::vector<PictClass*> read = Pictures();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->PixelBuffer(), Pattern().rgba);
    EXPECT_EQ(read[0]->RefPts(1), picture->RefPts(1));
    EXPECT_FALSE(read[0]->GetBitmap().IsNull());
    DOC_BindDocument(previous);

    // Undo takes the picture away again.
    undo_GetCurrent()->PerformUndo(0);
    EXPECT_TRUE(Pictures().empty());
}

TEST_F(PicturePlacement, AnUnreadableFileIsRefusedWithItsMessage) {
    MessageRecorder messages;
    WriteFileBytes(dir_.file("broken.png"), "this is no picture");
    const int16_t undoBefore = UndoCount();
    for (const std::string& name : {"broken.png", "missing.png"}) {
        FileSpec spec;
        spec.SetPath(dir_.file(name));
        EXPECT_EQ(Place(Session().Click(Pt3D(2, 3, 0)), spec), 0) << name;
    }
    EXPECT_TRUE(Pictures().empty());
    EXPECT_EQ(UndoCount(), undoBefore);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0], "Error: " + IString_Text(5555));
    EXPECT_EQ(IString_Text(5555), "The picture file could not be read.");
}

TEST_F(PicturePlacement, EscapeInsteadOfTheClickPlacesNothing) {
    MessageRecorder messages;
    const std::string path = dir_.file("logo.png");
    ASSERT_TRUE(img_Write(path, IMG_PNG, Pattern(), nullptr));
    FileSpec spec;
    spec.SetPath(path);
    EXPECT_EQ(Place(Session().Escape(), spec), 0);
    EXPECT_TRUE(Pictures().empty());
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace torvex::test

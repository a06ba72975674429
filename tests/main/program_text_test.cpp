// Texts under the program's wiring: a document holding texts (a long text, a
// font no table knows) opens in both encodings with every field and saves to
// the same file again; a text record whose long text passes its block is kept
// as a generic record and the document opens; the importers' text functions
// make and change texts; the eye dropper's font copy is one undo step; the
// snap cache's text box and the solid builders' outline curves come from the
// text; closing a command marks the fonts in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/solids/solid_build_services.h"
#include "modeling/cad_entities/text/font_menu.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/doc_generic.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/snap/snap_cache.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_fonts.h"
#include "tests/files/doc_roundtrip.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/win2d/win2d_fixture.h"

namespace torvex::test {
namespace {

// Takes texts through saving and opening, the importers' functions, the eye dropper, the font
// menus and the snap and outline services. SetUp replaces the font family source with one family,
// loads the font table from it and keeps that font's index for AddText to use. Open swaps the
// bound document for a new one before it reads, so entity pointers taken earlier are dead
// afterwards. Hooks hands Open, Save and the model's description to the shared round-trip check.
// Tests that record undo make a local UndoList current and clear it before they end.
class ProgramText : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        // The source must be set before the fonts are loaded, and the index can be looked up only
        // after that.
        font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Liberation Sans", true}}; });
        font_LoadFonts();
        sans_ = font_IndexByName("Liberation Sans");
    }
    void TearDown() override {
        font_SetFamilySource(nullptr);
        ProgramDocFixture::TearDown();
    }
    bool Open(const std::string& path, short type) {
        // Unbound first, because the assignment below destroys the old document and the binding
        // would otherwise point at it. The new one is bound before the import reads into it.
        DOC_BindDocument(nullptr);
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
        messages.clear();
        return DOC_ImportNative(SpecOf(path), type, DOC_READ_OPEN) == 1;
    }
    short Save(const std::string& path, short type) {
        return DOC_SaveNative(SpecOf(path), type, DOC_SAVE_AS);
    }
    TextClass* AddText(const std::string& s, const Pt3D& at) {
        auto* text = new TextClass(at);
        text->SetText(s);
        text->Font().SetFontId(sans_);
        text->SetHeight(0.5);
        text->Flags().layer = document->layers->GetCurrentIndex();
        EXPECT_TRUE(document->model->Append(text));
        // Update comes last, so that it works from the finished text, font, height and layer.
        text->Update();
        return text;
    }
    std::vector<TextClass*> Texts() const {
        std::vector<TextClass*> out;
        // Entities that are no text give null and are skipped. A generic record kept in place of a
        // text is therefore not counted, which the damaged record test relies on.
        for (EntData* e : Entities(document->model.get()))
            if (TextClass* t = text_Of(e))
                out.push_back(t);
        return out;
    }
    RoundTripHooks Hooks() {
        RoundTripHooks h;
        // The callbacks capture the fixture and not the document, so they follow Open when it
        // replaces the document. They must not outlive the test.
        h.open = [this](const std::string& p, short t) { return Open(p, t); };
        h.save = [this](const std::string& p, short t) { return Save(p, t); };
        h.model = [this] { return DescribeEntities(document->model.get()); };
        h.keepsTextRecords = [this] { return KeepsTextRecords(document->model.get()); };
        h.lastMessage = [this] { return messages.empty() ? std::string() : messages.back(); };
        h.file = [this](const std::string& name) { return dir.file(name); };
        return h;
    }
    // Serves both as the font id given to texts and as the position looked up in the font table.
    int16_t sans_ = 0;
};

TEST_F(ProgramText, TextsOpenWithTheirFieldsAndSaveToTheSameFile) {
    TextClass* note = AddText("Note\\Psecond line", Pt3D(1, 2, 0));
    ASSERT_TRUE(note->SetLongText(std::string(300, 'q')));
    note->Block().justification = 1;
    note->Font().SetAngle(45.0f);
    note->SetSubType(TEXT_AT_ANGLE);
    TextClass* lost = AddText("old font", Pt3D(0, 5, 0));
    // The name is in no table while the id is that of a loaded font. After opening, the name
    // decides: the text is drawn in Arial and not in the font of the stored id.
    lost->Block().storedFontName = "Gone Grotesk";
    lost->Block().storedFontId = sans_;
    // From the second pass on, the document saved is the one the previous pass opened, so the
    // fields survive a change of encoding too. note and lost must not be used after the first
    // Open.
    for (short encoding : kDocEncodings) {
        const std::string path = dir.file(std::string("text.") + EncodingName(encoding));
        ASSERT_EQ(Save(path, encoding), 1);
        ASSERT_TRUE(Open(path, encoding)) << (messages.empty() ? "" : messages[0]);
        const std::vector<TextClass*> texts = Texts();
        ASSERT_EQ(texts.size(), 2u) << EncodingName(encoding);
        EXPECT_EQ(texts[0]->Text(), "Note\\Psecond line");
        // A missing long text compares as an empty string, so it fails the check instead of
        // throwing.
        EXPECT_EQ(texts[0]->LongText().value_or(""), std::string(300, 'q'));
        EXPECT_EQ(texts[0]->Block().justification, 1);
        EXPECT_FLOAT_EQ(texts[0]->Font().GetAngle(), 45.0f);
        EXPECT_EQ(texts[0]->Kind(), TEXT_AT_ANGLE);
        EXPECT_EQ(texts[0]->Font().GetFontId(), sans_);
        EXPECT_EQ(texts[0]->RefPts(0), Pt3D(1, 2, 0));
        EXPECT_EQ(texts[1]->Font().GetFontId(), font_Find("Arial"));  // drawn in Arial
        EXPECT_EQ(texts[1]->Block().storedFontName, "Gone Grotesk");  // the stored name kept
        const std::string again = dir.file(std::string("again.") + EncodingName(encoding));
        ASSERT_EQ(Save(again, encoding), 1);
        // The check starts from a file saved from an opened document, not from the texts built by
        // hand above.
        EXPECT_TRUE(RoundTrips(Hooks(), again, encoding, again));
    }
}

// A text whose long text claims more bytes than its record holds.
class DamagedText : public TextClass {
  public:
    // Writes the record field by field. The order and sizes must stay those of a real text record,
    // or it would be refused for some other reason than its long text.
    int WriteData(FILE* stream, signed char mode, int) override {
        const long start = FIO_BeginBlock(stream, mode);
        FIO_WriteShort(stream, mode, 2);
        // The initialiser fills the rest of the array with zeros, so the full 255 bytes can be
        // written without stray memory.
        char text[255] = "damaged";
        FIO_WriteBytes(stream, mode, text, sizeof text);
        char font[64] = "Arial";
        FIO_WriteBytes(stream, mode, font, sizeof font);
        FIO_WriteShort(stream, mode, 12);
        FIO_WriteChar(stream, mode, 0);
        FIO_WriteFloat(stream, mode, 1.0f);
        FIO_WriteFloat(stream, mode, 0.0f);
        for (const Pt3D& p : {Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0)})
            p.Write(stream, mode);
        FIO_WriteChar(stream, mode, 0);
        // The length says 30000, but only two bytes follow, the letter and its terminator.
        FIO_WriteShort(stream, mode, 30000);
        FIO_WriteBytes(stream, mode, "x", 2);
        // The block itself is closed properly, so only the length inside it is false and the text
        // saved after it can still be read.
        FIO_EndBlock(stream, mode, start);
        return ENT_READ_OK;
    }
};

TEST_F(ProgramText, ARefusedTextRecordIsKeptAsAGenericRecord) {
    auto* damaged = new DamagedText();
    damaged->AssignPts(nullptr, 1);
    damaged->Flags().layer = document->layers->GetCurrentIndex();
    ASSERT_TRUE(document->model->Append(damaged));
    AddText("fine", Pt3D(1, 1, 0));
    for (short encoding : kDocEncodings) {
        const std::string path = dir.file(std::string("damaged.") + EncodingName(encoding));
        ASSERT_EQ(Save(path, encoding), 1);
        ASSERT_TRUE(Open(path, encoding)) << (messages.empty() ? "" : messages[0]);
        ASSERT_EQ(Texts().size(), 1u);
        EXPECT_EQ(Texts()[0]->Text(), "fine");
        int generic = 0;
        // The comparison adds 1 for each generic record that stands for a text, and 0 for anything
        // else.
        for (EntData* e : Entities(document->model.get()))
            generic += e->GenericStandsFor() == ENT_TEXT;
        EXPECT_EQ(generic, 1);
        // The test never writes this file, so the result is ignored: the call is made for the
        // fresh document that Open binds before it reads.
        Open(dir.file("empty"), encoding);
        // Built anew because the opened document holds a generic record instead, and saving that
        // would not run DamagedText's WriteData for the next encoding.
        document->model->Append(damaged = new DamagedText());
        damaged->AssignPts(nullptr, 1);
        damaged->Flags().layer = document->layers->GetCurrentIndex();
        AddText("fine", Pt3D(1, 1, 0));
    }
}

TEST_F(ProgramText, TheImportersMakeAndChangeTexts) {
    const Pt3D at(2, 3, 0);
    EntData* made = nullptr;
    int32_t status = 0;
    // These functions report success as 0, unlike the document calls, which return 1.
    ASSERT_EQ(entapi_CreateText(&status, &at, &made), 0);
    // The new text is put in no document here, so the test owns it and frees it.
    std::unique_ptr<EntData> text(made);
    ASSERT_NE(text_Of(text.get()), nullptr);
    EXPECT_EQ(ENT_SetText255(&status, "imported", text.get()), 0);
    EXPECT_EQ(text_Of(text.get())->Text(), "imported");
    EXPECT_EQ(entapi_SetTextHeight(&status, 0.75f, text.get()), 0);
    float height = 0;
    EXPECT_EQ(entapi_GetTextHeight(&status, &height, text.get()), 0);
    EXPECT_FLOAT_EQ(height, 0.75f);
    EXPECT_EQ(entapi_SetTextAngle(&status, -90.0f, text.get()), 0);
    float angle = 0;
    EXPECT_EQ(entapi_GetTextAngle(&status, &angle, text.get()), 0);
    // Angles come back in the positive turn: -90 + 360 = 270.
    EXPECT_FLOAT_EQ(angle, 270.0f);
    EXPECT_EQ(entapi_SetTextJustify(&status, 2, text.get()), 0);
    uint8_t code = 0;
    EXPECT_EQ(entapi_GetTextJustify(&status, &code, text.get()), 0);
    EXPECT_EQ(code, 2);
}

TEST_F(ProgramText, TheEyeDropperCopiesATextFontInOneUndoStep) {
    TextClass* source = AddText("source", Pt3D(0, 0, 0));
    source->Font().SetFontId(TEXT_STROKE_FONT);
    source->SetHeight(2.0);
    TextClass* target = AddText("target", Pt3D(0, 4, 0));
    UndoList history;
    undo_SetCurrent(&history);
    // The copy is made between InitList and CloseList, so the font, height and kind changes belong
    // to one step, and a single undo must restore font and height.
    ASSERT_EQ(history.InitList("eyedrop", 1), 1);
    EXPECT_TRUE(selcmd_Services().CopyTextFont(*source, *target));
    EXPECT_EQ(history.CloseList(), 1);
    EXPECT_EQ(target->Font().GetFontId(), TEXT_STROKE_FONT);
    EXPECT_FLOAT_EQ(target->Font().GetHeight(), 2.0f);
    EXPECT_EQ(target->Kind(), TEXT_AT_ANGLE);  // the stroke font draws from outlines
    history.PerformUndo(0);
    EXPECT_EQ(target->Font().GetFontId(), sans_);
    EXPECT_FLOAT_EQ(target->Font().GetHeight(), 0.5f);
    undo_SetCurrent(nullptr);
}

// Every closed command asks for the font menus; they are built again only
// when a command changed what they show (here, the fonts in use).
TEST_F(ProgramText, ClosingCommandsRebuildsTheFontMenusOnlyWhenTheFontsInUseChange) {
    EnsureQtApp();
    kelMenuBar bar(1);
    // The bar holds two Font submenus, one under Text and one under Dimension, which is why a
    // rebuild raises the count by 2 further down.
    auto* textMenu = new kelMenu("Text", FONT_MENU_TEXT_PARENT * 256);
    textMenu->AppendSubMenu(new kelMenu("Font", FONT_MENU_TEXT * 256));
    bar.GetMenu()->AppendSubMenu(textMenu);
    auto* dimensionMenu = new kelMenu("Dimension", FONT_MENU_DIMENSION_PARENT * 256);
    dimensionMenu->AppendSubMenu(new kelMenu("Font", FONT_MENU_DIMENSION * 256));
    bar.GetMenu()->AppendSubMenu(dimensionMenu);
    // bar is a local, so the global is put back before the test ends.
    kelMenuBar* savedBar = gMainMenuBar;
    gMainMenuBar = &bar;

    // The source stays out of the model, so that its font is not in use.
    TextClass source(Pt3D(0, 0, 0));
    source.SetText("source");
    source.Font().SetFontId(TEXT_STROKE_FONT);
    TextClass* target = AddText("target", Pt3D(0, 4, 0));
    UndoList history;
    undo_SetCurrent(&history);
    const auto command = [&](const std::function<void()>& body) {
        // ASSERT_EQ needs a function that returns nothing. A failure here leaves only this lambda,
        // and the test goes on.
        ASSERT_EQ(history.InitList("command", 1), 1);
        body();
        history.CloseList();
    };
    // This first command lets the menus catch up with the font of the new text. The count is taken
    // only afterwards, so that rebuild does not disturb the comparison.
    command([&] { undo_SaveHeader(target); });
    const int built = font_MenuBuildCount();
    command([&] { undo_SaveHeader(target); });
    // Neither a saved header nor a deselection touches a font, so the count must stand still.
    command([&] { target->Undo(UNDO_FLAG, UNDO_FLAG_DESELECT); });
    EXPECT_EQ(font_MenuBuildCount(), built);

    // The target takes the stroke font, and its own font is no longer in use.
    const auto listedInUse = [] {
        std::vector<int> out;
        // Position 0 and the dialog item are passed over, and what remains is used as an index
        // into the font table.
        for (int p : font_MenuPositions(FONT_MENU_TEXT))
            if (p != 0 && p != FONT_MENU_DIALOG_ITEM && font_Table().GetItem(p).inUse != 0)
                out.push_back(p);
        return out;
    };
    const int stroke = font_IndexOfId(TEXT_STROKE_FONT);
    const std::vector<int> before = listedInUse();
    EXPECT_NE(std::find(before.begin(), before.end(), sans_), before.end());
    command([&] { EXPECT_TRUE(selcmd_Services().CopyTextFont(source, *target)); });
    EXPECT_EQ(font_MenuBuildCount(), built + 2);  // both menus list the fonts in use
    const std::vector<int> after = listedInUse();
    // target is the only text in the model, so once it changes font nothing uses the old one.
    EXPECT_EQ(std::find(after.begin(), after.end(), sans_), after.end());
    EXPECT_NE(std::find(after.begin(), after.end(), stroke), after.end());
    // A command that changes nothing still asks for the menus, and must find them up to date.
    command([] {});
    EXPECT_EQ(font_MenuBuildCount(), built + 2);

    undo_SetCurrent(nullptr);
    gMainMenuBar = savedBar;
}

TEST_F(ProgramText, SnapBoxesOutlineCurvesAndFontsInUseComeFromTheTexts) {
    TextClass* text = AddText("O", Pt3D(1, 1, 0));
    Pt3D box[5];
    ASSERT_TRUE(snap_CacheSources().TextOutline(*text, box));
    EXPECT_EQ(box[0], Pt3D(1, 1, 0));
    kelList curves;
    std::vector<std::vector<EntData*>> glyphs;
    ASSERT_TRUE(solid_BuildServices().TextOutlineCurves(*text, &curves, &glyphs));
    // One letter gives one group of curves, and that group must account for the whole flat list.
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(glyphs[0].size()), curves.GetCount());
    // The curves belong to the caller. They are freed through the flat list alone, and the
    // pointers in glyphs are not used again.
    for (int32_t i = 0; i < curves.GetCount(); ++i)
        delete static_cast<EntData*>(curves.GetAt(i));
    // No command is closed in this test, so the marking is called directly.
    font_MarkUsedFonts();
    EXPECT_NE(font_Table().GetItem(sans_).inUse, 0);
}

}  // namespace
}  // namespace torvex::test

// The text tools' shared test pieces (see text_support.h).
#include "tests/tools/text/text_support.h"

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/tools/text/text_tools.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_fonts.h"

namespace torvex::test {

// Reduces text entities to plain rows that a case can compare, both for the model in memory and
// for a saved document. A saved document is bound as the current one while it is read, because the
// walk over the texts goes through ModelList and takes no document of its own. The beep counter
// stands in as the beep port for its lifetime, and the fixture adds the check that the palette
// exists.
TextRow RowOf(const TextClass& text) {
    TextRow row;
    row.kind = text.Kind();
    row.text = text.Text();
    row.font = font_GetName(text.Font().GetFontId());
    row.height = text.Height();
    row.angle = text.GetAngle();
    row.style = text.GetStyle();
    row.justification = text.GetJustification();
    for (int32_t i = 0; i < text.NumDefPts(); ++i)
        row.points.push_back(text.RefPts(i));
    row.longText = text.LongText();
    return row;
}

std::vector<TextClass*> LiveTexts() {
    std::vector<TextClass*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (TextClass* t = text_Of(e->GetEntity()); t != nullptr && t->Flags().DeleteState() == ENT_LIVE)
            out.push_back(t);
    return out;
}

std::vector<TextRow> ReadTexts(const std::string& path) {
    std::vector<TextRow> rows;
    DocModel* previous = DOC_CurrentDocument();
    {
        DocModel document;
        DOC_BindDocument(&document);
        FileSpec file;
        file.SetPath(path);
        // A result other than 1 leaves the rows empty, so callers assert the row count before they
        // index. The rows hold their own strings and points and outlive the document.
        if (DOC_ImportNative(file, FILETYPE_NATIVE, DOC_READ_OPEN) == 1)
            for (TextClass* text : LiveTexts())
                rows.push_back(RowOf(*text));
        // Bound back inside the block, while the local document still exists, so the current
        // document is never a destroyed one.
        DOC_BindDocument(previous);
    }
    return rows;
}

BeepCounter::BeepCounter() : previous_(&beep_Port()) {
    beep_SetPort(this);
}

BeepCounter::~BeepCounter() {
    beep_SetPort(previous_);
}

void TextToolsTest::SetUp() {
    DrawingSessionTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so it has to be asked
    // for here.
    if (HasFatalFailure())
        return;
    ASSERT_NE(text_Palette(), nullptr) << "the start-up built no text palette";
}

int TextToolsTest::UndoCount() const {
    return undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountUndo() : -1;
}

void TextToolsTest::PixelOf(const Pt3D& at, int16_t* x, int16_t* y) {
    gCurView->PointToScreen(at, x, y);
}

}  // namespace torvex::test

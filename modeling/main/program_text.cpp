// Wires the text entity and its fonts (see program_text.h).
#include "modeling/main/program_text.h"
#include "modeling/main/program_sketch.h"

#include <memory>
#include <new>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/appstate.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/solids/solid_build_services.h"
#include "modeling/cad_entities/text/font_menu.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/doc_factory.h"
#include "modeling/shell/app_menu.h"
#include "modeling/tools/dimensions/dim_menu.h"
#include "modeling/tools/text/text_menus.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/win2d/win2d_fonts.h"

namespace {

// The solid builders' text outlines, a sketch's profile and its sheet body.
class ProgramSolidBuildServices : public SolidBuildServices {
  public:
    // A sketch solid's body: the sheet of its closed profile.
    int16_t BuildSketch(EntData& sketch) override { return program_sketch::BuildSketchBody(sketch); }
    // Hands out the outlines twice: flat in curves, and, when glyphs is given, also grouped by
    // run. Runs of 3 and 2 curves add 5 entries to curves and two vectors to glyphs. Both outputs
    // are appended to, not cleared, and they hold the same pointers.
    bool TextOutlineCurves(EntData& entity, kelList* curves,
                           std::vector<std::vector<EntData*>>* glyphs) override {
        TextClass* text = text_Of(&entity);
        if (text == nullptr || curves == nullptr)
            return false;
        bool any = false;
        for (std::vector<EntData*>& run : text->CurveRuns()) {
            // The curves are added before the run is moved into glyphs below, because the move
            // takes its contents away.
            for (EntData* curve : run)
                curves->Add(curve);
            any = true;
            if (glyphs != nullptr)
                glyphs->push_back(std::move(run));
        }
        return any;
    }
    // A sketch's profile: its solid-pen curves off its construction layer, chained.
    bool SketchProfileCurves(EntData& sketch, kelList* out) override {
        if (out == nullptr)
            return false;
        // The list may already hold curves, so success is judged by growth: 4 entries before and 4
        // after means no profile was found, 4 and then 7 means it was.
        const int32_t before = out->GetCount();
        sketch_CollectProfile(&sketch, out);
        return out->GetCount() > before;
    }
};

ProgramSolidBuildServices g_solidBuild;
// What was registered for ENT_TEXT before the install, kept so that removal can put it back.
DocEntityKind g_docBefore;

std::unique_ptr<EntData> MakeTextForDocument(int) {
    return std::make_unique<TextClass>();
}

}  // namespace

namespace program_text {

// Returns null when memory runs out instead of throwing. The new text is handed over as a raw
// pointer, so the caller must take charge of it.
EntData* MakeText(const Pt3D& position) {
    auto* text = new (std::nothrow) TextClass(position);
    if (text != nullptr)
        text->UpdateSize();
    return text;
}

char* TextField(EntData& entity) {
    TextClass* text = text_Of(&entity);
    return text != nullptr ? text->TextField() : nullptr;
}

// Accepts codes 0 to 2; a code of 3 or more returns false and leaves the text as it was.
bool SetJustify(EntData& entity, uint8_t code) {
    TextClass* text = text_Of(&entity);
    if (text == nullptr || code > 2)
        return false;
    text->Block().justification = code;
    return true;
}

bool GetJustify(const EntData& entity, uint8_t* code) {
    const TextClass* text = text_Of(&entity);
    if (text == nullptr || code == nullptr)
        return false;
    *code = text->Block().justification;
    return true;
}

// The size is worked out again only after the font has accepted the height; a refused height
// changes nothing here and returns false.
bool SetHeight(EntData& entity, float height) {
    TextClass* text = text_Of(&entity);
    if (text == nullptr || !text->Font().SetHeight(height, 1.0f))
        return false;
    text->UpdateSize();
    return true;
}

bool GetHeight(const EntData& entity, float* height) {
    const TextClass* text = text_Of(&entity);
    if (text == nullptr || height == nullptr)
        return false;
    *height = text->Font().GetHeight();
    return true;
}

bool SetAngle(EntData& entity, float degrees) {
    TextClass* text = text_Of(&entity);
    return text != nullptr && text->Font().SetAngle(degrees);
}

bool SetStyle(EntData& entity, uint8_t style) {
    TextClass* text = text_Of(&entity);
    if (text == nullptr)
        return false;
    text->SetStyle(style);
    return true;
}

bool GetAngle(const EntData& entity, float* degrees) {
    const TextClass* text = text_Of(&entity);
    if (text == nullptr || degrees == nullptr)
        return false;
    *degrees = text->Font().GetAngle();
    return true;
}

// A null id is allowed here, unlike in the other getters: the call then only tells whether the
// entity is a text.
bool FontIdOf(const EntData& entity, int16_t* id) {
    const TextClass* text = text_Of(&entity);
    if (text == nullptr)
        return false;
    if (id != nullptr)
        *id = text->Font().GetFontId();
    return true;
}

void RebuildFontMenus() {
    font_RebuildMenus();
}

int FontTableCount() {
    return font_Table().GetCount();
}

int16_t FontTableId(int index) {
    return font_Table().GetItem(index).id;
}

// An index outside the table is ignored: with 3 entries, -1 and 3 do nothing.
void FontTableSetUsed(int index, bool used) {
    std::vector<FontEntry>& entries = font_Table().Entries();
    if (index >= 0 && index < static_cast<int>(entries.size()))
        entries[static_cast<std::size_t>(index)].inUse = used ? 1 : 0;
}

// The text must have its reference point, since the layout starts from point 0. The caller
// provides room for five points.
bool TextOutline(EntData& entity, Pt3D outline[5]) {
    TextClass* text = text_Of(&entity);
    if (text == nullptr || !text->HasPoints() || outline == nullptr)
        return false;
    text->Layout(0, text->RefPts(0), outline);
    return true;
}

// Copies the source's font but keeps the destination's own pixel size. Copying a text onto itself
// is refused, before an undo record is made.
bool CopyTextFont(const EntData& source, EntData& destination) {
    const TextClass* from = text_Of(&source);
    TextClass* to = text_Of(&destination);
    if (from == nullptr || to == nullptr || from == to)
        return false;
    // Recorded before the first change, so that the undo data holds the old font.
    to->Undo(UNDO_MISC_DATA, 0);
    TextFontSpec font = from->Font();
    font.SetPixelSize(to->Font().GetPixelSize());
    // Assigned before the kind is chosen, so that IsStrokeFont is asked with the new font in
    // place. A copied angle of 30 gives TEXT_AT_ANGLE; an angle of 0 gives TEXT_HORIZONTAL unless
    // the font is the stroke font. Texts of other kinds keep theirs.
    to->Font() = font;
    // A turned text or one in the stroke font draws from its outlines.
    if (to->Kind() == TEXT_HORIZONTAL || to->Kind() == TEXT_AT_ANGLE)
        to->SetSubType(font.GetAngle() != 0.0f || to->IsStrokeFont() ? TEXT_AT_ANGLE : TEXT_HORIZONTAL);
    // Comes last, as the size depends on the font just copied.
    to->UpdateSize();
    return true;
}

}  // namespace program_text

void program_InstallText() {
    g_docBefore = DOC_RegisterEntityKind(ENT_TEXT, {&MakeTextForDocument, {}});
    solid_SetBuildServices(&g_solidBuild);
    plotter_LoadGlyphs();
    FontMenuPort port;
    port.dispatch = [](int16_t menu, int16_t item) { app_DoMenuCommand(menu, item); };
    port.currentFont = [](int16_t menu) -> int16_t {
        // The text menu's current font: the first selected text's, else the default.
        if (menu == FONT_MENU_TEXT) {
            if (const TextClass* text = text_FirstSelectedText())
                return text->Font().GetFontId();
            return app_State() != nullptr ? app_State()->DefaultTextFont.GetFontId() : 0;
        }
        // Any menu other than the text menu gets the dimension font.
        return ent_Services().DimensionFontId();
    };
    port.available = [](int16_t menu) { return app_HasMenuHandler(menu); };
    // The text tools and the dimensions install their font dialogs.
    port.dialogAvailable = [](int16_t menu) {
        // The nested choice reads: text menu, ask the text dialogs; dimension menu, ask the
        // dimension dialogs; any other menu, false.
        return menu == FONT_MENU_TEXT ? text_MenuDialogs().HasFontDialog()
                                      : menu == FONT_MENU_DIMENSION && dimtool_MenuDialogs().HasFontDialog();
    };
    font_SetMenuPort(std::move(port));
}

// Takes things down in the reverse order of the install, ending with the earlier document kind for
// texts.
void program_RemoveText() {
    font_SetMenuPort({});
    plotter_FreeGlyphs();
    solid_SetBuildServices(nullptr);
    DOC_RegisterEntityKind(ENT_TEXT, g_docBefore);
}

// Wires the importers' makers (see program_entapi_makers.h).
#include "modeling/main/program_entapi_makers.h"

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/main/program_dimensions.h"
#include "modeling/main/program_drafting.h"
#include "modeling/main/program_text.h"

namespace {

// Gives the importers one object through which they make and adjust texts, groups, symbols and
// polygons and look up line patterns. Most methods hand their arguments straight to the program's
// text, symbol, dimension or pattern functions and return the result unchanged; the group and
// polygon makers do a little work of their own. The object is stateless and is set and cleared as
// a whole by the install and removal.
class ProgramEntApiMakers : public EntApiMakers {
  public:
    // Texts (program_text.cpp).
    EntData* MakeText(const Pt3D& position) override { return program_text::MakeText(position); }
    char* TextField(EntData& text) override { return program_text::TextField(text); }
    bool SetTextJustify(EntData& text, uint8_t code) override { return program_text::SetJustify(text, code); }
    bool GetTextJustify(const EntData& text, uint8_t* code) override {
        return program_text::GetJustify(text, code);
    }
    bool SetTextHeight(EntData& text, float height) override { return program_text::SetHeight(text, height); }
    // Answered by GetHeight, the counterpart of the SetHeight behind SetTextHeight, so font scale
    // and text height are one quantity here.
    bool GetTextFontScale(const EntData& text, float* scale) override {
        return program_text::GetHeight(text, scale);
    }
    bool SetTextAngle(EntData& text, float degrees) override { return program_text::SetAngle(text, degrees); }
    bool GetTextAngle(const EntData& text, float* degrees) override {
        return program_text::GetAngle(text, degrees);
    }
    bool SetTextStyle(EntData& text, uint8_t style) override { return program_text::SetStyle(text, style); }

    // Dimensions (program_dimensions.cpp).
    bool DimensionAnchor(const EntData& dimension, Pt3D* position) override {
        return program_DimensionAnchor(dimension, position);
    }

    // Groups and line patterns.
    EntData* MakeGroup() override {
        // An empty list makes a group without members; it is a local that lives only for this
        // call.
        kelList none;
        return group_CreateFromList(&none);
    }
    // Symbols (program_drafting.cpp).
    EntData* MakeSymbol(uint8_t subType) override { return program_symbols::Make(subType); }
    bool SetSymbolPlacement(EntData& symbol, const Pt3D& rotation, const Pt3D& scale,
                            int16_t mirror) override {
        return program_symbols::SetPlacement(symbol, rotation, scale, mirror);
    }
    bool SymbolInUse(const EntData& definition) override { return program_symbols::InUse(definition); }
    int16_t SymbolConstructionLayer() override { return program_symbols::ConstructionLayer(); }
    // Polygons: a free polygon, outlined and not filled.
    EntData* MakePolygon() override {
        // Allocated with plain new and returned as a raw pointer, with no reference kept here, so
        // the caller has to take charge of it.
        auto* polygon = new PolyClass();
        polygon->SetSubType(POLY_FREE);
        polygon->Block().fillPattern = 0;
        polygon->Block().outline = 1;
        return polygon;
    }
    int16_t PatternIndex(const char* name) override { return pattern_FindByName(name); }
    bool PatternName(int16_t index, std::string* name) override {
        return pattern_GetName(index, name, nullptr);
    }
};

// Static storage keeps the address given to entapi_SetMakers valid until the removal clears it.
ProgramEntApiMakers g_makers;

}  // namespace

void program_InstallEntApiMakers() {
    entapi_SetMakers(&g_makers);
}

void program_RemoveEntApiMakers() {
    entapi_SetMakers(nullptr);
}

// EntApiMakers: the one narrow interface through which the importer functions
// (entapi.h) reach the entity kinds that come with later subsystems: texts,
// groups, symbols, polygons, the dimension anchors and the line-pattern table.
//
// The subsystem that owns a kind installs the maker at start-up; tests install
// fakes. Every default answers "not built": a null entity, false, -1. The
// importer functions turn those answers into their status -1, exactly as
// entapi_Unsupported does, so an importer runs unchanged before and after a
// kind lands.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/math/pt3d.h"

class EntData;

// The size of a text entity's text field, terminating zero included.
inline constexpr int ENTAPI_TEXT_FIELD = 255;

class EntApiMakers {
  public:
    virtual ~EntApiMakers() = default;

    // ---- texts (type 5) ----
    // A new text entity at the position (not in any list); null when none can be made.
    virtual EntData* MakeText(const Pt3D& /*position*/) { return nullptr; }
    // The text's 255-byte text field; null for an entity that is not a text.
    virtual char* TextField(EntData& /*text*/) { return nullptr; }
    virtual bool SetTextJustify(EntData& /*text*/, uint8_t /*code*/) { return false; }
    virtual bool GetTextJustify(const EntData& /*text*/, uint8_t* /*code*/) { return false; }
    // The font height, and the font scale read back (TextClass::GetFontScale).
    virtual bool SetTextHeight(EntData& /*text*/, float /*height*/) { return false; }
    virtual bool GetTextFontScale(const EntData& /*text*/, float* /*scale*/) { return false; }
    // The rotation angle in degrees.
    virtual bool SetTextAngle(EntData& /*text*/, float /*degrees*/) { return false; }
    virtual bool GetTextAngle(const EntData& /*text*/, float* /*degrees*/) { return false; }
    // The style byte of the text's font.
    virtual bool SetTextStyle(EntData& /*text*/, uint8_t /*style*/) { return false; }

    // ---- groups (type 22) ----
    // A new group of subtype 1; null when none can be made.
    virtual EntData* MakeGroup() { return nullptr; }

    // ---- symbols (type 21: subtype 1 definition, 2 instance) ----
    virtual EntData* MakeSymbol(uint8_t /*subType*/) { return nullptr; }
    // An instance's rotation (degrees), scale and mirror code (0 none, 1 x, 2 y, 3 z).
    virtual bool SetSymbolPlacement(EntData& /*symbol*/, const Pt3D& /*rotation*/, const Pt3D& /*scale*/,
                                    int16_t /*mirror*/) {
        return false;
    }
    // Whether a definition is in use elsewhere (an instance outside the import, an edit).
    virtual bool SymbolInUse(const EntData& /*definition*/) { return false; }
    // symbol_GetConLayer: the layer of symbol construction geometry; -1 for none.
    virtual int16_t SymbolConstructionLayer() { return -1; }

    // ---- polygons (type 7) ----
    // A new free polygon (subtype 5, its option bytes 0 and 1); null when none can be made.
    virtual EntData* MakePolygon() { return nullptr; }

    // ---- dimensions (type 33) ----
    // The position of the dimension's first piece; false when it has none.
    virtual bool DimensionAnchor(const EntData& /*dimension*/, Pt3D* /*position*/) { return false; }

    // ---- the line-pattern table ----
    // The index of a pattern by name; -1 when unknown.
    virtual int16_t PatternIndex(const char* /*name*/) { return -1; }
    // The name of a pattern index; false when it has none.
    virtual bool PatternName(int16_t /*index*/, std::string* /*name*/) { return false; }
};

// The installed makers (a default instance when none is installed). The
// caller keeps ownership; null restores the default.
EntApiMakers& entapi_Makers();
void entapi_SetMakers(EntApiMakers* makers);

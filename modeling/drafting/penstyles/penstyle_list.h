// The user pen styles: named sets of pen attributes (colour, weight, line
// pattern, pattern scale, arrowheads) that a pen names by a 1-based index
// byte. The list starts with nine built-in styles, whose weights follow the
// document's unit system, and continues with the user's own styles, kept in
// "PenStyles.ini" between runs and carried by documents (pen_style_doc.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/pen.h"

class EntListClass;

inline constexpr int PENSTYLE_NAME_CHARS = 63;
inline constexpr int PENSTYLE_BUILT_IN = 9;

struct PenStyle {
    int16_t builtIn = 0;
    std::string name;  // at most 63 characters
    Color8 color;
    float weight = -0.01f;
    uint8_t pattern = 0;
    float scale = 1.0f;
    uint8_t arrowStart = 0;
    uint8_t arrowEnd = 0;
    float arrowLength = 0;
    float arrowWidth = 0;

    // Every field, the colour included.
    bool Equal(const PenStyle& other) const;
    bool NotEqual(const PenStyle& other) const { return !Equal(other); }
};

class PenStyleList {
  public:
    // The nine built-in styles, weighted for the current document unit.
    PenStyleList();

    // Style `index` (1-based); null for 0 or beyond the list.
    const PenStyle* Get(int index) const;
    PenStyle* Get(int index);
    int TotalCount() const { return static_cast<int>(styles_.size()); }
    // The leading built-in styles and the trailing user styles.
    int BuiltInCount() const;
    int UserCount() const;

    // The first style of that name, ignoring case; 0 for none.
    uint8_t FindByName(const char* text) const;
    // The first style of exactly these attributes; 0 for none.
    uint8_t FindByAttributes(const Color8& color, float weight, uint8_t pattern, float scale) const;

    // A new user style (no arrowheads) at the end.
    bool AddStyle(const char* name, const Color8& color, float weight, uint8_t pattern, float scale);
    // User style k (1-based among the user styles): new name, colour, weight,
    // pattern and scale, the arrowheads kept; false when there is none.
    bool UpdateStyle(int k, const char* name, const Color8& color, float weight, uint8_t pattern,
                     float scale);
    // Removes user style k; the caller re-points the pens that named it and
    // those above it (the pen menu does). False when there is none.
    bool DeleteStyle(int k);
    // Appends a style unless an equal one follows the built-ins; the
    // 0-based position of the style kept.
    int MergeStyle(std::unique_ptr<PenStyle> style);

    // The built-in weights for the current unit system, applied again to the
    // pens of `model` and to the default pen that name a built-in style.
    void ResetBuiltInWeights(EntListClass* model);

    // "PenStyles.ini", section "Styles". A style whose keys do not parse is
    // skipped; the first one of a load is logged with the number skipped.
    void LoadUserStyles(const std::string& path);
    bool SaveUserStyles(const std::string& path) const;

    const std::vector<std::unique_ptr<PenStyle>>& Styles() const { return styles_; }

  private:
    std::vector<std::unique_ptr<PenStyle>> styles_;
};

// The built-in weight of style i (1 to 9) for a unit system, in the pen's
// convention (negative: a drawn width in inches).
float penstyle_BuiltInWeight(int index, bool metric);

// The global list: made with the user styles of "PenStyles.ini" (the
// settings file of the Environ folder), saved back and freed at exit.
void penstyle_Init();
void penstyle_Exit();
PenStyleList* penstyle_List();
// The same from and to a given file (tests).
void penstyle_InitFrom(const std::string& path);
void penstyle_ExitTo(const std::string& path);
// Copies the style's colour, pattern, scale and weight onto the pen and
// names style `index` in it.
void penstyle_ApplyTo(LineFont& pen, const PenStyle& style, int index);
// Style `index` of the global list as a pen (colour, pattern, scale,
// weight); false when there is no such style.
bool penstyle_Lookup(int index, LineFont* out);

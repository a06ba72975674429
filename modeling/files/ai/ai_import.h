// The Illustrator import: the painted paths, compound groups and point texts
// of an Illustrator (or Illustrator-flavoured EPS) file become lines, cubic
// B-splines, polygons, groups and texts of the model, 72 points to one unit,
// on the layers the file's layer blocks name, in the colours converted from
// CMYK or grey.
//
// The reading is a line parser: everything before "%%EndSetup" is skipped;
// after it each line is classified by its operator (its last two characters,
// or the whole line when it has one or two). Lines that match nothing, such as
// PostScript procedures and comments, pass without effect.
//
// The import is all or nothing: the whole file is parsed first, and only a
// file that parsed becomes entities. A damaged file (a path operator with a
// missing or unreadable number, a file that ends inside a path, a bounding box
// without four numbers) is refused with one message and leaves the drawing,
// its layers included, as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/math/pt3d.h"

class EntData;
class FileSpec;

// The Illustrator filter's three options; all on for the generic import.
struct AiImportOptions {
    int16_t groupPieces = 1;        // the pieces of a multi-piece path become one group
    int16_t polygonsFromFills = 1;  // a filled path becomes a polygon
    int16_t joinFilledPieces = 1;   // the pieces of a filled path are joined before they are placed
};

// Bounds of the names and strings taken from a file.
inline constexpr std::size_t AI_LAYER_NAME_CHARS = 80;
inline constexpr std::size_t AI_FONT_NAME_CHARS = 51;
inline constexpr std::size_t AI_TEXT_CHARS = 254;

// One line or cubic piece of a path, in model units.
struct AiPiece {
    bool cubic = false;
    Pt3D points[4];  // a line uses the first two
    Color8 colour;
    std::string layer;
};

// A painted path: its pieces and paint operator (F f S s B b).
struct AiPath {
    std::vector<AiPiece> pieces;
    char paint = 'S';
    Color8 stroke;
    Color8 fill;
    std::string layer;
    int group = -1;  // the innermost open "AI Group" when it was painted, -1 none
};

struct AiText {
    Pt3D position;
    double angle = 0.0;  // degrees
    double height = 12.0 / 72.0;
    std::string font;
    std::string text;
    Color8 colour;
    std::string layer;
};

// An "AI Group" closed (or left open at the end of the file).
struct AiGroupEnd {
    int group = -1;
    std::string layer;
};

using AiItem = std::variant<AiPath, AiText, AiGroupEnd>;

// What a parse found, in the order the entities go to the model.
struct AiParsed {
    std::vector<AiItem> items;
    int groups = 0;  // "AI Group"s opened
    bool damaged = false;
    uint32_t faultText = 0;  // the string id of the reason
    std::string fault;       // the reason in English
    long faultLine = 0;      // 1-based
};

// Parses a whole file's bytes. Never throws; a damaged file answers damaged set.
AiParsed AI_ParseBuffer(const char* data, std::size_t size);

// The entities of a parse (taken: its filled paths are joined in place), in
// model order (groups after their members), their layers created and shown;
// the caller owns them. Pieces that cannot be made are dropped.
std::vector<EntData*> AI_BuildEntities(AiParsed parsed, const AiImportOptions& options);

// Reads the file into the model (options null: all on). 1 when read; 0 for no
// file named, and 0 after one message (naming the file and the
// reason) when the file cannot be read or is damaged, nothing changed.
int16_t AI_ImportFile(const FileSpec* spec, const AiImportOptions* options);

// The token from the cursor up to the next blank (leading blanks skipped);
// the cursor moves past that blank.
std::string AI_NextToken(const char** cursor);
// Moves the cursor past the first ")" that follows a "(" (to the end when none).
void AI_SkipParenthesised(const char** cursor);
// Each of c, m, y plus k, clamped to 1, as 255 - trunc(sum x 255).
Color8 AI_CmykToRgb(double c, double m, double y, double k);
// Neighbouring lines of one direction that meet become one line, in one pass
// in place; answers the new count.
std::size_t AI_JoinPathPieces(std::vector<AiPiece>* pieces);

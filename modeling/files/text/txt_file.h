// Plain text files in both directions.
//
// The export writes one line per entity: a text entity's name when it has one,
// else its text; any other entity's name (its default name when it has none).
// The import lays the comma-separated fields of each line out as a grid of text
// entities, one per field, the rows going downwards from the first line so that
// the last counted line lies at y = 0. Two directive lines set the column
// spacing ("ColumnSpacing,a,b,...") and the text height ("TextHeight,h"); the
// height keeps its value from one import to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"

class FileSpec;

inline constexpr short TXT_FILE_TYPE = 43;
// At most this many fields of a line are read, each cut to TXT_FIELD_CHARS.
inline constexpr int TXT_MAX_FIELDS = 20;
inline constexpr std::size_t TXT_FIELD_CHARS = 79;
// The longest line read, in characters (without its end): room for a line of
// many short fields; a longer line makes the file refused.
inline constexpr std::size_t TXT_LINE_CHARS = 4095;
// A text holds at most this many characters.
inline constexpr std::size_t TXT_TEXT_CHARS = 255;
// The text height at program start, in model units.
inline constexpr double TXT_DEFAULT_HEIGHT = 0.25;

// The height of the texts an import makes; changed only by text height
// directives.
extern double TXT_TextHeight;

// Receives the texts of an import, in the file's order.
class TxtTextSink {
  public:
    virtual ~TxtTextSink() = default;
    // One text at its def point, of the given height. False: it cannot be kept.
    virtual bool AddText(const Pt3D& position, const std::string& text, double height) = 0;
};

enum class TxtReadStatus {
    ok,
    notText,      // empty, or holding a zero byte
    lineTooLong,  // a line longer than TXT_LINE_CHARS
    sinkFailed,   // the sink refused a text
};

struct TxtReadResult {
    TxtReadStatus status = TxtReadStatus::ok;
    int32_t lineTotal = 0;
    int32_t texts = 0;
    // Lines that held more than TXT_MAX_FIELDS fields (the rest were dropped).
    int32_t linesCut = 0;
};

// The lines of the bytes as the reader sees them: ended by CR, LF or CR LF; a
// final read that only meets the end counts as an empty line, as it does when
// a file is read line by line.
std::vector<std::string> TXT_SplitLines(const unsigned char* data, std::size_t size, bool* tooLong);
// The fields of a line: split at "," and line feeds, runs of separators as
// one, at most TXT_MAX_FIELDS, each cut to TXT_FIELD_CHARS. *more tells
// whether the line held more fields.
std::vector<std::string> TXT_LineFields(const std::string& line, bool* more);
// True when the bytes hold at least one byte and no zero byte.
bool TXT_IsTextFile(const unsigned char* data, std::size_t size);

// Lays the bytes out as texts handed to the sink. Nothing is handed out for
// refused bytes (every line is checked first). Changes TXT_TextHeight by the
// directives it reads.
TxtReadResult TXT_ImportBuffer(const unsigned char* data, std::size_t size, TxtTextSink& sink);

// Reads the file into the current model list. Without a merge the texts form
// one undo command of their own; inside a merge they join the merge's command.
// A file that cannot be read is named in a message and leaves the model as it
// was. 1 when the file was read.
int16_t TXT_Import(const FileSpec& spec, int importKind);

// The lines of the export: scope 3 the selected entities, any other scope
// every visible entity, in model order.
std::string TXT_ExportText(int16_t scope);
// Writes the lines beside the target and renames them over it when complete;
// a target that cannot be written is named in a message and left as it was. 1
// when written.
int16_t TXT_Export(const FileSpec& spec, int16_t scope);

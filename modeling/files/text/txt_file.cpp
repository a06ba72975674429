// The text-file import (a grid of texts from comma-separated lines) and export
// (one text or name per line).
#include "modeling/files/text/txt_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/text/txt_texts.h"
#include "platform/filesys/tempbeside.h"

// Turns comma-separated lines into a grid of texts and writes entities back as lines. An import
// checks the bytes, splits them into lines, measures the longest field, then runs the lines in
// order through one GridLayout, which passes each text to a sink. That order matters, because a
// directive line changes the layout only for the lines after it. The height below is shared state:
// directives change it and it outlives the import. The export walks the model list into one string
// before it touches the target.
double TXT_TextHeight = TXT_DEFAULT_HEIGHT;

namespace {

// A field read as a number the way "%lf" reads it (a number at its start);
// false when it holds none or the number is not finite.
bool ReadNumber(const std::string& field, double* value) {
    const char* start = field.c_str();
    char* end = nullptr;
    // strtod sets errno only on a range error, so an old value must be cleared first.
    errno = 0;
    const double v = std::strtod(start, &end);
    // Text after the number is accepted, so "12abc" gives 12. On false, *value is untouched.
    if (end == start || errno == ERANGE || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// The state of one import: the spacing list, the line counts and the running
// x of the data line being laid out.
class GridLayout {
  public:
    GridLayout(int32_t lineTotal, std::size_t longestField, TxtTextSink& sink, TxtReadResult* result)
        : lineTotal_(lineTotal), sink_(sink), result_(result) {
        // The single starting entry serves every column until a ColumnSpacing line: height 0.25
        // and a longest field of 8 characters give 0.25 * 0.75 * 8 = 1.5. It is computed once, so
        // a later TextHeight line does not change it.
        spacing_.push_back(TXT_TextHeight * 0.75 * static_cast<double>(longestField));
    }

    // One read line: a directive or a data line.
    bool ImportLine(const std::string& line) {
        // Directive lines are counted too, so each leaves an empty row in the grid.
        ++currentLine_;
        bool more = false;
        const std::vector<std::string> fields = TXT_LineFields(line, &more);
        // The word is matched in its exact case anywhere in the line, so a data line containing it
        // is also taken as a directive.
        if (line.find("ColumnSpacing") != std::string::npos) {
            ReadColumnSpacing(fields);
            return true;
        }
        // Without a second field the line falls through and is laid out as data.
        if (line.find("TextHeight") != std::string::npos && fields.size() >= 2) {
            ReadTextHeight(fields);
            return true;
        }
        if (more)
            ++result_->linesCut;
        return ImportDataLine(line, fields);
    }

  private:
    void ReadColumnSpacing(const std::vector<std::string>& fields) {
        // The old list goes even when no usable number follows; an empty list then makes each data
        // line a single text. "ColumnSpacing,2,x,3" leaves 2 and 3, the unusable field taking no
        // place.
        spacing_.clear();
        for (std::size_t i = 1; i < fields.size(); ++i) {
            double value = 0;
            if (ReadNumber(fields[i], &value) && value > 0)
                spacing_.push_back(value);
        }
    }

    static void ReadTextHeight(const std::vector<std::string>& fields) {
        double value = 0;
        if (ReadNumber(fields[1], &value) && value > 0)
            TXT_TextHeight = value;
    }

    bool ImportDataLine(const std::string& line, const std::vector<std::string>& fields) {
        // x restarts for each line, while CellPosition accumulates it within the line.
        runningX_ = 0;
        if (spacing_.empty())
            return CreateText(line, CellPosition(0));
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (!CreateText(fields[i], CellPosition(i)))
                return false;
        return true;
    }

    // Moves runningX_ on, so it must be called exactly once per cell, from left to right. The step
    // is added before use: with a spacing of 1.5 the first two cells lie at x = 1.5 and 3.0.
    // Columns past the end of the list repeat its last entry.
    Pt3D CellPosition(std::size_t i) {
        double step = 10.0 * TXT_TextHeight;
        if (!spacing_.empty())
            step = i < spacing_.size() ? spacing_[i] : spacing_.back();
        runningX_ += step;
        // Rows are 1.1 text heights apart, counted up from the last line: of 3 lines at height
        // 0.25, the first lies at y = 2 * 0.275 = 0.55 and the last at 0. The whole offset uses
        // the current height, so a TextHeight line also changes the row pitch below it.
        const double y =
            static_cast<double>(lineTotal_ - currentLine_) * (TXT_TextHeight + 0.1 * TXT_TextHeight);
        return Pt3D(runningX_, y, 0);
    }

    bool CreateText(const std::string& text, const Pt3D& position) {
        // A blank cell makes no text but has already advanced x, so it keeps its column free.
        if (IsBlank(text))
            return true;
        // Only a whole line laid out as one text can reach this cut, since fields are already
        // shorter.
        if (!sink_.AddText(position, text.substr(0, TXT_TEXT_CHARS), static_cast<float>(TXT_TextHeight)))
            return false;
        ++result_->texts;
        return true;
    }

    int32_t lineTotal_;
    int32_t currentLine_ = 0;
    double runningX_ = 0;
    std::vector<double> spacing_;
    TxtTextSink& sink_;
    TxtReadResult* result_;
};

// Appends each text to the model list; without a merge each is recorded in the
// open undo command as made.
class ModelTextSink : public TxtTextSink {
  public:
    explicit ModelTextSink(bool record) : record_(record) {}
    bool AddText(const Pt3D& position, const std::string& text, double height) override {
        auto* entity = new (std::nothrow) TextClass(position);
        if (entity == nullptr)
            return false;
        entity->SetText(text);
        entity->SetHeight(height);
        entity->Update();
        // A refused entity still belongs to this method and is deleted here; recording comes after
        // the append, so only entities in the list are recorded. ModelList must not be null, which
        // TXT_Import checks beforehand.
        if (!ModelList->Append(entity)) {
            delete entity;
            return false;
        }
        if (record_)
            entity->Undo(3, 0);
        return true;
    }

  private:
    bool record_;
};

}  // namespace

std::vector<std::string> TXT_SplitLines(const unsigned char* data, std::size_t size, bool* tooLong) {
    std::vector<std::string> lines;
    *tooLong = false;
    std::size_t pos = 0;
    bool atEnd = false;
    while (!atEnd) {
        std::string line;
        while (pos < size && data[pos] != '\r' && data[pos] != '\n')
            line.push_back(static_cast<char>(data[pos++]));
        // Bytes ending in LF give one more, empty line: "a\n" is two lines, but "a\r" is one. The
        // extra line counts in the total and raises the grid by a row.
        if (pos >= size) {
            atEnd = true;
        } else if (data[pos++] == '\r') {
            // A CR looks at the next byte for an LF; at the end, that look
            // meets the end of the file.
            if (pos >= size)
                atEnd = true;
            else if (data[pos] == '\n')
                ++pos;
        }
        // Splitting goes on after a long line; the caller decides from the flag.
        if (line.size() > TXT_LINE_CHARS)
            *tooLong = true;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> TXT_LineFields(const std::string& line, bool* more) {
    std::vector<std::string> fields;
    *more = false;
    std::size_t pos = 0;
    while (pos < line.size()) {
        // Skipping runs of separators means "a,,b" has two fields, with b in the second column.
        // "a, ,b" has three, and its blank one holds the place.
        const std::size_t start = line.find_first_not_of(",\n", pos);
        if (start == std::string::npos)
            break;
        std::size_t end = line.find_first_of(",\n", start);
        if (end == std::string::npos)
            end = line.size();
        // Tested only once a further field has been found, so trailing commas after the last
        // allowed field do not set *more.
        if (fields.size() == static_cast<std::size_t>(TXT_MAX_FIELDS)) {
            *more = true;
            break;
        }
        fields.push_back(line.substr(start, std::min(end - start, TXT_FIELD_CHARS)));
        pos = end;
    }
    return fields;
}

bool TXT_IsTextFile(const unsigned char* data, std::size_t size) {
    return size > 0 && data != nullptr && std::memchr(data, 0, size) == nullptr;
}

TxtReadResult TXT_ImportBuffer(const unsigned char* data, std::size_t size, TxtTextSink& sink) {
    TxtReadResult result;
    if (!TXT_IsTextFile(data, size)) {
        result.status = TxtReadStatus::notText;
        return result;
    }
    bool tooLong = false;
    std::vector<std::string> lines;
    try {
        lines = TXT_SplitLines(data, size, &tooLong);
    } catch (const std::bad_alloc&) {
        result.status = TxtReadStatus::sinkFailed;
        return result;
    }
    if (tooLong) {
        result.status = TxtReadStatus::lineTooLong;
        return result;
    }
    std::size_t longest = 0;
    for (const std::string& line : lines) {
        bool more = false;
        // Directive lines are measured as well, so the word "ColumnSpacing" alone makes the
        // longest field at least 13 characters.
        for (const std::string& field : TXT_LineFields(line, &more))
            longest = std::max(longest, field.size());
    }
    result.lineTotal = static_cast<int32_t>(lines.size());
    GridLayout layout(result.lineTotal, longest, sink, &result);
    for (const std::string& line : lines) {
        // Stops at the first refusal; texts handed over before it stay with the sink, and
        // result.texts tells how many.
        if (!layout.ImportLine(line)) {
            result.status = TxtReadStatus::sinkFailed;
            break;
        }
    }
    return result;
}

int16_t TXT_Import(const FileSpec& spec, int importKind) {
    const DocServices& services = DOC_Services();
    const std::string path = spec.FullPath();
    const std::string title = DOC_Text(TXT_TEXT_IMPORT_TITLE, "Text Import");
    std::string bytes;
    // Checked before the undo command is opened, so an unreadable file opens none.
    if (!DOC_ReadImportFile(path, &bytes) ||
        !TXT_IsTextFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
        services.messageBox(
            DOC_Text(TXT_TEXT_NOT_TEXT, "The file cannot be read as a text file:") + " " + path, title);
        return 0;
    }
    if (ModelList == nullptr)
        return 0;
    // A merge records every entity it read in its own command.
    const bool merge = importKind == DOC_READ_MERGE;
    if (!merge)
        services.beginUndoCommand(DOC_Text(TXT_TEXT_UNDO_NAME, "Import Text"));
    ModelTextSink sink(!merge);
    const TxtReadResult result =
        TXT_ImportBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), sink);
    // Closed before the status is looked at, so that no return below leaves the command open.
    if (!merge)
        services.endUndoCommand();
    switch (result.status) {
        case TxtReadStatus::ok:
            break;
        case TxtReadStatus::notText:
            services.messageBox(
                DOC_Text(TXT_TEXT_NOT_TEXT, "The file cannot be read as a text file:") + " " + path, title);
            return 0;
        case TxtReadStatus::lineTooLong:
            services.messageBox(
                DOC_Text(TXT_TEXT_LINE_TOO_LONG, "The text file holds a line longer than 4095 characters:") +
                    " " + path,
                title);
            return 0;
        case TxtReadStatus::sinkFailed:
            services.messageBox(
                DOC_Text(TXT_TEXT_NO_MEMORY, "There is not enough memory to read the text file:") + " " +
                    path,
                title);
            return 0;
    }
    if (result.linesCut > 0)
        services.messageBox(
            DOC_Text(TXT_TEXT_FIELDS_CUT,
                     "Only the first 20 fields of each line were read; some lines hold more."),
            title);
    return 1;
}

std::string TXT_ExportText(int16_t scope) {
    std::string out;
    if (ModelList == nullptr)
        return out;
    char name[256];
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().deleteState != ENT_LIVE)
            continue;
        // Scope 3 tests only the selection, not visibility.
        if (scope == 3 ? !entity->Flags().IsSelected() : !entity->IsVisible())
            continue;
        name[0] = '\0';
        const char* line = nullptr;
        auto* text = entity->Type() == ENT_TEXT ? dynamic_cast<TextClass*>(entity) : nullptr;
        // A text entity's own name wins over its text. The cast gives null for other entities,
        // which then take the name branch.
        if (text != nullptr && !entity->HasName())
            line = text->TextData();
        else
            line = entity->GetName(name, static_cast<int>(sizeof name));
        // A null line still ends in a line feed, so each exported entity keeps its own line.
        out += line != nullptr ? line : "";
        out += '\n';
    }
    return out;
}

int16_t TXT_Export(const FileSpec& spec, int16_t scope) {
    const DocServices& services = DOC_Services();
    services.status(DOC_Text(TXT_TEXT_WRITING, "Writing the text file..."));
    // With no entity to export the string is empty, and it is still passed on to be written.
    const std::string lines = TXT_ExportText(scope);
    const bool written = FILE_WriteReplacing(spec.FullPath(), lines);
    services.status(std::string());
    if (!written) {
        services.messageBox(
            DOC_Text(TXT_TEXT_CANNOT_WRITE, "The text file cannot be written:") + " " + spec.FullPath(),
            DOC_Text(TXT_TEXT_EXPORT_TITLE, "Text Export"));
        return 0;
    }
    return 1;
}

// The DXF reader: a tokenizer for ASCII and binary drawings that yields
// groups, and a parser that files them into the database by section.
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/dwg/dxf_codes.h"
#include "platform/dwg/dxf_database.h"
#include "platform/dwg/dxf_text.h"

namespace dwg {
namespace {

constexpr char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";
// The count takes in the string's own terminating zero: 18 letters and spaces, CR, LF, 0x1A and
// the zero make 22 bytes. ReadDxf compares all of them, and the binary groups start at offset 22.
constexpr size_t kBinarySentinelSize = sizeof(kBinarySentinel);  // with its closing 0

// Yields the groups of a drawing one by one; `where` names the current place.
class Tokenizer {
  public:
    virtual ~Tokenizer() = default;
    // False at the end of the data (no error) or on an error (error set).
    virtual bool Next(Group& group) = 0;
    virtual std::string Where() const = 0;
    // Next returns false both at the end and on damage, so this being empty is the only sign of a
    // regular end. Parser::Advance relies on that.
    std::string error;
};

class AsciiTokenizer : public Tokenizer {
  public:
    AsciiTokenizer(const char* data, size_t size) : data_(data), size_(size) {
        // The line end of the whole file is the one its first line uses:
        // CR LF, LF CR, CR or LF. A file that mixes them is read line end by line end.
        for (size_t i = 0; i < size; ++i) {
            if (data[i] == '\r' || data[i] == '\n') {
                first_ = data[i];
                // Two equal characters are not a pair: LF LF is a line end followed by an empty
                // line, while CR LF is one line end. An empty line has to survive, since it may be
                // the empty value of a text group.
                pair_ =
                    i + 1 < size && (data[i + 1] == '\r' || data[i + 1] == '\n') && data[i + 1] != data[i];
                break;
            }
        }
    }

    bool Next(Group& group) override {
        std::string_view codeLine;
        if (!ReadLine(codeLine))
            return false;
        // Kept because reading the value moves line_ on, and a bad code or a missing value is to
        // be reported at the code's line.
        const size_t codeLineNumber = line_;
        const std::string_view code = Trim(codeLine);
        int value = 0;
        const auto [end, status] = std::from_chars(code.data(), code.data() + code.size(), value);
        // from_chars stops quietly at the first character it cannot use, so the end pointer is
        // checked too: "10x" would otherwise pass as 10.
        if (code.empty() || status != std::errc() || end != code.data() + code.size() || value < 0) {
            error =
                "line " + std::to_string(codeLineNumber) + ": bad group code \"" + std::string(code) + "\"";
            return false;
        }
        std::string_view text;
        if (!ReadLine(text)) {
            error = "line " + std::to_string(codeLineNumber) + ": group code " + std::to_string(value) +
                    " has no value";
            return false;
        }
        // The parser hands in the same Group each time, perhaps with its text moved out, so every
        // field is set afresh here.
        group = Group{value, {}, 0.0};
        const GroupKind kind = KindOf(value);
        if (kind == GroupKind::Text || kind == GroupKind::Binary) {
            // Text keeps its leading and trailing blanks; only codes and numbers are trimmed.
            group.text = std::string(text);
            return true;
        }
        const std::string_view number = Trim(text);
        const char* last = number.data() + number.size();
        std::from_chars_result parsed{};
        if (kind == GroupKind::Real) {
            parsed = std::from_chars(number.data(), last, group.number);
        } else {
            // All integer kinds, Bool among them, are parsed as 64 bits and kept as a double,
            // which is exact up to 2^53. A value such as "1.0" under an integer code stops at the
            // point and is refused.
            int64_t integer = 0;
            parsed = std::from_chars(number.data(), last, integer);
            group.number = static_cast<double>(integer);
        }
        if (number.empty() || parsed.ec != std::errc() || parsed.ptr != last) {
            error = "line " + std::to_string(line_) + ": bad number \"" + std::string(number) + "\"";
            return false;
        }
        return true;
    }

    // After a successful Next this is the line of the value, one below its group code.
    std::string Where() const override { return "line " + std::to_string(line_); }

  private:
    static std::string_view Trim(std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        return text;
    }

    // Sets `text` to a view into the data without its line end. A last line without a line end
    // still counts, but a line end that closes the data does not start another, empty line.
    bool ReadLine(std::string_view& text) {
        if (pos_ >= size_)
            return false;
        size_t end = pos_;
        while (end < size_ && data_[end] != '\r' && data_[end] != '\n')
            ++end;
        text = std::string_view(data_ + pos_, end - pos_);
        ++line_;
        pos_ = end;
        if (pos_ < size_) {
            const char ending = data_[pos_++];
            // The second character of a two-character line end belongs to this line end.
            if (pair_ && ending == first_ && pos_ < size_ && (data_[pos_] == '\r' || data_[pos_] == '\n') &&
                data_[pos_] != ending)
                ++pos_;
        }
        return true;
    }

    const char* data_;
    size_t size_;
    size_t pos_ = 0;
    size_t line_ = 0;
    char first_ = '\n';
    bool pair_ = false;
};

class BinaryTokenizer : public Tokenizer {
  public:
    // A drawing that opens with the bytes 00 00 'S' has two-byte codes, one that opens with 00 'S'
    // has one-byte codes. The length test matters because this is constructed for ASCII drawings
    // as well, which may be shorter than the sentinel.
    BinaryTokenizer(const char* data, size_t size) : data_(data), size_(size), pos_(kBinarySentinelSize) {
        // Drawings before R13 write one-byte group codes (255 escapes a
        // two-byte one); from R13 on every code takes two bytes. The first
        // group is 0 "SECTION", so its second byte tells them apart.
        wideCodes_ = pos_ + 1 < size_ && data_[pos_ + 1] == 0;
    }

    bool Next(Group& group) override {
        if (pos_ >= size_)
            return false;
        // Remembered so that Fail and Where name the start of the group, however far pos_ has
        // moved into it.
        start_ = pos_;
        int code = 0;
        // In a narrow drawing the bytes FF 2F 04 give the code 0x042F, which is 1071; the FF is
        // skipped first. In a wide drawing there is no escape byte to skip.
        if (wideCodes_ || static_cast<unsigned char>(data_[pos_]) == 255) {
            if (!wideCodes_)
                ++pos_;
            uint16_t wide = 0;
            if (!Take(&wide, 2))
                return Fail("group code cut off");
            code = wide;
        } else {
            // Without the cast a code of 128 or more would come out negative where char is signed.
            code = static_cast<unsigned char>(data_[pos_++]);
        }
        group = Group{code, {}, 0.0};
        switch (KindOf(code)) {
            case GroupKind::Text: {
                const void* zero = pos_ < size_ ? std::memchr(data_ + pos_, 0, size_ - pos_) : nullptr;
                if (zero == nullptr)
                    return Fail("group code " + std::to_string(code) + " has no value");
                // The text ends before the zero byte and the next group begins after it; a zero
                // right at pos_ gives an empty text.
                const size_t end = static_cast<size_t>(static_cast<const char*>(zero) - data_);
                group.text.assign(data_ + pos_, end - pos_);
                pos_ = end + 1;
                return true;
            }
            case GroupKind::Binary: {
                // One length byte, then that many raw bytes, turned into hex digits: 02 1F A0
                // becomes "1FA0". The ASCII tokenizer also delivers this kind as text, so the
                // parser need not know which one it reads from.
                unsigned char length = 0;
                if (!Take(&length, 1) || pos_ + length > size_)
                    return Fail("group code " + std::to_string(code) + " has no value");
                static const char kHex[] = "0123456789ABCDEF";
                for (size_t i = 0; i < length; ++i) {
                    const auto byte = static_cast<unsigned char>(data_[pos_ + i]);
                    group.text += kHex[byte >> 4];
                    group.text += kHex[byte & 15];
                }
                pos_ += length;
                return true;
            }
            case GroupKind::Real: {
                double value = 0;
                if (!Take(&value, 8))
                    return Fail("group code " + std::to_string(code) + " has no value");
                group.number = value;
                return true;
            }
            case GroupKind::Int16: {
                int16_t value = 0;
                if (!Take(&value, 2))
                    return Fail("group code " + std::to_string(code) + " has no value");
                group.number = value;
                return true;
            }
            case GroupKind::Int32: {
                int32_t value = 0;
                if (!Take(&value, 4))
                    return Fail("group code " + std::to_string(code) + " has no value");
                group.number = value;
                return true;
            }
            case GroupKind::Int64: {
                int64_t value = 0;
                if (!Take(&value, 8))
                    return Fail("group code " + std::to_string(code) + " has no value");
                // Integers beyond 2^53 are rounded here, as they are in the ASCII tokenizer.
                group.number = static_cast<double>(value);
                return true;
            }
            case GroupKind::Bool: {
                unsigned char value = 0;
                if (!Take(&value, 1))
                    return Fail("group code " + std::to_string(code) + " has no value");
                group.number = value;
                return true;
            }
        }
        return Fail("bad group code");
    }

    std::string Where() const override { return "offset " + std::to_string(start_); }

  private:
    // The drawing is little-endian, as is every machine this runs on.
    bool Take(void* out, size_t bytes) {
        // When too few bytes are left, neither pos_ nor the output changes. The copy goes through
        // memcpy because values follow text of any length and so need not be aligned.
        if (pos_ + bytes > size_)
            return false;
        std::memcpy(out, data_ + pos_, bytes);
        pos_ += bytes;
        return true;
    }

    bool Fail(const std::string& what) {
        error = Where() + ": " + what;
        return false;
    }

    const char* data_;
    size_t size_;
    size_t pos_;
    size_t start_ = 0;
    bool wideCodes_ = true;
};

// Files the groups into the database section by section.
class Parser {
  public:
    Parser(Tokenizer& tokens, Database& database, Diagnostics& diagnostics)
        : tokens_(tokens), db_(database), diag_(diagnostics) {}

    // The parser looks one group ahead: current_ is the group not yet dealt with. Every reading
    // method starts on its first group and leaves current_ on the first one it did not take, which
    // the caller then checks. Each section must end on ENDSEC, which is stepped over before the
    // next round.
    bool Run() {
        if (!Advance() || !IsMarker("SECTION")) {
            // A tokenizer error has already been stored in diag_.error by Advance; it is replaced
            // here by the fuller message.
            if (tokens_.error.empty())
                diag_.error = "not a DXF drawing";
            else
                diag_.error = "not a DXF drawing (" + tokens_.error + ")";
            return false;
        }
        while (ok_ && !atEnd_) {
            // Reading stops at the marker, so whatever follows it is not looked at.
            if (IsMarker("EOF"))
                return true;
            if (!IsMarker("SECTION"))
                return Fail(tokens_.Where() + ": expected SECTION, found \"" + current_.text + "\"");
            // Taken before the section is read, so that a missing ENDSEC is reported with the
            // place where the section began and not with the end of the data.
            const std::string sectionWhere = tokens_.Where();
            if (!Advance() || current_.code != 2)
                return Fail(tokens_.Where() + ": section without a name");
            const std::string section = current_.text;
            if (!Advance())
                return Fail("section " + section + " (" + sectionWhere + ") has no ENDSEC");
            if (section == "HEADER")
                ReadHeader();
            else if (section == "TABLES")
                ReadTables();
            else if (section == "BLOCKS")
                ReadBlocks();
            else if (section == "ENTITIES")
                ReadRecords(db_.entities, "ENDSEC");
            else
                SkipTo("ENDSEC");
            if (!ok_)
                return false;
            if (!IsMarker("ENDSEC"))
                return Fail("section " + section + " (" + sectionWhere + ") has no ENDSEC");
            // The result may be ignored: at a regular end the loop stops with ok_ still true, and
            // on a damaged group Fail has cleared it.
            Advance();
        }
        // The last section closed; a missing EOF marker loses nothing.
        return ok_;
    }

  private:
    // Comments (group 999) may stand anywhere and carry nothing for the reader.
    bool Advance() {
        bool more = tokens_.Next(current_);
        while (more && current_.code == 999)
            more = tokens_.Next(current_);
        if (more) {
            // Only groups read after $ACADVER are converted, since utf8_ is false until then.
            // Characters without a counterpart are counted for the note that ReadDxf writes.
            if (utf8_ && !current_.text.empty() && KindOf(current_.code) == GroupKind::Text)
                current_.text = Utf8ToCp1252(current_.text, diag_.unmappableCharacters);
            return true;
        }
        // Set for the regular end and for an error alike. current_ then no longer holds a valid
        // group, which is why IsMarker tests this flag first.
        atEnd_ = true;
        if (!tokens_.error.empty())
            Fail(tokens_.error);
        return false;
    }

    bool IsMarker(const char* name) const { return !atEnd_ && current_.code == 0 && current_.text == name; }

    bool Fail(const std::string& message) {
        // The first message wins. Callers further up often fail again with a more general one,
        // such as a missing ENDSEC after a bad number, and that must not hide the cause.
        if (ok_)
            diag_.error = message;
        ok_ = false;
        return false;
    }

    // Reads records (a 0 group and the groups after it) until the marker.
    void ReadRecords(std::vector<Record>& out, const char* stop) {
        // ENDSEC stops the loop too, so that a table without ENDTAB or a block without ENDBLK does
        // not swallow the sections after it. The caller has to check which marker it stands on.
        while (ok_ && !atEnd_ && !IsMarker(stop) && !IsMarker("ENDSEC")) {
            // Can only happen at the first group, because ReadRecord stops at a 0 group or at the
            // end of the data.
            if (current_.code != 0) {
                Fail(tokens_.Where() + ": group " + std::to_string(current_.code) + " outside a record");
                return;
            }
            out.push_back(ReadRecord());
        }
    }

    // Expects current_ to be the 0 group that names the record and leaves it on the next 0 group.
    // If the data breaks off, the part read so far is returned, so callers test ok_ or the marker
    // afterwards.
    Record ReadRecord() {
        Record record{current_.text, {}};
        while (Advance() && current_.code != 0)
            record.groups.push_back(std::move(current_));
        return record;
    }

    void SkipTo(const char* marker) {
        // The marker is tested before advancing, so a section with nothing in it does not run on
        // into the next one.
        while (!IsMarker(marker) && Advance()) {
        }
    }

    void ReadHeader() {
        while (ok_ && !atEnd_ && !IsMarker("ENDSEC")) {
            if (current_.code != 9) {
                Advance();
                continue;
            }
            HeaderVariable variable{current_.text, {}};
            // A variable owns all groups up to the next name (9) or the next 0 group, so a point
            // keeps its three coordinates together.
            while (Advance() && current_.code != 9 && current_.code != 0)
                variable.groups.push_back(current_);
            // Must come before the move below, which empties the variable. It also switches on the
            // text conversion in time for the variables after $ACADVER.
            TakeHeaderValue(variable);
            db_.header.push_back(std::move(variable));
        }
    }

    void TakeHeaderValue(const HeaderVariable& variable) {
        // Wrapped in a Record without a name only to use its lookups by group code.
        const Record values{{}, variable.groups};
        if (variable.name == "$ACADVER") {
            // Versions of six characters compare as text in their numeric order: "AC1015" sorts
            // before "AC1021" and stays unconverted, "AC1032" sorts after it and is converted.
            db_.acadVersion = values.Text(1);
            // From AutoCAD 2007 (AC1021) on, text is UTF-8.
            utf8_ = db_.acadVersion.size() == 6 && db_.acadVersion.compare(0, 2, "AC") == 0 &&
                    db_.acadVersion.compare("AC1021") >= 0;
        } else if (variable.name == "$DWGCODEPAGE") {
            db_.codePage = values.Text(3);
        } else if (variable.name == "$INSUNITS") {
            db_.insUnits = static_cast<int>(values.Int(70));
        } else if (variable.name == "$EXTMIN" || variable.name == "$EXTMAX") {
            double* point = variable.name == "$EXTMIN" ? db_.extMin : db_.extMax;
            for (int axis = 0; axis < 3; ++axis)
                point[axis] = values.Real(10 + 10 * axis);
        }
    }

    void ReadTables() {
        while (ok_ && !atEnd_ && IsMarker("TABLE")) {
            Record head = ReadRecord();
            // Braces evaluate their members from left to right, so the name is read out before
            // `head` is moved. Parentheses would not promise that order.
            Table table{head.Text(2), std::move(head), {}};
            ReadRecords(table.records, "ENDTAB");
            if (!ok_)
                return;
            if (!IsMarker("ENDTAB")) {
                Fail(tokens_.Where() + ": table " + table.name + " has no ENDTAB");
                return;
            }
            db_.tables.push_back(std::move(table));
            // Steps over ENDTAB alone. ENDBLK, in contrast, is read as a record of its own in
            // ReadBlocks, with the groups that follow it.
            Advance();
        }
        // At the end of the data nothing is reported here; Run then finds no ENDSEC and names the
        // section.
        if (ok_ && !atEnd_ && !IsMarker("ENDSEC"))
            Fail(tokens_.Where() + ": expected TABLE, found \"" + current_.text + "\"");
    }

    void ReadBlocks() {
        while (ok_ && !atEnd_ && IsMarker("BLOCK")) {
            Block block;
            block.head = ReadRecord();
            ReadRecords(block.entities, "ENDBLK");
            if (!ok_)
                return;
            if (!IsMarker("ENDBLK")) {
                Fail(tokens_.Where() + ": block " + block.Name() + " has no ENDBLK");
                return;
            }
            block.end = ReadRecord();
            db_.blocks.push_back(std::move(block));
        }
        if (ok_ && !atEnd_ && !IsMarker("ENDSEC"))
            Fail(tokens_.Where() + ": expected BLOCK, found \"" + current_.text + "\"");
    }

    Tokenizer& tokens_;
    Database& db_;
    Diagnostics& diag_;
    Group current_;
    bool ok_ = true;
    bool atEnd_ = false;
    bool utf8_ = false;
};

}  // namespace

bool LooksLikeDwg(const char* data, size_t size) {
    return size >= 4 && std::memcmp(data, "AC10", 4) == 0;
}

// Fills `database` only on success: everything is read into a local one and moved over at the end,
// so after a failure the caller still has the former contents. `diagnostics` is reset in either
// case.
bool ReadDxf(const char* data, size_t size, Database& database, Diagnostics& diagnostics) {
    diagnostics = Diagnostics{};
    if (data == nullptr || size == 0) {
        diagnostics.error = "not a DXF drawing (the file is empty)";
        return false;
    }
    // Tested before any tokenizer runs, so that such a file gets its own message and not one about
    // a bad group code.
    if (LooksLikeDwg(data, size)) {
        diagnostics.error = "a DWG drawing, not a DXF drawing";
        return false;
    }
    Database read;
    const bool binary =
        size >= kBinarySentinelSize && std::memcmp(data, kBinarySentinel, kBinarySentinelSize) == 0;
    // Both tokenizers are set up but only the chosen one is read. They keep pointers into `data`
    // and copy nothing of it, so it must stay in place until this returns.
    AsciiTokenizer ascii(data, size);
    BinaryTokenizer binaryTokens(data, size);
    Tokenizer& tokens = binary ? static_cast<Tokenizer&>(binaryTokens) : ascii;
    if (!Parser(tokens, read, diagnostics).Run()) {
        if (diagnostics.error.empty())
            diagnostics.error = "the drawing is damaged";
        return false;
    }
    if (diagnostics.unmappableCharacters > 0)
        diagnostics.notes.push_back(
            std::to_string(diagnostics.unmappableCharacters) +
            " characters of the drawing's text have no Windows-1252 form and read as \"?\"");
    database = std::move(read);
    return true;
}

bool ReadDxfFile(const std::string& path, Database& database, Diagnostics& diagnostics) {
    // Binary mode keeps the bytes as they are. Text mode on Windows would turn CR LF into LF and
    // could take the sentinel's 0x1A for the end of the file.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        diagnostics = Diagnostics{};
        diagnostics.error = "the file cannot be opened";
        return false;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ReadDxf(bytes.data(), bytes.size(), database, diagnostics);
}

}  // namespace dwg

// The DXF writer: header, classes, tables, blocks, entities and objects in
// the order every reader expects, with the handles and owners of R13 and
// later planned before the first line is written (the header's $HANDSEED
// names the first free handle).
#include "platform/dwg/dxf_writer.h"

#include <charconv>
#include <cstdint>

#include "platform/dwg/dxf_codes.h"
#include "platform/dwg/dxf_text.h"

namespace dwg {
namespace {

constexpr char kEol[] = "\r\n";
// $HANDSEED is written with this many digits, leading zeros included.
constexpr size_t kSeedDigits = 16;

// The handles of the drawing's fixed objects, and where entities start.
struct HandlePlan {
    // Starts at 1 because 0 is written where an object has no owner, as for the tables and the
    // root dictionary.
    uint64_t next = 1;
    uint64_t Take() { return next++; }

    uint64_t vportTable = 0, ltypeTable = 0, layerTable = 0, styleTable = 0, viewTable = 0, ucsTable = 0,
             appidTable = 0, dimstyleTable = 0, blockRecordTable = 0;
    uint64_t activeVport = 0, byBlock = 0, byLayer = 0, continuous = 0, layer0 = 0, standardStyle = 0,
             acadApp = 0, standardDimstyle = 0;
    uint64_t modelRecord = 0, paperRecord = 0, modelBlock = 0, modelEnd = 0, paperBlock = 0, paperEnd = 0;
    uint64_t rootDictionary = 0, groupDictionary = 0, layoutDictionary = 0, modelLayout = 0, paperLayout = 0;
    uint64_t firstLinetype = 0, firstLayer = 0, firstStyle = 0, firstApp = 0;
    uint64_t firstBlockRecord = 0, firstBlock = 0;  // a BLOCK and its ENDBLK take two
    uint64_t firstDimStyle = 0;
    uint64_t firstEntity = 0;

    // The order of the calls fixes the numbers: the tables take 1 to 9, the fixed records 10 to 25
    // and, with layouts, the three layout objects 26 to 28. The drawing's own lists follow from
    // 29, or from 26 without layouts. Each range must be as long as the list written from it, or
    // two objects would share a handle.
    HandlePlan(const Drawing& d, bool layouts) {
        for (uint64_t* table : {&vportTable, &ltypeTable, &layerTable, &styleTable, &viewTable, &ucsTable,
                                &appidTable, &dimstyleTable, &blockRecordTable})
            *table = Take();
        for (uint64_t* record : {&activeVport, &byBlock, &byLayer, &continuous, &layer0, &standardStyle,
                                 &acadApp, &standardDimstyle, &modelRecord, &paperRecord, &modelBlock,
                                 &modelEnd, &paperBlock, &paperEnd, &rootDictionary, &groupDictionary})
            *record = Take();
        // Without layouts these three handles stay 0, and BlockRecord then leaves the layout group
        // out.
        if (layouts) {
            layoutDictionary = Take();
            modelLayout = Take();
            paperLayout = Take();
        }
        firstLinetype = Reserve(d.linetypes.size());
        firstLayer = Reserve(d.layers.size());
        firstStyle = Reserve(d.textStyles.size());
        firstApp = Reserve(d.appIds.size());
        firstDimStyle = Reserve(d.dimStyles.size());
        firstBlockRecord = Reserve(d.blocks.size());
        firstBlock = Reserve(2 * d.blocks.size());
        firstEntity = Reserve(d.entities.size());
        // The first handles are not kept: Blocks() counts on from the end of the model space's
        // range and arrives at the same numbers. The reservation moves `next` past the members, so
        // that streamed entities start behind them.
        for (const OutBlock& block : d.blocks)
            Reserve(block.entities.size());
    }

    // A count of 0 returns `next` unchanged, so an empty range starts at the same number as the
    // one after it; nothing is written from the empty one.
    uint64_t Reserve(size_t count) {
        const uint64_t first = next;
        next += count;
        return first;
    }
};

// Writes one drawing from top to bottom, appending each group to out_. The one place it goes back
// to is the value of $HANDSEED, which is not known until the entities are written. Every method
// that writes an object takes its handle from plan_ or from a counter that starts at a planned
// number, so objects can refer to others that come later in the text.
class Writer {
  public:
    Writer(const Drawing& drawing, DxfVersion version, std::string& out,
           const std::function<void(RecordSink&)>& more)
        : more_(more),
          d_(drawing),
          v_(version),
          out_(out),
          handles_(version >= DxfVersion::AC1012),
          layouts_(version >= DxfVersion::AC1015),
          plan_(drawing, layouts_) {}

    // Header() has to run before Entities(), which fills in the seed the header left room for.
    // AC1009 gets neither CLASSES nor OBJECTS.
    void Run() {
        if (!d_.comment.empty())
            Text(999, d_.comment);
        Header();
        if (handles_) {
            Section("CLASSES");
            EndSection();
        }
        Tables();
        Blocks();
        Entities();
        if (handles_)
            Objects();
        Text(0, "EOF");
    }

  private:
    // ---- groups ----
    void Code(int code) {
        char buffer[8];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, code).ptr;
        // Codes are padded on the left to three places: 0 becomes "  0" and 70 becomes " 70",
        // while a four-digit code stays as it is.
        for (auto width = end - buffer; width < 3; ++width)
            out_ += ' ';
        out_.append(buffer, end);
        out_ += kEol;
    }
    void Text(int code, const std::string& text) {
        Code(code);
        // ASCII bytes are the same in both encodings, so the conversion is left to text that needs
        // it.
        if (v_ >= DxfVersion::AC1021 && !IsAscii(text))
            out_ += Cp1252ToUtf8(text);
        else
            out_ += text;
        out_ += kEol;
    }
    void Real(int code, double value) {
        Code(code);
        AppendReal(out_, value);
        out_ += kEol;
    }
    void Int(int code, int64_t value) {
        Code(code);
        char buffer[24];
        out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        out_ += kEol;
    }
    // The three coordinates go out under code, code + 10 and code + 20, so 10 gives groups 10, 20
    // and 30, the same spacing AddPoint uses. Points with two coordinates are written with two
    // Real calls instead.
    void Point(int code, const double p[3]) {
        Real(code, p[0]);
        Real(code + 10, p[1]);
        Real(code + 20, p[2]);
    }
    void Handle(int code, uint64_t handle) {
        Code(code);
        char buffer[20];
        // Base 16 without a prefix: 26 is written as 1A. A 64-bit value needs at most 16 digits,
        // so the buffer is large enough.
        char* const end = std::to_chars(buffer, buffer + sizeof buffer, handle, 16).ptr;
        // Handles are written in upper case, as AutoCAD writes them.
        for (char* c = buffer; c != end; ++c)
            if (*c >= 'a' && *c <= 'f')
                *c = static_cast<char>(*c - 'a' + 'A');
        out_.append(buffer, end);
        out_ += kEol;
    }
    void Marker(const char* subclass) {
        if (handles_)
            Text(100, subclass);
    }
    // The code, not the content, decides which field of the group is written: `number` for reals,
    // `text` for text and binary data. The remaining kinds are integers held as a double, so 7.0
    // is written as 7 and a fraction would be cut off.
    void Put(const Group& group) {
        switch (KindOf(group.code)) {
            case GroupKind::Real:
                Real(group.code, group.number);
                return;
            case GroupKind::Text:
            case GroupKind::Binary:
                Text(group.code, group.text);
                return;
            default:
                Int(group.code, static_cast<int64_t>(group.number));
        }
    }
    // Whether the version knows the group.
    bool Knows(int code) const {
        // Entity() asks this for each group of a record and drops the code together with its
        // value. Groups that other methods write are guarded where they are written, and dimension
        // style values go to Put without this test.
        if (code == 100 || code == 330 || code == 5)
            return handles_;
        if (code == 370)
            return v_ >= DxfVersion::AC1015;
        if (code >= 420 && code <= 429)
            return v_ >= DxfVersion::AC1018;
        return true;
    }
    static bool IsAscii(const std::string& text) {
        for (const char c : text)
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        return true;
    }

    void Section(const char* name) {
        Text(0, "SECTION");
        Text(2, name);
    }
    void EndSection() { Text(0, "ENDSEC"); }

    // ---- header ----
    void Header() {
        Section("HEADER");
        Variable("$ACADVER");
        Text(1, AcadVersionName(v_));
        if (v_ >= DxfVersion::AC1012) {
            Variable("$ACADMAINTVER");
            Int(70, 6);
        }
        // Before AC1021 the text goes out as Windows-1252 bytes, and a reader needs this name to
        // decode them.
        Variable("$DWGCODEPAGE");
        Text(3, "ANSI_1252");
        Variable("$INSBASE");
        const double origin[3] = {0, 0, 0};
        Point(10, origin);
        Variable("$LTSCALE");
        Real(40, d_.linetypeScale);
        if (v_ >= DxfVersion::AC1014) {
            Variable("$MEASUREMENT");
            Int(70, 0);
        }
        if (v_ >= DxfVersion::AC1015) {
            Variable("$INSUNITS");
            Int(70, d_.insUnits);
        }
        if (handles_) {
            // Entities made while they are written take handles from the
            // plan's end on: the seed is filled in once they are counted.
            Variable("$HANDSEED");
            // Handle() is not used here because the value is still unknown; the code line goes out
            // first so that the position noted next is that of the first digit.
            Code(5);
            // An offset rather than a pointer, since out_ may move its storage as it grows. It
            // also counts whatever the caller's string held before.
            seedAt_ = out_.size();
            out_.append(kSeedDigits, '0');
            out_ += kEol;
        }
        EndSection();
    }

    // Overwrites the zeros from the right, so the text keeps its length and nothing after it
    // moves: 29 is 1D, two digits, which land in the last two of the sixteen places. Where
    // Header() wrote no $HANDSEED, seedAt_ is still npos and there is nothing to fill.
    void FillSeed(uint64_t seed) {
        if (seedAt_ == std::string::npos)
            return;
        char buffer[20];
        char* const end = std::to_chars(buffer, buffer + sizeof buffer, seed, 16).ptr;
        const size_t length = static_cast<size_t>(end - buffer);
        for (size_t i = 0; i < length; ++i) {
            char c = buffer[i];
            if (c >= 'a' && c <= 'f')
                c = static_cast<char>(c - 'a' + 'A');
            out_[seedAt_ + kSeedDigits - length + i] = c;
        }
    }
    void Variable(const char* name) { Text(9, name); }

    // ---- tables ----
    // A table's head; its records follow, then EndTable.
    void Table(const char* name, uint64_t handle, size_t count) {
        Text(0, "TABLE");
        Text(2, name);
        if (handles_) {
            Handle(5, handle);
            Handle(330, 0);
            Text(100, "AcDbSymbolTable");
        }
        // The count is written before the records, so the caller has to add the built-in ones to
        // the drawing's own: LTYPE passes 3 plus the size of its list.
        Int(70, static_cast<int64_t>(count));
    }
    void EndTable() { Text(0, "ENDTAB"); }
    // A record's head up to its name.
    void Record(const char* type, const char* subclass, uint64_t handle, uint64_t table,
                const std::string& name, int handleCode = 5) {
        Text(0, type);
        if (handles_) {
            // DIMSTYLE records pass 105 as handleCode; the other tables keep the default 5.
            Handle(handleCode, handle);
            Handle(330, table);
            Text(100, "AcDbSymbolTableRecord");
            Text(100, subclass);
        }
        Text(2, name);
    }

    // Each table puts its built-in records first and then the drawing's, whose handles are the
    // first planned one plus the index. The loops must therefore run over the same lists the plan
    // reserved for.
    void Tables() {
        Section("TABLES");

        Table("VPORT", plan_.vportTable, 1);
        Record("VPORT", "AcDbViewportTableRecord", plan_.activeVport, plan_.vportTable, "*ACTIVE");
        Int(70, 0);
        const double zero[3] = {0, 0, 0};
        // The one viewport spans the screen from (0, 0) to (1, 1) and looks along the Z axis at
        // the origin.
        Real(10, 0);
        Real(20, 0);
        Real(11, 1);
        Real(21, 1);
        Real(12, 0);
        Real(22, 0);
        Real(40, 10);
        Real(41, 1);
        const double up[3] = {0, 0, 1};
        Point(16, up);
        Point(17, zero);
        EndTable();

        Table("LTYPE", plan_.ltypeTable, 3 + d_.linetypes.size());
        // Built-in names are in upper case for AC1009 and in mixed case from R13 on. Layer() picks
        // the same spelling of the continuous line type for a layer that names none, so the
        // reference matches the record written here.
        Linetype(plan_.byBlock, handles_ ? "ByBlock" : "BYBLOCK", "", {}, 0);
        Linetype(plan_.byLayer, handles_ ? "ByLayer" : "BYLAYER", "", {}, 0);
        Linetype(plan_.continuous, handles_ ? "Continuous" : "CONTINUOUS", "Solid line", {}, 0);
        for (size_t i = 0; i < d_.linetypes.size(); ++i) {
            const OutLinetype& type = d_.linetypes[i];
            Linetype(plan_.firstLinetype + i, type.name, type.description, type.dashes, type.length);
        }
        EndTable();

        Table("LAYER", plan_.layerTable, 1 + d_.layers.size());
        // The drawing is const, so a copy takes the fixed name; the colour, line type and on state
        // the caller set for layer 0 are kept.
        OutLayer layer0 = d_.layer0;
        layer0.name = "0";
        Layer(plan_.layer0, layer0);
        for (size_t i = 0; i < d_.layers.size(); ++i)
            Layer(plan_.firstLayer + i, d_.layers[i]);
        EndTable();

        Table("STYLE", plan_.styleTable, 1 + d_.textStyles.size());
        // Just the name and the font are given; the height, width factor and other values are the
        // defaults of OutTextStyle.
        Style(plan_.standardStyle, OutTextStyle{handles_ ? "Standard" : "STANDARD", "txt"});
        for (size_t i = 0; i < d_.textStyles.size(); ++i)
            Style(plan_.firstStyle + i, d_.textStyles[i]);
        EndTable();

        Table("VIEW", plan_.viewTable, 0);
        EndTable();
        Table("UCS", plan_.ucsTable, 0);
        EndTable();

        Table("APPID", plan_.appidTable, 1 + d_.appIds.size());
        Record("APPID", "AcDbRegAppTableRecord", plan_.acadApp, plan_.appidTable, "ACAD");
        Int(70, 0);
        for (size_t i = 0; i < d_.appIds.size(); ++i) {
            Record("APPID", "AcDbRegAppTableRecord", plan_.firstApp + i, plan_.appidTable, d_.appIds[i]);
            Int(70, 0);
        }
        EndTable();

        Table("DIMSTYLE", plan_.dimstyleTable, 1 + d_.dimStyles.size());
        // This second marker still belongs to the table's head and so comes before the first
        // record.
        if (handles_)
            Text(100, "AcDbDimStyleTable");
        Record("DIMSTYLE", "AcDbDimStyleTableRecord", plan_.standardDimstyle, plan_.dimstyleTable,
               handles_ ? "Standard" : "STANDARD", 105);
        Int(70, 0);
        for (size_t i = 0; i < d_.dimStyles.size(); ++i) {
            Record("DIMSTYLE", "AcDbDimStyleTableRecord", plan_.firstDimStyle + i, plan_.dimstyleTable,
                   d_.dimStyles[i].name, 105);
            Int(70, 0);
            for (const Group& value : d_.dimStyles[i].values)
                Put(value);
        }
        EndTable();

        // AC1009 has no block records, so its blocks appear in the BLOCKS section alone. The
        // drawing's own blocks pass 0 as layout, since a layout belongs to model or paper space.
        if (handles_) {
            Table("BLOCK_RECORD", plan_.blockRecordTable, 2 + d_.blocks.size());
            BlockRecord(plan_.modelRecord, "*Model_Space", plan_.modelLayout);
            BlockRecord(plan_.paperRecord, "*Paper_Space", plan_.paperLayout);
            for (size_t i = 0; i < d_.blocks.size(); ++i)
                BlockRecord(plan_.firstBlockRecord + i, d_.blocks[i].name, 0);
            EndTable();
        }
        EndSection();
    }

    // Group 73 announces how many dashes follow and must equal the number of 49 groups. An empty
    // list, as the three built-in types pass, gives 0 and no dash groups. Group 74 goes with each
    // dash from R13 on.
    void Linetype(uint64_t handle, const std::string& name, const std::string& description,
                  const std::vector<double>& dashes, double length) {
        Record("LTYPE", "AcDbLinetypeTableRecord", handle, plan_.ltypeTable, name);
        Int(70, 0);
        Text(3, description);
        Int(72, 65);
        Int(73, static_cast<int64_t>(dashes.size()));
        Real(40, length);
        for (const double dash : dashes) {
            Real(49, dash);
            if (handles_)
                Int(74, 0);
        }
    }

    void Layer(uint64_t handle, const OutLayer& layer) {
        Record("LAYER", "AcDbLayerTableRecord", handle, plan_.layerTable, layer.name);
        Int(70, 0);
        // The sign carries the on state: colour 7 is written as -7 when the layer is off. The
        // colour has to be above 0 for this, because 0 has no negative.
        Int(62, layer.on ? layer.color : -layer.color);
        Text(6, layer.linetype.empty() ? (handles_ ? "Continuous" : "CONTINUOUS") : layer.linetype);
        if (v_ >= DxfVersion::AC1015) {
            Int(370, -3);
            Handle(390, 0);
        }
    }

    void Style(uint64_t handle, const OutTextStyle& style) {
        Record("STYLE", "AcDbTextStyleTableRecord", handle, plan_.styleTable, style.name);
        Int(70, style.shapeFile ? 1 : 0);
        Real(40, style.height);
        Real(41, style.widthFactor);
        Real(50, style.oblique);
        Int(71, 0);
        Real(42, style.priorSize);
        Text(3, style.font);
        Text(4, "");
    }

    // The layout handle here and the record handle at the end of Layout() point at each other, so
    // both must come from the same pair in the plan.
    void BlockRecord(uint64_t handle, const std::string& name, uint64_t layout) {
        Record("BLOCK_RECORD", "AcDbBlockTableRecord", handle, plan_.blockRecordTable, name);
        if (layouts_) {
            Handle(340, layout);
            Int(70, 0);
            Int(280, 1);
            Int(281, 0);
        }
    }

    // ---- blocks and entities ----
    void Blocks() {
        Section("BLOCKS");
        // Both spaces get an empty block, hence the null pointer: the model space's entities are
        // written in the ENTITIES section, owned by the model record.
        if (handles_) {
            Block(plan_.modelBlock, plan_.modelEnd, plan_.modelRecord, "*Model_Space", nullptr, false);
            Block(plan_.paperBlock, plan_.paperEnd, plan_.paperRecord, "*Paper_Space", nullptr, true);
        }
        // Block members take the handles after the model space's entities.
        blockEntity_ = plan_.firstEntity + d_.entities.size();
        for (size_t i = 0; i < d_.blocks.size(); ++i) {
            const OutBlock& block = d_.blocks[i];
            // BLOCK and ENDBLK take neighbouring handles: block 0 has firstBlock and firstBlock +
            // 1, block 1 the two after them.
            Block(plan_.firstBlock + 2 * i, plan_.firstBlock + 2 * i + 1, plan_.firstBlockRecord + i,
                  block.name, &block, false);
        }
        EndSection();
    }

    // Writes a block from BLOCK to ENDBLK. A null `block` means one of the two spaces, with base
    // point (0, 0, 0) and no members; `paper` adds group 67 to both its head and its end.
    void Block(uint64_t head, uint64_t end, uint64_t record, const std::string& name, const OutBlock* block,
               bool paper) {
        const double origin[3] = {0, 0, 0};
        Text(0, "BLOCK");
        if (handles_) {
            Handle(5, head);
            Handle(330, record);
            Text(100, "AcDbEntity");
            if (paper)
                Int(67, 1);
        }
        Text(8, "0");
        Marker("AcDbBlockBegin");
        Text(2, name);
        // The flag marks anonymous blocks. The two spaces also have names starting with "*", but
        // their null `block` keeps the flag at 0.
        Int(70, block != nullptr && !name.empty() && name[0] == '*' ? 1 : 0);
        Point(10, block != nullptr ? block->base : origin);
        Text(3, name);
        Text(1, "");
        // blockEntity_ is passed by reference and moves on with each member, so the next block
        // continues where this one stopped. The members are owned by the block record, not by the
        // BLOCK entity.
        if (block != nullptr)
            EntityList(block->entities, blockEntity_, record);
        Text(0, "ENDBLK");
        if (handles_) {
            Handle(5, end);
            Handle(330, record);
            Text(100, "AcDbEntity");
            if (paper)
                Int(67, 1);
        }
        Text(8, "0");
        Marker("AcDbBlockEnd");
    }

    void Entities() {
        Section("ENTITIES");
        uint64_t handle = plan_.firstEntity;
        EntityList(d_.entities, handle, plan_.modelRecord);
        // The streamed entities do not continue from `handle`, because the numbers after the model
        // space belong to the block members. They start at the plan's end: with an empty AC1015
        // drawing that is 29 (1D), and three streamed records take 1D to 1F and leave 20 as the
        // seed.
        uint64_t seed = plan_.next;
        if (more_) {
            // Handles after every planned one, so that the objects keep theirs.
            Streamed sink(*this, seed, plan_.modelRecord);
            more_(sink);
            // The sink's counter stands one past the last handle it gave out, which is what the
            // seed must name.
            seed = sink.handle;
        }
        FillSeed(seed);
        EndSection();
    }

    // Writes what it takes at once.
    struct Streamed : RecordSink {
        Streamed(Writer& w, uint64_t first, uint64_t ownerRecord)
            : writer(w), handle(first), owner(ownerRecord) {}
        void Put(const dwg::Record& record) override { writer.Entity(record, handle, owner, polyline); }
        Writer& writer;
        uint64_t handle;
        uint64_t owner;
        // Kept between calls, so that a VERTEX handed over later still finds the POLYLINE handed
        // over before it.
        uint64_t polyline = 0;
    };

    // `handle` comes back as the next free one. The open polyline is local, so a list that ends
    // without a SEQEND cannot pass its owner on to the next list.
    void EntityList(const std::vector<dwg::Record>& entities, uint64_t& handle, uint64_t owner) {
        uint64_t polyline = 0;
        for (const dwg::Record& entity : entities)
            Entity(entity, handle, owner, polyline);
    }

    // One entity; VERTEX and SEQEND records belong to the polyline before them.
    void Entity(const dwg::Record& entity, uint64_t& handle, uint64_t owner, uint64_t& polyline) {
        // A handle is used up in every version, even where none is written, which keeps the
        // counting the same as in the plan.
        const uint64_t own = handle++;
        const bool vertexOrEnd = entity.type == "VERTEX" || entity.type == "SEQEND";
        Text(0, entity.type);
        if (handles_) {
            Handle(5, own);
            // With a POLYLINE at 2A, its VERTEX records and its SEQEND name 2A as owner, and the
            // entity after them names the block record again. A VERTEX with no open polyline falls
            // back to the block record too.
            Handle(330, vertexOrEnd && polyline != 0 ? polyline : owner);
            Text(100, "AcDbEntity");
        }
        for (const Group& group : entity.groups)
            if (Knows(group.code))
                Put(group);
        // This comes after the owner is written: a SEQEND must still see its polyline before it
        // closes it.
        if (entity.type == "POLYLINE")
            polyline = own;
        else if (entity.type == "SEQEND")
            polyline = 0;
    }

    // ---- objects ----
    void Objects() {
        // An entry belongs to the dictionary written just before it, so the order of these calls
        // is what nests them. The group dictionary has no entries. Each layout has to be listed in
        // the layout dictionary under the same handle and name that Layout() writes.
        Section("OBJECTS");
        Dictionary(plan_.rootDictionary, 0);
        Entry("ACAD_GROUP", plan_.groupDictionary);
        if (layouts_)
            Entry("ACAD_LAYOUT", plan_.layoutDictionary);
        Dictionary(plan_.groupDictionary, plan_.rootDictionary);
        if (layouts_) {
            Dictionary(plan_.layoutDictionary, plan_.rootDictionary);
            Entry("Layout1", plan_.paperLayout);
            Entry("Model", plan_.modelLayout);
            Layout(plan_.modelLayout, "Model", 0, plan_.modelRecord);
            Layout(plan_.paperLayout, "Layout1", 1, plan_.paperRecord);
        }
        EndSection();
    }

    // Handles and markers are written without asking for the version, because Run() reaches the
    // objects from R13 on.
    void Dictionary(uint64_t handle, uint64_t owner) {
        Text(0, "DICTIONARY");
        Handle(5, handle);
        Handle(330, owner);
        Text(100, "AcDbDictionary");
        Int(281, 1);
    }
    void Entry(const char* name, uint64_t handle) {
        Text(3, name);
        Handle(350, handle);
    }

    // A layout has two parts, each under its own marker. Codes such as 1 and 70 occur in both with
    // different meanings, so a group must stay behind the marker it belongs to.
    void Layout(uint64_t handle, const char* name, int tab, uint64_t record) {
        Text(0, "LAYOUT");
        Handle(5, handle);
        Handle(330, plan_.layoutDictionary);
        Text(100, "AcDbPlotSettings");
        Text(1, "");
        Text(4, "");
        Text(6, "");
        for (int code = 40; code <= 47; ++code)
            Real(code, 0);
        Real(48, 0);
        Real(49, 0);
        Real(140, 0);
        Real(141, 0);
        Real(142, 1);
        Real(143, 1);
        Int(70, 688);
        Int(72, 0);
        Int(73, 0);
        Int(74, 5);
        Text(7, "");
        Int(75, 16);
        Real(147, 1);
        Real(148, 0);
        Real(149, 0);
        Text(100, "AcDbLayout");
        Text(1, name);
        Int(70, 1);
        Int(71, tab);
        const double zero[3] = {0, 0, 0};
        Real(10, 0);
        Real(20, 0);
        Real(11, 12);
        Real(21, 9);
        Point(12, zero);
        Point(14, zero);
        Point(15, zero);
        Real(146, 0);
        Point(13, zero);
        const double xAxis[3] = {1, 0, 0};
        const double yAxis[3] = {0, 1, 0};
        Point(16, xAxis);
        Point(17, yAxis);
        Int(76, 0);
        // The second 330 of the object: the first, near the top, names the owning dictionary, this
        // one the block record whose space the layout shows.
        Handle(330, record);
    }

    // The drawing, the output string and this function are held by reference and must outlive the
    // writer; WriteDxf uses it as a temporary within one statement.
    const std::function<void(RecordSink&)>& more_;
    const Drawing& d_;
    // The version tests compare with >=, so the enumerators must stay in order from oldest to
    // newest.
    DxfVersion v_;
    std::string& out_;
    bool handles_;
    bool layouts_;
    // Must stay declared after layouts_: members are initialised in the order of declaration, and
    // the plan is built from that flag.
    HandlePlan plan_;
    uint64_t blockEntity_ = 0;
    size_t seedAt_ = std::string::npos;
};

}  // namespace

// AC1021 leaves the switch for the return at the end, so any value gets a name. A version added to
// the enum needs its own case, or its header would say AC1021.
const char* AcadVersionName(DxfVersion version) {
    switch (version) {
        case DxfVersion::AC1009:
            return "AC1009";
        case DxfVersion::AC1012:
            return "AC1012";
        case DxfVersion::AC1014:
            return "AC1014";
        case DxfVersion::AC1015:
            return "AC1015";
        case DxfVersion::AC1018:
            return "AC1018";
        case DxfVersion::AC1021:
            break;
    }
    return "AC1021";
}

void AppendReal(std::string& out, double value) {
    // -0.0 compares equal to 0.0, so the assignment replaces it with the positive zero.
    if (value == 0.0)
        value = 0.0;  // no "-0"
    char buffer[32];
    // to_chars ignores the locale, so the decimal sign is always a point. Sixteen digits hide the
    // last-place noise of a double: 0.1 + 0.2 comes out as 0.3. Very large or small values get an
    // exponent, such as 1e+20.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 16).ptr;
    out.append(buffer, end);
}

// Text already in `out` is kept. The reserve is an estimate, 18384 more bytes for 10 entities;
// block members and streamed records are not counted in it, and the string grows for them as
// needed.
void WriteDxf(const Drawing& drawing, DxfVersion version, std::string& out,
              const std::function<void(RecordSink&)>& more) {
    // About 200 bytes an entity: the text grows without copies for most drawings.
    out.reserve(out.size() + 16384 + 200 * drawing.entities.size());
    Writer(drawing, version, out, more).Run();
}

}  // namespace dwg

// The DXF writer: a drawing to write (header values, the tables the program
// fills, symbol blocks and model-space entities) written as ASCII DXF in one
// of six format versions.
//
// Entities are records in the form a drawing of AutoCAD 2000 holds them after
// their handle and owner: the common groups (8 layer, 6 line type, 62 colour
// number, 370 line weight, 420 true colour), then each subclass marker (100)
// with its groups. The writer gives every object its handle and owner from
// R13 on and leaves out what a version does not know: subclass markers,
// handles and owners before R13, line weights before R2000, true colours
// before R2004. VERTEX and SEQEND records follow their POLYLINE and are owned
// by it.
//
// Reals are written with 16 significant digits in the C locale's form; text
// is Windows-1252, written as UTF-8 for AC1021 and later.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dwg/dxf_database.h"

namespace dwg {

enum class DxfVersion { AC1009, AC1012, AC1014, AC1015, AC1018, AC1021 };

// "AC1009" ... "AC1021".
const char* AcadVersionName(DxfVersion version);

struct OutLayer {
    std::string name;
    int color = 7;         // colour number; written negative when the layer is off
    std::string linetype;  // empty: CONTINUOUS
    bool on = true;
};

struct OutLinetype {
    std::string name;
    std::string description;
    std::vector<double> dashes;  // dashes positive, gaps negative
    double length = 0.0;         // the pattern's length
};

struct OutTextStyle {
    std::string name;  // may be empty (a shape-file style)
    std::string font;
    bool shapeFile = false;
    double height = 0.0;
    double widthFactor = 1.0;
    double priorSize = 0.2;
    double oblique = 0.0;
};

// A dimension style: its name and the dimension variables it sets (DIMPOST
// 3, DIMEXO 42, ...), each as the group the DIMSTYLE record holds it in.
struct OutDimStyle {
    std::string name;
    std::vector<Group> values;
};

// A block whose name begins with "*" is anonymous (a dimension's picture).
struct OutBlock {
    std::string name;
    double base[3] = {0, 0, 0};
    std::vector<Record> entities;
};

struct Drawing {
    std::string comment;  // a 999 comment at the top; none when empty
    int insUnits = 0;     // $INSUNITS
    double linetypeScale = 1.0;
    std::vector<std::string> appIds;  // besides "ACAD"
    std::vector<OutTextStyle> textStyles;
    std::vector<OutLinetype> linetypes;  // besides BYBLOCK, BYLAYER and CONTINUOUS
    OutLayer layer0{"0", 7, {}, true};   // the default layer (its name is always "0")
    std::vector<OutLayer> layers;        // besides "0"
    std::vector<OutDimStyle> dimStyles;  // besides "Standard"
    std::vector<OutBlock> blocks;        // besides model and paper space
    std::vector<Record> entities;        // model space
};

// Builders of the writer's records.
inline void AddText(Record& record, int code, std::string text) {
    record.groups.push_back(Group{code, std::move(text), 0.0});
}
inline void AddNumber(Record& record, int code, double value) {
    record.groups.push_back(Group{code, {}, value});
}
inline void AddPoint(Record& record, int code, double x, double y, double z) {
    AddNumber(record, code, x);
    AddNumber(record, code + 10, y);
    AddNumber(record, code + 20, z);
}

// Takes entity records one by one.
class RecordSink {
  public:
    virtual ~RecordSink() = default;
    virtual void Put(const Record& record) = 0;
};

// Collects the records it takes.
class RecordList : public RecordSink {
  public:
    explicit RecordList(std::vector<Record>& records) : records_(records) {}
    void Put(const Record& record) override { records_.push_back(record); }

  private:
    std::vector<Record>& records_;
};

// The whole drawing appended to `out`. When `more` is given, it is called
// once while the model space's entities are written, after
// drawing.entities, and the records it hands to its sink are written at
// once: a large drawing never exists as records in memory.
void WriteDxf(const Drawing& drawing, DxfVersion version, std::string& out,
              const std::function<void(RecordSink&)>& more = {});

// A real as the writer writes it: 16 significant digits, C locale.
void AppendReal(std::string& out, double value);

}  // namespace dwg

// The DXF reader over hostile bytes. As a libFuzzer target (configure with
// clang, -DTORVEX_FUZZ=ON and TORVEX_SANITIZE=address,undefined,fuzzer-no-link) any
// bytes are either read into a database or refused with a message and the
// database untouched; every database read is then walked into program
// entities by the import walker with the program's conversions, which must
// neither crash nor leave the document changed. As a test, the same check
// runs over cut drawings, a group count of 10^9, a handle loop, a block
// that inserts itself, and annotation, dimensions, tables and bodies.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "modeling/appstate/appstate.h"
#include "modeling/appstate/pen.h"
#include "modeling/cad_entities/entity/entlinks_port.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/dxfimport/dbdumper.h"
#include "modeling/files/dxfimport/dwgin_converters.h"
#include "modeling/files/dxfpart/dxfin_reader.h"
#include "platform/dwg/dxf_database.h"

namespace {

// Walks a database read into a document of its own with the walker's default
// conversions, and frees what was made. The conversions keep nothing of the
// drawing once the walk ends, so the next input starts afresh.
void WalkOneDatabase(const dwg::Database& database) {
    static const bool wired = [] {
        // The entity model's ports, as the program installs them.
        ent_SetLinkPort(link_EntityPort());
        app_SetClipboardListPort(entlist_ClipboardListPort());
        pen_SetStyleLookup(&ent_PenStyle);
        DocServices quiet;
        quiet.errorBox = [](const std::string&) {};
        quiet.messageBox = [](const std::string&, const std::string&) {};
        DOC_SetServices(quiet);
        dbdump_ClearConverters();
        dbdump_RegisterDefaultConverters();
        DXFIN_RegisterWalkerConverters();
        // The import's own converters over the part reader's, as the program has them.
        static ExProtocolExtension converters;
        converters.Initialize();
        return true;
    }();
    (void)wired;
    DocModel document;
    DOC_BindDocument(&document);
    {
        DbDumper walker;
        std::unique_ptr<EntListClass> made = walker.Dump(database, 0, false);
        if (made != nullptr)
            made->Clear(1);
    }
    if (EntListClass::GetHead(document.model.get()) != nullptr)
        __builtin_trap();  // the walker hands its entities over, it never places them
    DOC_BindDocument(nullptr);
}

// The reader's answer for the bytes; a refusal that changed the database or
// gave no message, or a success with a message, traps.
bool CheckOneInput(const uint8_t* data, size_t size) {
    dwg::Database database;
    database.acadVersion = "untouched";
    dwg::Diagnostics diagnostics;
    const bool read = dwg::ReadDxf(reinterpret_cast<const char*>(data), size, database, diagnostics);
    if (read == !diagnostics.error.empty())
        __builtin_trap();
    if (!read &&
        (database.acadVersion != "untouched" || !database.entities.empty() || !database.blocks.empty()))
        __builtin_trap();
    if (read)
        WalkOneDatabase(database);
    return read;
}

}  // namespace

#ifdef TORVEX_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckOneInput(data, size);
    return 0;
}
#else
#include <gtest/gtest.h>

#include "tests/platform/dwg/dxf_fixture.h"

namespace torvex::test {
namespace {

bool Check(const std::string& bytes) {
    return CheckOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

DxfGroups Hostile() {
    DxfGroups g = {{0, "SECTION"},    {2, "BLOCKS"}, {0, "BLOCK"},  {2, "Self"},        {0, "INSERT"},
                   {2, "Self"},       {0, "ENDBLK"}, {0, "ENDSEC"}, {0, "SECTION"},     {2, "ENTITIES"},
                   {0, "LWPOLYLINE"}, {5, "A"},      {330, "B"},    {90, "1000000000"}, {10, "0"},
                   {20, "0"},         {0, "LINE"},   {5, "B"},      {330, "A"},         {0, "INSERT"},
                   {2, "Self"},       {0, "ENDSEC"}, {0, "EOF"}};
    // Entities for the walker's conversions: arcs, polylines, splines, faces and
    // meshes, damaged ones among them.
    const DxfGroups converted = {
        {0, "ARC"},      {10, "1"},         {20, "2"},   {40, "1"},       {50, "0"},     {51, "90"},
        {230, "-1"},     {0, "LWPOLYLINE"}, {90, "3"},   {70, "1"},       {10, "0"},     {20, "0"},
        {42, "1"},       {10, "2"},         {20, "0"},   {42, "1e300"},   {10, "2"},     {20, "2"},
        {0, "SPLINE"},   {71, "3"},         {73, "3"},   {10, "0"},       {20, "0"},     {10, "1"},
        {20, "1"},       {10, "2"},         {20, "0"},   {0, "3DFACE"},   {62, "1"},     {10, "0"},
        {11, "1"},       {12, "1"},         {22, "1"},   {0, "POLYLINE"}, {70, "64"},    {0, "VERTEX"},
        {70, "192"},     {0, "VERTEX"},     {70, "128"}, {71, "1"},       {72, "9"},     {0, "SEQEND"},
        {0, "POLYLINE"}, {70, "49"},        {71, "3"},   {72, "4"},       {0, "VERTEX"}, {70, "64"},
        {0, "SEQEND"},   {0, "SPLINE"},     {71, "3"},   {40, "0"},       {40, "1"},     {10, "0"},
        {20, "0"},       {10, "1"},         {20, "1"},   {0, "XLINE"},    {10, "nan"},   {11, "1"},
        {0, "RAY"},      {10, "1"},         {11, "0"},   {0, "TRACE"},    {10, "0"},     {11, "1"},
        {12, "0"},       {13, "1"},         {210, "1"},  {230, "1"}};
    g.insert(g.end() - 2, converted.begin(), converted.end());
    // Annotation: a text code cut at the end, an insert with its attribute
    // and one after its end, a hatch round a hole with a pattern, a multi-line.
    const DxfGroups annotation = {
        {0, "MTEXT"},  {10, "0"},     {20, "0"},    {40, "1"},     {71, "5"},     {1, "{\\H2.5%%1"},
        {0, "INSERT"}, {66, "1"},     {2, "SELF"},  {10, "0"},     {20, "0"},     {0, "ATTRIB"},
        {10, "0"},     {20, "0"},     {1, "%%c"},   {0, "SEQEND"}, {0, "ATTRIB"}, {1, "x"},
        {0, "HATCH"},  {70, "0"},     {91, "2"},    {92, "2"},     {72, "1"},     {73, "1"},
        {93, "3"},     {10, "0"},     {20, "0"},    {42, "1"},     {10, "4"},     {20, "0"},
        {10, "4"},     {20, "4"},     {92, "0"},    {93, "1"},     {72, "2"},     {10, "2"},
        {20, "2"},     {40, "1"},     {50, "0"},    {51, "360"},   {73, "0"},     {78, "1"},
        {53, "45"},    {43, "0"},     {44, "0"},    {45, "-0.2"},  {46, "0.2"},   {79, "2"},
        {49, "0.1"},   {49, "-0.05"}, {0, "MLINE"}, {72, "2"},     {73, "1"},     {11, "0"},
        {21, "0"},     {31, "0"},     {12, "1"},    {22, "0"},     {32, "0"},     {13, "0"},
        {23, "1"},     {33, "0"},     {74, "1"},    {41, "0.5"},   {75, "0"}};
    g.insert(g.end() - 2, annotation.begin(), annotation.end());
    // Dimensions of the kinds, a slanted one of the block that inserts
    // itself, a table of that block and a body whose SAT text is cut short.
    DxfGroups dimensions;
    for (const char* type : {"0", "1", "2", "3", "4", "5", "6", "70"})
        DxfAppend(dimensions, {{0, "DIMENSION"},
                               {2, "Self"},
                               {70, type},
                               {50, "30"},
                               {10, "1"},
                               {20, "1"},
                               {13, "0"},
                               {23, "0"},
                               {14, "4"},
                               {24, "3"},
                               {15, "0"},
                               {25, "4"},
                               {16, "2"},
                               {26, "2"},
                               {1, "<>"}});
    DxfAppend(dimensions, {{0, "ARC_DIMENSION"}, {15, "0"}, {13, "1"}, {14, "0"}, {24, "1"}, {10, "1"}});
    DxfAppend(dimensions, {{0, "ACAD_TABLE"}, {2, "SELF"}, {10, "1"}, {20, "1"}, {11, "0"}, {21, "1"}});
    DxfAppend(dimensions, {{0, "3DSOLID"}, {70, "1"}, {1, "700 0 1 0"}, {1, "body $-1 -1 $-1 $1"}});
    g.insert(g.end() - 2, dimensions.begin(), dimensions.end());
    return g;
}

TEST(DxfFuzz, HostileDrawingsReadAndEveryCutOfThemIsReadOrRefusedCleanly) {
    for (const std::string& whole :
         {DxfAscii(Hostile()), DxfAscii(Hostile(), "\r\n"), DxfBinary(Hostile())}) {
        EXPECT_TRUE(Check(whole)) << "counts, loops and self-inserting blocks are data to the reader";
        for (size_t cut = 0; cut < whole.size(); ++cut)
            Check(whole.substr(0, cut));
        std::string flipped = whole;
        for (size_t i = 0; i < flipped.size(); i += 7) {
            flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
            Check(flipped);
        }
    }
}

}  // namespace
}  // namespace torvex::test
#endif

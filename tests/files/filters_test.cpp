// The filter base: the names it lists, the generic import and export it runs
// with the selection put back, the line-end rewrite, and the native filter's
// export generations.
#include "modeling/files/filters/filefilter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "modeling/base/filetypes.h"
#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/filters/nativefilter.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

// Drives the filters through callbacks the tests register, so results are judged by what an
// importer, exporter or save hook sees while a filter is working. The FileFilterTest cases share
// kFakeType as the type number for such callbacks, and TearDown empties both registrations again.
// Name, path and line-end checks need no document and call the free functions or a bare
// kelFileFilterC. The native filter is watched through g_generations, which NoteGeneration fills
// in the middle of a save, because the chosen generation is already reset when Export returns.
constexpr short kFakeType = 77;

// Rows are matched to filters by position, so the table has to follow the order
// filter_MakePlainFilters returns. GetName(1) gives the import name and GetName(0) the export
// name, and null means the filter lacks that direction.
TEST(FileFilterNames, EachPlainFilterIsListedOnlyForItsDirections) {
    struct Row {
        const char* name;
        bool reads;
        bool writes;
    };
    const Row rows[] = {{"*.EPS", false, true},       {"*.CGM", false, true}, {"*.FAC", true, true},
                        {"*.RAW", false, true},       {"*.COB", true, false}, {"*.EXP, *.DLV...", true, true},
                        {"*.CCAD, *.*", true, false}, {"*.SPL", true, false}, {"*.TXT", true, true},
                        {"*.DAT", true, false}};
    const auto filters = filter_MakePlainFilters(nullptr, FilterList::ByPattern);
    // An ASSERT, because the loop below indexes rows with the filter's position and a longer
    // filter list would run past the table.
    ASSERT_EQ(filters.size(), std::size(rows));
    for (std::size_t i = 0; i < filters.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const char* forImport = filters[i]->GetName(1);
        const char* forExport = filters[i]->GetName(0);
        EXPECT_EQ(forImport != nullptr, rows[i].reads);
        EXPECT_EQ(forExport != nullptr, rows[i].writes);
        // A row that reads is compared by its import name alone, even when it also writes; the
        // export text is compared just for write-only rows such as "*.EPS".
        EXPECT_STREQ(rows[i].reads ? forImport : forExport, rows[i].name);
    }
    const auto programs = filter_MakePlainFilters(nullptr, FilterList::ByProgram);
    std::vector<std::string> names;
    for (const auto& filter : programs)
        names.push_back(filter->SectionName());
    EXPECT_EQ(names, (std::vector<std::string>{"Truespace", "Catia v4", "Claris CAD"}));
}

TEST(FileFilterNames, LongTextsAreCutAndNullTextsAreEmpty) {
    const std::string forty(40, 'N');
    kelFileFilterC filter(nullptr, 7, forty.c_str(), nullptr, 1, 1, 0);
    // Forty characters go in and 32 come back. The extension further down is cut likewise, from 26
    // letters to the 16 from a to p.
    EXPECT_EQ(std::string(filter.GetName(1)), forty.substr(0, 32));
    EXPECT_EQ(filter.DefaultExtension(), "");
    kelFileFilterC unnamed(nullptr, 7, nullptr, "abcdefghijklmnopqrstuvwxyz", 1, 1, 0);
    // The filter has both directions, so a null name must come back as an empty text: a null
    // pointer from GetName would mean that it cannot export.
    EXPECT_STREQ(unnamed.GetName(0), "");
    EXPECT_EQ(unnamed.DefaultExtension(), "abcdefghijklmnop");
    EXPECT_EQ(unnamed.ShowOptions(1), 0);
}

TEST(FileFilterNames, APerEntityFileStaysInTheChosenFolder) {
    struct Case {
        const char* chosen;
        // A std::string, since one case holds a NUL byte that a plain character pointer would end
        // at.
        std::string name;
        const char* path;
    };
    // The chosen path loses an extension only if the dot lies in its last component and does not
    // open it: "/d.x/out" and "/d/.hidden" stay whole. In the entity name a slash, backslash or
    // NUL becomes an underscore, so "../../etc/passwd" turns into the single component
    // ".._.._etc_passwd". An empty name or a bare ".." becomes one underscore, which gives
    // "out__.fac" together with the joining one.
    const Case cases[] = {
        {"/d/out.fac", "Block", "/d/out_Block.fac"},
        {"/d/out", "Block", "/d/out_Block.fac"},
        {"/d.x/out", "a.b", "/d.x/out_a.b.fac"},
        {"/d/out.fac", "../../etc/passwd", "/d/out_.._.._etc_passwd.fac"},
        {"/d/out.fac", "..", "/d/out__.fac"},
        {"/d/out.fac", "", "/d/out__.fac"},
        {"/d/out.fac", "a\\b", "/d/out_a_b.fac"},
        {"/d/out.fac", std::string("a\0b", 3), "/d/out_a_b.fac"},
        {"/d/.hidden", "x", "/d/.hidden_x.fac"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filter_PerEntityPath(c.chosen, c.name, "fac"), c.path) << c.chosen << " " << c.name;
}

// Document fixture for tests that register callbacks under kFakeType. The lambdas capture locals
// of the test by reference, so they must not stay registered once the test body has returned.
class FileFilterTest : public DocFixture {
  protected:
    void TearDown() override {
        DOC_RegisterImporter(kFakeType, {});
        DOC_RegisterExporter(kFakeType, {});
        DocFixture::TearDown();
    }
    // Names come in the order of the model list, which lets the tests compare whole vectors.
    std::vector<std::string> Selected() const {
        std::vector<std::string> names;
        for (EntData* e : Entities(ModelList))
            if (e->Flags().IsSelected())
                names.push_back(e->GetName(nullptr, 0));
        return names;
    }
    EntData* Named(double x, const char* name) {
        EntData* e = AddLine(x);
        e->SetName(name);
        return e;
    }
};

TEST_F(FileFilterTest, ImportReadsIntoTheCurrentDocumentOnlyWithTheScopeSet) {
    std::vector<int> kinds;
    DOC_RegisterImporter(kFakeType, [&](const FileSpec&, int kind) {
        kinds.push_back(kind);
        return short{1};
    });
    kelFileFilterC filter(nullptr, kFakeType, "*.FAKE", "fake", 1, 1, 0);
    const FileSpec spec = Spec("in.fake");
    filter.scopeFlag = 1;
    EXPECT_EQ(filter.Import(&spec), 1);
    filter.scopeFlag = 0;
    EXPECT_EQ(filter.Import(&spec), 1);
    // With the scope flag set the importer is handed kind 102, and with it clear 101. The importer
    // ignores its file, so the kind is all that tells the two calls apart.
    EXPECT_EQ(kinds, (std::vector<int>{102, 101}));
}

// With scope 1 the exporter sees the selected solid and the two entities linked to it; with scope
// 0 it sees every entity selected and gets kind -1. Both ways the user's selection has to be back
// after Export.
TEST_F(FileFilterTest, ExportSelectsWhatItWritesAndPutsTheSelectionBack) {
    EntData* solid = Named(1, "solid");
    solid->SetType(ENT_SOLID);
    EntData* props = Named(2, "props");
    EntData* decal = Named(3, "decal");
    Named(4, "other");
    AddLink(solid, props, LINK_RENDER_PROPS, 1, 0);
    AddLink(solid, decal, LINK_RENDER_DECAL, 2, 0);
    struct Case {
        int16_t scope;
        bool selectSolid;
        short kind;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {1, true, DOC_SAVE_SELECTION, {"solid", "props", "decal"}},
        {1, false, DOC_SAVE_SELECTION, {}},
        {0, true, -1, {"solid", "props", "decal", "other"}},
    };
    for (const Case& c : cases) {
        // The trace number joins both inputs: 11, 10 and 1 for the three cases.
        SCOPED_TRACE(c.scope * 10 + c.selectSolid);
        solid->Flags().SetSelected(c.selectSolid ? 1 : 0);
        const std::vector<std::string> before = Selected();
        short kind = 0;
        std::vector<std::string> written;
        DOC_RegisterExporter(kFakeType, [&](const FileSpec&, short k) {
            kind = k;
            // The selection is read inside the writer, because by the time Export returns it has
            // been put back.
            written = Selected();
            return short{0};
        });
        kelFileFilterC filter(nullptr, kFakeType, "*.FAKE", "fake", 1, 1, 0);
        filter.scopeFlag = c.scope;
        // The writer answers 0, so the selection check below also covers an export that did not
        // succeed.
        EXPECT_EQ(filter.Export(Spec("out.fake")), 0) << "the writer's result";
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(Selected(), before);
    }
}

TEST(LineEnds, RewriteKeepsEveryLineWholeWithTheChosenEnd) {
    const std::string longLine(10000, 'x');
    const std::string withNul = std::string("a\0b", 3);
    // One character short of 1 MiB, so the CR that follows it is the last byte of the first block
    // and the next byte opens the second.
    const std::string block((1 << 20) - 1, 'y');
    struct Case {
        const char* what;
        std::string input;
        const char* lineEnd;
        int16_t force;
        int16_t type;
        int16_t result;
        std::string output;
    };
    // The result is 1 when the file was rewritten and 0 when it was left as it was. "\r\n"
    // rewrites only when forced, and type 6 drops empty lines where type 7 keeps them.
    const Case cases[] = {
        {"the default end leaves the file", "a\r\nb\r\n\r\n", "\r\n", 0, 7, 0, "a\r\nb\r\n\r\n"},
        {"forced two-character end", "a\nb", "\r\n", 1, 7, 1, "a\r\nb\r\n"},
        {"an unterminated last line ends", "a\r\nb", "\n", 0, 7, 1, "a\nb\n"},
        {"CR, LF and CR LF each end a line", "a\rb\nc\r\nd", "\r", 0, 7, 1, "a\rb\rc\rd\r"},
        {"IGES drops empty lines", "a\r\n\r\nb\n\n", "\n", 0, 6, 1, "a\nb\n"},
        {"other types keep them", "a\r\n\r\nb\n\n", "\n", 0, 7, 1, "a\n\nb\n\n"},
        {"long lines and NUL bytes survive", longLine + "\r\n" + withNul + "\r\n", "\n", 0, 7, 1,
         longLine + "\n" + withNul + "\n"},
        {"an empty file stays empty", "", "\n", 0, 7, 1, ""},
        // Read in blocks of 1 MiB: a CR LF split between two blocks is one end,
        // a CR closing one block before a plain character is one too.
        {"a CR LF across a block edge", block + "\r\nz", "\n", 0, 7, 1, block + "\nz\n"},
        {"a CR at a block edge", block + "\rz\r\n", "\n", 0, 7, 1, block + "\nz\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("t.txt");
        WriteFileBytes(path, c.input);
        kelFileFilterC filter(nullptr, c.type, "*.TXT", "txt", 1, 1, 1);
        EXPECT_EQ(filter.RewriteLineEnds(path, c.lineEnd, c.force), c.result);
        EXPECT_EQ(ReadFileBytes(path), c.output);
        // The rewritten file must be the only entry in the folder, so no working copy may stay
        // beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
            << "no file left over";
    }
    EXPECT_EQ(filter_RewriteLineEnds(dir.file("missing.txt"), "\n", false, false), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.txt")));
}

TEST(LineEnds, AFolderThatTakesNoNewFileLeavesTheOriginal) {
    // The kernel's process folder takes no file, not even from the superuser.
    const std::string process = "/proc/self/status";
    // The file can be read but nothing can be created next to it, so the rewrite has to give up
    // and answer 0.
    EXPECT_EQ(filter_RewriteLineEnds(process, "\r", false, false), 0);
    // Permission bits do not hold back the superuser, so the mode 0555 used below would not
    // provoke the failure.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    TempDir dir;
    const std::string folder = dir.file("locked");
    std::filesystem::create_directory(folder);
    WriteFileBytes(folder + "/t.txt", "a\r\nb\r\n");
    chmod(folder.c_str(), 0555);
    EXPECT_EQ(filter_RewriteLineEnds(folder + "/t.txt", "\n", false, false), 0);
    // Write permission returns before the clean-up, since a file cannot be removed from a folder
    // that denies writing.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadFileBytes(folder + "/t.txt"), "a\r\nb\r\n");
}

// The generation each native save wrote, in order.
std::vector<short> g_generations;
// A plain function with a file-level vector as its store. It reads the save version at the Written
// step, while the export's choice is still in force.
void NoteGeneration(DocSaveStep step) {
    if (step == DocSaveStep::Written)
        g_generations.push_back(FILE_GetSaveVersion());
}

TEST_F(FileFilterTest, TheNativeFilterWritesTheChosenReleaseForOneExportOnly) {
    AddLine(1);
    DOC_SetSaveStepHook(NoteGeneration);
    struct Case {
        int32_t version;
        const char* target;
        short written;  // -1: the export fails before writing
    };
    // Version 3 writes generation 7 and version 5 writes 5, while 0 and the unknown 9 both write
    // 10. The last case names a folder that does not exist, so the export fails.
    const Case cases[] = {
        {3, "v6.tx", 7},       {0, "current.tx", 10},        {5, "v4.tx", 5},
        {9, "unknown.tx", 10}, {3, "no/such/folder.tx", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        g_generations.clear();
        kelTorvexFilterC filter(nullptr, 0, nullptr, "*.TX");
        filter.SetExportVersion(c.version);
        EXPECT_EQ(filter.Export(Spec(c.target)), c.written < 0 ? 0 : 1);
        // This must hold after the failed export too; otherwise the next ordinary save would come
        // out in an old generation.
        EXPECT_EQ(FILE_GetSaveVersion(), FILE_SAVE_GENERATION_CURRENT);
        if (c.written > 0) {
            EXPECT_EQ(g_generations, std::vector<short>{c.written});
        }
        g_generations.clear();
        // An ordinary save straight after the export shows that the choice did not carry over. The
        // list was cleared first, so it holds this save's entry alone.
        EXPECT_EQ(DOC_Save(Spec("next.tx"), FILETYPE_NATIVE, DOC_SAVE), 1);
        EXPECT_EQ(g_generations, std::vector<short>{FILE_SAVE_GENERATION_CURRENT});
    }
    // The hook is global and would go on recording saves made by later tests.
    DOC_SetSaveStepHook(nullptr);
}

TEST_F(FileFilterTest, ANativeFilterWithoutADialogHasNoOptions) {
    kelTorvexFilterC filter(nullptr, 0, nullptr, "Torvex");
    EXPECT_EQ(filter.ShowOptions(0), 0);
    EXPECT_EQ(filter.HideOptions(), 0);
    // There is no result to compare here; the call just has to return without a dialog.
    filter.SaveOptions();
    EXPECT_EQ(filter.SectionName(), "Torvex");
    // The constructor was given type 0, yet the filter reports the native type and its own
    // extension.
    EXPECT_EQ(filter.GetType(), FILETYPE_NATIVE);
    EXPECT_EQ(filter.DefaultExtension(), "tx");
}

}  // namespace
}  // namespace torvex::test

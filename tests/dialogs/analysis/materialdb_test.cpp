// The material database on a user's copy and an installed copy in a
// temporary folder tree: ids from the file's numbers, lookups by list text,
// adding and deleting without renumbering, the refusals, damaged files, and
// the bill of materials' question answered from the file as it is now.
#include "modeling/dialogs/analysis/materialdb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/dialogs/analysis/analysis_texts.h"
#include "modeling/dialogs/analysis/massprop_report.h"
#include "modeling/drafting/bom/bom.h"
#include "tests/dialogs/analysis/massprop_fixture.h"

namespace torvex::test {
namespace {

// The installed copy ships the metals; the user added plastics, among them a
// Steel that the reader drops (the name is the metal's).
const std::string kMetals =
    "[Metals]\nSteel=1\nAluminium=2\n[Metals.Aluminium]\nDensity=0.0975\n[Metals.Steel]\nDensity=0.284\n";
// Plastics is missing here, so its materials count as the user's own and may be deleted, while
// Steel and Aluminium are protected.
const std::string kInstalled = "[_Categories]\nMetals=0\n" + kMetals;
// The dropped Steel has a density of 9, which would show at once if it won over the metal's 0.284.
// Its number 3 stays taken in the Plastics section, which matters when a new plastic is numbered.
const std::string kFile = "[_Categories]\nMetals=0\nPlastics=1\n" + kMetals +
                          "[Plastics]\nNylon=1\nAcrylic=2\nSteel=3\n"
                          "[Plastics.Acrylic]\nDensity=0.043\n"
                          "[Plastics.Nylon]\nDensity=0.041\n"
                          "[Plastics.Steel]\nDensity=9\n";

// Gives each test a fresh pair of files, so a test may change or remove either one without
// affecting the next.
class Materials : public MassPropFixture {
  protected:
    // The files are written behind the database's back, so the invalidation comes last; otherwise
    // data read for an earlier test could still be in use.
    void SetUp() override {
        MassPropFixture::SetUp();
        std::filesystem::create_directories(std::filesystem::path(Installed()).parent_path());
        std::filesystem::create_directories(std::filesystem::path(User()).parent_path());
        WriteFileBytes(Installed(), kInstalled);
        WriteFileBytes(User(), kFile);
        materialdb_Invalidate();
    }
    // Pending ini writes are flushed and the material data dropped before the base tear-down, so
    // nothing is carried over into the next test.
    void TearDown() override {
        IniFile_FlushAll();
        materialdb_Invalidate();
        MassPropFixture::TearDown();
    }
    static std::string Text(uint32_t id) { return IString_Text(id); }
};

TEST_F(Materials, IdsComeFromTheNumbersAndNamesAreFoundByTheirListText) {
    kelMaterialDB db;
    EXPECT_FALSE(db.Damaged());
    ASSERT_EQ(db.GetCount(), 4);  // the second Steel is dropped
    // An id is the category's number times 256 plus the material's number: Nylon is 1 * 256 + 1 =
    // 257 and Acrylic 1 * 256 + 2 = 258, while Metals, being category 0, gives plain 1 and 2.
    // Lookup ignores case. "[Plastics] steel" still finds the metal, since the Steel under
    // Plastics was dropped.
    const struct {
        const char* text;
        int16_t id;
        double density;
    } cases[] = {
        {"Steel", 1, 0.284},      {"[Metals] Steel", 1, 0.284},     {"[Plastics] steel", 1, 0.284},
        {"ALUMINIUM", 2, 0.0975}, {"[Plastics] Nylon", 257, 0.041}, {"Acrylic", 258, 0.043},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const MaterialRecord* r = db.FindByName(c.text);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetId(), c.id);
        EXPECT_DOUBLE_EQ(r->GetDensity(), c.density);
        // Both lookups have to return the same record, not just an equal one.
        EXPECT_EQ(db.FindById(c.id), r);
    }
    EXPECT_STREQ(db.FindById(257)->GetName(true), "[Plastics] Nylon");
    EXPECT_EQ(db.FindByName("Brass"), nullptr);
    // Metals has only the numbers 1 and 2, and the dropped Steel's 3 belongs to Plastics, so id 3
    // stands for nothing.
    EXPECT_EQ(db.FindById(3), nullptr);
    // Walking forwards and back.
    int32_t cursor = 0;
    EXPECT_EQ(db.First(&cursor)->GetId(), 1);
    EXPECT_EQ(db.Next(&cursor)->GetId(), 2);
    EXPECT_EQ(db.Next(&cursor)->GetId(), 257);
    EXPECT_EQ(db.Next(&cursor)->GetId(), 258);
    // Stepping past the last record gives null and leaves the cursor beyond the end, so the first
    // step back returns 258 again and not 257.
    EXPECT_EQ(db.Next(&cursor), nullptr);
    EXPECT_EQ(db.Prev(&cursor)->GetId(), 258);
    EXPECT_EQ(db.Prev(&cursor)->GetId(), 257);
    EXPECT_EQ(db.Prev(&cursor)->GetId(), 2);
    EXPECT_EQ(db.Prev(&cursor)->GetId(), 1);
    EXPECT_EQ(db.Prev(&cursor), nullptr);
}

TEST_F(Materials, TheShippedFileReadsWhole) {
    // Reads the file from the source tree by its path, not the user's copy in the temporary
    // folder.
    kelMaterialDB db(TORVEX_SOURCE_DIR "/data/Environ/Materials.ini");
    EXPECT_FALSE(db.Damaged());
    EXPECT_EQ(db.GetCount(), 30);
    EXPECT_EQ(db.FindByName("[Metals] Steel")->GetId(), 1);
    EXPECT_NEAR(db.FindByName("Steel")->GetDensity(), 0.2836, 1e-4);
    // A record without a usable density would fail here, with its list text in the message.
    for (MaterialRecord* r = db.First(); r != nullptr; r = db.Next())
        EXPECT_GT(r->GetDensity(), 0.0) << r->GetName(true);
}

TEST_F(Materials, AddingMakesTheCategoryAndWritesTheFileBesideTheOthers) {
    kelMaterialDB db;
    MaterialRecord* brass = nullptr;
    // The spaces around both names are trimmed before they are stored, as the lookup by "[Alloys]
    // Brass" and the file text below show.
    EXPECT_EQ(materialdb_AddMaterial(&db, " Alloys ", "Brass ", 0.307, &brass), MaterialAdd::added);
    ASSERT_NE(brass, nullptr);
    // Metals is 0 and Plastics 1, so the new category takes 2 and its first material 1, which
    // makes 513.
    EXPECT_EQ(brass->GetId(), 2 * 256 + 1);
    EXPECT_EQ(db.FindByName("[Alloys] Brass"), brass);
    // Written values can still be held in memory, so they are flushed before the bytes on disk are
    // compared.
    IniFile_FlushAll();
    // The whole file is written anew with CRLF line ends and a blank line before each section, and
    // Alloys stands ahead of Metals. Old densities keep their text, while the new one is written
    // with 16 decimals. The dropped Plastics Steel stays in the file although the database does
    // not list it.
    EXPECT_EQ(ReadFileBytes(User()),
              "\r\n[_Categories]\r\nMetals=0\r\nPlastics=1\r\nAlloys=2\r\n\r\n"
              "[Alloys]\r\nBrass=1\r\n\r\n"
              "[Alloys.Brass]\r\nDensity=0.3070000000000000\r\n\r\n"
              "[Metals]\r\nSteel=1\r\nAluminium=2\r\n\r\n"
              "[Metals.Aluminium]\r\nDensity=0.0975\r\n\r\n"
              "[Metals.Steel]\r\nDensity=0.284\r\n\r\n"
              "[Plastics]\r\nNylon=1\r\nAcrylic=2\r\nSteel=3\r\n\r\n"
              "[Plastics.Acrylic]\r\nDensity=0.043\r\n\r\n"
              "[Plastics.Nylon]\r\nDensity=0.041\r\n\r\n"
              "[Plastics.Steel]\r\nDensity=9\r\n");
    // An addition that succeeds shows no message.
    EXPECT_TRUE(boxes().empty());
    // A second material of the category takes the next number.
    MaterialRecord* bronze = nullptr;
    EXPECT_EQ(materialdb_AddMaterial(&db, "Alloys", "Bronze", 0.32, &bronze), MaterialAdd::added);
    EXPECT_EQ(bronze->GetId(), 2 * 256 + 2);
    // A new database reads both back.
    kelMaterialDB again;
    // Nothing is flushed between the addition and this database, so a new one has to see changes
    // that may not be on disk yet.
    EXPECT_EQ(again.FindByName("Bronze")->GetId(), 514);
}

TEST_F(Materials, BadInputIsRefusedWithAMessageAndNothingWritten) {
    const std::string longName(64, 'x');
    // Each row breaks one rule. Steel is refused as an installed material; Nylon is a duplicate
    // although it lives in another category, and case does not matter. Names become ini keys and
    // section names such as [Alloys.Brass], so dots, brackets, equals signs, semicolons and line
    // breaks would change how the file is read back. Blank names, an empty category and 64
    // characters are refused too.
    const struct {
        const char* category;
        const char* name;
        double density;
        uint32_t message;
    } cases[] = {
        {"Metals", "Steel", 0.3, kMaterialTextInstalled},
        {"Alloys", "Nylon", 0.3, kMaterialTextDuplicate},
        {"Alloys", "NYLON", 0.3, kMaterialTextDuplicate},
        {"Alloys", "Brass", 0.0, kMaterialTextBadDensity},
        {"Alloys", "Brass", -1.0, kMaterialTextBadDensity},
        {"Alloys", "Brass.Red", 0.3, kMaterialTextBadName},
        {"Alloys", "[Brass]", 0.3, kMaterialTextBadName},
        {"Alloys", "Brass=1", 0.3, kMaterialTextBadName},
        {"Alloys", "Brass;", 0.3, kMaterialTextBadName},
        {"Alloys", "Brass\nRed", 0.3, kMaterialTextBadName},
        {"Alloys", "   ", 0.3, kMaterialTextBadName},
        {"", "Brass", 0.3, kMaterialTextBadName},
        {"Alloys", longName.c_str(), 0.3, kMaterialTextBadName},
    };
    kelMaterialDB db;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so that the size check proves exactly one message for this
        // refusal.
        boxes().clear();
        EXPECT_EQ(materialdb_AddMaterial(&db, c.category, c.name, c.density), MaterialAdd::refused);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0], Text(c.message));
    }
    // Flushing brings out any write left pending by a refusal. The original has bare line feeds,
    // so even a rewrite with the same values would differ, because the writer uses CRLF.
    IniFile_FlushAll();
    EXPECT_EQ(ReadFileBytes(User()), kFile);
    EXPECT_EQ(db.GetCount(), 4);
}

TEST_F(Materials, AUserMaterialIsReplacedOnlyWhenTheUserAgrees) {
    kelMaterialDB db;
    ASSERT_EQ(materialdb_AddMaterial(&db, "Alloys", "Brass", 0.3), MaterialAdd::added);
    // An answer of 0 declines the question and 1 agrees to it.
    answer() = 0;
    EXPECT_EQ(materialdb_AddMaterial(&db, "Alloys", "Brass", 0.31), MaterialAdd::declined);
    EXPECT_EQ(boxes().back(), Text(kMaterialTextReplace));
    // Declining has to leave the record in memory unchanged as well.
    EXPECT_DOUBLE_EQ(db.FindByName("Brass")->GetDensity(), 0.3);
    answer() = 1;
    MaterialRecord* replaced = nullptr;
    EXPECT_EQ(materialdb_AddMaterial(&db, "Alloys", "Brass", 0.31, &replaced), MaterialAdd::replaced);
    // A replacement keeps the id, so solids that refer to 513 still find Brass. The count stays at
    // the four original materials plus this one.
    EXPECT_EQ(replaced->GetId(), 513);
    EXPECT_EQ(db.GetCount(), 5);
    // A newly built database shows that the replacement went beyond the one it was made through.
    EXPECT_DOUBLE_EQ(kelMaterialDB().FindByName("Brass")->GetDensity(), 0.31);
}

TEST_F(Materials, DeletingLeavesTheOtherIdsAndNewOnesTakeTheNextNumber) {
    kelMaterialDB db;
    answer() = 0;
    EXPECT_FALSE(materialdb_DeleteMaterial(&db, "[Plastics] Nylon"));  // declined
    EXPECT_EQ(db.GetCount(), 4);
    // From here on questions are agreed to, so the next two refusals come from the material itself
    // and not from the answer.
    answer() = 1;
    EXPECT_FALSE(materialdb_DeleteMaterial(&db, "Brass"));  // not there
    boxes().clear();
    EXPECT_FALSE(materialdb_DeleteMaterial(&db, "[Metals] Steel"));  // shipped with the program
    EXPECT_EQ(boxes().back(), Text(kMaterialTextInstalled));
    EXPECT_TRUE(materialdb_DeleteMaterial(&db, "Nylon"));
    EXPECT_EQ(db.FindByName("Nylon"), nullptr);
    kelMaterialDB after;
    EXPECT_EQ(after.FindByName("Nylon"), nullptr);
    // Acrylic keeps 258 although Nylon's 257 is now free. Renumbering would make solids that store
    // an id point to another material.
    EXPECT_EQ(after.FindByName("Acrylic")->GetId(), 258);
    MaterialRecord* pvc = nullptr;
    ASSERT_EQ(materialdb_AddMaterial(&after, "Plastics", "PVC", 0.05, &pvc), MaterialAdd::added);
    EXPECT_EQ(pvc->GetId(), 256 + 4);  // after the highest number in the section, the dropped Steel's
    // The only material of a category takes the category with it; the others keep their numbers.
    ASSERT_EQ(materialdb_AddMaterial(&after, "Alloys", "Brass", 0.307), MaterialAdd::added);
    ASSERT_TRUE(materialdb_DeleteMaterial(&after, "Brass"));
    kelMaterialDB last;
    EXPECT_EQ(last.FindByName("Brass"), nullptr);
    EXPECT_EQ(last.FindByName("Aluminium")->GetId(), 2);
    EXPECT_EQ(last.FindByName("PVC")->GetId(), 260);
    IniFile ini(User(), false);
    EXPECT_FALSE(ini.HasSection("Alloys"));
    EXPECT_FALSE(ini.HasSection("Alloys.Brass"));
    // The fallback text comes back only when the key is missing, so this proves that Alloys has
    // also left the category list.
    EXPECT_EQ(ini.GetText("_Categories", "Alloys", "gone"), "gone");
    EXPECT_EQ(ini.GetText("_Categories", "Plastics"), "1");
}

// Numbers run from 1 to 255 within a category and from 0 to 255 for categories. A 256th metal
// would get 0 * 256 + 256 = 256, which falls in the range of category 1, so the addition has to be
// refused instead.
TEST_F(Materials, IdsNeverReachIntoTheNextCategory) {
    std::string fullCategory = "[_Categories]\nMetals=0\n[Metals]\n";
    for (int i = 1; i <= 255; ++i)
        fullCategory += "M" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    std::string fullList = "[_Categories]\n";
    for (int i = 0; i <= 255; ++i)
        fullList += "C" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    const struct {
        const char* name;
        std::string file;
        const char* category;
        uint32_t message;
    } cases[] = {
        {"255 materials", fullCategory, "Metals", kMaterialTextCategoryFull},
        {"256 categories", fullList, "Woods", kMaterialTextCategoriesFull},
    };
    // With the installed copy gone, its metals cannot be added to the files under test.
    std::filesystem::remove(Installed());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(User(), c.file);
        kelMaterialDB db;
        // A full file is still a valid one, so the refusal below is due to the limit and not to
        // damage.
        EXPECT_FALSE(db.Damaged());
        boxes().clear();
        EXPECT_EQ(materialdb_AddMaterial(&db, c.category, "One more", 0.1), MaterialAdd::refused);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0], Text(c.message));
        IniFile_FlushAll();
        EXPECT_EQ(ReadFileBytes(User()), c.file);
    }
}

TEST_F(Materials, TheBillOfMaterialsSeesAnAdditionAtOnce) {
    SolidClass* solid = AddBlock({0, 0, 0}, 1, 1, 1);
    // The id that the first material of the third category will get, 2 * 256 + 1, set while no
    // such material exists. The first question therefore has no answer.
    solid->SetMaterialIndex(513);
    std::string material, category;
    EXPECT_FALSE(bom_Services().SolidMaterial(*solid, &material, &category));
    kelMaterialDB db;
    ASSERT_EQ(materialdb_AddMaterial(&db, "Alloys", "Brass", 0.307), MaterialAdd::added);
    // Asked without a flush or an invalidation in between, so the addition itself has to make the
    // new material visible here.
    ASSERT_TRUE(bom_Services().SolidMaterial(*solid, &material, &category));
    EXPECT_EQ(material, "Brass");
    EXPECT_EQ(category, "Alloys");
    ASSERT_TRUE(materialdb_DeleteMaterial(&db, "Brass"));
    // The solid still stores 513, but with the material deleted the id no longer leads to a name.
    EXPECT_FALSE(bom_Services().SolidMaterial(*solid, &material, &category));
    // Not a solid, or a solid without a material: no names.
    char name[MATERIAL_NAME_SIZE] = "x";
    // Both buffers start with text, so the checks prove that they are emptied and not merely left
    // alone.
    char group[MATERIAL_CATEGORY_SIZE] = "x";
    materialdb_SolidMaterial(nullptr, name, group);
    EXPECT_STREQ(name, "");
    EXPECT_STREQ(group, "");
}

TEST_F(Materials, ADamagedFileGivesAMessageAndWhatCouldBeRead) {
    // Only the bad entries are lost. Metals=300 is outside 0 to 255 and takes its Steel with it,
    // which leaves Nylon. Iron=256 and Lead=0 are outside 1 to 255, which leaves Steel. Steel=one
    // is no number, which leaves Iron. The materials that remain count even though they have no
    // density section.
    const struct {
        const char* name;
        std::string text;
        int32_t count;
    } cases[] = {
        {"category out of range",
         "[_Categories]\nMetals=300\nPlastics=1\n[Metals]\nSteel=1\n[Plastics]\nNylon=1\n", 1},
        {"material out of range", "[_Categories]\nMetals=0\n[Metals]\nSteel=1\nIron=256\nLead=0\n", 1},
        {"not a number", "[_Categories]\nMetals=0\n[Metals]\nSteel=one\nIron=2\n", 1},
        {"binary bytes", std::string("[_Categories]\nMetals=0\n[Metals]\nSteel=1\n[\x01\xff\x00\x80", 30),
         -1},
    };
    // Without an installed copy nothing is topped up from it.
    std::filesystem::remove(Installed());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<kelMaterialDB> fromText = kelMaterialDB::FromText(c.text);
        EXPECT_TRUE(fromText->Damaged());
        // A count of -1 means that the number of materials is not checked, only that the text is
        // reported as damaged.
        if (c.count >= 0)
            EXPECT_EQ(fromText->GetCount(), c.count);
        // The report's materials come from the user's file: a message, then the partial list.
        WriteFileBytes(User(), c.text);
        boxes().clear();
        // An empty list of solids is enough, because building the report already loads the
        // materials and shows the message.
        kelMassProp3DDlgC report({});
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0], Text(kMaterialTextDamaged));
        // Reading the text directly and reading it through the user's file have to keep the same
        // number of materials.
        EXPECT_EQ(report.Materials().GetCount(), fromText->GetCount());
        IniFile_FlushAll();
    }
    // A damaged file is never written over.
    kelMaterialDB db;
    boxes().clear();
    EXPECT_EQ(materialdb_AddMaterial(&db, "Alloys", "Brass", 0.3), MaterialAdd::refused);
    IniFile_FlushAll();
    // The user's file still holds the text of the last case, so a write by the refused addition
    // would show as a difference.
    EXPECT_EQ(ReadFileBytes(User()), cases[3].text);
}

}  // namespace
}  // namespace torvex::test

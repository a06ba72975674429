// The missing-texture question with scripted answers: asked once per name and
// folder in a document (letter case ignored), skip-all, locate-and-copy, a
// name that is no plain file name refused, and a fresh start per document.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/photorender/texture_check.h"
#include "tests/support/folder_roots.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class ScriptedQuestions : public TextureQuestionPort {
  public:
    int Ask(const std::string& message) override {
        asked.push_back(message);
        return answer;
    }
    std::string Locate(const std::string& name) override {
        located.push_back(name);
        return source;
    }
    void Tell(const std::string& text, const std::string& title) override {
        told.push_back(title + "|" + text);
    }
    int answer = TEXCHECK_SKIP;
    std::string source;
    std::vector<std::string> asked, located, told;
};

class TextureCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        FILE_ClearFolderListCache();
        textures_ = FILE_GetFolderPathEx(12, "");
        std::filesystem::create_directories(textures_);
        WriteFileBytes(textures_ + "Wood.bmp", "BM");
        FILE_ClearFolderListCache();
        texcheck_SetQuestionPort(&questions_);
        texcheck_ResetForDocument();
    }
    void TearDown() override {
        texcheck_SetQuestionPort(nullptr);
        texcheck_ResetForDocument();
        FILE_ClearFolderListCache();
    }
    TempDir dir_;
    FolderRoots roots_{dir_.path().string()};
    std::string textures_;
    ScriptedQuestions questions_;
};

TEST_F(TextureCheck, EachMissingNameIsAskedOncePerDocument) {
    struct Step {
        const char* name;
        bool present;
        std::size_t asked;
    };
    const std::vector<Step> steps = {
        {"Wood.bmp", true, 0},   // there, compared exactly
        {"wood.bmp", false, 1},  // another case is another file ...
        {"WOOD.BMP", false, 1},  // ... but the same question
        {"gone.png", false, 2}, {"gone.png", false, 2}, {"a.pn", false, 2},  // four characters: no question
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(CheckTextureFile(s.name, 12), s.present);
        EXPECT_EQ(questions_.asked.size(), s.asked);
    }
    EXPECT_NE(questions_.asked[1].find("gone.png"), std::string::npos);
    EXPECT_FALSE(CheckTextureFile("gone.png", 11));  // another folder asks again
    EXPECT_EQ(questions_.asked.size(), 3u);
    texcheck_ResetForDocument();
    EXPECT_FALSE(CheckTextureFile("gone.png", 12));
    EXPECT_EQ(questions_.asked.size(), 4u);
}

TEST_F(TextureCheck, SkipAllAsksNothingMoreUntilTheNextDocument) {
    questions_.answer = TEXCHECK_SKIP_ALL;
    EXPECT_FALSE(CheckTextureFile("first.png", 12));
    EXPECT_FALSE(CheckTextureFile("second.png", 12));
    EXPECT_EQ(questions_.asked.size(), 1u);
    texcheck_ResetForDocument();
    EXPECT_FALSE(CheckTextureFile("second.png", 12));
    EXPECT_EQ(questions_.asked.size(), 2u);
}

TEST_F(TextureCheck, LocateCopiesThePictureIntoTheFolder) {
    const std::string source = dir_.file("elsewhere.png");
    WriteFileBytes(source, "PNGDATA");
    questions_.answer = TEXCHECK_LOCATE;
    questions_.source = source;
    // Still reported missing for this call; the copy is there afterwards.
    EXPECT_FALSE(CheckTextureFile("label.png", 12));
    EXPECT_TRUE(std::filesystem::exists(textures_ + "label.png"));
    ASSERT_EQ(questions_.told.size(), 1u);
    EXPECT_EQ(questions_.told[0].rfind("|", 0), 0u);  // no title: the copy worked
    EXPECT_TRUE(CheckTextureFile("label.png", 12));

    // A cancelled choice copies nothing and says nothing.
    questions_.source.clear();
    EXPECT_FALSE(CheckTextureFile("other.png", 12));
    EXPECT_EQ(questions_.told.size(), 1u);

    // A name that would leave the folder is refused before anything is chosen.
    questions_.source = source;
    for (const char* bad : {"../../escape.png", "sub/dir.png", "back\\slash.png"}) {
        SCOPED_TRACE(bad);
        const std::size_t located = questions_.located.size();
        EXPECT_FALSE(CheckTextureFile(bad, 12));
        EXPECT_EQ(questions_.located.size(), located);
        EXPECT_EQ(questions_.told.back().rfind("Error|", 0), 0u);
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(textures_) / "../../escape.png"));
}

}  // namespace
}  // namespace torvex::test

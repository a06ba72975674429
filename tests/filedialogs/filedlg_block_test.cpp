// The bytes of the file-dialog protocol on the program's side: the request
// block and the checks on the helper's messages.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "modeling/filedialogs/filedlg_server.h"
#include "pickerapp/picker_protocol.h"

namespace {

using namespace std::string_literals;

// The texts go in with strcpy, which checks no length, so each one must fit its array in
// FileDlgRequest together with its NUL.
FileDlgRequest Request(char mode, const std::string& filter, const std::string& folder,
                       const std::string& name) {
    FileDlgRequest request;
    request.mode = mode;
    std::strcpy(request.filter, filter.c_str());
    std::strcpy(request.folder, folder.c_str());
    std::strcpy(request.name, name.c_str());
    return request;
}

// Taken by value because resize works on the copy; a text longer than the block would be cut, not
// refused.
std::string Padded(std::string bytes) {
    bytes.resize(kPickerBlockSize, '\0');
    return bytes;
}

TEST(FileDialogBlock, OpenBlockEndsAfterTheOwner) {
    std::string block;
    ASSERT_TRUE(FILEDLG_BuildRequestBlock(Request('O', "A (*.a)|*.a|", "/w/", "ignored"), 42, &block));
    // The literal breaks off before 42 because \042 would be read as one octal escape. The s
    // suffix keeps the embedded NULs, where a plain C string would end at the first. The name
    // "ignored" is absent: an open block stops at the owner.
    EXPECT_EQ(block, Padded("OA (*.a)|*.a|\0\0/w/\0"
                            "42\0"s));
}

TEST(FileDialogBlock, SaveBlockCarriesTheNameAndANegativeOwner) {
    std::string block;
    // INT32_MIN is the longest owner text, 11 characters with its sign.
    ASSERT_TRUE(FILEDLG_BuildRequestBlock(Request('S', "T|*.tx|", "/w/", "part"), INT32_MIN, &block));
    EXPECT_EQ(block, Padded("ST|*.tx|\0\0/w/\0-2147483648\0part\0"s));
    // Any mode but 'O' is a save for the helper, so it gets the name too.
    ASSERT_TRUE(FILEDLG_BuildRequestBlock(Request('X', "T|*.tx|", "/w/", "part"), -1, &block));
    EXPECT_EQ(block, Padded("XT|*.tx|\0\0/w/\0-1\0part\0"s));
}

TEST(FileDialogBlock, ProgramTextGoesOutAsUtf8AndPathsAsTheyAre) {
    // \xE9 and \x80 are single Windows-1252 bytes, é and the euro sign, and grow to two and three
    // UTF-8 bytes. The folder already holds UTF-8, so a second conversion would spoil it.
    std::string block;
    ASSERT_TRUE(
        FILEDLG_BuildRequestBlock(Request('O', "Fichiers \xE9 \x80|*.a|", "/d\xC3\xA9/", ""), 0, &block));
    EXPECT_EQ(block, Padded("OFichiers \xC3\xA9 \xE2\x82\xAC|*.a|\0\0/d\xC3\xA9/\0"
                            "0\0"s));
}

TEST(FileDialogBlock, RequestsThatDoNotFitAreRefused) {
    // Save block: mode, filter + NUL, NUL, folder + NUL, "0" + NUL, name + NUL.
    const std::string folder(1000, 'f');
    const std::string name(100, 'n');
    // 1 + 1 + 1 + 1000 + 1 + 2 + 100 + 1 = 1107, which leaves 893 filter characters in a block of
    // 2000.
    const std::size_t fixed = 1 + 1 + 1 + folder.size() + 1 + 2 + name.size() + 1;
    std::string block;
    const std::string fits(kPickerBlockSize - fixed, 'x');
    ASSERT_TRUE(FILEDLG_BuildRequestBlock(Request('S', fits, folder, name), 0, &block));
    // The last byte is the name's own NUL and the one before it the last 'n', so the block is full
    // without padding; one more 'x' must be refused.
    EXPECT_EQ(block.back(), '\0');
    EXPECT_NE(block[kPickerBlockSize - 2], '\0');
    EXPECT_FALSE(FILEDLG_BuildRequestBlock(Request('S', fits + "x", folder, name), 0, &block));

    FileDlgRequest unterminated = Request('O', "", "/", "");
    // Leaves no NUL in the whole array, so the builder has to notice that within the array's
    // bounds.
    std::memset(unterminated.folder, 'a', sizeof unterminated.folder);
    EXPECT_FALSE(FILEDLG_BuildRequestBlock(unterminated, 0, &block));
    EXPECT_FALSE(FILEDLG_BuildRequestBlock(Request('\0', "", "/", ""), 0, &block));
}

TEST(FileDialogBlock, HelperMessages) {
    EXPECT_TRUE(FILEDLG_IsFirstMessage(std::string(kPickerBlockSize, '\0')));
    EXPECT_FALSE(FILEDLG_IsFirstMessage(Padded("x")));
    EXPECT_FALSE(FILEDLG_IsFirstMessage(std::string(kPickerBlockSize + 1, '\0')));

    struct Case {
        const char* what;
        std::string message;
        bool valid;
        std::string answer;
    };
    // The limit counts the leading slash, hence one 'a' fewer.
    const std::string longest = "/" + std::string(kPickerMaxAnswer - 1, 'a');
    std::string garbage = Padded("/a.tx");
    garbage.back() = 'z';
    const Case cases[] = {
        {"path", Padded("/w/plate.tx"), true, "/w/plate.tx"},
        {"cancel", Padded(""), true, ""},
        {"longest answer", Padded(longest), true, longest},
        {"one byte too long", Padded(longest + "a"), false, ""},
        {"relative path", Padded("w/plate.tx"), false, ""},
        {"no NUL", std::string(kPickerBlockSize, '/'), false, ""},
        {"bytes after the NUL", garbage, false, ""},
        {"2,001 bytes", Padded("/a") + '\0', false, ""},
        {"1,999 bytes", Padded("/a").substr(1), false, ""},
    };
    for (const Case& c : cases) {
        // A refused message must leave the caller's string as it was, which the preset text makes
        // visible.
        std::string answer = "untouched";
        EXPECT_EQ(FILEDLG_ReadAnswer(c.message, &answer), c.valid) << c.what;
        EXPECT_EQ(answer, c.valid ? c.answer : "untouched") << c.what;
    }
}

}  // namespace

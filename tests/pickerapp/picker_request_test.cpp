// The helper's reading of the request block and of the filter text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pickerapp/picker_protocol.h"
#include "pickerapp/picker_request.h"

namespace {

using namespace std::string_literals;

// NULs fill the block up to its fixed size, so fields left out at the end read as empty.
std::string Padded(std::string bytes) {
    bytes.resize(kPickerBlockSize, '\0');
    return bytes;
}

TEST(PickerRequest, ReadsOpenAndSaveBlocks) {
    PickerRequest open;
    // The filter follows the mode letter directly, and NULs end filter, title, folder and owner in
    // turn. The literal is split before 42 because \042 would be one octal escape.
    ASSERT_TRUE(picker_ParseRequest(Padded("OA|*.a|\0Title\0/w/\0"
                                           "42\0"s),
                                    &open));
    EXPECT_TRUE(open.IsOpen());
    EXPECT_EQ(open.filter, "A|*.a|");
    EXPECT_EQ(open.title, "Title");
    EXPECT_EQ(open.folder, "/w/");
    EXPECT_EQ(open.owner, "42");
    EXPECT_EQ(open.name, "");

    PickerRequest save;
    // Two NULs in a row are an empty title; it keeps its place, so the folder is still the third
    // field.
    ASSERT_TRUE(picker_ParseRequest(Padded("ZA|*.a|\0\0/w/\0-7\0part\0"s), &save));
    EXPECT_FALSE(save.IsOpen());
    EXPECT_EQ(save.owner, "-7");
    EXPECT_EQ(save.name, "part");
}

TEST(PickerRequest, RefusesWhatIsNoRequest) {
    const std::string unterminated = "S" + std::string(kPickerBlockSize - 1, 'x');
    // The last block is exactly full: 1 byte of mode, size - 8 of filter, 4 for "\0\0/\0", 2 for
    // the owner and 1 for the name, so only the final NUL is lacking.
    const std::string cases[] = {
        std::string(kPickerBlockSize, '\0'),  // what an absent server leaves: mode 0
        Padded("OA|*.a|\0\0/w/\0"
               "42\0"s)
            .substr(1),  // 1,999 bytes
        Padded("OA|*.a|\0\0/w/\0"
               "42\0"s) +
            '\0',                        // 2,001 bytes
        Padded("OA|*.a|\0\0/w/\0x\0"s),  // owner not a number
        Padded("OA|*.a|\0\0/w/\0-\0"s),  // owner not a number
        unterminated,                    // filter without NUL
        "S" + std::string(kPickerBlockSize - 8, 'x') +
            "\0\0/\0"
            "1\0"s +
            "n",  // name without NUL
    };
    for (const std::string& block : cases) {
        PickerRequest request;
        // The marker shows that a refused block leaves the caller's request as it was.
        request.filter = "untouched";
        EXPECT_FALSE(picker_ParseRequest(block, &request));
        EXPECT_EQ(request.filter, "untouched");
    }
}

TEST(PickerRequest, FilterEntriesSplitOnlyAtBars) {
    // Parts pair up as description and patterns. Blanks around a pattern and empty patterns
    // between semicolons are dropped; "Empty" has no pattern and "Dangling" no second part, so
    // neither becomes an entry.
    const std::vector<PickerFilter> entries =
        picker_SplitFilter("Notes: plain (*.txt)|*.txt|Pictures|*.bmp; *.tif ;;|Empty||Dangling");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].description, "Notes: plain (*.txt)");
    EXPECT_EQ(entries[0].patterns, std::vector<std::string>{"*.txt"});
    EXPECT_EQ(entries[1].description, "Pictures");
    EXPECT_EQ(entries[1].patterns, (std::vector<std::string>{"*.bmp", "*.tif"}));
    EXPECT_TRUE(picker_SplitFilter("").empty());
}

TEST(PickerRequest, DefaultSuffixIsTheFirstPatternsPlainSuffix) {
    struct Case {
        const char* filter;
        const char* suffix;
    };
    // A suffix needs a first pattern of "*" and then text without wildcards: "*.tar.gz" gives all
    // of ".tar.gz", while "*.prt*" and "plate.tx" give none.
    const Case cases[] = {
        {"Torvex Files (*.tx)|*.tx|All Files (*.*)|*.*|", ".tx"},
        {"DXF Files (*.dxf)|*.dxf;|", ".dxf"},
        {"All Files (*.*)|*.*|", ""},
        {"ProE Files (*.prt*)|*.prt*|", ""},
        {"Claris CAD Files (*.ccad, *.*)|*.ccad;*.*|", ".ccad"},
        {"Archives|*.tar.gz|", ".tar.gz"},
        {"Named|plate.tx|", ""},
        {"No pattern", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picker_DefaultSuffix(c.filter), c.suffix) << c.filter;
    }
}

TEST(PickerRequest, AnswerMessage) {
    EXPECT_EQ(picker_AnswerMessage("/w/plate.tx"), Padded("/w/plate.tx"));
    EXPECT_EQ(picker_AnswerMessage(""), Padded(""));
    const std::string longest(kPickerMaxAnswer, 'a');
    EXPECT_EQ(picker_AnswerMessage(longest), Padded(longest));
    // One character too many gives the empty answer, not a shortened path that would name another
    // file.
    EXPECT_EQ(picker_AnswerMessage(longest + "a"), Padded(""));
}

}  // namespace

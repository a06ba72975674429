// The filters of the open and save requests and the all-files rules.
#include <string>

#include <gtest/gtest.h>

#include "modeling/filedialogs/filedlg_requests.h"

namespace {

// A filter is a run of "description|patterns|" pairs, each part closed by its own bar, so whole
// filters can be joined by plain concatenation.
const std::string kAllFiles = "All Files (*.*)|*.*|";
const std::string kAllSupported =
    "All Supported Files|*.bmp;*.cut;*.g3;*.gif;*.hdr;*.ico;*.iff;*.jng;*.jpg;*.jpeg;*.koa;*.mng;*.pbm;*.pcd;"
    "*.pcx;*.pgm;*.png;*.ppm;*.psd;*.ras;*.sgi;*.tga;*.tif;*.wbmp;*.xbm;*.xpm;*.lwi|";

TEST(FileDialogFilters, RequestFilters) {
    // The same code can give different filters for open and save, so a case is named by both.
    struct Case {
        short code;
        bool open;
        std::string filter;
    };
    const Case cases[] = {
        {1, false, "Torvex Files (*.tx)|*.tx|" + kAllFiles},
        {1, true,
         "Torvex Files (*.tx)|*.tx|Quilmark 3D Modeling Files "
         "(*.tx,*.pm,*.os,*.ul,*.ts)|*.tx;*.pm;*.os;*.ul;*.ts|"
         "Halvard (*.tk6)|*.tk6|" +
             kAllFiles},
        {59, true,
         "Trisk Solids (*.ts)|*.ts|Quilmark 3D Modeling Files "
         "(*.tx,*.pm,*.os,*.ul,*.ts)|*.tx;*.pm;*.os;*.ul;*.ts|" +
             kAllFiles},
        {59, false, "Trisk Solids (*.ts)|*.ts|" + kAllFiles},
        {3, false, "DXF Files (*.dxf)|*.dxf;|" + kAllFiles},
        // Picture and movie saves offer no all-files entry; their opens do.
        {20, false, "Targa Files (*.tga)|*.tga|" + kAllSupported},
        {20, true, "Targa Files (*.tga)|*.tga|" + kAllSupported + kAllFiles},
        {19, false, "Windows Bitmap Files (*.bmp)|*.bmp|"},
        {76, false, "Portable Graymap (*.pgm)|*.pgm|"},
        {84, false, "Wireless Bitmap (*.wbmp)|*.wbmp|"},
        {74, false,
         "Windows Bitmap Files (*.bmp)|*.bmp|Joint Photographic Experts Group (*.jpg,*.jpeg)|"
         "*.jpg;*.jpeg|LightWorks Image (*.lwi)|*.lwi|Targa Files (*.tga)|*.tga|TIFF Files (*.tif)|*.tif|" +
             kAllFiles},
        // Codes without a row of their own: the all-files entry alone.
        {8, true, kAllFiles},
        {55, false, kAllFiles},
        {99, true, kAllFiles},
    };
    // The failure text adds the direction because codes 1, 59 and 20 appear twice.
    for (const Case& c : cases) {
        EXPECT_EQ(win_RequestFilter(c.code, c.open), c.filter) << c.code << (c.open ? " open" : " save");
    }
}

TEST(FileDialogFilters, PictureOpenListsEveryReadableFormatWithoutAllFiles) {
    const std::string open = win_RequestFilter(66, true);
    // Only the two ends of this long list are compared below; the exact length catches an entry
    // gained or lost in the middle.
    EXPECT_EQ(open.size(), 975u);
    // rfind with start 0 can match at index 0 alone, which makes it a test for a prefix.
    EXPECT_EQ(open.rfind("Windows Bitmap Files (*.bmp)|*.bmp|Raw Fax G3 (*.g3)|*.g3|", 0), 0u);
    EXPECT_EQ(open.substr(open.size() - kAllSupported.size()), kAllSupported);
    EXPECT_EQ(open.find("(*.*)"), std::string::npos);
    // Here the save has the all-files entry and the open does not, the reverse of code 20.
    EXPECT_EQ(win_RequestFilter(66, false), open + kAllFiles);
}

TEST(FileDialogFilters, EveryRowIsPairsOfDescriptionAndPatterns) {
    // The range takes in codes without a row, such as 8 and 55, so an empty row is accepted below.
    for (short code = 1; code <= 98; ++code) {
        for (const bool open : {true, false}) {
            const std::string row = win_FileTypeFilter(code, open);
            std::size_t bars = 0;
            for (const char c : row) {
                // The comparison adds 0 or 1. One pair, as in "Windows Bitmap Files
                // (*.bmp)|*.bmp|", gives two bars; an odd total would make descriptions and
                // patterns swap places from the missing bar on.
                bars += c == '|';
            }
            EXPECT_EQ(bars % 2, 0u) << code;
            EXPECT_TRUE(row.empty() || row.back() == '|') << code;
            // At most 1023 bytes, so that the filter and its NUL fit in 1024.
            EXPECT_LT(win_RequestFilter(code, open).size(), 1024u) << code;
        }
    }
}

}  // namespace

// A trimmed sheet whose second piece's kernel data in the file is damaged,
// opened by Ctrl+O as a user does it: the open says it rebuilt the piece, and
// shaded both pieces show either side of the line; saved by File > Save As
// (a compact save, the preferences' default) and opened again, both show
// again without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// The block header of the kernel data in a document: tag, version, length, checksum.
constexpr size_t kKernelBlockHeader = 18;

bool SheetBlue(QRgb p) {
    return qBlue(p) > qRed(p) + 90 && qBlue(p) > qGreen(p) + 40;
}

// A byte of the payload of the file's last kernel block (the last piece's body) changed.
bool DamageLastKernelBlock(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t block = bytes.rfind("TVKB");
    if (block == std::string::npos || block + kKernelBlockHeader + 40 >= bytes.size())
        return false;
    bytes[block + kKernelBlockHeader + 40] ^= 0x5A;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

class DesktopTrimmedDocuments : public DesktopTest {
  protected:
    // Opens the document by Ctrl+O, each box that follows taken with Return
    // (their titles in *boxes), fits it and shows it shaded.
    void OpenShaded(const std::string& path, const std::string& picture, std::vector<std::string>* boxes) {
        ASSERT_TRUE(OpenTakingBoxes(path, picture, boxes)) << "Ctrl+O showed no box";
        desktop_->Key("ctrl+f");
        desktop_->Settle(2000);
        ShowShaded();
    }

    // The share of blue pixels in a strip along each side of what shows of
    // the sheet (left, right), about its middle: the line runs from (-10, -20)
    // to (10, 20) across the sheet of 40 x 40, so each strip lies in one piece,
    // and with one piece gone the other's far strip lies beyond the line.
    std::pair<double, double> BlueAtTheSides(const QImage& picture) {
        // What shows of the sheet: the columns and rows holding 150 blue pixels
        // or more (a palette's blue caption holds far fewer).
        const Rect r = Frame().rect;
        std::vector<int> columns(static_cast<size_t>(r.w), 0), rows(static_cast<size_t>(r.h), 0);
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                if (SheetBlue(picture.pixel(r.x + x, r.y + y)))
                    ++columns[static_cast<size_t>(x)], ++rows[static_cast<size_t>(y)];
        const auto span = [](const std::vector<int>& counts, int* first, int* last) {
            *first = -1, *last = -1;
            for (int i = 0; i < static_cast<int>(counts.size()); ++i)
                if (counts[static_cast<size_t>(i)] >= 150) {
                    *first = *first < 0 ? i : *first;
                    *last = i;
                }
        };
        int x0, x1, y0, y1;
        span(columns, &x0, &x1);
        span(rows, &y0, &y1);
        if (x1 - x0 < 100 || y1 - y0 < 100)
            return {-1, -1};
        x0 += r.x, x1 += r.x, y0 += r.y, y1 += r.y;
        const int w = x1 - x0, h = y1 - y0;
        const auto share = [&](int from, int to) {
            int blue = 0, all = 0;
            for (int y = y0 + 3 * h / 10; y < y1 - 3 * h / 10; ++y)
                for (int x = from; x < to; ++x, ++all)
                    blue += SheetBlue(picture.pixel(x, y)) ? 1 : 0;
            return all > 0 ? static_cast<double>(blue) / all : 0.0;
        };
        return {share(x0 + w / 40, x0 + w / 5), share(x1 - w / 5, x1 - w / 40)};
    }
};

TEST_F(DesktopTrimmedDocuments, APieceWhoseKernelDataIsDamagedIsRebuiltAndShownAfterASaveAndReopen) {
    const std::string path = Scratch() + "/trimmed.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "trimmed", path))
        << "the suite's writer made no document";
    ASSERT_TRUE(DamageLastKernelBlock(path));
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    std::vector<std::string> boxes;
    ASSERT_NO_FATAL_FAILURE(OpenShaded(path, "trimmed-open-box", &boxes));
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Open Document"), boxes.end())
        << "the open said nothing of the piece it rebuilt";
    const QImage opened = Still();
    KeepPicture(opened, "trimmed-opened.png");
    const auto [left, right] = BlueAtTheSides(opened);
    EXPECT_GT(left, 0.8) << "the left piece is not shown";
    EXPECT_GT(right, 0.8) << "the right piece is not shown";

    const std::string saved = Scratch() + "/saved.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As saved nothing";
    const std::set<xcb_window_t> ids = WindowIds();
    desktop_->Key("ctrl+F4");
    desktop_->Settle(2000);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck << " when the saved drawing closed";
    boxes.clear();
    ASSERT_NO_FATAL_FAILURE(OpenShaded(saved, "trimmed-reopen-box", &boxes));
    EXPECT_EQ(std::find(boxes.begin(), boxes.end(), "Open Document"), boxes.end())
        << "the saved document's open found something to tell";
    const QImage reopened = Still();
    KeepPicture(reopened, "trimmed-reopened.png");
    const auto [leftAgain, rightAgain] = BlueAtTheSides(reopened);
    EXPECT_GT(leftAgain, 0.8) << "the left piece is not shown after the reopen";
    EXPECT_GT(rightAgain, 0.8) << "the right piece is not shown after the reopen";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop

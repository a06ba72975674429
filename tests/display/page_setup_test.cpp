// The page setup and the PDF options of a drawing window: the sheet's size
// rules and the file records in both encodings.
#include <gtest/gtest.h>

#include <functional>

#include "modeling/base/fio.h"
#include "modeling/display/window/page_setup.h"
#include "modeling/display/window/window_records.h"
#include "tests/display/fio_roundtrip.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Checks how a drawing window's sheet size is worked out and how page setup and PDF option records
// are written, read and refused. A negative width or height marks a side that follows the printer,
// with the size itself as its magnitude; a positive one is fixed. The record tests pass a writer
// and a reader to FioRoundTrip and compare the results, while the refusal tests require the
// receiving page setup to stay as it was. The printer's orientation is shared state that
// SetLandscape also changes, so a test that depends on it has to set it first.
TEST(PageSetup, TheSheetFollowsThePrinterUntilItIsSet) {
    PageSetup page;
    EXPECT_TRUE(page.IsWidthAutomatic());
    EXPECT_TRUE(page.IsHeightAutomatic());
    // False returns the stored value with its sign, true the plain size: -10.5 and 10.5 for the
    // same side.
    EXPECT_EQ(page.GetHeight(false), -10.5);
    EXPECT_EQ(page.GetHeight(true), 10.5);
    double height = 0, width = 0;
    page.SetScale(2);
    // A scale argument of 0 means the page's own scale, here 2, so 10.5 becomes 5.25 and the width
    // of 8 becomes 4. The return value is the scale that was used.
    EXPECT_EQ(page.GetSheetSize(&height, &width, 0), 2);
    EXPECT_EQ(height, 5.25);
    EXPECT_EQ(width, 4);
    // A nonzero argument overrides the page's scale for this call: 8 / 4 gives a width of 2.
    EXPECT_EQ(page.GetSheetSize(&height, &width, 4), 4) << "a given scale";
    EXPECT_EQ(width, 2);
    page.SetWidth(11);
    EXPECT_FALSE(page.IsWidthAutomatic());
    page.SetLandscape(1);
    EXPECT_EQ(page_PrinterLandscape(), 1) << "the printer's orientation follows";
    page.SetLandscape(0);
    EXPECT_EQ(page_PrinterLandscape(), 0);
}

// A new window's sheet follows the printer, asked when the sheet is first read
// and for the orientation the printer had when the window was made: the same
// page setup, and the same record, as asking at once.
TEST(PageSetup, AFollowingSheetAsksThePrinterWhenFirstRead) {
    for (int16_t landscape : {0, 1}) {
        page_SetPrinterLandscape(landscape);
        double width = 0, height = 0;
        page_PrintableSizeFor(landscape, &width, &height);
        // The reference is built by hand: the printable size is asked for now and stored negated,
        // which is the form a following side takes.
        PageSetup asked;
        asked.SetWidth(-width);
        asked.SetHeight(-height);
        PageSetup followed;
        followed.FollowPrinter();
        page_SetPrinterLandscape(1 - landscape);  // turned after the window was made
        EXPECT_TRUE(followed.IsWidthAutomatic());
        EXPECT_TRUE(followed.IsHeightAutomatic());
        EXPECT_EQ(followed, asked);
        // The printer has been turned since, yet the size must still be the one for the
        // orientation at the time of FollowPrinter.
        EXPECT_EQ(followed.GetWidth(false), -width);
        EXPECT_EQ(followed.GetHeight(true), height);
        for (signed char mode : {FIO_MODE_TEXT, FIO_MODE_BINARY}) {
            // No size is read from this page setup before it is written, so Write itself has to
            // settle the printer's size; a record with an unresolved side would not equal asked.
            PageSetup pending;
            pending.FollowPrinter();
            PageSetup read;
            // Starting from a fixed width of 3 makes sure the equality below comes from the record
            // and not from the initial state.
            read.SetWidth(3);
            FioRoundTrip(
                mode, [&](FILE* f) { EXPECT_EQ(pending.Write(f, mode, 10), PAGE_RECORD_READ); },
                [&](FILE* f) { EXPECT_EQ(read.Read(f, mode), PAGE_RECORD_READ); });
            EXPECT_EQ(read, asked) << static_cast<int>(mode);
        }
        // Setting one side keeps the other one following the printer.
        PageSetup half;
        half.FollowPrinter();
        half.SetWidth(11);
        EXPECT_FALSE(half.IsWidthAutomatic());
        EXPECT_TRUE(half.IsHeightAutomatic());
        EXPECT_EQ(half.GetHeight(false), -height);
    }
    page_SetPrinterLandscape(0);
}

TEST(PageSetup, RecordsRoundTripInBothEncodings) {
    for (signed char mode : {FIO_MODE_TEXT, FIO_MODE_BINARY}) {
        PageSetup written;
        written.origin = Pt3D(1.5, -2, 3);
        written.layoutNumber = 7;
        written.layoutFactor = 0.25;
        written.layoutFlags = {1, 0, 1, 1};
        written.margin = 0.5;
        written.printFlags.flags = {0, 1, 0, 1, 0};
        written.SetLandscape(1);
        written.SetWidth(11);
        // One fixed and one following side in the same record: the minus sign must survive, or the
        // height would come back as fixed.
        written.SetHeight(-8.5);
        written.SetScale(3);
        PageSetup read;
        FioRoundTrip(
            mode, [&](FILE* f) { EXPECT_EQ(written.Write(f, mode, 10), PAGE_RECORD_READ); },
            [&](FILE* f) { EXPECT_EQ(read.Read(f, mode), PAGE_RECORD_READ); });
        EXPECT_EQ(read, written) << static_cast<int>(mode);
    }
    // Save versions 0 and 1 have no page setup record.
    for (int16_t version : {0, 1}) {
        // Write answers 101 here although it puts nothing in the file; the proof is that reading
        // even one short fails.
        FioRoundTrip(
            FIO_MODE_BINARY, [&](FILE* f) { EXPECT_EQ(PageSetup().Write(f, FIO_MODE_BINARY, version), 101); },
            [&](FILE* f) {
                (void)FIO_ReadShort(f, FIO_MODE_BINARY);
                EXPECT_TRUE(FIO_Failed(f)) << "nothing was written for version " << version;
            });
    }
}

TEST(PageSetup, ARecordOfAnotherVersionLeavesThePageSetup) {
    TempDir dir;
    PageSetup page;
    // A scale other than the default lets the test notice a reader that resets the page before
    // refusing the record.
    page.SetScale(5);
    const PageSetup before = page;
    FioRoundTrip(
        FIO_MODE_BINARY, [](FILE* f) { FIO_WriteShort(f, FIO_MODE_BINARY, 2); },
        [&](FILE* f) { EXPECT_EQ(page.Read(f, FIO_MODE_BINARY), PAGE_RECORD_SKIPPED); });
    EXPECT_EQ(page, before);
    // PageFlags of another version: the answer is 100 and nothing is kept.
    const std::string path = dir.file("flags");
    FILE* out = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    PageSetup other;
    other.SetScale(9);
    other.Write(out, FIO_MODE_BINARY, 10);
    ASSERT_TRUE(FIO_Close(out, FIO_MODE_BINARY));
    std::string bytes = ReadFileBytes(path);
    // Version, origin, layout number, factor, four flags, margin, landscape,
    // width, height and scale come before the flags' version.
    const std::size_t flagsVersion = 2 + 24 + 4 + 8 + 4 + 8 + 1 + 24;
    // 75 + 2 for the version + 5 one-byte flags makes 82. Checking the total first stops the test
    // if the layout changes, before a wrong byte is patched.
    ASSERT_EQ(bytes.size(), flagsVersion + 2 + 5);
    // Only the inner version is altered. The outer one stays valid, so the reader gets through all
    // the earlier fields before it has to refuse, and none of them, such as the scale of 9, may
    // reach the page.
    bytes[flagsVersion + 1] = 3;
    WriteFileBytes(path, bytes);
    FILE* in = FIO_Open(FIO_MODE_BINARY, FIO_OP_READ, path.c_str());
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(page.Read(in, FIO_MODE_BINARY), PAGE_RECORD_SKIPPED);
    FIO_Close(in, FIO_MODE_BINARY);
    EXPECT_EQ(page, before);
}

TEST(PdfOptions, RecordsRoundTripAndVersionOneKeepsTheUnitsUnchosen) {
    for (signed char mode : {FIO_MODE_TEXT, FIO_MODE_BINARY}) {
        PdfOpts written;
        // The empty set in the middle must keep its place between its neighbours, and 300 does not
        // fit in one byte.
        written.pageLayerMaps = {{1, 2, 300}, {}, {7}};
        PdfPageSetup page;
        page.values[0] = 8.5;
        page.values[5] = -1;
        page.flag1 = true;
        page.number = 4;
        written.pages = {page, PdfPageSetup{}};
        written.units = 2;
        PdfOpts read;
        FioRoundTrip(
            mode,
            [&](FILE* f) {
                // The record is written piece by piece, so this order is the layout
                // win_ReadPdfOpts expects: version, layer maps, pages, then units from version 2
                // on.
                FIO_WriteRecordStart(f, mode, "PdfOpts");
                FIO_WriteShort(f, mode, 2);
                FIO_WriteIdSetList(f, mode, written.pageLayerMaps);
                FIO_WritePdfPages(f, mode, written.pages);
                FIO_WriteInt(f, mode, written.units);
                FIO_WriteRecordEnd(f, mode);
            },
            [&](FILE* f) { EXPECT_TRUE(win_ReadPdfOpts(f, mode, &read)); });
        EXPECT_EQ(read.pageLayerMaps, written.pageLayerMaps);
        ASSERT_EQ(read.pages.size(), 2u);
        EXPECT_EQ(read.pages[0].values[0], 8.5);
        EXPECT_TRUE(read.pages[0].flag1);
        EXPECT_EQ(read.pages[0].number, 4);
        EXPECT_EQ(read.units, 2);

        // Version 1 has no units: they stay unchosen.
        FioRoundTrip(
            mode,
            [&](FILE* f) {
                FIO_WriteRecordStart(f, mode, "PdfOpts");
                FIO_WriteShort(f, mode, 1);
                FIO_WriteIdSetList(f, mode, written.pageLayerMaps);
                FIO_WritePdfPages(f, mode, {});
                FIO_WriteRecordEnd(f, mode);
                // A marker behind the record: reading 99 afterwards shows that the reader consumed
                // neither too little nor too much.
                FIO_WriteShort(f, mode, 99);
            },
            [&](FILE* f) {
                EXPECT_TRUE(win_ReadPdfOpts(f, mode, &read));
                EXPECT_EQ(FIO_ReadShort(f, mode), 99) << "the record was read to its end";
            });
        // read still held 2 from the version 2 record, so the reader must set -1 itself when the
        // units are absent.
        EXPECT_EQ(read.units, -1);
        EXPECT_EQ(read.pageLayerMaps.size(), 3u);
    }
    // A newer version cannot be stepped over: refused.
    PdfOpts untouched;
    FioRoundTrip(
        FIO_MODE_BINARY, [](FILE* f) { FIO_WriteShort(f, FIO_MODE_BINARY, 3); },
        [&](FILE* f) { EXPECT_FALSE(win_ReadPdfOpts(f, FIO_MODE_BINARY, &untouched)); });
}

}  // namespace
}  // namespace torvex::test

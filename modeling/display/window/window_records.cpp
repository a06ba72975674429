// A drawing window's records in the native document (see window_records.h).
#include "modeling/display/window/window_records.h"

#include <optional>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/msglog.h"
#include "modeling/display/render_modes/analysis_display.h"
#include "modeling/display/window/window_record.h"
#include "modeling/display/window/window_table.h"

namespace {

// Moves a drawing window's PDF options, analysis display and page setup between its record and the
// document stream. Saving takes the values straight from the current window. Opening runs in two
// steps: a Read function parses into a slot of the shared PendingRecords, and the matching Apply
// function later empties that slot into the window that is current by then. The Section functions
// at the end bundle these callbacks as handlers, while the small accessors change a record's PDF
// options directly.
constexpr const char* kSource = "display/window";

// What the last read parsed, waiting for the document to be read whole.
struct PendingRecords {
    // An empty slot makes the matching apply step leave the window alone. A slot is empty before
    // the first read, after a failed one and once it has been applied.
    std::optional<PdfOpts> pdf;
    std::optional<AnalysisDisplay> analysis;
    std::optional<PageSetup> pageSetup;
};

// One instance serves the whole program, so a second read before the apply replaces what the first
// one left.
PendingRecords& Pending() {
    static PendingRecords pending;
    return pending;
}

// Whether this read had the section at all (the document's master version
// decides): only then is what waits from it this read's, not a leftover of a
// read that failed.
bool HadSection(const DocReadContext& ctx, int aboveMasterVersion) {
    // The test is strict: with master version 4 the PDF options (above 3) count as read, but the
    // analysis display (above 4) does not.
    return ctx.masterVersion > aboveMasterVersion;
}

TableWindowRecord* CurrentRecord() {
    if (globals == nullptr || globals->CurDrawWindow < 0) {
        LOGGER_Error("globals->CurDrawWindow < 0", kSource, __LINE__);
        return nullptr;
    }
    TableWindowRecord* record = nullptr;
    win_GetCurrentWindow(&record);
    return record;
}

bool Fail(DocReadContext& ctx, const std::string& message) {
    // The first message is kept, so a later failure cannot hide the one that came before it; the
    // log still gets each message.
    if (ctx.error.empty())
        ctx.error = message;
    LOGGER_Error(message.c_str(), kSource, __LINE__);
    return false;
}

// ---- PDF options ----

bool WritePdf(DocWriteContext& ctx) {
    return win_WritePdfOpts(ctx.stream, ctx.mode);
}

bool ReadPdf(DocReadContext& ctx) {
    // Emptied before parsing, so that a failure below leaves no options of an earlier read for
    // ApplyPdf to take.
    Pending().pdf.reset();
    PdfOpts read;
    if (!win_ReadPdfOpts(ctx.stream, ctx.mode, &read))
        return Fail(ctx, "PDF options: the record is damaged or of a version this program cannot read");
    Pending().pdf = std::move(read);
    return true;
}

void ApplyPdf(const DocReadContext& ctx) {
    std::optional<PdfOpts> read = std::move(Pending().pdf);
    // Moving from an optional leaves it engaged with a moved-from value, so it needs an explicit
    // reset. Done before the checks, this empties the slot even when the options are not applied.
    Pending().pdf.reset();
    TableWindowRecord* record = nullptr;
    if (read && HadSection(ctx, 3) && win_GetCurrentWindow(&record))
        record->pdf = std::move(*read);
}

// ---- analysis display ----

bool WriteAnalysis(DocWriteContext& ctx) {
    return win_WriteAnalysisDisplay(ctx.stream, ctx.mode);
}

bool ReadAnalysis(DocReadContext& ctx) {
    Pending().analysis.reset();
    // The version is consumed here, so analysis_ReadFields starts behind it. A zero ends the
    // record and leaves the slot empty, and the window then keeps the display it has.
    const int16_t version = FIO_ReadShort(ctx.stream, ctx.mode);
    if (FIO_Failed(ctx.stream))
        return Fail(ctx, "Analysis display: the record is missing");
    if (version == 0)
        return true;  // nothing stored
    // This is only logged: the fields must still be parsed, because the next section starts where
    // this one ends.
    if (globals == nullptr || globals->CurDrawWindow < 0)
        LOGGER_Error("Cannot get current window", kSource, __LINE__);
    AnalysisDisplay read;
    const int16_t result = analysis_ReadFields(&read, ctx.stream, ctx.mode);
    if (result != 1)
        return Fail(ctx, "Analysis display: the record is damaged");
    Pending().analysis = std::move(read);
    return true;
}

void ApplyAnalysis(const DocReadContext& ctx) {
    std::optional<AnalysisDisplay> read = std::move(Pending().analysis);
    Pending().analysis.reset();
    TableWindowRecord* record = nullptr;
    if (!read || !HadSection(ctx, 4) || !win_GetCurrentWindow(&record))
        return;
    // Range 3 is not part of the record: the window keeps its own.
    read->ranges[3] = record->analysis.ranges[3];
    // The whole display is replaced, which is why range 3 had to be copied into the read value
    // first.
    record->analysis = std::move(*read);
}

// ---- page setup ----

bool WritePage(DocWriteContext& ctx) {
    return win_WritePageSetup(ctx.stream, ctx.mode, static_cast<int16_t>(ctx.generation));
}

bool ReadPage(DocReadContext& ctx) {
    Pending().pageSetup.reset();
    // The position before the version is kept because PageSetup::Read is given the record from its
    // start; the version read here is only a look ahead, undone by the seek below.
    const long start = std::ftell(ctx.stream);
    const int16_t version = FIO_ReadShort(ctx.stream, ctx.mode);
    if (FIO_Failed(ctx.stream))
        return Fail(ctx, "Page setup: the record is missing");
    if (version == 0)
        return true;  // nothing stored
    if (version != 1)
        return Fail(ctx, "Page setup: a record of version " + std::to_string(version) +
                             " cannot be read, and what follows it cannot be found");
    if (FIO_Seek(ctx.stream, start) != 0)
        return Fail(ctx, "Page setup: the record cannot be read");
    PageSetup read;
    if (read.Read(ctx.stream, ctx.mode) != PAGE_RECORD_READ)
        return Fail(ctx, "Page setup: the record is damaged");
    Pending().pageSetup = read;
    return true;
}

void ApplyPage(const DocReadContext& ctx) {
    std::optional<PageSetup> read = std::move(Pending().pageSetup);
    Pending().pageSetup.reset();
    TableWindowRecord* record = nullptr;
    // The limit 0 accepts a read from master version 1 upwards.
    if (read && HadSection(ctx, 0) && win_GetCurrentWindow(&record))
        record->pageSetup = *read;
}

// A section whose read is applied once the whole document has been read.
DocSectionHandler Section(bool (*write)(DocWriteContext&), bool (*read)(DocReadContext&),
                          void (*apply)(const DocReadContext&)) {
    DocSectionHandler h;
    h.write = write;
    h.read = read;
    h.apply = apply;
    return h;
}

}  // namespace

void win_ClearPdfPageMaps(TableWindowRecord* record) {
    if (record != nullptr)
        record->pdf.pageLayerMaps.clear();
}

// Clears only the pages; their layer maps stay until win_ClearPdfPageMaps is called.
void win_ClearPdfPages(TableWindowRecord* record) {
    if (record != nullptr)
        record->pdf.pages.clear();
}

void win_ResetPdfUnits(TableWindowRecord* record) {
    if (record != nullptr)
        record->pdf.units = -1;
}

void win_SetPdfPageMaps(TableWindowRecord* record, const std::vector<IdSet>& maps) {
    // Handing in the record's own list changes nothing and is skipped.
    if (record != nullptr && &record->pdf.pageLayerMaps != &maps)
        record->pdf.pageLayerMaps = maps;
}

void win_SetPdfPages(TableWindowRecord* record, const std::vector<PdfPageSetup>& pages) {
    if (record != nullptr && &record->pdf.pages != &pages)
        record->pdf.pages = pages;
}

// The order of the writes is the format: win_ReadPdfOpts takes maps, pages and units in the same
// sequence. Failures are looked for once, at the end, through the state of the stream.
bool win_WritePdfOpts(FILE* stream, signed char mode) {
    FIO_WriteRecordStart(stream, mode, "PdfOpts");
    FIO_WriteShort(stream, mode, WIN_PDF_OPTIONS_VERSION);
    // Without a window an empty record is written: a reader always finds the
    // fields its version promises.
    const TableWindowRecord* record = CurrentRecord();
    const PdfOpts empty;
    const PdfOpts& pdf = record != nullptr ? record->pdf : empty;
    FIO_WriteIdSetList(stream, mode, pdf.pageLayerMaps);
    FIO_WritePdfPages(stream, mode, pdf.pages);
    FIO_WriteInt(stream, mode, pdf.units);
    FIO_WriteRecordEnd(stream, mode);
    return !FIO_Failed(stream);
}

// Version 1 carries the maps and pages, and version 2 adds the units. A version 1 record therefore
// keeps the default units of PdfOpts, and version 0 keeps all its defaults. The result reaches out
// only after the record's end has been read without failure, so a failed call leaves out as it
// was; with a null out the record is still consumed.
bool win_ReadPdfOpts(FILE* stream, signed char mode, PdfOpts* out) {
    FIO_ReadRecordStart(stream, mode);
    const int16_t version = FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream) || version < 0 || version > WIN_PDF_OPTIONS_VERSION)
        return false;
    if (version >= 1 && (globals == nullptr || globals->CurDrawWindow < 0))
        LOGGER_Error("globals->CurDrawWindow < 0", kSource, __LINE__);
    PdfOpts read;
    if (version >= 1) {
        FIO_ReadIdSetList(stream, mode, read.pageLayerMaps);
        FIO_ReadPdfPages(stream, mode, read.pages);
    }
    if (version >= 2)
        read.units = FIO_ReadInt(stream, mode);
    FIO_ReadRecordEnd(stream, mode);
    if (FIO_Failed(stream))
        return false;
    if (out != nullptr)
        *out = std::move(read);
    return true;
}

// Without a window a single zero version still goes out, so that ReadAnalysis finds a record at
// this place in the stream.
bool win_WriteAnalysisDisplay(FILE* stream, signed char mode) {
    const TableWindowRecord* record = CurrentRecord();
    if (record != nullptr) {
        analysis_Write(record->analysis, stream, mode, true);
    } else {
        FIO_WriteShort(stream, mode, 0);  // nothing stored
    }
    return !FIO_Failed(stream);
}

// A missing window is not logged here, since the lookup does not go through CurrentRecord.
// WritePage passes the document's generation, narrowed to 16 bits, as saveVersion.
bool win_WritePageSetup(FILE* stream, signed char mode, int16_t saveVersion) {
    TableWindowRecord* record = nullptr;
    win_GetCurrentWindow(&record);
    const PageSetup standard;
    const PageSetup& page = record != nullptr ? record->pageSetup : standard;
    page.Write(stream, mode, saveVersion);
    return !FIO_Failed(stream);
}

// The handlers made here carry only function pointers; what passes between read and apply lies in
// Pending().
DocSectionHandler win_PdfOptionsSection() {
    return Section(WritePdf, ReadPdf, ApplyPdf);
}

DocSectionHandler win_AnalysisDisplaySection() {
    return Section(WriteAnalysis, ReadAnalysis, ApplyAnalysis);
}

DocSectionHandler win_PageSetupSection() {
    return Section(WritePage, ReadPage, ApplyPage);
}

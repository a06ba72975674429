// Autosave's cost, ours against a reference in the same run:
//   BM_CommandsWithAutosave  1,000,000 commands closed on an undo list, each
//                            followed by the Filing group's CheckAutoSave and
//                            ReduceCommandCount (autosave on with a 10-minute
//                            timer, so every command arms the toolkit's save
//                            timer and every reduction stops it: the dearest
//                            path), against the same commands closed bare.
//                            Target: within 1.2x (ratio).
//   BM_BackupOfALargeDocument  the backup of a document of 200 MB or more
//                            (the save command's autosave kind into the
//                            account's backup folder) against an ordinary
//                            Save of it to its own file. Target: within 1.2x
//                            (ratio); file_mb is the document's size.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "bench/temp_path.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/dialogs/preferences/prefs_filingpage.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_services.h"
#include "modeling/preferences/prefs_filing.h"
#include "modeling/undo/undolist.h"
#include "platform/win/winapp.h"
#include "tests/files/test_line.h"

namespace {

using torvex::test::TestLine;

constexpr int64_t kCommands = 1000000;
constexpr int64_t kBatch = 1000;  // the history is emptied after each batch, on both sides
constexpr std::uintmax_t kDocumentBytes = 200u * 1024u * 1024u;

// The folders of a fresh account under a scratch folder, for the whole run.
struct Account {
    Account() : base(bench::TempPath("autosave_bench")) {
        setenv("TORVEX_DATA_DIR", (base + "/share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
        setenv("XDG_STATE_HOME", (base + "/state").c_str(), 1);
        setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
        setenv("TORVEX_ALLUSERS_DIR", (base + "/allusers").c_str(), 1);
        FILE_ResetFolderRoots();
        std::filesystem::create_directories(base);
    }
    ~Account() {
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
    }
    std::string base;
};

Account& TheAccount() {
    static Account account;
    return account;
}

// The Filing group with autosave on, every 10 minutes, on the toolkit's timer.
std::unique_ptr<kelFilePrefsGroup> AutosaveGroup() {
    FilingHooks hooks;
    hooks.makeTimer = PREFS_MakeSaveTimer;
    hooks.hasCurrentDocument = [] { return true; };
    hooks.writeBackup = [] { return true; };
    PREFS_SetFilingHooks(hooks);
    auto group = std::make_unique<kelFilePrefsGroup>();
    group->AutoSave = 1;
    group->AutoSaveCommands = 0;
    group->AutoSaveMinutes = 10;
    return group;
}

void BM_CommandsWithAutosave(benchmark::State& state) {
    TheAccount();
    const std::unique_ptr<kelFilePrefsGroup> group = AutosaveGroup();
    TestLine line;
    UndoList history;
    auto commands = [&](bool autosave) {
        double seconds = 0;
        for (int64_t done = 0; done < kCommands; done += kBatch) {
            seconds += bench::TimeOf([&] {
                for (int64_t i = 0; i < kBatch; ++i) {
                    history.InitList("command", 1);
                    history.SaveFlag(&line, UNDO_FLAG_DELETE);
                    history.CloseList();
                    if (autosave) {
                        group->CheckAutoSave();
                        group->ReduceCommandCount(false);
                    }
                }
            });
            history.Clear();
        }
        return seconds;
    };
    const bench::Totals t = bench::Interleaved(
        state, [&] { return commands(true); }, [&] { return commands(false); });
    bench::ReportRatio(state, t.ours, t.reference);
    PREFS_SetFilingHooks(FilingHooks{});
}

void BM_BackupOfALargeDocument(benchmark::State& state) {
    TheAccount();
    DOC_RegisterEntityKind(ENT_LINE, {[](int) { return std::make_unique<TestLine>(); }, {}});
    DocModel document;
    DOC_BindDocument(&document);
    ModelList = document.model.get();
    CurrentLayerTable = document.layers.get();
    document.spec.SetPath(TheAccount().base + "/large.tx");
    document.spec.untitled = 0;
    // Lines until the saved document holds 200 MB.
    int64_t made = 0;
    auto add = [&](int64_t n) {
        for (int64_t i = 0; i < n; ++i, ++made) {
            auto* l = new TestLine();
            const double x = static_cast<double>(made);
            const Pt3D pts[2] = {{x, 0.5, 0}, {x + 1, 2.25, 1}};
            l->AssignPts(pts, 2);
            document.model->Append(l);
        }
    };
    add(1000000);
    const std::string own = document.spec.FullPath();
    if (DOC_SaveCommand(FILETYPE_NATIVE, DOC_SAVE) != 1) {
        state.SkipWithError("the save failed");
        DOC_BindDocument(nullptr);
        ModelList = nullptr;
        CurrentLayerTable = nullptr;
        return;
    }
    const std::uintmax_t perMillion = std::filesystem::file_size(own);
    if (perMillion < kDocumentBytes)
        add(static_cast<int64_t>((kDocumentBytes - perMillion) / (perMillion / 1000000) + 1));
    bool agree = true;
    std::uintmax_t size = 0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            const double s = bench::TimeOf(
                [&] { agree = agree && DOC_SaveCommand(FILETYPE_NATIVE, DOC_SAVE_AUTOSAVE) == 1; });
            return s;
        },
        [&] {
            const double s =
                bench::TimeOf([&] { agree = agree && DOC_SaveCommand(FILETYPE_NATIVE, DOC_SAVE) == 1; });
            size = std::filesystem::file_size(own);
            return s;
        });
    bench::Agree(state, agree && size >= kDocumentBytes, "a save failed or the document is under 200 MB");
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["file_mb"] = static_cast<double>(size) / (1024.0 * 1024.0);
    DOC_BindDocument(nullptr);
    ModelList = nullptr;
    CurrentLayerTable = nullptr;
}

}  // namespace

BENCHMARK(BM_CommandsWithAutosave)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_BackupOfALargeDocument)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    return bench::RunWithQt<QGuiApplication>(argc, argv, [] { qwin_Init(); });
}

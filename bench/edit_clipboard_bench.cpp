// Delete, Copy and Paste and the Edit menu's states on a model of 1,000,000
// lines, ours against a reference in the same run:
//   BM_DeleteAndUndo    Delete of 100,000 selected lines, then its Undo,
//                       each against a bare UndoList::SaveFlag loop on the
//                       same lines (and the history's undo of that loop).
//                       Target: each within 2x (delete_ratio, undo_ratio).
//                       walk_ratio: one bare walk of the model that finds
//                       the selected lines, against the same loop.
//   BM_CopyAndPaste     Copy of 100,000 lines into the system clipboard's
//                       payload, and Paste of another process's payload of
//                       100,000 lines, against the binary save and open of a
//                       100,000-line document. Target: the document's rates
//                       or better (copy_ratio, paste_ratio at most 1).
//   BM_PayloadAlone     The payload's own write of 100,000 lines and its read
//                       into a scratch list, against the same save and open
//                       (encode_ratio, decode_ratio): what Copy and Paste
//                       pay for the payload before any copy is made.
//   BM_MenuStates       menu_UpdateEditStates (1) with one selected line at
//                       the model's tail. Target: under 1 ms (ours_ms).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "bench/temp_path.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/curve_doc.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/clipboard/clip_copy.h"
#include "modeling/clipboard/clip_payload.h"
#include "modeling/clipboard/del_delete.h"
#include "modeling/clipboard/edit_menu.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_clipdata.h"

namespace {

constexpr int64_t kModel = 1000000;
constexpr int64_t kSelected = 100000;

// A drawing window's document: its model of lines, layers and history.
struct Document {
    Document() {
        DOC_BindDocument(&doc);
        ModelList = doc.model.get();
        CurrentLayerTable = doc.layers.get();
        undo_SetCurrent(&history);
    }
    ~Document() {
        undo_SetCurrent(nullptr);
        history.Clear();
        DOC_BindDocument(nullptr);
        ModelList = nullptr;
        CurrentLayerTable = nullptr;
    }
    std::vector<EntData*> AddLines(int64_t n, double y) {
        std::vector<EntData*> lines;
        lines.reserve(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i) {
            const Pt3D a(static_cast<double>(i), y, 0), b(static_cast<double>(i) + 1, y + 2, 1);
            auto* line = new LineClass(&a, &b);
            doc.model->Append(line);
            lines.push_back(line);
        }
        return lines;
    }
    // Opens the saved document into a document of its own, as File > Open
    // does (the reference of a paste), and binds this one again.
    bool OpenAnother(const FileSpec& spec) {
        DocModel other;
        DOC_BindDocument(&other);
        const bool read = DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1;
        DOC_BindDocument(&doc);
        ModelList = doc.model.get();
        CurrentLayerTable = doc.layers.get();
        return read;
    }
    DocModel doc;
    UndoList history;
};

void Select(const std::vector<EntData*>& lines, int64_t every, uint8_t on) {
    for (size_t i = 0; i < lines.size(); i += static_cast<size_t>(every))
        lines[i]->Flags().selected = on;
}

int64_t CountDeleted(const std::vector<EntData*>& lines) {
    int64_t n = 0;
    for (EntData* e : lines)
        n += e->Flags().deleteState == ENT_DELETED ? 1 : 0;
    return n;
}

void BM_DeleteAndUndo(benchmark::State& state) {
    Document d;
    const std::vector<EntData*> lines = d.AddLines(kModel, 0);
    const int64_t every = kModel / kSelected;
    std::vector<EntData*> chosen;
    for (size_t i = 0; i < lines.size(); i += static_cast<size_t>(every))
        chosen.push_back(lines[i]);
    double deleteOurs = 0, deleteRef = 0, undoOurs = 0, undoRef = 0, walk = 0;
    bool agree = true;
    for (auto _ : state) {
        Select(lines, every, 1);
        deleteOurs += bench::TimeOf([] { del_DeleteSelection(0); });
        agree = agree && CountDeleted(lines) == kSelected;
        undoOurs += bench::TimeOf([] { undo_Undo(0); });
        agree = agree && CountDeleted(lines) == 0;
        d.history.Clear();

        deleteRef += bench::TimeOf([&] {
            d.history.InitList("bare", 1);
            for (EntData* e : chosen)
                d.history.SaveFlag(e, UNDO_FLAG_DELETE);
            d.history.CloseList();
        });
        agree = agree && CountDeleted(lines) == kSelected;
        undoRef += bench::TimeOf([&] { d.history.PerformUndo(0); });
        agree = agree && CountDeleted(lines) == 0;
        d.history.Clear();
        for (EntData* e : chosen)
            e->Flags().selected = 0;
        // What finding the selection costs alone: one walk of the model
        // reading each entity's delete state and selected byte.
        int64_t found = 0;
        walk += bench::TimeOf([&] {
            for (EntListElement* e = d.doc.model->GetHead(); e != nullptr; e = e->Next())
                found +=
                    e->GetEntity()->Flags().selected != 0 && e->GetEntity()->Flags().deleteState == ENT_LIVE;
        });
        benchmark::DoNotOptimize(found);
    }
    if (!bench::Agree(state, agree, "a side did not delete or restore exactly the selected lines"))
        return;
    state.counters["delete_ratio"] = deleteOurs / deleteRef;
    state.counters["undo_ratio"] = undoOurs / undoRef;
    // The share of the bare loop that one walk of the 1,000,000-entity model takes.
    state.counters["walk_ratio"] = walk / deleteRef;
    bench::ReportRatio(state, (deleteOurs + undoOurs) / static_cast<double>(state.iterations()),
                       (deleteRef + undoRef) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DeleteAndUndo)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CopyAndPaste(benchmark::State& state) {
    const std::string path = bench::TempPath("edit_clipboard_bench", ".tx");
    std::vector<unsigned char> foreign;
    {
        // The document of the reference's save and open, and another
        // process's payload of the same lines.
        Document source;
        source.AddLines(kSelected, 5);
        EntListClass& model = *source.doc.model;
        clip_EncodePayload(model, source.doc.layers.get(), {0xFFFFFFF0u, 1}, &foreign);
    }
    Document d;
    const std::vector<EntData*> lines = d.AddLines(kSelected, 0);
    Select(lines, 1, 1);
    FileSpec spec;
    spec.SetPath(path);
    double copyOurs = 0, copyRef = 0, pasteOurs = 0, pasteRef = 0;
    bool agree = !foreign.empty();
    uint32_t serial = 1;
    for (auto _ : state) {
        copyOurs += bench::TimeOf([] { clip_Copy(CLIP_COPY); });
        agree = agree && globals->ClipboardList->Count() == kSelected;
        copyRef +=
            bench::TimeOf([&] { agree = agree && DOC_SaveNative(spec, FILETYPE_NATIVE, DOC_SAVE_AS) == 1; });

        foreign[15] = static_cast<unsigned char>(++serial);  // a new copy of the other process
        win_SetClipboardData(CLIP_MIME_TYPE, foreign);
        const int32_t before = d.doc.model->Count();
        pasteOurs += bench::TimeOf([] { clip_Paste(CLIP_PASTE); });
        agree = agree && d.doc.model->Count() == before + kSelected;
        d.history.Clear();
        // The pasted lines go again.
        for (EntListElement* e = d.doc.model->NextAfter(lines.back()); e != nullptr; e = e->Next())
            e->GetEntity()->Flags().SetDeleteState(ENT_TEMPORARY);
        entlist_PurgeTemporary(lines.back());
        Select(lines, 1, 1);

        pasteRef += bench::TimeOf([&] { agree = d.OpenAnother(spec) && agree; });
    }
    std::remove(path.c_str());
    if (!bench::Agree(state, agree, "a copy, save, paste or open did not carry every line"))
        return;
    state.counters["copy_ratio"] = copyOurs / copyRef;
    state.counters["paste_ratio"] = pasteOurs / pasteRef;
    bench::ReportRatio(state, (copyOurs + pasteOurs) / static_cast<double>(state.iterations()),
                       (copyRef + pasteRef) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CopyAndPaste)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PayloadAlone(benchmark::State& state) {
    const std::string path = bench::TempPath("edit_clipboard_payload", ".tx");
    Document d;
    d.AddLines(kSelected, 0);
    FileSpec spec;
    spec.SetPath(path);
    std::vector<unsigned char> bytes;
    double encode = 0, save = 0, decode = 0, open = 0;
    bool agree = true;
    for (auto _ : state) {
        encode += bench::TimeOf([&] {
            agree = agree && clip_EncodePayload(*d.doc.model, d.doc.layers.get(), {1, 1}, &bytes);
        });
        save +=
            bench::TimeOf([&] { agree = agree && DOC_SaveNative(spec, FILETYPE_NATIVE, DOC_SAVE_AS) == 1; });
        {
            EntListClass scratch(EntListOwnership::Owning);
            std::string error;
            decode += bench::TimeOf([&] { agree = agree && clip_DecodePayload(bytes, &scratch, &error); });
            agree = agree && scratch.Count() == kSelected;
        }
        open += bench::TimeOf([&] { agree = d.OpenAnother(spec) && agree; });
    }
    std::remove(path.c_str());
    if (!bench::Agree(state, agree, "the payload or the document did not carry every line"))
        return;
    state.counters["encode_ratio"] = encode / save;
    state.counters["decode_ratio"] = decode / open;
    bench::ReportRatio(state, (encode + decode) / static_cast<double>(state.iterations()),
                       (save + open) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PayloadAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MenuStates(benchmark::State& state) {
    Document d;
    const std::vector<EntData*> lines = d.AddLines(kModel, 0);
    gSelect->Select(lines.back(), true, 1, false);
    double ours = 0;
    for (auto _ : state)
        ours += bench::TimeOf([] { menu_UpdateEditStates(1); });
    gSelect->DeselectAll(false);
    state.counters["ours_ms"] = 1000.0 * ours / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MenuStates)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QGuiApplication>(
        argc, argv,
        [] {
            app_SetClipboardListPort(entlist_ClipboardListPort());
            AppSettings::CreateGlobals();
            curve_RegisterDocumentKinds();
            selection_Create();
        },
        [] { selection_Delete(); });
}

// The other process of the clipboard's two-process test: a program with a
// model and the clipboard commands that, on each line read from its standard
// input, copies entities to the system clipboard and says so on its standard
// output, and stays running (serving the clipboard) until told to quit:
//   "copy 1", "copy 2"  the shapes of that set (clip_peer_shapes.h), on its
//                       layer "L2", selected and copied with Copy;
//   "damaged"           its last copy again under a new serial, with the
//                       second half of the document's bytes flipped;
//   "deleted"           a copy of two lines that its document holds as
//                       deleted (split pieces kept for undo): nothing of it
//                       can be pasted;
//   "quit".
#include <QGuiApplication>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve_doc.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/clipboard/clip_copy.h"
#include "modeling/clipboard/clip_payload.h"
#include "modeling/files/doc_model.h"
#include "modeling/selection/selection.h"
#include "modeling/win2d/win2d_clipdata.h"
#include "tests/clipboard/clip_peer_shapes.h"

namespace {

// A line written into a payload as a deleted entity.
class WrittenAsDeleted : public LineClass {
  public:
    WrittenAsDeleted(const Pt3D& a, const Pt3D& b) : LineClass(&a, &b) {}
    int Write(FILE* stream, signed char mode, int generation) override {
        Flags().SetDeleteState(ENT_DELETED);
        const int written = LineClass::Write(stream, mode, generation);
        Flags().SetDeleteState(ENT_LIVE);
        return written;
    }
};

void Answer(const std::string& text) {
    std::fputs((text + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    app_SetClipboardListPort(entlist_ClipboardListPort());
    AppSettings::CreateGlobals();
    curve_RegisterDocumentKinds();
    selection_Create();
    DocModel doc;
    DOC_BindDocument(&doc);
    ModelList = doc.model.get();
    CurrentLayerTable = doc.layers.get();
    const int16_t layer = CurrentLayerTable->AddLayer("L2", 0, 0);
    uint32_t serial = 0x7000;

    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, static_cast<size_t>(got));
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line == "quit") {
                app.quit();
                return;
            }
            if (line == "copy 1" || line == "copy 2") {
                gSelect->DeselectAll(false);
                ModelList->Clear(1);
                for (EntData* e : torvex::test::PeerShapes(line == "copy 1" ? 1 : 2)) {
                    ModelList->Append(e);
                    e->SetLayer(layer, nullptr);
                    gSelect->Select(e, false, 1, false);
                }
                clip_Copy(CLIP_COPY);
                Answer(win_ClipboardHasData(CLIP_MIME_TYPE) ? "copied" : "not copied");
            } else if (line == "damaged") {
                std::vector<unsigned char> bytes;
                const bool encoded = clip_EncodePayload(*globals->ClipboardList, CurrentLayerTable,
                                                        {static_cast<uint32_t>(getpid()), ++serial}, &bytes);
                for (size_t i = bytes.size() / 2; i < bytes.size(); ++i)
                    bytes[i] ^= 0x5A;
                Answer(encoded && win_SetClipboardData(CLIP_MIME_TYPE, bytes) ? "damaged" : "not damaged");
            } else if (line == "deleted") {
                EntListClass pieces(EntListOwnership::Owning);
                pieces.Append(new WrittenAsDeleted(Pt3D(0, 0, 0), Pt3D(5, 0, 0)));
                pieces.Append(new WrittenAsDeleted(Pt3D(0, 1, 0), Pt3D(5, 1, 0)));
                std::vector<unsigned char> bytes;
                const bool encoded = clip_EncodePayload(pieces, CurrentLayerTable,
                                                        {static_cast<uint32_t>(getpid()), ++serial}, &bytes);
                Answer(encoded && win_SetClipboardData(CLIP_MIME_TYPE, bytes) ? "deleted" : "not deleted");
            } else {
                Answer("unknown");
            }
        }
    });
    Answer("ready");
    const int result = app.exec();
    selection_Delete();
    DOC_BindDocument(nullptr);
    ModelList = nullptr;
    CurrentLayerTable = nullptr;
    return result;
}

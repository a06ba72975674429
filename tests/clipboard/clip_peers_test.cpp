// Two processes on one X display share the program's clipboard: the other
// process (clip_peer, started by the test) copies a line, an arc and a
// spline of its layer "L2" and stays running; this one pastes them (same
// geometry, pens and colours, on this document's current layer) and saves
// them, and the saved document reads back the same. The other copies again:
// the next paste here gets those. A damaged payload from it shows the
// reader's message here and changes nothing; a copy of deleted entities only
// pastes nothing and says so. Under xvfb-run (xcb).
#include <gtest/gtest.h>

#include <QProcess>

#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/curve_doc.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/clipboard/clip_copy.h"
#include "modeling/clipboard/clip_services.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/undolist.h"
#include "tests/clipboard/clip_peer_shapes.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class MessageSpy : public ClipServices {
  public:
    bool MessageBox(int16_t, const std::string& text, const std::string&) override {
        shown.push_back(text);
        return true;
    }
    // A picture's paste waits for its first corner: counted here, never waited for.
    EntData* PasteBitmap() override {
        ++bitmapPastes;
        return nullptr;
    }
    std::vector<std::string> shown;
    int bitmapPastes = 0;
};

// What a pasted or read entity must keep of the one the other process made.
struct Shape {
    int32_t type;
    std::vector<Pt3D> points;
    uint8_t red, green, blue, pattern;
    float weight;
};
Shape ShapeOf(const EntData* e) {
    Shape s{e->Type(), {}, 0, 0, 0, e->Pen().GetPattern(), e->Pen().GetWeight()};
    for (int32_t i = 0; i < e->NumDefPts(); ++i)
        s.points.push_back(e->RefPts(i));
    Color8 c;
    e->GetColor(&c);
    s.red = c.red, s.green = c.green, s.blue = c.blue;
    return s;
}
void ExpectSame(const std::vector<const EntData*>& got, int set) {
    const std::vector<EntData*> made = PeerShapes(set);
    ASSERT_EQ(got.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE("entity " + std::to_string(i));
        const Shape a = ShapeOf(got[i]), b = ShapeOf(made[i]);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.points, b.points);
        EXPECT_EQ(std::vector<int>({a.red, a.green, a.blue, a.pattern}),
                  std::vector<int>({b.red, b.green, b.blue, b.pattern}));
        EXPECT_FLOAT_EQ(a.weight, b.weight);
    }
    for (EntData* e : made)
        delete e;
}

class ClipPeers : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        QtApp();
        app_SetClipboardListPort(entlist_ClipboardListPort());
        curve_RegisterDocumentKinds();
    }
    void SetUp() override {
        savedGlobals_ = globals;
        state_ = std::make_unique<AppSettings>();
        globals = state_.get();
        globals->ClipboardList = std::unique_ptr<EntListClass, ClipboardListDeleter>(
            app_ClipboardListPort().make(), ClipboardListDeleter{app_ClipboardListPort()});
        selection_Create();
        DOC_BindDocument(&doc_);
        ModelList = doc_.model.get();
        CurrentLayerTable = doc_.layers.get();
        undo_SetCurrent(&history_);
        clip_SetServices(&spy_);
        layer_ = CurrentLayerTable->AddLayer("B1", 0, 0);
        CurrentLayerTable->SetCurrent(layer_);
        peer_.setProgram(CLIP_PEER_PATH);
        peer_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer_.start();
        ASSERT_TRUE(peer_.waitForStarted(10000)) << "the other process did not start";
        ASSERT_EQ(Read(), "ready");
    }
    void TearDown() override {
        if (peer_.state() != QProcess::NotRunning) {
            peer_.write("quit\n");
            if (!peer_.waitForFinished(10000))
                peer_.kill();
        }
        clip_SetServices(nullptr);
        undo_SetCurrent(nullptr);
        history_.Clear();
        selection_Delete();
        globals->ClipboardList.reset();
        DOC_BindDocument(nullptr);
        ModelList = nullptr;
        CurrentLayerTable = nullptr;
        state_.reset();
        globals = savedGlobals_;
    }
    // The other process's next answer line.
    std::string Read() {
        for (int i = 0; i < 100 && !peer_.canReadLine(); ++i)
            peer_.waitForReadyRead(200);
        return peer_.readLine().trimmed().toStdString();
    }
    std::string Tell(const char* line) {
        peer_.write((std::string(line) + "\n").c_str());
        peer_.waitForBytesWritten(5000);
        return Read();
    }
    std::vector<const EntData*> Live(size_t from = 0) const {
        std::vector<const EntData*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr && e->GetEntity()->Flags().deleteState == ENT_LIVE)
                out.push_back(e->GetEntity());
        return std::vector<const EntData*>(
            out.begin() + static_cast<std::ptrdiff_t>(std::min(from, out.size())), out.end());
    }

    AppSettings* savedGlobals_ = nullptr;
    std::unique_ptr<AppSettings> state_;
    DocModel doc_;
    UndoList history_;
    MessageSpy spy_;
    int16_t layer_ = -1;
    QProcess peer_;
    TempDir dir_;
};

TEST_F(ClipPeers, AnotherProcesssCopiesArePastedSavedAndADamagedOneIsRefused) {
    ASSERT_GE(layer_, 0);
    ASSERT_EQ(Tell("copy 1"), "copied");
    clip_Paste(CLIP_PASTE);
    ASSERT_TRUE(spy_.shown.empty()) << spy_.shown.front();
    const std::vector<const EntData*> pasted = Live();
    ExpectSame(pasted, 1);
    for (const EntData* e : pasted)
        EXPECT_EQ(e->GetLayer(), layer_) << "on this document's current layer";
    EXPECT_EQ(history_.CountUndo(), 1);

    // Saved and read back: the same entities.
    FileSpec spec;
    spec.SetPath(dir_.file("pasted.tx"));
    ASSERT_EQ(DOC_SaveNative(spec, FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    {
        DocModel read;
        DOC_BindDocument(&read);
        ASSERT_EQ(DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN), 1);
        ExpectSame(Live(), 1);
        DOC_BindDocument(&doc_);
        ModelList = doc_.model.get();
        CurrentLayerTable = doc_.layers.get();
    }

    // The other process copies again: the next paste gets its new copy.
    ASSERT_EQ(Tell("copy 2"), "copied");
    clip_Paste(CLIP_PASTE);
    ExpectSame(Live(3), 2);
    EXPECT_EQ(history_.CountUndo(), 2);

    // A damaged payload: the reader's message, nothing changes.
    ASSERT_EQ(Tell("damaged"), "damaged");
    const size_t before = Live().size();
    clip_Paste(CLIP_PASTE);
    ASSERT_EQ(spy_.shown.size(), 1u) << "no message for the damaged copy";
    const size_t reason = spy_.shown[0].find('\n');
    ASSERT_NE(reason, std::string::npos);
    EXPECT_GT(spy_.shown[0].size(), reason + 1) << "the reader's reason is missing: " << spy_.shown[0];
    EXPECT_EQ(Live().size(), before);
    EXPECT_EQ(history_.CountUndo(), 2);

    // A copy whose entities are all deleted ones: nothing is pasted, no picture is
    // waited for, and the message says that nothing could be pasted.
    spy_.shown.clear();
    ASSERT_EQ(Tell("deleted"), "deleted");
    clip_Paste(CLIP_PASTE);
    ASSERT_EQ(spy_.shown.size(), 1u) << "no message for a copy of which nothing can be pasted";
    EXPECT_EQ(spy_.shown[0], spy_.Text(6700));
    EXPECT_EQ(spy_.bitmapPastes, 0);
    EXPECT_EQ(Live().size(), before);
    EXPECT_EQ(history_.CountUndo(), 2);
}

}  // namespace
}  // namespace torvex::test

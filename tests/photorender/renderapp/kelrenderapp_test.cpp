// The hand-off to an outside render application, with a stub application
// the test writes: the request's big-endian fields by code, the reply's
// status, the files removed after, no window, a stub that never answers
// (the time-out and Esc), one that ends without a reply, a reply naming a
// file outside the temporary folder, and damaged replies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/fio.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/renderapp/kelrenderapp.h"
#include "modeling/photorender/world/render_world.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

namespace fs = std::filesystem;

// A big-endian reader over the request's bytes.
struct Fields {
    std::vector<uint8_t> bytes;
    size_t at = 0;
    bool ok = true;
    // Shifts in n bytes, highest first, so 00 00 01 2C gives 300. Running past the end returns 0,
    // leaves the position at the end and clears ok, which stays cleared; a caller has to check ok
    // to tell a missing field from a real zero.
    uint32_t Word(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (at >= bytes.size()) {
                ok = false;
                return 0;
            }
            v = (v << 8) | bytes[at++];
        }
        return v;
    }
    int32_t Int() { return static_cast<int32_t>(Word(4)); }
    int16_t Short() { return static_cast<int16_t>(Word(2)); }
    uint8_t Byte() { return static_cast<uint8_t>(Word(1)); }
    // The bits are copied rather than converted, since the integer holds a float's representation
    // and not its value.
    float Float() {
        const uint32_t w = Word(4);
        float f;
        std::memcpy(&f, &w, 4);
        return f;
    }
    double Double() {
        // The high word must be read first: both calls move the same position, and the two
        // initialisers run from left to right.
        const uint64_t hi = Word(4), lo = Word(4);
        const uint64_t w = (hi << 32) | lo;
        double d;
        std::memcpy(&d, &w, 8);
        return d;
    }
    // Reads a two-byte count, that many characters and a closing zero, so "out.bmp" takes 2 + 7 +
    // 1 = 10 bytes. A count of 0 stands alone with no closing zero, hence the early return before
    // that byte is read.
    std::string Text() {
        const int16_t n = Short();
        if (n == 0)
            return "";
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>(Byte());
        EXPECT_EQ(Byte(), 0) << "a counted string ends with a zero";
        return s;
    }
};

// A file that cannot be opened gives an empty vector, which then shows up as a cleared ok in
// Fields rather than as an error here.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A reply: the status and, for 0, the counted path.
std::vector<uint8_t> Reply(int32_t status, const std::string& path = "") {
    // The status goes out high byte first, whatever the byte order of the machine. Reply(0,
    // "/t/a.bmp") comes to 4 + 2 + 8 + 1 = 15 bytes.
    std::vector<uint8_t> b = {static_cast<uint8_t>(status >> 24), static_cast<uint8_t>(status >> 16),
                              static_cast<uint8_t>(status >> 8), static_cast<uint8_t>(status)};
    // A non-zero status is the whole reply, four bytes; the parser test below treats anything
    // after it as oversized.
    if (status != 0)
        return b;
    b.push_back(static_cast<uint8_t>(path.size() >> 8));
    b.push_back(static_cast<uint8_t>(path.size()));
    // An empty path has a zero count and no closing zero, so such a reply is six bytes long.
    if (!path.empty()) {
        b.insert(b.end(), path.begin(), path.end());
        b.push_back(0);
    }
    return b;
}

// Stands in for the program around the hand-off: it decides whether there is a window, supplies
// the clock and the Esc key, and records messages and added materials for the tests to check.
class FakeHost : public RenderAppHost {
  public:
    bool HasDrawingWindow() override { return window; }
    bool SaveModelCopy(const std::string& path) override {
        std::ofstream(path) << "model";
        return true;
    }
    void Tell(const std::string& text) override { told.push_back(text); }
    // Each round sleeps 20 ms of real time but moves the clock by 1.0, so a time-out of 5 passes
    // in about a tenth of a second while the stub still gets time to run. The result is true,
    // meaning Esc, in the one round whose number equals escapeAt.
    bool WaitRound() override {
        usleep(20000);
        clock += 1.0;
        return ++rounds == escapeAt;
    }
    double Now() override { return clock; }
    bool AddLibraryMaterial(const kelMaterialSpec& spec) override {
        added.push_back(spec.GetFilePath() != nullptr ? spec.GetFilePath() : "");
        return true;
    }

    bool window = true;
    std::vector<std::string> added;  // the paths of the library materials added
    std::vector<std::string> told;
    double clock = 0;
    int rounds = 0;
    // The round at which Esc is reported; -1 means no Esc, because rounds counts up from 0.
    int escapeAt = -1;
};

class RenderAppTest : public ProgramDocFixture {
  protected:
    // The base fixture goes first, because the stub and its reply are placed in the folder it
    // provides through dir.
    void SetUp() override {
        ProgramDocFixture::SetUp();
        renderapp_SetHost(&host);
        world_ = std::make_unique<RenderWorld>();
        stub_ = dir.file("stub.sh");
        // The stub gets the behaviour, the request path and the reply path as its three arguments.
        // It keeps a copy of the request as .seen, which outlives the request itself. The answer
        // is copied to a .part name and then renamed, so the reply appears under its own name only
        // when it is complete. With exec, sleep replaces the shell, so stopping the started
        // process leaves no sleeping child. The path of reply.bin is fixed in the script, so a
        // test changes the answer by rewriting that file.
        std::ofstream(stub_) << "#!/bin/sh\n"
                                "# behaviour, then the request and the reply\n"
                                "cp \"$2\" \"$2.seen\"\n"
                                "case \"$1\" in\n"
                                "  answer) cp \""
                             << dir.file("reply.bin")
                             << "\" \"$3.part\" && mv \"$3.part\" \"$3\" ;;\n"
                                "  silent) exec sleep 60 ;;\n"
                                "  quit) exit 0 ;;\n"
                                "esac\n";
        fs::permissions(stub_, fs::perms::owner_all);
        Configure("answer");
        // The folder is taken from the path the program builds for a dummy name, so the tests look
        // where the program puts its temporary files.
        tempFolder_ = fs::path(FILE_GetTempFilePath("x")).parent_path().string();
    }
    // Undoes SetUp in reverse. The installed host is a pointer to a member of this fixture, so it
    // has to be withdrawn before the fixture is destroyed.
    void TearDown() override {
        world_.reset();
        renderapp_SetHost(nullptr);
        ProgramDocFixture::TearDown();
    }
    // Sets the command line up to the behaviour word; the request and reply paths reach the stub
    // as the arguments after it. The time-out is measured on the host's clock, where one round
    // counts as 1.
    void Configure(const std::string& behaviour, double timeout = 600) {
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, 1), true);
        ini.WriteString("Photorender", "RenderApplication", ("/bin/sh " + stub_ + " " + behaviour).c_str());
        ini.WriteString("Photorender", "RenderApplicationTimeout", std::to_string(timeout).c_str());
        IniFile_FlushAll();
    }
    // With the error code overload, a folder that cannot be opened gives an empty set instead of
    // an exception. A set makes two listings comparable whatever order the directory returns.
    std::set<std::string> TempFiles() const {
        std::set<std::string> names;
        std::error_code error;
        for (const auto& e : fs::directory_iterator(tempFolder_, error))
            names.insert(e.path().filename().string());
        return names;
    }
    Fields Request(int32_t code, const RenderAppArgs& args) {
        const std::string path = dir.file("request.tmp");
        // EXPECT is used because an ASSERT macro cannot stand in a function that returns a value;
        // a failed write is recorded and the reading goes on.
        EXPECT_EQ(kelRenderApp::WriteRequest(path, world_.get(), code, args), 1);
        return Fields{ReadAll(path)};
    }
    // The fields every request starts with, checked against the world's.
    void ExpectHead(Fields& f, int32_t code, int32_t third) {
        // Each check reads the next field, so their order is the layout itself, and one field of
        // the wrong width would upset those after it. When this returns, the reader stands at the
        // first byte of the code's own tail.
        EXPECT_EQ(f.Int(), code);
        EXPECT_EQ(f.Int(), world_->RenderMode());
        EXPECT_EQ(f.Int(), third);
        EXPECT_EQ(f.Short(), 19);
        EXPECT_EQ(f.Text(), "out.bmp");
        EXPECT_EQ(f.Int(), 64);
        EXPECT_EQ(f.Int(), 48);
        EXPECT_EQ(f.Text(), RenderWorld::GetImageCredit());
        EXPECT_EQ(f.Text(), RenderWorld::GetImageCopyright());
        EXPECT_EQ(f.Short(), 32);
        EXPECT_EQ(f.Double(), 0.0);
        EXPECT_EQ(f.Double(), 360.0);
        EXPECT_EQ(f.Double(), 0.0);
        EXPECT_EQ(f.Short(), 19);
        EXPECT_EQ(f.Double(), -90.0);
        EXPECT_EQ(f.Double(), 90.0);
        EXPECT_EQ(f.Double(), 0.0);
        EXPECT_EQ(f.Short(), 2);
        EXPECT_EQ(f.Double(), world_->GetPerspFieldOfView());
        // The three points given to SetView in PrepareWorld, in the same order: (1, 2, 3), (0, 0,
        // 0) and (0, 1, 0). They are given as doubles but written as four-byte floats; these small
        // whole numbers survive that exactly.
        const float expected[9] = {1, 2, 3, 0, 0, 0, 0, 1, 0};
        for (float v : expected)
            EXPECT_EQ(f.Float(), v);
        EXPECT_EQ(f.Byte(), world_->Options().autoClip != 0 ? 1 : 0);
        EXPECT_EQ(f.Byte(), 0);
        // Several expected fields are zero, which is also what a read past the end returns, so
        // only ok shows that the bytes were really there.
        EXPECT_TRUE(f.ok);
    }
    // These values are repeated as literals in ExpectHead, so the two must change together, and
    // this must run before a request whose head is checked.
    void PrepareWorld() {
        world_->SetImageFileName("out.bmp");
        world_->SetImageType(19);
        world_->SetImageSize(64, 48);
        world_->SetProjection(2);
        world_->SetView(DPt3D{1, 2, 3}, DPt3D{0, 0, 0}, DPt3D{0, 1, 0});
    }

    FakeHost host;
    std::unique_ptr<RenderWorld> world_;
    std::string stub_;
    std::string tempFolder_;
};

TEST_F(RenderAppTest, TheRequestCarriesTheWorldsFieldsAndEachCodesTail) {
    PrepareWorld();
    for (int32_t code : {0, 1}) {
        RenderAppArgs args;
        args.third = code == 0 ? 1 : 0;
        Fields f = Request(code, args);
        ExpectHead(f, code, args.third);
        EXPECT_EQ(f.at, f.bytes.size()) << "code " << code << " has no tail";
    }
    {
        // Two eyes against one target show that each list carries its own count. The checked part
        // of the tail is 4 + 24 + 4 + 12 + 4 = 48 bytes: two eyes, one target and a zero count for
        // the up path left unset.
        const std::vector<Pt3D> eyes = {Pt3D(1, 0, 0), Pt3D(2, 0, 0)}, targets = {Pt3D(0, 0, 0)};
        RenderAppArgs args;
        args.eyes = &eyes;
        args.targets = &targets;
        Fields f = Request(2, args);
        ExpectHead(f, 2, 0);
        EXPECT_EQ(f.Int(), 2);
        EXPECT_EQ(f.Float(), 1.0f);
        // Skips y and z, two floats of four bytes; only x differs between the eyes.
        f.at += 8;
        EXPECT_EQ(f.Float(), 2.0f);
        f.at += 8;
        EXPECT_EQ(f.Int(), 1);
        f.at += 12;
        EXPECT_EQ(f.Int(), 0) << "no up path";
        EXPECT_LT(f.at, f.bytes.size()) << "the movie settings follow";
    }
    {
        RenderAppArgs args;
        args.value = 11;
        args.file = "Brick.tsm";
        Fields f = Request(9, args);
        ExpectHead(f, 9, 0);
        EXPECT_EQ(f.Int(), 11);
        EXPECT_EQ(f.Text(), "Brick.tsm");
        EXPECT_EQ(f.at, f.bytes.size());
    }
    for (int32_t code : {10, 11}) {
        kelShaderBackground background("plain");
        RenderAppArgs args;
        args.shader = &background;
        Fields f = Request(code, args);
        ExpectHead(f, code, 0);
        EXPECT_LT(f.at, f.bytes.size()) << "the shader record follows";
    }
    {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
        block->SetColor(Color8(10, 20, 30));
        ASSERT_TRUE(document->model->Append(block));
        kelRenderProps props;
        props.SetMaterial(new kelRenderMaterial());
        RenderAppArgs args;
        args.entity = block;
        args.props = &props;
        Fields f = Request(7, args);
        ExpectHead(f, 7, 0);
        // Guards the subtraction below, which is unsigned and would wrap to a huge offset for a
        // short request.
        ASSERT_GE(f.bytes.size(), f.at + 7);
        // The material record's length is not assumed, so the fixed end is found from the back:
        // three colour bytes and a four-byte entity type make 7.
        const size_t tail = f.bytes.size() - 7;
        EXPECT_GT(tail, f.at) << "the material record comes first";
        f.at = tail;
        EXPECT_EQ(f.Byte(), 10);
        EXPECT_EQ(f.Byte(), 20);
        EXPECT_EQ(f.Byte(), 30);
        EXPECT_EQ(f.Int(), ENT_SOLID);
    }
}

TEST_F(RenderAppTest, WithoutAWindowNothingIsWrittenOrStarted) {
    host.window = false;
    const std::set<std::string> before = TempFiles();
    EXPECT_EQ(kelRenderApp::CalFunc(nullptr, kelRenderApp::kPreview, 0, 0), 0);
    EXPECT_EQ(TempFiles(), before);
    // Copying the request to .seen is the first thing the stub does, so the missing copy shows
    // that it did not run on a request.
    EXPECT_FALSE(fs::exists(kelRenderApp::RequestPath() + ".seen"));
}

TEST_F(RenderAppTest, AnAnswerIsTakenItsResultDeletedAndTheLeftoversRemoved) {
    EXPECT_TRUE(kelRenderApp::IsActive());
    // Leftovers of an earlier hand-off are removed before the request.
    WriteAll(kelRenderApp::ReplyPath(), Reply(5));
    // The result has to lie in the temporary folder for its removal to be expected; the test on
    // outside files covers the other case. The stale reply written above has status 5, so taking
    // it for the answer would make the first call fail.
    const std::string result = FILE_GetTempFilePath("result.shd");
    {
        // The edited backdrop: a shader record the application wrote.
        kelShaderBackground edited("plain");
        FILE* file = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, result.c_str());
        ASSERT_NE(file, nullptr);
        edited.WriteShader(file, FIO_MODE_BINARY);
        // The file must be closed before the hand-off, so that its buffered bytes are on disk when
        // the record is read back.
        ASSERT_TRUE(FIO_Close(file, FIO_MODE_BINARY));
    }
    WriteAll(dir.file("reply.bin"), Reply(0, result));
    kelShaderBackground background("plain");
    EXPECT_EQ(kelRenderApp::CalFunc(nullptr, kelRenderApp::kEditBackground, &background, 0), 1);
    EXPECT_FALSE(fs::exists(result)) << "our result file is removed";
    EXPECT_TRUE(host.told.empty());
    // An empty result does not read: a failure with a message.
    std::ofstream(result).flush();
    // reply.bin still names the same path, where the empty file now takes the place of the one
    // just removed. The result is deleted even though reading it fails.
    EXPECT_EQ(kelRenderApp::CalFunc(nullptr, kelRenderApp::kEditBackground, &background, 0), 0);
    EXPECT_EQ(host.told.size(), 1u);
    EXPECT_FALSE(fs::exists(result));
    EXPECT_FALSE(fs::exists(kelRenderApp::RequestPath()));
    EXPECT_FALSE(fs::exists(kelRenderApp::ReplyPath()));
    // The request itself is gone by now, but the stub's copy still shows which code was sent, as
    // its first field.
    Fields f{ReadAll(kelRenderApp::RequestPath() + ".seen")};
    EXPECT_EQ(f.Int(), kelRenderApp::kEditBackground);
    fs::remove(kelRenderApp::RequestPath() + ".seen");

    // A result that is not there: a failure for the foreground as for the background.
    host.told.clear();
    kelShaderForeground foreground("none");
    // The name lies inside the temporary folder but no such file exists, so the failure comes from
    // the reading and not from the location. Each of the two calls adds one message.
    WriteAll(dir.file("reply.bin"), Reply(0, FILE_GetTempFilePath("missing.shd")));
    EXPECT_EQ(kelRenderApp::CalFunc(nullptr, kelRenderApp::kEditForeground, &foreground, 0), 0);
    EXPECT_EQ(kelRenderApp::CalFunc(nullptr, kelRenderApp::kEditBackground, &background, 0), 0);
    EXPECT_EQ(host.told.size(), 2u);
    WriteAll(dir.file("reply.bin"), Reply(0, result));

    // Code 9 keeps its result and applies nothing: success.
    std::ofstream(result) << "preview";
    EXPECT_EQ(kelRenderApp::CalFunc(nullptr, kelRenderApp::kPreview, 3, 0), 1);
    EXPECT_TRUE(fs::exists(result));
    fs::remove(kelRenderApp::RequestPath() + ".seen");
}

// Code 8: the material file the application made becomes an item of the
// Render Library window and stays where it is (the item keeps its path); a
// reply naming no file adds nothing and says so.
TEST_F(RenderAppTest, ANewLibraryMaterialIsAddedToTheLibraryAndItsFileKept) {
    const std::string result = FILE_GetTempFilePath("made.tsm");
    std::ofstream(result) << "[Material]\nCategory=Metal\nName=Chrome\n";
    WriteAll(dir.file("reply.bin"), Reply(0, result));
    EXPECT_EQ(kelRenderApp::CalFunc(nullptr, kelRenderApp::kNewMaterial, 0, 0), 1);
    // The host records the path held by the material's specification, so this shows that the item
    // refers to the application's own file and not to a copy.
    EXPECT_EQ(host.added, (std::vector<std::string>{result}));
    EXPECT_TRUE(fs::exists(result)) << "the library item's file is kept";
    EXPECT_TRUE(host.told.empty());
    fs::remove(result);
    fs::remove(kelRenderApp::RequestPath() + ".seen");

    WriteAll(dir.file("reply.bin"), Reply(0, FILE_GetTempFilePath("missing.tsm")));
    EXPECT_EQ(kelRenderApp::CalFunc(nullptr, kelRenderApp::kNewMaterial, 0, 0), 0);
    // Still the one entry from the first call: the failed one added nothing.
    EXPECT_EQ(host.added.size(), 1u);
    EXPECT_EQ(host.told.size(), 1u);
    fs::remove(kelRenderApp::RequestPath() + ".seen");
}

TEST_F(RenderAppTest, AFailedOrDamagedReplyIsAFailureWithAMessage) {
    struct Row {
        const char* what;
        std::vector<uint8_t> reply;
    };
    // The whole reply is 4 + 2 + 10 + 1 = 17 bytes. Cut to 14, it announces ten characters and
    // holds eight.
    std::vector<uint8_t> truncated = Reply(0, "/tmp/x.bmp");
    truncated.resize(truncated.size() - 3);
    // The six-byte reply with an empty path is complete, so the nine bytes appended to it are
    // surplus.
    std::vector<uint8_t> oversized = Reply(0, "");
    oversized.resize(oversized.size() + 9, 'x');
    // The first row is a well-formed reply in which the application reports failure; the other two
    // break the format. The caller sees the same for all three: 0, one message and no reply file
    // left.
    for (const Row& r :
         {Row{"status 3", Reply(3)}, Row{"truncated", truncated}, Row{"oversized", oversized}}) {
        WriteAll(dir.file("reply.bin"), r.reply);
        host.told.clear();
        EXPECT_EQ(kelRenderApp::CalFunc(nullptr, kelRenderApp::kPreview, 0, 0), 0) << r.what;
        EXPECT_EQ(host.told.size(), 1u) << r.what;
        EXPECT_FALSE(fs::exists(kelRenderApp::ReplyPath())) << r.what;
    }
}

TEST_F(RenderAppTest, AReplyNamingAFileOutsideTheTemporaryFolderDeletesNothing) {
    const std::string outside = dir.file("precious.bmp");
    std::ofstream(outside) << "keep me";
    // This name begins with the path the program gives for its temporary folder and then climbs
    // out through .. steps, so comparing only the beginnings of names would take it for a file
    // inside.
    const std::string sneaky =
        FILE_GetTempFilePath("../") + "x/../../" + fs::path(outside).filename().string();
    for (const std::string& named : {outside, sneaky}) {
        WriteAll(dir.file("reply.bin"), Reply(0, named));
        kelShaderForeground foreground("none");
        // The return value is left unchecked on purpose of scope: the test is about the named file
        // surviving, not about how the call ends.
        kelRenderApp::CalFunc(nullptr, kelRenderApp::kEditForeground, &foreground, 0);
        EXPECT_TRUE(fs::exists(outside)) << named;
    }
}

TEST_F(RenderAppTest, ASilentApplicationIsStoppedByTheTimeOutOrByEscAndOneThatQuitsIsNoAnswer) {
    // At 1.0 a round the limit is reached after about five rounds, which is why at least five are
    // expected below.
    Configure("silent", 5);
    EXPECT_EQ(kelRenderApp::CalFunc(nullptr, kelRenderApp::kPreview, 0, 0), 0);
    EXPECT_EQ(host.told.size(), 1u);
    EXPECT_GE(host.rounds, 5);
    EXPECT_FALSE(fs::exists(kelRenderApp::RequestPath()));

    // WaitRound compares for equality, and the first run has already counted past 2, so without
    // this reset Esc would not be reported.
    host.rounds = 0;
    host.escapeAt = 2;
    host.told.clear();
    // Puts the time-out back to 600, far beyond two rounds, so that only Esc can end this run.
    Configure("silent");
    EXPECT_EQ(kelRenderApp::CalFunc(nullptr, kelRenderApp::kPreview, 0, 0), 0);
    EXPECT_EQ(host.rounds, 2);
    EXPECT_EQ(host.told.size(), 1u);

    host.escapeAt = -1;
    host.told.clear();
    Configure("quit");
    EXPECT_EQ(kelRenderApp::CalFunc(nullptr, kelRenderApp::kPreview, 0, 0), 0);
    EXPECT_EQ(host.told.size(), 1u);

    // An application that cannot be started.
    {
        // Configure would not do here, since its command starts /bin/sh, which exists. The inner
        // scope closes the settings file before the call.
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, 1), true);
        ini.WriteString("Photorender", "RenderApplication", dir.file("no-such-program").c_str());
    }
    host.told.clear();
    EXPECT_EQ(kelRenderApp::CalFunc(nullptr, kelRenderApp::kPreview, 0, 0), 0);
    EXPECT_EQ(host.told.size(), 1u);
    EXPECT_FALSE(fs::exists(kelRenderApp::RequestPath()));
}

TEST(RenderAppReply, TheParserTakesWholeRepliesOnly) {
    struct Row {
        std::vector<uint8_t> bytes;
        RenderAppReplyError error;
        int32_t status;
        std::string result;
    };
    // A reply with a path needs exactly 4 + 2 + count + 1 bytes. With count 3 that is 10, so nine
    // bytes are truncated, and so are ten whose last is 'd' instead of zero. A zero among the
    // counted characters is refused as truncated too. The count 0x8000, negative as a signed
    // 16-bit number, is oversized, as is any byte left after a complete reply.
    const std::vector<Row> rows = {
        {Reply(0, "/t/a.bmp"), RenderAppReplyError::none, 0, "/t/a.bmp"},
        {Reply(0, ""), RenderAppReplyError::none, 0, ""},
        {Reply(7), RenderAppReplyError::none, 7, ""},
        {{0, 0, 0}, RenderAppReplyError::truncated, -1, ""},
        {{}, RenderAppReplyError::truncated, -1, ""},
        {{0, 0, 0, 0, 0}, RenderAppReplyError::truncated, -1, ""},
        {{0, 0, 0, 0, 0, 3, 'a', 'b', 'c'}, RenderAppReplyError::truncated, -1, ""},
        {{0, 0, 0, 0, 0, 3, 'a', 'b', 'c', 'd'}, RenderAppReplyError::truncated, -1, ""},
        {{0, 0, 0, 0, 0, 2, 'a', 0, 0}, RenderAppReplyError::truncated, -1, ""},
        {{0, 0, 0, 0, 0x80, 0}, RenderAppReplyError::oversized, -1, ""},
        {{0, 0, 0, 1, 9}, RenderAppReplyError::oversized, -1, ""},
        {{0, 0, 0, 0, 0, 1, 'a', 0, 0}, RenderAppReplyError::oversized, -1, ""},
        {std::vector<uint8_t>(kRenderAppMaxReply + 1, 0), RenderAppReplyError::oversized, -1, ""},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        RenderAppReply reply;
        // The row with no bytes may pass a null pointer with size 0, so the parser has to look at
        // the size before it reads.
        EXPECT_EQ(renderapp_ParseReply(rows[i].bytes.data(), rows[i].bytes.size(), &reply), rows[i].error)
            << i;
        // For a refused reply only the error is compared; the -1 and the empty text in those rows
        // are placeholders.
        if (rows[i].error == RenderAppReplyError::none) {
            EXPECT_EQ(reply.status, rows[i].status) << i;
            EXPECT_EQ(reply.result, rows[i].result) << i;
        }
    }
}

// The corpus of the reply parser's fuzz entry, replayed.
TEST(RenderAppReply, TheFuzzCorpusParsesWithoutFault) {
    const fs::path corpus = fs::path(TORVEX_SOURCE_DIR) / "tests/fixtures/renderapp_reply_fuzz";
    ASSERT_TRUE(fs::is_directory(corpus));
    int files = 0;
    for (const auto& e : fs::directory_iterator(corpus)) {
        const std::vector<uint8_t> bytes = ReadAll(e.path().string());
        RenderAppReply reply;
        // The result is ignored because the corpus holds arbitrary input; the test asks only that
        // the parser returns for each file.
        renderapp_ParseReply(bytes.data(), bytes.size(), &reply);
        ++files;
    }
    // Without this an empty folder would pass with nothing parsed.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace torvex::test

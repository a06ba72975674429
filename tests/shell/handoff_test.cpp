// The hand-off server against raw socket messages: every malformed or unsafe
// message gets its refusal and a log line, opens nothing, and the server goes
// on serving; a good message hands its records on in the order received.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/shell/instance.h"
#include "tests/support/log_capture.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::LogCapture;
using torvex::test::TempDir;

// Texts are cut to one byte less than their field. strncpy writes no terminator when the text
// fills all those bytes, so the last byte then keeps the value the record was created with.
DdeOpenFileRecord Record(const std::string& folder, const std::string& name) {
    DdeOpenFileRecord r;
    std::strncpy(r.folder, folder.c_str(), sizeof r.folder - 1);
    std::strncpy(r.name, name.c_str(), sizeof r.name - 1);
    return r;
}

// Builds the 12 bytes by hand, with numbers high byte first, so a test can announce a count or
// length that its data does not keep. A length of 518, one record, is 0x0206 and becomes the bytes
// 00 00 02 06.
std::string Header(const char* magic, uint16_t version, uint16_t count, uint32_t length) {
    std::string h(magic, 4);
    h += static_cast<char>(version >> 8);
    h += static_cast<char>(version & 0xFF);
    h += static_cast<char>(count >> 8);
    h += static_cast<char>(count & 0xFF);
    for (int shift = 24; shift >= 0; shift -= 8)
        h += static_cast<char>((length >> shift) & 0xFF);
    return h;
}

// Server and sender live in the same thread, so the server makes progress only while a test pumps
// events. The sink notes opened paths in order and counts activations, which lets a test show that
// a refused message had no effect.
class HandOff : public ::testing::Test {
  protected:
    void SetUp() override {
        torvex::test::QtApp();
        folder_ = dir_.path().string() + "/";
        std::filesystem::create_directories(folder_ + "sub");
        torvex::test::WriteFileBytes(folder_ + "a.tx", "x");
        torvex::test::WriteFileBytes(folder_ + "b.tx", "x");
        socket_ = dir_.file("handoff.sock");
        HandOffSink sink;
        sink.open = [this](const DdeOpenFileRecord& r) { opened_.push_back(std::string(r.folder) + r.name); };
        sink.activate = [this] { ++activated_; };
        // Without a listening server each exchange would run into its time limit, so the test
        // stops here.
        ASSERT_TRUE(server_.Listen(socket_, sink));
    }

    // Sends raw bytes and pumps events until the answer line is back.
    std::string Exchange(const std::string& bytes) {
        QLocalSocket client;
        client.connectToServer(QFile::decodeName(QByteArray::fromStdString(socket_)));
        QElapsedTimer t;
        t.start();
        bool sent = false;
        std::string answer;
        // The loop pumps events in short rounds instead of blocking on the client, since a
        // blocking wait would also hold up the server that has to answer. After five seconds it
        // gives up.
        while (t.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // The bytes go out once, in the first round that finds the client connected.
            if (!sent && client.state() == QLocalSocket::ConnectedState) {
                client.write(bytes.data(), static_cast<qint64>(bytes.size()));
                sent = true;
            }
            // An answer may arrive in pieces, so they are gathered until a line end is seen; the
            // line is returned without it.
            answer += client.readAll().toStdString();
            if (answer.find('\n') != std::string::npos)
                return answer.substr(0, answer.find('\n'));
        }
        // This text is neither "ok" nor does it begin with "refused: ", so a silent server fails
        // the checks of either kind.
        return "(no answer)";
    }

    TempDir dir_;
    std::string folder_;
    std::string socket_;
    HandOffServer server_;
    std::vector<std::string> opened_;
    int activated_ = 0;
};

TEST_F(HandOff, RefusalsOpenNothingAndTheServerGoesOn) {
    DdeOpenFileRecord unterminated = Record(folder_, "a.tx");
    // Filling the whole field leaves no zero byte in it. The folder below is filled with slashes,
    // so it still begins like an absolute path and does not invite the refusal for a relative one.
    std::memset(unterminated.name, 'n', sizeof unterminated.name);
    DdeOpenFileRecord unterminatedFolder = Record(folder_, "a.tx");
    std::memset(unterminatedFolder.folder, '/', sizeof unterminatedFolder.folder);
    const std::string good = handoff_Encode({Record(folder_, "a.tx")});
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // A record takes 518 bytes, so the short record announces and sends 517. substr(12) drops the
    // header of the good message to reuse its record behind another one. Records are numbered from
    // 1 in the reason, hence "record 2" for the second.
    const Case cases[] = {
        {"short record", Header("TVXH", 1, 1, 517) + good.substr(12, 517), "short record"},
        {"unterminated name", handoff_Encode({unterminated}), "unterminated field"},
        {"unterminated folder", handoff_Encode({unterminatedFolder}), "unterminated field"},
        {"count over 20", Header("TVXH", 1, 21, 21 * 518) + std::string(21 * 518, '\0'),
         "more than 20 files"},
        {"bad magic", "XXXX" + good.substr(4), "bad magic"},
        {"bad version", Header("TVXH", 2, 1, 518) + good.substr(12), "unknown version"},
        {"name with a separator", handoff_Encode({Record(folder_, "sub/a.tx")}), "bad name"},
        {"relative folder", handoff_Encode({Record("relative/", "a.tx")}), "relative folder"},
        {"missing file", handoff_Encode({Record(folder_, "missing.tx")}), "no such file"},
        {"a folder", handoff_Encode({Record(folder_, "sub")}), "not a plain file"},
        {"one bad record refuses all", handoff_Encode({Record(folder_, "a.tx"), Record(folder_, "x.tx")}),
         "record 2: no such file"},
        // A good frame followed by more than its header announces is refused whole.
        {"surplus bytes", good + "extra", "long message: 5 bytes"},
        {"a second record past the count", good + good.substr(12), "long message: 518 bytes"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a log line from an earlier refusal cannot satisfy the
        // check.
        LogCapture log;
        const std::string answer = Exchange(c.bytes);
        // rfind with position 0 tests whether the answer begins with the text.
        EXPECT_EQ(answer.rfind("refused: ", 0), 0u) << c.what << ": " << answer;
        EXPECT_NE(answer.find(c.reason), std::string::npos) << c.what << ": " << answer;
        EXPECT_TRUE(log.Contains("Hand-off refused")) << c.what;
    }
    // One case pairs a good first record with a bad second one, so this also shows that the
    // records are checked before the first is opened.
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(activated_, 0);
    EXPECT_EQ(server_.Refused(), static_cast<int>(std::size(cases)));

    // Still serving: records are handed on in the order received.
    EXPECT_EQ(Exchange(handoff_Encode({Record(folder_, "b.tx"), Record(folder_, "a.tx")})), "ok");
    EXPECT_EQ(opened_, (std::vector<std::string>{folder_ + "b.tx", folder_ + "a.tx"}));
    // A message without records is valid: it opens nothing and calls activate instead.
    EXPECT_EQ(Exchange(handoff_Encode({})), "ok");
    EXPECT_EQ(activated_, 1);
    // Only the two accepted messages count as served; the refused ones have their own counter.
    EXPECT_EQ(server_.Served(), 2);
}

TEST_F(HandOff, AFolderWithoutItsSlashStillJoins) {
    std::string plain = folder_;
    plain.pop_back();
    // An empty text means the record is accepted; otherwise the text is the reason. The folder and
    // name must be joined with a slash here, or the path would name no file.
    EXPECT_EQ(handoff_CheckRecord(Record(plain, "a.tx")), "");
    EXPECT_NE(handoff_CheckRecord(Record(folder_, "")), "");
    // ".." holds no separator, so a test for separators alone would let it through.
    EXPECT_NE(handoff_CheckRecord(Record(folder_, "..")), "");
}

TEST_F(HandOff, AStalledSenderIsNotWaitedFor) {
    // A header that promises a record that never comes blocks nobody: a good
    // message from another sender is served meanwhile.
    QLocalSocket stalled;
    stalled.connectToServer(QFile::decodeName(QByteArray::fromStdString(socket_)));
    ASSERT_TRUE(stalled.waitForConnected(2000));
    // The length is given because the header contains zero bytes; as a plain C string it would end
    // after the magic.
    stalled.write(Header("TVXH", 1, 1, 518).c_str(), 12);
    stalled.flush();
    EXPECT_EQ(Exchange(handoff_Encode({Record(folder_, "a.tx")})), "ok");
    // The stalled connection stays open until the end of the test, and its announced record adds
    // nothing to the list.
    EXPECT_EQ(opened_.size(), 1u);
}

TEST(HandOffSender, NoServerIsReported) {
    torvex::test::QtApp();
    TempDir dir;
    std::string answer;
    // No server exists to answer, so the sender itself has to put the reason into the answer text.
    EXPECT_FALSE(handoff_Send(dir.file("nobody.sock"), {}, &answer, 200));
    EXPECT_NE(answer.find("could not connect"), std::string::npos);
}

}  // namespace

// The program's words for kernel failures: every error number of the kernel has
// a string id of its own whose English text in the master file is the text the
// code falls back on, so a failure reads the same with and without the table; a
// failure without an error number is told by its code; a report shows the words,
// never the kernel's own text, which goes to the log.
#include "modeling/acis/session/fault_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "modeling/acis/session/report.h"
#include "modeling/base/istring.h"
#include "tests/acis/acis_fakes.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

std::vector<tvk::Fault> EveryErrorNumber() {
    std::vector<tvk::Fault> all;
    for (int f = static_cast<int>(tvk::Fault::userMessage) + 1; f < static_cast<int>(tvk::Fault::count); ++f)
        all.push_back(static_cast<tvk::Fault>(f));
    return all;
}

TEST(KernelFaultTexts, EveryErrorNumberHasAnIdOfItsOwnAndTheMastersText) {
    const std::vector<std::string> master = MasterTexts(TORVEX_SOURCE_DIR "/data");
    std::set<uint32_t> ids;
    for (tvk::Fault f : EveryErrorNumber()) {
        SCOPED_TRACE(static_cast<int>(f));
        const uint32_t id = GEI_FaultTextId(f);
        ASSERT_GT(id, 0u) << "an error number without a text";
        ASSERT_LE(id, master.size());
        EXPECT_TRUE(ids.insert(id).second) << "two error numbers share string " << id;
        // Without a string table the code's own English text is shown: the master's.
        const tvk::Outcome o = tvk::Outcome::failure(tvk::Code::failed, f, "kernel text");
        EXPECT_EQ(GEI_KernelMessage(o), master[id - 1]);
        EXPECT_FALSE(master[id - 1].empty());
    }
    EXPECT_EQ(GEI_FaultTextId(tvk::Fault::none), 0u);
}

// With the program's string table, a failure reads in the table's words.
TEST(KernelFaultTexts, TheStringTableGivesTheWords) {
    TempDir dir;
    FolderRoots roots(dir.path().string());
    WriteProgramTexts(dir.file("share"), TORVEX_SOURCE_DIR "/data");
    ASSERT_EQ(IString_Init(), 1);
    const tvk::Outcome shell = tvk::Outcome::failure(tvk::Code::failed, tvk::Fault::wallThickerThanRound,
                                                     "shell: the wall is thicker than the radius");
    EXPECT_EQ(GEI_KernelMessage(shell), IString_Text(GEI_FaultTextId(tvk::Fault::wallThickerThanRound)));
    EXPECT_NE(GEI_KernelMessage(shell).find("thinner wall"), std::string::npos) << "it says what to try";
    // The kernel interface's own refusals read from the table too.
    const tvk::Outcome refused = GEI_TextRefusal(tvk::Code::failed, 6085, "no table");
    EXPECT_EQ(GEI_KernelMessage(refused), IString_Text(6085));
    EXPECT_NE(GEI_KernelMessage(refused), "no table");
    IString_Term();
}

// A failure without an error number of its own reads by its code.
TEST(KernelFaultTexts, AFailureWithoutAnErrorNumberReadsByItsCode) {
    struct Case {
        tvk::Code code;
        tvk::Fault shownAs;  // none: the general texts
    };
    const Case cases[] = {
        {tvk::Code::interrupted, tvk::Fault::interrupted},
        {tvk::Code::notStarted, tvk::Fault::notStarted},
        {tvk::Code::kernelError, tvk::Fault::kernelException},
        {tvk::Code::invalidResult, tvk::Fault::resultNotValid},
        {tvk::Code::badData, tvk::Fault::blockDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        tvk::Outcome o;
        o.code = c.code;
        o.message = "kernel text";
        EXPECT_EQ(GEI_CodeTextId(c.code), GEI_FaultTextId(c.shownAs));
        EXPECT_NE(GEI_KernelMessage(o), "kernel text");
    }
    EXPECT_NE(GEI_CodeTextId(tvk::Code::failed), GEI_CodeTextId(tvk::Code::invalidArgument));
    EXPECT_EQ(GEI_KernelMessage(GEI_Refusal(tvk::Code::failed, "No room for the hole")),
              "No room for the hole");
}

// The kernel's text is the developer's: the log has it, the box never does.
TEST(KernelFaultTexts, TheKernelsTextGoesToTheLogNotTheBox) {
    RecordingAcisServices services;
    AcisServicesScope scope(&services);
    LogCapture log;
    GEI_ReportError(
        tvk::Outcome::failure(tvk::Code::failed, tvk::Fault::shell, "shell: the kernel made nothing"),
        nullptr, nullptr);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text.find("kernel made nothing"), std::string::npos)
        << services.boxes[0].text;
    EXPECT_EQ(services.boxes[0].text,
              GEI_KernelMessage(tvk::Outcome::failure(tvk::Code::failed, tvk::Fault::shell, "")));
    EXPECT_TRUE(log.Contains("shell: the kernel made nothing"));
}

}  // namespace
}  // namespace torvex::test

// The crash handler: its tables and names, the stack dump's lines, and whole
// reports written by forked children that fault on purpose, with their
// recovery copies reopened by the native reader.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "modeling/base/filetypes.h"
#include "modeling/crash/crash_report.h"
#include "modeling/crash/crash_writer.h"
#include "modeling/crash/sysinfo.h"
#include "modeling/files/doc_open.h"
#include "tests/files/doc_test_support.h"
#include "tests/support/real_fault.h"

namespace torvex::test {
namespace {

// Each name is compared as the whole text, article included. The last pair holds a code that has
// no name of its own, so it pins down the fallback text, which the SIGABRT check further down gets
// as well.
TEST(CrashNames, ExceptionNamesAndTheCodesOfSignals) {
    const std::pair<uint32_t, const char*> names[] = {
        {0xC0000005, "an Access Violation"},       {0xC0000094, "an Integer Divide by Zero"},
        {0xE06D7363, "a Microsoft C++ Exception"}, {0x80000002, "a Datatype Misalignment"},
        {0xC000008C, "a Array Bounds Exceeded"},   {0x12345678, "an Unknown exception type"},
    };
    for (const auto& [code, name] : names)
        EXPECT_STREQ(crash_ExceptionName(code), name) << std::hex << code;
    struct Case {
        int signal, code;
        uint32_t expected;
    };
    // One signal number can stand for several exception codes, so the signal's code picks between
    // them: SIGFPE gives 0xC0000094 for an integer division and 0xC000008E for a floating one. The
    // rows for SIGABRT and for sent signals expect 0xE0000000 plus the signal number, so SIGSEGV,
    // number 11, becomes 0xE000000B.
    const Case signals[] = {
        {SIGSEGV, SEGV_MAPERR, 0xC0000005},
        {SIGFPE, FPE_INTDIV, 0xC0000094},
        {SIGFPE, FPE_FLTDIV, 0xC000008E},
        {SIGILL, ILL_ILLOPC, 0xC000001D},
        {SIGILL, ILL_PRVOPC, 0xC0000096},
        {SIGBUS, BUS_ADRALN, 0x80000002},
        {SIGBUS, BUS_ADRERR, 0xC0000006},
        {SIGABRT, 0, 0xE0000006},
        // Sent signals are no faults, whatever their number.
        {SIGSEGV, SI_USER, 0xE000000B},
        {SIGSEGV, SI_QUEUE, 0xE000000B},
        {SIGFPE, SI_TKILL, 0xE0000008},
    };
    for (const Case& c : signals)
        EXPECT_EQ(crash_SignalCode(c.signal, c.code), c.expected) << c.signal << " " << c.code;
    for (int sent : std::initializer_list<int>{SI_USER, SI_QUEUE, SI_TKILL})
        EXPECT_TRUE(crash_SignalWasSent(sent)) << sent;
    // The element type is spelled out because the system headers may define these constants in
    // separate unnamed enums, and a bare braced list would then have no single type to deduce.
    for (int fault : std::initializer_list<int>{SEGV_MAPERR, SEGV_ACCERR, FPE_INTDIV, BUS_ADRALN})
        EXPECT_FALSE(crash_SignalWasSent(fault)) << fault;
    EXPECT_STREQ(crash_SignalName(SIGSEGV), "SIGSEGV");
    EXPECT_STREQ(crash_SignalName(SIGABRT), "SIGABRT");
    // SIGABRT turns into 0xE0000006, which the exception names do not cover, so a report of an
    // abort must take its wording from the fallback.
    EXPECT_STREQ(crash_ExceptionName(crash_SignalCode(SIGABRT, 0)), "an Unknown exception type");
    EXPECT_EQ(crash_FileNamePart("/opt/torvex/bin/torvex"), "torvex");
    EXPECT_EQ(crash_FileNamePart("torvex"), "torvex");
}

// Takes the calendar values as people write them and stores them as std::tm wants them: years
// counted from 1900 and months from 0. The weekday, the day of the year and the daylight flag stay
// zero, since mktime is not called.
std::tm When(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(CrashNames, RecoveryNamesAndTakenNames) {
    const std::tm march = When(2006, 3, 5, 14, 7, 9);
    // The digits are the raw tm fields run together without padding: month 2, day 5, hour 14,
    // minute 7, second 9, year 106 give 251479106. With the flag false the document's name is left
    // out, even though one is passed.
    EXPECT_EQ(crash_RecoveryName("Untitled 1", false, march, "tx"), "CrashRecovery_251479106.tx");
    EXPECT_EQ(crash_RecoveryName("Bracket", true, march, "tx"), "Bracket_CrashRecovery_251479106.tx");
    // The last extension goes before the suffix is added, but the earlier dot in the name stays.
    EXPECT_EQ(crash_RecoveryName("Part.v2.tx", true, march, "tx"), "Part.v2_CrashRecovery_251479106.tx");

    // February 11th and December 1st give the same digits.
    const std::string february = crash_RecoveryName("Bracket", true, When(2006, 2, 11, 0, 0, 0), "tx");
    // February 11th runs together as 1, 11, 0, 0, 0, 106 and December 1st as 11, 1, 0, 0, 0, 106,
    // both 111000106. The name alone therefore cannot keep two copies apart, and crash_FreePath
    // has to.
    const std::string december = crash_RecoveryName("Bracket", true, When(2006, 12, 1, 0, 0, 0), "tx");
    ASSERT_EQ(february, december);
    TempDir dir;
    // Nothing has this name yet, so it comes back unchanged. Writing the file afterwards is what
    // makes the name taken for the next call.
    const std::string first = crash_FreePath(dir.path().string(), february);
    EXPECT_EQ(first, dir.file(february));
    WriteFileBytes(first, "kept");
    // The folder now ends in a slash, which must not be doubled in the result. The counter starts
    // at 2 and goes in front of the extension.
    const std::string second = crash_FreePath(dir.path().string() + "/", december);
    EXPECT_EQ(second, dir.file("Bracket_CrashRecovery_111000106_2.tx"));
    WriteFileBytes(second, "kept too");
    EXPECT_EQ(crash_FreePath(dir.path().string(), december),
              dir.file("Bracket_CrashRecovery_111000106_3.tx"));
    // Looking for a free name must leave the existing files as they were, or an earlier recovery
    // copy would be lost.
    EXPECT_EQ(ReadFileBytes(first), "kept");
}

TEST(CrashSystem, ProcNumbersAndTheMachineTable) {
    // Imitates lines of the /proc files, with tabs, runs of blanks and a single blank before the
    // number, and with and without a unit.
    const char* status = "Name:\ttorvex\nTracerPid:\t0\nVmSize:\t  204800 kB\nMemTotal: 3670016 kB\n";
    // Starts at a value that no line holds, so the zero read for TracerPid proves that the call
    // stored something.
    uint64_t v = 99;
    ASSERT_TRUE(sys_ProcNumber(status, "TracerPid", &v));
    EXPECT_EQ(v, 0u);
    ASSERT_TRUE(sys_ProcNumber(status, "VmSize", &v));
    // A number followed by kB comes back in bytes, while one without a unit, such as TracerPid,
    // comes back as it stands.
    EXPECT_EQ(v, 204800u * 1024u);
    ASSERT_TRUE(sys_ProcNumber(status, "MemTotal", &v));
    EXPECT_EQ(v / 1048576, 3584u);  // 3.5 GB
    // The key must match in full. "Tracer" is merely the start of "TracerPid", and accepting it
    // would return the number of another field.
    EXPECT_FALSE(sys_ProcNumber(status, "Tracer", &v));
    EXPECT_FALSE(sys_DebuggerAttached());
    EXPECT_EQ(sys_ProcessorTypeOf("x86_64"), 8664);
    EXPECT_EQ(sys_ProcessorTypeOf("i686"), 586);
    EXPECT_EQ(sys_ProcessorTypeOf("aarch64"), 0);
    std::string name, version;
    int16_t code = -1;
    ASSERT_TRUE(win_GetOSName(&name, &code, &version));
    EXPECT_FALSE(name.empty());
    // Two dots mean a version in three parts, whatever system runs the test.
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
    EXPECT_FALSE(win_GetOSName(nullptr, &code, &version));
}

TEST(CrashWriterTest, NumbersAndTimes) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    {
        // The writer works on a bare descriptor, so the test opens and closes the file itself.
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        CrashWriter out(fd);
        // Covers a minus sign, padding on the left to a width of 4, padding on the right to a
        // width of 5, and hex filled up with zeros in lower case. A hex zero still fills its width
        // and prints as 00.
        out.Dec(-42)
            .Char('|')
            .Dec(7, 4)
            .Char('|')
            .Dec(12, 5, true)
            .Char('|')
            .Hex(0xBEEF, 8)
            .Char('|')
            .Hex(0, 2);
        // The descriptor is closed while the writer is still in scope, so whatever it holds has to
        // reach the file first.
        out.Flush();
        ::close(fd);
    }
    EXPECT_EQ(ReadFileBytes(path), "-42|   7|12   |0000beef|00");
    char when[64];
    crash_FormatTime(1141567629, 0, when);  // 2006-03-05 14:07:09 UTC
    EXPECT_STREQ(when, "3/5/2006 14:07:09");
    // The offset is in seconds and can move the date: 14:07:09 less 15 hours is 23:07:09 on the
    // day before. Month and day are written without padding, hours, minutes and seconds with two
    // digits.
    crash_FormatTime(1141567629, -15 * 3600, when);
    EXPECT_STREQ(when, "3/4/2006 23:07:09");
}

// A crash handler installed for the test's length, reporting into a folder.
class CrashInstalled : public ::testing::Test {
  protected:
    void SetUp() override {
        CrashSettings settings;
        settings.reportFolder = dir.path().string();
        settings.programPath = "/opt/torvex/bin/torvex";
        ASSERT_TRUE(crash_Install(settings));
    }
    // Signal handlers belong to the whole process, so one left in place would also catch faults in
    // the tests that run later.
    void TearDown() override { crash_Remove(); }
    // What crash_WriteStack writes for a range.
    std::string Stack(uintptr_t sp, uintptr_t end) {
        // The file is emptied on each call, so a test can dump several ranges and get just the
        // latest one. The inner block ends the writer's life before the descriptor is closed.
        const std::string path = dir.file("stack.txt");
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        {
            CrashWriter out(fd);
            crash_WriteStack(out, sp, end);
        }
        ::close(fd);
        return ReadFileBytes(path);
    }
    TempDir dir;
};

TEST_F(CrashInstalled, StackLinesArePaddedAndAnUnreadableWordEndsTheDump) {
    uint32_t words[10];
    for (uint32_t i = 0; i < 10; ++i)
        words[i] = 0x41424344u + i;  // "DCBA", "ECBA", ... lowest byte first
    const auto sp = reinterpret_cast<uintptr_t>(words);
    // Ten words of 4 bytes at four to a line make two full lines and one half line. With two lines
    // ahead of "Stack:", that heading and an empty line at the end, the dump has 7 lines.
    const std::string text = Stack(sp, sp + sizeof words);
    std::vector<std::string> lines;
    // Splits at each line end and drops whatever follows the last one, so the count holds complete
    // lines only.
    for (std::size_t at = 0, nl; (nl = text.find("\r\n", at)) != std::string::npos; at = nl + 2)
        lines.push_back(text.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 7u) << text;
    EXPECT_EQ(lines[2], "Stack:");
    EXPECT_EQ(lines[3].substr(0, 2), "0x");
    // The match starts at the colon because the address in front of it changes from run to run.
    EXPECT_NE(lines[3].find(": 41424344 41424345 41424346 41424347 DCBAECBAFCBAGCBA"), std::string::npos)
        << lines[3];
    // Two words, then 18 blanks for the two that are missing, then their characters.
    EXPECT_NE(lines[5].find(": 4142434c 4142434d " + std::string(18, ' ') + "LCBAMCBA"), std::string::npos)
        << lines[5];
    EXPECT_EQ(lines[6], "");

    // A page that cannot be read after two words.
    const long page = ::sysconf(_SC_PAGESIZE);
    void* pages = ::mmap(nullptr, static_cast<std::size_t>(2 * page), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    // Taking all access from the second page puts an unreadable address directly behind readable
    // memory.
    ASSERT_EQ(::mprotect(static_cast<char*>(pages) + page, static_cast<std::size_t>(page), PROT_NONE), 0);
    // Starts 8 bytes before the closed page, so two words can be read and the third cannot,
    // although 64 bytes are asked for.
    const uintptr_t last = reinterpret_cast<uintptr_t>(pages) + static_cast<uintptr_t>(page) - 8;
    const std::string cut = Stack(last, last + 64);
    EXPECT_NE(cut.find("Exception encountered during stack dump.\r\n"), std::string::npos) << cut;
    // Fresh anonymous memory is zero, and zero bytes show as dots. The words read before the
    // failure must still be printed, padded like a short last line.
    EXPECT_NE(cut.find("00000000 00000000 " + std::string(18, ' ') + "........\r\n"), std::string::npos)
        << cut;
    ::munmap(pages, static_cast<std::size_t>(2 * page));
}

// Runs body in a forked child and answers its wait status.
int InChild(const std::function<void()>& body) {
    // The child works on a copy of the test's memory, so nothing it changes there comes back.
    // Results reach the parent through files in the test folder and through the wait status.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // If the body returns, the child leaves with _exit and status 99. A normal exit would go
        // on through the copied test run, and unwinding would destroy the copied fixture, whose
        // folder the parent still needs.
        body();
        ::_exit(99);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// A program with a document named "Bracket" in the test folder, holding three
// lines; the crash handler reports into the folder.
class CrashChild : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        // The second values are the weights that a reopened recovery copy is checked against, in
        // this order. They are exact binary fractions, so they can be compared without a
        // tolerance.
        AddLine(1.0, 0.5);
        AddLine(2.0, 0.25);
        AddLine(3.0, 0.125);
        document->spec.SetFolderAndName(dir.path().string(), "Bracket");
        settings.reportFolder = dir.path().string();
        settings.programPath = "/opt/torvex/bin/torvex";
        // This folder is named but not created here; a test that expects a copy in it has to
        // create it first.
        settings.documentsFolder = dir.file("Documents");
    }
    std::string Report() const { return ReadFileBytes(dir.file(CRASH_REPORT_NAME)); }
    std::vector<std::string> Recoveries() const {
        std::vector<std::string> found;
        // Looks in the test folder itself, not below it. The leading underscore in the pattern
        // means that a copy of an untitled document, which has no name in front, is not found.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().find("_CrashRecovery_") != std::string::npos)
                found.push_back(entry.path().string());
        return found;
    }
    CrashSettings settings;
};

TEST_F(CrashChild, FaultWritesTheReportTheDumpAndARecoveryCopyThatOpens) {
    const int status = InChild([&] {
        // The handler is installed in the child alone, so the test process keeps its own signal
        // handling. Status 3 tells a failed installation apart from a missing fault.
        if (!crash_Install(settings))
            ::_exit(3);
        StoreThroughNull();
    });
    // Having written its files, the handler must still let the process die of the original signal,
    // so that a parent or shell sees a crash and not an ordinary exit.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::string report = Report();
    ASSERT_FALSE(report.empty());
    // Searching backwards from position 0 can match at the very start only, so this tests how the
    // report begins.
    EXPECT_EQ(report.rfind("torvex caused an Access Violation (0xc0000005) \r\nin module ", 0), 0u) << report;
    EXPECT_NE(report.find("Exception handler called in the fault handler.\r\n"), std::string::npos);
    EXPECT_NE(report.find(", run by "), std::string::npos);
    EXPECT_NE(report.find("Operating system:  "), std::string::npos);
    EXPECT_NE(report.find("MBytes physical memory.\r\n"), std::string::npos);
    EXPECT_NE(report.find("Write to location 0000000000000000 caused an access violation.\r\n"),
              std::string::npos);
    // The register names here and below are those of x86-64, so these checks hold for that
    // processor.
    EXPECT_NE(report.find("\r\nContext:\r\nRDI:    0x"), std::string::npos);
    EXPECT_NE(report.find("RIP:    0x"), std::string::npos);
    EXPECT_NE(report.find("\r\nBytes at CS:RIP:\r\n"), std::string::npos);
    EXPECT_NE(report.find("\r\n\r\nStack:\r\n0x"), std::string::npos);
    // The dump of the main thread's stack ends at its top, not at an unreadable word past it.
    EXPECT_EQ(report.find("Exception encountered during stack dump."), std::string::npos) << report;
    EXPECT_NE(report.find("Module 1\r\n"), std::string::npos);
    EXPECT_NE(report.find("Image Base: 0x"), std::string::npos);
    EXPECT_NE(report.find("No problem-report program is configured.\r\n"), std::string::npos);
    EXPECT_EQ(report.find("was sent by"), std::string::npos) << "a fault names no sender";
    const std::string end = "===== [end of ERRORLOG.TXT] =====\r\n";
    ASSERT_GE(report.size(), end.size());
    // The end mark must be the very last text, which shows that the report ran through all its
    // sections and was not cut short by a second fault.
    EXPECT_EQ(report.substr(report.size() - end.size()), end);

    const std::string dump = ReadFileBytes(dir.file(CRASH_DUMP_NAME));
    ASSERT_GE(dump.size(), 28u);
    EXPECT_EQ(dump.substr(0, 4), "TVXD");
    EXPECT_EQ(static_cast<unsigned char>(dump[8]), SIGSEGV);
    // No temporary report files are left behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string file = entry.path().filename().string();
        // The dot at the end of the pattern lets the finished file pass and catches names that
        // carry a further suffix.
        EXPECT_NE(file.rfind("ERRORLOG.TXT.", 0), 0u) << file;
        EXPECT_NE(file.rfind("CRASH.DMP.", 0), 0u) << file;
    }

    const std::vector<std::string> copies = Recoveries();
    ASSERT_EQ(copies.size(), 1u);
    const std::string name = std::filesystem::path(copies[0]).filename().string();
    EXPECT_EQ(name.rfind("Bracket_CrashRecovery_", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 3), ".tx");
    // The report quotes the full path of the copy, so the outcome of the save has to be known
    // before the report is finished.
    EXPECT_NE(report.find("Recovery copy saved as " + copies[0] + ".\r\n"), std::string::npos) << report;

    // No problem-report program took the report: the note tells the next
    // start where the report and the copy are, once.
    CrashNote note;
    ASSERT_TRUE(crash_TakeNote(dir.path().string(), &note));
    EXPECT_EQ(note.report, dir.file(CRASH_REPORT_NAME));
    EXPECT_EQ(note.recovery, copies[0]);
    const std::string told = crash_NoteText(note, "Torvex");
    EXPECT_NE(told.find("The last session of Torvex ended abnormally."), std::string::npos) << told;
    EXPECT_NE(told.find(note.report), std::string::npos) << told;
    EXPECT_NE(told.find(note.recovery), std::string::npos) << told;
    EXPECT_FALSE(crash_TakeNote(dir.path().string(), &note)) << "the note is taken";

    // The model is emptied first, so the lines counted below can have come from the recovery copy
    // alone.
    DOC_ClearModel();
    ASSERT_EQ(DOC_ImportNative(SpecOf(copies[0]), FILETYPE_NATIVE, DOC_READ_OPEN), 1);
    std::vector<double> weights;
    for (EntData* e : Entities(document->model.get()))
        weights.push_back(static_cast<TestLine*>(e)->weight);
    EXPECT_EQ(weights, (std::vector<double>{0.5, 0.25, 0.125}));
}

TEST_F(CrashChild, ProblemReportGetsTheProgramAndTheRecoveryPath) {
    const std::string started = dir.file("started.txt");
    // A shell given -c takes the arguments after its script as $0 and $1. The script names neither
    // value, so what it prints shows what the handler appended: the program's name and the path of
    // the recovery copy.
    settings.problemReport = {"/bin/sh", "-c", "printf '%s|%s' \"$0\" \"$1\" > '" + started + "'"};
    document->spec = FileSpec();  // untitled: the copy goes to the documents folder
    std::filesystem::create_directories(settings.documentsFolder);
    const int status = InChild([&] {
        crash_Install(settings);
        StoreThroughNull();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string text;
    // The reporter is a process of its own that may outlive the child, so the test polls for up to
    // 100 times 50 ms, about 5 seconds. It waits for text and not just for the file, because the
    // shell creates the file before printf fills it.
    for (int i = 0; i < 100 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        text = ReadFileBytes(started);
    }
    const std::string prefix = "torvex|" + settings.documentsFolder + "/CrashRecovery_";
    EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
    EXPECT_NE(Report().find("Problem report started: /bin/sh.\r\n"), std::string::npos) << Report();
    // A null note asks merely whether there is one to take.
    EXPECT_FALSE(crash_TakeNote(dir.path().string(), nullptr))
        << "the problem-report program took the report";

    // The second run writes over the first report. A program that cannot be started must be named
    // in the report, and the note must then be left for the next start.
    settings.problemReport = {dir.file("no-such-reporter")};
    InChild([&] {
        crash_Install(settings);
        StoreThroughNull();
    });
    EXPECT_NE(Report().find("The problem-report program " + dir.file("no-such-reporter") +
                            " could not be started."),
              std::string::npos)
        << Report();
    EXPECT_TRUE(crash_TakeNote(dir.path().string(), nullptr)) << "a program that did not start took nothing";
}

// A fault signal sent by another process: the report names the sender's
// process and user, and reads no fault address from the field that holds the
// sender instead.
TEST_F(CrashChild, ASignalSentByAnotherProcessNamesItsSender) {
    // The pipe tells the parent that the handler is in place. A signal sent earlier would kill the
    // child by default and leave no report.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        if (!crash_Install(settings))
            ::_exit(3);
        const char go = 1;
        if (::write(ready[1], &go, 1) != 1)
            ::_exit(4);
        // The child has no way out of this loop but a signal, so the wait status below comes from
        // the one the parent sends.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char go = 0;
    // The parent has closed its own writing end, so if the child dies early this read returns 0
    // and the test fails at once, where it would otherwise hang.
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(::kill(child, SIGSEGV), 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::string report = Report();
    EXPECT_EQ(report.rfind("torvex caused an Unknown exception type (0xe000000b) \r\n", 0), 0u) << report;
    // The parent sent the signal with kill, so its own process and user numbers are the ones
    // expected.
    const std::string sender = "Signal SIGSEGV (11) was sent by process " + std::to_string(::getpid()) +
                               " (user " + std::to_string(::getuid()) +
                               "); it is no fault at an address.\r\n";
    EXPECT_NE(report.find(sender), std::string::npos) << report;
    EXPECT_EQ(report.find("caused an access violation"), std::string::npos) << report;
    const std::string dump = ReadFileBytes(dir.file(CRASH_DUMP_NAME));
    ASSERT_GE(dump.size(), 24u);
    // Bytes 16 to 23 of the dump hold the fault address and must be zero here; the sender's
    // numbers showing up there would mean the wrong field was read.
    EXPECT_EQ(dump.substr(16, 8), std::string(8, '\0')) << "no fault address in the dump";
}

TEST_F(CrashChild, GuardReportRunsOnceAndAnAbortHasTheUnknownTypeName) {
    const int status = InChild([&] {
        crash_Install(settings);
        // Calls the report directly, as a guard around an exception would, without any signal. It
        // answers 1 when it has written a report and 0 when an earlier one in this process has
        // already used up the turn.
        const int first = crash_Report("vector::at out of range", CRASH_GUARD_NAME);
        const bool written = std::filesystem::exists(dir.file(CRASH_REPORT_NAME));
        // Moving the first report away makes any later write visible, because it would create the
        // file again under the usual name.
        std::filesystem::rename(dir.file(CRASH_REPORT_NAME), dir.file("first.txt"));
        // A second exception and then a fault write nothing.
        const int second = crash_Report("again", CRASH_GUARD_NAME);
        if (first != 1 || !written || second != 0)
            ::_exit(4);
        // The fault comes after the single report is spent, yet it must still end the process with
        // SIGSEGV.
        StoreThroughNull();
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_FALSE(std::filesystem::exists(dir.file(CRASH_REPORT_NAME)));
    const std::string first = ReadFileBytes(dir.file("first.txt"));
    EXPECT_EQ(first.rfind("torvex caused a Microsoft C++ Exception (0xe06d7363) \r\n", 0), 0u) << first;
    EXPECT_NE(first.find("Exception handler called in ExceptionAttacher - AfxWinMain.\r\n"),
              std::string::npos);
    EXPECT_NE(first.find("Exception: vector::at out of range\r\n"), std::string::npos);

    // Whether a report has been written is remembered in the child's memory, so a new child forked
    // from the untouched parent can report again.
    const int aborted = InChild([&] {
        crash_Install(settings);
        std::abort();
    });
    ASSERT_TRUE(WIFSIGNALED(aborted));
    EXPECT_EQ(WTERMSIG(aborted), SIGABRT);
    EXPECT_EQ(Report().rfind("torvex caused an Unknown exception type (0xe0000006) \r\n", 0), 0u) << Report();
}

}  // namespace
}  // namespace torvex::test

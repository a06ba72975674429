/*
 * Each run turns a HarnessRun into a fresh numbered folder tree and a set of environment
 * variables, starts the child with them, waits for it, and parses its report file into a
 * HarnessResult. The request reaches the child only through the environment, and the answers come
 * back through the report file and the exit status. Parsing depends on line order: detail lines
 * belong to the snapshot opened last before them.
 */
#include "tests/support/harness/harness_runner.h"

#include <sys/stat.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <filesystem>
#include <sstream>

#include "tests/support/harness/harness_protocol.h"
#include "tests/support/installed_marker.h"

namespace torvex::test {
namespace {

// A closing line break adds no empty last line, and empty text gives no lines; blank lines in
// between are kept as empty strings.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The keyword of a report line, and the rest after its blank.
std::pair<std::string, std::string> Split(const std::string& line) {
    // Only the first blank divides, so "solid 120 -2 -14" gives "solid" and "120 -2 -14".
    const auto blank = line.find(' ');
    if (blank == std::string::npos)
        return {line, ""};
    return {line.substr(0, blank), line.substr(blank + 1)};
}

}  // namespace

std::string HarnessResult::Describe() const {
    // The exit code is shown only for a run that counts as finished; otherwise it may still be the
    // initial -1.
    std::string text = finished ? "exit " + std::to_string(exitCode) : std::string("did not end");
    for (const std::string& line : report)
        text += "\n  " + line;
    return text;
}

HarnessSnapshot HarnessResult::Last() const {
    // The empty case is tested first because back() on an empty vector is undefined.
    return snapshots.empty() ? HarnessSnapshot() : snapshots.back();
}

HarnessRunner::HarnessRunner() {
    // The trailing slash lets Document() build a path by plain concatenation.
    documents_ = dir_.file("docs") + "/";
    std::filesystem::create_directories(documents_);
}

HarnessResult HarnessRunner::Run(const HarnessRun& run) {
    // Counting up first gives run1, run2 and so on, so a report left by an earlier run is never
    // read as this one's.
    const std::string base = dir_.file("run" + std::to_string(++runs_));
    for (const char* sub : {"/home", "/config", "/data", "/all", "/runtime", "/tmp"})
        std::filesystem::create_directories(base + sub);
    // The XDG rules want the runtime folder open to its owner alone, while create_directories
    // follows the umask.
    chmod((base + "/runtime").c_str(), 0700);
    torvex::test::WriteInstalledMarker(base + "/all");
    const std::string reportPath = base + "/report.txt";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These replace inherited values of the same name, so the caller's home, scaling or font
    // settings do not reach the child.
    const std::vector<std::pair<const char*, std::string>> vars = {
        {"HOME", base + "/home"},
        {"XDG_CONFIG_HOME", base + "/config"},
        {"XDG_DATA_HOME", base + "/data"},
        {"XDG_STATE_HOME", base + "/state"},
        {"XDG_CACHE_HOME", base + "/tmp"},
        {"XDG_RUNTIME_DIR", base + "/runtime"},
        {"TMPDIR", base + "/tmp"},
        {"TORVEX_DATA_DIR", TORVEX_HARNESS_DATA_DIR},
        {"TORVEX_ALLUSERS_DIR", base + "/all"},
        {"QT_FONT_DPI", "96"},
        {"QT_SCALE_FACTOR", "1"},
        {"QT_ENABLE_HIGHDPI_SCALING", "0"},
        {HARNESS_ENV_FOLDER, documents_},
        {HARNESS_ENV_SAVE_NAME, run.saveName},
        {HARNESS_ENV_REPORT, reportPath},
        {HARNESS_ENV_LIMIT, std::to_string(run.limitMs)},
    };
    for (const auto& [name, value] : vars)
        env.insert(name, QString::fromStdString(value));
    // Without a display of the test's own the program runs offscreen.
    if (!env.contains("DISPLAY") || env.value("QT_QPA_PLATFORM") == "offscreen")
        env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("TORVEX_STARTUP_PROBE");
    // Cleared first because each is set below only when the run asks for it; a value inherited
    // from the caller would otherwise steer the child.
    for (const char* name : {HARNESS_ENV_PLAY, HARNESS_ENV_RECORD, HARNESS_ENV_INPUT, HARNESS_ENV_START_TOOL,
                             HARNESS_ENV_SHORTCUTS, HARNESS_ENV_PREFERENCES})
        env.remove(name);
    if (!run.shortcuts.empty())
        env.insert(HARNESS_ENV_SHORTCUTS, QString::fromStdString(run.shortcuts));
    // One line per preference, its parts joined by bars: {"View", "Grid", "1"} becomes
    // "View|Grid|1".
    std::string preferences;
    for (const auto& [section, key, value] : run.preferences)
        preferences += section + "|" + key + "|" + value + "\n";
    if (!preferences.empty())
        env.insert(HARNESS_ENV_PREFERENCES, QString::fromStdString(preferences));
    if (!run.play.empty())
        env.insert(HARNESS_ENV_PLAY, QString::fromStdString(run.play));
    if (!run.record.empty())
        env.insert(HARNESS_ENV_RECORD, QString::fromStdString(run.record));
    if (!run.input.empty())
        env.insert(HARNESS_ENV_INPUT, QString::fromStdString(run.input));
    if (run.startTool != 0)
        env.insert(HARNESS_ENV_START_TOOL, QString::number(run.startTool));
    env.remove(HARNESS_ENV_UNIT);
    if (run.documentUnit != 0)
        env.insert(HARNESS_ENV_UNIT, QString::number(run.documentUnit));

    HarnessResult result;
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(TORVEX_HARNESS_CHILD, {});
    // This early return leaves finished false and the report empty.
    if (!process.waitForStarted(10000)) {
        result.failures.push_back("the program did not start");
        return result;
    }
    // The child's own watchdog ends a run that outlives its limit; this is the
    // backstop for a child that cannot even do that.
    if (!process.waitForFinished(run.limitMs + 15000)) {
        // With the default limit of 20000 ms this is reached after 35 seconds. The second wait
        // gives the killed process time to go before its report is read below.
        process.kill();
        process.waitForFinished(5000);
        result.failures.push_back("the program did not end and was killed");
    } else {
        // A crash also counts as finished for waitForFinished, so the exit status decides; after a
        // crash Ok() is false whatever the exit code.
        result.finished = process.exitStatus() == QProcess::NormalExit;
        result.exitCode = process.exitCode();
    }

    // Read after a kill as well, so whatever the child reported up to then still shows in
    // Describe(). Keywords not matched below, such as "solid-builds", stay available in the raw
    // report.
    result.report = Lines(ReadFileBytes(reportPath));
    for (const std::string& line : result.report) {
        const auto [keyword, rest] = Split(line);
        if (keyword == HARNESS_REPORT_FAIL) {
            result.failures.push_back(rest);
        } else if (keyword == HARNESS_REPORT_MESSAGE) {
            result.messages.push_back(rest);
        } else if (keyword == HARNESS_REPORT_STARTED) {
            result.started = true;
        } else if (keyword == HARNESS_REPORT_SAVE || keyword == HARNESS_REPORT_END) {
            if (keyword == HARNESS_REPORT_SAVE)
                result.savedPath = rest;
            else
                result.journalEnded = true;
            // A save and the end of the journal each open a snapshot, with the whole line as its
            // label. With several saves, savedPath keeps the last.
            result.snapshots.push_back({line, {}, {}});
        } else if (keyword == HARNESS_REPORT_UNDO && !result.snapshots.empty()) {
            // Detail lines that come before any snapshot have nothing to attach to and stay in the
            // raw report only.
            result.snapshots.back().undo.push_back(rest);
        } else if (keyword == HARNESS_REPORT_LINE && !result.snapshots.empty()) {
            // Reading stops at the first text that is not a number, so the vector is as long as
            // the run of numbers on the line.
            std::istringstream in(rest);
            std::vector<double> values;
            double v = 0;
            while (in >> v)
                values.push_back(v);
            result.snapshots.back().lines.push_back(values);
        } else if (keyword == HARNESS_REPORT_ARC && !result.snapshots.empty()) {
            std::istringstream in(rest);
            std::vector<double> values;
            double v = 0;
            while (in >> v)
                values.push_back(v);
            result.snapshots.back().arcs.push_back(values);
        }
    }
    return result;
}

}  // namespace torvex::test

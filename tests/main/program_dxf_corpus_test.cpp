// The DXF drawings of a public part library (the Debian package
// librecad-data) through File > Import's reader, against ezdxf, a reader
// nobody here wrote: for every file ezdxf reads, the entities the import
// brings in by kind (or names in its log as left out) are those ezdxf finds in
// the layouts and blocks it walks;
// a file ezdxf refuses is refused with a message naming its line; no file
// raises a message box. Runs when both packages are present; the totals go to
// the test's output. One process imports a shard of the files
// (TORVEX_DXF_CORPUS_SHARD "k/n", k from 0), so CI can run shards side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/files/dxfimport/dbdumper.h"
#include "modeling/files/dxfimport/dxf_import.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/ezdxf_check.h"

namespace torvex::test {
namespace {

constexpr const char* kLibrary = "/usr/share/librecad";
const std::vector<std::string> kKinds = {"ARC",    "CIRCLE", "LINE",  "LWPOLYLINE", "POLYLINE",  "ELLIPSE",
                                         "SPLINE", "TEXT",   "MTEXT", "INSERT",     "DIMENSION", "HATCH"};

std::vector<std::string> g_boxes;

int16_t RecordBox(const char* text, const char*, uint16_t) {
    g_boxes.emplace_back(text != nullptr ? text : "");
    return 0;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// This process's share of the library's drawings, sorted.
std::vector<std::string> Drawings() {
    std::vector<std::string> all;
    std::error_code ec;
    for (const auto& f : std::filesystem::recursive_directory_iterator(kLibrary, ec))
        if (f.is_regular_file() && Lower(f.path().extension().string()) == ".dxf")
            all.push_back(f.path().string());
    std::sort(all.begin(), all.end());
    int shard = 0, shards = 1;
    if (const char* s = std::getenv("TORVEX_DXF_CORPUS_SHARD"))
        std::sscanf(s, "%d/%d", &shard, &shards);
    std::vector<std::string> mine;
    for (size_t i = 0; i < all.size(); ++i)
        if (shards > 0 && static_cast<int>(i % static_cast<size_t>(shards)) == shard)
            mine.push_back(all[i]);
    return mine;
}

struct EzdxfCounts {
    bool read = false;
    std::string refusal;
    std::map<std::string, int> kinds;
};

// ezdxf's counts of every drawing, read by one script over the whole list.
std::map<std::string, EzdxfCounts> EzdxfCountsOf(const std::vector<std::string>& files,
                                                 const std::string& list) {
    {
        std::ofstream out(list);
        for (const std::string& f : files)
            out << f << "\n";
    }
    const std::string command = std::string("/usr/bin/python3 '") + TORVEX_SOURCE_DIR +
                                "/tests/support/ezdxf_counts.py' 4 < '" + list + "'";
    std::map<std::string, EzdxfCounts> counts;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return counts;
    std::string output;
    char buffer[8192];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    ::pclose(pipe);
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string path, state, rest;
        std::getline(fields, path, '\t');
        std::getline(fields, state, '\t');
        std::getline(fields, rest);
        EzdxfCounts& c = counts[path];
        c.read = state == "ok";
        if (!c.read) {
            c.refusal = rest;
            continue;
        }
        std::istringstream pairs(rest);
        for (std::string pair; pairs >> pair;) {
            const size_t eq = pair.find('=');
            if (eq != std::string::npos)
                c.kinds[pair.substr(0, eq)] = std::stoi(pair.substr(eq + 1));
        }
    }
    return counts;
}

class DxfCorpus : public ProgramPatternFixture {
  protected:
    void SetUp() override {
        ProgramPatternFixture::SetUp();
        msgbox_SetAnswerHook(RecordBox);
    }
    void TearDown() override {
        msgbox_SetAnswerHook(nullptr);
        ProgramPatternFixture::TearDown();
    }
};

TEST_F(DxfCorpus, EveryLibraryDrawingComesInAsEzdxfReadsIt) {
    if (!std::filesystem::is_directory(kLibrary) || !EzdxfAvailable())
        GTEST_SKIP() << "librecad-data or python3-ezdxf is not installed";
    const std::vector<std::string> files = Drawings();
    ASSERT_FALSE(files.empty());
    const std::map<std::string, EzdxfCounts> ezdxf = EzdxfCountsOf(files, dir.file("drawings.txt"));
    ASSERT_EQ(ezdxf.size(), files.size()) << "ezdxf answered for every drawing";

    std::map<std::string, long> theirs, ours, leftOut;
    int imported = 0, refused = 0, empty = 0;
    std::vector<std::string> differences;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        document->model->Clear(1);
        g_boxes.clear();
        messages.clear();
        const EzdxfCounts& want = ezdxf.at(file);
        const bool read = DxfReader().Import(SpecOf(file), 1, true, true, true, false);
        if (!want.read) {
            ++refused;
            EXPECT_FALSE(read) << "ezdxf refuses it: " << want.refusal;
            ASSERT_FALSE(messages.empty());
            EXPECT_NE(messages.back().find("line "), std::string::npos) << messages.back();
            continue;
        }
        const std::map<std::string, int>& made = dbdump_LastMade();
        // An entity that cannot be made (an arc of no radius) is named in the
        // import log: it is accounted for.
        const std::string log = ReadFileBytes(DXFR_LogPath());
        auto named = [&log](const std::string& kind) {
            int n = 0;
            const std::string line = "Left out: " + kind + " ";
            for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
                ++n;
            return n;
        };
        int total = 0;
        std::string differs;
        for (const std::string& kind : kKinds) {
            const int w = want.kinds.count(kind) != 0 ? want.kinds.at(kind) : 0;
            const int left = named(kind);
            leftOut[kind] += left;
            const int g = (made.count(kind) != 0 ? made.at(kind) : 0) + left;
            theirs[kind] += w;
            ours[kind] += g;
            total += w;
            if (w != g)
                differs += " " + kind + " " + std::to_string(g) + "/" + std::to_string(w);
        }
        if (total == 0) {
            // A drawing of none of the kinds compared (a pattern of points, say).
            ++empty;
        } else {
            EXPECT_TRUE(read) << (messages.empty() ? "" : messages.back());
            imported += read ? 1 : 0;
        }
        if (!differs.empty())
            differences.push_back(file + ":" + differs);
        // The kernel's or any other box would have stopped a user at every file.
        EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    }
    std::ostringstream totals;
    totals << files.size() << " drawings: " << imported << " imported, " << refused
           << " refused as ezdxf refuses them, " << empty << " without entities of the kinds compared\n";
    for (const std::string& kind : kKinds)
        totals << "  " << kind << ": " << ours[kind] - leftOut[kind] << " brought in and " << leftOut[kind]
               << " named as left out, " << theirs[kind] << " read by ezdxf\n";
    std::cout << totals.str();
    for (size_t i = 0; i < differences.size() && i < 40; ++i)
        ADD_FAILURE() << "differs (ours/ezdxf's): " << differences[i];
    EXPECT_TRUE(differences.empty()) << differences.size() << " drawings differ\n" << totals.str();
}

}  // namespace
}  // namespace torvex::test

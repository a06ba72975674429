// The Illustrator reader against tokenising the same file, in one loop:
//
//   AiImport   AI_ParseBuffer of a file whose body is one filled path of
//              10,000 line and curve pieces (every other line continuing its
//              neighbour's direction, so that the join has work), its pieces
//              joined in the one pass, and the lines and curves made from
//              them; against a loop that splits the same bytes into lines and
//              every line into tokens with AI_NextToken. Target: ratio at
//              most 2, and the import ("ours_ms") under 1 s.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/files/ai/ai_import.h"

namespace {

constexpr int kPieces = 10000;

const std::string& BigFile() {
    static const std::string file = [] {
        std::string f = "%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: 0 0 720000 720\r\n%%EndSetup\r\n";
        f += "0 1 1 0 K\r\n0 0 0 1 k\r\n0 0 m\r\n";
        for (int i = 1; i <= kPieces; ++i) {
            const std::string x = std::to_string(i * 72);
            if (i % 3 == 0)
                f += std::to_string(i * 72 - 48) + " 36 " + std::to_string(i * 72 - 24) + " 36 " + x +
                     " 0 c\r\n";
            else
                f += x + " 0 L\r\n";
        }
        f += "f\r\n%%EOF\r\n";
        return f;
    }();
    return file;
}

double Import(std::size_t* made) {
    const std::string& file = BigFile();
    AiImportOptions options;
    options.polygonsFromFills = 0;
    options.groupPieces = 0;
    const bench::Clock::time_point start = bench::Clock::now();
    std::vector<EntData*> entities = AI_BuildEntities(AI_ParseBuffer(file.data(), file.size()), options);
    const double seconds = bench::Seconds(start);
    *made = entities.size();
    for (EntData* e : entities)
        delete e;
    return seconds;
}

double Tokenise(std::size_t* tokens) {
    const std::string& file = BigFile();
    const bench::Clock::time_point start = bench::Clock::now();
    std::size_t count = 0, at = 0;
    std::string line;
    while (at < file.size()) {
        std::size_t end = file.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = file.size();
        line.assign(file, at, end - at);
        const char* cursor = line.c_str();
        while (*cursor != '\0') {
            benchmark::DoNotOptimize(AI_NextToken(&cursor));
            ++count;
        }
        at = end + 1;
        if (at < file.size() && file[at] == '\n')
            ++at;
    }
    *tokens = count;
    return bench::Seconds(start);
}

void AiImport(benchmark::State& state) {
    std::size_t made = 0, tokens = 0;
    Import(&made);
    Tokenise(&tokens);
    // Two of every three pieces are lines, each a continuation of the one
    // before when it follows a line: the join leaves one line per curve plus
    // the closing line's neighbours.
    if (!bench::Agree(state, made > kPieces / 3 && made < kPieces && tokens > 3u * kPieces,
                      "made " + std::to_string(made) + ", tokens " + std::to_string(tokens)))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return Import(&made); }, [&] { return Tokenise(&tokens); });
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / n, t.reference / n);
    state.counters["entities"] = static_cast<double>(made);
}
BENCHMARK(AiImport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

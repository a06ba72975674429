// Dimensions in documents and as text. The record: writing and reading
// 20,000 dimensions of four pieces each, in the text and in the binary
// encoding, against the same 80,000 pieces written and read as plain text
// entities through the same stream (target: within 1.5x). The values:
// dim_FormatValue on 1,000,000 mixed values (lengths in inches and
// millimetres, decimal and DMS angles, feet and inches, every precision code
// and zero flag) against snprintf("%.*f") on the same values in the same run
// (target: within 4x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/temp_path.h"
#include "modeling/base/fio.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/dim_format.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/win2d/win2d_fonts.h"

namespace {

struct Value {
    double value;
    int16_t unit;
    int16_t precision;
    bool angular;
    bool keepLeading;
    bool keepTrailing;
};

std::vector<Value> MixedValues(std::size_t count) {
    std::mt19937 random(20261229);
    std::uniform_real_distribution<double> length(-50.0, 500.0);
    std::uniform_real_distribution<double> angle(0.0, 360.0);
    std::uniform_int_distribution<int> pick(0, 15);
    const int16_t units[] = {UNIT_INCH, UNIT_MM, UNIT_CM, UNIT_FEET_INCH, UNIT_M, UNIT_FOOT};
    std::vector<Value> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int r = pick(random);
        Value v;
        v.angular = r < 3;
        v.value = v.angular ? angle(random) : (r == 15 ? 0.0 : length(random));
        v.unit = units[static_cast<std::size_t>(r) % 6];
        v.precision = static_cast<int16_t>(i % 7);
        v.keepLeading = (r & 1) != 0;
        v.keepTrailing = (r & 2) != 0;
        values.push_back(v);
    }
    return values;
}

void FormatValues(benchmark::State& state) {
    const std::vector<Value> values = MixedValues(1000000);
    std::size_t oursBytes = 0;
    std::size_t referenceBytes = 0;
    auto ours = [&] {
        return bench::TimeOf([&] {
            char text[DIM_VALUE_TEXT_SIZE];
            std::size_t bytes = 0;
            for (const Value& v : values) {
                dim_FormatValue(v.unit, v.value, v.angular, v.precision, text, v.keepLeading, v.keepTrailing);
                bytes += std::strlen(text);
            }
            benchmark::DoNotOptimize(bytes);
            oursBytes = bytes;
        });
    };
    auto reference = [&] {
        return bench::TimeOf([&] {
            char text[DIM_VALUE_TEXT_SIZE];
            std::size_t bytes = 0;
            for (const Value& v : values) {
                bytes +=
                    static_cast<std::size_t>(std::snprintf(text, sizeof text, "%.*f", v.precision, v.value));
            }
            benchmark::DoNotOptimize(bytes);
            referenceBytes = bytes;
        });
    };
    ours();
    reference();
    // Both wrote text for every value; the shapes differ (zeros suppressed,
    // marks, DMS), so what is compared is that neither side skipped any.
    if (!bench::Agree(
            state, oursBytes > values.size() && referenceBytes > values.size(),
            "bytes written: " + std::to_string(oursBytes) + " and " + std::to_string(referenceBytes)))
        return;
    const bench::Totals t = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    state.counters["values"] = static_cast<double>(values.size());
    state.counters["target_ratio"] = 4.0;
}
BENCHMARK(FormatValues)->Unit(benchmark::kMillisecond);

constexpr int kDimensions = 20000;
constexpr int kPiecesEach = 4;

// Dimensions with a value, two deviations and a suffix, and the same pieces
// as texts of their own.
struct Records {
    Records() {
        font_SetFamilySource([] { return std::vector<FontFamilyInfo>{}; });
        font_LoadFonts();
        for (int i = 0; i < kDimensions; ++i) {
            auto d = std::make_unique<DimenClass>(DefaultDimStyle, static_cast<uint8_t>('L' + i % 4));
            d->Style.ToleranceMode = 3;
            d->SetPiece(DIM_PIECE_VALUE, std::to_string(10 + i % 97).c_str())->SetPts(0, i, 1, 0);
            d->SetPiece(DIM_PIECE_UPPER, "+.010");
            d->SetPiece(DIM_PIECE_LOWER, "-.005");
            d->SetPiece(DIM_PIECE_SUFFIX, " TYP");
            for (int g = 0; g < 8; ++g)
                d->LayoutPts[static_cast<std::size_t>(g)] = Pt3D(i, g, 0);
            for (int p : {DIM_PIECE_VALUE, DIM_PIECE_UPPER, DIM_PIECE_LOWER, DIM_PIECE_SUFFIX}) {
                auto text = std::make_unique<TextClass>(d->GetPiece(p)->RefPts(0));
                text->SetBlock(d->GetPiece(p)->Block());
                texts.push_back(std::move(text));
            }
            dimensions.push_back(std::move(d));
        }
    }
    std::vector<std::unique_ptr<DimenClass>> dimensions;
    std::vector<std::unique_ptr<TextClass>> texts;
};

Records& TheRecords() {
    static Records records;
    return records;
}

// Writes the entities into the file in the encoding, then reads them back
// into fresh entities of their class: the seconds of each half, and whether
// every entity wrote and read.
template <typename Entity>
bool WriteAndRead(const std::vector<std::unique_ptr<Entity>>& entities, signed char mode,
                  const std::string& path, double* writeSeconds, double* readSeconds) {
    bool ok = true;
    *writeSeconds = bench::TimeOf([&] {
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        for (const auto& e : entities)
            ok = ok && e->Write(out, mode, 10) == ENT_READ_OK;
        ok = FIO_Close(out, mode) && ok;
    });
    std::vector<std::unique_ptr<Entity>> read;
    read.reserve(entities.size());
    *readSeconds = bench::TimeOf([&] {
        FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
        for (std::size_t i = 0; i < entities.size(); ++i) {
            auto e = std::make_unique<Entity>();
            ok = ok && e->Read(in, mode) == ENT_READ_OK;
            read.push_back(std::move(e));
        }
        FIO_Close(in, mode);
    });
    std::remove(path.c_str());
    return ok;
}

void DimensionRecords(benchmark::State& state) {
    const signed char mode = static_cast<signed char>(state.range(0));
    Records& records = TheRecords();
    const std::string path = bench::TempPath("dimension_record", ".rec");
    double write = 0, read = 0;
    bool oursOk = true, referenceOk = true;
    double oursWrite = 0, oursRead = 0, refWrite = 0, refRead = 0;
    auto ours = [&] {
        oursOk = WriteAndRead(records.dimensions, mode, path, &write, &read) && oursOk;
        oursWrite += write;
        oursRead += read;
        return write + read;
    };
    auto reference = [&] {
        referenceOk = WriteAndRead(records.texts, mode, path, &write, &read) && referenceOk;
        refWrite += write;
        refRead += read;
        return write + read;
    };
    ours();
    reference();
    if (!bench::Agree(state, oursOk && referenceOk, "a record did not write or read"))
        return;
    oursWrite = oursRead = refWrite = refRead = 0;
    const bench::Totals t = bench::Interleaved(state, ours, reference);
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / n, t.reference / n);
    state.counters["write_ratio"] = refWrite > 0 ? oursWrite / refWrite : 0.0;
    state.counters["read_ratio"] = refRead > 0 ? oursRead / refRead : 0.0;
    state.counters["dimensions"] = kDimensions;
    state.counters["pieces"] = kDimensions * kPiecesEach;
    state.counters["target_ratio"] = 1.5;
}
BENCHMARK(DimensionRecords)
    ->Arg(FIO_MODE_TEXT_DOC)
    ->Arg(FIO_MODE_BINARY_DOC)
    ->ArgName("encoding")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

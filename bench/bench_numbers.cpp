// The number conversions of the calculators: typical texts, and texts as long as a user might
// paste, whose reading time should grow linearly with their length.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/numbers.h"

namespace {

// Takes the texts in turn, one per iteration, so the reported time is an average over the mix. The
// separator is set in each benchmark here, which keeps the results independent of the order or
// filter of the run.
void BM_StrToFloat_Typical(benchmark::State& state) {
    SetDecimalSeparator(',');
    const std::vector<std::string> texts = {
        "30", "12,5", "  -10  ", "1e2", "0,0001", "123456789012345", "2,5E-5"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(StrToFloat(texts[i]));
        i = (i + 1) % texts.size();
    }
}
BENCHMARK(BM_StrToFloat_Typical);

// For a range of 8 the text is "0,33333333e5", 12 bytes. The complexity is fitted to the count of
// digits, the byte rate to the whole text.
void BM_StrToFloat_LongFraction(benchmark::State& state) {
    SetDecimalSeparator(',');
    const std::string text = "0," + std::string(state.range(0), '3') + "e5";
    for (auto _ : state) {
        benchmark::DoNotOptimize(StrToFloat(text));
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
// Multiplying by 8 gives seven lengths, from 8 to 2097152, over which Complexity() fits the
// growth.
BENCHMARK(BM_StrToFloat_LongFraction)->RangeMultiplier(8)->Range(8, 1 << 21)->Complexity();

// The zeros only lengthen the exponent: "1e007" still means 1e7, so length varies while the value
// stays put.
void BM_StrToFloat_LongExponent(benchmark::State& state) {
    SetDecimalSeparator(',');
    const std::string text = "1e" + std::string(state.range(0), '0') + "7";
    for (auto _ : state) {
        benchmark::DoNotOptimize(StrToFloat(text));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StrToFloat_LongExponent)->RangeMultiplier(8)->Range(8, 1 << 21)->Complexity();

// The blanks come first, so the point, which is not the separator set here, is reached only after
// all of them. The time includes throwing and catching the error.
void BM_StrToFloat_LongInvalid(benchmark::State& state) {
    SetDecimalSeparator(',');
    const std::string text = std::string(state.range(0), ' ') + "12.5";
    for (auto _ : state) {
        try {
            StrToFloat(text);
        } catch (const EConvertError& e) {
            benchmark::DoNotOptimize(e.what());
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StrToFloat_LongInvalid)->RangeMultiplier(8)->Range(8, 1 << 21)->Complexity();

// Mixes short values with hard ones: 1.0 / 3 has no finite decimal form, and 9007199254740993.0 is
// stored as 9007199254740992, the nearest double.
void BM_FloatToStr(benchmark::State& state) {
    SetDecimalSeparator(',');
    const std::vector<double> values = {50,
                                        12.5,
                                        -5,
                                        1e20,
                                        2.5e-5,
                                        1.0 / 3,
                                        123456789012345.6,
                                        9007199254740993.0,
                                        1.7976931348623157e308};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToStr(values[i]));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_FloatToStr);

}  // namespace

// The library's own main is enough, as these conversions are run without windows or an event loop.
BENCHMARK_MAIN();

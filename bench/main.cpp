#include <benchmark/benchmark.h>

// Benchmarks register themselves from their own files; comparisons against a peer print
// "ratio NAME VALUE" lines after the run (see bench/Ratios.h).
#include "bench/Ratios.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ih::bench::PrintRatios();
    return 0;
}

#include <benchmark/benchmark.h>

// Benchmarks register themselves from their own files; comparisons against a peer print
// "ratio NAME VALUE" lines after the run (see bench/Ratios.h), and the chase's scale sweep its
// "scale enemies N ..." rows (bench/ScaleRows.h).
#include "bench/Ratios.h"
#include "bench/ScaleRows.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ih::bench::PrintRatios();
    ih::bench::PrintScaleRows();
    return 0;
}

#pragma once
#include <cstdio>
#include <map>

namespace ih::bench {

/// Step times of the chase by number of enemies, recorded by the scale sweep.
struct ScaleRow {
    double medianMs = 0, p90Ms = 0;
};
inline std::map<int, ScaleRow>& ScaleRows() {
    static std::map<int, ScaleRow> rows;
    return rows;
}
inline void RecordScale(int enemies, double medianMs, double p90Ms) { ScaleRows()[enemies] = {medianMs, p90Ms}; }

/// After the run: "scale enemies N median_ms X p90_ms Y" per row, in enemy order, then the cost
/// each added enemy brings between neighbouring rows and over the whole sweep (least squares on
/// the medians), in milliseconds per enemy.
inline void PrintScaleRows() {
    const auto& rows = ScaleRows();
    if (rows.empty()) return;
    double sn = 0, st = 0, snn = 0, snt = 0;
    const ScaleRow* last = nullptr;
    int lastN = 0;
    for (const auto& [n, r] : rows) {
        if (last && n > lastN)
            std::printf("scale per_added_enemy from %d to %d ms %.4f\n", lastN, n,
                        (r.medianMs - last->medianMs) / double(n - lastN));
        last = &r;
        lastN = n;
        sn += n;
        st += r.medianMs;
        snn += double(n) * n;
        snt += double(n) * r.medianMs;
    }
    const double k = double(rows.size());
    if (rows.size() > 1 && k * snn - sn * sn > 0)
        std::printf("scale per_added_enemy ms %.4f\n", (k * snt - sn * st) / (k * snn - sn * sn));
    for (const auto& [n, r] : rows)
        std::printf("scale enemies %d median_ms %.4f p90_ms %.4f\n", n, r.medianMs, r.p90Ms);
}

} // namespace ih::bench

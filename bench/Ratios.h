#pragma once
#include <cstdio>
#include <map>
#include <string>

namespace ih::bench {

/// Times per operation recorded by benchmarks that compare against a peer, by comparison name.
struct RatioTable {
    std::map<std::string, std::pair<double, double>> entries; // ours, peer
};
inline RatioTable& Ratios() {
    static RatioTable t;
    return t;
}
inline void RecordOurs(const std::string& name, double t) { Ratios().entries[name].first = t; }
inline void RecordPeer(const std::string& name, double t) { Ratios().entries[name].second = t; }

/// One line per comparison with both sides measured: "ratio NAME VALUE" (ours / peer).
inline void PrintRatios() {
    for (auto& [name, v] : Ratios().entries)
        if (v.first > 0 && v.second > 0) std::printf("ratio %s %.3f\n", name.c_str(), v.first / v.second);
}

} // namespace ih::bench

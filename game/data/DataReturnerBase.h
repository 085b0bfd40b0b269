#pragma once
#include "engine/core/Asset.h"
#include "game/data/Data.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ih {

/// A tag-keyed table of data assets that hands out run-time copies: every awakening makes one
/// fresh copy per entry, every user asking for the same tag gets that same copy, and the authored
/// assets are never changed.
class DataReturnerBase final : public Asset {
    IH_ASSET(DataReturnerBase)
public:
    struct DataToHold {
        std::shared_ptr<Data> data;
        /// Unique within one returner.
        std::string tag;

        void VisitFields(FieldVisitor& v);
    };

    /// Authored entries, in order.
    std::vector<DataToHold> dataToHold;
    /// Run time: tag -> the copy owned by this returner.
    std::map<std::string, std::shared_ptr<Data>, std::less<>> DataDictionary;

    /// Rebuilds the table with fresh copies (once per scene load, by the holder). A tag held twice
    /// keeps its first entry; an entry without data is left out; both are logged.
    void AwakeDataHolder();
    /// The copy stored under `tag`, or null with an error line. Callers check its kind.
    std::shared_ptr<Data> GetData(std::string_view tag) const;
    /// The copy of a uniformly chosen entry; null (with an error line) when there is none.
    std::shared_ptr<Data> GetRandomData() const;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace ih

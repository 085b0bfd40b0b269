/*
 * Turns the authored list of tagged assets into a table of clones and answers lookups from it.
 * AwakeDataHolder has to run before GetData or GetRandomData can find anything, since both read
 * the clones and not the authored entries.
 */
#include "game/data/DataReturnerBase.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_ASSET(DataReturnerBase);

void DataReturnerBase::DataToHold::VisitFields(FieldVisitor& v) {
    v.Field("data", data);
    v.Field("tag", tag);
}

void DataReturnerBase::VisitFields(FieldVisitor& v) {
    v.Field("dataToHold", dataToHold);
}

void DataReturnerBase::AwakeDataHolder() {
    // Copies from an earlier awakening leave the table here, but a user still holding one keeps it
    // alive through its shared pointer.
    DataDictionary = {};
    for (size_t i = 0; i < dataToHold.size(); ++i) {
        const DataToHold& entry = dataToHold[i];
        if (!entry.data) {
            Debug::LogError(name() + ": dataToHold[" + std::to_string(i) + "] (tag " + entry.tag +
                            ") holds no data; the tag is left out");
            continue;
        }
        if (DataDictionary.count(entry.tag)) {
            Debug::LogError(name() + ": tag " + entry.tag + " is held twice; dataToHold[" +
                            std::to_string(i) + "] is ignored");
            continue;
        }
        auto copy = std::static_pointer_cast<Data>(entry.data->Clone());
        copy->SetSourcePath(""); // a run-time copy is never written back over the authored file
        DataDictionary.emplace(entry.tag, std::move(copy));
    }
}

std::shared_ptr<Data> DataReturnerBase::GetData(std::string_view tag) const {
    // The map's transparent comparison lets the string_view be looked up without building a
    // string.
    if (auto it = DataDictionary.find(tag); it != DataDictionary.end()) return it->second;
    Debug::LogError("DataDictionary does not contain data with " + std::string(tag) + " tag.");
    return nullptr;
}

std::shared_ptr<Data> DataReturnerBase::GetRandomData() const {
    if (dataToHold.empty()) {
        Debug::LogError(name() + ": no data to choose from");
        return nullptr;
    }
    // The upper bound has to be exclusive, as the result is used directly as an index: three
    // entries allow 0 to 2.
    int index = Random::Range(0, int(dataToHold.size()));
    return GetData(dataToHold[size_t(index)].tag);
}

} // namespace ih

#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace ih {

class ObjectPoolersHolder; // game/pools/ObjectPoolersHolder.h
class DataReturnersHolder; // game/data/DataReturnersHolder.h

/// Base of the game's data assets. Also the meeting point through which data assets reach the
/// scene's pools and data returners: each holder registers itself here when it wakes, and the last
/// one to do so is kept (weakly: it reads as null once its scene is gone).
class Data : public Asset {
public:
    static constexpr const char* kTypeName = "Data";

    /// The pool holder that last woke its pools, or null. (A template only so that this header
    /// need not know the holder's type; call it without arguments.)
    template <class Holder = ObjectPoolersHolder> static Holder* objectPoolersHolder() {
        return static_cast<Holder*>(s_objectPoolersHolder.Get());
    }
    template <class Holder> static void SetObjectPoolersHolder(Holder* holder) {
        s_objectPoolersHolder = static_cast<Component*>(holder);
    }
    /// The data returner holder that last woke its returners, or null.
    static DataReturnersHolder* dataReturnersHolder();
    static void SetDataReturnersHolder(DataReturnersHolder* holder);

protected:
    Data() = default;
    Data(const Data&) = default;
    Data& operator=(const Data&) = default;

private:
    static Handle<Component> s_objectPoolersHolder;
};

} // namespace ih

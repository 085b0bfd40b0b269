/*
 * Stores both holder links: a static member for the pools and, for the returners, a function-local
 * static that is built on first use.
 */
#include "game/data/Data.h"

#include "game/data/DataReturnersHolder.h"

namespace ih {
namespace {
Handle<DataReturnersHolder>& Returners() {
    static Handle<DataReturnersHolder> h;
    return h;
}
} // namespace

Handle<Component> Data::s_objectPoolersHolder;

DataReturnersHolder* Data::dataReturnersHolder() {
    return Returners().Get();
}
void Data::SetDataReturnersHolder(DataReturnersHolder* holder) {
    Returners() = holder;
}

} // namespace ih

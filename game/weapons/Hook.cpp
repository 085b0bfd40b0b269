/*
 * Gives each hook its own battle unit data on waking, cloned from the template when one is set,
 * and picks up the effect pool if its holder exists by then.
 */
#include "game/weapons/Hook.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/data/BattleUnitData.h"
#include "game/data/Data.h"
#include "game/pools/ObjectPoolersHolder.h"

namespace ih {

IH_REGISTER_COMPONENT(Hook);

void Hook::VisitFields(FieldVisitor& v) {
    v.Field("battleUnitDataToCopy", battleUnitDataToCopy);
}

void Hook::Awake() {
    _transform = transform();
    _gameObject = gameObject();
    // The default record stands in when no template is set, so later readers still find data.
    m_data = battleUnitDataToCopy ? std::static_pointer_cast<BattleUnitData>(battleUnitDataToCopy->Clone())
                                  : std::make_shared<BattleUnitData>();
    if (ObjectPoolersHolder* holder = Data::objectPoolersHolder()) effectPooler = holder->EffectPooler;
}

} // namespace ih

/*
 * Registers the projectile asset type and lists its six fields by name, both layer masks included,
 * for whatever visitor walks the asset.
 */
#include "game/data/BattleUnitData.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_ASSET(BattleUnitData);

void BattleUnitData::VisitFields(FieldVisitor& v) {
    v.Field("interactibleWith", interactibleWith);
    v.Field("damageable", damageable);
    v.Field("speed", speed);
    v.Field("damage", damage);
    v.Field("damageRadius", damageRadius);
    v.Field("battleType", battleType);
}

} // namespace ih

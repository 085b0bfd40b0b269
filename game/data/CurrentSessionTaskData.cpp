#include "game/data/CurrentSessionTaskData.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_ASSET(CurrentSessionTaskData);

void CurrentSessionTaskData::Task::VisitFields(FieldVisitor& v) {
    v.Field("taskType", taskType);
    v.Field("taskAmount", taskAmount);
    v.Field("reward", reward);
}

void CurrentSessionTaskData::VisitFields(FieldVisitor& v) {
    v.Field("tasks", tasks);
}

} // namespace ih

/*
 * Maps text tags to weakly held components, so a lookup can also return null without a warning,
 * when the tag is known but its component is gone.
 */
#include "game/framework/ToolBox.h"

#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_COMPONENT(ToolBox);

void ToolBox::AddHandler(Component* handler, const std::string& tag) { handlers.emplace(tag, handler); }

Component* ToolBox::GetGlobalHandler(const std::string& tag) {
    auto it = handlers.find(tag);
    if (it == handlers.end()) {
        Debug::LogWarning("[Toolbox] Global component ID " + tag + " doesn't exist!");
        return nullptr;
    }
    return it->second.Get();
}

} // namespace ih

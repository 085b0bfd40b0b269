#pragma once
#include "game/framework/Singleton.h"

#include <map>
#include <string>

namespace ih {

/// Registry of components by text tag.
class ToolBox final : public Singleton<ToolBox> {
    IH_COMPONENT(ToolBox)
public:
    /// Registers `handler` under `tag`; a second registration under the same tag is ignored.
    void AddHandler(Component* handler, const std::string& tag);
    /// The component under `tag`, or null with a warning.
    Component* GetGlobalHandler(const std::string& tag);

    std::map<std::string, Handle<Component>> handlers;
};

} // namespace ih

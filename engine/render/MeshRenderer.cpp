#include "engine/render/MeshRenderer.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_COMPONENT(MeshRenderer);

namespace {
std::vector<MeshRenderer*>& List() {
    // Never destroyed: objects torn down at exit may still leave it.
    static auto* v = new std::vector<MeshRenderer*>();
    return *v;
}
size_t s_created = 0;
} // namespace

void MeshRenderer::VisitFields(FieldVisitor& v) {
    v.Field("mesh", mesh);
    v.Field("color", color);
    v.Field("emission", emission);
    v.Field("castShadows", castShadows);
    if (v.reading()) {
        if (size_t(mesh) >= size_t(PrimitiveType::Count)) {
            v.Error("mesh", "unknown primitive");
            mesh = PrimitiveType::Box;
        }
        emission = Math::Clamp01(emission);
    }
}

// Room for every renderer that exists is made when it is built (scene load, pool clone), not when
// it first wakes: a pooled part first switched on in play must not grow the list.
MeshRenderer::MeshRenderer() {
    if (++s_created > List().capacity()) List().reserve(s_created * 2);
}

MeshRenderer::~MeshRenderer() {
    if (s_created) --s_created;
}

void MeshRenderer::OnEnable() {
    m_index = int(List().size());
    List().push_back(this);
}

void MeshRenderer::OnDisable() {
    auto& v = List();
    if (m_index < 0 || size_t(m_index) >= v.size() || v[size_t(m_index)] != this) return;
    // Swap-remove keeps the list flat and enabling/disabling O(1).
    v[size_t(m_index)] = v.back();
    v[size_t(m_index)]->m_index = m_index;
    v.pop_back();
    m_index = -1;
}

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() {
    return List();
}

} // namespace ih

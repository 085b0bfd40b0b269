/*
 * Turns JSON nodes into object hierarchies in two passes while Lifecycle holds callbacks back.
 * BuildNode creates or instantiates each object, applies its own keys and queues its component
 * entries in m_pending; ReadPendingFields then fills the fields, with this builder resolving the
 * paths found in them. A nested template gets a builder of its own, which finishes both passes
 * before the outer node's changes are applied. Errors gather in m_errors and usually skip only the
 * faulty part, so a build can succeed and still have errors. Instantiate wraps all this for single
 * clones and activates the result.
 */
#include "engine/core/ObjectBuilder.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace ih {

void ObjectBuilder::Error(const std::string& e) {
    m_errors.push_back(e);
    if (!m_quiet) Debug::LogError(e);
}

GameObject* ObjectBuilder::BuildTemplate(const Template& t, Transform* parent, Scene* scene) {
    // The depth is copied into each nested builder, so it counts across them: the 32nd level still
    // builds and the 33rd is refused. Returning before SuspendCallbacks keeps the suspend count
    // balanced.
    if (++m_depth > 32) {
        Error(m_context + ": templates nested too deeply (a template that contains itself?)");
        m_depth--;
        return nullptr;
    }
    Lifecycle::SuspendCallbacks();
    // m_root has to be set before the fields are read, because ResolvePath starts its search
    // there.
    m_root = BuildNode(t.root(), parent, scene);
    ReadPendingFields();
    Lifecycle::ResumeCallbacks();
    m_depth--;
    return m_root;
}

bool ObjectBuilder::BuildScene(const nlohmann::json& doc, Scene* scene) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Error(m_context + ": a scene needs an \"objects\" list");
        return false;
    }
    Lifecycle::SuspendCallbacks();
    // A root that fails is reported and left out while the others still load, and the result stays
    // true; errors() tells the difference.
    for (auto& node : doc["objects"])
        if (GameObject* go = BuildNode(node, nullptr, scene)) m_roots.push_back(go);
    ReadPendingFields();
    Lifecycle::ResumeCallbacks();
    return true;
}

GameObject* ObjectBuilder::BuildNode(const nlohmann::json& node, Transform* parent, Scene* scene) {
    if (!node.is_object()) {
        Error(m_context + ": an object entry must be a JSON object");
        return nullptr;
    }
    GameObject* go = nullptr;
    if (node.contains("template")) {
        if (!node["template"].is_string()) {
            Error(m_context + ": template: expected a template name, got " + FieldVisitor::Shown(node["template"]));
            return nullptr;
        }
        std::string name = node["template"].get<std::string>();
        const Template* t = AssetDatabase::FindTemplate(name);
        if (!t) {
            Error(m_context + ": template: no template named \"" + name + "\"");
            return nullptr;
        }
        ObjectBuilder inner(t->path());
        // A template's errors reach the log from one build only: later builders for it start
        // quiet, though they still collect.
        inner.m_quiet = m_quiet || t->errorsLogged();
        inner.m_depth = m_depth;
        go = inner.BuildTemplate(*t, parent, scene);
        if (!inner.m_quiet && !inner.m_errors.empty()) t->SetErrorsLogged();
        // Pushed directly rather than through Error, which would log them a second time.
        for (auto& e : inner.m_errors) m_errors.push_back(e);
        if (!go) return nullptr;
        // Runs before ApplyObjectKeys, so that a name given in the instance node still wins over
        // the template's.
        if (!t->root().contains("name")) go->SetName(t->name());
        ApplyObjectKeys(go, node);
        // The inner builder has already read the template's own fields, so entries queued here are
        // read later, on top of them.
        ApplyComponents(go, node, true);
        if (auto ov = node.find("overrides"); ov != node.end() && ov->is_object()) {
            for (auto it = ov->begin(); it != ov->end(); ++it) {
                Transform* target = go->transform()->Find(it.key());
                if (!target) {
                    Error(m_context + ": overrides: no child \"" + it.key() + "\" in template " + name);
                    continue;
                }
                ApplyObjectKeys(target->gameObject(), *it);
                ApplyComponents(target->gameObject(), *it, true);
            }
        }
    } else {
        auto n = node.find("name");
        std::string name = n != node.end() && n->is_string() ? n->get<std::string>() : "GameObject";
        go = GameObject::Create(name, scene ? scene : SceneManager::activeScene());
        if (parent) go->transform()->SetParent(parent, false);
        ApplyObjectKeys(go, node);
        ApplyComponents(go, node, false);
    }
    // Applies to both branches: children listed on a template instance are added beside those the
    // template brought.
    if (auto ch = node.find("children"); ch != node.end()) {
        if (!ch->is_array()) Error(m_context + ": " + go->name() + ": children: expected a list");
        else
            for (auto& c : *ch) BuildNode(c, go->transform(), scene);
    }
    return go;
}

// Each local starts from the object's present value and is written back afterwards, so a key that
// leaves it untouched keeps what the object or its template already had.
void ObjectBuilder::ApplyObjectKeys(GameObject* go, const nlohmann::json& node) {
    // Object keys are read through the same checked reader as component fields.
    std::string name = go->name(), tag = go->tag();
    FieldVisitor keys(FieldVisitor::Mode::Read, const_cast<nlohmann::json*>(&node), this, m_context + ": " + name);
    keys.Field("name", name);
    keys.Field("tag", tag);
    go->SetName(name);
    go->SetTag(tag);
    // Made after the name has been read, so its error lines carry the new name.
    FieldVisitor v(FieldVisitor::Mode::Read, const_cast<nlohmann::json*>(&node), this, m_context + ": " + name);
    for (auto& e : keys.errors()) Error(e);
    if (auto l = node.find("layer"); l != node.end()) {
        // The range is checked on the 64-bit value before narrowing: 4294967299 gives -1 and an
        // error instead of wrapping to layer 3.
        int layer = l->is_string()            ? LayerMask::NameToLayer(l->get<std::string>())
                    : l->is_number_integer() && l->get<int64_t>() >= 0 && l->get<int64_t>() <= 31
                        ? int(l->get<int64_t>())
                        : -1;
        if (layer < 0 || layer > 31) Error(m_context + ": " + go->name() + ": layer: unknown layer " + l->dump());
        else go->SetLayer(layer);
    }
    Vec3 p = go->transform()->localPosition(), s = go->transform()->localScale();
    Quat r = go->transform()->localRotation();
    v.Field("position", p);
    v.Field("rotation", r);
    v.Field("scale", s);
    go->transform()->SetLocalPosition(p);
    go->transform()->SetLocalRotation(r);
    go->transform()->SetLocalScale(s);
    bool active = go->activeSelf();
    v.Field("active", active);
    if (node.contains("active")) go->SetActive(active);
    for (auto& e : v.errors()) Error(e);
}

// With editExisting, two entries of one type both edit the first match; without it, each adds
// another component. Transform is the exception and resolves to the object's own in either case.
void ObjectBuilder::ApplyComponents(GameObject* go, const nlohmann::json& node, bool editExisting) {
    auto list = node.find("components");
    if (list == node.end()) return;
    if (!list->is_array()) {
        Error(m_context + ": " + go->name() + ": components: expected a list");
        return;
    }
    for (auto& entry : *list) {
        if (!entry.is_object()) {
            Error(m_context + ": " + go->name() + ": components: an entry must be a JSON object, got " +
                  FieldVisitor::Shown(entry));
            continue;
        }
        std::string type = entry.contains("type") && entry["type"].is_string() ? entry["type"].get<std::string>() : "";
        Component* c = nullptr;
        if (type == "Transform") c = go->transform();
        else if (editExisting)
            for (auto& owned : go->components())
                if (type == owned->typeName()) {
                    c = owned.get();
                    break;
                }
        if (!c) {
            if (!TypeRegistry::HasComponentType(type)) {
                Error(m_context + ": " + go->name() + ": components: unknown component type \"" + type + "\"");
                continue;
            }
            c = go->AddComponent(type);
        }
        // Set in the first pass, so the flag is settled before the fields are read and before
        // callbacks resume.
        if (auto en = entry.find("enabled"); en != entry.end()) {
            if (en->is_boolean()) c->SetEnabled(en->get<bool>());
            else Error(m_context + ": " + go->name() + "." + type + ": enabled: expected true or false");
        }
        // Keeps a pointer into the JSON, so the document must stay alive and unchanged until
        // ReadPendingFields has run.
        m_pending.push_back({c, &entry});
    }
}

// Entries are read in the order they were queued, so when two target the same component, the later
// one is applied last.
void ObjectBuilder::ReadPendingFields() {
    for (auto& p : m_pending) {
        FieldVisitor v(FieldVisitor::Mode::Read, const_cast<nlohmann::json*>(p.node), this,
                       m_context + ": " + p.component->gameObject()->name() + "." + p.component->typeName());
        p.component->VisitFields(v);
        for (auto& e : v.errors()) Error(e);
    }
    m_pending.clear();
}

GameObject* ObjectBuilder::ResolvePath(std::string_view path) {
    if (m_root) {
        if (path.empty() || path == ".") return m_root;
        Transform* t = m_root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // In a scene, "Door/Knob" picks roots named "Door" and looks for "Knob" below them. If several
    // roots share the name, the search moves on until one has the child; a bare name returns the
    // first match.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : m_roots)
        if (r->name() == first) {
            if (slash == std::string_view::npos) return r;
            Transform* t = r->transform()->Find(path.substr(slash + 1));
            if (t) return t->gameObject();
        }
    return nullptr;
}

// Climbs from the object, prepending names. In a template with root Car, the knob gives
// "Door/Knob" and Car itself "."; when m_root is not met on the way up, the path runs from the
// topmost parent, as "Car/Door/Knob".
std::string ObjectBuilder::PathOf(const GameObject* go) {
    std::string path;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        if (m_root && t == m_root->transform()) return path.empty() ? "." : path;
        path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
    }
    return path;
}

// Logs a missing name and returns null, which Instantiate accepts and passes on as a null object.
const Template* TemplateRef::Get() const {
    const Template* t = AssetDatabase::FindTemplate(name);
    if (!t) Debug::LogError("no template named \"" + name + "\"");
    return t;
}

GameObject* Instantiate(const Template* t, Transform* parent) {
    if (!t) return nullptr;
    ObjectBuilder b(t->path());
    b.SetQuiet(t->errorsLogged());
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::activeScene();
    GameObject* go = b.BuildTemplate(*t, parent, scene);
    if (!b.errors().empty()) t->SetErrorsLogged();
    if (!go) return nullptr;
    go->SetName(t->objectName() + "(Clone)");
    // While an outer build holds callbacks back, activation is left for after that build.
    if (!Lifecycle::callbacksSuspended()) Lifecycle::Activate(go);
    return go;
}

GameObject* Instantiate(const TemplateRef& t, Transform* parent) { return Instantiate(t.Get(), parent); }

} // namespace ih

/*
 * Supplies a data asset and a component for tests of loading and callbacks. Both hand their
 * members to a FieldVisitor under keys equal to the member names, which are the keys authored
 * content has to use. The component counts its own callbacks and also adds them to one log shared
 * by its instances, so a test can check the order across several objects.
 */
#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace ih::test {

struct FixtureData final : Asset {
    IH_ASSET(FixtureData)
public:
    int value = 0;
    std::vector<int> values;
    void VisitFields(FieldVisitor& v) override {
        v.Field("value", value);
        v.Field("values", values);
    }
};

/// A component with one field of each reference kind, recording its callbacks.
class Probe final : public Component {
    IH_COMPONENT(Probe)
public:
    std::string label;
    float speed = 0;
    Handle<GameObject> target;
    Handle<Probe> probe;
    std::shared_ptr<FixtureData> data;
    TemplateRef prefab;
    int awakes = 0, enables = 0;
    // Shared by all instances and not cleared here, so a test has to empty it before comparing.
    static inline std::vector<std::string> log;

    void VisitFields(FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("speed", speed);
        v.Field("target", target);
        v.Field("probe", probe);
        v.Field("data", data);
        v.Field("prefab", prefab);
    }
    void Awake() override {
        awakes++;
        // The label is read at the moment of the call: a component whose fields are not filled in
        // yet logs just ".Awake".
        log.push_back(label + ".Awake");
    }
    void OnEnable() override {
        enables++;
        log.push_back(label + ".OnEnable");
    }
};

} // namespace ih::test

#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

#include <string>

namespace ih {

class Button;
class Text;

/// Shows in a label how often a button has been pressed (the showroom's counters).
class ClickCounter final : public Component {
    IH_COMPONENT(ClickCounter)
public:
    /// The button counted; the Button on this object when unset.
    Handle<Button> button;
    /// The label written; the first Text under this object when unset.
    Handle<Text> label;
    /// The label's text; "{0}" becomes the count.
    std::string format = "{0}";

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    int count() const { return m_count; }
    /// `format` with "{0}" replaced by n (every occurrence; other text kept as written).
    static std::string Format(const std::string& format, int n);

private:
    void Clicked();
    void Show();
    int m_count = 0;
};

} // namespace ih

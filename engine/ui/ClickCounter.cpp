/*
 * Counts a button's clicks and shows the number in a text label. Awake finds the parts, subscribes
 * and shows the initial 0; each click then raises the count and rewrites the label.
 */
#include "engine/ui/ClickCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ih {

IH_REGISTER_COMPONENT(ClickCounter);

void ClickCounter::VisitFields(FieldVisitor& v) {
    v.Field("button", button);
    v.Field("label", label);
    v.Field("format", format);
}

void ClickCounter::Awake() {
    if (!button) button = GetComponent<Button>();
    if (!label) label = GetComponentInChildren<Text>(true);
    if (Button* b = button.Get()) b->onClick.AddListener<&ClickCounter::Clicked>(this);
    Show();
}

void ClickCounter::OnDestroy() {
    if (Button* b = button.Get()) b->onClick.RemoveListener<&ClickCounter::Clicked>(this);
}

void ClickCounter::Clicked() {
    m_count++;
    Show();
}

void ClickCounter::Show() {
    if (Text* t = label.Get()) t->SetText(Format(format, m_count));
}

// Replaces each "{0}" and copies other characters as they are: "{0}/{0}" with 3 gives "3/3". Near
// the end compare() sees fewer than three characters and simply does not match.
std::string ClickCounter::Format(const std::string& format, int n) {
    std::string out;
    std::string number = std::to_string(n);
    for (size_t i = 0; i < format.size();) {
        if (format.compare(i, 3, "{0}") == 0) {
            out += number;
            i += 3;
        } else {
            out += format[i++];
        }
    }
    return out;
}

} // namespace ih

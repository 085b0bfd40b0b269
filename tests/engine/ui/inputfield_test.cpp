/*
 * Checks how a text field gains and loses focus, takes typed text and editing keys, limits its
 * content and reports changes. Typing, keys and clicks are posted to the input queue and act only
 * once a frame runs, while scripted writes by name and direct calls on the field show at once. The
 * fixture records the field's events in order, so tests can check how often it reported as well as
 * the final text.
 */
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include "UiWorld.h"

#include <string>
#include <vector>

namespace ih::test {
namespace {

class InputFieldTest : public UiWorld {
protected:
    void SetUp() override {
        // The base setup must come first: it creates the empty scene that the canvas and field are
        // then built in.
        UiWorld::SetUp();
        GameObject* canvas = MakeCanvas();
        field = MakeWidget<InputField>("Mail", canvas, Vec2(0), Vec2(400, 60));
        GameObject* label = MakeRect("Text", field->gameObject(), Vec2(0), Vec2(380, 50));
        field->textComponent = label->AddComponent<Text>();
        field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
    }
    // The whole string goes in as one post within one frame, so a call that alters the text yields
    // a single change event.
    static void Type(std::string_view s) {
        Input::PostText(s);
        Frames(1);
    }
    // Press and release get a frame each, so the next call is a fresh press even for the same key.
    static void Key(KeyCode k) {
        Input::PostKey(k, true);
        Frames(1);
        Input::PostKey(k, false);
        Frames(1);
    }
    InputField* field = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, AClickStartsEditingAndTypedTextGoesIn) {
    EXPECT_FALSE(field->isFocused());
    Type("ignored"); // not focused yet
    EXPECT_EQ(field->text, "");
    Click(Vec2(640, 360));
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputActive());
    Type("Привет, ");
    Type("Ironhaul");
    EXPECT_EQ(field->text, "Привет, Ironhaul");
    EXPECT_EQ(field->textComponent->text, "Привет, Ironhaul");
    EXPECT_EQ(changes, (std::vector<std::string>{"Привет, ", "Привет, Ironhaul"}));

    // Editing keys work on whole code points.
    Key(KeyCode::Home);
    // Removes the whole first letter, which is two bytes in UTF-8; deleting one byte would leave
    // broken text.
    Key(KeyCode::Delete);
    EXPECT_EQ(field->text, "ривет, Ironhaul");
    Key(KeyCode::End);
    Key(KeyCode::Backspace);
    // Backspace has taken the final "l", and this puts the caret between "a" and "u", where the
    // next letter goes in.
    Key(KeyCode::LeftArrow);
    Type("Ж");
    EXPECT_EQ(field->text, "ривет, IronhaЖu");

    // Return ends a single-line edit and reports it once.
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputActive());
    EXPECT_EQ(ends, std::vector<std::string>{"ривет, IronhaЖu"});
}

TEST_F(InputFieldTest, ScriptsFillAFieldByItsName) {
    // The UI gives scripted input its way into text fields: the named object or a field under it.
    ASSERT_TRUE(Input::WriteNamedText("Mail", "player@example.com"));
    EXPECT_EQ(field->text, "player@example.com");
    EXPECT_EQ(field->textComponent->text, "player@example.com");
    // The canvas has no field of its own, so the write reaches the one beneath it. It replaces the
    // old text instead of adding to it.
    ASSERT_TRUE(Input::WriteNamedText("Canvas", "Устройство"));
    EXPECT_EQ(field->text, "Устройство");
    EXPECT_EQ(changes, (std::vector<std::string>{"player@example.com", "Устройство"}));
    EXPECT_FALSE(Input::WriteNamedText("Nothing", "x"));
    field->interactable = false;
    // A refused write returns false and leaves the text alone, whether the name is unknown, the
    // field is not interactable or its object is inactive.
    EXPECT_FALSE(Input::WriteNamedText("Mail", "x"));
    field->interactable = true;
    field->gameObject()->SetActive(false);
    EXPECT_FALSE(Input::WriteNamedText("Mail", "x"));
    EXPECT_EQ(field->text, "Устройство");
}

TEST_F(InputFieldTest, MultiLineFieldsTakeLineBreaksAndLimitsCountCodePoints) {
    field->lineType = InputLineType::MultiLine;
    field->characterLimit = 6;
    field->ActivateInputField();
    ASSERT_TRUE(field->isFocused());
    Type("ab\tc"); // control characters never enter
    Key(KeyCode::Return);
    // "abc" and the line break use four of the six places, so only two of these five letters fit.
    // Counted in bytes, the result would be eight long.
    Type("ЖЖЖЖЖ");
    EXPECT_EQ(field->text, "abc\nЖЖ");
    EXPECT_TRUE(field->isFocused());
    // Text set from code is cut to the same limit as typed text.
    field->SetText("0123456789");
    EXPECT_EQ(field->text, "012345");

    field->lineType = InputLineType::SingleLine;
    Type("\n");
    EXPECT_EQ(field->text, "012345");
}

TEST_F(InputFieldTest, APressElsewhereEndsEditingAndPlaceholderShowsWhenEmpty) {
    GameObject* hint = MakeRect("Hint", field->gameObject(), Vec2(0), Vec2(380, 50));
    field->placeholder = hint->AddComponent<Text>();
    // The placeholder's visibility is brought up to date by a frame, so one must run before it is
    // checked.
    Frames(1);
    EXPECT_FALSE(hint->GetComponent<Text>()->hidden());
    Click(Vec2(640, 360));
    Type("x");
    Frames(1);
    EXPECT_TRUE(hint->GetComponent<Text>()->hidden());
    // The field covers x from 440 to 840 and y from 330 to 390, so this press misses it and ends
    // the edit with one report.
    Click(Vec2(50, 50)); // empty screen
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"x"});
    Type("y");
    EXPECT_EQ(field->text, "x");
}

} // namespace
} // namespace ih::test

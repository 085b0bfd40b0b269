#pragma once
#include "engine/core/Object.h"
#include "game/framework/Singleton.h"
#include "game/vehicle/Controls.h"

namespace ih {

class Button;
class FieldVisitor;
class GameObject;
class MusicWindow;
class Slider;
class TaskWindow;
class Text;

/// The chase screen's windows.
struct Windows {
    /// Tasks before the session, results after it.
    Handle<TaskWindow> taskWindow;
    /// The caption of the track that just started.
    Handle<MusicWindow> musicWindow;

    void VisitFields(FieldVisitor& v);
};

/// The chase screen's read-outs and session buttons.
struct OtherUI {
    /// The player truck's condition, 0..maxCondition.
    Handle<Slider> playerConditionValue;
    /// The current target's condition; the session swaps in the slider that travels with the
    /// target marker.
    Handle<Slider> targetConditionValue;
    Handle<Button> changeCameraBehaviour;
    Handle<Button> restartButton;
    Handle<Button> returnToMenuButton;
    /// Whole numbers, refreshed when an enemy is counted as defeated.
    Handle<Text> defeatedEnemiesCount;
    Handle<Text> traveledDistanceCount;

    void VisitFields(FieldVisitor& v);
};

/// Where the chase code finds the chase screen's widgets; all filled in the scene.
class GeneralGameUIHolder final : public Singleton<GeneralGameUIHolder> {
    IH_COMPONENT(GeneralGameUIHolder)
public:
    Controls controls;
    Windows windows;
    OtherUI otherUI;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace ih

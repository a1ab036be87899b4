#pragma once
// The pieces the pause window's code-built pages (controls, settings) are made of: a rounded
// panel, labels and rounded buttons in the window's colours, and a click that plays the button
// sound before its action.
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/math/Types.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace rg {
class Engine;
class GameObject;
class Transform;
}  // namespace rg

namespace rg::game::UI::page {

inline const Color kPanelColor{28 / 255.0f, 36 / 255.0f, 64 / 255.0f, 250 / 255.0f};
inline const Color kButtonColor{0.23f, 0.47f, 0.86f, 1.0f};
inline const Color kTitleColor{1.0f, 0.84f, 0.38f, 1.0f};
inline const Color kWhite{1, 1, 1, 1};

/// Make an object under `parent` with a rect of `size` at `at`.
GameObject& Box(Engine& engine, Transform& parent, const std::string& name, Vec2 at, Vec2 size);
/// Make a page's rounded background under `parent`.
GameObject& Panel(Engine& engine, Transform& parent, const std::string& name, Vec2 at, Vec2 size);
/// Make a text under `parent`.
Text& Label(Engine& engine, Transform& parent, const std::string& name, Vec2 at, Vec2 size,
            float fontSize, const Color& color,
            TextAlignment alignment = TextAlignment::MiddleCenter);
/// Make a rounded button of `color` with a white label of `fontSize` filling it; sets `label`
/// (when given) to that label.
Button& RoundButton(Engine& engine, Transform& parent, const std::string& name, Vec2 at, Vec2 size,
                    const Color& color, float fontSize, Ref<Text>* label);
/// Put `page` up in place of the pause window's `panel` (while that still lives).
void OpenOverPanel(GameObject& page, const ObjectRef& panel);
/// Take `page` down and bring the pause window's `panel` back.
void CloseToPanel(GameObject& page, const ObjectRef& panel);
/// Run `action` when `button` is clicked, after the button sound; `owner` owns the handler.
void OnClick(const void* owner, const Ref<Button>& button, std::function<void()> action);

}  // namespace rg::game::UI::page

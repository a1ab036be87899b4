#pragma once
// A headless engine with a screen, input and the interface service, and helpers to build and
// poke widgets.
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace rg::test {

class UiTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        screen_ = &engine().AddSystem(std::make_unique<Screen>(540, 960));
        input_ = &engine().AddSystem(std::make_unique<Input>());
        ui_ = &engine().AddSystem(std::make_unique<UiSystem>());
        GameObject& c = engine().CreateObject("Canvas");
        canvas_ = &c.AddComponent<Canvas>();
    }
    /// Make an element under `parent` (the canvas when null).
    RectTransform& Element(const char* name, Vec2 position, Vec2 size,
                           RectTransform* parent = nullptr) {
        Transform& p = parent ? parent->transform() : canvas_->transform();
        GameObject& o = engine().CreateObject(name, &p);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }
    void Pointer(InputEvent::Kind kind, Vec2 at) {
        input_->Queue({kind, 0, at});
        Frames(1);
    }
    void Tap(Vec2 at) {
        Pointer(InputEvent::Kind::PointerDown, at);
        Pointer(InputEvent::Kind::PointerUp, at);
    }

    Screen* screen_ = nullptr;
    Input* input_ = nullptr;
    UiSystem* ui_ = nullptr;
    Canvas* canvas_ = nullptr;
};

}  // namespace rg::test

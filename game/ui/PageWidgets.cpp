/*
 * Builds the widgets of the pause window's pages in code. Box makes the bare rect that Panel,
 * Label and RoundButton add their parts to, and the created objects hang under the parent passed
 * in. The remaining functions swap a page with the panel behind it and attach click handlers with
 * a sound.
 */
#include "game/ui/PageWidgets.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/AudioManager.h"

namespace rg::game::UI::page {

GameObject& Box(Engine& engine, Transform& parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject& o = engine.CreateObject(name, &parent);
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta(size);
    return o;
}

GameObject& Panel(Engine& engine, Transform& parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject& o = Box(engine, parent, name, at, size);
    auto& background = o.AddComponent<Image>();
    background.sprite = Sprite::Rounded;
    background.color = kPanelColor;
    return o;
}

Text& Label(Engine& engine, Transform& parent, const std::string& name, Vec2 at, Vec2 size,
            float fontSize, const Color& color, TextAlignment alignment) {
    auto& text = Box(engine, parent, name, at, size).AddComponent<Text>();
    text.fontSize = fontSize;
    text.color = color;
    text.alignment = alignment;
    return text;
}

Button& RoundButton(Engine& engine, Transform& parent, const std::string& name, Vec2 at, Vec2 size,
                    const Color& color, float fontSize, Ref<Text>* label) {
    GameObject& o = Box(engine, parent, name, at, size);
    auto& face = o.AddComponent<Image>();
    face.sprite = Sprite::Rounded;
    face.color = color;
    auto& button = o.AddComponent<Button>();
    Text& text = Label(engine, o.transform(), "Label", Vec2(0), Vec2(0), fontSize, kWhite);
    // The label was made with zero size; stretching its anchors to the face's corners turns that
    // into exactly the face's size, so the text stays centred on a button of any size.
    text.gameObject().GetComponent<RectTransform>()->SetAnchors(Vec2(0), Vec2(1));
    if (label) {
        *label = Ref<Text>(&text);
    }
    return button;
}

void OpenOverPanel(GameObject& page, const ObjectRef& panel) {
    // A panel that no longer exists is skipped, and the page still opens.
    if (GameObject* p = panel.get()) {
        p->SetActive(false);
    }
    page.SetActive(true);
}

void CloseToPanel(GameObject& page, const ObjectRef& panel) {
    page.SetActive(false);
    if (GameObject* p = panel.get()) {
        p->SetActive(true);
    }
}

void OnClick(const void* owner, const Ref<Button>& button, std::function<void()> action) {
    // The button must exist when this is called, since its handle is followed right away and not
    // at click time. The action moves into the handler, which keeps it for later clicks.
    button.get()->onClick.Add(owner, 0, [action = std::move(action)] {
        // Without an audio manager the click is silent but the action still runs.
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlayEffect(AduioName::NormalBtn);
        }
        action();
    });
}

}  // namespace rg::game::UI::page

// Every text of the windows in every shipped language: each fits its box at the size it is drawn,
// and a language other than English translates every text that holds a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/platform/Audio.h"
#include "game/ui/PauseControl.h"
#include "game/ui/PlayUI.h"
#include "game/ui/WindowFixture.h"

namespace rg::game::test {
namespace {

using UI::WinName;

/// The texts of one window: path under the window's root to the text shown.
using WindowTexts = std::map<std::string, std::string>;

class WindowTextsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        AudioSettings silent;
        silent.silent = true;
        engine().AddSystem(std::make_unique<Audio>(silent));
        MakeRig();
        pause_ = &engine().CreateObject("PauseControl").AddComponent<UI::PauseControl>();
        pause_->Configure(nullptr, false, nullptr);
        Frames(1);
    }

    /// Show every window in `language` with its texts filled in and return their texts; every
    /// text wider than its box is added to `overflows`.
    std::map<std::string, WindowTexts> ShowAll(const std::string& language,
                                               std::vector<std::string>& overflows) {
        texts_->Use(*resources_, language);
        std::map<std::string, WindowTexts> out;
        for (WinName name : {WinName::MainUI, WinName::WinUI, WinName::LoseUI, WinName::PlayUI}) {
            UI::UIBase& window = windows().Open(name);
            if (name == WinName::PlayUI) {
                // Two kills show the small tip; four more, the big one.
                UI::KillTipTools& tips = dynamic_cast<UI::PlayUI&>(window).killTipTools;
                for (int kills : {2, 4}) {
                    for (int i = 0; i < kills; ++i) {
                        tips.AddKillCount(HurtType::Bullet);
                    }
                    Seconds(0.4);
                }
            }
            Frames(1);
            out[UI::UIController::NameOf(name)] = Collect(window.transform(), overflows);
            Seconds(name == WinName::PlayUI ? 1.5 : 0);  // the streak ends
        }
        pause_->Pause();
        Frames(1);
        out["PauseUI"] = Collect(
            pause_->window()->transform().Find("Panel")->gameObject().transform(), overflows);
        UI::SettingsPage& settings = *pause_->settingsPage();
        settings.Open();
        out["SettingsPage"] = Collect(settings.transform(), overflows);
        settings.Close();
        UI::ControlsPage& controls = *UI::ControlsPage::Instance();
        controls.Open();
        out["ControlsPage"] = Collect(controls.transform(), overflows);
        controls.Close();
        pause_->Resume();
        Frames(1);
        return out;
    }

    // Every text under `root`, shown or not (a hidden one, such as the reload warning, shows
    // later), measured at the canvas's scale and the scales of the objects it sits in.
    WindowTexts Collect(Transform& root, std::vector<std::string>& overflows) {
        WindowTexts texts;
        const float canvasScale = canvas_->scaleFactor();
        std::vector<std::pair<Transform*, std::string>> open{{&root, ""}};
        while (!open.empty()) {
            auto [t, path] = open.back();
            open.pop_back();
            if (Text* text = t->gameObject().GetComponent<Text>(); text && !text->text().empty()) {
                texts[path] = text->text();
                float scale = 1;
                for (Transform* up = t; up && up != &root; up = up->parent()) {
                    scale *= up->localScale().x;
                }
                const float width = text->preferredSize(canvasScale).x * scale;
                const float box = text->rectTransform()->rect().size.x * scale;
                if (width > box + 0.5f) {
                    overflows.push_back(root.gameObject().name() + "/" + path + ": \"" +
                                        text->text() + "\" is " + std::to_string(int(width)) +
                                        " wide in a box of " + std::to_string(int(box)));
                }
                if (const std::string icon = IconUnder(*text, canvasScale); !icon.empty()) {
                    overflows.push_back(root.gameObject().name() + "/" + path + ": \"" +
                                        text->text() + "\" runs over " + icon);
                }
            }
            for (size_t i = 0; i < t->childCount(); ++i) {
                Transform& child = t->GetChild(i);
                open.emplace_back(&child, path.empty() ? child.gameObject().name()
                                                       : path + "/" + child.gameObject().name());
            }
        }
        return texts;
    }

    // Return the name of the icon beside `text` on its button (an image called "Icon" whose
    // middle is level with the text's box) that the drawn text reaches into, or "".
    static std::string IconUnder(const Text& text, float canvasScale) {
        const Transform* parent = text.transform().parent();
        if (!parent) {
            return "";
        }
        const auto inParent = [](const RectTransform& rt) {
            const UiRect r = rt.rect();
            const Vec2 at(rt.transform().localPosition());
            return std::pair<Vec2, Vec2>{at + r.min, at + r.min + r.size};
        };
        const auto [boxMin, boxMax] = inParent(*text.rectTransform());
        const float width = text.preferredSize(canvasScale).x;
        const float left =
            boxMin.x + (boxMax.x - boxMin.x - width) * AlignmentFractions(text.alignment).x;
        for (size_t i = 0; i < parent->childCount(); ++i) {
            const GameObject& icon = parent->GetChild(i).gameObject();
            const auto* rt = icon.GetComponent<RectTransform>();
            if (icon.name() != "Icon" || !rt || !icon.activeSelf()) {
                continue;
            }
            const auto [iconMin, iconMax] = inParent(*rt);
            const float middle = (iconMin.y + iconMax.y) * 0.5f;
            if (middle > boxMin.y && middle < boxMax.y && left < iconMax.x - 0.5f &&
                left + width > iconMin.x + 0.5f) {
                return icon.name();
            }
        }
        return "";
    }

    UI::PauseControl* pause_ = nullptr;
};

// Numbers and signs ("500", "+", "30") read the same in every language.
bool HoldsAWord(const std::string& text) {
    std::string plain = text;
    for (size_t open; (open = plain.find('<')) != std::string::npos;) {
        const size_t close = plain.find('>', open);
        plain.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
    }
    return std::any_of(plain.begin(), plain.end(),
                       [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
}

TEST_F(WindowTextsTest, EveryTextFitsItsBoxInEveryLanguage) {
    const std::vector<std::string> languages = Localization::Languages(*resources_);
    ASSERT_GE(languages.size(), 2u);
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        std::vector<std::string> overflows;
        const auto shown = ShowAll(language, overflows);
        EXPECT_EQ(texts_->language(), language);
        for (const std::string& overflow : overflows) {
            ADD_FAILURE() << overflow;
        }
        for (const char* window :
             {"MainUI", "PlayUI", "WinUI", "LoseUI", "PauseUI", "SettingsPage", "ControlsPage"}) {
            EXPECT_GE(shown.at(window).size(), 3u) << window;
        }
    }
}

TEST_F(WindowTextsTest, EveryWordOfTheWindowsIsTranslated) {
    std::vector<std::string> ignored;
    const auto english = ShowAll("en", ignored);
    for (const std::string& language : Localization::Languages(*resources_)) {
        if (language == "en") {
            continue;
        }
        SCOPED_TRACE(language);
        const auto other = ShowAll(language, ignored);
        for (const auto& [window, texts] : english) {
            if (window == "ControlsPage") {
                continue;  // its buttons name the keys and pad buttons as they are labelled
            }
            for (const auto& [path, text] : texts) {
                if (!HoldsAWord(text)) {
                    continue;
                }
                const auto it = other.at(window).find(path);
                ASSERT_NE(it, other.at(window).end()) << window << "/" << path;
                EXPECT_NE(it->second, text) << window << "/" << path << " is not translated";
            }
        }
    }
}

}  // namespace
}  // namespace rg::game::test

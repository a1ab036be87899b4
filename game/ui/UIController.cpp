/*
 * Creates windows on demand and switches between them. Open looks in uiDic first and falls back to
 * Create, which instantiates the template under the root and records the result. A window whose
 * object no longer exists reads as null there and is built anew. GetUI uses the same lookup but
 * throws instead of creating.
 */
#include "game/ui/UIController.h"

#include <stdexcept>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"

namespace rg::game::UI {

const char* UIController::NameOf(WinName winName) {
    switch (winName) {
        case WinName::MainUI:
            return "MainUI";
        case WinName::PlayUI:
            return "PlayUI";
        case WinName::WinUI:
            return "WinUI";
        case WinName::LoseUI:
            return "LoseUI";
    }
    // Reached only by a value outside the four enumerators.
    return "?";
}

std::string UIController::TemplatePathOf(WinName winName) {
    return std::string("UI/") + NameOf(winName);
}

Transform& UIController::UIParent() {
    if (GameObject* cached = uiParent_.get()) {
        return cached->transform();
    }
    GameObject* root = Engine::Current().Find(kRootName);
    if (!root) {
        throw std::runtime_error(std::string("no active scene object \"") + kRootName +
                                 "\" to hold the windows");
    }
    uiParent_ = ObjectRef(root);
    return root->transform();
}

UIBase& UIController::Create(WinName winName) {
    const std::string path = TemplatePathOf(winName);
    Engine& engine = Engine::Current();
    auto* resources = engine.GetSystem<Resources>();
    if (!resources) {
        throw std::runtime_error("cannot load window template " + path + ": no resource service");
    }
    // Looked up before anything is instantiated, so a missing root throws without leaving an
    // object behind.
    Transform& parent = UIParent();
    GameObject& made = Instantiate(*resources->LoadTemplate(path), &parent);
    auto* window = made.GetComponent<UIBase>();
    if (!window) {
        // The instance is already in the scene, so it is removed before the throw; only a window
        // that passes this check enters uiDic.
        engine.DestroyImmediate(made);
        throw std::runtime_error("window template " + path +
                                 " has no window component on its root");
    }
    uiDic[winName] = Ref<UIBase>(window);
    return *window;
}

UIBase& UIController::Open(WinName winName) {
    UIBase* window = TryGetUI(winName);
    if (!window) {
        window = &Create(winName);
    }
    // Closing comes before opening because both may be the same window, which would otherwise end
    // up hidden. It comes after Create, so a failed creation leaves the current window showing.
    if (UIBase* current = currentWin.get()) {
        current->Close();
    }
    window->Open();
    window->Refresh();
    currentWin = Ref<UIBase>(window);
    return *window;
}

UIBase* UIController::TryGetUI(WinName winName) const {
    auto it = uiDic.find(winName);
    return it == uiDic.end() ? nullptr : it->second.get();
}

UIBase& UIController::GetUI(WinName winName) const {
    UIBase* window = TryGetUI(winName);
    if (!window) {
        throw std::logic_error(std::string("window ") + NameOf(winName) +
                               " was asked for before it was ever opened");
    }
    return *window;
}

void UIController::ThrowWrongClass(WinName winName) {
    throw std::logic_error(std::string("window ") + NameOf(winName) +
                           " is not of the class its caller expects");
}

void UIController::Close(WinName winName) {
    GetUI(winName).Close();
}

}  // namespace rg::game::UI

#include "engine/core/Scene.h"

#include <algorithm>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace rg {

Scene::Scene(Engine& engine, int handle, std::string name)
    : engine_(&engine), handle_(handle), name_(std::move(name)) {}

Scene::~Scene() {
    // Data goes in reverse order of attachment, so later services may rely on earlier ones.
    for (auto it = dataOrder_.rbegin(); it != dataOrder_.rend(); ++it) {
        data_.erase(*it);
    }
}

void Scene::AddRoot(GameObject& object) {
    roots_.push_back(&object);
}

void Scene::RemoveRoot(GameObject& object) {
    // From the back: a scene going away removes its roots last first.
    auto it = std::find(roots_.rbegin(), roots_.rend(), &object);
    if (it != roots_.rend()) {
        roots_.erase(std::next(it).base());
    }
}

void Scene::Adopt(GameObject& object) {
    if (object.transform().parent() || object.scene_ == this) {
        return;
    }
    object.scene_->RemoveRoot(object);
    std::vector<Transform*> stack{&object.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().scene_ = this;
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
    AddRoot(object);
}

void Scene::MoveRoot(GameObject& object, size_t index) {
    std::erase(roots_, &object);
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(std::min(index, roots_.size())),
                  &object);
}

}  // namespace rg

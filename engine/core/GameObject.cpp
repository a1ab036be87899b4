#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace rg {

GameObject::GameObject(Engine& engine, ObjectId id, std::string name, Scene& scene)
    : engine_(&engine), id_(id), name_(std::move(name)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject().active_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) {
        return;
    }
    active_ = active;
    engine_->RefreshTree(*this);
}

void GameObject::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
}

bool GameObject::destroyRequested() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (t->gameObject().destroyRequested_ || t->gameObject().destroying_) {
            return true;
        }
    }
    return false;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    engine_->AttachComponent(*this, std::move(component));
    return ref;
}

}  // namespace rg

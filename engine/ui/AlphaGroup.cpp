/*
 * Answers what the alpha groups above an object add up to. Each query walks from the object to the
 * root and folds every enabled group it meets into one result. Nothing is cached, so a changed
 * group counts from the next query on.
 */
#include "engine/ui/AlphaGroup.h"

#include "engine/core/GameObject.h"

namespace rg {

RG_REGISTER_COMPONENT(AlphaGroup, "AlphaGroup") {
    t.Field("alpha", &AlphaGroup::alpha, 0.0f, 1.0f);
    t.Field("interactable", &AlphaGroup::interactable);
    t.Field("blocksRaycasts", &AlphaGroup::blocksRaycasts);
}

namespace {

template <typename F>
void ForEachGroup(const GameObject& object, F f) {
    // Starts at the object itself, so its own groups count; where none is found, the callers'
    // starting values stand.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const AlphaGroup* g : t->gameObject().GetComponents<AlphaGroup>()) {
            if (g->enabled()) {
                f(*g);
            }
        }
    }
}

}  // namespace

float AlphaGroup::AlphaOf(const GameObject& object) {
    float a = 1.0f;
    // Nested groups of 0.5 and 0.5 give 0.25.
    ForEachGroup(object, [&](const AlphaGroup& g) { a *= g.alpha; });
    return a;
}

bool AlphaGroup::InteractableOf(const GameObject& object) {
    bool yes = true;
    ForEachGroup(object, [&](const AlphaGroup& g) { yes = yes && g.interactable; });
    return yes;
}

bool AlphaGroup::BlocksRaycastsOf(const GameObject& object) {
    bool yes = true;
    ForEachGroup(object, [&](const AlphaGroup& g) { yes = yes && g.blocksRaycasts; });
    return yes;
}

}  // namespace rg

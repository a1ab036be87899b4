/*
 * Gives physics tests a fixture that looks up the engine's PhysicsWorld once and makes an object
 * with its collider in one call. The builders return the collider, through which a test reaches
 * the object and its transform.
 */
#pragma once
// Small scenes for the physics tests: boxes and spheres placed in world space.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace rg::test {

class PhysicsTest : public EngineTest {
  protected:
    // The base SetUp comes first, as it readies the engine whose world is looked up here. Until
    // then world_ is null and world() must not be called.
    void SetUp() override {
        EngineTest::SetUp();
        world_ = &PhysicsWorld::Of(engine());
    }

    PhysicsWorld& world() { return *world_; }

    BoxCollider& Box(const char* name, Vec3 position, Vec3 size = Vec3(1), int layer = 0,
                     bool trigger = false) {
        GameObject& o = engine().CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return box;
    }

    SphereCollider& Sphere(const char* name, Vec3 position, float radius, int layer = 0) {
        GameObject& o = engine().CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(position);
        auto& s = o.AddComponent<SphereCollider>();
        s.SetRadius(radius);
        return s;
    }

    PhysicsWorld* world_ = nullptr;
};

}  // namespace rg::test

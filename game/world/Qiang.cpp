/*
 * Runs a brick wall whose direct children are slots, each holding a brick as its first child. Hits
 * drain one shared hp, sized by the number of slots, and when it runs out Explore frees the bricks
 * and throws them. CreateQiang lays the slots out anew from the template and sets hp again to
 * match.
 */
#include "game/world/Qiang.h"

#include "engine/content/ContentError.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/ValueRanges.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Extention.h"
#include "game/core/Layers.h"
#include "game/core/TemplateRoles.h"

namespace rg::game {

RG_REGISTER_COMPONENT(Qiang, "Qiang") {
    t.Field("width", &Qiang::width, 0, Qiang::kMaxBricksAcross);
    t.Field("hight", &Qiang::hight, 0, Qiang::kMaxBricksAcross);
    t.Field("brickTemplate", &Qiang::brickTemplate, roles::kBrick);
    t.Field("zhaungX", &Qiang::zhaungX, 0.0f, ranges::kMaxRadius);
    t.Field("zhaungY", &Qiang::zhaungY, 0.0f, ranges::kMaxRadius);
}

void Qiang::OnCreate() {
    hp = kHpPerBrick * static_cast<float>(transform().childCount());
    isDie_ = false;
}

void Qiang::Hurt(float value, RaycastHit /*hit*/) {
    if (isDie_) {
        return;
    }
    hp -= value;
    if (hp <= 0) {
        // Set before the bricks are thrown, so a further hit on the wall returns at once.
        isDie_ = true;
        Explore();
    }
}

void Qiang::Explore() {
    const Vec3 origin = transform().position();
    const Vec3 forward = transform().forward();
    for (Transform* slot : transform().children()) {
        if (slot->childCount() == 0) {
            continue;
        }
        Transform& brick = slot->GetChild(0);
        // A part marked dead is passed over by ExplosionBlast::HitGoods, which tests isDie before
        // it hurts.
        if (auto* part = brick.gameObject().GetComponent<IHurtObject>()) {
            part->SetIsDie(true);
        }
        if (auto* body = brick.gameObject().GetComponent<Rigidbody>()) {
            // The constraints must go first, since a frozen axis would not take up the velocity
            // given below.
            body->SetConstraints(Freeze::None);
            const Vec3 offset = brick.position() - origin;
            // With forward (0, 0, 1), a brick 3 above the origin has d = 3 and gains (0, 3, 1) * 4
            // = (0, 12, 4).
            const float d = glm::length(offset);
            // Bricks far from the wall's origin fly faster; all get the wall's forward push.
            body->AddForce((forward + offset) * (d + 1), ForceMode::VelocityChange);
        }
    }
    Extention::ChangeLayer(transform(), Layer::AIGoods);
    if (auto* obstacle = gameObject().GetComponent<NavObstacle>()) {
        obstacle->SetEnabled(false);
    }
}

void Qiang::CreateQiang() {
    Engine& e = engine();
    // The loop ends only because DestroyImmediate lowers childCount at once; a deferred removal
    // would keep it spinning.
    while (transform().childCount() > 0) {
        e.DestroyImmediate(transform().GetChild(transform().childCount() - 1).gameObject());
    }
    auto* resources = e.GetSystem<Resources>();
    if (!resources) {
        log::Error("no resource service to lay out the wall \"{}\"", gameObject().name());
        return;
    }
    std::shared_ptr<const Template> brick;
    try {
        brick = resources->LoadTemplate(brickTemplate.path);
    } catch (const ContentError& err) {
        log::Error("{}", err.what());
        return;
    }
    for (int i = 0; i < hight; ++i) {
        const bool odd = i % 2 == 1;
        // Odd rows get one brick more, but both end ones are halved, so the row stays equally long
        // and the joints are staggered: for width 4, 0.5 + 3 + 0.5 = 4.
        const int n = width + (odd ? 1 : 0);
        // For width 4 and zhaungX 1, x starts at -2: even rows stand at -2, -1, 0, 1 and odd rows
        // at -2, -1.5, -0.5, 0.5, 1.5.
        float x = -zhaungX * static_cast<float>(width) * 0.5f;
        const float y = zhaungY * static_cast<float>(i);
        for (int j = 0; j < n; ++j) {
            GameObject& made = Instantiate(*brick, &transform());
            made.transform().SetLocalPosition({x, y, 0});
            log::Info("{}", y);
            const bool halfBrick = odd && (j == 0 || j == n - 1);
            if (halfBrick) {
                Vec3 s = made.transform().localScale();
                s.x *= 0.5f;
                made.transform().SetLocalScale(s);
                x += zhaungX * 0.5f;
            } else {
                x += zhaungX;
            }
        }
    }
    // A half brick counts as a full one: width 4 and hight 2 give 4 + 5 = 9 shares.
    hp = kHpPerBrick * static_cast<float>(transform().childCount());
}

}  // namespace rg::game

/*
 * Turns a rocket's first hit into its blast: the flag is raised before anything else, so a
 * repeated call returns at once, and the rocket is destroyed last, after its position has been
 * used for the sound and the effect.
 */
#include "game/weapons/BulletExplosion.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/TemplateRoles.h"
#include "game/scene/GameSounds.h"

namespace rg::game {

RG_REGISTER_COMPONENT(BulletExplosion, "BulletExplosion") {
    t.Field("effect", &BulletExplosion::effect, roles::kBlastEffect);
}

void BulletExplosion::Explore() {
    if (exploded) {
        return;
    }
    exploded = true;
    PlaySoundAt("explosion", transform().position());
    // Stop the rocket's own hooks at once: a later physics step this frame must not strike again.
    gameObject().SetActive(false);
    if (!effect.path.empty()) {
        if (auto* resources = engine().GetSystem<Resources>()) {
            // Created without a parent, so the effect does not go away with the rocket destroyed
            // below.
            Instantiate(*resources->LoadTemplate(effect.path), nullptr, transform().position(),
                        Quat(1, 0, 0, 0));
        } else {
            log::Error("no resource service to load the blast \"{}\" from", effect.path);
        }
    }
    engine().Destroy(gameObject());
}

}  // namespace rg::game

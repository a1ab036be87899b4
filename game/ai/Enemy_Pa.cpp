#include "game/ai/Enemy_Pa.h"

#include "engine/core/Engine.h"
#include "game/ai/AIMoveBase.h"

namespace rg::game {

RG_REGISTER_COMPONENT(Enemy_Pa, "Enemy_Pa") {
    RegisterAIHumanFields(t);
}

void Enemy_Pa::Attack(const Vec3& point, IHurtObject* obj) {
    FaceHorizontally(point);
    if (AIMoveBase* move = aiMove.get()) {
        move->StopMove();
    }
    // One handle covers the stand-up and the hits, so StopAttack and destruction end either.
    attackDisposable.Dispose();
    PlayAnim("StandUp");
    Ref<Enemy_Pa> self(this);
    Ref<IHurtObject> victim(obj);
    attackDisposable = engine().timers().After(kStandUpSeconds, [self, victim] {
        if (Enemy_Pa* unit = self.get()) {
            unit->PlayAnim("Attack");
            unit->StartHits(victim.get());
        }
    });
}

}  // namespace rg::game

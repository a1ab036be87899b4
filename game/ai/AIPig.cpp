/*
 * Turns a pig into a coin in two timed stages. ChangeToCoin puts an effect in the world, schedules
 * the flight and removes the pig; when the delay ends, FlyCoin creates a coin on screen at the
 * effect's position and tweens it to a counter. The stages share no pig state: the effect handle
 * and a copy of the template path travel in the timer callback, which is why FlyCoin is static.
 */
#include "game/ai/AIPig.h"

#include "engine/content/ContentError.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/ai/AIMoveBase.h"
#include "game/contracts/IAIBattle.h"
#include "game/core/TemplateRoles.h"

namespace rg::game {

RG_REGISTER_COMPONENT(AIPig, "AIPig") {
    RegisterAIBaseFields(t);
    t.Field("coinTemplate", &AIPig::coinTemplate, roles::kWindowPiece);
}

namespace {

// Returns null after logging when the resource service is missing or the template raises a
// ContentError, so callers have to check the result.
GameObject* Create(Engine& engine, const std::string& path, Transform* parent) {
    auto* resources = engine.GetSystem<Resources>();
    if (!resources) {
        log::Error("no resource service to create \"{}\"", path);
        return nullptr;
    }
    try {
        return &Instantiate(*resources->LoadTemplate(path), parent);
    } catch (const ContentError& e) {
        log::Error("{}", e.what());
        return nullptr;
    }
}

}  // namespace

void AIPig::OnDie(HurtType /*hurtType*/) {
    SetIsDie(true);
    if (AIMoveBase* move = aiMove.get()) {
        move->StopMove();
    }
    DisableBehaviour();
    // Movement, behaviour and attack are ended before ChangeToCoin, which finishes by destroying
    // the pig.
    StopAttack();
    ChangeToCoin();
}

void AIPig::ChangeToCoin() {
    // Death, a won node and the level's end can each lead here; the flag keeps one pig from making
    // two coins.
    if (isToCoin) {
        return;
    }
    isToCoin = true;
    IAIBattle* links = battle();
    Engine& e = engine();
    GameObject* effect = Create(e, kCoinEffectPath, links ? links->levelContent() : nullptr);
    if (effect) {
        effect->transform().SetPosition(transform().position());
    }
    if (links) {
        links->PlayGoldSound();
    }
    // The pig is gone when the timer fires: it keeps only what the flight needs.
    ObjectRef effectRef(effect);
    const ResourcePath coin = coinTemplate;
    e.timers().After(kFlyDelay, [effectRef, coin] {
        GameObject* getCoin = effectRef.get();
        if (!getCoin) {
            return;
        }
        // The flight reads its start point from the effect, so the effect is destroyed afterwards.
        FlyCoin(*getCoin, coin);
        getCoin->engine().Destroy(*getCoin);
    });
    DestroyAI();
}

void AIPig::FlyCoin(GameObject& getCoin, const ResourcePath& coinTemplate) {
    IAIBattle* links = battle();
    if (!links) {
        return;
    }
    const CoinWindows windows = links->coinWindows();
    // With the battle HUD on display the coin flies to its counter and pays. Otherwise it flies to
    // the win window's counter for show, and nothing is added here.
    const bool toHud = windows.playUI && windows.playUIShown;
    Transform* window = toHud ? windows.playUI : windows.winUI;
    const Vec3 counter = toHud ? windows.playCounter : windows.winCounter;
    Engine& e = getCoin.engine();
    GameObject* coin = window ? Create(e, coinTemplate.path, window) : nullptr;
    if (!coin) {
        // No coin to show: the pig still pays, so missing art costs the player nothing.
        if (toHud) {
            links->AddCoins(kCoinValue);
        }
        return;
    }
    const Vec2 start = links->WorldToHudPoint(getCoin.transform().position());
    if (auto* rect = coin->GetComponent<RectTransform>()) {
        rect->SetAnchoredPosition(start);
    } else {
        coin->transform().SetLocalPosition(Vec3(start, 0));
    }
    ObjectRef coinRef(coin);
    Tween::Move(e, coin->transform(), counter, kFlySeconds)
        .SetEase(Ease::Linear)
        .OnComplete([coinRef, toHud] {
            if (toHud) {
                // Payment comes on landing, about 1.3 s after the change (0.8 s delay plus 0.5 s
                // flight), so the battle is looked up afresh. It does not depend on the coin
                // object still existing.
                if (IAIBattle* l = battle()) {
                    l->AddCoins(kCoinValue);
                }
            }
            if (GameObject* c = coinRef.get()) {
                c->engine().Destroy(*c);
            }
        });
}

}  // namespace rg::game

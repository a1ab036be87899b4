/*
 * Takes passengers through their ride: they are seated at the first frame, get off last to first,
 * or die with the vehicle. Seat creates each one through the AI registry and links both sides, the
 * unit pointing to its vehicle and the vehicle listing the unit; PassengerTakeDown removes the
 * list entry again. Since that shrinks the list, the walks that let passengers off or kill them
 * use the copy from Passengers. The wreck methods hand a rigid body over to physics.
 */
#include "game/ai/VehicleBase.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/BattleAIController.h"
#include "game/contracts/IAIBattle.h"
#include "game/scene/LoopingSound.h"

namespace rg::game {

RG_REGISTER_COMPONENT(VehicleBase, "VehicleBase") {
    RegisterAIBaseFields(t);
}

void VehicleBase::OnFirstFrame() {
    AIBase::OnFirstFrame();
    TakeAI();
}

void VehicleBase::TakeAI() {
    Transform* seats = transform().Find("Pos");
    if (!seats) {
        return;
    }
    const std::vector<Transform*> children = seats->children();
    for (Transform* seat : children) {
        Seat(AIType::AI, *seat, true);
    }
}

AIBase* VehicleBase::Seat(AIType type, Transform& seat, bool disableBehavior) {
    AIBase* unit = BattleAIController::Instance().CreateAI(type);
    if (!unit) {
        return nullptr;
    }
    // Parented without keeping the world pose and then zeroed locally, so the unit takes the exact
    // position and rotation of the seat.
    unit->transform().SetParent(&seat, false);
    unit->transform().SetLocalPosition(Vec3(0));
    unit->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    // The link to the vehicle and the list entry are both in place before InitOnVehicle runs.
    unit->vehicle = Ref<VehicleBase>(this);
    unit->isPassenger = true;
    passengerList.emplace_back(unit);
    unit->InitOnVehicle(disableBehavior);
    return unit;
}

void VehicleBase::PassengerTakeDown(AIBase& ai) {
    const Ref<AIBase> key(&ai);
    // A unit that is not listed is ignored, so a repeated call changes nothing.
    if (auto it = std::find(passengerList.begin(), passengerList.end(), key);
        it != passengerList.end()) {
        passengerList.erase(it);
    }
}

std::vector<AIBase*> VehicleBase::Passengers() const {
    std::vector<AIBase*> seated;
    for (const Ref<AIBase>& ref : passengerList) {
        // Handles that no longer resolve are skipped, so the result can be shorter than
        // passengerList.
        if (AIBase* unit = ref.get()) {
            seated.push_back(unit);
        }
    }
    return seated;
}

void VehicleBase::TakeDownPassengers() {
    // Each TakeDown takes the passenger out of the list: walk a copy from the end.
    const std::vector<AIBase*> seated = Passengers();
    for (auto it = seated.rbegin(); it != seated.rend(); ++it) {
        (*it)->TakeDown();
    }
}

GameData::AIMovePathData VehicleBase::SpanwnAIMovePathData() const {
    GameData::AIMovePathData path;
    path.pathPoints.push_back({0, Vec3(0), 0});
    const IAIBattle* links = battle();
    const std::optional<Vec3> player = links ? links->playerPosition() : std::nullopt;
    // With no battle or no known player position the end point falls back to the origin, where the
    // path also starts.
    path.pathPoints.push_back({1, player.value_or(Vec3(0)), 3});
    return path;
}

void VehicleBase::Hurt(float value, Collider* collider, Vec3 hitDir, HurtType hurtType) {
    AIBase::Hurt(value, collider, hitDir, hurtType);
    // The base damage may already have killed the vehicle, and then death is not forced a second
    // time. A bomb hit of 10 on a vehicle with 500 hit points left still kills it.
    if (hurtType == HurtType::Bomb && !isDie()) {
        ForceDie(HurtType::Bomb);
    }
}

void VehicleBase::OnDie(HurtType hurtType) {
    AIBase::OnDie(hurtType);  // plays the crash
    StopEngine();
    // A dying passenger gets off in its own death, shrinking the list: walk a copy from the end.
    const std::vector<AIBase*> seated = Passengers();
    for (auto it = seated.rbegin(); it != seated.rend(); ++it) {
        (*it)->ForceDie(hurtType);
    }
}

void VehicleBase::StopEngine() {
    for (LoopingSound* loop : gameObject().GetComponents<LoopingSound>()) {
        loop->SetEnabled(false);
    }
}

void VehicleBase::DropWreck() {
    if (auto* body = gameObject().GetComponent<Rigidbody>()) {
        body->SetKinematic(false);
    }
}

void VehicleBase::ThrowWreck(float roll) {
    auto* body = gameObject().GetComponent<Rigidbody>();
    if (!body) {
        return;
    }
    // This has to come before the forces, because a kinematic body does not react to them.
    body->SetKinematic(false);
    // VelocityChange leaves mass out, so a light and a heavy vehicle both gain 5 m/s upward.
    body->AddForce(Vec3(0, 5, 0), ForceMode::VelocityChange);
    const float side = engine().random().Range(0.0f, 1.0f) > 0.5f ? 1.0f : -1.0f;
    // Faster, a 4 m car spins like a propeller, strikes the floor with its corners and leaps
    // many metres; capped, it tips onto its side in the air.
    const float spin = std::min(roll, kMaxWreckRoll);
    // A roll of 40 is applied as 6 and one of 3 stays 3; the sign drawn above picks the side. The
    // torque is relative, so the wreck turns about its own forward axis whichever way it faces.
    body->AddRelativeTorque(Vec3(0, 0, side * spin), ForceMode::VelocityChange);
}

}  // namespace rg::game

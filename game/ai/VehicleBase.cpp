#include "game/ai/VehicleBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/ai/BattleAIController.h"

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
    unit->transform().SetParent(&seat, false);
    unit->transform().SetLocalPosition(Vec3(0));
    unit->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    unit->vehicle = Ref<VehicleBase>(this);
    unit->isPassenger = true;
    passengerList.emplace_back(unit);
    unit->InitOnVehicle(disableBehavior);
    return unit;
}

void VehicleBase::PassengerTakeDown(AIBase& ai) {
    const Ref<AIBase> key(&ai);
    if (auto it = std::find(passengerList.begin(), passengerList.end(), key);
        it != passengerList.end()) {
        passengerList.erase(it);
    }
}

void VehicleBase::Hurt(float value, Collider* collider, Vec3 hitDir, HurtType hurtType) {
    AIBase::Hurt(value, collider, hitDir, hurtType);
    if (hurtType == HurtType::Bomb && !isDie()) {
        ForceDie(HurtType::Bomb);
    }
}

void VehicleBase::OnDie(HurtType hurtType) {
    AIBase::OnDie(hurtType);
    // A dying passenger gets off in its own death, shrinking the list: walk it from the end.
    for (size_t i = passengerList.size(); i-- > 0;) {
        if (i >= passengerList.size()) {
            continue;
        }
        if (AIBase* passenger = passengerList[i].get()) {
            passenger->ForceDie(hurtType);
        }
    }
}

}  // namespace rg::game

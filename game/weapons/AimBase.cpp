/*
 * Builds aim controllers from weapon data and manages the crosshair object each one uses. Aim
 * kinds register a factory under a name; Create looks up the entry's type and lets the new aim
 * read its tuning. LoadView later instantiates the crosshair and stores the handle that the
 * remaining methods go through. They test that handle first, so they do nothing before LoadView or
 * after Dispose.
 */
#include "game/weapons/AimBase.h"

#include <map>
#include <stdexcept>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"

namespace rg::game {
namespace {

// The map is a function-local static, built on first use, so registrations from other files'
// static initialisers find it ready in whatever order those files initialise.
std::map<std::string, AimBase::Factory>& Kinds() {
    static std::map<std::string, AimBase::Factory> kinds;
    return kinds;
}

}  // namespace

// Registering a name again replaces its earlier factory. The constant result lets a
// namespace-scope variable be initialised with the call, which is what triggers the registration.
bool AimBase::RegisterKind(std::string name, Factory factory) {
    Kinds()[std::move(name)] = std::move(factory);
    return true;
}

std::unique_ptr<AimBase> AimBase::Create(const Json& entry) {
    const std::string kind =
        entry.is_object() && entry.contains("type") && entry["type"].is_string()
            ? entry["type"].get<std::string>()
            : std::string();
    auto it = Kinds().find(kind);
    if (it == Kinds().end()) {
        throw std::runtime_error("unknown aim kind \"" + kind + "\" in the weapon data");
    }
    std::unique_ptr<AimBase> aim = it->second();
    // The tuning is optional: without it the aim keeps its member defaults.
    if (entry.contains("fields")) {
        aim->ReadFields(entry["fields"]);
    }
    return aim;
}

void AimBase::LoadView() {
    Engine& engine = Engine::Current();
    GameObject* content = engine.Find(kAimContent);
    if (!content) {
        throw std::runtime_error(std::string("no active \"") + kAimContent +
                                 "\" object to put the crosshair under");
    }
    auto* resources = engine.GetSystem<Resources>();
    if (!resources) {
        throw std::runtime_error("no resource service to load the crosshair from");
    }
    const std::string path = "Aim/Aim_" + std::string(WeaponTypeName(weaponType()));
    GameObject& made = Instantiate(*resources->LoadTemplate(path), &content->transform(),
                                   Vec3(0, 0, 0), Quat(1, 0, 0, 0));
    made.transform().SetLocalScale(Vec3(1, 1, 1));
    gunAimView = made.GetComponentInChildren<GunAimView>(true);
    if (!gunAimView) {
        throw std::runtime_error("the crosshair \"" + path + "\" carries no crosshair view");
    }
}

void AimBase::Dispose() {
    if (GunAimView* view = gunAimView.get()) {
        view->engine().Destroy(view->gameObject());
    }
    gunAimView.Reset();
}

void AimBase::OnUpdate() {
    if (GunAimView* view = gunAimView.get()) {
        view->OnUpdate();
    }
}

void AimBase::Hide() {
    if (GunAimView* view = gunAimView.get()) {
        view->gameObject().SetActive(false);
    }
}

void AimBase::Show() {
    if (GunAimView* view = gunAimView.get()) {
        view->gameObject().SetActive(true);
    }
}

}  // namespace rg::game

/*
 * Checks that haptic pulses are counted by kind and that they reach a connected controller.
 * VirtualPad registers a software controller with SDL and records each rumble request, so a test
 * can compare what Haptics sent with what PulseOf promises. The pad must be attached before the
 * pulses are sent; after it is detached, pulses still raise the counts but no longer rumble.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/EngineFixture.h"

namespace rg {
namespace {

// A game controller made by SDL itself, so the real rumble path runs without hardware.
class VirtualPad {
  public:
    VirtualPad() {
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        // SDL hands this pointer back to the callback, so the pad must stay at the same address
        // while it is attached.
        desc.userdata = this;
        // A lambda without captures converts to the plain function pointer SDL expects; returning
        // 0 reports success.
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualPad*>(self)->rumbles.push_back({low, high});
            return 0;
        };
        // A negative result means the attach failed, which attached() reports.
        index_ = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~VirtualPad() {
        Detach();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool attached() const { return index_ >= 0; }
    void Detach() {
        if (index_ >= 0) {
            SDL_JoystickDetachVirtual(index_);
            // Resetting the index makes a second call harmless, so the destructor can follow an
            // explicit Detach.
            index_ = -1;
        }
    }

    std::vector<std::pair<Uint16, Uint16>> rumbles;

  private:
    int index_ = -1;
};

using HapticsTest = test::EngineTest;

TEST_F(HapticsTest, EveryPulseIsCountedByKindEvenWithoutAController) {
    Haptics& haptics = Haptics::Of(engine());
    EXPECT_EQ(&Haptics::Of(engine()), &haptics) << "one service per engine";
    haptics.LightImpact();
    haptics.LightImpact();
    haptics.MediumImpact();
    haptics.Vibrate();
    haptics.Vibrate();
    haptics.Vibrate();
    // The order is light, medium, vibrate.
    EXPECT_EQ(haptics.counts(), (HapticCounts{2, 1, 3}));
    if (SDL_NumJoysticks() == 0) {  // a machine with a real pad plugged in would rumble it
        EXPECT_EQ(haptics.rumbled(), 0);
    }
}

TEST_F(HapticsTest, ConnectedControllerRumblesWithThePulseOfEachKind) {
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    Haptics& haptics = Haptics::Of(engine());
    for (HapticKind kind : {HapticKind::Light, HapticKind::Medium, HapticKind::Vibrate}) {
        haptics.Pulse(kind);
    }
    ASSERT_EQ(pad.rumbles.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The index doubles as the kind, which relies on the enum values running 0, 1, 2 in the
        // order the pulses were sent.
        HapticPulse expected = Haptics::PulseOf(static_cast<HapticKind>(i));
        EXPECT_EQ(pad.rumbles[i].first, expected.lowFrequency);
        EXPECT_EQ(pad.rumbles[i].second, expected.highFrequency);
    }
    EXPECT_LT(Haptics::PulseOf(HapticKind::Light).milliseconds,
              Haptics::PulseOf(HapticKind::Vibrate).milliseconds);

    // Unplugged: silent again, still counted.
    pad.Detach();
    haptics.LightImpact();
    EXPECT_EQ(pad.rumbles.size(), 3u);
    // One light pulse from the loop and one after unplugging; rumbled stays at 3 because the last
    // one reached no pad.
    EXPECT_EQ(haptics.count(HapticKind::Light), 2);
    EXPECT_EQ(haptics.rumbled(), 3);
}

}  // namespace
}  // namespace rg

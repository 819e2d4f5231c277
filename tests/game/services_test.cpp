// The scene's services (the sound table, the panda, the progress bar, the hint
// controller, the game's controller, the camera rig) switched off while a game
// runs: whoever needs one goes without it, the engine logs one error naming
// it, and the game goes on. Two engines in one process keep their own
// services and their own button lock.

#include "../harness.h"
#include "game/canvas/instantiate_to_pos_moving.h"
#include "game/navigation/fingers_touch.h"
#include "game/navigation/scene_scripts.h"
#include "game/navigation/start_scene.h"
#include "game/shared/audio_manager.h"
#include "game/shared/panda.h"
#include "game/shared/position_groups.h"
#include "game/shared/xp_bar.h"
#include "game/sorting/kind_rules.h"
#include "game/sorting/manager_pos.h"
#include "game/sorting/pointer_starter.h"
#include "game/sorting/sorting_pictures.h"

#include <functional>

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

constexpr int kSlotScene = 1; // the slot fixture's full game
constexpr int kParade = 12;   // the project's canvas moving game

sp::SceneObject* ItemIn(Harness& h, const std::string& slot) {
    for (sp::SceneObject* c : h.engine->Find(slot)->children())
        if (!c->destroyed() && c->GetComponent<game::FingersTouchPos>()) return c;
    return nullptr;
}

/// Drags the item of `slot` onto container `n`.
void DropOn(Harness& h, const std::string& slot, int n) {
    sp::SceneObject* item = ItemIn(h, slot);
    ASSERT_NE(item, nullptr) << slot;
    h.Drag(h.ScreenOf(*item), h.ScreenOf(h.engine->FindWithTag(game::ContainerTag(n))->transform.position()));
}

/// A wrong drop, then a correct one: every service of the slot game is asked for.
void PlayTwoDrops(Harness& h) {
    const int own = ItemIn(h, "POS1")->GetComponent<game::FingersTouchPos>()->DropNR();
    DropOn(h, "POS1", own % 3 + 1);
    h.Run(0.5);
    DropOn(h, "POS1", own);
    h.Run(1.0);
}

struct ServiceCase {
    const char* service;
    int scene;
    std::function<sp::SceneObject*()> object; ///< the service's object, while it is on
    std::function<void(Harness&)> use;        ///< what then asks for it
};

const ServiceCase kServices[] = {
    {"AudioManager", kSlotScene, [] { return &game::AudioManager::MyInstance()->gameObject(); },
     PlayTwoDrops},
    {"Panda", kSlotScene, [] { return &game::Panda::MyInstance()->gameObject(); }, PlayTwoDrops},
    {"XpBar", kSlotScene, [] { return &game::XpBar::MyInstance()->gameObject(); }, PlayTwoDrops},
    {"PointerStarter", kSlotScene, [] { return &game::PointerStarter::MyInstance()->gameObject(); },
     PlayTwoDrops},
    {"ManagerPos", kSlotScene, [] { return &game::ManagerPos::MyInstance()->gameObject(); }, PlayTwoDrops},
    {"CameraTargetDontDestroy", 0, [] { return &game::CameraTargetDontDestroy::Instance()->gameObject(); },
     [](Harness& h) {
         EXPECT_EQ(game::CameraTargetDontDestroy::Instance(), nullptr);
         h.Run(0.5);
     }},
};

} // namespace

TEST(Services, OneSwitchedOffAtRunTimeIsOneLoggedErrorAndTheGameGoesOn) {
    for (const ServiceCase& c : kServices) {
        for (bool destroy : {false, true}) {
            SCOPED_TRACE(std::string(c.service) + (destroy ? " destroyed" : " made inactive"));
            Harness h(FixtureRoot("slot"));
            h.Load(0);
            if (c.scene != 0) h.Load(c.scene);
            h.Run(2.5); // the slots are dealt
            sp::SceneObject* o = c.object();
            ASSERT_NE(o, nullptr);
            if (destroy)
                h.engine->Destroy(o);
            else
                o->SetActive(false);
            h.Tick();
            c.use(h);
            const auto errors = h.Errors();
            ASSERT_EQ(errors.size(), 1u) << "one error, however often it is asked for";
            EXPECT_NE(errors[0].find(c.service), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find("switched off"), std::string::npos) << errors[0];
            h.Run(1.0);
            EXPECT_EQ(h.Errors().size(), 1u);
        }
    }
}

TEST(Services, OneSwitchedBackOnIsFoundAgain) {
    Harness h(FixtureRoot("slot"));
    h.Load(kSlotScene);
    game::Panda* panda = game::Panda::MyInstance();
    ASSERT_NE(panda, nullptr);
    panda->gameObject().SetActive(false);
    EXPECT_EQ(game::Panda::MyInstance(), nullptr);
    panda->gameObject().SetActive(true);
    EXPECT_EQ(game::Panda::MyInstance(), panda);
    EXPECT_EQ(h.Errors().size(), 1u);
}

TEST(Services, TwoEnginesShareNeitherAnInstanceNorTheButtonLock) {
    Harness first(FixtureRoot("slot"));
    first.Load(kSlotScene);
    game::ManagerPos* firstManager = game::ManagerPos::MyInstance();
    game::CameraTargetDontDestroy* firstRig = game::CameraTargetDontDestroy::Instance();
    game::FingersTouchButtons::disableButton = true;
    {
        Harness second(FixtureRoot("slot"));
        EXPECT_EQ(game::ManagerPos::MyInstance(), nullptr) << "nothing loaded in this engine yet";
        EXPECT_FALSE(game::FingersTouchButtons::disableButton) << "the first engine's lock";
        second.Load(kSlotScene);
        EXPECT_NE(game::ManagerPos::MyInstance(), firstManager);
        EXPECT_NE(game::CameraTargetDontDestroy::Instance(), firstRig);
        game::FingersTouchButtons::disableButton = false;
    }
    EXPECT_TRUE(game::FingersTouchButtons::disableButton)
        << "the second engine unlocked only its own buttons";
    EXPECT_EQ(game::ManagerPos::MyInstance(), firstManager);
    EXPECT_EQ(game::CameraTargetDontDestroy::Instance(), firstRig);
}

TEST(Services, TheCameraEventsReachTheMovingGameThroughWhatItServesAs) {
    // The parade's camera events know the controller only as PositionGroups.
    Harness h(testing_support::ProjectRoot());
    ASSERT_TRUE(h.Load(kParade));
    auto* controller = game::InstantiateToPosMoving::MyInstance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(game::PositionGroups::Served(), controller);
    auto events = h.engine->FindObjectsOfType<game::EnableCameraEvents>();
    ASSERT_EQ(events.size(), 1u);
    sp::SceneObject* group2 = controller->pos2GO.get();
    ASSERT_NE(group2, nullptr);
    ASSERT_FALSE(group2->activeSelf());
    events[0]->EnableDragObjMovingPos2();
    EXPECT_TRUE(group2->activeSelf());

    // Switched off, it is one logged error naming it, and the events go without it.
    controller->gameObject().SetActive(false);
    events[0]->EnableDragObjMovingPos3();
    events[0]->EnableDragObjMovingPos3();
    const auto errors = h.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("InstantiateToPosMoving"), std::string::npos) << errors[0];
    EXPECT_FALSE(controller->pos3GO->activeSelf());
}

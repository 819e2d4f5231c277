// The dealers of every sorting game, in the world and on the canvas: a pool
// picture that carries no container number is dealt all the same, with number
// 0, which no container takes, and the game goes on. Each case is a project
// scene with the DropToNr taken off every pool picture.
#include "game/sorting/sorting_pictures.h"
#include "harness.h"

#include <filesystem>
#include <fstream>

using testing_support::Harness;
using testing_support::ProjectRoot;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

void TakeOffContainerNumbers(json& objects) {
    for (json& o : objects) {
        if (o.value("tag", "") == "PopUpObjects") {
            auto& cs = o["components"];
            for (auto it = cs.begin(); it != cs.end();)
                it = (*it)["type"] == "DropToNr" ? cs.erase(it) : std::next(it);
        }
        if (o.contains("children")) TakeOffContainerNumbers(o["children"]);
    }
}

/// A root whose scene `scene` is the project's with no container numbers on its pool.
std::string RootWithoutContainerNumbers(int scene) {
    const fs::path root = fs::temp_directory_path() /
                          ("sortplay-dealers-" + std::to_string(::getpid()) + "-" + std::to_string(scene));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(fs::path(ProjectRoot()) / "scenes", root / "scenes", fs::copy_options::recursive);
    fs::create_directory_symlink(fs::path(ProjectRoot()) / "assets", root / "assets");
    json index;
    std::ifstream(root / "scenes" / "index.json") >> index;
    for (const json& s : index["scenes"])
        if (s["index"] == scene) {
            const fs::path file = root / "scenes" / s["file"].get<std::string>();
            json scene;
            std::ifstream(file) >> scene;
            TakeOffContainerNumbers(scene["objects"]);
            std::ofstream(file) << scene.dump(1);
        }
    return root.string();
}

} // namespace

TEST(Dealers, APoolPictureWithoutAContainerNumberIsDealtAsNumberZeroAndTheGameGoesOn) {
    const struct {
        int scene;
        const char* controller;
    } cases[] = {{1, "ManagerPos"},
                 {2, "ManagerMulti"},
                 {3, "ManagerDifferentSizes"},
                 {7, "ManagerMoving"},
                 {9, "InstantiateToPos"},
                 {10, "InstantiateToPosMultipleDropPoints"},
                 {11, "InstantiateToPosDifferentSizes"},
                 {12, "InstantiateToPosMoving"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controller);
        const std::string root = RootWithoutContainerNumbers(c.scene);
        Harness h(root);
        ASSERT_TRUE(h.Load(c.scene));
        h.Run(3.0); // every slot or position dealt
        EXPECT_GE(h.Count("clone"), 3u);
        EXPECT_EQ(h.engine->activeSceneIndex(), c.scene);
        EXPECT_TRUE(h.Errors().empty()) << h.Errors().front();
        if (c.scene == 1) {
            for (const char* slot : {"POS1", "POS2", "POS3"})
                for (sp::SceneObject* item : h.engine->Find(slot)->children())
                    if (auto* handler = item->GetComponent<game::FingersTouchPos>()) {
                        EXPECT_EQ(handler->DropNR(), 0) << slot;
                    }
        }
        fs::remove_all(root);
    }
}

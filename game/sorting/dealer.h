// Dealer: what every dealing controller shares, in the sprite world and on the
// canvas (the slot dealer and the roll-out dealer build on it).
//
// A deal clones the draggable template under a slot or position (the clone
// keeps the template's local placement, now relative to it), gives it
// `scalePrefab` in the world (a canvas item keeps the template's own scale),
// shows the pool picture on the clone's sprite drawable or UI image, and
// hands the picture's container number to every dealt handler on the clone
// in that same step, before the clone's own start step reads it. A pool
// picture without a DropToNr gives number 0, which no container takes.
#pragma once

#include "game/shared/audio_manager.h"
#include "game/shared/drop_point.h"
#include "game/sorting/drag_family.h"
#include "game/sorting/kind_rules.h"
#include "platform/core/registry.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"

namespace game {

/// Where a dealer's items live, and what shows their picture.
enum class DealtPicture { Sprite, CanvasImage };

/// Every dealer is the board its game's rules are played against.
class Dealer : public sp::Component, public Board {
  public:
    // Authored.
    sp::Template dragablePrefab;             ///< the draggable item
    sp::Vec3 scalePrefab{1, 1, 1};           ///< local scale of every dealt item (world only)
    sp::Ref<sp::SceneObject> confettiWindow; ///< the completion window
    // Authored in the world only.
    sp::Ref<sp::SceneObject> sceneStartCloud;   ///< shown on start
    sp::Ref<sp::SceneObject> cameraSceneTarget; ///< the follow camera's target (a transform)
    int completeSound = 0;                      ///< sound number played at completion
    sp::Ref<sp::SceneObject> gameAudioTrack;    ///< the music, switched off at completion

    /// Back to scene 0 at once (in the world with the clouds flag set).
    void ReturnToMain();
    /// The end of the game, started by name once the game is complete.
    virtual sp::Routine GameComplete() = 0;

  protected:
    explicit Dealer(DealtPicture space) : space_(space) {}

    bool InWorld() const { return space_ == DealtPicture::Sprite; }
    /// In the world: the start cloud shown, the follow camera on the scene's target alone.
    void OpenScene();
    /// The pool on this object; taken on start.
    void TakePool();
    int PoolSize() const;
    /// A clone of the template under `parent`, dressed with `picture` (DressClone).
    sp::SceneObject* DealClone(sp::SceneObject& parent, sp::SceneObject& picture);
    /// Shows the pool picture on the clone and hands it the picture's container number.
    virtual void DressClone(sp::SceneObject& clone, sp::SceneObject& picture);
    /// Every dealt handler on the clone takes `number`.
    static void GiveNumber(sp::SceneObject& clone, int number);
    /// In the world: the clouds flag set (the start scene then plays its clouds).
    void StartSceneClouds() const;
    /// In the world: the music off and the completion sound. Then, either way,
    /// scene 0 after `waitSeconds`.
    sp::Routine EndGame(float waitSeconds);

    sp::Ref<RandomItemInstatiater> randomItem;
    // Scratch of a deal: the clone's picture and the pool picture's (sprite
    // drawables in the world, UI images on the canvas).
    sp::Ref<sp::Component> posImage, tempImage;

  private:
    const DealtPicture space_;
};

/// Registers the dealer's authored fields and needs on a controller's type:
/// the template and the pool in both spaces, the scene's opening and ending in the world.
template <class T>
void RegisterDealer(sp::TypeBuilder<T>& b, DealtPicture picture, const std::string& templateNeed) {
    b.Field("dragablePrefab", &T::dragablePrefab).Field("confettiWindow", &T::confettiWindow);
    b.template NeedsOnObject<RandomItemInstatiater>("the item pool RandomItemInstatiater")
        .template Needs<AudioManager>("the sound table AudioManager")
        .template NeedsTemplateWith<DealtItem>("dragablePrefab", templateNeed);
    if (picture == DealtPicture::Sprite)
        b.Fields({{"scalePrefab", &T::scalePrefab},
                  {"sceneStartCloud", &T::sceneStartCloud},
                  {"cameraSceneTarget", &T::cameraSceneTarget},
                  {"completeSound", &T::completeSound},
                  {"gameAudioTrack", &T::gameAudioTrack}})
            .template NeedsTemplateWith<sp::SpriteRenderer>("dragablePrefab",
                                                            "a sprite drawable for the picture")
            .NeedsSet("gameAudioTrack", "the music to switch off");
    else
        b.template NeedsTemplateWith<sp::UIImage>("dragablePrefab", "a UI image for the picture");
    b.Op("ReturnToMain", [](T& t) { t.ReturnToMain(); }).Routine("GameComplete", [](T& t) {
        return t.GameComplete();
    });
}

/// The authored pictures of the slot and moving games' containers, and their
/// drop distances; a game that does not read one still takes it.
struct ContainerPictures {
    std::vector<std::string> objectNames;                  ///< four picture names per container
    std::vector<sp::Ref<sp::SceneObject>> completePrefabs; ///< the container pictures, in that order
    std::vector<int> distanceToDropPoint{0, 0, 0}; ///< entry k-1: container k's (canvas: radius in pixels)

    // Properties
    std::vector<int>& DistanceToDropPoint() { return distanceToDropPoint; }
    const std::vector<std::string>& ObjectNames() const { return objectNames; }
    const std::vector<sp::Ref<sp::SceneObject>>& CompletePrefabs() const { return completePrefabs; }
};
template <class T> void RegisterContainerPictures(sp::TypeBuilder<T>& b) {
    b.Fields({{"objectNames", &T::objectNames},
              {"completePrefabs", &T::completePrefabs},
              {"distanceToDropPoint", &T::distanceToDropPoint}});
}

} // namespace game

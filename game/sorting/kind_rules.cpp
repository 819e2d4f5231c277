// The four kinds' rules; see kind_rules.h.
#include "game/sorting/kind_rules.h"

#include "platform/ui/ui.h"

namespace game {

namespace {

// Numbers count from 1, so n = 3 reads entry 2. The lower bound is tested before the cast, so 0,
// the result for a name that is no slot, gives null instead of wrapping to a huge index.
DropPoint* Flag(const Sorted& s, int n) {
    return n >= 1 && size_t(n) <= s.containers.size() ? DropPointOf(s.containers[size_t(n - 1)]).get()
                                                      : nullptr;
}

// `s.k` must already lie in 1 to the container count, since the index is not checked here as it is
// in `Flag`.
void Show(const Sorted& s) {
    sp::SceneObject* container = s.containers[size_t(s.k - 1)].get();
    if (s.board && container) s.board->ShowSorted(s.k, PictureName(s.item), *container);
}

// Slot and multi: the slot handed back, a container flag raised.
void HandSlotBack(const Sorted& s, bool ownContainer) {
    // Recorded before the board test, so the caller's `parentName` is updated even with the
    // controller switched off; it is a reference, hence writable through a const `Sorted`.
    s.parentName = ParentName(s.item);
    if (!s.board) return;
    if (int slot = PositionNumber(s.parentName)) {
        s.board->FreeSlot(slot);
        // For an item from "POS2" with k = 3, the slot kind raises flag 2 and the multi kind flag
        // 3.
        if (DropPoint* dp = Flag(s, ownContainer ? s.k : slot)) dp->containerfull = true;
    }
}

// The slot has to be freed in the first step, because `ItemSorted` in the second may deal into it.
// The lambdas copy `s`, but its references and its span still point at the item and the
// containers, which must outlive the steps.
CorrectDropSteps Dealt(const Sorted& s, bool ownContainer) {
    return {
        .sortIntoContainer =
            [s, ownContainer] {
                HandSlotBack(s, ownContainer);
                if (!s.canvas) Show(s);
            },
        .tellController =
            [s] {
                if (!s.board) return;
                s.board->ItemSorted();
                if (s.canvas) Show(s);
            },
        .afterSnap = {},
    };
}

CorrectDropSteps SizeSteps(const Sorted& s) {
    return {
        .sortIntoContainer =
            [s] {
                s.parentName = ParentName(s.item);
                const std::string shown = PictureName(s.item);
                // The flag goes up even without a board; it is the size game's only signal to its
                // controller, which is why `tellController` stays empty.
                if (DropPoint* dp = Flag(s, s.k)) dp->containerfull = true;
                // Every child named like the picture: it may show in several places of its container.
                if (sp::SceneObject* container = s.containers[size_t(s.k - 1)].get())
                    for (sp::SceneObject* child : container->children())
                        if (child->name == shown) child->SetActive(true);
                if (!s.canvas) Show(s);
            },
        .tellController = {},
        .afterSnap =
            [s] {
                if (s.canvas) Show(s);
            },
    };
}

CorrectDropSteps MovingSteps(const Sorted& s) {
    return {
        .sortIntoContainer =
            [s] {
                s.parentName = ParentName(s.item);
                if (!s.board) return;
                // The number is limited to `s.positions`: with 13, "POS13" is marked and "POS14"
                // gives 0 and is skipped, though its drop still counts.
                if (int n = PositionNumber(s.parentName, s.positions)) s.board->FreeSlot(n);
                if (s.showPicture) Show(s);
            },
        .tellController =
            [s] {
                if (s.board) s.board->ItemSorted();
            },
        .afterSnap = {},
    };
}

} // namespace

CorrectDropSteps KindSteps(Kind kind, const Sorted& s) {
    switch (kind) {
    case Kind::Slot:
        return Dealt(s, false);
    case Kind::Multi:
        return Dealt(s, true);
    case Kind::Size:
        return SizeSteps(s);
    case Kind::Moving:
        return MovingSteps(s);
    }
    // Reached only by a value outside the enum; the steps are then all empty.
    return {};
}

// A sprite renderer wins over a UI image when an item has both; with neither the name is empty.
std::string PictureName(const sp::Component& item) {
    if (auto* drawable = item.GetComponent<sp::SpriteRenderer>()) return drawable->spriteName();
    if (auto* image = item.GetComponent<sp::UIImage>()) return image->spriteName();
    return "";
}

void ShowContainerPicture(const std::vector<std::string>& names,
                          const std::vector<sp::Ref<sp::SceneObject>>& pictures, int dropNR,
                          const std::string& shown) {
    if (dropNR < 1 || dropNR > 3) return;
    // Four entries belong to each container, so dropNR 2 searches indexes 4 to 7, cut short where
    // `names` ends.
    for (int k = 4 * (dropNR - 1); k < 4 * dropNR && k < int(names.size()); ++k) {
        if (names[size_t(k)] == shown) {
            // `pictures` runs parallel to `names` but may be shorter; a match without a picture
            // still ends the search.
            if (k < int(pictures.size()))
                if (sp::SceneObject* picture = pictures[size_t(k)].get()) picture->SetActive(true);
            break;
        }
    }
}

} // namespace game

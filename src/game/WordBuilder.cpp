/*
 * Assembles a word as scene objects, one renderer per character, and hands them to a controller
 * that lays out and animates them. The word stays switched off while it is put together and is
 * switched on last. A missing sheet or letter is logged and leaves an empty renderer, so the
 * caller still gets a controller.
 */
#include "game/WordBuilder.h"

#include <string>

#include "game/WordController.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"

namespace tw {

WordController* WordBuilder::Build(Entity* parent, std::string_view name, Vector3 localPosition) {
    Texture* sheet = Engine::Current().Assets().Load<Texture>(LettersSheet);
    if (!sheet) {
        Log::Error("WordBuilder: the word-letter sheet \"" + std::string(LettersSheet) +
                   "\" is missing; \"" + std::string(name) + "\" has no letters to show");
    }
    Entity* word = Entity::Create("Word " + std::string(name), parent);
    // Inactive until the controller's fields are set: its creation step reads them.
    word->SetActive(false);
    word->GetTransform()->SetLocalPosition(localPosition);
    word->GetTransform()->SetLocalScale({WordScale, WordScale, 1});
    Entity* moving = Entity::Create("Moving Part", word);

    Array<Ref<SpriteRenderer>> letters;
    Ref<SpriteRenderer> muted;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool space = c == ' ';
        // The first letter stays outside the moving part because the controller fades it in by
        // itself and places the others as a group.
        Entity* e = Entity::Create(space ? std::string("Space") : std::string(1, c),
                                   i == 0 ? word : moving);
        auto* r = e->AddComponent<SpriteRenderer>();
        r->sortingOrder = LetterSortingOrder;
        if (space) {
            // Each space overwrites the one before, so the last one remains.
            muted = r;
        } else if (sheet) {
            // The cast gives null for a missing sub-asset as well as for one that is not a sprite.
            r->sprite = dynamic_cast<Sprite*>(sheet->GetSubAsset(std::string(1, c)));
            if (!r->sprite) {
                Log::Error("WordBuilder: the word-letter sheet has no letter '" +
                           std::string(1, c) + "' for \"" + std::string(name) +
                           "\"; its place stays empty");
            }
        }
        // Spaces and failed letters are added too, so index i in the list is character i of the
        // name.
        letters.push_back(r);
    }

    auto* controller = word->AddComponent<WordController>();
    controller->LetterSprites = std::move(letters);
    controller->MovingPart = moving->GetTransform();
    controller->MutedSprite = muted;
    word->SetActive(true);
    return controller;
}

}  // namespace tw

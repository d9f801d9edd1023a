#pragma once
// The animals' names spelled one after another: the letter with a few pattern pieces of
// its theme on the letter's background, then the word controller at work (the first
// letter fading in over the letter, the rest appearing in one of the six name styles),
// then the letter's voice-overs. It opens with ANTELOPE; each tap or click slides the
// word away and spells the next animal's name (after ZEBRA, ANTELOPE again). Styles
// come from a shuffled bag, so six taps show all six.
//
// Opened alone (tracewild --scene WordsDemo) it makes the media player the application
// start-up would make.

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace tw {

class DefaultGameTasksManager;
class LetterAnimationsBase;
class UIText;
class WordController;

class WordsDemo : public Component {
    TW_OBJECT(WordsDemo, Component)
public:
    // Designer-set.
    std::vector<Ref<LetterAnimationsBase>> NameLettersAnimations;
    Ref<UIText> Label;
    // Gives the voice-overs said when a name is spelled.
    Ref<DefaultGameTasksManager> TasksManager;
    // Where the letter stands (the word's first letter takes its place), and its scale.
    Vector3 LetterPlace{0, 0.6f, 0};
    float LetterScale = 0.7f;
    // Delay before the first letter fades in, as the letter task gives it.
    float WordDelay = 1.0f;

    // The name being spelled (index in the catalogue), its word and its style.
    int CurrentName() const { return _nameIndex; }
    WordController* CurrentWord() const { return _word.Get(); }
    LetterAnimationsBase* CurrentStyle() const { return _style.Get(); }
    int SpelledWords() const { return _spelled; }

    // Slides the current word away and spells the next name.
    void SpellNext();

protected:
    void Start() override;
    void Update() override;

private:
    void Spell(int index);
    Ref<LetterAnimationsBase> NextStyle();
    void OnSpelled(std::string name);
    Routine DestroyLater(Ref<Entity> entity, float seconds);

    int _nameIndex = -1;
    int _spelled = 0;
    Ref<WordController> _word;
    Ref<Entity> _pattern;
    Ref<LetterAnimationsBase> _style;
    std::vector<Ref<LetterAnimationsBase>> _bag;
};

}  // namespace tw

#pragma once
// ForEach over any sequence.

#include <utility>

namespace tw {

class Extensions {
public:
    template <class Sequence, class F>
    static void ForEach(Sequence&& sequence, F&& action) {
        for (auto&& element : sequence) action(element);
    }
};

}  // namespace tw

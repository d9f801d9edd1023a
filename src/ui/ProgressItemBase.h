#pragma once
// A mark ("star") of a progress bar (ProgressBarBase): filled, filled with its zoom and
// sound (a newly reached star), or empty. The first star is never shown empty.

#include "platform/scene/Component.h"

namespace tw {

class ProgressItemBase : public Component {
    TW_OBJECT(ProgressItemBase, Component)
public:
    virtual void SetFill() = 0;
    virtual void AnimateFill() = 0;
    virtual void SetEmpty() = 0;
    // Canvas units.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void SetIsFirst(bool value) { _isFirst = value; }
    virtual void SetIsLast(bool value) { _isLast = value; }

    bool IsFirst() const { return _isFirst; }
    bool IsLast() const { return _isLast; }

protected:
    ProgressItemBase() = default;

    bool _isFirst = false;
    bool _isLast = false;
};

}  // namespace tw

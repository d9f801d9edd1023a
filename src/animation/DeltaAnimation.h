#pragma once
// An animation of a value that mixes linearly: From + eased * (To - From), where the
// delta is taken when the run starts and From is read on every tick (changing From
// mid-run shifts the rest of the run by the same delta).

#include "animation/SimpleAnimationBase.h"

namespace tw {

template <class T>
class DeltaAnimation : public SimpleAnimation<T> {
public:
    void InitAnimation() override {
        SimpleAnimationBase::InitAnimation();
        _deltaValue = this->To - this->From;
        this->EnableUnlessPastEnd();
    }

protected:
    T InternalTick() override {
        if (this->_timeStateSec >= this->_durationSec) return this->FinishRun();
        return this->From + this->EasedProgress() * _deltaValue;
    }

private:
    T _deltaValue{};
};

}  // namespace tw

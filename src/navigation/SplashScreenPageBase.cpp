#include "navigation/SplashScreenPageBase.h"

#include "platform/scene/Engine.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(SplashScreenPageBase) {
    type.Field("TimeToShowSeconds", &SplashScreenPageBase::TimeToShowSeconds);
    type.Field("TimeToDissolutionSeconds", &SplashScreenPageBase::TimeToDissolutionSeconds);
}

void SplashScreenPageBase::StartHide(float timeToShow) {
    TimeToShowSeconds = timeToShow;
    StartHide();
}

void SplashScreenPageBase::FinalizeSpalsh() {
    Destroy(GetEntity());
}

}  // namespace tw

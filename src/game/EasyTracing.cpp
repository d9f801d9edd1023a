/*
 * Reads the easy-tracing switch or copies it to a pen, looking the options up afresh on each call.
 */
#include "game/EasyTracing.h"

#include <memory>

#include "app/EntryPointBase.h"
#include "game/DragablePoint.h"
#include "menu/OptionsProvider.h"

namespace tw {

namespace {

OptionsProvider* Store() {
    // Null when Options is empty or holds another type, so callers must check.
    return dynamic_cast<OptionsProvider*>(EntryPointBase::Options.get());
}

}  // namespace

bool EasyTracing::IsOn() {
    const OptionsProvider* options = Store();
    return options && options->EasyTracing();
}

void EasyTracing::ApplyTo(DragablePoint& pen) {
    if (const OptionsProvider* options = Store()) pen.EasyMode = options->EasyTracing();
}

}  // namespace tw

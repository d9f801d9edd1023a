/*
 * Registers the names and numbers of the two screen edges.
 */
#include "ui/ProgressBarLayout.h"

namespace tw {

TW_REGISTER_ENUM(ProgressBarLayout, {"TopOfScreen", 0}, {"BottomOfScreen", 1})

}  // namespace tw

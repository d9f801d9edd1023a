#pragma once
// A type-erased field value for run-time field access by name. Integers and enum
// values travel as int64, floats as double, references as Ref<Object>.

#include <cstdint>
#include <string>
#include <variant>

#include "platform/core/Ref.h"
#include "platform/core/TimeSpan.h"
#include "platform/math/Color.h"
#include "platform/math/KeyframeCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace tw {

using Boxed = std::variant<std::monostate, bool, int64_t, double, std::string, Vector2, Vector3,
                           Vector4, Quaternion, Color, Rect, KeyframeCurve, TimeSpan, Ref<Object>>;

}  // namespace tw

#pragma once
// Which field of a SerializableValue is meant.

#include "platform/core/TypeInfo.h"

namespace tw {

enum class SerializeType {
    Int = 0,
    Boolean = 1,
    Color = 2,
    Object = 3,
    Vector2 = 4,
    Vector3 = 5,
    Vector4 = 6,
    Float = 7,
    String = 8,
    Enum = 9,
    Curve = 10,
};

TW_DECLARE_ENUM(SerializeType)

}  // namespace tw

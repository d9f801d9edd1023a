#pragma once
// A tagged designer value: Type says which of the fields is meant (the others are
// ignored). ComponentLockalizer writes it into a component field by name. An object
// value is an asset named by its path and loaded only when Value() is asked for it, so
// that a scene with a picture for each language loads just the one it shows.

#include <string>

#include "platform/assets/AssetLink.h"
#include "platform/core/Boxed.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"
#include "platform/math/KeyframeCurve.h"
#include "platform/math/Vector.h"
#include "ui/SerializeType.h"

namespace tw {

struct SerializableValue {
    TW_RECORD(SerializableValue)
public:
    SerializeType Type = SerializeType::Int;
    bool BooleanValue = false;
    tw::Color ColorValue;
    KeyframeCurve CurveValue;
    // An enumeration's numeric value.
    int EnumValue = 0;
    float FloatValue = 0;
    int IntValue = 0;
    // A sprite, a clip, any asset: {"asset": path, "name": part}.
    AssetLink ObjectValue;
    std::string StringValue;
    tw::Vector2 Vector2Value;
    tw::Vector3 Vector3Vaulue;
    tw::Vector4 Vector4Value;

    // The field Type selects, boxed for a field write (Boxed.h); none for another tag.
    // An object value is loaded here: none, and `error` saying why, when it is missing
    // or damaged. `error` is cleared otherwise.
    Boxed Value(std::string& error) const;
};

}  // namespace tw

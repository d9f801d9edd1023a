/*
 * Registers the value's fields by name and turns the one chosen by Type into a Boxed. Plain values
 * are copied out directly, while an object goes through its AssetLink, the one case that can set
 * an error.
 */
#include "ui/SerializableValue.h"

#include "platform/assets/Asset.h"
#include "platform/core/TypeBuilder.h"

namespace tw {

TW_REGISTER_TYPE(SerializableValue) {
    type.Field("Type", &SerializableValue::Type);
    type.Field("BooleanValue", &SerializableValue::BooleanValue);
    type.Field("ColorValue", &SerializableValue::ColorValue);
    type.Field("CurveValue", &SerializableValue::CurveValue);
    type.Field("EnumValue", &SerializableValue::EnumValue);
    type.Field("FloatValue", &SerializableValue::FloatValue);
    type.Field("IntValue", &SerializableValue::IntValue);
    type.Field("ObjectValue", &SerializableValue::ObjectValue);
    type.Field("StringValue", &SerializableValue::StringValue);
    type.Field("Vector2Value", &SerializableValue::Vector2Value);
    type.Field("Vector3Vaulue", &SerializableValue::Vector3Vaulue);
    type.Field("Vector4Value", &SerializableValue::Vector4Value);
}

Boxed SerializableValue::Value(std::string& error) const {
    // Cleared first, so a string reused across calls does not carry an earlier failure into this
    // result.
    error.clear();
    switch (Type) {
        case SerializeType::Int:
            // Integers and enumeration values both leave as int64_t, so the receiver cannot tell
            // them apart by the boxed type.
            return static_cast<int64_t>(IntValue);
        case SerializeType::Boolean:
            return BooleanValue;
        case SerializeType::Color:
            return ColorValue;
        case SerializeType::Object:
            // An unset link is a valid empty reference: it gives a null Ref with no error, unlike
            // a failed load.
            if (!ObjectValue.IsSet()) return Ref<Object>();
            return Ref<Object>(static_cast<Object*>(ObjectValue.Load(Object::StaticType(), error)));
        case SerializeType::Vector2:
            return Vector2Value;
        case SerializeType::Vector3:
            return Vector3Vaulue;
        case SerializeType::Vector4:
            return Vector4Value;
        case SerializeType::Float:
            // Widened to double, as the integers are to int64_t.
            return static_cast<double>(FloatValue);
        case SerializeType::String:
            return StringValue;
        case SerializeType::Enum:
            return static_cast<int64_t>(EnumValue);
        case SerializeType::Curve:
            return CurveValue;
    }
    // Reached when Type holds a number outside the enumeration, such as 11; the result is then
    // empty and error stays empty too.
    return std::monostate{};
}

}  // namespace tw

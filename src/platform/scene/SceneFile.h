#pragma once
// Reading scene, template and designer-asset files (format described in
// docs/engine.md). A file either loads whole or fails with one error naming the file,
// the object, the component and the field; nothing of a failed file is kept.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldTraits.h"

namespace tw {

class DesignerAsset;
class Entity;

class SceneFileReader {
public:
    static constexpr int kVersion = 1;
    enum class Mode { Scene, Template };

    struct Result {
        std::vector<std::unique_ptr<Entity>> roots;  // dormant; the caller places them
        std::string error;                           // empty on success
        bool Ok() const { return error.empty(); }
    };

    // `label` names the file in errors ("Scenes/Menu.json").
    static Result Read(std::string_view text, const std::string& label, Mode mode);
    static Result ReadFile(const std::string& path, const std::string& label, Mode mode);
    // The same from a document already parsed (ParseJson), e.g. on a loader worker:
    // only the building of the objects is left for the main thread.
    static Result ReadParsed(const Json& doc, const std::string& label, Mode mode);

    static std::unique_ptr<DesignerAsset> ReadDesignerAsset(std::string_view text,
                                                            const std::string& label,
                                                            std::string& error);
};

}  // namespace tw

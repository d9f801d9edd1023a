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

    // ReadParsed in steps, for main-thread work spread over frames: the first step makes
    // the objects and their components, each later one reads the fields of up to
    // `components` of them (a letter object's hundred or so cost 0.2-0.6 ms in all).
    // The objects stay dormant and owned here until Take; `doc` must outlive the build.
    class Build {
    public:
        Build(const Json& doc, std::string label, Mode mode);
        ~Build();
        Build(const Build&) = delete;
        Build& operator=(const Build&) = delete;
        // True when nothing is left (read whole, or failed: Take tells).
        bool Step(size_t components);
        bool Done() const;
        // What was read; finishes any steps left first.
        Result Take();

    private:
        struct State;
        std::unique_ptr<State> state_;
    };
};

}  // namespace tw

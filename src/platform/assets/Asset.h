#pragma once
// Base of every asset: textures, sprites, sounds, text, templates, designer assets.
// Assets are owned by the asset store (AssetStore.h), shared and counted: each Load
// of a resource counts one use, UnloadAsset releases one; releasing unused assets frees
// every asset that no handle (Ref) refers to.

#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace tw {

class Asset : public Object {
    TW_OBJECT(Asset, Object)
public:
    Asset() = default;

    // The resource path it was loaded from ("Sounds/click"), empty when made at run time.
    const std::string& GetPath() const { return path_; }
    int LoadCount() const { return loadCount_; }
    // Whether releasing unused assets may free it: no handle refers to it.
    virtual bool IsUnused() const { return HandleCount() == 0; }
    // A named part of the asset (a sprite of a sheet); none by default.
    virtual Asset* GetSubAsset(const std::string& name) const {
        (void)name;
        return nullptr;
    }
    // All its parts, made on first ask (a sheet's sprites); none by default.
    virtual std::vector<Asset*> GetSubAssets() const { return {}; }
    // The parts made so far that still live (makes none).
    virtual std::vector<Asset*> GetLiveSubAssets() const { return {}; }

private:
    friend class AssetStore;
    std::string path_;
    int loadCount_ = 0;
    bool unloadQueued_ = false;
};

}  // namespace tw

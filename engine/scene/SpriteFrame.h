#pragma once
#include "base/Geometry.h"
#include "base/Object.h"
#include "base/Ref.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace spoke {

class Texture;

// A rectangle of a texture, in texture pixels (origin top-left, y down). Its size in design
// points is the pixel size divided by the content scale.
class SpriteFrame : public Object {
  public:
    static SpriteFrame* create(Texture* texture, Rect pixelRect);
    ~SpriteFrame() override;
    Texture* texture() const { return texture_; }
    Rect pixelRect() const { return rect_; }
    // Size in design points at the current content scale.
    Size pointSize() const;

  private:
    SpriteFrame() = default;
    Texture* texture_ = nullptr;
    Rect rect_;
};

// The sprite-frame cache: frames by name, loaded from sprite sheets described by XML property
// lists (a "frames" dictionary of frame rectangles "{{x,y},{w,h}}" and a "metadata" dictionary
// naming the texture file in "textureFileName"). A missing or malformed sheet or texture is
// logged with its name and adds nothing.
class SpriteFrameCache {
  public:
    static SpriteFrameCache& shared();

    // Adds every frame of the sheet; true when the sheet was loaded (or already is).
    bool addSheet(const std::string& plistName);
    // Removes the frames that came from the sheet.
    void removeSheet(const std::string& plistName);
    bool hasSheet(const std::string& plistName) const;
    // The frame of that name, or null.
    SpriteFrame* frame(const std::string& name) const;
    std::size_t frameCount() const { return frames_.size(); }
    void clear();

  private:
    std::unordered_map<std::string, Ref<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::vector<std::string>> sheets_; // sheet -> frame names
};

} // namespace spoke

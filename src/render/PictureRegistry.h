#pragma once
#include <map>
#include <string>
#include <utility>

#include "render/PictureArt.h"

namespace hexmire {

// Pictures the game makes at run time (a captured screen, say), drawable by id like the generated ones.
class PictureRegistry {
  public:
    void Set(const std::string& id, Image image);
    const Image* Find(const std::string& id) const;
    // Changes whenever a picture is set, so renderers know to upload it again.
    int Version(const std::string& id) const;

  private:
    std::map<std::string, std::pair<Image, int>> pictures_;
    int next_ = 0;
};

}  // namespace hexmire

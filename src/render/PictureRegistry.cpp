/*
 * Keeps run-time pictures by id, each stamped from one counter shared across ids, so a stored
 * picture's version is at least 1 and 0 means none.
 */
#include "render/PictureRegistry.h"

namespace hexmire {

void PictureRegistry::Set(const std::string& id, Image image) {
    pictures_[id] = {std::move(image), ++next_};
}

const Image* PictureRegistry::Find(const std::string& id) const {
    auto it = pictures_.find(id);
    return it == pictures_.end() ? nullptr : &it->second.first;
}

int PictureRegistry::Version(const std::string& id) const {
    auto it = pictures_.find(id);
    return it == pictures_.end() ? 0 : it->second.second;
}

}  // namespace hexmire

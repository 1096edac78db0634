#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/Translation.h"

namespace hexmire {

// Hands a picture and a text to the platform's share mechanism.
class ShareManager {
  public:
    static constexpr const char* shareText = N_("I've scored {0} points in Hexmire! Can you beat it?");

    // The share text for a score.
    static std::string Text(std::int64_t score);
    // What a share sent: the picture (none when it was missing) and the text.
    struct Sent {
        std::optional<std::string> file;
        std::optional<std::string> text;
    };

    // Sends the picture (when the file is there) with the message and a line break; then calls
    // `callback` when one is given.
    static Sent ShareImage(const std::string& imagePath, std::string message,
                           const std::function<void()>& callback);
};

}  // namespace hexmire

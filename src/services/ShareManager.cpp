/*
 * Fills the score into the share text and sends it through the platform's share service, with the
 * picture when one is found. The path is looked up first, so a missing picture leaves the text to
 * go alone and the returned record without a file.
 */
#include "services/ShareManager.h"

#include <filesystem>

#include "base/Log.h"
#include "platform/DataFolder.h"
#include "platform/Platform.h"
#include "platform/Share.h"

namespace hexmire {

std::string ShareManager::Text(std::int64_t score) {
    std::string t = Tr(shareText);
    // Every translation must keep the {0}: without it find gives npos and replace throws
    // std::out_of_range.
    const auto at = t.find("{0}");
    return t.replace(at, 3, std::to_string(score));
}

namespace {
// Whether the picture is there: through the data folder when it lives there (which may be in
// memory), on disk otherwise.
bool Exists(const std::string& path) {
    if (path.empty()) return false;
    if (IDataFolder* data = Platform::Get().data) {
        // The slash keeps a sibling such as /data2/a.png from matching the folder /data.
        const std::string prefix = data->Path() + "/";
        if (path.rfind(prefix, 0) == 0) return data->Exists(path.substr(prefix.size()));
    }
    std::error_code ec;
    // The error_code overload answers false on a failure instead of throwing.
    return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

ShareManager::Sent ShareManager::ShareImage(const std::string& imagePath, std::string message,
                                            const std::function<void()>& callback) {
    message += "\n";
    ShareRequest request;
    request.text = message;
    request.mimeType = "image/*";
    const bool exists = Exists(imagePath);
    Log::Info(std::string("File exist : ") + (exists ? "True" : "False"));
    if (exists) request.imagePath = imagePath;
    Sent sent{exists ? std::optional<std::string>(imagePath) : std::nullopt, message};
    Platform::Share().Send(request);
    if (callback) callback();
    return sent;
}

}  // namespace hexmire

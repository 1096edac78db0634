#include "web/WebShare.h"

#include <emscripten.h>

#include <optional>
#include <string>

#include "base/Log.h"
#include "platform/DataFolder.h"
#include "platform/Platform.h"

// The page copies the bytes into a file of its own before this returns.
// clang-format off
EM_JS(void, hexmire_share, (const unsigned char* data, int size, const char* text), {
    var bytes = HEAPU8.slice(data, data + size);
    if (Module["hexmireShare"]) Module["hexmireShare"](bytes, UTF8ToString(text));
});
// clang-format on

namespace hexmire {

bool WebShare::Send(const ShareRequest& request) {
    std::optional<std::string> picture;
    IDataFolder* data = Platform::Get().data;
    const std::string prefix = data ? data->Path() + "/" : std::string();
    if (data && !request.imagePath.empty() && request.imagePath.rfind(prefix, 0) == 0) {
        const std::string name = request.imagePath.substr(prefix.size());
        picture = data->ReadText(name);
        // Handed on: the page keeps no copy of it.
        if (picture) data->Delete(name);
    }
    if (!picture && !request.imagePath.empty())
        Log::Warning("the share picture is gone; the text goes alone");
    // A trailing line break is for the phone's text fields; the page shares the sentence.
    std::string text = request.text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::string bytes = picture.value_or(std::string());
    hexmire_share(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                  text.c_str());
    return true;
}

}  // namespace hexmire

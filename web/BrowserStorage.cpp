#include "web/BrowserStorage.h"

#include <emscripten.h>

#include <cstdlib>

#include "services/ScreenshotManager.h"
#include "web/store/StoredDataFolder.h"

// Values are kept as strings of one character per byte, so any bytes come back as they went in.
// Every call catches what the browser throws (storage switched off or blocked, quota reached):
// a read the browser refuses answers -1.
// The bodies are JavaScript: the C++ layout would split its operators (=== into == =).
// clang-format off
EM_JS(int, hexmire_storage_get, (const char* key, char** out, int* size), {
    var v = null;
    try {
        v = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        return -1;
    }
    if (v === null) return 0;
    var n = v.length;
    var p = _malloc(n + 1);
    for (var i = 0; i < n; i++) HEAPU8[p + i] = v.charCodeAt(i) & 255;
    HEAPU8[p + n] = 0;
    HEAP32[out >> 2] = p;
    HEAP32[size >> 2] = n;
    return 1;
});

EM_JS(int, hexmire_storage_set, (const char* key, const char* data, int size), {
    var parts = [];
    for (var i = 0; i < size; i += 8192)
        parts.push(
            String.fromCharCode.apply(null, HEAPU8.subarray(data + i, data + Math.min(size, i + 8192))));
    try {
        window.localStorage.setItem(UTF8ToString(key), parts.join(""));
    } catch (e) {
        return 0;
    }
    return 1;
});

EM_JS(int, hexmire_storage_remove, (const char* key), {
    try {
        var k = UTF8ToString(key);
        var had = window.localStorage.getItem(k) !== null;
        window.localStorage.removeItem(k);
        return had ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, hexmire_notice, (const char* text), {
    if (Module["hexmireNotice"]) Module["hexmireNotice"](UTF8ToString(text));
});
// clang-format on

namespace hexmire {

namespace {

class LocalStorage : public IKeyValueStore {
  public:
    std::optional<std::string> Get(const std::string& key) const override {
        char* data = nullptr;
        int size = 0;
        const int got = hexmire_storage_get(key.c_str(), &data, &size);
        if (got < 0) unreadable_ = true;
        if (got <= 0) return std::nullopt;
        std::string value(data, static_cast<std::size_t>(size));
        std::free(data);
        return value;
    }
    bool Set(const std::string& key, const std::string& value) override {
        return hexmire_storage_set(key.c_str(), value.data(), static_cast<int>(value.size())) != 0;
    }
    bool Remove(const std::string& key) override { return hexmire_storage_remove(key.c_str()) != 0; }
    bool Unreadable() const override { return unreadable_; }

  private:
    mutable bool unreadable_ = false;
};

}  // namespace

std::unique_ptr<IDataFolder> MakeBrowserDataFolder() {
    auto folder =
        std::make_unique<StoredDataFolder>(std::make_unique<LocalStorage>(), "the browser's storage",
                                           [](const std::string& text) { hexmire_notice(text.c_str()); });
    // A picture of 1080 x 1080 would take a good part of the storage's quota, and is of no use
    // once it has been shared.
    folder->KeepInMemory(ScreenshotManager::kFileName);
    return folder;
}

}  // namespace hexmire

/*
 * Replaces a file in one step: the bytes go to `path` plus ".tmp", which is renamed only after a
 * complete write, so a failure leaves the old file in place.
 */
#include "desktop/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hexmire {

bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    const std::string temp = path + ".tmp";
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    };
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return fail("cannot create " + temp);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered bytes and can fail too.
    if (std::fclose(f) != 0 || !written) return fail("cannot write " + temp);
    if (std::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path);
    return true;
}

}  // namespace hexmire

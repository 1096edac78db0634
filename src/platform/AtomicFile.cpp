/*
 * Replaces a file by writing a temporary beside it and renaming that over the target, and sweeps
 * up temporaries that were left behind. The order of write, sync, close and rename is what keeps a
 * partly written file from appearing under the target's name. The writer and the sweep agree on
 * the names through one shared suffix.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace hexmire {
namespace {

constexpr const char* kSuffix = ".tmp";

std::string Reason() {
    return std::strerror(errno);
}

}  // namespace

bool IsTemporaryName(const std::string& name) {
    const std::size_t n = std::strlen(kSuffix);
    // The name has to be longer than the suffix: ".tmp" alone is refused, "save.Ab12Cd.tmp"
    // passes.
    return name.size() > n && name.compare(name.size() - n, n, kSuffix) == 0;
}

bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size, std::string* error,
                     bool syncFolder) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    const std::filesystem::path target(path);
    const std::string base = target.filename().string();
    if (base.empty() || base == "." || base == "..") return fail("'" + path + "' is no file name");
    struct stat st {};
    // lstat looks at a link itself, where stat would report the file behind it. A missing target
    // passes.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail(path + " is not a regular file; it is left as it is");
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");

    // In the target's own folder because rename cannot cross file systems.
    std::string temp = folder + "/" + base + ".XXXXXX" + kSuffix;
    const int fd = ::mkostemps(temp.data(), static_cast<int>(std::strlen(kSuffix)), O_CLOEXEC);
    if (fd < 0) return fail("cannot create a file in " + folder + ": " + Reason());
    auto abandon = [&](const std::string& what) {
        // The reason is read first, since close and unlink may overwrite errno.
        const std::string why = what + ": " + Reason();
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(why);
    };
    ::fchmod(fd, 0644);
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    // A write may take less than asked: of 10 bytes the first call may take 4, and the next then
    // offers 6 from offset 4. Size 0 skips the loop and gives an empty file.
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write " + path);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return abandon("cannot write " + path);
    if (::close(fd) != 0) {
        const std::string why = "cannot write " + path + ": " + Reason();
        ::unlink(temp.c_str());
        return fail(why);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = "cannot replace " + path + ": " + Reason();
        ::unlink(temp.c_str());
        return fail(why);
    }
    // Makes the rename itself durable.
    if (!syncFolder) return true;
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    return WriteFileAtomic(path, bytes.data(), bytes.size(), error);
}

int RemoveStrayTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsTemporaryName(name)) continue;
        // A separate code, so trouble with one entry does not end the loop, which stops on `ec`.
        std::error_code typeEc;
        // is_regular_file follows links, so links need their own test.
        if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc)) continue;
        if (std::filesystem::remove(it->path(), typeEc)) ++removed;
    }
    return removed;
}

}  // namespace hexmire

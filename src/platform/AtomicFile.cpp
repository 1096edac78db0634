/*
 * Replaces a file as a whole, so that a reader of the path finds either the old content or the
 * complete new one. The data goes to a temporary file in the target's folder, is forced to the
 * disk and closed, and only then renamed over the target; the folder may be synced last. System
 * calls that matter first ask IoFaults, which can make them count as failed. Temporaries left by
 * an interrupted write are recognised by their suffix and cleared separately.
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
#include <utility>

#include "platform/IoFaults.h"

namespace hexmire {
namespace {

constexpr const char* kSuffix = ".tmp";

std::string Reason() {
    return std::strerror(errno);
}

int Sync(WriteCall call, int fd) {
    return IoFaults::Fails(call) ? -1 : ::fsync(fd);
}

// A failing close still releases the descriptor, so a failed one is closed all the same.
int Close(WriteCall call, int fd) {
    if (!IoFaults::Fails(call)) return ::close(fd);
    const int why = errno;
    ::close(fd);
    // The real close may change errno, which callers still read through Reason().
    errno = why;
    return -1;
}

}  // namespace

bool IsTemporaryName(const std::string& name) {
    const std::size_t n = std::strlen(kSuffix);
    // The name must be longer than the suffix: "a.tmp" matches, a bare ".tmp" does not.
    return name.size() > n && name.compare(name.size() - n, n, kSuffix) == 0;
}

// Returns true once the rename is done. A later folder failure still fills outcome.failed and
// outcome.error, so true with an error means written but perhaps not yet durable.
bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size, WriteOutcome& outcome,
                     bool syncFolder) {
    outcome = WriteOutcome{};
    auto fail = [&outcome](std::optional<WriteCall> call, std::string what) {
        outcome.failed = call;
        outcome.error = std::move(what);
        return false;
    };
    const std::filesystem::path target(path);
    const std::string base = target.filename().string();
    if (base.empty() || base == "." || base == "..")
        return fail(std::nullopt, "'" + path + "' is no file name");
    struct stat st {};
    // lstat does not follow links, so a symbolic link is refused rather than replaced by the
    // rename. A path that does not exist yet passes.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail(std::nullopt, path + " is not a regular file; it is left as it is");
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");

    // The same folder keeps the rename within one file system. mkostemps fills in the X's in
    // place, so temp then holds the real name.
    std::string temp = folder + "/" + base + ".XXXXXX" + kSuffix;
    const int fd = IoFaults::Fails(WriteCall::CreateTemp)
                       ? -1
                       : ::mkostemps(temp.data(), static_cast<int>(std::strlen(kSuffix)), O_CLOEXEC);
    if (fd < 0) return fail(WriteCall::CreateTemp, "cannot create a file in " + folder + ": " + Reason());
    auto abandon = [&](WriteCall call) {
        // The reason is taken first, because close and unlink may overwrite errno.
        const std::string why = "cannot write " + path + ": " + Reason();
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(call, why);
    };
    ::fchmod(fd, 0644);
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    // write may take only part of the data, so the loop goes on from done; a size of 0 leaves an
    // empty file.
    while (done < size) {
        const ssize_t n = IoFaults::Fails(WriteCall::Write) ? -1 : ::write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(WriteCall::Write);
        }
        done += static_cast<std::size_t>(n);
    }
    // Synced before the rename, or a machine stop could leave the new name pointing at incomplete
    // data.
    if (Sync(WriteCall::SyncFile, fd) != 0) return abandon(WriteCall::SyncFile);
    // abandon is not used here: the descriptor is already released, and closing it again could hit
    // one reused elsewhere.
    if (Close(WriteCall::CloseFile, fd) != 0) {
        const std::string why = "cannot write " + path + ": " + Reason();
        ::unlink(temp.c_str());
        return fail(WriteCall::CloseFile, why);
    }
    if ((IoFaults::Fails(WriteCall::Rename) ? -1 : std::rename(temp.c_str(), path.c_str())) != 0) {
        const std::string why = "cannot replace " + path + ": " + Reason();
        ::unlink(temp.c_str());
        return fail(WriteCall::Rename, why);
    }
    outcome.written = true;
    // Makes the rename itself durable. Failing that, the new file is there and whole: it is
    // written, and a machine stop (not a kill) may still bring back the previous one.
    if (!syncFolder) return true;
    const int dfd = IoFaults::Fails(WriteCall::OpenFolder)
                        ? -1
                        : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        outcome.failed = WriteCall::OpenFolder;
        outcome.error = "cannot open the folder " + folder + " to force it to the disk: " + Reason();
        return true;
    }
    if (Sync(WriteCall::SyncFolder, dfd) != 0) {
        outcome.failed = WriteCall::SyncFolder;
        outcome.error = "cannot force the folder " + folder + " to the disk: " + Reason();
    }
    // The sync is done or failed by now: a failing close of the folder loses nothing more.
    (void)Close(WriteCall::CloseFolder, dfd);
    return true;
}

bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size, std::string* error,
                     bool syncFolder) {
    WriteOutcome outcome;
    if (WriteFileAtomic(path, data, size, outcome, syncFolder)) return true;
    // Set only when nothing was written; a folder that failed to sync goes unreported here.
    if (error) *error = outcome.error;
    return false;
}

bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    return WriteFileAtomic(path, bytes.data(), bytes.size(), error);
}

bool SyncFolder(const std::string& folder, std::string* error) {
    const int dfd = IoFaults::Fails(WriteCall::OpenFolder)
                        ? -1
                        : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        if (error) *error = "cannot open the folder " + folder + " to force it to the disk: " + Reason();
        return false;
    }
    const bool synced = Sync(WriteCall::SyncFolder, dfd) == 0;
    if (!synced && error) *error = "cannot force the folder " + folder + " to the disk: " + Reason();
    (void)Close(WriteCall::CloseFolder, dfd);
    return synced;
}

// Call this while no write into the folder is under way, since a temporary in use looks the same
// as a stray one. A listing error ends the loop, and the count so far is returned.
int RemoveStrayTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsTemporaryName(name)) continue;
        std::error_code typeEc;
        // is_regular_file follows links, so the second test is what leaves a link to a regular
        // file alone.
        if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc)) continue;
        if (std::filesystem::remove(it->path(), typeEc)) ++removed;
    }
    return removed;
}

}  // namespace hexmire

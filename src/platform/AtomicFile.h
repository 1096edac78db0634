#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hexmire {

// The system calls of a write, in the order it makes them.
enum class WriteCall { CreateTemp, Write, SyncFile, CloseFile, Rename, OpenFolder, SyncFolder, CloseFolder };

// What a write did, for a caller that tells the player.
struct WriteOutcome {
    // The target holds the new bytes, whole.
    bool written = false;
    // The call that failed, when one did; nothing for a target refused before any call. A
    // failed OpenFolder or SyncFolder comes after the rename: the file is written, but a machine
    // stop may still bring back the previous one. A failed CloseFolder is no loss and not kept.
    std::optional<WriteCall> failed;
    // Why, when something failed.
    std::string error;
};

// Writes `size` bytes to `path` so that a reader finds the old file or the new one, never a
// part of either, even when the process is killed or the machine stops part way: the bytes
// go to a temporary file of a new, unique name beside the target (created exclusively, so
// never through a link placed there), are forced to the disk, and the file is renamed over
// the target; the folder is forced to the disk after. Two writers never share a temporary
// file. A target that exists but is no regular file (a link, a device, a fifo, a folder) is
// refused. On failure the target is untouched, no temporary file is left, and `error` says why.
// `syncFolder` false leaves out the folder's sync: the rename then survives any kill of the
// process but perhaps not a machine stop, after which the reader finds the previous file, whole.
// Every call goes through IoFaults first.
bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size, WriteOutcome& outcome,
                     bool syncFolder = true);
// The same, where only a failure matters: true once the file is replaced (a folder that could
// not be forced to the disk after is not told), else false with `error` saying why.
bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size,
                     std::string* error = nullptr, bool syncFolder = true);
bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes,
                     std::string* error = nullptr);

// Forces a folder's entries to the disk (the renames made in it survive a machine stop after
// it); false with `error` saying why. Its calls (OpenFolder, SyncFolder, CloseFolder) go
// through IoFaults; a failing close after the sync loses nothing and is not told.
bool SyncFolder(const std::string& folder, std::string* error = nullptr);

// Whether `name` is one of the temporary names the writer makes.
bool IsTemporaryName(const std::string& name);
// Removes the temporary files that a writer killed part way left in `folder`; returns how
// many. Only the holder of the folder's lock may call it: another game's write may be running.
int RemoveStrayTemporaries(const std::string& folder);

}  // namespace hexmire

#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hexmire {

// Writes `size` bytes to `path` so that a reader finds the old file or the new one, never a
// part of either, even when the process is killed or the machine stops part way: the bytes
// go to a temporary file of a new, unique name beside the target (created exclusively, so
// never through a link placed there), are forced to the disk, and the file is renamed over
// the target; the folder is forced to the disk after. Two writers never share a temporary
// file. A target that exists but is no regular file (a link, a device, a fifo, a folder) is
// refused. On failure the target is untouched, no temporary file is left, and `error` says why.
// `syncFolder` false leaves out the folder's sync: the rename then survives any kill of the
// process but perhaps not a machine stop, after which the reader finds the previous file, whole.
bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size,
                     std::string* error = nullptr, bool syncFolder = true);
bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes,
                     std::string* error = nullptr);

// Whether `name` is one of the temporary names the writer makes.
bool IsTemporaryName(const std::string& name);
// Removes the temporary files that a writer killed part way left in `folder`; returns how
// many. Only the holder of the folder's lock may call it: another game's write may be running.
int RemoveStrayTemporaries(const std::string& folder);

}  // namespace hexmire

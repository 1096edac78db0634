#include "platform/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "platform/AtomicFile.h"

namespace hexmire {

bool IDataFolder::ValidName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::optional<std::string> IDataFolder::KeepAside(const std::string& name) {
    for (int k = 1; k < 100; ++k) {
        const std::string aside = name + ".bad" + (k == 1 ? std::string() : "." + std::to_string(k));
        if (Exists(aside)) continue;
        if (Rename(name, aside)) return aside;
    }
    return std::nullopt;
}

FileDataFolder::FileDataFolder(std::string path) : path_(std::move(path)) {
    while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
}

std::string FileDataFolder::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/hexmire";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/hexmire";
    return "hexmire-data";
}

bool FileDataFolder::Exists(const std::string& name) const {
    if (!ValidName(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(name), ec);
}

std::optional<std::string> FileDataFolder::ReadText(const std::string& name) const {
    // Only plain files: a fifo or a device under a data file's name would block or never end.
    if (!Exists(name)) return std::nullopt;
    std::ifstream in(PathOf(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::optional<std::uintmax_t> FileDataFolder::Size(const std::string& name) const {
    if (!ValidName(name)) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(PathOf(name), ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(PathOf(name), ec);
    if (ec) return std::nullopt;
    return size;
}

void FileDataFolder::Report(const std::string& key, const std::string& line) {
    if (reported_.insert(key).second) Log::Warning(line);
}

bool FileDataFolder::WriteAtomic(const std::string& name, const char* data, std::size_t size) {
    if (!ValidName(name)) {
        Log::Warning("refused to write '" + name + "': not a plain file name");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
    WriteOutcome outcome;
    writable_ = WriteFileAtomic(PathOf(name), data, size, outcome);
    if (!writable_) {
        if (outcome.failed == WriteCall::CreateTemp)
            Report("", "could not save " + name + " (" + outcome.error +
                           "): no file can be made in the data folder for now, so every file keeps its "
                           "previous contents, and the next save tries again");
        else
            Report(name, "could not save " + name + " (" + outcome.error +
                             "): it keeps its previous contents, and the next save tries again");
        return false;
    }
    // Something went into the folder: it takes files again.
    reported_.erase("");
    if (outcome.failed) {
        Report(name, "saved " + name + ", but " + outcome.error +
                         ": should the machine stop now, the previous " + name + " may come back");
    } else {
        reported_.erase(name);
    }
    return true;
}

bool FileDataFolder::WriteText(const std::string& name, const std::string& text) {
    return WriteAtomic(name, text.data(), text.size());
}

bool FileDataFolder::WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return WriteAtomic(name, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool FileDataFolder::Delete(const std::string& name) {
    if (!ValidName(name)) return false;
    std::error_code ec;
    return std::filesystem::remove(PathOf(name), ec);
}

bool FileDataFolder::Rename(const std::string& from, const std::string& to) {
    if (!ValidName(from) || !ValidName(to)) return false;
    return std::rename(PathOf(from).c_str(), PathOf(to).c_str()) == 0;
}

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + kFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENXIO) {
            if (error) *error = path + " is not a plain file; remove it";
            return nullptr;
        }
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        char buffer[32] = {};
        const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
        ::close(fd);
        if (why == EWOULDBLOCK) {
            std::string pid = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
            while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
            if (error)
                *error = "another Hexmire" +
                         (!pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos
                              ? " (process " + pid + ")"
                              : std::string()) +
                         " is already using the data folder " + folder +
                         "; close it first, or give this one another folder with --data-dir";
            return nullptr;
        }
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    RemoveStrayTemporaries(folder);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> MemoryDataFolder::ReadText(const std::string& name) const {
    auto it = files_.find(name);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::uintmax_t> MemoryDataFolder::Size(const std::string& name) const {
    auto it = files_.find(name);
    if (it == files_.end()) return std::nullopt;
    return it->second.size();
}

bool MemoryDataFolder::WriteText(const std::string& name, const std::string& text) {
    if (!ValidName(name) || failWrites) return false;
    ++writeCount;
    files_[name] = text;
    return true;
}

bool MemoryDataFolder::WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return WriteText(name, std::string(bytes.begin(), bytes.end()));
}

bool MemoryDataFolder::Delete(const std::string& name) {
    if (failWrites) return false;
    return files_.erase(name) > 0;
}

bool MemoryDataFolder::Rename(const std::string& from, const std::string& to) {
    if (failWrites) return false;
    auto it = files_.find(from);
    if (it == files_.end()) return false;
    files_[to] = it->second;
    files_.erase(from);
    return true;
}

}  // namespace hexmire

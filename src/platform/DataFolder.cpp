/*
 * Keeps the game's files in one folder, on disk or in memory, and keeps a second game out of the
 * disk one. A lock is acquired first and lent to the disk folder; each write, delete and rename
 * then passes MayChange, which compares the lock file in the folder with the one held and retakes
 * it if it was replaced. Writes go on to an atomic replacement, whose failures are logged once per
 * episode, while reads ask nothing of the lock.
 */
#include "platform/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Log.h"
#include "platform/AtomicFile.h"

namespace hexmire {

// The zero byte matters because c_str() ends there: "a\0b" would be checked as one name and
// renamed as "a". Names that merely hold dots, such as "..x", pass.
bool IDataFolder::ValidName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::optional<std::string> IDataFolder::KeepAside(const std::string& name) {
    for (int k = 1; k < 100; ++k) {
        const std::string aside = name + ".bad" + (k == 1 ? std::string() : "." + std::to_string(k));
        if (Exists(aside)) continue;
        // A failed rename moves on to the next number: a folder called NAME.bad is not seen by
        // Exists, refuses the rename, and the file becomes NAME.bad.2.
        if (Rename(name, aside)) return aside;
    }
    return std::nullopt;
}

std::optional<std::string> IDataFolder::CopyAside(const std::string& name, const std::string& suffix) {
    const auto text = ReadText(name);
    if (!text) return std::nullopt;
    for (int k = 1; k < 100; ++k) {
        std::string copy = name;
        copy += '.';
        copy += suffix;
        if (k > 1) copy += '.' + std::to_string(k);
        if (Present(copy)) continue;
        if (WriteText(copy, *text)) return copy;
        return std::nullopt;
    }
    return std::nullopt;
}

// The lock is borrowed and must outlive its use here. "/data//" becomes "/data", while "/" keeps
// its one slash.
FileDataFolder::FileDataFolder(std::string path, DataFolderLock* lock) : path_(std::move(path)), lock_(lock) {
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

bool FileDataFolder::Present(const std::string& name) const {
    if (!ValidName(name)) return false;
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling one counts here; is_regular_file in
    // Exists follows it and finds nothing.
    return std::filesystem::exists(std::filesystem::symlink_status(PathOf(name), ec));
}

std::optional<std::string> FileDataFolder::ReadText(const std::string& name) const {
    // Only plain files: a fifo or a device under a data file's name would block or never end.
    if (!Exists(name)) return std::nullopt;
    std::ifstream in(PathOf(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file sets only the fail bit of `ss`, which is not checked, so it reads as an empty
    // text and not as missing.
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

bool FileDataFolder::Owned() const {
    return !lock_ || (!lost_ && lock_->Held() && lock_->InPlace());
}

bool FileDataFolder::MayChange() {
    if (!lock_) return true;
    // Taken without a lock: said at the start, and nothing is written this run.
    if (lost_ || !lock_->Held()) return false;
    if (lock_->InPlace()) return true;
    std::string why;
    // Any failure here, not just another game's lock, ends saving for the run: nothing sets lost_
    // back, so a folder that comes free later stays unwritten and the warning below is said once.
    if (lock_->Retake(&why)) {
        Log::Warning("the data folder " + path_ +
                     " was removed or replaced while the game was running; it is made again, and the game "
                     "goes on saving there");
        return true;
    }
    lost_ = true;
    Log::Warning("the data folder " + path_ + " was removed or replaced while the game was running, and " +
                 why + "; this game saves nothing more, so that it writes over nothing");
    return false;
}

bool FileDataFolder::WriteAtomic(const std::string& name, const char* data, std::size_t size) {
    if (!ValidName(name)) {
        Log::Warning("refused to write '" + name + "': not a plain file name");
        return false;
    }
    if (!MayChange()) {
        writable_ = false;
        return false;
    }
    // Under a lock, Take makes the folder together with its lock file. An error here is left to
    // the write below, which then fails.
    if (!lock_) {
        std::error_code ec;
        std::filesystem::create_directories(path_, ec);
    }
    WriteOutcome outcome;
    writable_ = WriteFileAtomic(PathOf(name), data, size, outcome);
    if (!writable_) {
        // One key for all files: when "a" and then "b" can make no temporary, only "a" is logged,
        // until some write goes through and clears the key.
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
    // A success with a failed call means the new contents are in place but may not outlast a
    // sudden stop. The key stays until a write with no failed call, so later saves do not repeat
    // the line.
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
    if (!ValidName(name) || !MayChange()) return false;
    std::error_code ec;
    return std::filesystem::remove(PathOf(name), ec);
}

bool FileDataFolder::Rename(const std::string& from, const std::string& to) {
    if (!ValidName(from) || !ValidName(to) || !MayChange()) return false;
    return std::rename(PathOf(from).c_str(), PathOf(to).c_str()) == 0;
}

namespace {

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a link";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a fifo";
    if (S_ISSOCK(mode)) return "a socket";
    return "no plain file";
}

std::string NotAFile(const std::string& path, mode_t mode) {
    return path + " is " + KindOf(mode) +
           ", not a plain file, so no other game can be kept out of the folder; remove it, or give this "
           "game another folder with --data-dir";
}

}  // namespace

DataFolderLock::Taking DataFolderLock::Take(int& fd, std::string& why) const {
    std::error_code ec;
    // The error is dropped because the open below meets the same trouble and reports it through
    // errno: a folder below a plain file ends there as ENOTDIR, so NoFile.
    std::filesystem::create_directories(folder_, ec);
    const std::string path = folder_ + "/" + kFileName;
    // Looked at before it is opened: opening a device may do what the device does.
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        why = NotAFile(path, st.st_mode);
        return Taking::Refused;
    }
    // No O_TRUNC, since a running game's process number must stay readable. O_CLOEXEC keeps the
    // descriptor out of programs the game starts, which could otherwise hold the lock after it
    // ended. O_NOFOLLOW and O_NONBLOCK cover a link or a fifo put there after the lstat.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int e = errno;
        why = std::strerror(e);
        // No file can be made in the folder, or the whole file system is read-only: nothing can
        // be written there either, so nothing can be overwritten.
        const bool noFile =
            e == EACCES || e == EPERM || e == ENOENT || e == ENOTDIR || e == ENOSPC || e == EDQUOT;
        // With EACCES and no lock file, the folder takes no files and the game may run unsaved;
        // with EACCES on an existing one, the folder's own permission decides between that and a
        // refusal.
        if (e == EROFS || (!exists && noFile)) return Taking::NoFile;
        // A lock file that this player cannot open for writing in a folder that takes files.
        if (exists && (e == EACCES || e == EPERM) &&
            ::faccessat(AT_FDCWD, folder_.c_str(), W_OK, AT_EACCESS) != 0)
            return Taking::NoFile;
        why = "cannot open the lock file " + path + " (" + why +
              "), so no other game can be kept out of the folder; make it writable by you, or remove it, or "
              "give this game another folder with --data-dir";
        return Taking::Refused;
    }
    // Asked again of the opened file, as the name may stand for another one since the lstat;
    // st_size further down comes from here too.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = NotAFile(path, st.st_mode);
        ::close(fd);
        fd = -1;
        return Taking::Refused;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        char buffer[32] = {};
        const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
        ::close(fd);
        fd = -1;
        if (e == EWOULDBLOCK) {
            std::string pid = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
            while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
            // The number is shown only if it is all digits: "4242\n" gives "another Hexmire
            // (process 4242)", an empty file just "another Hexmire".
            why =
                "another Hexmire" + (!pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos
                                         ? " (process " + pid + ")"
                                         : std::string());
            return Taking::Busy;
        }
        why = "cannot lock " + path + " (" + std::strerror(e) +
              "), so no other game can be kept out of the folder; give this game a folder on a local disk "
              "with --data-dir";
        return Taking::Refused;
    }
    // Written over the last holder's, cut only where that was longer: a cut to nothing and a
    // new write costs the file system a journal round at every start (half a millisecond).
    const std::string pid = std::to_string(::getpid()) + "\n";
    const auto length = static_cast<off_t>(pid.size());
    // Process 987 after 12345 first leaves "987\n5\n" and is cut to 4 bytes; the other way round
    // nothing is left over. A failed cut is ignored, as the lock does not depend on the text.
    if (::pwrite(fd, pid.data(), pid.size(), 0) == length && st.st_size > length)
        (void)!::ftruncate(fd, length);
    return Taking::Taken;
}

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder, std::string* error) {
    std::unique_ptr<DataFolderLock> lock(new DataFolderLock(folder));
    std::string why;
    switch (lock->Take(lock->fd_, why)) {
        case Taking::Taken:
            // Only under the lock, since another game's write in progress could have such a
            // temporary too.
            RemoveStrayTemporaries(folder);
            return lock;
        case Taking::NoFile:
            // The result is not null, yet Held is false, so MayChange refuses each change; the
            // caller learns of it from Unsaved.
            lock->unsaved_ = "the data folder " + folder + " cannot be written (" + why +
                             "): this game saves nothing; to keep your progress, give it a folder you can "
                             "write with --data-dir";
            return lock;
        case Taking::Busy:
            why += " is already using the data folder " + folder +
                   "; close it first, or give this one another folder with --data-dir";
            break;
        case Taking::Refused:
            break;
    }
    if (error) *error = why;
    return nullptr;
}

bool DataFolderLock::Held() const {
    std::lock_guard guard(mutex_);
    return fd_ >= 0;
}

bool DataFolderLock::InPlace() const {
    std::lock_guard guard(mutex_);
    struct stat held {
    }, now{};
    if (fd_ < 0 || ::fstat(fd_, &held) != 0) return false;
    const std::string path = folder_ + "/" + kFileName;
    // The open descriptor keeps the held file's inode from being reused, so equal device and inode
    // numbers mean the same file. lstat makes a link to it count as a replacement.
    return ::lstat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino;
}

// Call it only once InPlace is false: flock counts per open file, so a second open of the file
// still held would meet this game's own lock and answer Busy.
bool DataFolderLock::Retake(std::string* error) {
    int fd = -1;
    std::string why;
    switch (Take(fd, why)) {
        case Taking::Taken: {
            std::lock_guard guard(mutex_);
            // The old descriptor is closed only after the new lock is held, so a failed Take
            // leaves the old one as it was. The guard keeps InPlace on another thread from using a
            // closed descriptor.
            if (fd_ >= 0) ::close(fd_);
            fd_ = fd;
            return true;
        }
        case Taking::Busy:
            why += " uses it now";
            break;
        case Taking::NoFile:
            why = "it cannot be made again (" + why + ")";
            break;
        case Taking::Refused:
            break;
    }
    if (error) *error = why;
    return false;
}

// Closing drops the lock. The file stays, and the next game writes its own number over the old
// one.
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
    // Counts only writes that went through, those of WriteBytes included.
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

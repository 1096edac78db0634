#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hexmire {

// An ordered list of callbacks, each bound to a target object and an operation.
// Add appends; Remove deletes the last entry with the same target and operation;
// Raise calls the entries of the list as it stood when the raise began; raising an
// empty list does nothing. Every event list of the game is one of these.
template <class... Args>
class Notification {
  public:
    using Fn = std::function<void(Args...)>;

    Notification() = default;
    // Subscriptions belong to the live object: a copy (a clone of a template) starts empty.
    Notification(const Notification&) {}
    Notification& operator=(const Notification&) {
        entries_.clear();
        return *this;
    }
    Notification(Notification&&) noexcept = default;
    Notification& operator=(Notification&&) noexcept = default;

    // `op` names the operation; together with `target` it identifies the entry for Remove.
    void Add(const void* target, std::string op, Fn fn) {
        entries_.push_back(std::make_shared<Entry>(Entry{target, std::move(op), std::move(fn)}));
    }

    template <class T>
    void Add(T* obj, void (T::*method)(Args...)) {
        Add(obj, OpKey(method), [obj, method](Args... args) { (obj->*method)(std::forward<Args>(args)...); });
    }

    template <class T>
    void Remove(T* obj, void (T::*method)(Args...)) {
        Remove(obj, OpKey(method));
    }

    void Remove(const void* target, const std::string& op) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if ((*it)->target == target && (*it)->op == op) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    // Removes every entry bound to `target` (an owner going away).
    void RemoveAll(const void* target) {
        std::erase_if(entries_, [target](const auto& e) { return e->target == target; });
    }

    void Raise(Args... args) const {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const auto& e : snapshot) e->fn(args...);
    }

    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    std::size_t Count() const { return entries_.size(); }

    template <class T>
    bool Contains(T* obj, void (T::*method)(Args...)) const {
        const std::string key = OpKey(method);
        for (const auto& e : entries_)
            if (e->target == obj && e->op == key) return true;
        return false;
    }

    // The identity of a member function, usable as the `op` of Add and Remove.
    template <class M>
    static std::string OpKey(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

  private:
    struct Entry {
        const void* target;
        std::string op;
        Fn fn;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace hexmire

#pragma once
// Ref<T>: a reference to a node or component that reads as empty once its object is destroyed, so
// a field pointing at a thrown body or a camera target never dangles. Plain T* is fine for
// references inside one hierarchy that live and die together.
#include <memory>

namespace dl {

// Every Node and Behaviour carries one; Refs watch it.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    // Expires when this Lifetime, and so its object, is destroyed.
    std::weak_ptr<char> watch() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { *this = object; }
    Ref& operator=(T* object) {
        ptr_ = object;
        life_ = object ? object->lifetime().watch() : std::weak_ptr<char>();
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        ptr_ = nullptr;
        life_.reset();
        return *this;
    }
    // Null when empty or when its object has been destroyed.
    T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Set to an object that has since been destroyed (an empty Ref never is).
    bool expired() const { return ptr_ && life_.expired(); }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    // Exact matches, so comparing with a plain pointer or nullptr never competes with the
    // built-in comparison through operator T*.
    bool operator==(T* o) const { return get() == o; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace dl

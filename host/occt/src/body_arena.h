#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <utility>

namespace host::occt {

// Memory for the objects a body makes once each: its faces and edges, their geometry and
// evaluators. They are carved in the order they are made from a few large blocks, so walking a
// body's faces and edges reads neighbouring memory instead of objects strewn across a heap that
// also holds the kernel's data; on parts with thousands of holes that scatter cost more than
// the work done per face.
//
// Objects never give their memory back one by one: the arena frees it all once the body and
// every object made here are gone (each object's control block holds the arena). So only
// objects made once per face, edge or body belong here, never per call. Like the objects' lazy
// caches, the arena is used from the host's one UI thread.
class BodyArena {
 public:
  BodyArena() = default;
  BodyArena(const BodyArena&) = delete;
  BodyArena& operator=(const BodyArena&) = delete;

  template <class T>
  class Allocator {
   public:
    using value_type = T;

    explicit Allocator(std::shared_ptr<BodyArena> arena) : arena_(std::move(arena)) {}
    template <class U>
    Allocator(const Allocator<U>& other)  // NOLINT(google-explicit-constructor): rebinding
        : arena_(other.arena()) {}

    T* allocate(std::size_t count) {
      return static_cast<T*>(arena_->memory_.allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T* /*pointer*/, std::size_t /*count*/) noexcept {}

    const std::shared_ptr<BodyArena>& arena() const { return arena_; }

    template <class U>
    bool operator==(const Allocator<U>& other) const {
      return arena_ == other.arena();
    }

   private:
    std::shared_ptr<BodyArena> arena_;
  };

  // std::make_shared, with the object and its control block in `arena`.
  template <class T, class... Args>
  static std::shared_ptr<T> make(const std::shared_ptr<BodyArena>& arena, Args&&... args) {
    return std::allocate_shared<T>(Allocator<T>(arena), std::forward<Args>(args)...);
  }

 private:
  // Room for a few hundred objects first; later blocks grow geometrically.
  static constexpr std::size_t kFirstBlockBytes = 64 * 1024;

  std::pmr::monotonic_buffer_resource memory_{kFirstBlockBytes};
};

}  // namespace host::occt

// The translation child's heap comes from the system already populated.
//
// A STEP translation writes every byte of the memory it allocates (OpenCASCADE clears each block
// it allocates), so each fresh page of heap costs a page fault on its first write. On the virtual
// machines this runs on a fault costs several microseconds, and a 1,000-hole plate's translation
// takes about 20,000 of them: a tenth of its time. Asked for with MAP_POPULATE, the kernel fills
// a whole mapping in one go instead, at a fraction of that cost.
//
// The program defines mmap itself (exported, see CMakeLists.txt), so the allocator's calls bind
// to this definition first; it passes every call on to the system unchanged, except that inside
// a translation child a private, read-write, anonymous mapping of heap size is populated. Stacks,
// reservations without backing (MAP_NORESERVE), inaccessible guard areas, file mappings and
// mappings beyond 64 MiB (which a program may reserve without ever using) stay lazy, as does
// every mapping outside a child, where most of the heap is never translated into.

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>

#include "isolated_translation.h"

namespace {

constexpr std::size_t SMALLEST_POPULATED = std::size_t{256} << 10;
constexpr std::size_t LARGEST_POPULATED = std::size_t{64} << 20;

bool populated(std::size_t length, int protection, int flags, int fd) {
  return fd == -1 && (flags & MAP_ANONYMOUS) != 0 && (flags & MAP_PRIVATE) != 0 &&
         (flags & (MAP_STACK | MAP_NORESERVE | MAP_FIXED)) == 0 &&
         protection == (PROT_READ | PROT_WRITE) && length >= SMALLEST_POPULATED &&
         length <= LARGEST_POPULATED && host::occt::inTranslationChild();
}

}  // namespace

extern "C" void* mmap(void* address, std::size_t length, int protection, int flags, int fd,
                      off_t offset) {
  if (populated(length, protection, flags, fd)) {
    flags |= MAP_POPULATE;
  }
  // The system call returns the mapping, or -1 with errno set, which is MAP_FAILED.
  return reinterpret_cast<void*>(
      ::syscall(SYS_mmap, address, length, protection, flags, fd, offset));
}

#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>

namespace host::occt {

// A stream buffer that reads a range of memory in place, seekable within it: bytes already in
// memory reach a reader that takes a std::istream without being copied into a string stream.
class MemoryBuffer : public std::streambuf {
 public:
  MemoryBuffer(const char* data, std::size_t size) {
    // The get area is only read from; streambuf asks for non-const pointers.
    char* begin = const_cast<char*>(data);
    setg(begin, begin, begin + size);
  }

 protected:
  pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                   std::ios_base::openmode which) override {
    if (!(which & std::ios_base::in)) {
      return pos_type(off_type(-1));
    }
    char* const base = direction == std::ios_base::beg   ? eback()
                       : direction == std::ios_base::cur ? gptr()
                                                         : egptr();
    char* const target = base + offset;
    if (target < eback() || target > egptr()) {
      return pos_type(off_type(-1));
    }
    setg(eback(), target, egptr());
    return pos_type(target - eback());
  }
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    return seekoff(off_type(position), std::ios_base::beg, which);
  }
};

// An input stream over a range of memory, read in place.
class MemoryStream : private MemoryBuffer, public std::istream {
 public:
  MemoryStream(const char* data, std::size_t size)
      : MemoryBuffer(data, size), std::istream(static_cast<MemoryBuffer*>(this)) {}
};

}  // namespace host::occt

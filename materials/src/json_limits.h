#pragma once

#include <cstddef>

namespace materials::detail {

// How deep values may nest in a user file: a value inside more containers than this is
// neither written nor read. A material table is four levels deep; the limit keeps the
// recursion of writing and reading far from the end of the stack (also under the sanitizer)
// and makes a file nested deeper than any save could have made it count as corrupted.
inline constexpr std::size_t kMaxJsonDepth = 256;

}  // namespace materials::detail

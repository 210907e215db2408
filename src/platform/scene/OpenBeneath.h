#pragma once

#include <string_view>

namespace nuko {

// Opens the relative `name` beneath the folder `dir` with open(2)'s `flags`,
// close-on-exec: the kernel refuses absolute links, links that climb out and
// /proc's magic links (errno EXDEV or ELOOP). Where it has no openat2
// (kernels before 5.6, qemu-user, the browser's file system), by parts.
int openBeneath(int dir, std::string_view name, int flags);

// `name` opened beneath `dir` one part at a time, following no link at all:
// stricter than openat2, never looser. A link anywhere on the way is ELOOP,
// which the content's callers leave to their check by paths.
int openBeneathByParts(int dir, std::string_view name, int flags);

}  // namespace nuko

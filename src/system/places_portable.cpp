#ifndef _WIN32
// Where the program is, as any POSIX system can tell: from the name it was
// started by.
#include "system/places.hpp"
#include "system/posix_portable.hpp"

namespace tavek::os {

std::filesystem::path program_path() { return portable::noted_program_path(); }

}  // namespace tavek::os
#endif

/*
 * Shows no box, since this half answers that messages can be seen.
 */
#ifndef _WIN32
#include "system/notice.hpp"

namespace tavek::os {

bool messages_may_go_unseen() { return false; }

void show_notice(std::string_view, NoticeKind) {}

}  // namespace tavek::os
#endif

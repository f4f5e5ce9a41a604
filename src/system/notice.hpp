#pragma once
#include <string_view>

// Messages that must reach a player who sees no console: on Windows the
// window program (started from Explorer or the Start menu) has none, so its
// messages before the window opens go into a message box as well. A POSIX
// half (notice_posix.cpp) and a Windows half (notice_win32.cpp).
namespace tavek::os {

// Whether a player who started this program may have no console to read
// its messages in: the window program on Windows (not its console twin);
// never on POSIX, where the messages go to the terminal or the desktop's log.
bool messages_may_go_unseen();

// Shows UTF-8 `text` in a message box titled "tavek", an error's or a
// warning's, and waits until the player closes it. Nothing where
// `messages_may_go_unseen` is false.
enum class NoticeKind { error, warning };
void show_notice(std::string_view text, NoticeKind kind);

}  // namespace tavek::os

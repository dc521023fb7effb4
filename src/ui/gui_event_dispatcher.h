#pragma once

namespace vestrix::ui {

// Chooses the event loop of the window's thread; called before the
// application object is made. On Windows a loop that takes one message per
// wake and peeks no more than it must: under wine every look into the
// message queue is a round trip to wine's server, and the window's thread
// wakes twice a poll. Elsewhere Qt's own.
void InstallGuiEventDispatcher();

}  // namespace vestrix::ui

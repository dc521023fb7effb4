#include "ui/gui_event_dispatcher.h"

namespace vestrix::ui {

// Qt's loop on Linux already waits on one descriptor and wakes once.
void InstallGuiEventDispatcher() {}

}  // namespace vestrix::ui

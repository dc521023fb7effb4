#pragma once

namespace vestrix::app {

// Qt's own words (the buttons and titles of its dialogs: "Cancel", "Yes")
// in the window's language (1 Polish, 2 English): Qt's translation, from
// the folder "translations" beside the program (where the Windows program
// carries it) or else Qt's own folder. English needs none. False when the
// translation asked for is nowhere to be found.
bool UseQtTranslation(int language);

}  // namespace vestrix::app

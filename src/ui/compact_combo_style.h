#pragma once

#include <QFont>
#include <QString>

class QStyle;

namespace vestrix::ui {

// The application's style with more room for the text of a drop-down
// list: the narrow lists of the configuration page (83 pixels, as the
// window was laid out) then show their longest entries whole.
// An entry still too long for its list is drawn narrower (a condensed face
// of the font, down to kLeastStretch %), whole rather than cut.
QStyle* CompactComboStyle();

inline constexpr int kLeastStretch = 70;
// The stretch (a percentage, as QFont's) the entry is drawn with in a list
// whose text has so much room.
int ComboTextStretch(const QFont& font, const QString& text, int room);

}  // namespace vestrix::ui

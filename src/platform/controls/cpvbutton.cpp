/*
 * Gives a push button a bold, padded look and a minimum height.
 */
#include "controls/cpvbutton.h"

namespace controls {

cpvButton::cpvButton(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setMinimumHeight(30);
    // Style sheets write the :: of a namespaced class as two hyphens.
    setStyleSheet(QStringLiteral("controls--cpvButton { font-weight: bold; padding: 4px 12px; }"));
}

} // namespace controls

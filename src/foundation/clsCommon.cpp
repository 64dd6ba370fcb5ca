/*
 * Passes both calls straight to the ui helpers and keeps no state.
 */
#include "foundation/clsCommon.h"

#include "ui/entry.h"
#include "ui/sendkeys.h"

void clsCommon::Sendkeys(const QString& keys, bool wait) { ui::SendKeys(keys, wait); }
void clsCommon::SelectAllText(QWidget* textBox) { ui::SelectAllText(textBox); }

#pragma once
// The look-up button beside a code box and its name box: the asset manager's
// pick list is shown, and what is chosen fills both boxes.
#include <QString>
#include <functional>

class QLineEdit;
class clsAssetManager;

namespace picklist {

// `browse` shows the pick list (a BrowseXxx of the asset manager); what is
// chosen fills the code and name boxes and `chosen` runs with it; nothing
// chosen empties both boxes. True when something was chosen.
bool pickInto(QLineEdit* code, QLineEdit* name, const std::function<bool(clsAssetManager&)>& browse,
              const std::function<void(const clsAssetManager&)>& chosen = {});

} // namespace picklist

/*
 * Runs a browse callback on a fresh asset manager and copies its Code and Description into the two
 * boxes; a failed pick clears whatever the boxes held before.
 */
#include "foundation/pick_into.h"

#include "foundation/clsAssetManager.h"

#include <QLineEdit>

namespace picklist {

bool pickInto(QLineEdit* code, QLineEdit* name, const std::function<bool(clsAssetManager&)>& browse,
              const std::function<void(const clsAssetManager&)>& chosen)
{
    clsAssetManager am;
    if (!browse(am)) {
        code->clear();
        name->clear();
        return false;
    }
    code->setText(am.Code);
    name->setText(am.Description);
    if (chosen)
        chosen(am);
    return true;
}

} // namespace picklist

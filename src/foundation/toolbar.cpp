// The windows' tool bar of keyed buttons (toolbar.h).
#include "foundation/toolbar.h"

#include <QAction>
#include <QToolBar>

namespace toolbar {

// The bar is a Qt child of `owner`, which is also the context of each connection, so clicks are no
// longer reported once the owner is gone.
QToolBar* make(QWidget* owner, const QList<Button>& buttons, std::function<void(const QString& key)> clicked)
{
    auto* bar = new QToolBar(owner);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const Button& b : buttons) {
        if (!b.key) {
            bar->addSeparator();
            continue;
        }
        QAction* a = bar->addAction(QString::fromLatin1(b.caption));
        const QString key = QString::fromLatin1(b.key);
        a->setObjectName(key);
        a->setData(key);
        if (b.tip && *b.tip)
            a->setToolTip(QString::fromLatin1(b.tip));
        // The handler keeps its own copies of the callback and the key, so it needs nothing from
        // `buttons` later.
        QObject::connect(a, &QAction::triggered, owner, [clicked, key] { clicked(key); });
    }
    return bar;
}

} // namespace toolbar

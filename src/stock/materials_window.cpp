#include "stock/materials_window.h"

#include "db/connection.h"
#include "foundation/globals.h"
#include "ui/msgbox.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>

namespace stock {

QWidget* makeLegend(QWidget* parent)
{
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("Legend"));
    auto* lay = new QHBoxLayout(legend);
    lay->setContentsMargins(0, 0, 0, 0);
    const struct { const char* text; const char* colour; } boxes[] = {
        { "Zero Stocks", "rgb(192,192,255)" },
        { "Below Zero Stocks", "rgb(255,128,128)" },
        { "Above Zero Stocks", "rgb(255,255,255)" },
    };
    for (const auto& b : boxes) {
        auto* box = new QLabel(legend);
        box->setFixedSize(16, 16);
        box->setFrameShape(QFrame::Box);
        box->setStyleSheet(QStringLiteral("background-color: %1;").arg(QLatin1String(b.colour)));
        lay->addWidget(box);
        lay->addWidget(new QLabel(QLatin1String(b.text), legend));
        lay->addSpacing(12);
    }
    lay->addStretch(1);
    return legend;
}

QToolBar* makeToolbar(QWidget* parent, const QList<QPair<QString, QString>>& keysAndCaptions)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto& [key, caption] : keysAndCaptions) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(key);
        a->setData(key);
    }
    return bar;
}

bool runCountSave(QVector<CountLine> lines, bool withPreviousCount)
{
    db::Connection& conn = *gConn;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (const std::optional<QString> refused = checkCounts(conn, lines)) {
            QApplication::restoreOverrideCursor();
            ui::MsgBox(*refused, ui::vbExclamation);
            return false;
        }
        if (lines.isEmpty()) {
            QApplication::restoreOverrideCursor();
            return false;
        }
        db::Transaction t(conn);
        saveCounts(conn, lines, gEmployeeCode, withPreviousCount);
        t.commit();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        ui::MsgBox(QStringLiteral("The count was not saved: %1").arg(QString::fromUtf8(e.what())), ui::vbCritical);
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

} // namespace stock

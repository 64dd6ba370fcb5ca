// The document list windows' shared layout (document_list.h).
#include "foundation/document_list.h"

#include "controls/dtpicker.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace doclist {

namespace {

void dateRow(const DateFilter& f)
{
    f.search->setAutoDefault(false);
    auto* l = new QHBoxLayout(f.frame);
    l->addWidget(new QLabel(QStringLiteral("From"), f.frame));
    l->addWidget(f.from);
    l->addWidget(new QLabel(QStringLiteral("To"), f.frame));
    l->addWidget(f.to);
    l->addWidget(f.search);
}

} // namespace

void layOut(QWidget* form, QToolBar* toolbar, QGroupBox* list, QWidget* grid, const DateFilter& posted,
            const DateFilter& cancelled, QGroupBox* legend, std::initializer_list<LegendEntry> entries)
{
    dateRow(posted);
    dateRow(cancelled);

    auto* lg = new QHBoxLayout(legend);
    for (const LegendEntry& e : entries) {
        auto* square = new QLabel(legend);
        square->setFixedSize(16, 16);
        square->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(e.colour.name()));
        lg->addWidget(square);
        lg->addWidget(new QLabel(QLatin1String(e.text), legend));
    }

    auto* gl = new QVBoxLayout(list);
    gl->addWidget(grid);
    auto* filters = new QVBoxLayout;
    filters->addWidget(posted.show);
    filters->addWidget(cancelled.show);
    auto* frames = new QVBoxLayout;
    frames->addWidget(posted.frame);
    frames->addWidget(cancelled.frame);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(filters);
    bottom->addLayout(frames);
    bottom->addStretch();
    bottom->addWidget(legend);
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(toolbar);
    layout->addWidget(list, 1);
    layout->addLayout(bottom);
}

} // namespace doclist

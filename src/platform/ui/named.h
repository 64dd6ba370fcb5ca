#pragma once
#include <QLatin1String>
#include <QWidget>

namespace ui {

// Creates a control whose objectName is its member's name, as a form
// designer would, so that tests and style sheets find it by that name.
template <class W>
W* named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace ui

// RA_NAMED(txtSearch, QLineEdit, frameHeader) creates the member txtSearch
// with objectName "txtSearch" and returns it.
#define RA_NAMED(member, Type, parent) (member = ui::named<Type>((parent), #member))

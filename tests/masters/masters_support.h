#pragma once
// Helpers for the master-file window tests: open a window as its opener
// does with a handler driving it, and keep its picture.
#include "foundation/openers.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QDir>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace testsupport {

// Readable values for assertions: a list joined by " ; ".
inline std::string S(const QStringList& l) { return l.join(QStringLiteral(" ; ")).toStdString(); }
inline std::string S(const QString& s) { return s.toStdString(); }

// Opens the window through its registered opener; `handler` runs once it is up.
template <class T>
void openMasterFile(const QString& name, std::function<void(T&)> handler, const QVariantMap& args = {})
{
    ui::seam::onModal(name, [handler](QWidget* w) {
        settle();
        handler(*static_cast<T*>(w));
    });
    EXPECT_TRUE(openers::open(name, args)) << name.toStdString();
}

// Saves the window's picture when RA_TEST_PICTURES names a folder.
inline void keepPicture(QWidget* w, const QString& fileName)
{
    const QString folder = qEnvironmentVariable("RA_TEST_PICTURES");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(savePicture(w, QDir(folder).filePath(fileName)));
}

// The texts of the messages shown, with their icons ("!" exclamation, "x"
// critical, "i" information, "" none) and titles: "text|icon|title".
inline QStringList shownMessages()
{
    QStringList out;
    for (const ui::seam::Message& m : ui::seam::messages()) {
        const QString icon = m.icon == ui::vbExclamation ? "!" : m.icon == ui::vbCritical ? "x"
            : m.icon == ui::vbInformation                 ? "i"
            : m.icon == ui::vbQuestion                    ? "?"
                                                          : "";
        out << m.text + "|" + icon + "|" + m.title;
    }
    return out;
}

} // namespace testsupport

#pragma once
// The photographs of one asset, paged one at a time: the opener sets
// `PropertyNumber` and shows the window modally. The photographs are written
// to the attachments folder while the window is open and deleted when it
// closes.
#include "ui/form.h"

#include <QString>

class QLabel;
class QPushButton;

class frmAssetImageViewer : public ui::Form, public ui::DefaultInstance<frmAssetImageViewer> {
    Q_OBJECT
public:
    explicit frmAssetImageViewer(QWidget* parent = nullptr);

    QString PropertyNumber;

    QLabel* imgPhoto = nullptr;
    QLabel* Label1 = nullptr; // the number of photographs
    QLabel* Label2 = nullptr; // the photograph shown
    QLabel* Label3 = nullptr; // "of"
    QPushButton* Command1 = nullptr; // "<<Back"
    QPushButton* Command2 = nullptr; // "Next>>"
    QPushButton* Command3 = nullptr; // "close"

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_shownNumber; // the number the cached files were written for
    int m_cached = 0;      // viewer-cache files written

    void ShowImage(std::int16_t n);
    void Command1_Click();
    void Command2_Click();
};

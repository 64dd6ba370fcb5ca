#include "ui/form.h"
#include "ui/msgbox.h"
#include "ui/seam.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class SampleForm : public ui::Form, public ui::DefaultInstance<SampleForm> {
public:
    SampleForm()
    {
        setObjectName("SampleForm");
        txtName = new QLineEdit(this);
        txtName->setObjectName("txtName");
        cmdOK = new QPushButton("OK", this);
        cmdOK->setObjectName("cmdOK");
        // The text is stored before the question is asked, so Result is set even when the answer
        // is not Yes; only Yes unloads the form.
        connect(cmdOK, &QPushButton::clicked, this, [this] {
            Result = txtName->text();
            if (ui::MsgBox("Save " + Result + "?", ui::vbQuestion | ui::vbYesNo, QString("Message")) == ui::vbYes)
                Unload();
        });
    }
    QLineEdit* txtName;
    QPushButton* cmdOK;
    QString Result;
    int loads = 0, unloads = 0;

protected:
    void Form_Load() override { ++loads; }
    void Form_Unload() override { ++unloads; }
};

class SeamTest : public ::testing::Test {
protected:
    void SetUp() override { ui::seam::reset(); }
    void TearDown() override { ui::releaseAllDefaultInstances(); }
};

TEST_F(SeamTest, MessagesAreRecordedAndAnsweredFromTheScript)
{
    ui::seam::answer(ui::vbNo);
    EXPECT_EQ(ui::MsgBox("Delete?", ui::vbQuestion | ui::vbYesNo, QString("Message")), ui::vbNo);
    // Unscripted: the default button.
    EXPECT_EQ(ui::MsgBox("Again?", ui::vbYesNo | ui::vbDefaultButton2), ui::vbNo);
    EXPECT_EQ(ui::MsgBox("Done"), ui::vbOK);
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(ui::seam::messages().size(), 3);
    EXPECT_EQ(ui::seam::messages()[0].title, "Message");
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbQuestion);
    EXPECT_EQ(ui::seam::messages()[1].title, "RidovAdedu"); // the application title when none is given
    EXPECT_EQ(ui::MsgBox("x", ui::vbCritical, QString()), ui::vbOK);
    EXPECT_EQ(ui::seam::lastMessage()->title, ""); // an explicit empty title stays empty
}

TEST_F(SeamTest, ModalWindowIsDrivenByItsHandlerAndKeepsItsMembers)
{
    // The handler is found by objectName, and the answer is queued before the click because the
    // click opens the box at once.
    ui::seam::onModal("SampleForm", [](QWidget* w) {
        w->findChild<QLineEdit*>("txtName")->setText("Pump");
        ui::seam::answer(ui::vbYes);
        testsupport::clickAtCentre(w->findChild<QPushButton*>("cmdOK"));
    });
    SampleForm::instance().showModal();
    EXPECT_EQ(SampleForm::instance().Result, "Pump");
    EXPECT_EQ(SampleForm::instance().loads, 1);
    EXPECT_EQ(SampleForm::instance().unloads, 1);
    EXPECT_FALSE(SampleForm::instance().isVisible());
    EXPECT_EQ(ui::seam::lastMessage()->text, "Save Pump?");

    // Unhandled: shown and closed at once; the members are what the last opening left.
    SampleForm::instance().showModal();
    // The same instance opens again: Form_Load runs a second time, but nothing resets the members.
    EXPECT_EQ(SampleForm::instance().loads, 2);
    EXPECT_EQ(SampleForm::instance().Result, "Pump");
    EXPECT_EQ(ui::seam::modalsShown(), (QStringList{ "SampleForm", "SampleForm" }));

    SampleForm::release();
    EXPECT_FALSE(SampleForm::exists());
    EXPECT_EQ(SampleForm::instance().Result, "");
}

} // namespace

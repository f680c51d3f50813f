/*
 * Tests the manual SEUROP category dialog on a freshly appended day-file row, with the station's
 * format settings installed for each test and restored after it. The first test checks the layout
 * and the row shown, then picks or types a category and closes the dialog in each of the ways it
 * can be closed. In every case it expects the text to land in the EUROP field. The second test
 * goes through processing::SeuropKChoice and answers its modal dialog from a zero-delay timer.
 */
#include "processing/qt/SeuropKDialog.h"

#include "TempDir.h"
#include "dayfile/CsvDataSet.h"
#include "dayfile/DayFile.h"
#include "framework/FormatSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using processing::Tfrm_SeuropK;

// A day-file row being filled, as the processing run has it when a heavy carcass comes.
class SeuropKDialogTest : public testing::Test {
protected:
    SeuropKDialogTest() : saved_(framework::formatSettings()) {
        framework::formatSettings() = framework::FormatSettings::station(saved_);
        dayfile::configureDayFileDataSet(dayFile);
        dayFile.SetFileName(dir.file("M240315.txt"));
        dayFile.Open();
        dayFile.Append();
        dayFile.FieldByName("VagDat").SetAsString("2024.03.15");
        dayFile.FieldByName("VagSorsz").SetAsInteger(5);
        dayFile.FieldByName("HasitottSuly").SetAsFloat(120.1);
        // EUROP starts empty so the combo box opens with no text, as the currentText checks
        // expect.
        dayFile.FieldByName("EUROP").SetAsString("");
    }
    ~SeuropKDialogTest() override { framework::formatSettings() = saved_; }

    testing_support::TempDir dir;
    dayfile::TCsvDataSet dayFile;
    // " M2" and the empty entry stand as the file has them; "\xe9" is Windows-1250 for e-acute.
    const std::vector<std::string> categories{"SA", " M2", "", "K\xe9"};

private:
    framework::FormatSettings saved_;
};

TEST_F(SeuropKDialogTest, ShowsTheRowAndPutsTheCategoryIntoItWhicheverWayItCloses) {
    const struct {
        const char* how;
        std::function<void(Tfrm_SeuropK&)> choose;
        std::function<void(Tfrm_SeuropK&)> close;
        // stored is what the field holds after closing: typing "V12" leaves "V1", so only two
        // characters reach it, and Escape keeps the picked "SA" instead of discarding the choice.
        std::string stored;
    } cases[] = {
        {"button, picked", [](Tfrm_SeuropK& d) { d.ComBox1->setCurrentIndex(3); },
         [](Tfrm_SeuropK& d) { QTest::mouseClick(d.BitBtn1, Qt::LeftButton); }, "K\xe9"},
        {"close box, typed",
         [](Tfrm_SeuropK& d) { QTest::keyClicks(d.ComBox1->lineEdit(), "V12"); },
         [](Tfrm_SeuropK& d) { d.close(); }, "V1"},
        {"button, left empty", [](Tfrm_SeuropK&) {},
         [](Tfrm_SeuropK& d) { QTest::mouseClick(d.BitBtn1, Qt::LeftButton); }, ""},
        {"Escape, picked", [](Tfrm_SeuropK& d) { d.ComBox1->setCurrentIndex(0); },
         [](Tfrm_SeuropK& d) { QTest::keyClick(&d, Qt::Key_Escape); }, "SA"},
    };
    for (const auto& c : cases) {
        // Cleared before each case so a value stored by the previous case cannot pass for this
        // one.
        dayFile.FieldByName("EUROP").SetAsString("");
        Tfrm_SeuropK dialog(dayFile, categories);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("SEUROP kategória kézi bevitel"));
        EXPECT_EQ(dialog.size(), QSize(569, 71));
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        EXPECT_EQ(dialog.DBText1->text(), "2024.03.15");
        EXPECT_EQ(dialog.DBText2->text(), "5");
        // The decimal comma comes from the station format settings installed by the fixture: 120.1
        // shows as "120,1".
        EXPECT_EQ(dialog.DBText3->text(), "120,1");
        EXPECT_EQ(dialog.BitBtn1->text(), "&Rendben");
        ASSERT_EQ(dialog.ComBox1->count(), 4);
        EXPECT_EQ(dialog.ComBox1->itemText(1), " M2");
        EXPECT_EQ(dialog.ComBox1->itemText(2), "");
        // The Windows-1250 byte in the list reaches the combo box as the Unicode letter, so the
        // dialog converts the list's encoding.
        EXPECT_EQ(dialog.ComBox1->itemText(3), QString::fromUtf8("Ké"));
        EXPECT_EQ(dialog.ComBox1->currentText(), "");

        c.choose(dialog);
        c.close(dialog);

        // Every close path must both hide the dialog and write the field.
        EXPECT_FALSE(dialog.isVisible()) << c.how;
        EXPECT_EQ(dayFile.FieldByName("EUROP").AsString(), c.stored) << c.how;
    }
}

TEST_F(SeuropKDialogTest, TheStationsChoiceRunsAFreshModalDialogEachTime) {
    processing::SeuropKChoice choice;
    for (const char* typed : {"M1", "SA"}) {
        QString shownText = "not shown";
        // A zero-delay timer fires only once chooseCategory's modal loop is running, so the lambda
        // finds the dialog as the active modal widget; if none is found, shownText stays "not
        // shown" and the check below fails.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<Tfrm_SeuropK*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            shownText = dialog->ComBox1->currentText();
            QTest::keyClicks(dialog->ComBox1->lineEdit(), typed);
            dialog->BitBtn1->click();
        });
        choice.chooseCategory(dayFile, categories);
        // An empty text on the second pass shows that a fresh dialog was built, not the one that
        // kept "M1".
        EXPECT_EQ(shownText, "");
        EXPECT_EQ(dayFile.FieldByName("EUROP").AsString(), typed);
        // Reset so the next pass starts again from an empty category.
        dayFile.FieldByName("EUROP").SetAsString("");
    }
}

} // namespace

/*
 * Tests the about box: each of two ShowAboutBox calls must show the given version in Label18, a
 * program icon, a fixed caption and size, and ignore Escape, while a Tfrm_AboutBox built directly
 * returns 1 from exec when OK is clicked. The onNextModal callbacks are set before the call that
 * opens the box.
 */
#include "app/qt/AboutBox.h"

#include "ModalDriver.h"

#include <QLabel>
#include <gtest/gtest.h>

using app_test::onNextModal;
using app_test::pressKey;

namespace {

TEST(AboutBoxTest, FreshBoxEachTimeWithTheVersionLine) {
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        QString version;
        QSize size;
        QString caption;
        // Starts true and emblem starts false, so a callback that never ran fails the checks.
        bool escClosed = true;
        bool emblem = false;
        onNextModal([&](QWidget* box) {
            version = box->findChild<QLabel*>("Label18")->text();
            emblem = !box->findChild<QLabel*>("ProgramIcon")->pixmap().isNull();
            size = box->size();
            caption = box->windowTitle();
            // Escape must leave the box open; Return then closes it so ShowAboutBox returns.
            pressKey(box, Qt::Key_Escape);
            escClosed = !box->isVisible();
            pressKey(box, Qt::Key_Return);
        });
        app::ShowAboutBox("1.0");
        EXPECT_EQ(version, QString("1.0"));
        EXPECT_EQ(caption, QString("Névjegy"));
        EXPECT_EQ(size, QSize(313, 216));
        EXPECT_TRUE(emblem);
        EXPECT_FALSE(escClosed);
    }
}

TEST(AboutBoxTest, OkButtonClosesWithResultOne) {
    app::Tfrm_AboutBox box("2.13");
    onNextModal([](QWidget* shown) { app_test::buttonCaptioned(shown, "OK")->click(); });
    EXPECT_EQ(box.exec(), 1);
    EXPECT_EQ(box.Label18->text(), QString("2.13"));
}

} // namespace

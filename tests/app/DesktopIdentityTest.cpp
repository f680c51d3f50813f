/*
 * Checks that applyDesktopIdentity sets the desktop file name and an application window icon
 * holding at least the 16, 32, 48 and 256 pixel sizes, that the 48 pixel picture really loads at
 * that size, and that a new widget inherits the icon.
 */
#include "app/qt/ApplicationTitle.h"

#include <QGuiApplication>
#include <QIcon>
#include <QWidget>
#include <gmock/gmock.h>

namespace {

TEST(DesktopIdentityTest, EveryWindowCarriesTheIconAndNamesTheDesktopEntry) {
    app::applyDesktopIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QString("di300"));
    QList<QSize> sizes = QGuiApplication::windowIcon().availableSizes();
    EXPECT_THAT(sizes, testing::IsSupersetOf(
                           {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(256, 256)}));
    // The pictures themselves load, at the size they claim.
    EXPECT_EQ(QGuiApplication::windowIcon().pixmap(QSize(48, 48)).size(), QSize(48, 48));
    QWidget window;
    EXPECT_FALSE(window.windowIcon().isNull());
}

} // namespace

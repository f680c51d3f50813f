// Run on an offscreen screen of 1366×720 pixels at a 125 % scale (120 dpi): 1093×576 of the
// windows' own units, less than the main window's height. Every window opens inside the screen,
// and the main window keeps its layout and scrolls.
#include "ModalDriver.h"
#include "StationFixture.h"
#include "app/qt/MainWindow.h"
#include "framework/ErrorReport.h"
#include "summary/qt/SummaryWindow.h"

#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

using namespace app_test;

namespace {

std::string describe(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
           std::to_string(rect.width()) + "×" + std::to_string(rect.height());
}

void expectInsideTheScreen(const QWidget& window) {
    const QRect area = window.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << window.objectName().toStdString() << " " << window.metaObject()->className() << ": "
        << describe(window.frameGeometry()) << " outside " << describe(area);
}

QAction* menuCommand(QMenuBar* menu, const QString& caption) {
    for (QAction* action : menu->actions()) {
        if (action->text().remove(QLatin1Char('&')) == caption)
            return action;
    }
    return nullptr;
}

class SmallScreenTest : public StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        framework::setErrorReporter(
            [this](const std::string& message) { errors.push_back(message); });
        layOut();
        writeIni();
        window = std::make_unique<app::Tfrm_DI300>(
            app::StationServices{loop, loop, loop.clock(), sleeper, person, guard, dir()});
        window->show();
    }
    void TearDown() override {
        window.reset();
        framework::setErrorReporter(nullptr);
        StationFixture::TearDown();
    }

    std::vector<std::string> errors;
    std::unique_ptr<app::Tfrm_DI300> window;
};

TEST_F(SmallScreenTest, TheScreenIsSmallAndTheFontLarge) {
    const QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->devicePixelRatio(), 1.25);
    EXPECT_LT(screen->availableGeometry().height(), 600);
}

TEST_F(SmallScreenTest, TheMainWindowKeepsItsLayoutAndScrolls) {
    expectInsideTheScreen(*window);
    auto* panel = window->findChild<QWidget*>("Panel1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size(), QSize(905, 582));
    auto* scroller = qobject_cast<QScrollArea*>(window->centralWidget());
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
    // Only the height is short: the window widens by the scroll bar rather than scroll sideways.
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    // The bottom of the day-file grid is reached by scrolling.
    const auto shownInView = [&](QWidget* control) {
        const QRect place(control->mapTo(scroller->viewport(), QPoint(0, 0)), control->size());
        return scroller->viewport()->rect().contains(place);
    };
    EXPECT_FALSE(shownInView(window->DBGrid1));
    scroller->ensureWidgetVisible(window->DBGrid1, 0, 0);
    EXPECT_TRUE(shownInView(window->DBGrid1));
}

TEST_F(SmallScreenTest, EveryWindowOpensInsideTheScreen) {
    menuCommand(window->menuBar(), "Összesítő")->trigger();
    ASSERT_NE(window->frm_Osszesito, nullptr);
    expectInsideTheScreen(*window->frm_Osszesito);

    menuCommand(window->menuBar(), "Forgalom")->trigger();
    auto* traffic = window->findChild<QWidget*>("frm_Forgalom");
    ASSERT_NE(traffic, nullptr);
    expectInsideTheScreen(*traffic);
    // Moved off the screen by hand and opened again, it comes back inside.
    traffic->hide();
    traffic->move(700, 450);
    traffic->show();
    expectInsideTheScreen(*traffic);

    for (QAction* command : {menuCommand(window->menuBar(), "Névjegy"), window->mnu_TermCS}) {
        SCOPED_TRACE(command->text().toStdString());
        bool seen = false;
        onNextModal([&](QWidget* modal) {
            seen = true;
            expectInsideTheScreen(*modal);
            modal->close();
        });
        command->trigger();
        EXPECT_TRUE(seen);
    }
    EXPECT_TRUE(errors.empty());
}

} // namespace

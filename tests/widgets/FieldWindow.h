#pragma once

#include "framework/ErrorReport.h"
#include "framework/FormatSettings.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A shown, active window with the field under test and a neighbour to move the focus to; the
// station's regional settings and an error report that records instead of showing a box.
template <typename Field> class FieldWindow : public testing::Test {
protected:
    void SetUp() override {
        savedSettings_ = framework::formatSettings();
        framework::formatSettings() = framework::FormatSettings::station(savedSettings_);
        framework::setErrorReporter(
            [this](const std::string& message) { errors.push_back(message); });
    }

    void TearDown() override {
        window.reset();
        framework::setErrorReporter(nullptr);
        framework::formatSettings() = savedSettings_;
    }

    template <typename... Args> Field& showField(Args&&... args) {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        field = new Field(std::forward<Args>(args)..., window.get());
        neighbour = new QLineEdit(window.get());
        layout->addWidget(field);
        layout->addWidget(neighbour);
        window->move(0, 0);
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        neighbour->setFocus(Qt::OtherFocusReason); // the field is entered only when a test says so
        return *field;
    }

    void enter() { field->setFocus(Qt::TabFocusReason); }
    void leave() {
        neighbour->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    Field* field = nullptr;
    QLineEdit* neighbour = nullptr;
    std::vector<std::string> errors;

private:
    framework::FormatSettings savedSettings_;
};

/*
 * Provides the common ground for station tests. It supplies a temporary program directory, a test
 * loop with its clock, a sleeper, and two pseudo-terminal pairs for the terminal and display
 * ports. Scripted versions of the operator, the system-critical guard and the window append what
 * reaches them, in call order, to one shared Log. Tests call layOut and writeIni to build the
 * directory, then start to construct the Station and run FormCreate. SetUp saves the global format
 * settings, and TearDown frees the station before restoring them.
 */
#pragma once

#include "PtyPair.h"
#include "TempDir.h"
#include "TestLoop.h"
#include "app/Station.h"
#include "framework/FormatSettings.h"
#include "framework/Operator.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace app_test {

// Everything that reaches the operator or the window, in order, in one log.
using Log = std::vector<std::string>;

// One operator message as the station asked for it: its text, its kind and the buttons it offered.
struct Message {
    std::string text;
    framework::MessageKind kind;
    framework::MessageButtons buttons;
};

// Answers every message with mrOk, whatever buttons were offered, so each dialog goes on as if it
// had been confirmed.
class ScriptedOperator : public framework::Operator {
public:
    explicit ScriptedOperator(Log& log) : log_(log) {}
    int LocalizedMessageDlg(const std::string& text, framework::MessageKind kind,
                            framework::MessageButtons buttons) override {
        messages.push_back({text, kind, buttons});
        log_.push_back("message: " + text);
        return framework::mrOk;
    }
    std::vector<Message> messages;

private:
    Log& log_;
};

// Logs each busy state the guard applies; tests read the current state through IsBusy from the
// base class.
class RecordingGuard : public app::TSystemCritical {
public:
    explicit RecordingGuard(Log& log) : log_(log) {}

protected:
    // Logs "awake" when the station becomes busy and "may sleep" when it is released.
    void ApplyBusy(bool busy) override { log_.push_back(busy ? "awake" : "may sleep"); }

private:
    Log& log_;
};

// The window as the composition sees it; the date field reads "yyyy.mm.dd" or blanks.
class FakeWindow : public app::StationWindow {
public:
    explicit FakeWindow(Log& log) : log_(log) {}
    void setTerminalLed(bool on) override {
        terminalLed = on;
        log_.push_back(on ? "LED1 on" : "LED1 off");
    }
    void setDisplayLed(bool on) override {
        displayLed = on;
        log_.push_back(on ? "LED2 on" : "LED2 off");
    }
    void setOpenButtonCaption(const std::string& text) override {
        caption = text;
        log_.push_back("caption: " + text);
    }
    void showSiteValues(const app::SiteValues& values) override { site = values; }
    void showRecordNotice(const std::string& text) override { notice = text; }
    std::string dateText() const override { return text; }
    // Writes the blank mask into the field text and returns kNullDate as the cleared date.
    std::chrono::year_month_day clearDate() override {
        text = "    .  .  ";
        log_.push_back("date cleared");
        return framework::kNullDate;
    }
    std::chrono::year_month_day setDate(std::chrono::year_month_day date) override {
        // Formats the date as a four-digit year followed by a two-digit month and day, separated
        // by dots; month 3 and day 5 become 03 and 05.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%04d.%02u.%02u", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
        text = buffer;
        log_.push_back(std::string("date set ") + buffer);
        return date;
    }

    bool terminalLed = false;
    bool displayLed = false;
    // Starts with the caption of a closed communication, so tests can compare against kOpenCaption
    // before any port opens.
    std::string caption = app::kOpenCaption;
    app::SiteValues site;
    std::string notice;
    // Starts with the same blank mask that clearDate writes, which tests treat as no date chosen.
    std::string text = "    .  .  ";

private:
    Log& log_;
};

// A program directory in a temporary folder with the station on it, ports on pseudo-terminals.
class StationFixture : public ::testing::Test {
protected:
    void SetUp() override { savedSettings_ = framework::formatSettings(); }
    void TearDown() override {
        // The station is freed before the saved format settings are put back, so the restore is
        // the last change made to them.
        station.reset();
        framework::formatSettings() = savedSettings_;
    }

    // Callers append names such as TERM/ straight onto this path, so it has to end in a separator.
    std::string dir() const { return programDir.path(); }
    void layOut(bool withCategories = true, bool withTerm = true) {
        // Two category lines with CRLF endings, and an empty TERM folder in which the station
        // keeps its journals.
        if (withCategories)
            testing_support::writeFile(programDir.file("seuropk.txt"), "E1\r\nU2\r\n");
        if (withTerm)
            std::filesystem::create_directory(programDir.file("TERM"));
    }
    // Points the Terminal and Display sections at the two slave paths; extra is appended after the
    // Display section, for example a Site section.
    void writeIni(const std::string& extra = "") {
        testing_support::writeFile(programDir.file("di300.ini"),
                                   "[Terminal]\r\nPort=" + terminalPty.slavePath() +
                                       "\r\n[Display]\r\nPort=" + displayPty.slavePath() + "\r\n" +
                                       extra);
    }
    // The loop fills two service slots and supplies the clock, so the station's timers and port
    // events run only when a test drives the loop.
    app::Station& start() {
        station = std::make_unique<app::Station>(
            app::StationServices{loop, loop, loop.clock(), sleeper, person, guard, dir()}, window,
            grading, weight);
        // FormCreate performs the whole start-up: it reads the files, applies the settings and
        // chooses the date, and it sends any messages to person.
        station->FormCreate();
        return *station;
    }

    // Declared before the fakes that hold references to it, so it is constructed first and
    // destroyed last.
    Log log;
    testing_support::TempDir programDir;
    testing_support::TestLoop loop;
    testing_support::FakeSleeper sleeper;
    testing_support::PtyPair terminalPty;
    testing_support::PtyPair displayPty;
    ScriptedOperator person{log};
    RecordingGuard guard{log};
    FakeWindow window{log};
    // Both journal views are written by the station; tests read their lines and count directly.
    instrument::MemoryJournalView grading;
    instrument::MemoryJournalView weight;
    // Declared last, so it would also be destroyed first, but TearDown frees it explicitly before
    // restoring the format settings.
    std::unique_ptr<app::Station> station;

private:
    framework::FormatSettings savedSettings_;
};

} // namespace app_test

#pragma once

#include <chrono>
#include <string>

namespace app {

// The three values that identify the site's installation; Windows-1250 bytes.
struct SiteValues {
    std::string holdingCode;
    std::string serialNumber;
    std::string permitNumber;
    bool operator==(const SiteValues&) const = default;
};

// What the station's composition needs of its main window: the port state it shows, the
// slaughter date field and the site fields. Texts are UTF-8 unless said otherwise.
class StationWindow {
public:
    virtual ~StationWindow() = default;

    virtual void setTerminalLed(bool on) = 0;
    virtual void setDisplayLed(bool on) = 0;
    virtual void setOpenButtonCaption(const std::string& caption) = 0;

    virtual void showSiteValues(const SiteValues& values) = 0;

    // A line the operator should read beside the journals, such as a graded carcass that was
    // dropped; it stays until the next record. The empty text takes it away.
    virtual void showRecordNotice(const std::string& text) = 0;

    // The date field's text: ten characters, a blank in every unfilled digit position.
    virtual std::string dateText() const = 0;
    // Empty the date field, then set it to a date. Each returns the date the field then reads
    // (the null date for an empty field) and must not run the window's change handler itself:
    // the composition runs the journal switch for each change.
    virtual std::chrono::year_month_day clearDate() = 0;
    virtual std::chrono::year_month_day setDate(std::chrono::year_month_day date) = 0;
};

} // namespace app

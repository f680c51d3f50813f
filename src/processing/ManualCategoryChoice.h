#pragma once

#include <string>
#include <vector>

namespace dayfile {
class TCsvDataSet;
}

namespace processing {

// The manual category dialog for a carcass over 120 kg. The shell shows a fresh dialog each
// time; tests answer it themselves.
class ManualCategoryChoice {
public:
    virtual ~ManualCategoryChoice() = default;

    // Shown modally while the carcass's row is being filled (the dataset is in its insert
    // state): shows the row's slaughter date, number and weight, offers the categories as
    // they stand, and leaves the category the operator typed or picked in the row's EUROP
    // field when it closes, whichever way it is closed.
    virtual void chooseCategory(dayfile::TCsvDataSet& dayFile,
                                const std::vector<std::string>& categories) = 0;
};

} // namespace processing

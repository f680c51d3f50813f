#pragma once

#include <string>

namespace app {

// Where the station keeps its files, and why there.
enum class DataFolderKind {
    Named,    // DI300_APPDIR names it
    Portable, // the program's own folder holds a di300.ini
    PerUser,  // an installed program: the user's data folder under the XDG data home
};

struct DataFolderInputs {
    std::string appDirVariable; // DI300_APPDIR, empty when unset
    std::string executableDir;  // the folder of the running program
    std::string xdgDataHome;    // XDG_DATA_HOME (on Windows the local application data), or empty
    std::string homeDir;        // the user's home folder
};

struct DataFolderChoice {
    DataFolderKind kind = DataFolderKind::PerUser;
    std::string folder; // with a trailing "/"
};

inline const std::string kSettingsFileName = "di300.ini";
inline const std::string kCategoriesFileName = "seuropk.txt";
// The socket a second start knocks at while a station runs on the folder.
inline const std::string kFrontSocketName = "di300.front";

// The program directory: DI300_APPDIR when set; the program's folder when it holds a
// di300.ini; otherwise "di300" under the XDG data home (an absolute XDG_DATA_HOME, else
// ~/.local/share). An installed program never writes beside itself.
DataFolderChoice chooseDataFolder(const DataFolderInputs& inputs);

struct PreparedDataFolder {
    bool created = false; // this start prepared it; the operator is told where it is
    std::string problem;  // why it could not be prepared (UTF-8), empty when ready
};

// Prepares a per-user folder on its first start, as a new installation: TERM/ and DATA/,
// seuropk.txt copied from categoryTemplate (left out when there is none), and a di300.ini
// with the instrument on COM1, the display on COM2 and an empty [Site] section. A folder that
// already holds di300.ini is left as it is. The settings file comes last, so a preparation
// cut short is taken up again at the next start.
PreparedDataFolder prepareDataFolder(const std::string& folder,
                                     const std::string& categoryTemplate);

// Prepares the chosen folder when it is the station's to lay out: a per-user folder (see
// prepareDataFolder), or a folder DI300_APPDIR names while it is new, empty or holds only what
// a preparation cut short left there. A named folder with other files in it is somebody's own
// and is left alone; so is the program's folder.
PreparedDataFolder prepareChosenDataFolder(const DataFolderChoice& choice,
                                           const std::string& categoryTemplate);

// The first-start note and the failure message for the operator.
std::string dataFolderCreatedText(const std::string& folder);
std::string dataFolderFailedText(const std::string& folder, const std::string& problem);
// One line for --help: which folder and why.
std::string describeDataFolder(const DataFolderChoice& choice);

} // namespace app

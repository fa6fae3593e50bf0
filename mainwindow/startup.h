#pragma once
// The application's start: process-wide defaults, the command line and the configuration file,
// the translation, the main window and the event loop. Runs once per process on the GUI thread
// (tests may run it again after resetting theConfig).

#include <QString>

#include <functional>

class Body;
class ConfigStore;
class QTranslator;

// What start-up does after the main window is shown, read from the store once the
// configuration file is in it. Presence is an exact, case-sensitive key of the store, so a
// configuration line "-x" acts like the option.
struct LaunchOptions final {
    bool noTranslation = false; // "-e"
    // "-b": the token after it, empty when another option or nothing followed.
    QString batchFile;
    bool runAtStart = false; // "-x"
};
LaunchOptions readLaunchOptions(const ConfigStore& cfg);

// The configuration steps of start-up on a store that already holds the command line: picks
// the file (defaultPath, or "-c", then "-config"), reads it, sets DataRoot, BatchRoot,
// ShowAnalyzer2Button and debugFlag, and returns the launch options. A missing file is
// reported by the store and start-up goes on with the defaults.
LaunchOptions applyConfiguration(ConfigStore& cfg, const QString& defaultPath);

// Loads the built-in Japanese translation into translator and installs it; false (nothing
// installed) when it cannot be loaded. Needs the application object.
bool installJapaneseTranslation(QTranslator& translator);

// Loads Qt's own Japanese translation (its file dialogs and standard buttons) from Qt's
// translation directory into translator and installs it; false, with a warning, when the
// translation is not installed there.
bool installQtJapaneseTranslation(QTranslator& translator);

// Runs the application: returns the event loop's exit code. afterShown, when given, runs once
// the main window is shown and the "-b"/"-x" batch is handed over, just before the event loop
// (tests use it to drive and close the window).
using AfterShownHook = std::function<void(Body&)>;
int runApplication(int& argc, char** argv, const AfterShownHook& afterShown = {});

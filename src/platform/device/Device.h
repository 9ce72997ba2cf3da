#pragma once
// The device the game runs on. Process-wide, main thread only.
//
// Links: OpenURL accepts only http://, https:// and mailto: links made of the characters a URL may
// hold (letters, digits and - . _ ~ : / ? # [ ] @ ! $ & ' ( ) * + , ; = %; text is escaped first with
// EscapeURL). The desktop's opener (xdg-open) is started directly, the link as its one argument, never
// through a shell. Anything else is refused with one warning.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ib {

class Device {
public:
    /// Receives the argument vector of an opener to start ({"xdg-open", link}).
    using Opener = std::function<void(const std::vector<std::string>& argv)>;

    /// "Android" on Android builds, else the desktop system's name ("Linux", "Windows", "macOS").
    static const char* platformName();
    /// Frames per second the app's loop aims for [default 60; <= 0: as fast as the display allows].
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// Sets the current world's time scale [>= 0]; ignored when no world runs.
    static void SetTimeScale(float scale);

    /// Asks the app to quit: it reads quitRequested() after each frame.
    static void Quit();
    static bool quitRequested();
    /// Forgets a quit request (a new run in the same process).
    static void ClearQuitRequest();

    /// Opens a web or mail link (see the top of the file). True when the link went to the opener;
    /// false when it was refused or the desktop's opener could not be started with it (missing, or
    /// the link too long for the system to pass on).
    static bool OpenURL(std::string_view url);
    /// Whether OpenURL would accept `url`.
    static bool IsOpenableURL(std::string_view url);
    /// Replaces how links are opened (tests record instead of starting a program); null restores
    /// the desktop's opener.
    static void SetOpener(Opener opener);
    /// Every link OpenURL accepted since start, in order (for dumps and tests).
    static const std::vector<std::string>& openedLinks();
    static void ClearOpenedLinks();

    /// The product's name and version, as built ("Ironback", "0.1.0").
    static const char* productName();
    static const char* productVersion();

    /// `text` escaped for a URL query: space → "+", A–Z a–z 0–9 - _ . ~ kept, every other byte
    /// as %XX (upper-case hex).
    static std::string EscapeURL(std::string_view text);
};

}  // namespace ib

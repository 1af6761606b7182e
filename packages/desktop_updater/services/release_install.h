#pragma once
// Replacing an installed program folder with a signed release: the one way an installation is
// changed. It is written for the update helper, which may run as root for a member, so it trusts
// nothing the member can write: the archive and its signature are read once and what was read is
// verified and unpacked; the key comes from the installation's own settings, which only the
// installation's owner (or root) can have written; folders are reached through descriptors opened
// once, never again through a path the member could change.
#include "desktop_updater/models/update_info.h"

#include <QString>
#include <expected>
#include <functional>
#include <optional>

namespace release_install {

// The file in a program folder that names the release it holds.
inline constexpr const char* kManifest = "release.json";
// The deployment settings beside the installed program (the format of the file TARVO_SETTINGS
// names); the helper takes the update key from its "updatePublicKey". They belong to the
// deployment, not to a release, so an update carries them over into the new folder.
inline constexpr const char* kSettings = "tarvo-settings.json";
// The update helper's file name; it is installed beside the program.
inline constexpr const char* kHelperProgram = "tarvo-update-helper";

// The release named by the manifest of the program folder open at `folderFd`.
std::expected<UpdateInfo, QString> readManifest(int folderFd);

// The program folder in the unpacked release open at `folderFd`: "." when that folder holds a
// manifest itself, else the name of the first of its subfolders (by name) that does.
std::optional<QString> findProgramFolder(int folderFd);

struct InstallRequest {
  QString archivePath;    // the release archive, wherever it lies; read once
  QString signaturePath;  // its detached Ed25519 signature
  QString installDir;     // the installed program folder to replace
  // The folder of the helper that runs this. The install folder must be this very folder, so a
  // helper only ever replaces its own installation.
  QString helperDir;
};

// Installs the release: verifies the archive against the key of the installed folder's settings;
// unpacks it into a new folder beside the installed one ("<name>.new-XXXXXX", private to this
// process's user until the swap); checks that its release is newer than the installed one; carries
// the settings over; gives every file the installed folder's owner and group, folders and
// programs mode 0755, other files 0644 (the program folder itself keeps the installed folder's
// mode), with no set-user or set-group bit; then exchanges the two folders and removes the old
// one. Until the exchange nothing of the installed folder changes, and whatever fails removes what
// was unpacked. `log` is given a line per step.
std::expected<void, QString> install(const InstallRequest& request,
                                     const std::function<void(const QString&)>& log);

}  // namespace release_install

#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrion {

// The folder of the running program file; `argv0` is the fallback where the system cannot
// tell (made absolute against the current folder).
std::filesystem::path running_program_folder(const char* argv0);

// Whether this process may create files in `folder`: tried by making and removing a probe
// folder, so permissions, access lists and read-only mounts all count as the system sees
// them. A folder that does not exist is not writable.
bool folder_is_writable(const std::filesystem::path& folder);

// The user's own data location, where per-user files belong: $XDG_DATA_HOME when it is an
// absolute path, else $HOME/.local/share; on Windows the user's documents folder. nullopt
// when the system names none.
std::optional<std::filesystem::path> user_data_location();

// The same rule for POSIX systems over given variable values (nullopt: unset), for callers
// that already hold them.
std::optional<std::filesystem::path>
xdg_data_location(const std::optional<std::string>& xdgDataHome,
                  const std::optional<std::string>& home);

// The program's command-line arguments in UTF-8. On Windows `argv` holds them in the ANSI
// code page, which loses names such as "Kühlung Süd"; there they are taken from the wide
// command line instead. The console is switched to UTF-8 output at the same time.
std::vector<std::string> utf8_arguments(int argc, char** argv);

} // namespace kestrion

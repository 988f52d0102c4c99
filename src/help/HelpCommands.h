#pragma once

#include <QString>

#include <functional>

namespace editing {
class EditCommands;
class Form2;
} // namespace editing
namespace platform {
class ProgramStarter;
class Shell;
} // namespace platform

namespace help {

inline const QString HelpCommandLine = QStringLiteral("hh.exe help.chm");

// Help opens the program's help; About shows the title, version and contact addresses in the
// item dialog, with a link to the makers' site, and the list file in use.
class HelpCommands {
public:
    HelpCommands(editing::EditCommands& commands, platform::ProgramStarter& starter,
                 platform::Shell& shell, std::function<QString()> listFileInUse);

    void Help();
    void About();

private:
    void OpenLink(const editing::Form2& dialog);

    editing::EditCommands& commands_;
    platform::ProgramStarter& starter_;
    platform::Shell& shell_;
    std::function<QString()> listFileInUse_;
};

} // namespace help

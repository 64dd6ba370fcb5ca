#pragma once
#include <QString>
#include <functional>
#include <memory>

// The running program: its folder, the one-copy-per-user lock, its end.
namespace ui {

// The folder of the executable (App.Path); tests may point it elsewhere.
QString programFolder();
void setProgramFolder(const QString& folder);

// The previous-instance test: true when another copy of the program runs for
// this user on the same data (`scope`: the data folder or the server's
// database). The first call takes the lock and holds it for the run.
bool PrevInstance(const QString& scope = {});
// The lock file's name for the user the operating system runs the program as
// (known by the home folder, through Qt) and the scope.
QString instanceLockName(const QString& scope);
// Where the lock lives (tests use their own folder).
void setInstanceLockFolder(const QString& folder);
void releaseInstanceLock();

// Ends the program (the runtime's End), in order: the program's own end
// (setProgramEnd; it closes its connection), the one-copy lock, then every
// running event loop, so that main() returns. No window's close handler
// runs: the windows go with the application. In tests only recorded.
void EndProgram();
void setProgramEnd(std::function<void()> end);
// True once EndProgram has ended the program (main() returns at once when
// start-up ended it before the event loop ran).
bool programEnded();

// The program's version, major.minor.revision.
QString programVersion();

// Folder in place of the fixed drive paths the program reads ("C:\Department.txt").
QString fixedPathFolder();
QString mapFixedPath(const QString& windowsPath);

} // namespace ui

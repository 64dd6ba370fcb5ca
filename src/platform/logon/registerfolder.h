#pragma once
#include <QString>

// The embedded register's data folder carries a marker of the installation
// that made it (a file holding the installation's id, which the
// workstation's settings keep too), so that a start never works on an empty
// register the program made by itself in place of the one it had.
namespace logon {

enum class RegisterFolder {
    Ours,      // the register this workstation made, or one it takes as its own
    FirstStart,// no register yet and none made before: a new installation
    Missing,   // no register where the workstation's own was (moved, removed, emptied)
    NewFolder, // no register in a folder other than the workstation's own
    Foreign,   // the register of another installation
};

// Where the folder stands. A register made before markers were written
// (a database without a marker) is taken as the workstation's own and marked.
RegisterFolder registerFolderState(const QString& folder);
// Writes the folder's marker with the workstation's installation id (a new
// id when it has none yet) once its register is made or chosen.
void markRegisterFolder(const QString& folder);
// Asks the user, when the folder is not the workstation's own register,
// whether to make a new register there or work on the one found; true to
// go on. A first start says that a new register is made.
bool confirmRegisterFolder(const QString& folder);

} // namespace logon

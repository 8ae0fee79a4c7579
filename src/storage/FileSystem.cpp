#include "storage/FileSystem.h"

// Placeholder until the data file is built: nothing is read or written.
namespace FileSystem {
void GetAppDataItems() {}
void LoadDAT() {}
bool SaveDAT(const QString&) {
    return false;
}
} // namespace FileSystem

// Deployment of an installation: the product's files copied from the current
// folder into the installation folder, the two shortcuts and the registry
// entries. Used by the install flow and by the update.
#pragma once
#include "Progress.h"

// Entries of one folder that a deployment copies; later ones are left out.
// A file in use gets the installation folder's attempts (common/Retry.h),
// with a pause after each failed one, the last included.
constexpr int kMaxEntriesPerFolder = 100;

class ProductInstaller {
public:
    // progress repaints the progress window between the steps and after each
    // copied entry; null: nothing is repainted.
    explicit ProductInstaller(ProgressCallback progress = nullptr) : progress_(progress) {}
    ProductInstaller(const ProductInstaller&) = delete;
    ProductInstaller& operator=(const ProductInstaller&) = delete;

    // Files, shortcuts and registry, in that order, stopping at the first step
    // that fails. 1 when all succeeded.
    int Deploy(const char* installDir, const char* productVersion, int skipCabinetLibrary);

    // Creates the installation folder (and its parent), makes sure the
    // platform's cabinet library is present unless skipCabinetLibrary, copies
    // the current folder's tree into it and deletes the package's leftovers
    // there. Leaves the installation folder current. 1 on success; failures
    // are reported in message boxes.
    int DeployFiles(int skipCabinetLibrary, const char* installDir);

    // Copies the tree under source into target (at most 100 entries per
    // folder), reporting a file that cannot be copied. Changes the current
    // folder. 1 when every handled entry was copied.
    int CopyFolderTree(const char* source, const char* target);

    // Desktop shortcut "QuillMapper.LNK" to the product program and its copy
    // in the Programs menu's "Corvane" folder. 0 only for a null folder;
    // other failures are reported and passed over.
    int CreateShortcuts(const char* installDir);

    // Writes the registry entries of an installation (file types, ProgIDs,
    // trust entry, uninstall entry, settings key). 1 when every call
    // succeeded; the first failing one ends it, leaving what was written.
    int RegisterProduct(const char* installDir, const char* productVersion);

private:
    ProgressCallback progress_;
};

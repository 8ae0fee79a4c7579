/*
 * Runs "Import...". It asks for a file, reads it with ImportFile::Read and shows any date notice
 * first. It then either shows the message that ends the import, or puts the read clients or tests
 * into Module1's temporary lists and opens the matching import window.
 */
#include "exchange/ImportDAT.h"

#include "app/Services.h"
#include "exchange/ImportFile.h"
#include "exchange/ImportSubjects.h"
#include "exchange/ImportTests.h"
#include "platform/FileQuestions.h"
#include "platform/MessageBox.h"
#include "records/FileTypes.h"
#include "records/Module1.h"
#include "records/vbSupportLib.h"

namespace FileSystem {

void ImportDAT() {
    const QString path = platform::GetOpenFileName(FileTypes::DialogFilter(
        QStringLiteral("MOLA Data;MOLA Data (UTF8);MOLA Data (v1);MOLA Data (v1 internal)")));
    // An empty path means no file was chosen; nothing is read.
    if (path.isEmpty())
        return;
    ImportFile::Result result = ImportFile::Read(path, Module1::NumSubjects() >= 1);
    vbSupportLib::ShowDateNotice(result.dateNotice);
    switch (result.step) {
    case ImportFile::Step::Nothing:
        return;
    case ImportFile::Step::Message:
        Module1::TMB = platform::MsgBox(result.text, result.style, result.title);
        return;
    case ImportFile::Step::Clients:
        // The list must be filled before ShowModal, since the client window classifies
        // Module1::tmpSubjectList while it is being built.
        Module1::tmpSubjectList = std::move(result.clients);
        ImportSubjects::ShowModal();
        return;
    case ImportFile::Step::Tests:
        Module1::tmpTestList = std::move(result.tests);
        ImportTests::ShowModal();
        return;
    }
}

} // namespace FileSystem

void RegisterImportWindows() {
    Services::ImportDAT = [] { FileSystem::ImportDAT(); };
}

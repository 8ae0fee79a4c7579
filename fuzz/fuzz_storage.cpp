// libFuzzer target: every reader of value files (data file, first-generation data file, exchange files
// of both generations, questionnaire files of both generations) over the same input, and the writers over
// whatever they read.

#include "StorageReaders.h"
#include "platform/MessageBox.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers show nothing: what they have to tell the user travels with their result. A message box
    // during a read is a finding.
    platform::SetMessageBoxHandler([](const platform::MessageBoxCall&) -> int { __builtin_trap(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Records that do not come back the same through the writers are a finding.
    if (!storagereaders::readAll(bytes))
        __builtin_trap();
    return 0;
}

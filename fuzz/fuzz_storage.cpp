// libFuzzer target: every reader of value files (data file, first-generation data file, exchange files
// of both generations, questionnaire files of both generations) over the same input, and the writers over
// whatever they read.

#include "StorageReaders.h"
#include "platform/MessageBox.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Messages of the old date parser would otherwise go to stderr on every input.
    platform::SetMessageBoxHandler(
        [](const platform::MessageBoxCall& call) { return platform::DefaultAnswer(call.style); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Records that do not come back the same through the writers are a finding.
    if (!storagereaders::readAll(bytes))
        __builtin_trap();
    return 0;
}

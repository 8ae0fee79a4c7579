#include "platform/Environment.h"

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace platform::Environment {

namespace {
// Written once at start, before any other thread exists; only read afterwards.
std::vector<std::pair<QByteArray, QByteArray>>& setAside() {
    static std::vector<std::pair<QByteArray, QByteArray>> variables;
    return variables;
}
} // namespace

void SetAsideRelativeXdgFolders() {
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty() || value.startsWith('/'))
            continue;
        qunsetenv(name);
        setAside().emplace_back(name, value);
    }
}

bool AnySetAside() {
    return !setAside().empty();
}

QProcessEnvironment UsersEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : setAside())
        environment.insert(QString::fromLatin1(name), QString::fromLocal8Bit(value));
    return environment;
}

} // namespace platform::Environment

#include "platform/Environment.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace platform::Environment {

namespace {
// The user's value of each variable that the start-up changed; none where the user had not set it.
// Written once at start, before any other thread exists; only read afterwards.
std::vector<std::pair<QByteArray, std::optional<QByteArray>>>& usersValues() {
    static std::vector<std::pair<QByteArray, std::optional<QByteArray>>> variables;
    return variables;
}
} // namespace

void SetAsideRelativeXdgFolders() {
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty() || value.startsWith('/'))
            continue;
        qunsetenv(name);
        usersValues().emplace_back(name, value);
    }
}

bool SetWhereUnset(const char* name, const QByteArray& value) {
    if (qEnvironmentVariableIsSet(name))
        return false;
    qputenv(name, value);
    usersValues().emplace_back(name, std::nullopt);
    return true;
}

bool DiffersFromUsers() {
    return !usersValues().empty();
}

QProcessEnvironment UsersEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : usersValues()) {
        if (value)
            environment.insert(QString::fromLatin1(name), QString::fromLocal8Bit(*value));
        else
            environment.remove(QString::fromLatin1(name));
    }
    return environment;
}

} // namespace platform::Environment

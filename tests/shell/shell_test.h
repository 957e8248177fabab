// What the suites of the shell's logic (navigation, splash sequence) stand
// on: a session environment stopped after each test, and the role column of
// their data rows, where a null QVariant stands for a user without a role.
//
// The header goes into the test's SOURCES so that its moc is generated; a
// suite derives from ShellTest and lists its test functions as private slots.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

#include "session_environment.h"

inline std::optional<QString> roleFrom(const QVariant &role)
{
    return role.isNull() ? std::nullopt : std::optional<QString>(role.toString());
}

class ShellTest : public QObject
{
    Q_OBJECT

protected:
    SessionEnvironment env;

private slots:
    void cleanup() { env.stop(); }
};
